/*
 * Keeps a material's properties, hands them to the drawing traits and keeps its name in step with
 * the dictionary that owns it. Each texture channel has two maps: a setter writes the live map and
 * copies it to the stored one, while getters and drawing read the live map. The two sets are
 * brought in line as a whole by storeLiveMaps and restoreLiveMaps, which the filing code calls
 * around writes and reads. Setters need the object open for write and getters open for read, which
 * each asserts first.
 */
#include "db/objects/render/OdDbMaterial.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/OdGiDrawable.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMaterial, OdDbObject, OdDbMaterialImpl, u"AcDbMaterial")

namespace {
// Indexed by OdDbMaterialChannel, so the order must follow that enum.
constexpr const OdChar* kChannelNames[kOdDbMaterialChannels] = {
    u"DIFFUSE", u"SPECULAR", u"REFLECTION", u"OPACITY", u"BUMP", u"REFRACTION"};
// These repeat the source column of kMapGroups in the filing code; a change to one table needs the
// same change in the other.
constexpr int kChannelSourceGroups[kOdDbMaterialChannels] = {72, 77, 171, 175, 179, 273};
constexpr int kRefraction = int(OdDbMaterialChannel::kRefraction);

OdDbMaterialImpl* materialImpl(const OdDbObject* material) {
  return OdDbMaterialImpl::getImpl(material);
}

// Writes a map into the live channel, then the live channel into the stored one.
void setChannel(OdDbMaterialImpl* m, OdDbMaterialChannel channel,
                const OdGiMaterialMapRecord& map) {
  const int i = int(channel);
  m->m_live[i] = map;
  // Copied from the live map, so after a setter both sets agree on this channel and a file save
  // sees the new map.
  m->m_stored[i] = m->m_live[i];
}

// The id of the material of that name in the database's materials dictionary; null when none.
OdDbObjectId defaultMaterialId(OdDbDatabase* db, const OdChar* name) {
  const OdDbObjectId dictionaryId = db->idOfMaterialDictionary(false);
  OdDbObjectPtr dictionary;
  // A database without a materials dictionary, or with one that does not open, gives a null id
  // just as a missing name does. Callers comparing ids must therefore rule out a null id of their
  // own.
  if (dictionaryId.isNull() || dictionaryId.tryOpenReferenced(dictionary, OdDb::kForRead) != eOk)
    return {};
  const OdDbDictionary* materials = OdDbDictionary::cast(dictionary.get()).get();
  return materials ? materials->getAt(name) : OdDbObjectId();
}
}  // namespace

const OdChar* odMaterialChannelName(int channel) {
  return channel >= 0 && channel < kOdDbMaterialChannels ? kChannelNames[channel] : nullptr;
}

int odMaterialChannelSourceGroup(int channel) {
  return channel >= 0 && channel < kOdDbMaterialChannels ? kChannelSourceGroups[channel] : 0;
}

OdDbMaterialImpl::OdDbMaterialImpl() {
  // The refraction channel alone starts without an image.
  m_stored[kRefraction].source = OdGiMaterialMapRecord::kScene;
  // Both sets need this start value: getters read the live map, and files are written from the
  // stored one.
  m_live[kRefraction].source = OdGiMaterialMapRecord::kScene;
}

// Makes the stored maps equal to what the getters show. It is called before an in-memory write,
// which files the stored set.
void OdDbMaterialImpl::storeLiveMaps() {
  for (int i = 0; i < kOdDbMaterialChannels; ++i) m_stored[i] = m_live[i];
}

// The opposite copy, called after a read, which fills the stored set only; without it the getters
// would still show the maps from before the read.
void OdDbMaterialImpl::restoreLiveMaps() {
  for (int i = 0; i < kOdDbMaterialChannels; ++i) m_live[i] = m_stored[i];
}

// ---- name and description ----------------------------------------------------------------------

OdResult OdDbMaterial::setName(const OdString& name) {
  assertWriteEnabled();
  OdDbMaterialImpl* m = materialImpl(this);
  // Stored before the dictionary is consulted, so it stays changed even when the rename below is
  // refused.
  m->m_name = name;
  const OdDbObjectId ownerId = owningObjectId();
  OdDbObjectPtr owner;
  // Without an owner that opens for write there is no entry to rename, and the stored name alone
  // is enough for success.
  if (ownerId.isNull() || ownerId.tryOpenReferenced(owner, OdDb::kForWrite) != eOk) return eOk;
  OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get();
  if (!dictionary) return eOk;
  const OdString key = dictionary->nameOfId(selfId());
  // An empty key means that the owner has no entry for this material; an equal key leaves nothing
  // to rename.
  if (key.isEmpty() || key == name) return eOk;
  // An empty name is not offered to the dictionary. With key "Oak" and a new name of "", the
  // result is eInvalidKey, the stored name is empty and name() still answers "Oak".
  return !name.isEmpty() && dictionary->renameEntry(key, name) ? eOk : eInvalidKey;
}

