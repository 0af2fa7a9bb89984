// OdDbMaterial: a render material. Three colour channels (ambient, diffuse, specular), six
// texture channels with their maps, scalar surface properties, an "advanced" group and a normal
// map. It draws nothing; drawing asks it for its properties through the material traits.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "gi/materials/OdGiMaterialMapRecord.h"
#include "gi/materials/OdGiMaterialTraits.h"

// The six texture channels in their fixed order.
enum class OdDbMaterialChannel {
  kDiffuse = 0,
  kSpecular,
  kReflection,
  kOpacity,
  kBump,
  kRefraction
};
constexpr int kOdDbMaterialChannels = 6;
// "DIFFUSE" ... "REFRACTION"; null for another index.
const OdChar* odMaterialChannelName(int channel);
// The DXF group of the channel's map source (72, 77, 171, 175, 179, 273); 0 for another index.
int odMaterialChannelSourceGroup(int channel);

class OdDbMaterialImpl : public OdDbObjectImpl {
 public:
  OdDbMaterialImpl();
  static OdDbMaterialImpl* getImpl(const OdDbObject* material) {
    return static_cast<OdDbMaterialImpl*>(OdDbObjectImpl::getImpl(material));
  }

  OdString m_name;
  OdString m_description;
  OdGiMaterialColor m_ambient;
  OdGiMaterialColor m_diffuse;
  OdGiMaterialColor m_specular;
  // What the file records carry; the live maps below are what the getters and drawing see.
  OdGiMaterialMapRecord m_stored[kOdDbMaterialChannels];
  double m_specularGloss = 0.5;
  double m_opacity = 1.0;
  double m_refractionIndex = 1.0;
  double m_translucence = 0.0;
  double m_selfIllumination = 0.0;
  double m_reflectivity = 0.0;
  OdInt32 m_mode = 0;
  OdInt32 m_channelFlags = 127;
  OdInt32 m_illuminationModel = 0;
  // The advanced group: files carry it only in the "ADVMATERIAL" record.
  double m_colorBleedScale = 100.0;
  double m_indirectBumpScale = 100.0;
  double m_reflectanceScale = 100.0;
  double m_transmittanceScale = 100.0;
  bool m_twoSided = true;
  OdInt32 m_luminanceMode = 0;
  double m_luminance = 0.0;
  OdGiMaterialMapRecord m_normalMap;
  OdInt32 m_normalMapMethod = 0;
  double m_normalMapStrength = 1.0;
  bool m_anonymous = false;
  OdInt32 m_globalIllumination = 3;
  OdInt32 m_finalGather = 3;
  bool m_hasAdvanced = false;
  OdGiMaterialMapRecord m_live[kOdDbMaterialChannels];

  void storeLiveMaps();
  void restoreLiveMaps();

  // The fields after the object's own, in DWG and DXF form (in-memory filers also carry the
  // second tilings and the advanced group).
  void readDwgMaterialFields(OdDbDwgFiler* filer);
  void writeDwgMaterialFields(OdDbDwgFiler* filer, const OdString& name) const;
  void readDxfMaterialFields(OdDbDxfFiler* filer);
  void writeDxfMaterialFields(OdDbDxfFiler* filer, const OdString& name) const;

  // What the file record could not hold comes back from the extension-dictionary records, which
  // then go.
  void restoreFromExtDictAfterLoad(OdDbObject* material, int format, int version) override;
  // Before the material is written to a file of `version` (format 0 DWG, else DXF): what its
  // record cannot hold goes into those records, and the stored maps lose the textures that went
  // there; the live maps stay. Nothing calls it yet: this program saves no drawings.
  void prepareForSaveVersion(OdDbObject* material, int format, int version);

