// Preparing an opened drawing for its picture: layers switched off by name, the layout the
// settings ask for, and the view fitted to the drawing.
#include <cmath>
#include "app/IMGOpenDwg.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/symboltables/OdDbStandardContent.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {

bool sameNameCaseless(const OdString& a, const std::string& b) {
  return a.iCompare(OdString::fromUtf8(b.c_str())) == 0;
}

OdDbBaseDatabasePEPtr databaseExtension(OdDbDatabase* database) {
  OdDbBaseDatabasePEPtr pe =
      OdDbBaseDatabasePEPtr(database->isA()->getX(OdDbBaseDatabasePE::desc()));
  if (pe.isNull()) throw OdError(eNotInitializedYet);
  return pe;
}

bool isFinite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A view the device can draw: finite camera, a positive finite field, eye apart from target.
bool isUsableView(const OdGsView& view) {
  const double w = view.fieldWidth(), h = view.fieldHeight();
  return isFinite(view.position()) && isFinite(view.target()) && std::isfinite(w) &&
         std::isfinite(h) && w > 0.0 && h > 0.0 && view.position() != view.target();
}

struct SavedView {
  OdGePoint3d position, target;
  OdGeVector3d up;
  double width = 0, height = 0;
  bool perspective = false;
};

SavedView saveView(const OdGsView& view) {
  return {view.position(),   view.target(),      view.upVector(),
          view.fieldWidth(), view.fieldHeight(), view.isPerspective()};
}

void restoreView(OdGsView& view, const SavedView& saved) {
  view.setView(saved.position, saved.target, saved.up, saved.width, saved.height,
               saved.perspective ? OdGsView::kPerspective : OdGsView::kParallel);
}

// The view the zoom to extents fits: the model's active view, or a paper layout's sheet.
OdGsView* zoomedView(OdGsDevice* device) {
  if (auto* model = dynamic_cast<OdGsModelLayoutHelper*>(device)) return model->activeView();
  if (auto* paper = dynamic_cast<OdGsPaperLayoutHelper*>(device)) return paper->overallView();
  return nullptr;
}

// The active view of model space shown in tiles (a view per "*Active" record), else none.
OdGsView* tiledModelView(OdGsDevice* device) {
  auto* model = dynamic_cast<OdGsModelLayoutHelper*>(device);
  return model && device->numViews() > 1 ? model->activeView() : nullptr;
}

// Extents of no size: one point, or geometry that all coincides.
bool hasNoSize(const OdGeExtents3d& extents) {
  return extents.isValidExtents() && isFinite(extents.minPoint()) &&
         extents.minPoint() == extents.maxPoint();
}

// A view cannot be zoomed to a field of no size, so a drawing of one point would keep its saved
// view, which may lie anywhere else. The view is centred on the point instead, keeping its
// direction and the size of the saved view (one drawing unit when that has none).
void centreOnPoint(OdGsView& view, const OdGePoint3d& point, const SavedView& saved) {
  const OdGeVector3d direction = saved.position - saved.target;
  if (!isFinite(saved.position) || !isFinite(saved.target) || direction.isZeroLength()) return;
  // The point moved into the plane of the saved target, as the zoom moves its centre.
  const OdGeVector3d normal = direction.normal();
  const OdGePoint3d target = point - normal * normal.dotProduct(point - saved.target);
  const bool sized = std::isfinite(saved.width) && std::isfinite(saved.height) &&
                     saved.width > 0.0 && saved.height > 0.0;
  view.setView(target + direction, target, saved.up, sized ? saved.width : 1.0,
               sized ? saved.height : 1.0,
               saved.perspective ? OdGsView::kPerspective : OdGsView::kParallel);
}

// The last resort for a drawing whose own view is unusable as well: the plan view of the unit
// square around the origin, so that the picture is still made at its requested size.
void unitPlanView(OdGsView& view) {
  view.setView(OdGePoint3d(0.5, 0.5, 1.0), OdGePoint3d(0.5, 0.5, 0.0), OdGeVector3d::kYAxis, 1.0,
               1.0, OdGsView::kParallel);
}

}  // namespace

bool CIMGOpenDwg::isListedLayer(const std::string& layerName,
                                const std::vector<std::string>& names) {
  const OdString name = OdString::fromUtf8(layerName.c_str());
  for (const std::string& entry : names)
    if (sameNameCaseless(name, entry)) return true;
  return false;
}

