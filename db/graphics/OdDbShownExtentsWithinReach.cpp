#include "db/graphics/OdDbShownExtentsWithinReach.h"
#include <unordered_map>
#include "db/core/entity/OdDbEntity.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// Whether the view hides what it draws on a layer: the layer is frozen, or frozen in the
// sheet's own viewport. Asked once a layer: a drawing of many entities has few layers.
class HiddenLayers {
 public:
  explicit HiddenLayers(const OdDbViewport* sheet) : m_sheet(sheet) {}
  bool hides(const OdDbObjectId& layerId) {
    const auto [known, added] = m_hidden.try_emplace(layerId.stub(), false);
    if (!added) return known->second;
    OdDbObjectPtr object = openForRead(layerId);
    const auto* layer = dynamic_cast<const OdDbLayerTableRecord*>(object.get());
    known->second =
        (layer && layer->isFrozen()) || (m_sheet && m_sheet->isLayerFrozenInViewport(layerId));
    return known->second;
  }

 private:
  const OdDbViewport* m_sheet;
  std::unordered_map<const OdDbStub*, bool> m_hidden;
};
}  // namespace

bool odDbShownExtentsWithinReach(const OdDbBlockTableRecord& block, const OdDbViewport* sheet,
                                 OdGeExtents3d& extents) {
  HiddenLayers layers(sheet);
  OdGeExtents3d box;
  for (OdDbBlockEntityIteratorPtr it = block.newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity();
    // A class test through the class tree: a cross-cast per entity cost more than its extents.
    if (object.isNull() || !object->isKindOf(OdDbEntity::desc())) continue;
    if (sheet && object->isKindOf(OdDbViewport::desc())) continue;
    const auto* entity = static_cast<const OdDbEntity*>(object.get());
    if (entity->visibility() != 0 || layers.hides(entity->layerId())) continue;
    OdGeExtents3d own;
    if (entity->geometricExtents(own) == eOk && own.isValidExtents() && withinDrawingReach(own))
      box.addExt(own);
  }
  if (!box.isValidExtents()) return false;
  extents = box;
  return true;
}