 private:
  void writeContainerRecord(OdDbObject* material, int channel, int version);
  void writeTileRecord(OdDbObject* material, int channel);
  void writeAdvancedRecord(OdDbObject* material);
  // The advanced lighting groups (460–464, 290, 270, 293, 272, 273), shared by the in-memory
  // filing and the advanced save record.
  void writeAdvancedGroups(OdDbDxfFiler* filer) const;
  void writeRoundTripRecord(OdDbObject* material);
  void readAdvancedRecord(OdDbObject* material);
  void readTileRecord(OdDbObject* material, int channel);
  void readContainerRecord(OdDbObject* material, int channel);
  void readRoundTripRecord(OdDbObject* material);
};

class OdDbMaterial : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMaterial);

  // Renames the owner dictionary's entry too: 38 "Invalid key" when the dictionary refuses
  // (the stored name stays changed).
  OdResult setName(const OdString& name);
  // The owner dictionary's key, or the stored name outside a dictionary.
  OdString name() const;
  void setDescriptionText(const OdString& description);
  OdString descriptionText() const;

  void setAmbient(const OdGiMaterialColor& color);
  OdGiMaterialColor ambient() const;
  void setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map);
  void diffuse(OdGiMaterialColor& color, OdGiMaterialMapRecord& map) const;
  void setSpecular(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map, double gloss);
  void specular(OdGiMaterialColor& color, OdGiMaterialMapRecord& map, double& gloss) const;
  void setReflection(const OdGiMaterialMapRecord& map);
  OdGiMaterialMapRecord reflection() const;
  void setOpacity(double percentage, const OdGiMaterialMapRecord& map);
  void opacity(double& percentage, OdGiMaterialMapRecord& map) const;
  void setBump(const OdGiMaterialMapRecord& map);
  OdGiMaterialMapRecord bump() const;
  void setRefraction(double index, const OdGiMaterialMapRecord& map);
  void refraction(double& index, OdGiMaterialMapRecord& map) const;

  double translucence() const;
  void setTranslucence(double value);
  double selfIllumination() const;
  void setSelfIllumination(double value);
  double reflectivity() const;
  void setReflectivity(double value);
  OdInt32 mode() const;
  void setMode(OdInt32 mode);
  OdInt32 channelFlags() const;
  void setChannelFlags(OdInt32 flags);
  OdInt32 illuminationModel() const;
  void setIlluminationModel(OdInt32 model);
  // The advanced group: each setter also marks the group as set.
  double colorBleedScale() const;
  void setColorBleedScale(double scale);
  double indirectBumpScale() const;
  void setIndirectBumpScale(double scale);
  double reflectanceScale() const;
  void setReflectanceScale(double scale);
  double transmittanceScale() const;
  void setTransmittanceScale(double scale);
  bool twoSided() const;
  void setTwoSided(bool twoSided);
  OdInt32 luminanceMode() const;
  void setLuminanceMode(OdInt32 mode);
  double luminance() const;
  void setLuminance(double value);
  double specularGloss() const;
  void setSpecularGloss(double gloss);
  void normalMap(OdGiMaterialMapRecord& map, OdInt32& method, double& strength) const;
  // No file form carries a normal map, so the setter keeps none (the map keeps its defaults).
  void setNormalMap(const OdGiMaterialMapRecord& map, OdInt32 method, double strength);
  bool isAnonymous() const;
  void setAnonymous(bool anonymous);
  OdInt32 globalIllumination() const;
  void setGlobalIllumination(OdInt32 mode);
  OdInt32 finalGather() const;
  void setFinalGather(OdInt32 mode);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbMaterial(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  // The current material ("CMATERIAL") cannot be erased.
  OdResult eraseHook(bool erasing) override;
  // Draws nothing: hands its properties over and says whether it is "ByBlock" or "ByLayer".
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
};
using OdDbMaterialPtr = OdSmartPtr<OdDbMaterial>;

// A variant tree in its DXF groups (the definition of a generic texture).
void odWriteDxfMaterialVariant(OdDbDxfFiler* filer, const OdGiVariant& variant);

// Gives a material the grey colours of a new drawing's default materials.
void odApplyDefaultMaterialColors(OdDbMaterial* material);