void CIMGOpenDwg::switchOffLayers(OdDbDatabase* database, const std::vector<std::string>& names) {
  if (names.empty()) return;
  // The external references load first, as drawing them would: their layers become the
  // drawing's own "<reference>|<layer>" records, which the list switches off like any other.
  odXrefLoadInserted(database);
  OdDbObjectPtr tableObject = database->idOfLayerTable().openReferencedOrThrow(OdDb::kForRead);
  const OdDbRecordTable* table = odDbRecordTable(tableObject.get());
  if (!table) throw OdError(eWrongObjectType);
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
    auto* layer = dynamic_cast<OdDbLayerTableRecord*>(object.get());
    if (layer && isListedLayer(layer->getName().toUtf8(), names)) layer->setIsOff(true);
  }
}

void CIMGOpenDwg::chooseLayout(OdDbDatabase* database) const {
  if (SpaceType == 2) return;  // the layout active in the drawing
  try {
    OdDbObjectPtr object = database->idOfLayoutDictionary(false).openReferencedOrThrow();
    const OdDbEntryDictionary* layouts = odDbEntryDictionary(object.get());
    if (!layouts) return;
    // Dictionary order, not tab order: "Paper space" is the first paper layout added.
    for (const auto& [key, id] : layouts->entriesNotErased()) {
      const bool isModel = key.iCompare(OdString(u"Model")) == 0;
      const bool match = SpaceType == 0   ? isModel
                         : SpaceType == 3 ? sameNameCaseless(key, SpaceName)
                                          : !isModel;
      if (!match) continue;
      databaseExtension(database)->activateLayoutByName(database, key);
      return;
    }
  } catch (const OdError&) {
    // The layout current at the failure is drawn.
  }
}

void CIMGOpenDwg::giveModelView(OdDbDatabase* database) {
  OdDbObjectPtr object = database->idOfViewportTable().openReferencedOrThrow(OdDb::kForWrite);
  auto* table = dynamic_cast<OdDbViewportTable*>(object.get());
  if (table == nullptr || !table->activeRecordId().isNull()) return;
  // The oldest drawings store no viewport at all; model space then gets the view a new drawing
  // starts with, and the zoom fits it to what is drawn.
  OdSmartPtr<OdDbViewportTableRecord> record = OdDbViewportTableRecord::createObject();
  record->setRecordName(OdString(u"*Active"));
  odSetUpActiveViewportDefaults(record.get(), database->getMEASUREMENT());
  table->add(record.get());
}

void CIMGOpenDwg::makeLayoutCurrent(OdDbDatabase* database, const std::string& layoutName) {
  if (database->idOfLayoutDictionary(false).isNull() &&
      sameNameCaseless(OdString::fromUtf8(kModelLayoutName), layoutName)) {
    database->setTILEMODE(true);
    return;
  }
  databaseExtension(database)->activateLayoutByName(database,
                                                    OdString::fromUtf8(layoutName.c_str()));
}

void CIMGOpenDwg::zoomToExtents(OdGsDevice* device, OdDbDatabase* database) const {
  std::vector<SavedView> before;
  for (int i = 0; i < device->numViews(); ++i) before.push_back(saveView(*device->viewAt(i)));
  // The zoom spreads model space's active view over the whole picture. Model space split into
  // tiles keeps them: the active tile shows the extents in its own place, beside the others.
  OdGsView* const tile = tiledModelView(device);
  OdGePoint2d tileLowerLeft, tileUpperRight;
  if (tile) tile->viewport(tileLowerLeft, tileUpperRight);
  OdGsDCRect rect;
  rect.left = 0;
  rect.bottom = 0;
  rect.right = OutPixWidth;
  rect.top = OutPixHeight;
  OdGeExtents3d extents;
  try {
    databaseExtension(database)->zoomToExtents(rect, device, database, extents, 0);
  } catch (const OdError& error) {
    // A layout without a viewport to zoom is drawn as it is stored.
    if (error.code() != eNullObjectId) throw;
  }
  // The extents come back widened by the zoom's margin about the origin; a point stays a point.
  OdGsView* zoomed = zoomedView(device);
  const double margin = odDbZoomExtentsFactor(zoomed, 0);
  if (zoomed && hasNoSize(extents) && margin != 0.0) {
    const OdGePoint3d point =
        OdGePoint3d::kOrigin + (extents.minPoint() - OdGePoint3d::kOrigin) / margin;
    centreOnPoint(*zoomed, point, saveView(*zoomed));
  }
  if (tile) tile->setViewport(tileLowerLeft, tileUpperRight);
  for (int i = 0; i < device->numViews() && i < static_cast<int>(before.size()); ++i) {
    OdGsView& view = *device->viewAt(i);
    if (isUsableView(view)) continue;
    restoreView(view, before[static_cast<std::size_t>(i)]);
    if (!isUsableView(view)) unitPlanView(view);
  }
}

void CIMGOpenDwg::zoomToExtentsCopy(OdGsDevice* device, OdDbDatabase* database) const {
  zoomToExtents(device, database);
}
