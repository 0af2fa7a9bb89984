/*
 * Builds the views of a graphics device for a model or paper layout and keeps them in step with
 * the database. The setup functions at the end create a helper around the device, attach it to the
 * database, append and fill the views, and link them last. Attaching comes before the views are
 * filled because it provides the model their roots are added with. Afterwards the database's
 * notices reach the helper through its listener and go on to the shared model, or invalidate the
 * device when there is none. The paper helper also records where each viewport lies on the sheet
 * and turns that into device rectangles at every update.
 */
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/ClippingBoundaryBuilder.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbGsLinkReactor.h"
#include "db/graphics/OdGsOverallViewReset.h"
#include "db/objects/OdAveModule.h"
#include "db/objects/views/OdDbCamera.h"
#include "db/objects/OdDbGeoData.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdGsScopeExit.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeMathUtil.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

// ---- helper base -------------------------------------------------------------------------------

template <class Base>
int OdGsLayoutHelperBase<Base>::indexOf(const OdGsView* view) const {
  // The null test sits in the loop condition, so a null view and a view of another device both
  // give -1. Callers use a negative result as the test for "not one of ours".
  for (int i = 0; view && i < m_device->numViews(); ++i)
    if (m_device->viewAt(i) == view) return i;
  return -1;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::eraseView(OdGsView* view) {
  // The index has to be taken before the device drops the view, as it cannot be found afterwards.
  // With view 3 active, erasing view 1 makes the active index 2, while erasing view 3 itself
  // leaves -1 and no active view.
  const int index = indexOf(view);
  if (!m_device->eraseView(view)) return false;
  std::erase_if(m_viewObjects, [view](const auto& entry) { return entry.first == view; });
  // The active index follows the views behind the erased one.
  if (index >= 0 && m_activeIndex > index)
    --m_activeIndex;
  else if (index >= 0 && m_activeIndex == index)
    m_activeIndex = -1;
  return true;
}

template <class Base>
OdGsView* OdGsLayoutHelperBase<Base>::activeView() const {
  // The upper bound is tested as well as -1, so an index the device no longer covers gives null
  // instead of an access past its views.
  return m_activeIndex >= 0 && m_activeIndex < m_device->numViews()
             ? m_device->viewAt(m_activeIndex)
             : nullptr;
}

template <class Base>
void OdGsLayoutHelperBase<Base>::makeViewActive(OdGsView* view) {
  // A null or foreign view raises eInvalidInput and leaves the active index as it was.
  const int index = indexOf(view);
  if (index < 0) throw OdError(eInvalidInput);
  m_activeIndex = index;
}

// Searches from the last view to the first, so where views overlap the one with the higher index
// wins. The two skipped indices are left out of the search, and -1 skips nothing. The first of
// them is also the fallback: it becomes active when no other view is hit, and without it the
// method returns false and changes nothing.
template <class Base>
bool OdGsLayoutHelperBase<Base>::activateViewAtPoint(const OdGePoint2d& devicePoint, int skipFirst,
                                                     int skipSecond) {
  for (int i = m_device->numViews() - 1; i >= 0; --i) {
    if (i == skipFirst || i == skipSecond) continue;
    OdGsView* view = m_device->viewAt(i);
    const auto* impl = dynamic_cast<const OdGsViewImpl*>(view);
    // Hidden views cannot be picked, nor can views that are not an OdGsViewImpl, since only that
    // class answers the point test.
    if (!view || !view->isVisible() || !impl || !impl->pointInViewport(devicePoint)) continue;
    m_activeIndex = i;
    return true;
  }
  if (skipFirst < 0) return false;
  m_activeIndex = skipFirst;
  return true;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::makeViewportActive(OdDbStub* viewportObjectId) {
  for (const auto& [view, object] : m_viewObjects) {
    // A null id matches nothing, although a view can be recorded with a null object, as the
    // overall view of a layout without an overall viewport is.
    if (object != viewportObjectId || !viewportObjectId) continue;
    const int index = indexOf(view);
    // A recorded view that the device no longer has is passed over and the search goes on.
    if (index < 0) continue;
    m_activeIndex = index;
    return true;
  }
  return false;
}

// Creates a view for a viewport object, adds it to the device and records the pair that
// makeViewportActive, viewportObjectOf and linkAllViews search later. The setup code passes flags
// 0 for a model-space record, 1 for a viewport on a sheet and 2 for the overall view. The result
// is a plain pointer, and the caller still has to copy the view parameters and add the roots.
template <class Base>
OdGsView* OdGsLayoutHelperBase<Base>::appendViewFor(OdDbStub* viewportObjectId, OdUInt32 flags) {
  OdGsClientViewInfo info;
  if (auto* context = dynamic_cast<OdGiContextForDbDatabase*>(m_device->userGiContext()))
    context->initViewportContext(viewportObjectId, info);
  else
    info.viewportObjectId = viewportObjectId;
  // Set after both branches so that the caller's flags hold whichever of them filled the rest.
  info.viewportFlags = flags;
  OdGsViewPtr view = m_device->createViewFor(info);
  if (view.isNull()) throw OdError(eNullObjectPointer);
  m_device->addView(view.get());
  m_viewObjects.emplace_back(view.get(), viewportObjectId);
  return view.get();
}

// Gives null for a view without a recorded pair, which includes a view added straight to the
// device and not through appendViewFor.
template <class Base>
OdDbStub* OdGsLayoutHelperBase<Base>::viewportObjectOf(const OdGsView* view) const {
  for (const auto& [known, object] : m_viewObjects)
    if (known == view) return object;
  return nullptr;
}

// ---- the database link -------------------------------------------------------------------------

namespace {
// What the database keeps for the helpers that share one model.
class SharedModelCache : public OdRxObject {
 public:
  OdGsModelPtr model;
  // The context's flag0x01 at the time the model was made.
  bool plotFlag = false;
  // Used only to compare addresses; it is never followed, so it does not need to keep the context
  // alive.
  const OdGiContextForDbDatabase* context = nullptr;
  // The number of helpers that took the model and have not given it back; at zero the database's
  // slot is emptied.
  int count = 0;
};

// No device or no context gives null, which callers take as "no database". A context of another
// class is an error and throws.
OdGiContextForDbDatabase* databaseContextOf(const OdGsDevice* device) {
  OdGiContext* context = device ? device->userGiContext() : nullptr;
  if (!context) return nullptr;
  auto* dbContext = dynamic_cast<OdGiContextForDbDatabase*>(context);
  if (!dbContext) odThrowNotThatKindOfClass(context->isA(), OdGiContextForDbDatabase::desc());
  return dbContext;
}

// Returned by reference so that shareModel can fill the slot and releaseModel can empty it in
// place.
OdRxObjectPtr& cacheSlot(OdDbDatabase* db) {
  return OdDbDatabaseImpl::getImpl(db)->m_graphicsCache;
}

// The database's shared model for this context, made when the slot is empty; null when the
// device makes none, or the cached one was made for this context with another plot flag.
OdGsModelPtr shareModel(OdDbDatabase* db, OdGsDevice* device,
                        const OdGiContextForDbDatabase* context) {
  OdRxObjectPtr& slot = cacheSlot(db);
  if (auto* cache = dynamic_cast<SharedModelCache*>(slot.get())) {
    if (cache->plotFlag != context->flag0x01() && cache->context == context) return OdGsModelPtr();
    ++cache->count;
    return cache->model;
  }
  OdGsModelPtr model;
  model.attach(device->createModel());
  // The slot stays empty in this case, so a later call asks its device for a model again.
  if (model.isNull()) return model;
  OdSmartPtr<SharedModelCache> cache = OdRxObjectImpl<SharedModelCache>::createObject();
  cache->model = model;
  cache->plotFlag = context->flag0x01();
  cache->context = context;
  cache->count = 1;
  slot = OdRxObjectPtr(cache.get());
  return model;
}

void releaseModel(OdDbDatabase* db, const OdGsModel* model) {
  OdRxObjectPtr& slot = cacheSlot(db);
  auto* cache = dynamic_cast<SharedModelCache*>(slot.get());
  // A model that is not the cached one is ignored, so it cannot lower the count kept for the
  // others.
  if (!cache || cache->model.get() != model) return;
  if (--cache->count <= 0) slot.release();
}

// The returned pointer is the object held by the holder, so the caller must keep the holder alive
// for as long as it uses the pointer. An owner that cannot be opened gives null, and the model is
// then told of the change without a parent.
OdGiDrawable* ownerDrawable(const OdDbObject* object, OdDbObjectPtr& holder) {
  if (object->owningObjectId().tryOpenReferenced(holder, OdDb::kForRead, true) != eOk)
    return nullptr;
  return holder.get();
}
}  // namespace

template <class Base>
OdGsLayoutHelperBase<Base>::~OdGsLayoutHelperBase() {
  // The listener is a member of this helper; without this step the database would go on notifying
  // a destroyed object.
  detachFromDatabase();
}

// Does nothing when the context has no database or the helper is already attached to that one. A
// change of database first gives back everything taken from the old one. The model is taken only
// when the context's flag0x02 is set; otherwise it stays null and toModel falls back on
// invalidating the device.
template <class Base>
void OdGsLayoutHelperBase<Base>::attachToDatabase() {
  OdGiContextForDbDatabase* context = databaseContextOf(m_device.get());
  OdDbDatabase* db = context ? context->getDatabase() : nullptr;
  if (!db || m_database == db) return;
  detachFromDatabase();
  m_database = db;
  if (context->flag0x02()) m_model = shareModel(db, m_device.get(), context);
  db->addReactor(&m_listener);
}

// May be called repeatedly: a second call finds no links and no database and returns. The links go
// first and go in any case, even if no database was ever attached.
template <class Base>
void OdGsLayoutHelperBase<Base>::detachFromDatabase() {
  unlinkAllViews();
  if (!m_database) return;
  m_database->removeReactor(&m_listener);
  // Must come before the helper's own pointer is let go, because the cache recognises the model by
  // its address.
  if (!m_model.isNull()) releaseModel(m_database, m_model.get());
  m_model.release();
  m_database = nullptr;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::isLinkedToDatabase() const {
  // A device without a context counts as linked; only the context's flag0x08 switches the linking
  // off.
  const OdGiContextForDbDatabase* context = databaseContextOf(m_device.get());
  return !context || !context->flag0x08();
}

// Passes one change on to the model: 0 for added, 1 for modified, any other value for erased.
// Without a model nothing tracks single objects, so the whole device is invalidated.
template <class Base>
void OdGsLayoutHelperBase<Base>::toModel(const OdDbObject* object, int change) {
  if (m_model.isNull()) {
    if (m_device.get()) m_device->invalidate();
    return;
  }
  OdDbObjectPtr holder;
  OdGiDrawable* parent = ownerDrawable(object, holder);
  // The notices hand out const objects while the model's methods take a plain drawable pointer.
  auto* drawable = const_cast<OdDbObject*>(object);
  if (change == 0)
    m_model->onAdded(drawable, parent);
  else if (change == 1)
    m_model->onModified(drawable, parent);
  else
    m_model->onErased(drawable, parent);
}

template <class Base>
void OdGsLayoutHelperBase<Base>::DatabaseListener::objectAppended(const OdDbDatabase*,
                                                                  const OdDbObject* object) {
  m_helper->toModel(object, 0);
}

template <class Base>
void OdGsLayoutHelperBase<Base>::DatabaseListener::objectModified(const OdDbDatabase*,
                                                                  const OdDbObject* object) {
  // The helper hears of the change before the model does.
  m_helper->objectModifiedNotice(object);
  m_helper->toModel(object, 1);
}

template <class Base>
void OdGsLayoutHelperBase<Base>::DatabaseListener::objectErased(const OdDbDatabase*,
                                                                const OdDbObject* object,
                                                                bool erased) {
  // A viewport that comes back without a view of its own may push another past MAXACTVP.
  if (m_helper->isLinkedToDatabase() && !erased) {
    if (const auto* viewport = dynamic_cast<const OdDbViewport*>(object);
        viewport && !OdDbViewportImpl::of(viewport)->m_attachedGsView)
      m_helper->viewportLimitNotice();
  }
  // A false flag means that the object has come back, so the model is told of an addition (0) and
  // not of an erasure (2).
  m_helper->toModel(object, erased ? 2 : 0);
}

template <class Base>
void OdGsLayoutHelperBase<Base>::DatabaseListener::headerSysVarChanged(const OdDbDatabase*,
                                                                       const OdString& name) {
  // Every variable is offered to the helper first; the rest of this method concerns MAXACTVP
  // alone.
  m_helper->headerVariableNotice(name);
  if (name.iCompare(u"MAXACTVP") != 0) return;
  m_helper->viewportLimitNotice();
  if (m_helper->m_device.get()) m_helper->m_device->invalidate();
}

template <class Base>
void OdGsLayoutHelperBase<Base>::DatabaseListener::goodbye(const OdDbDatabase*) {
  // The notice runs while m_database is still set. Detaching then clears the links, the reactor,
  // the model and the pointer, so nothing here refers to the database once it is gone.
  m_helper->databaseGoingNotice();
  m_helper->detachFromDatabase();
}

// Can be called again after views were added: a view that already has a link is skipped, so only
// new ones are linked. A view recorded without an object has nothing to react to and gets no link.
// An object that cannot be opened raises an error.
template <class Base>
void OdGsLayoutHelperBase<Base>::linkAllViews() {
  if (!m_database || !isLinkedToDatabase()) return;
  for (const auto& [shownView, objectId] : m_viewObjects) {
    // A structured binding is not captured by every compiler we build with.
    const auto* view = shownView;
    const bool linked = std::any_of(m_links.begin(), m_links.end(),
                                    [view](const auto& link) { return link->m_view == view; });
    if (linked || !objectId) continue;
    OdDbObjectPtr object = OdDbObjectId(objectId).openReferencedOrThrow(OdDb::kForRead);
    m_links.push_back(
        odAttachGsLinkReactor(const_cast<OdGsView*>(view), object.get(), paperHelper()));
  }
}

template <class Base>
void OdGsLayoutHelperBase<Base>::unlinkView(OdGsView* view) {
  // A view without a link is no error; the method then changes nothing.
  auto found = std::find_if(m_links.begin(), m_links.end(),
                            [view](const auto& link) { return link->m_view == view; });
  if (found == m_links.end()) return;
  (*found)->detachFromObject();
  m_links.erase(found);
}

template <class Base>
void OdGsLayoutHelperBase<Base>::unlinkAllViews() {
  // Each link is detached from its object while the list still holds it, and only then removed.
  while (!m_links.empty()) {
    m_links.back()->detachFromObject();
    m_links.pop_back();
  }
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::canSaveState() const {
  // This base keeps no saved state: all three state methods answer false and leave the stream
  // untouched.
  return false;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::saveState(OdStreamBuf* /*stream*/) const {
  return false;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::loadState(OdStreamBuf* /*stream*/) {
  return false;
}

// The template's members are defined in this source file, so both bases have to be instantiated
// here; other sources that use them would not link otherwise.
template class OdGsLayoutHelperBase<OdGsModelLayoutHelper>;
template class OdGsLayoutHelperBase<OdGsPaperLayoutHelper>;

OdSmartPtr<OdGsModelLayoutHelperImpl> OdGsModelLayoutHelperImpl::createObject(OdGsDevice* device,
                                                                              OdDbStub* layoutId) {
  OdSmartPtr<OdGsModelLayoutHelperImpl> helper =
      OdRxObjectImpl<OdGsModelLayoutHelperImpl>::createObject();
  helper->init(device, layoutId);
  return helper;
}

// Runs before the base's destructor, so the marker leaves the views while the device and the model
// are still in place.
OdGsModelLayoutHelperImpl::~OdGsModelLayoutHelperImpl() { dropGeoDataMarker(); }

void OdGsModelLayoutHelperImpl::dropGeoDataMarker() {
  if (m_geoDataMarker.isNull()) return;
  m_geoDataMarker->removeFromAllViews();
  m_geoDataMarker->detachFromGeoData();
  m_geoDataMarker.release();
}

// Runs at every update. The marker exists only while there is a database, GEOMARKERVISIBILITY is
// not zero and geographic data is found; if one of these fails, an existing marker is dropped. An
// existing marker is only refreshed, while a new one is added to every view the device has at that
// moment.
void OdGsModelLayoutHelperImpl::showGeoDataMarker() {
  OdDbObjectId geoDataId;
  const bool shown = m_database && m_database->getGEOMARKERVISIBILITY() != 0 &&
                     odDbGetGeoDataId(m_database, geoDataId) == eOk;
  if (!shown) {
    dropGeoDataMarker();
    return;
  }
  if (!m_geoDataMarker.isNull()) {
    m_geoDataMarker->refreshViews();
    return;
  }
  m_geoDataMarker = OdDbGeoDataMarker::createObject();
  for (int i = 0; i < m_device->numViews(); ++i)
    m_geoDataMarker->addToView(m_device->viewAt(i), m_model.get());
}

void OdGsModelLayoutHelperImpl::update(OdGsDCRect* updatedRect) {
  // Comes before the device draws, so a marker that was just dropped or made is already right in
  // this picture.
  showGeoDataMarker();
  m_device->update(updatedRect);
}

void OdGsModelLayoutHelperImpl::addView(OdGsView* view) {
  m_device->addView(view);
  // Views that arrive after the marker was made are not covered by showGeoDataMarker, which only
  // refreshes, so they receive it here.
  if (!m_geoDataMarker.isNull() && view) m_geoDataMarker->addToView(view, m_model.get());
}

bool OdGsModelLayoutHelperImpl::eraseView(OdGsView* view) {
  // The marker has to leave before the base erases the view, and only if the view belongs to this
  // device.
  if (!m_geoDataMarker.isNull() && indexOf(view) >= 0) m_geoDataMarker->removeFromView(view);
  return OdGsLayoutHelperBase<OdGsModelLayoutHelper>::eraseView(view);
}

void OdGsModelLayoutHelperImpl::headerVariableNotice(const OdString& name) {
  // Shown again, or not, at the next update.
  if (name.iCompare(u"GEOMARKERVISIBILITY") == 0) dropGeoDataMarker();
}

OdSmartPtr<OdGsPaperLayoutHelperImpl> OdGsPaperLayoutHelperImpl::createObject(OdGsDevice* device,
                                                                              OdDbStub* layoutId) {
  OdSmartPtr<OdGsPaperLayoutHelperImpl> helper =
      OdRxObjectImpl<OdGsPaperLayoutHelperImpl>::createObject();
  helper->init(device, layoutId);
  return helper;
}

void OdGsPaperLayoutHelperImpl::setOverallView(OdGsView* view) {
  // The overall view must already have been added to the device.
  if (indexOf(view) < 0) throw OdError(eInvalidInput);
  m_overallView = view;
}

// Keeps one entry for each view: a second call replaces the corners and leaves the outline alone,
// while a new entry starts without an outline. The corners are in sheet units and reach the device
// only through placeViewportViews.
void OdGsPaperLayoutHelperImpl::setViewPaperRect(const OdGsView* view, const OdGePoint2d& lowerLeft,
                                                 const OdGePoint2d& upperRight) {
  if (indexOf(view) < 0) throw OdError(eInvalidInput);
  for (PaperRect& known : m_paperRects) {
    if (known.view != view) continue;
    known.lowerLeft = lowerLeft;
    known.upperRight = upperRight;
    return;
  }
  m_paperRects.push_back({view, lowerLeft, upperRight, {}, {}});
}

// The overall view is left out of the search and serves as the fallback, so a point on a viewport
// picks that viewport and a point on bare paper activates the sheet.
bool OdGsPaperLayoutHelperImpl::setActiveViewAtPoint(const OdGePoint2d& devicePoint) {
  const int overall = indexOf(m_overallView);
  if (overall < 0) return activateViewAtPoint(devicePoint, -1, -1);
  return activateViewAtPoint(devicePoint, overall, -1);
}

// The counts say how many of the points, taken in order, belong to each loop; empty counts mean
// the plain rectangle. The view's paper rectangle must have been set before, as this method adds
// no entry and throws when it finds none.
void OdGsPaperLayoutHelperImpl::setViewPaperClip(const OdGsView* view, std::vector<int> counts,
                                                 std::vector<OdGePoint2d> points) {
  if (indexOf(view) < 0) throw OdError(eInvalidInput);
  for (PaperRect& known : m_paperRects) {
    if (known.view != view) continue;
    known.clipCounts = std::move(counts);
    known.clipPoints = std::move(points);
    return;
  }
  throw OdError(eInvalidInput, OdString(u"the view has no place on the sheet"));
}

// Gives each viewport's view its rectangle on the device, its linetype scale and its outline, all
// derived from how the overall view shows the sheet at this moment. It therefore has to run again
// whenever that view changes, and update and onSize both call it.
void OdGsPaperLayoutHelperImpl::placeViewportViews() {
  OdGsView* overall = m_overallView;
  if (!overall || indexOf(overall) < 0) return;
  // The sheet as the overall view shows it: its field around the target fills the overall
  // view's part of the device, so a sheet point's place in the field is its place there.
  const OdGeMatrix3d toEye = overall->viewingMatrix();
  OdGePoint3d center = overall->target();
  center.transformBy(toEye);
  const double fieldWidth = overall->fieldWidth(), fieldHeight = overall->fieldHeight();
  // Both sizes are divisors below. The tests are written in the negative so that a NaN is turned
  // away along with zero and negative values.
  if (!(fieldWidth > 1e-300) || !(fieldHeight > 1e-300)) return;
  OdGePoint2d shownMin, shownMax;
  overall->viewport(shownMin, shownMax);
  // Maps a sheet point to normalised device coordinates. With a field 10 wide centred at x = 5, a
  // point at x = 7.5 gives u = 2.5 / 10 + 0.5 = 0.75; if the overall view covers 0 to 1 it lands
  // at 0.75, and if it covers 0 to 0.5 at 0.375.
  const auto onDevice = [&](const OdGePoint2d& sheet) {
    OdGePoint3d eye(sheet.x, sheet.y, 0.0);
    eye.transformBy(toEye);
    const double u = (eye.x - center.x) / fieldWidth + 0.5,
                 v = (eye.y - center.y) / fieldHeight + 0.5;
    return OdGePoint2d(shownMin.x + u * (shownMax.x - shownMin.x),
                       shownMin.y + v * (shownMax.y - shownMin.y));
  };
  for (const PaperRect& placed : m_paperRects) {
    const int index = indexOf(placed.view);
    // An entry can outlive its view's place in the device, so the index is looked up each time.
    // The overall view is the reference and is not placed by itself.
    if (index < 0 || placed.view == m_overallView) continue;
    const OdGePoint2d a = onDevice(placed.lowerLeft), b = onDevice(placed.upperRight);
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
      continue;
    OdGsView* view = m_device->viewAt(index);
    // A turned sheet view can swap the order of the two corners, so the lower left and upper right
    // are worked out anew.
    view->setViewport(OdGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y)),
                      OdGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y)));
    // With PSLTSCALE a dash keeps its paper length: model units per paper unit of the viewport.
    const double paperWidth = placed.upperRight.x - placed.lowerLeft.x;
    // A view field 100 units wide shown on 5 units of paper gives 100 / 5 = 20. The factor stays 1
    // when the scaling is off or the paper width is practically zero.
    double factor = 1.0;
    if (m_linetypesInPaper && std::fabs(paperWidth) > 1e-10)
      factor = view->fieldWidth() / paperWidth;
    if (auto* impl = dynamic_cast<OdGsViewImpl*>(view); impl && std::isfinite(factor))
      impl->setLinetypeScaleMultiplier(factor);
    if (!placed.clipCounts.empty()) clipToOutline(view, placed);
  }
}

void OdGsPaperLayoutHelperImpl::clipToOutline(OdGsView* view, const PaperRect& placed) const {
  auto* impl = dynamic_cast<OdGsViewImpl*>(view);
  const auto* overall = dynamic_cast<const OdGsViewImpl*>(m_overallView);
  if (!impl || !overall) return;
  // The outline lies on the sheet, which the overall view shows: its device transform places it.
  const OdGeMatrix3d toDevice = overall->worldToDeviceMatrix();
  std::vector<OdGePoint2d> onDevice;
  onDevice.reserve(placed.clipPoints.size());
  for (const OdGePoint2d& sheet : placed.clipPoints) {
    const OdGePoint3d p = toDevice * OdGePoint3d(sheet.x, sheet.y, 0.0);
    // One unusable point gives up the whole outline: leaving out just that point would shift all
    // later ones against the loop counts.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    onDevice.emplace_back(p.x, p.y);
  }
  impl->setClipRegion(int(placed.clipCounts.size()), placed.clipCounts.data(), onDevice.data());
}

// Moves the paper block from the overall view into a view added to the device after the others, so
// that the sheet is drawn over its viewports. Returns the moved block for drawPaperWithSheet, or
// null when nothing was moved: the layout does not ask for it, the block or the overall view is
// not available, or there is no second view.
OdDbObjectPtr OdGsPaperLayoutHelperImpl::drawPaperLast() {
  auto* overall = dynamic_cast<OdGsViewImpl*>(m_overallView);
  if (!m_viewportsFirst || !m_paperBlockId || !overall || indexOf(overall) < 0 ||
      m_device->numViews() < 2)
    return OdDbObjectPtr();
  OdDbObjectPtr block;
  if (OdDbObjectId(m_paperBlockId).tryOpenReferenced(block, OdDb::kForRead, false) != eOk ||
      block.isNull())
    return OdDbObjectPtr();
  // The extra view is made once and kept for later updates.
  if (m_paperLastView.isNull()) {
    // A view of the sheet as the overall view's client: paper geometry, the overall viewport.
    OdGsClientViewInfo info;
    overall->clientViewInfo(info);
    info.viewportFlags &= ~OdUInt32(OdGsClientViewInfo::kSetViewportId);
    m_paperLastView = m_device->createViewFor(info);
    if (m_paperLastView.isNull()) return OdDbObjectPtr();
  }
  // Copied at each update, because the sheet may have been panned or zoomed since the last one.
  overall->copyParametersTo(m_paperLastView.get());
  m_device->addView(m_paperLastView.get());
  // Taken out of the overall view before it goes into the other, otherwise the paper would be
  // drawn twice.
  overall->erase(block.get());
  m_paperLastView->add(block.get(), m_model.get());
  return block;
}

// Undoes drawPaperLast; a null block means there is nothing to undo. The extra view leaves the
// device but stays with the helper for the next update. It is erased through the device directly
// because it was never recorded as a viewport's view.
void OdGsPaperLayoutHelperImpl::drawPaperWithSheet(const OdDbObjectPtr& block) {
  if (block.isNull()) return;
  m_paperLastView->eraseAll();
  m_device->eraseView(m_paperLastView.get());
  m_overallView->add(block.get(), m_model.get());
}

void OdGsPaperLayoutHelperImpl::update(OdGsDCRect* updatedRect) {
  placeViewportViews();
  // Only for the update: outside it the sheet's view holds the block, as every caller that
  // asks the views for what they show expects.
  const OdDbObjectPtr movedBlock = drawPaperLast();
  // Runs when the function is left, also when the device's update throws. The block is declared
  // before it and so is destroyed after it, which keeps the captured reference valid.
  OnScopeExit restore{[this, &movedBlock] { drawPaperWithSheet(movedBlock); }};
  m_device->update(updatedRect);
}

void OdGsPaperLayoutHelperImpl::onSize(const OdGsDCRect& outputRect) {
  m_device->onSize(outputRect);
  // Comes after the device has taken its new size, since the outlines are computed with the
  // overall view's device transform.
  placeViewportViews();
}

// ---- set-up ------------------------------------------------------------------------------------

namespace {
// Throws instead of returning null, so the setup functions can use the database without testing
// it.
OdDbDatabase* databaseOf(OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = context ? context->getDatabase() : nullptr;
  if (!db) odThrowNotThatKindOfClass(nullptr, OdDbDatabase::desc());
  return db;
}

// Never returns null: an id that cannot be opened throws, and so does an object of another class.
template <class T>
OdSmartPtr<T> openHelperObjectAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!dynamic_cast<T*>(object.get())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

}  // namespace

void odGsCopyViewFromObject(OdGsView* view, const OdRxObject* viewportObject) {
  odAbstractViewPEOrThrow(view)->setViewFrom(view, viewportObject);
  // The view keeps its appearance from the viewport object it shows, which leaves the render
  // mode alone; of the modes only hidden-line drawing is taken over (the others keep the
  // device's default drawing).
  const OdAbstractViewPEPtr source = odAbstractViewPEOrThrow(viewportObject);
  if (source->renderMode(viewportObject) == OdGsView::kHiddenLine)
    view->setMode(OdGsView::kHiddenLine);
}

namespace {
void copyView(OdGsView* view, const OdRxObject* viewportObject) {
  odGsCopyViewFromObject(view, viewportObject);
}

// The model may be null, which is the case when the helper shares none.
void addRoot(OdGsView* view, const OdDbObjectId& id, OdGsModel* model) {
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForRead);
  view->add(object.get(), model);
}

// A new overall viewport for a paper layout without one: the printable area of A4 or Letter.
OdDbObjectId addDefaultOverallViewport(OdDbDatabase* db, OdDbLayout* layout) {
  const bool metric = db->getMEASUREMENT() == 1;
  const double width = metric ? 205.6 : 8.4, height = metric ? 156.0 : 6.4;
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setWidth(width);
  viewport->setHeight(height);
  // A view height equal to the paper height shows the sheet at a scale of 1:1.
  viewport->setViewHeight(height);
  // Limits from (0, 0) to (12, 9) put the centre at (6, 4.5). Limits whose minimum exceeds their
  // maximum are unset, and the centre is then half the default size, (102.8, 78) in the metric
  // case.
  const OdGePoint2d min = layout->getLimMin(), max = layout->getLimMax();
  const OdGePoint3d center = (min.x <= max.x && min.y <= max.y)
                                 ? OdGePoint3d((min.x + max.x) / 2, (min.y + max.y) / 2, 0.0)
                                 : OdGePoint3d(width / 2, height / 2, 0.0);
  viewport->setCenterPoint(center);
  // The same point as the paper centre, so that each sheet point appears at its own coordinates.
  viewport->setViewCenter(OdGePoint2d(center.x, center.y));
  OdSmartPtr<OdDbBlockTableRecord> block =
      openHelperObjectAs<OdDbBlockTableRecord>(layout->getBlockTableRecordId(), OdDb::kForWrite);
  return block->appendOdDbEntity(viewport.get());
}
}  // namespace

namespace {
// The cameras of the drawing's perspective views are in place before the views are drawn. A view
// whose camera cannot be made is drawn without it, and the host hears why.
void syncViewCameras(OdDbDatabase* db) {
  try {
    odSyncViewCameras(db);
  } catch (const OdError& error) {
    if (db->appServices())
      db->appServices()->warning(OdString(u"View cameras: ") + error.description());
  }
}
}  // namespace

// Makes one view for each active viewport record, with the model space block as its root. The
// database context must be set on the device before the helper attaches, because attaching finds
// the database through it.
OdGsLayoutHelperPtr odSetupModelLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  device->setUserGiContext(context);
  syncViewCameras(db);
  const OdDbObjectId layoutId =
      openHelperObjectAs<OdDbBlockTableRecord>(db->idOfModelSpaceBlock())->getLayoutId();
  // Drawings of releases before layouts existed are read without a model layout; their model
  // space is still drawn, through the active viewport records.
  OdSmartPtr<OdDbLayout> layout =
      layoutId.isNull() ? OdSmartPtr<OdDbLayout>() : openHelperObjectAs<OdDbLayout>(layoutId);
  OdSmartPtr<OdGsModelLayoutHelperImpl> helper =
      OdGsModelLayoutHelperImpl::createObject(device, layoutId.stub());
  helper->attachToDatabase();
  OdSmartPtr<OdDbViewportTable> table =
      openHelperObjectAs<OdDbViewportTable>(db->idOfViewportTable());
  const OdRxArrayIteratorPtr legacyLights = odLoadLegacyLights(db);
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object;
    // A record that cannot be opened is skipped, while a missing viewport table has already
    // thrown.
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) continue;
    auto* record = dynamic_cast<OdDbViewportTableRecord*>(object.get());
    if (!record || !odIsActiveViewportName(record->getName())) continue;
    OdGsView* view = helper->appendViewFor(id.stub(), 0);
    copyView(view, record);
    addRoot(view, db->idOfModelSpaceBlock(), helper->gsModel());
    if (!legacyLights.isNull()) {
      // All views share this one iterator, so it is set back to its start before each of them
      // receives it.
      legacyLights->rewind();
      view->setAppearanceData(legacyLights.get());
    }
    // A plot shows the first tiled viewport alone, on the whole sheet.
    if (context->flag0x01()) {
      view->setViewport(OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
      break;
    }
  }
  // Has to come before the current viewport's id is read just below.
  if (!layout.isNull()) layout->refreshCurrentViewport();
  const bool madeActive =
      !layout.isNull() && helper->makeViewportActive(layout->currentViewportId().stub());
  // Without a layout, or when its current viewport has no view here, the first view becomes
  // active, if there is one.
  if (!madeActive && helper->numViews() > 0) helper->makeViewActive(helper->viewAt(0));
  helper->linkAllViews();
  return OdGsLayoutHelperPtr(helper.get());
}

