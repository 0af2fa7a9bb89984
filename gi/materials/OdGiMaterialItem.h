// What a rendering device keeps for each material it met: the texture entries of the
// material's channels and one object of the device's own. The item only holds and creates
// entries; the entries load themselves.
#pragma once

#include "gi/materials/OdGiMaterialTextureEntry.h"

class OdGiMaterialItem : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialItem);
  virtual OdGiMaterialTextureEntryPtr diffuseEntry() const = 0;
  virtual OdGiMaterialTextureEntryPtr diffuseEntry() = 0;
  // Drops the held entry, then makes a new empty one through the registered entry class.
  virtual OdGiMaterialTextureEntryPtr createDiffuseEntry() = 0;
  virtual void removeDiffuseEntry() = 0;
  virtual bool hasDiffuseEntry() const = 0;
  virtual OdRxObjectPtr cachedData() const = 0;
  virtual void setCachedData(OdRxObject* data) = 0;
  virtual OdUInt32 materialKey() const = 0;
  virtual void setMaterialKey(OdUInt32 key) = 0;
  virtual bool materialKeyDiffers(OdUInt32 key) const = 0;
};
using OdGiMaterialItemPtr = OdSmartPtr<OdGiMaterialItem>;

// The diffuse channel through an inner material item, and seven further channels.
class OdGiMaterialRenderItem : public OdGiMaterialItem {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialRenderItem);
  // The channels after diffuse, in the order of the material's channel flags 2 to 128.
  enum Channel {
    kSpecular = 0,
    kReflection,
    kOpacity,
    kBump,
    kRefraction,
    kChannel64,
    kChannel128,
    kChannelCount
  };
  virtual OdGiMaterialTextureEntryPtr channelEntry(Channel channel) const = 0;
  virtual OdGiMaterialTextureEntryPtr createChannelEntry(Channel channel) = 0;
  virtual void removeChannelEntry(Channel channel) = 0;
  virtual bool hasChannelEntry(Channel channel) const = 0;

  OdGiMaterialTextureEntryPtr specularEntry() const { return channelEntry(kSpecular); }
  OdGiMaterialTextureEntryPtr createSpecularEntry() { return createChannelEntry(kSpecular); }
  void removeSpecularEntry() { removeChannelEntry(kSpecular); }
  bool hasSpecularEntry() const { return hasChannelEntry(kSpecular); }
  OdGiMaterialTextureEntryPtr reflectionEntry() const { return channelEntry(kReflection); }
  OdGiMaterialTextureEntryPtr createReflectionEntry() { return createChannelEntry(kReflection); }
  void removeReflectionEntry() { removeChannelEntry(kReflection); }
  bool hasReflectionEntry() const { return hasChannelEntry(kReflection); }
  OdGiMaterialTextureEntryPtr opacityEntry() const { return channelEntry(kOpacity); }
  OdGiMaterialTextureEntryPtr createOpacityEntry() { return createChannelEntry(kOpacity); }
  void removeOpacityEntry() { removeChannelEntry(kOpacity); }
  bool hasOpacityEntry() const { return hasChannelEntry(kOpacity); }
  OdGiMaterialTextureEntryPtr bumpEntry() const { return channelEntry(kBump); }
  OdGiMaterialTextureEntryPtr createBumpEntry() { return createChannelEntry(kBump); }
  void removeBumpEntry() { removeChannelEntry(kBump); }
  bool hasBumpEntry() const { return hasChannelEntry(kBump); }
  OdGiMaterialTextureEntryPtr refractionEntry() const { return channelEntry(kRefraction); }
  OdGiMaterialTextureEntryPtr createRefractionEntry() { return createChannelEntry(kRefraction); }
  void removeRefractionEntry() { removeChannelEntry(kRefraction); }
  bool hasRefractionEntry() const { return hasChannelEntry(kRefraction); }
  OdGiMaterialTextureEntryPtr channel64Entry() const { return channelEntry(kChannel64); }
  OdGiMaterialTextureEntryPtr createChannel64Entry() { return createChannelEntry(kChannel64); }
  void removeChannel64Entry() { removeChannelEntry(kChannel64); }
  bool hasChannel64Entry() const { return hasChannelEntry(kChannel64); }
  OdGiMaterialTextureEntryPtr channel128Entry() const { return channelEntry(kChannel128); }
  OdGiMaterialTextureEntryPtr createChannel128Entry() { return createChannelEntry(kChannel128); }
  void removeChannel128Entry() { removeChannelEntry(kChannel128); }
  bool hasChannel128Entry() const { return hasChannelEntry(kChannel128); }
};
using OdGiMaterialRenderItemPtr = OdSmartPtr<OdGiMaterialRenderItem>;
