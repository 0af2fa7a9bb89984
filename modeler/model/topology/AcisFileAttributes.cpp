// Colours, materials and material mappers given to a whole model at once: every face and edge
// (the faces alone for materials and mappers) gets the one value, so that a body takes the
// look of its entity wherever it goes.
#include "modeler/model/records/AcisAttributes.h"
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"

namespace ACIS {
namespace {

// Taken before any is changed: the attributes made on the way enter the record table.
template <class T>
std::vector<T*> recordsOfClass(const File& file) {
  std::vector<T*> found;
  for (int i = 0; i < file.recordCount(); ++i)
    if (auto* record = dynamic_cast<T*>(file.recordAt(i))) found.push_back(record);
  return found;
}

template <class Attribute>
void removeEveryAttributeOf(ColoredEntity& entity) {
  while (Attribute* attribute = entity.firstAttributeOf<Attribute>())
    entity.removeAttribute(attribute);
}

}  // namespace

void File::applyColor(std::uint32_t trueColorValue, std::uint16_t index, std::uint8_t mask,
                      bool removeOthers) {
  for (ColoredEntity* entity : recordsOfClass<ColoredEntity>(*this))
    entity->setColor(trueColorValue, index, removeOthers, false, mask);
  renumber(true);
}

void File::applyMaterial(std::uint64_t material, bool onlyUnset) {
  for (Face* face : recordsOfClass<Face>(*this)) {
    std::uint64_t held = 0;
    if (onlyUnset && face->getMaterial(held)) continue;
    removeEveryAttributeOf<Adesk_material>(*face);
    face->attachAttribute(create<Adesk_material>(material));
  }
  renumber(true);
}

void File::applyMaterialMapper(const std::array<std::int32_t, 3>& codes, const OdGeMatrix3d& matrix,
                               bool onlyUnset) {
  for (Face* face : recordsOfClass<Face>(*this)) {
    OdGeMatrix3d heldMatrix;
    std::uint8_t projection = 0, tiling = 0, autoTransform = 0;
    if (onlyUnset && face->getMaterialMapper(heldMatrix, projection, tiling, autoTransform))
      continue;
    removeEveryAttributeOf<Adesk_MaterialMapper>(*face);
    face->attachAttribute(create<Adesk_MaterialMapper>(codes, matrix));
  }
  renumber(true);
}

int File::addSubentityHistory(std::int32_t historyId) {
  // The lists are taken first: the attributes made enter the record table, not the lists.
  std::vector<ENTITY*> subentities;
  for (int kind = 1; kind <= 3; ++kind) {
    const int count = kind == 1 ? faceCount() : kind == 2 ? edgeCount() : vertexCount();
    for (int i = 1; i <= count; ++i)
      if (ENTITY* record = subentity(kind, i)) subentities.push_back(record);
  }
  std::int32_t number = 1;
  for (ENTITY* record : subentities)
    record->attachAttribute(create<Adesksolidhistory_persubent>(historyId, number++, 0));
  renumber(true);
  return 0;
}

}  // namespace ACIS