// The dictionary's key wins over the stored name, so a rename made through the dictionary shows
// here at once. The stored name answers only when there is no owner, no dictionary or no entry.
OdString OdDbMaterial::name() const {
  assertReadEnabled();
  const OdDbObjectId ownerId = owningObjectId();
  OdDbObjectPtr owner;
  if (!ownerId.isNull() && ownerId.tryOpenReferenced(owner, OdDb::kForRead) == eOk)
    if (const OdDbDictionary* dictionary = OdDbDictionary::cast(owner.get()).get()) {
      const OdString key = dictionary->nameOfId(selfId());
      if (!key.isEmpty()) return key;
    }
  return materialImpl(this)->m_name;
}

void OdDbMaterial::setDescriptionText(const OdString& description) {
  assertWriteEnabled();
  materialImpl(this)->m_description = description;
}

OdString OdDbMaterial::descriptionText() const {
  assertReadEnabled();
  return materialImpl(this)->m_description;
}

// ---- channels ----------------------------------------------------------------------------------

void OdDbMaterial::setAmbient(const OdGiMaterialColor& color) {
  assertWriteEnabled();
  materialImpl(this)->m_ambient = color;
}

OdGiMaterialColor OdDbMaterial::ambient() const {
  assertReadEnabled();
  return materialImpl(this)->m_ambient;
}

void OdDbMaterial::setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map) {
  assertWriteEnabled();
  OdDbMaterialImpl* m = materialImpl(this);
  m->m_diffuse = color;
  // Goes through setChannel rather than writing m_live directly, because the stored map must
  // change with it.
  setChannel(m, OdDbMaterialChannel::kDiffuse, map);
}

void OdDbMaterial::diffuse(OdGiMaterialColor& color, OdGiMaterialMapRecord& map) const {
  assertReadEnabled();
  const OdDbMaterialImpl* m = materialImpl(this);
  color = m->m_diffuse;
  // Taken from the live set, which may hold a texture that the stored map has given up for a save.
  map = m->m_live[int(OdDbMaterialChannel::kDiffuse)];
}

void OdDbMaterial::setSpecular(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map,
                               double gloss) {
  assertWriteEnabled();
  OdDbMaterialImpl* m = materialImpl(this);
  m->m_specular = color;
  setChannel(m, OdDbMaterialChannel::kSpecular, map);
  m->m_specularGloss = gloss;
}

void OdDbMaterial::specular(OdGiMaterialColor& color, OdGiMaterialMapRecord& map,
                            double& gloss) const {
  assertReadEnabled();
  const OdDbMaterialImpl* m = materialImpl(this);
  color = m->m_specular;
  map = m->m_live[int(OdDbMaterialChannel::kSpecular)];
  gloss = m->m_specularGloss;
}

void OdDbMaterial::setReflection(const OdGiMaterialMapRecord& map) {
  assertWriteEnabled();
  setChannel(materialImpl(this), OdDbMaterialChannel::kReflection, map);
}

OdGiMaterialMapRecord OdDbMaterial::reflection() const {
  assertReadEnabled();
  return materialImpl(this)->m_live[int(OdDbMaterialChannel::kReflection)];
}

void OdDbMaterial::setOpacity(double percentage, const OdGiMaterialMapRecord& map) {
  assertWriteEnabled();
  OdDbMaterialImpl* m = materialImpl(this);
  setChannel(m, OdDbMaterialChannel::kOpacity, map);
  m->m_opacity = percentage;
}

void OdDbMaterial::opacity(double& percentage, OdGiMaterialMapRecord& map) const {
  assertReadEnabled();
  const OdDbMaterialImpl* m = materialImpl(this);
  percentage = m->m_opacity;
  map = m->m_live[int(OdDbMaterialChannel::kOpacity)];
}

void OdDbMaterial::setBump(const OdGiMaterialMapRecord& map) {
  assertWriteEnabled();
  setChannel(materialImpl(this), OdDbMaterialChannel::kBump, map);
}

