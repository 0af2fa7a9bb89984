#include "db/graphics/OdDbGeoDataMarker.h"
#include <array>
#include <cmath>
#include <utility>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/OdDbGeoData.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gs/OdGsCache.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsView.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
// Geometry with this draw flag is left out of a view's extents: the pin's size in drawing units
// depends on the zoom, which the extents are there to choose.
constexpr OdUInt32 kGeoMarkerNoExtentsFlag = 0x200000;

// The pin's own units are pixels of a view whose smaller side is 787.5 pixels.
constexpr double kGeoMarkerViewSide = 31.5 * 25.0;

// The four meshes of the pin, row by row, made at the first pin drawn (5 KB that every start
// made and so touched, two pages of zeroed storage, when it was made with the program's
// statics).
struct GeoMarkerMeshes {
  std::array<OdGePoint3d, 26> cone;   // 13 by 2: the wireframe pin's point
  std::array<OdGePoint3d, 84> head;   // 21 by 4
  std::array<OdGePoint3d, 42> neck;   // 21 by 2
  std::array<OdGePoint3d, 63> point;  // 21 by 3
  GeoMarkerMeshes() {
    const double degree = M_PI / 180.0;
    for (std::size_t i = 0; i <= 12; ++i) {
      const double a = 30.0 * double(i) * degree;
      cone[2 * i] = OdGePoint3d(9.45 * std::cos(a), 9.45 * std::sin(a), 18.9);
      cone[2 * i + 1] = OdGePoint3d(0.0, 0.0, 0.0);
    }
    for (std::size_t i = 0; i <= 20; ++i) {
      const double a = 18.0 * double(i) * degree, c = std::cos(a), s = std::sin(a);
      head[4 * i] = OdGePoint3d(0.0, 0.0, 47.0);
      head[4 * i + 1] = OdGePoint3d(22.0 * c, 22.0 * s, 47.0);
      head[4 * i + 2] = OdGePoint3d(22.0 * c, 22.0 * s, 63.0);
      head[4 * i + 3] = OdGePoint3d(0.0, 0.0, 63.0);
      neck[2 * i] = OdGePoint3d(5.0 * c, 5.0 * s, 41.0);
      neck[2 * i + 1] = OdGePoint3d(5.0 * c, 5.0 * s, 47.0);
      point[3 * i] = OdGePoint3d(0.0, 0.0, 41.0);
      point[3 * i + 1] = OdGePoint3d(12.5 * c, 12.5 * s, 41.0);
      point[3 * i + 2] = OdGePoint3d(0.0, 0.0, 0.0);
    }
  }
};
const GeoMarkerMeshes& geoMarkerMeshes() {
  static const GeoMarkerMeshes meshes;
  return meshes;
}

OdGeVector2d geoMarkerDensity(const OdGsView* view, const OdGePoint3d& at) {
  OdGePoint2d density;
  view->pixelDensityAt(at, density, false);
  return OdGeVector2d(density.x, density.y);
}
}  // namespace

OdSmartPtr<OdDbGeoDataMarker> OdDbGeoDataMarker::createObject() {
  return OdRxObjectImpl<OdDbGeoDataMarker>::createObject();
}

OdDbGeoDataMarker::~OdDbGeoDataMarker() {
  // A view that still drew the marker would hold it: the views left in the map are gone, so
  // they are forgotten, not asked to erase it.
  m_viewDensities.clear();
  detachFromGeoData();
  if (m_node) m_node->setDrawableNull();
}

void OdDbGeoDataMarker::addToView(OdGsView* view, OdGsModel* model) {
  if (!view) throw OdError(eNullObjectPointer);
  view->add(this, model);
  m_viewDensities[view] = geoMarkerDensity(view, m_designPoint);
}

void OdDbGeoDataMarker::removeFromView(OdGsView* view) {
  const auto found = m_viewDensities.find(view);
  if (found == m_viewDensities.end()) return;
  m_viewDensities.erase(found);
  // The view may hold the last reference.
  const OdSmartPtr<OdDbGeoDataMarker> keep(this);
  view->erase(this);
}

void OdDbGeoDataMarker::removeFromAllViews() {
  const OdSmartPtr<OdDbGeoDataMarker> keep(this);
  const auto views = std::exchange(m_viewDensities, {});
  for (const auto& [view, density] : views) view->erase(this);
}

