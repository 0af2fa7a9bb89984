// The common properties of an entity: getters that resolve null references to the database's
// defaults, and setters that check their input before they touch the record, so that a refused
// call leaves the entity as it was.
#include <array>
#include "db/core/values/OdDbColorObject.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdEntityContainer.h"
#include "platform/kernel/OdError.h"

namespace {
// Lineweights by file index; indices 28 and 29 are by layer, 30 by block, 31 default.
constexpr int kLineweights[32] = {0,   5,   9,  13, 15, 18, 20,  25,  30,  35,  40,
                                  50,  53,  60, 70, 80, 90, 100, 106, 120, 140, 158,
                                  200, 211, 0,  0,  0,  0,  -1,  -1,  -2,  -3};

const OdDbEntityImpl* readRecord(const OdDbEntity* entity) {
  entity->assertReadEnabled();
  return OdDbEntityImpl::getImpl(entity);
}

OdDbEntityImpl* writeRecord(OdDbEntity* entity) {
  OdDbObject::assertWriteAndRecordUndo(entity);
  return OdDbEntityImpl::getImpl(entity);
}

// A reference found for a null id is kept only when it belongs to the entity's own database.
void storeBack(const OdDbEntityImpl* record, OdDbObjectId& field, const OdDbObjectId& found) {
  if (!found.isNull() && found.databaseOfStub() == record->database()) field = found;
}
}  // namespace

void OdDbEntityImpl::takeLayer(const OdDbObjectId& layerId, bool propagate, bool allowHidden) {
  m_layerId = layerId;
  if (!database() && !layerId.isNull()) setDatabase(layerId.databaseOfStub());
  if (!propagate) return;
  if (OdEntityContainer* owned = entityContainer(); owned && !owned->ownsNothing())
    owned->forEachOwnedEntity(
        [&](OdDbEntity* sub) { sub->setLayerId(layerId, true, allowHidden); });
}

void OdDbEntityImpl::propagateToOwned(bool propagate,
                                      const std::function<void(OdDbEntity*)>& apply) {
  if (!propagate) return;
  if (OdEntityContainer* owned = entityContainer()) owned->forEachOwnedEntity(apply);
}

int odDbEntityLineweightOfIndex(unsigned index) { return index < 32 ? kLineweights[index] : -1; }

// The first index of each lineweight (index 28 counted as 0), by lineweight + 3: every entity read
// looks its index up.
constexpr int kLowestLineweight = -3;
constexpr auto kIndexOfLineweight = [] {
  std::array<OdUInt8, 212 - kLowestLineweight> table{};
  table.fill(255);
  for (unsigned index = 32; index-- > 0;) {
    const int value = index == 28 ? 0 : kLineweights[index];
    table[std::size_t(value - kLowestLineweight)] = OdUInt8(index);
  }
  return table;
}();

OdUInt8 odDbEntityIndexOfLineweight(int lineweight) {
  const long long at = static_cast<long long>(lineweight) - kLowestLineweight;
  return at >= 0 && at < static_cast<long long>(kIndexOfLineweight.size())
             ? kIndexOfLineweight[std::size_t(at)]
             : 255;
}

OdDbObjectId OdDbEntity::layerId() const {
  const OdDbEntityImpl* record = readRecord(this);
  if (record->m_layerId.isNull() && record->database()) {
    auto* self = const_cast<OdDbEntityImpl*>(record);
    storeBack(record, self->m_layerId, record->database()->idOfLayerZero());
    return record->m_layerId.isNull() ? record->database()->idOfLayerZero() : record->m_layerId;
  }
  return record->m_layerId;
}

OdDbObjectId OdDbEntity::linetypeId() const {
  const OdDbEntityImpl* record = readRecord(this);
  if (record->m_linetypeId.isNull() && record->database()) {
    auto* self = const_cast<OdDbEntityImpl*>(record);
    storeBack(record, self->m_linetypeId, record->database()->idOfByLayerLinetype());
    return record->m_linetypeId.isNull() ? record->database()->idOfByLayerLinetype()
                                         : record->m_linetypeId;
  }
  return record->m_linetypeId;
}

void OdDbEntity::setLinetypeId(const OdDbObjectId& linetypeId, bool propagate) {
  OdDbEntityImpl* record = writeRecord(this);
  record->m_linetypeId = linetypeId;
  if (!record->database() && !linetypeId.isNull()) record->setDatabase(linetypeId.databaseOfStub());
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setLinetypeId(linetypeId, true); });
}

double OdDbEntity::linetypeScale() const { return readRecord(this)->entityRare().m_linetypeScale; }

void OdDbEntity::setLinetypeScale(double scale, bool propagate) {
  OdDbEntityImpl* record = writeRecord(this);
  record->mark(OdDbEntityImpl::kLinetypeScaleSet);
  record->storeLinetypeScale(scale);
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setLinetypeScale(scale, true); });
}

