#include "modeler/entities/OdModelerBodyAttributes.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "gi/traits/OdAciPalette.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/model/topology/AcisTopology.h"

namespace {

// Colour masks of the model's colour attributes.
constexpr std::uint8_t kIndexKind = 1;
constexpr std::uint8_t kIndexAndTrueColourKinds = 3;

std::uint32_t trueColourWord(OdUInt32 rgb) {
  return (std::uint32_t(OdCmEntityColor::kByColor) << 24) | (rgb & 0xFFFFFF);
}

// The colour of the entity's layer as a true colour word; false without one.
bool layerColourWord(const OdDbEntity& entity, std::uint32_t& word) {
  OdDbObjectPtr object = entity.layerId().openObject(OdDb::kForRead);
  auto* layer = dynamic_cast<OdDbLayerTableRecord*>(object.get());
  if (!layer) return false;
  const OdCmColor color = layer->color();
  word = color.isByColor() ? std::uint32_t(color.color())
                           : trueColourWord(odAciToRgb(color.colorIndex()));
  return true;
}

}  // namespace

void odApplyEntityColorToModel(ACIS::File& model, const OdCmEntityColor& color) {
  try {
    if (color.isByColor())
      model.applyColor(color.color(), std::uint16_t(color.colorIndex()), kIndexAndTrueColourKinds,
                       true);
    else if (color.isByLayer())
      model.applyColor(0, 256, kIndexKind, true);
    else if (color.isByBlock())
      model.applyColor(0, 0, kIndexKind, true);
    else if (color.isByACI() || color.colorMethod() == OdCmEntityColor::kForeground)
      model.applyColor(0, std::uint16_t(color.colorIndex()), kIndexKind, true);
  } catch (...) {
  }
}

void odApplyMaterialToModel(ACIS::File& model, const OdDbObjectId& material) {
  if (material.isNull()) return;
  try {
    model.applyMaterial(std::uint64_t(OdUInt64(material.handle())), false);
  } catch (...) {
  }
}

void odApplyMaterialMapperToModel(ACIS::File& model, const OdModelerMaterialMapper& mapper) {
  try {
    model.applyMaterialMapper({mapper.projection, mapper.tiling, mapper.autoTransform},
                              mapper.transform, false);
  } catch (...) {
  }
}

void odResolveModelColorsToRgb(ACIS::File& model, const OdDbEntity& entity) {
  try {
    std::vector<ACIS::ColoredEntity*> records;
    for (int i = 0; i < model.recordCount(); ++i)
      if (auto* record = dynamic_cast<ACIS::ColoredEntity*>(model.recordAt(i)))
        records.push_back(record);
    for (ACIS::ColoredEntity* record : records) {
      std::uint32_t word = 0;
      std::uint16_t index = 0;
      if (record->ownTrueColor(word) && (word >> 24) == OdCmEntityColor::kByColor) {
        record->setColor(word, 0, true, false, 2);
        continue;
      }
      if (!record->ownColorIndex(index) || index > 256) continue;
      if (index == 256) {
        if (!layerColourWord(entity, word)) continue;
      } else if (index == 0) {
        continue;  // by block stays for the block reference to decide
      } else {
        word = trueColourWord(odAciToRgb(index));
      }
      record->setColor(word, 0, true, false, 2);
    }
    model.renumber(true);
  } catch (...) {
  }
}

OdResult OdModelerGeometryNRImpl::setBodyColor(const OdCmEntityColor& color) {
  if (!file()) return eInvalidInput;
  clearCaches();
  odApplyEntityColorToModel(*file(), color);
  return eOk;
}

OdResult OdModelerGeometryNRImpl::setBodyMaterial(const OdDbObjectId& material) {
  if (!file()) return eInvalidInput;
  clearCaches();
  odApplyMaterialToModel(*file(), material);
  return eOk;
}

OdResult OdModelerGeometryNRImpl::setBodyMaterialMapper(const OdModelerMaterialMapper& mapper) {
  if (!file()) return eInvalidInput;
  clearCaches();
  odApplyMaterialMapperToModel(*file(), mapper);
  return eOk;
}

OdResult OdModelerGeometryNRImpl::addSubentityHistory(int historyId) {
  if (!file()) return eInvalidInput;
  try {
    return OdResult(file()->addSubentityHistory(historyId));
  } catch (...) {
    return eGeneralModelingFailure;
  }
}
