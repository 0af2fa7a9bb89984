// The colours, materials and material mappers of single faces and edges, and their removal
// from the whole model.
#include <climits>
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/records/AttribColour.h"

namespace {

// A face (kind 1) or edge (kind 2) of the model; null for any other kind or a number outside
// the lists.
ACIS::ColoredEntity* colouredSubentity(ACIS::File* file, const OdDbSubentId& id, int kinds) {
  const int kind = int(id.type);
  if (!file || (kind != 1 && kind != 2) || !(kinds & kind)) return nullptr;
  if (id.index < 1 || id.index > INT_MAX) return nullptr;
  return dynamic_cast<ACIS::ColoredEntity*>(file->subentity(kind, int(id.index)));
}

ACIS::Face* faceOf(ACIS::File* file, const OdDbSubentId& id) {
  return dynamic_cast<ACIS::Face*>(colouredSubentity(file, id, 1));
}

// A true colour goes into the true-colour attribute, anything else (an index, by layer, by
// block) into the index attribute; the other colour attributes go, so that the one given is the
// one read back.
void replaceColour(ACIS::ColoredEntity& entity, const OdCmEntityColor& color) {
  if (color.isByColor())
    entity.setColor(color.color(), 0, true, false, 2);
  else
    entity.setColor(0, std::uint16_t(color.colorIndex()), true, false, 1);
}

std::vector<ACIS::ColoredEntity*> colouredRecords(ACIS::File& file) {
  std::vector<ACIS::ColoredEntity*> found;
  for (int i = 0; i < file.recordCount(); ++i)
    if (auto* entity = dynamic_cast<ACIS::ColoredEntity*>(file.recordAt(i)))
      found.push_back(entity);
  return found;
}

template <class Attribute>
void removeAll(ACIS::ColoredEntity& entity) {
  while (Attribute* attribute = entity.firstAttributeOf<Attribute>())
    entity.removeAttribute(attribute);
}

}  // namespace

void OdModelerGeometryNRImpl::removeColorAttributes() {
  try {
    clearCaches();
    if (!file()) return;
    for (ACIS::ColoredEntity* entity : colouredRecords(*file())) entity->removeColor(7);
  } catch (...) {
  }
}

void OdModelerGeometryNRImpl::removeMaterialAttributes() {
  try {
    clearCaches();
    if (!file()) return;
    for (ACIS::ColoredEntity* entity : colouredRecords(*file()))
      removeAll<ACIS::Adesk_material>(*entity);
  } catch (...) {
  }
}

void OdModelerGeometryNRImpl::removeMaterialMapperAttributes() {
  try {
    clearCaches();
    if (!file()) return;
    for (ACIS::ColoredEntity* entity : colouredRecords(*file()))
      removeAll<ACIS::Adesk_MaterialMapper>(*entity);
  } catch (...) {
  }
}

bool OdModelerGeometryNRImpl::hasColoredSubentities() {
  try {
    ACIS::File* model = file();
    if (!model) return false;
    const auto isTrueColour = [](ACIS::ENTITY* record) {
      std::uint32_t word = 0;
      if (auto* face = dynamic_cast<ACIS::Face*>(record))
        return face->getTrueColor(word) && (word >> 24) == OdCmEntityColor::kByColor;
      if (auto* edge = dynamic_cast<ACIS::Edge*>(record))
        return edge->getTrueColor(word) && (word >> 24) == OdCmEntityColor::kByColor;
      return false;
    };
    for (int i = 1; i <= model->faceCount(); ++i)
      if (isTrueColour(model->subentity(1, i))) return true;
    for (int i = 1; i <= model->edgeCount(); ++i)
      if (isTrueColour(model->subentity(2, i))) return true;
    return false;
  } catch (...) {
    return false;
  }
}

OdResult OdModelerGeometryNRImpl::assignSubentityColor(const OdDbSubentId& id,
                                                       const OdCmEntityColor& color) {
  try {
    ACIS::ColoredEntity* entity = colouredSubentity(file(), id, 3);
    if (!entity) return eInvalidInput;
    // An edge is drawn from the cache as it is; its colour is asked for again when drawn anew.
    if (id.type == OdDb::kEdgeSubentType) {
      replaceColour(*entity, color);
      return eOk;
    }
    clearCaches();
    auto* face = static_cast<ACIS::Face*>(entity);
    replaceColour(*face, color);
    ACIS::Loop* loop = face->loop();
    if (!loop) return eInvalidInput;
    // Rings are checked closed when a model is read; the count only guards against a model
    // edited into a loop since.
    const int limit = file()->recordCount();
    for (int loops = 0; loop && loops <= limit; loop = loop->nextLoop(), ++loops) {
      ACIS::Coedge* first = loop->coedge();
      ACIS::Coedge* coedge = first;
      for (int steps = 0; coedge && steps <= limit; ++steps) {
        if (ACIS::Edge* edge = coedge->edge()) replaceColour(*edge, color);
        coedge = coedge->next();
        if (coedge == first) break;
      }
    }
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) {
  try {
    ACIS::ColoredEntity* entity = colouredSubentity(file(), id, 3);
    if (!entity) return eInvalidInput;
    std::uint32_t word = 0;
    if (entity->ownTrueColor(word)) {
      color.setColor(word);
      return eOk;
    }
    std::uint16_t index = 0;
    if (entity->ownColorIndex(index) && index <= 256) {
      color.setColorIndex(OdInt16(index));
      return eOk;
    }
    return eNotApplicable;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::assignSubentityMaterial(const OdDbSubentId& id,
                                                          const OdDbObjectId& material) {
  try {
    ACIS::Face* face = faceOf(file(), id);
    if (!face) return eInvalidInput;
    clearCaches();
    removeAll<ACIS::Adesk_material>(*face);
    face->attachAttribute(
        file()->create<ACIS::Adesk_material>(std::uint64_t(OdUInt64(material.handle()))));
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::subentityMaterial(const OdDbSubentId& id, OdUInt64& material) {
  if (!file()) return eInvalidInput;
  if (id.type != OdDb::kFaceSubentType) return eInvalidInput;
  try {
    ACIS::Face* face = faceOf(file(), id);
    if (!face) return eOutOfRange;
    std::uint64_t value = 0;
    if (!face->getMaterial(value)) return eKeyNotFound;
    material = value;
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::assignSubentityMaterialMapper(
    const OdDbSubentId& id, const OdModelerMaterialMapper& mapper) {
  try {
    ACIS::Face* face = faceOf(file(), id);
    if (!face) return eInvalidInput;
    clearCaches();
    removeAll<ACIS::Adesk_MaterialMapper>(*face);
    const std::array<std::int32_t, 3> codes{mapper.projection, mapper.tiling, mapper.autoTransform};
    face->attachAttribute(file()->create<ACIS::Adesk_MaterialMapper>(codes, mapper.transform));
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}

OdResult OdModelerGeometryNRImpl::subentityMaterialMapper(const OdDbSubentId& id,
                                                          OdModelerMaterialMapper& mapper) {
  if (!file()) return eInvalidInput;
  try {
    ACIS::Face* face = faceOf(file(), id);
    OdModelerMaterialMapper found;
    if (!face || !face->getMaterialMapper(found.transform, found.projection, found.tiling,
                                          found.autoTransform))
      return eDeletedEntry;
    mapper = found;
    return eOk;
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