namespace {
// A viewport clipped by an entity shows through the entity's outline, unless the entity's layer
// is frozen or the sheet's viewport freezes the viewport's own layer: then it shows its
// rectangle.
bool showsThroughClipEntity(const OdDbViewport* viewport, const OdDbViewport* overall) {
  // The overall viewport itself never counts as clipped, and without one the question is answered
  // with no.
  if (!viewport->isNonRectClipOn() || !overall || overall == viewport) return false;
  if (overall->isLayerFrozenInViewport(viewport->layerId())) return false;
  const OdDbObjectId clipId = viewport->clipEntityId();
  if (clipId.isNullOrErased()) return false;
  const OdDbEntityPtr clip = OdDbEntity::cast(clipId.openObject(OdDb::kForRead).get());
  if (clip.isNull()) return true;  // the outline falls back to the rectangle itself
  const OdDbLayerTableRecordPtr layer =
      OdDbLayerTableRecord::cast(clip->layerId().openObject(OdDb::kForRead).get());
  // A layer that cannot be had counts as not frozen, so the outline is used.
  return layer.isNull() || !layer->isFrozen();
}
}  // namespace

namespace {
// Layers frozen in this viewport alone stay visible in the others and in model space; those the
// sheet's own viewport freezes hide what the sheet draws on them.
void freezeLayersOf(OdGsView* view, const OdDbViewport* viewport) {
  OdDbObjectIdArray frozen;
  viewport->getFrozenLayerList(frozen);
  std::vector<OdDbStub*> frozenStubs;
  frozenStubs.reserve(frozen.size());
  for (const OdDbObjectId& layer : frozen) frozenStubs.push_back(layer.stub());
  odAbstractViewPEOrThrow(view)->setFrozenLayers(view, frozenStubs);
}
}  // namespace