void OdDbGeoDataMarker::refreshViews() {
  if (!m_node) return;
  bool told = false;
  for (auto& [view, density] : m_viewDensities) {
    const OdGeVector2d now = geoMarkerDensity(view, m_designPoint);
    if (now.isEqualTo(density)) continue;
    density = now;
    if (!told) tellModelModified();
    told = true;
  }
}

void OdDbGeoDataMarker::tellModelModified() {
  if (OdGsModel* model = m_node ? m_node->model() : nullptr) model->onModified(this, nullptr);
}

void OdDbGeoDataMarker::detachFromGeoData() {
  const OdDbObjectId id = std::exchange(m_geoDataId, OdDbObjectId());
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead, true) != eOk || object.isNull())
    return;
  object->removeTransientReactor(&m_watcher);
}

bool OdDbGeoDataMarker::lookUpGeoData(const OdRxObject* database) const {
  const auto* db = dynamic_cast<const OdDbDatabase*>(database);
  if (!db) odThrowNotThatKindOfClass(database ? database->isA() : nullptr, OdDbDatabase::desc());
  OdDbObjectId id;
  if (odDbGetGeoDataId(db, id) != eOk) return false;
  OdDbObjectPtr object;
  if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return false;
  const auto* data = dynamic_cast<const OdDbGeoData*>(object.get());
  if (!data) return false;
  m_designPoint = data->designPoint();
  object->addTransientReactor(&m_watcher);
  m_geoDataId = id;
  return true;
}

void OdDbGeoDataMarker::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  {
    const OdGiContext* context = viewportDraw->drawContext();
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_geoDataId.isNull() && !lookUpGeoData(context ? context->database() : nullptr)) return;
  }
  // A damaged file's design point places no pin.
  const OdGePoint3d& at = m_designPoint;
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) return;
  const OdGiViewport& viewport = viewportDraw->viewportInfo();
  OdGePoint2d lowerLeft, upperRight;
  viewport.viewportDcCorners(lowerLeft, upperRight);
  const double side =
      std::min(std::fabs(upperRight.x - lowerLeft.x), std::fabs(upperRight.y - lowerLeft.y));
  OdGePoint2d pixels;
  viewport.numPixelsInUnitSquare(m_designPoint, pixels, false);
  const double scale = side / kGeoMarkerViewSide / ((pixels.x + pixels.y) / 2.0);
  if (!std::isfinite(scale) || !(scale > 0.0)) return;

  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  const OdUInt32 drawFlags = traits.currentDrawFlags();
  const bool flagged = (drawFlags & kGeoMarkerNoExtentsFlag) != 0;
  if (!flagged) traits.assignDrawFlags(drawFlags | kGeoMarkerNoExtentsFlag);
  OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
  geometry.beginModelTransform(OdGeMatrix3d::translation(m_designPoint - OdGePoint3d::kOrigin) *
                               OdGeMatrix3d::scaling(scale));
  OnScopeExit restore{[&] {
    geometry.endModelTransform();
    if (!flagged) traits.assignDrawFlags(drawFlags);
  }};
  traits.assignTrueColor(OdCmEntityColor(255, 0, 0));
  const GeoMarkerMeshes& meshes = geoMarkerMeshes();
  if (viewportDraw->regenerationKind() == kOdGiStandardDisplay) {
    const OdGePoint3d needle[2] = {OdGePoint3d::kOrigin, OdGePoint3d(0.0, 0.0, 94.5)};
    geometry.drawPolyline(2, needle);
    geometry.drawMesh(13, 2, meshes.cone.data());
    return;
  }
  geometry.drawMesh(21, 4, meshes.head.data());
  traits.assignTrueColor(OdCmEntityColor(200, 200, 200));
  geometry.drawMesh(21, 2, meshes.neck.data());
  geometry.drawMesh(21, 3, meshes.point.data());
}

void OdDbGeoDataMarker::Watcher::goodbye(const OdDbObject* /*object*/) {
  // The object takes its reactor list with it.
  m_marker->m_geoDataId = OdDbObjectId();
}

void OdDbGeoDataMarker::Watcher::modified(const OdDbObject* object) {
  const auto* data = dynamic_cast<const OdDbGeoData*>(object);
  if (!data || object->isMarkedErased()) return;
  m_marker->m_designPoint = data->designPoint();
  m_marker->tellModelModified();
}