OdGiMaterialMapRecord OdDbMaterial::bump() const {
  assertReadEnabled();
  return materialImpl(this)->m_live[int(OdDbMaterialChannel::kBump)];
}

void OdDbMaterial::setRefraction(double index, const OdGiMaterialMapRecord& map) {
  assertWriteEnabled();
  OdDbMaterialImpl* m = materialImpl(this);
  setChannel(m, OdDbMaterialChannel::kRefraction, map);
  m->m_refractionIndex = index;
}

void OdDbMaterial::refraction(double& index, OdGiMaterialMapRecord& map) const {
  assertReadEnabled();
  const OdDbMaterialImpl* m = materialImpl(this);
  index = m->m_refractionIndex;
  map = m->m_live[kRefraction];
}

// ---- scalars -----------------------------------------------------------------------------------

// A plain property; `advanced` ones also mark the advanced group as set, so that a save keeps it.
#define ODDB_MATERIAL_PROPERTY(Type, getter, setter, field, advanced) \
  Type OdDbMaterial::getter() const {                                 \
    assertReadEnabled();                                              \
    return materialImpl(this)->field;                                 \
  }                                                                   \
  void OdDbMaterial::setter(Type value) {                             \
    assertWriteEnabled();                                             \
    OdDbMaterialImpl* m = materialImpl(this);                         \
    m->field = value;                                                 \
    if (advanced) m->m_hasAdvanced = true;                            \
  }

// The last argument says whether the setter raises m_hasAdvanced. It does so even when the value
// does not change: setTwoSided(true) on a new material leaves twoSided as it was but marks the
// group as set.
ODDB_MATERIAL_PROPERTY(double, translucence, setTranslucence, m_translucence, false)
ODDB_MATERIAL_PROPERTY(double, selfIllumination, setSelfIllumination, m_selfIllumination, false)
ODDB_MATERIAL_PROPERTY(double, reflectivity, setReflectivity, m_reflectivity, false)
ODDB_MATERIAL_PROPERTY(OdInt32, mode, setMode, m_mode, false)
ODDB_MATERIAL_PROPERTY(OdInt32, channelFlags, setChannelFlags, m_channelFlags, false)
ODDB_MATERIAL_PROPERTY(OdInt32, illuminationModel, setIlluminationModel, m_illuminationModel, false)
ODDB_MATERIAL_PROPERTY(double, colorBleedScale, setColorBleedScale, m_colorBleedScale, true)
ODDB_MATERIAL_PROPERTY(double, indirectBumpScale, setIndirectBumpScale, m_indirectBumpScale, true)
ODDB_MATERIAL_PROPERTY(double, reflectanceScale, setReflectanceScale, m_reflectanceScale, true)
ODDB_MATERIAL_PROPERTY(double, transmittanceScale, setTransmittanceScale, m_transmittanceScale,
                       true)
ODDB_MATERIAL_PROPERTY(bool, twoSided, setTwoSided, m_twoSided, true)
ODDB_MATERIAL_PROPERTY(OdInt32, luminanceMode, setLuminanceMode, m_luminanceMode, true)
ODDB_MATERIAL_PROPERTY(double, luminance, setLuminance, m_luminance, true)
ODDB_MATERIAL_PROPERTY(double, specularGloss, setSpecularGloss, m_specularGloss, false)
ODDB_MATERIAL_PROPERTY(bool, isAnonymous, setAnonymous, m_anonymous, true)
ODDB_MATERIAL_PROPERTY(OdInt32, globalIllumination, setGlobalIllumination, m_globalIllumination,
                       true)
ODDB_MATERIAL_PROPERTY(OdInt32, finalGather, setFinalGather, m_finalGather, true)
#undef ODDB_MATERIAL_PROPERTY

void OdDbMaterial::normalMap(OdGiMaterialMapRecord& map, OdInt32& method, double& strength) const {
  assertReadEnabled();
  const OdDbMaterialImpl* m = materialImpl(this);
  map = m->m_normalMap;
  method = m->m_normalMapMethod;
  strength = m->m_normalMapStrength;
}

void OdDbMaterial::setNormalMap(const OdGiMaterialMapRecord&, OdInt32, double) {
  assertWriteEnabled();
}

// ---- erasing and drawing -----------------------------------------------------------------------