// Fills a view already appended for a viewport: view parameters, frozen layers, place on the sheet
// and outline. Both the first setup and addMissingViewportViews use it. It only records the place;
// placeViewportViews applies it to the device.
void OdGsPaperLayoutHelperImpl::setupViewForViewport(OdGsView* view, const OdDbViewport* viewport) {
  if (indexOf(view) < 0) throw OdError(eInvalidInput);
  copyView(view, viewport);
  freezeLayersOf(view, viewport);
  const OdGePoint3d c = viewport->centerPoint();
  const double halfWidth = viewport->width() / 2, halfHeight = viewport->height() / 2;
  // A viewport centred at (5, 4), 6 wide and 4 high, occupies (2, 2) to (8, 6). This must precede
  // setViewPaperClip, which throws for a view without a rectangle.
  setViewPaperRect(view, OdGePoint2d(c.x - halfWidth, c.y - halfHeight),
                   OdGePoint2d(c.x + halfWidth, c.y + halfHeight));
  OdDbObjectPtr overallObject;
  // If the overall viewport cannot be opened the object stays null, and the view is then treated
  // as a plain rectangle.
  if (OdDbStub* overallId = viewportObjectOf(m_overallView))
    OdDbObjectId(overallId).tryOpenReferenced(overallObject, OdDb::kForRead, true);
  std::vector<int> counts;
  std::vector<OdGePoint2d> sheet;
  if (showsThroughClipEntity(viewport, dynamic_cast<const OdDbViewport*>(overallObject.get()))) {
    std::vector<OdGePoint3d> loops;
    odGetViewportClipLoops(viewport, counts, loops);
    sheet.reserve(loops.size());
    for (const OdGePoint3d& p : loops) sheet.emplace_back(p.x, p.y);
  }
  // Also called with empty lists, which replace an outline recorded earlier.
  setViewPaperClip(view, std::move(counts), std::move(sheet));
}

