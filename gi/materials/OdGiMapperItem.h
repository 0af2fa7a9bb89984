// Beside each material item a rendering device keeps a mapper item: the mapper entries that
// map texture coordinates for the material's channels on one piece of geometry, created and
// dropped as the material's channel flags say, and what they were set with (entity mapper,
// key, object matrix) so that the device can tell whether the mapping is still current.
#pragma once

#include "gi/materials/OdGiMapperItemEntry.h"
#include "gi/materials/OdGiMaterialItem.h"

// The texture channels of a material: its channel flags (1 diffuse, 2 specular, 4 reflection,
// 8 opacity, 16 bump, 32 refraction, 64 and 128 two further channels) and one map per channel
// in that order. The traits record of the conversion path carries no maps (nothing there draws
// them); a device that renders materials fills this from the material.
struct OdGiMaterialChannelMaps {
  static constexpr int kChannels = 8;
  OdInt32 channelFlags = 1;
  OdGiMaterialMapRecord maps[kChannels];
  // Channel i (0 diffuse) has the flag 1 << i.
  bool hasChannel(int channel) const { return (channelFlags & (1 << channel)) != 0; }
};

class OdGiMapperItem : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMapperItem);
  // The diffuse channel's entry, set from the channel's map: with the entity's own mapper (the
  // map's mapper is then inherited) and/or the object matrix.
  virtual void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                                 const OdGiMaterialChannelMaps& traits,
                                 const OdGeMatrix3d& objectMatrix) = 0;
  virtual void setDiffuseMapping(const OdGiMapperRecord& entityMapper,
                                 const OdGiMaterialChannelMaps& traits) = 0;
  virtual void setDiffuseMapping(const OdGiMaterialChannelMaps& traits,
                                 const OdGeMatrix3d& objectMatrix) = 0;
  virtual void setDiffuseMapping(const OdGiMaterialChannelMaps& traits) = 0;
  virtual OdGiMapperItemEntryPtr diffuseEntry() const = 0;
  virtual OdGiMapperItemEntryPtr diffuseEntry() = 0;
  // The diffuse mapping, then what it was set with.
  virtual void setMapping(const OdGiMapperRecord& entityMapper,
                          const OdGiMaterialChannelMaps& traits, const OdGeMatrix3d& objectMatrix,
                          OdUInt32 key) = 0;
  virtual void setMapping(const OdGiMapperRecord& entityMapper,
                          const OdGiMaterialChannelMaps& traits, OdUInt32 key) = 0;
  virtual void setMapping(const OdGiMaterialChannelMaps& traits, const OdGeMatrix3d& objectMatrix,
                          OdUInt32 key) = 0;
  virtual void setMapping(const OdGiMaterialChannelMaps& traits, OdUInt32 key) = 0;
  // Each applies to entries of the matching automatic transform (model, or object for the
  // extents, points and object matrix; every entry for the model transform).
  virtual void setModelObjectMatrix(const OdGeMatrix3d& matrix, bool update) = 0;
  virtual void setObjectExtents(const OdGeExtents3d& extents, bool update) = 0;
  virtual void setObjectPoints(OdUInt32 count, const OdGePoint3d* points, bool update) = 0;
  virtual void setObjectMatrix(const OdGeMatrix3d& matrix, bool update) = 0;
  virtual void setModelTransform(const OdGeMatrix3d& matrix, bool update) = 0;
  virtual bool objectMatrixEquals(const OdGeMatrix3d& matrix) const = 0;
  // A null entity mapper matches an item set without one.
  virtual bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key,
                             const OdGeMatrix3d& objectMatrix) const = 0;
  virtual bool isSameMapping(const OdGiMapperRecord* entityMapper, OdUInt32 key) const = 0;
  virtual bool isSameMapping(OdUInt32 key, const OdGeMatrix3d& objectMatrix) const = 0;
  virtual bool isSameMapping(OdUInt32 key) const = 0;
  virtual bool setFromTwoMappers() const = 0;
  virtual bool isObjectAutoTransform() const = 0;
  virtual bool isModelAutoTransform() const = 0;
  virtual bool needsObjectData() const = 0;
  virtual bool isGeometryRelative() const = 0;
  virtual void setInputOrigin(const OdGePoint3d& origin) = 0;
  virtual void setInputOriginFromPoints(OdUInt32 count, const OdGePoint3d* points) = 0;
  // With `onlyGeometryRelative`, only entries that are geometry-relative take it.
  virtual void setInputTransform(const OdGeMatrix3d& matrix, bool onlyGeometryRelative) = 0;
};
using OdGiMapperItemPtr = OdSmartPtr<OdGiMapperItem>;

// The diffuse channel through an inner mapper item, and the seven further channels in the
// order of OdGiMaterialRenderItem::Channel.
class OdGiMapperRenderItem : public OdGiMapperItem {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMapperRenderItem);
  using Channel = OdGiMaterialRenderItem::Channel;
  virtual void setChannelMapping(Channel channel, const OdGiMapperRecord& entityMapper,
                                 const OdGiMaterialChannelMaps& traits,
                                 const OdGeMatrix3d& objectMatrix) = 0;
  virtual void setChannelMapping(Channel channel, const OdGiMapperRecord& entityMapper,
                                 const OdGiMaterialChannelMaps& traits) = 0;
  virtual void setChannelMapping(Channel channel, const OdGiMaterialChannelMaps& traits,
                                 const OdGeMatrix3d& objectMatrix) = 0;
  virtual void setChannelMapping(Channel channel, const OdGiMaterialChannelMaps& traits) = 0;
  virtual OdGiMapperItemEntryPtr channelMapperEntry(Channel channel) const = 0;

  OdGiMapperItemEntryPtr specularMapperEntry() const {
    return channelMapperEntry(Channel::kSpecular);
  }
  OdGiMapperItemEntryPtr reflectionMapperEntry() const {
    return channelMapperEntry(Channel::kReflection);
  }
  OdGiMapperItemEntryPtr opacityMapperEntry() const {
    return channelMapperEntry(Channel::kOpacity);
  }
  OdGiMapperItemEntryPtr bumpMapperEntry() const { return channelMapperEntry(Channel::kBump); }
  OdGiMapperItemEntryPtr refractionMapperEntry() const {
    return channelMapperEntry(Channel::kRefraction);
  }
  OdGiMapperItemEntryPtr channel64MapperEntry() const {
    return channelMapperEntry(Channel::kChannel64);
  }
  OdGiMapperItemEntryPtr channel128MapperEntry() const {
    return channelMapperEntry(Channel::kChannel128);
  }
};
using OdGiMapperRenderItemPtr = OdSmartPtr<OdGiMapperRenderItem>;