OdUInt32 OdDbEntity::colorWord() const { return readRecord(this)->m_color; }
OdUInt16 OdDbEntity::colorIndex() const {
  return OdUInt16(OdCmEntityColor::toColorIndex(readRecord(this)->m_color));
}

namespace {
// The colour of the entity's colour object, when the id opens as one.
bool colorOfObject(const OdDbEntityImpl* record, OdCmColor& out) {
  if (record->entityRare().m_colorObjectId.isNull()) return false;
  OdDbObjectPtr object = record->entityRare().m_colorObjectId.openObject(OdDb::kForRead);
  const OdDbColorObject* colorObject = odDbColorObject(object.get());
  if (!colorObject) return false;
  out = colorObject->cmColor();
  return true;
}
}  // namespace

OdCmEntityColor OdDbEntity::entityColor() const {
  const OdDbEntityImpl* record = readRecord(this);
  OdCmEntityColor result;
  // Most entities refer to no colour object: their word is the colour, without a named colour
  // (and its strings) made and dropped for each.
  if (record->entityRare().m_colorObjectId.isNull()) {
    result.setColor(record->m_color);
    return result;
  }
  OdCmColor named;
  result.setColor(colorOfObject(record, named) ? named.color() : record->m_color);
  return result;
}

OdCmColor OdDbEntity::color() const {
  const OdDbEntityImpl* record = readRecord(this);
  OdCmColor result;
  if (colorOfObject(record, result)) return result;
  result.setColor(record->m_color);
  return result;
}

void OdDbEntity::setColor(const OdCmColor& color, bool propagate) {
  // Validated before anything is stored: a bad word throws here.
  const OdUInt32 word = color.entityColor().color();
  OdDbEntityImpl* record = writeRecord(this);
  record->mark(OdDbEntityImpl::kColorSet);
  record->m_color = word;
  record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
  // A named colour refers to its colour object in "ACAD_COLOR" (made when missing).
  if (!color.colorName().isEmpty() && record->database()) {
    const OdDbObjectId id = odFindOrAddColorObject(record->database(), color.namesKey(), word);
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (const OdDbColorObject* colorObject = odDbColorObject(object.get());
        colorObject && colorObject->cmColor().color() == word)
      record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, id);
  }
  record->propagateToOwned(propagate, [&](OdDbEntity* owned) { owned->setColor(color, true); });
  record->colorChanged(OdDbEntityImpl::ColorSetter::kColor, propagate);
}

void OdDbEntity::setColorIndex(OdUInt16 index, bool propagate) {
  OdUInt32 word = OdDbColorWord::kByLayer;
  if (index > 257) throw OdError(eInvalidInput);
  OdCmEntityColor::assignColorIndex(word, OdInt16(index));
  OdDbEntityImpl* record = writeRecord(this);
  record->mark(OdDbEntityImpl::kColorSet);
  record->m_color = word;
  record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setColorIndex(index, true); });
  record->colorChanged(OdDbEntityImpl::ColorSetter::kIndex, propagate);
}

void OdDbEntity::setColorId(const OdDbObjectId& colorId, bool propagate) {
  assertWriteEnabled();
  // Everything is checked before the record changes, so a refused id leaves the entity as it was.
  OdUInt32 word = OdDbEntityImpl::getImpl(this)->m_color;
  if (!colorId.isNull()) {
    OdDbObjectPtr object = colorId.openObject(OdDb::kForRead);
    if (!object) throw OdError(eNullObjectPointer);
    const OdDbColorObject* colorObject = odDbColorObject(object.get());
    if (!colorObject) throw OdError_NotThatKindOfClass();
    word = colorObject->cmColor().entityColor().color();
  }
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  record->mark(OdDbEntityImpl::kColorSet);
  record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, colorId);
  record->m_color = word;
  record->propagateToOwned(propagate, [&](OdDbEntity* owned) { owned->setColorId(colorId, true); });
  record->colorChanged(OdDbEntityImpl::ColorSetter::kColorObject, propagate);
}

OdDbObjectId OdDbEntity::colorId() const { return readRecord(this)->entityRare().m_colorObjectId; }

OdUInt32 OdDbEntity::transparency() const { return readRecord(this)->m_transparency; }

void OdDbEntity::setTransparency(OdUInt32 transparency, bool propagate) {
  OdDbEntityImpl* record = writeRecord(this);
  record->mark(OdDbEntityImpl::kTransparencySet);
  record->m_transparency = transparency;
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setTransparency(transparency, true); });
}

int OdDbEntity::lineWeight() const {
  return odDbEntityLineweightOfIndex(readRecord(this)->m_lineweightIndex);
}

void OdDbEntity::setLineweight(int lineweight, bool propagate) {
  // A value outside the table would be stored as an index that reads back as something else.
  const OdUInt8 index = odDbEntityIndexOfLineweight(lineweight);
  if (index == 255) throw OdError(eInvalidInput);
  OdDbEntityImpl* record = writeRecord(this);
  record->mark(OdDbEntityImpl::kLineweightSet);
  record->m_lineweightIndex = index;
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setLineweight(lineweight, true); });
}