// Brings the views in line with MAXACTVP after a change: first creates views that are missing and
// for which there is room, then goes through all of them in device order and shows or hides each.
void OdGsPaperLayoutHelperImpl::applyViewportLimit() {
  if (!m_database) return;
  const int limit = odDbMaxActiveViewports(m_database);
  addMissingViewportViews(limit);
  // The overall view takes the first place, so a limit of 3 leaves room for two viewports.
  int shown = 1;
  for (int i = 0; i < m_device->numViews(); ++i) {
    OdGsView* view = m_device->viewAt(i);
    OdDbStub* objectId = viewportObjectOf(view);
    if (!view || view == m_overallView || !objectId) continue;
    OdDbObjectPtr object;
    // The result is not tested: a failed opening leaves the object null, and the view is then
    // hidden like that of an erased viewport.
    OdDbObjectId(objectId).tryOpenReferenced(object, OdDb::kForRead, true);
    const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
    // A view whose link is marked as parked stays hidden and takes no place within the limit.
    const bool parked = std::any_of(m_links.begin(), m_links.end(), [view](const auto& link) {
      const auto* paper = dynamic_cast<const OdDbGsLinkReactor*>(link.get());
      return paper && paper->m_view == view && paper->m_parked;
    });
    const bool wanted = viewport && !viewport->isMarkedErased() && !parked &&
                        viewport->isDisplayed() && shown < limit;
    if (wanted) {
      ++shown;
      if (!view->isVisible()) view->show();
    } else if (view->isVisible()) {
      view->hide();
    }
  }
  m_device->invalidate();
}