OdResult OdDbMaterial::eraseHook(bool erasing) {
  if (erasing) {
    OdDbDatabase* db = hostDatabase();
    // Only erasing is refused, so an unerase goes straight to the base class. The id test keeps a
    // material without an id from matching a null current material.
    if (db && !selfId().isNull() && db->getCMATERIAL() == selfId()) return eCannotBeErased;
  }
  return OdDbObject::eraseHook(erasing);
}

OdUInt32 OdDbMaterial::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  assertReadEnabled();
  OdUInt32 flags = OdDbObject::applyTraitsImpl(traits);
  // A material without an id skips the comparison; its null id would otherwise equal the null id
  // returned for a missing "ByBlock" or "ByLayer" entry.
  if (OdDbDatabase* db = hostDatabase(); db && !selfId().isNull()) {
    const OdDbObjectId self = selfId();
    // Both bits are cleared first, so the answer rests on the two comparisons below and not on
    // what the base class returned.
    flags &= ~(OdGiDrawable::kDrawableMaterialByBlock | OdGiDrawable::kDrawableMaterialByLayer);
    // Compares ids and not names: the material counts as "ByBlock" when the dictionary's entry of
    // that name leads to this very object.
    if (defaultMaterialId(db, u"ByBlock") == self) flags |= OdGiDrawable::kDrawableMaterialByBlock;
    if (defaultMaterialId(db, u"ByLayer") == self) flags |= OdGiDrawable::kDrawableMaterialByLayer;
  }
  // Traits of another kind, or none, give a null sink. The flags are complete by then and are
  // returned without handing over any property.
  OdGiMaterialTraits* sink = traits ? OdGiMaterialTraits::cast(traits).get() : nullptr;
  if (!sink) return flags;
  const OdDbMaterialImpl* m = materialImpl(this);
  // Returns a reference, so a map is not copied on its way to the sink.
  const auto live = [m](OdDbMaterialChannel channel) -> const OdGiMaterialMapRecord& {
    return m->m_live[int(channel)];
  };
  sink->setAmbient(m->m_ambient);
  sink->setDiffuse(m->m_diffuse, live(OdDbMaterialChannel::kDiffuse));
  sink->setSpecular(m->m_specular, live(OdDbMaterialChannel::kSpecular), m->m_specularGloss);
  sink->setReflection(live(OdDbMaterialChannel::kReflection));
  sink->setOpacity(m->m_opacity, live(OdDbMaterialChannel::kOpacity));
  sink->setBump(live(OdDbMaterialChannel::kBump));
  sink->setRefraction(m->m_refractionIndex, live(OdDbMaterialChannel::kRefraction));
  sink->setTranslucence(m->m_translucence);
  sink->setSelfIllumination(m->m_selfIllumination);
  sink->setReflectivity(m->m_reflectivity);
  sink->setIlluminationModel(m->m_illuminationModel);
  sink->setChannelFlags(m->m_channelFlags);
  sink->setMode(m->m_mode);
  sink->setColorBleedScale(m->m_colorBleedScale);
  sink->setIndirectBumpScale(m->m_indirectBumpScale);
  sink->setReflectanceScale(m->m_reflectanceScale);
  sink->setTransmittanceScale(m->m_transmittanceScale);
  sink->setTwoSided(m->m_twoSided);
  sink->setLuminanceMode(m->m_luminanceMode);
  sink->setLuminance(m->m_luminance);
  sink->setNormalMap(m->m_normalMap, m->m_normalMapMethod, m->m_normalMapStrength);
  sink->setGlobalIllumination(m->m_globalIllumination);
  sink->setFinalGather(m->m_finalGather);
  return flags;
}

void odApplyDefaultMaterialColors(OdDbMaterial* material) {
  OdGiMaterialColor color, ignored;
  OdGiMaterialMapRecord diffuseMap, specularMap;
  double gloss = 0.0;
  // The setters take colour, map and gloss together, so the present maps and gloss are fetched
  // first and passed back unchanged. The old colours land in `ignored` and are dropped.
  material->diffuse(ignored, diffuseMap);
  material->specular(ignored, specularMap, gloss);
  // Method 0 with factor 1.0 are the values that the DXF writer leaves out, so these colours add
  // no group there.
  color.method = 0;
  color.factor = 1.0;
  color.color.setRgbBytes(128, 128, 128);
  material->setDiffuse(color, diffuseMap);
  material->setSpecular(color, specularMap, gloss);
  material->setAmbient(color);
}