OdInt8 OdDbEntity::plotStyleNameType(OdDbObjectId* id) const {
  const OdDbEntityImpl* record = readRecord(this);
  const OdInt8 type = record->m_plotStyleNameType < 0 ? OdInt8(0) : record->m_plotStyleNameType;
  if (id) *id = type == 3 ? record->entityRare().m_plotStyleNameId : OdDbObjectId();
  return type;
}

OdResult OdDbEntity::setPlotStyleNameType(OdInt8 type, const OdDbObjectId& id, bool propagate) {
  if (type < 0 || type > 3) return eInvalidInput;
  // Colour-dependent plot styles follow the colour: an entity has no plot style name of its own.
  if (const OdDbDatabase* db = OdDbEntityImpl::getImpl(this)->database(); db && db->getPSTYLEMODE())
    return ePlotStyleInColorDependentMode;
  OdDbEntityImpl* record = writeRecord(this);
  record->m_plotStyleNameType = type;
  if (type == 3) record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, id);
  record->mark(OdDbEntityImpl::kPlotStyleSet);
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setPlotStyleNameType(type, id, true); });
  return eOk;
}

OdDbObjectId OdDbEntity::materialId() const { return readRecord(this)->entityRare().m_materialId; }
OdUInt8 OdDbEntity::materialKind() const { return readRecord(this)->materialKind(); }

void OdDbEntity::setMaterialId(const OdDbObjectId& materialId, bool propagate) {
  OdDbEntityImpl* record = writeRecord(this);
  record->storeRareId(&OdDbEntityRareFields::m_materialId, materialId);
  record->setMaterialKind(materialId.isNull() ? 0 : 3);
  if (!record->database() && !materialId.isNull()) record->setDatabase(materialId.databaseOfStub());
  record->materialChanged();
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setMaterialId(materialId, true); });
}

OdDbObjectId OdDbEntity::visualStyleId(unsigned index) const {
  const OdDbEntityImpl* record = readRecord(this);
  return index < 3 ? record->entityRare().m_visualStyleIds[index] : OdDbObjectId();
}

OdResult OdDbEntity::setVisualStyleId(const OdDbObjectId& id, unsigned index, bool propagate) {
  if (index > 2) return eInvalidIndex;
  OdDbEntityImpl* record = writeRecord(this);
  record->storeVisualStyleId(index, id);
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setVisualStyleId(id, index, true); });
  return eOk;
}

bool OdDbEntity::castsShadows() const {
  return !(readRecord(this)->m_flags & OdDbEntityImpl::kNoCastShadows);
}
bool OdDbEntity::receivesShadows() const {
  return !(readRecord(this)->m_flags & OdDbEntityImpl::kNoReceiveShadows);
}

void OdDbEntity::setCastsShadows(bool casts) {
  OdDbEntityImpl* record = writeRecord(this);
  if (casts)
    record->m_flags = OdUInt8(record->m_flags & ~OdDbEntityImpl::kNoCastShadows);
  else
    record->m_flags |= OdDbEntityImpl::kNoCastShadows;
}

void OdDbEntity::setReceivesShadows(bool receives) {
  OdDbEntityImpl* record = writeRecord(this);
  if (receives)
    record->m_flags = OdUInt8(record->m_flags & ~OdDbEntityImpl::kNoReceiveShadows);
  else
    record->m_flags |= OdDbEntityImpl::kNoReceiveShadows;
}

void OdDbEntity::setPropertiesFrom(const OdDbEntity* other, bool propagate) {
  if (!other) throw OdError(eNullObjectPointer);
  const OdDbEntityImpl* source = readRecord(other);
  if (source == OdDbEntityImpl::getImpl(this)) return;
  OdDbEntityImpl* record = writeRecord(this);
  if (source->database() && !record->m_pStub) record->setDatabase(source->database());
  record->m_setMarks = source->m_setMarks;
  record->m_layerId = source->m_layerId;
  record->m_color = source->m_color;
  record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, source->entityRare().m_colorObjectId);
  record->m_transparency = source->m_transparency;
  record->storeLinetypeScale(source->entityRare().m_linetypeScale);
  record->m_lineweightIndex = source->m_lineweightIndex;
  record->m_linetypeId = source->m_linetypeId;
  record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId,
                      source->entityRare().m_plotStyleNameId);
  record->m_plotStyleNameType =
      source->m_plotStyleNameType < 0 ? OdInt8(0) : source->m_plotStyleNameType;
  record->m_flags = OdUInt8((record->m_flags & ~0x1F) | (source->m_flags & 0x1F));
  record->storeRareId(&OdDbEntityRareFields::m_materialId, source->entityRare().m_materialId);
  record->mark(OdDbEntityImpl::kPlotStyleSet);
  record->propagateToOwned(propagate,
                           [&](OdDbEntity* owned) { owned->setPropertiesFrom(other, true); });
}