// Gives views to displayed viewports that have none, in the layout's activation order, until the
// limit is reached. A layout or viewport that cannot be opened is passed over without an error.
void OdGsPaperLayoutHelperImpl::addMissingViewportViews(int limit) {
  OdDbObjectPtr layoutObject;
  if (OdDbObjectId(m_layoutId).tryOpenReferenced(layoutObject, OdDb::kForRead, false) != eOk)
    return;
  const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
  if (!layout) return;
  // Views that exist count first: a viewport without one joins only where the limit leaves room.
  int shown = 1;
  for (int i = 0; i < m_device->numViews(); ++i)
    if (m_device->viewAt(i) != m_overallView && m_device->viewAt(i)->isVisible()) ++shown;
  for (const OdDbObjectId& id : layout->activationOrderIds()) {
    if (shown >= limit) break;
    // Hidden views count here too, so a viewport that is only hidden does not get a second view.
    const bool hasView =
        std::any_of(m_viewObjects.begin(), m_viewObjects.end(),
                    [&id](const auto& entry) { return entry.second == id.stub(); });
    if (hasView || id.stub() == viewportObjectOf(m_overallView)) continue;
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) continue;
    const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
    if (!viewport || !viewport->isDisplayed() || OdGeMath::isNegligible(viewport->viewHeight()) ||
        OdGeMath::isNegligible(viewport->width()) || OdGeMath::isNegligible(viewport->height()))
      continue;
    OdGsView* view = appendViewFor(id.stub(), 1);
    setupViewForViewport(view, viewport);
    addRoot(view, m_database->idOfModelSpaceBlock(), m_model.get());
    ++shown;
  }
  // The existing links are kept; only the views just added receive new ones.
  linkAllViews();
}

// Builds the overall view first and then a view for each viewport on the sheet. The order matters:
// the overall view must be known before setupViewForViewport asks for its viewport, and all paper
// rectangles must be recorded before placeViewportViews turns them into device rectangles.
OdGsLayoutHelperPtr odSetupPaperLayoutViews(OdGsDevice* device, OdDbStub* layoutId,
                                            OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  device->setUserGiContext(context);
  syncViewCameras(db);
  OdSmartPtr<OdGsPaperLayoutHelperImpl> helper =
      OdGsPaperLayoutHelperImpl::createObject(device, layoutId);
  helper->attachToDatabase();
  OdSmartPtr<OdDbLayout> layout = openHelperObjectAs<OdDbLayout>(OdDbObjectId(layoutId));
  OdDbObjectId overallId = layout->overallViewportId();
  // A default viewport is written into the drawing, so this is not done while the database is
  // still being loaded.
  if (overallId.isErased() && !db->isBeingLoaded())
    overallId = addDefaultOverallViewport(db, layout.get());
  layout->refreshCurrentViewport();

  OdDbObjectPtr overallObject;
  // If nothing can be opened, the overall view is still created and shows the sheet, only without
  // parameters copied from a viewport. An object of another class is an error.
  if (!overallId.isNull()) overallId.tryOpenReferenced(overallObject, OdDb::kForRead, true);
  auto* overall = dynamic_cast<OdDbViewport*>(overallObject.get());
  if (overallObject.get() && !overall)
    odThrowNotThatKindOfClass(overallObject->isA(), OdDbViewport::desc());
  // Must be set before placeViewportViews runs below, which reads it for the linetype factor.
  helper->setScalesLinetypesInPaper(layout->psLtScaleFlag());
  helper->setDrawsViewportsFirst(layout->drawViewportsFirst(),
                                 layout->getBlockTableRecordId().stub());
  OdGsView* overallView = helper->appendViewFor(overallId.stub(), 2);
  helper->setOverallView(overallView);
  if (overall) {
    copyView(overallView, overall);
    odResetGsViewOfOverallViewport(overallView, overall);
    freezeLayersOf(overallView, overall);
    overallView->setViewport(OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
  }
  // The layout itself is added without a model, unlike the paper block that follows.
  overallView->add(layout.get(), nullptr);
  addRoot(overallView, layout->getBlockTableRecordId(), helper->gsModel());

  int shown = 1;
  const int limit = odDbMaxActiveViewports(db);
  for (const OdDbObjectId& id : layout->activationOrderIds()) {
    // Viewports beyond the limit get no view at all here; applyViewportLimit can add them later.
    // With a limit of 1 only the sheet is set up.
    if (shown >= limit) break;
    OdSmartPtr<OdDbViewport> viewport = openHelperObjectAs<OdDbViewport>(id);
    if (id == overallId || OdGeMath::isNegligible(viewport->viewHeight()) || OdGeMath::isNegligible(viewport->width()) ||
        OdGeMath::isNegligible(viewport->height()))
      continue;
    OdGsView* view = helper->appendViewFor(id.stub(), 1);
    helper->setupViewForViewport(view, viewport.get());
    addRoot(view, db->idOfModelSpaceBlock(), helper->gsModel());
    // A viewport that is switched off keeps a hidden view (it shows again when switched on)
    // and does not count against MAXACTVP.
    if (!viewport->isDisplayed() && view->isVisible())
      view->hide();
    else
      ++shown;
  }
  helper->placeViewportViews();
  // When the current viewport has no view, the sheet becomes active.
  if (!helper->makeViewportActive(layout->currentViewportId().stub()))
    helper->makeViewActive(overallView);
  helper->linkAllViews();
  return OdGsLayoutHelperPtr(helper.get());
}

// Compares the layout's block with the model space block to choose the setup, whatever TILEMODE
// says.
OdGsLayoutHelperPtr odSetupLayoutViewsForLayout(OdGsDevice* device,
                                                OdGiContextForDbDatabase* context,
                                                OdDbStub* layoutId) {
  OdDbDatabase* db = databaseOf(context);
  OdSmartPtr<OdDbLayout> layout = openHelperObjectAs<OdDbLayout>(OdDbObjectId(layoutId));
  if (layout->getBlockTableRecordId() == db->idOfModelSpaceBlock())
    return odSetupModelLayoutViews(device, context);
  return odSetupPaperLayoutViews(device, layoutId, context);
}

// Sets up the layout the drawing is currently in: model space with TILEMODE on, otherwise the
// layout that owns the current paper space block.
OdGsLayoutHelperPtr odSetupLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  if (db->getTILEMODE()) return odSetupModelLayoutViews(device, context);
  OdDbObjectPtr object;
  if (db->idOfPaperSpaceBlock().tryOpenReferenced(object, OdDb::kForRead, false) == eOk &&
      object.get()) {
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    if (!block) odThrowNotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
    return odSetupPaperLayoutViews(device, block->getLayoutId().stub(), context);
  }
  // Reached when the paper space block cannot be opened. The device is then accepted as the result
  // only if it is itself a layout helper; any other device raises an error.
  if (!device->isKindOf(OdGsLayoutHelper::desc()))
    odThrowNotThatKindOfClass(device->isA(), OdGsLayoutHelper::desc());
  return OdGsLayoutHelperPtr(static_cast<OdGsLayoutHelper*>(device));
}
