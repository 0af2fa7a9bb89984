#include "db/graphics/OdGsLayoutHelperImpl.h"

#include <cmath>

#include "db/core/OdDbContainers.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbViewport.h"
#include "db/tables/OdDbViewportTable.h"
#include "db/tables/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

// ---- helper base -------------------------------------------------------------------------------

template <class Base>
int OdGsLayoutHelperBase<Base>::indexOf(const OdGsView* view) const {
  for (int i = 0; view && i < m_device->numViews(); ++i)
    if (m_device->viewAt(i) == view) return i;
  return -1;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::eraseView(OdGsView* view) {
  const int index = indexOf(view);
  if (!m_device->eraseView(view)) return false;
  std::erase_if(m_viewObjects, [view](const auto& entry) { return entry.first == view; });
  // The active index follows the views behind the erased one.
  if (index >= 0 && m_activeIndex > index) --m_activeIndex;
  else if (index >= 0 && m_activeIndex == index) m_activeIndex = -1;
  return true;
}

template <class Base>
OdGsView* OdGsLayoutHelperBase<Base>::activeView() const {
  return m_activeIndex >= 0 && m_activeIndex < m_device->numViews() ? m_device->viewAt(m_activeIndex) : nullptr;
}

template <class Base>
void OdGsLayoutHelperBase<Base>::makeViewActive(OdGsView* view) {
  const int index = indexOf(view);
  if (index < 0) throw OdError(eInvalidInput);
  m_activeIndex = index;
}

template <class Base>
bool OdGsLayoutHelperBase<Base>::makeViewportActive(OdDbStub* viewportObjectId) {
  for (const auto& [view, object] : m_viewObjects) {
    if (object != viewportObjectId || !viewportObjectId) continue;
    const int index = indexOf(view);
    if (index < 0) continue;
    m_activeIndex = index;
    return true;
  }
  return false;
}

template <class Base>
OdGsView* OdGsLayoutHelperBase<Base>::appendViewFor(OdDbStub* viewportObjectId, OdUInt32 flags) {
  OdGsClientViewInfo info;
  if (auto* context = dynamic_cast<OdGiContextForDbDatabase*>(m_device->userGiContext()))
    context->initViewportContext(viewportObjectId, info);
  else
    info.viewportObjectId = viewportObjectId;
  info.viewportFlags = flags;
  OdGsViewPtr view = m_device->createViewFor(info);
  if (view.isNull()) throw OdError(eNullObjectPointer);
  m_device->addView(view.get());
  m_viewObjects.emplace_back(view.get(), viewportObjectId);
  return view.get();
}

template <class Base>
OdDbStub* OdGsLayoutHelperBase<Base>::viewportObjectOf(const OdGsView* view) const {
  for (const auto& [known, object] : m_viewObjects)
    if (known == view) return object;
  return nullptr;
}

template class OdGsLayoutHelperBase<OdGsModelLayoutHelper>;
template class OdGsLayoutHelperBase<OdGsPaperLayoutHelper>;

OdSmartPtr<OdGsModelLayoutHelperImpl> OdGsModelLayoutHelperImpl::createObject(OdGsDevice* device, OdDbStub* layoutId) {
  OdSmartPtr<OdGsModelLayoutHelperImpl> helper = OdRxObjectImpl<OdGsModelLayoutHelperImpl>::createObject();
  helper->init(device, layoutId);
  return helper;
}

OdSmartPtr<OdGsPaperLayoutHelperImpl> OdGsPaperLayoutHelperImpl::createObject(OdGsDevice* device, OdDbStub* layoutId) {
  OdSmartPtr<OdGsPaperLayoutHelperImpl> helper = OdRxObjectImpl<OdGsPaperLayoutHelperImpl>::createObject();
  helper->init(device, layoutId);
  return helper;
}

void OdGsPaperLayoutHelperImpl::setOverallView(OdGsView* view) {
  if (indexOf(view) < 0) throw OdError(eInvalidInput);
  m_overallView = view;
}

// ---- set-up ------------------------------------------------------------------------------------

namespace {
OdDbDatabase* databaseOf(OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = context ? context->getDatabase() : nullptr;
  if (!db) odThrowNotThatKindOfClass(nullptr, OdDbDatabase::desc());
  return db;
}

template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
  OdDbObjectPtr object = id.openReferencedOrThrow(mode);
  if (!dynamic_cast<T*>(object.get())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

// The view becomes the viewport object's view.
void copyView(OdGsView* view, const OdRxObject* viewportObject) {
  OdAbstractViewPEPtr viewPE = odAbstractViewPEOf(view);
  if (viewPE.isNull()) odThrowNotThatKindOfClass(view->isA(), OdAbstractViewPE::desc());
  viewPE->setView(view, viewportObject);
}

void addRoot(OdGsView* view, const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForRead);
  view->add(object.get(), nullptr);
}

bool nearZero(double value) { return std::fabs(value) <= 1e-10; }

// A new overall viewport for a paper layout without one: the printable area of A4 or Letter.
OdDbObjectId addDefaultOverallViewport(OdDbDatabase* db, OdDbLayout* layout) {
  const bool metric = db->getMEASUREMENT() == 1;
  const double width = metric ? 205.6 : 8.4, height = metric ? 156.0 : 6.4;
  OdDbViewportPtr viewport = OdDbViewport::createObject();
  viewport->setWidth(width);
  viewport->setHeight(height);
  viewport->setViewHeight(height);
  const OdGePoint2d min = layout->getLimMin(), max = layout->getLimMax();
  const OdGePoint3d center = (min.x <= max.x && min.y <= max.y)
                                 ? OdGePoint3d((min.x + max.x) / 2, (min.y + max.y) / 2, 0.0)
                                 : OdGePoint3d(width / 2, height / 2, 0.0);
  viewport->setCenterPoint(center);
  viewport->setViewCenter(OdGePoint2d(center.x, center.y));
  OdSmartPtr<OdDbBlockTableRecord> block = openAs<OdDbBlockTableRecord>(layout->getBlockTableRecordId(), OdDb::kForWrite);
  return block->appendOdDbEntity(viewport.get());
}
}  // namespace

OdGsLayoutHelperPtr odSetupModelLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  device->setUserGiContext(context);
  const OdDbObjectId layoutId = openAs<OdDbBlockTableRecord>(db->idOfModelSpaceBlock())->getLayoutId();
  OdSmartPtr<OdDbLayout> layout = openAs<OdDbLayout>(layoutId);
  OdSmartPtr<OdGsModelLayoutHelperImpl> helper = OdGsModelLayoutHelperImpl::createObject(device, layoutId.stub());
  OdSmartPtr<OdDbViewportTable> table = openAs<OdDbViewportTable>(db->idOfViewportTable());
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object;
    if (id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) continue;
    auto* record = dynamic_cast<OdDbViewportTableRecord*>(object.get());
    if (!record || !odIsActiveViewportName(record->getName())) continue;
    OdGsView* view = helper->appendViewFor(id.stub(), 0);
    copyView(view, record);
    addRoot(view, db->idOfModelSpaceBlock());
    // A plot shows the first tiled viewport alone, on the whole sheet.
    if (context->flag0x01()) {
      view->setViewport(OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
      break;
    }
  }
  if (!helper->makeViewportActive(layout->currentViewportId().stub()) && helper->numViews() > 0)
    helper->makeViewActive(helper->viewAt(0));
  return OdGsLayoutHelperPtr(helper.get());
}

OdGsLayoutHelperPtr odSetupPaperLayoutViews(OdGsDevice* device, OdDbStub* layoutId, OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  device->setUserGiContext(context);
  OdSmartPtr<OdGsPaperLayoutHelperImpl> helper = OdGsPaperLayoutHelperImpl::createObject(device, layoutId);
  OdSmartPtr<OdDbLayout> layout = openAs<OdDbLayout>(OdDbObjectId(layoutId));
  OdDbObjectId overallId = layout->overallViewportId();
  if (overallId.isErased() && !db->isBeingLoaded()) overallId = addDefaultOverallViewport(db, layout.get());

  OdDbObjectPtr overallObject;
  if (!overallId.isNull()) overallId.tryOpenReferenced(overallObject, OdDb::kForRead, true);
  auto* overall = dynamic_cast<OdDbViewport*>(overallObject.get());
  if (overallObject.get() && !overall) odThrowNotThatKindOfClass(overallObject->isA(), OdDbViewport::desc());
  OdGsView* overallView = helper->appendViewFor(overallId.stub(), 2);
  helper->setOverallView(overallView);
  if (overall) {
    copyView(overallView, overall);
    overallView->setViewport(OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
  }
  overallView->add(layout.get(), nullptr);
  addRoot(overallView, layout->getBlockTableRecordId());

  // The sheet shown by the overall view: floating viewports are placed on the device by their
  // position on it.
  OdAbstractViewPEPtr sheetPE = overall ? odAbstractViewPEOf(overall) : OdAbstractViewPEPtr();
  const OdGePoint3d sheetCenter = sheetPE.isNull() ? OdGePoint3d() : sheetPE->viewCenter(overall);
  const double sheetWidth = sheetPE.isNull() ? 0.0 : sheetPE->fieldWidth(overall);
  const double sheetHeight = sheetPE.isNull() ? 0.0 : sheetPE->fieldHeight(overall);

  int shown = 1;
  const int limit = odDbMaxActiveViewports(db);
  for (const OdDbObjectId& id : layout->activationOrderIds()) {
    if (shown >= limit) break;
    OdSmartPtr<OdDbViewport> viewport = openAs<OdDbViewport>(id);
    if (id == overallId || nearZero(viewport->viewHeight()) || nearZero(viewport->width()) ||
        nearZero(viewport->height()))
      continue;
    OdGsView* view = helper->appendViewFor(id.stub(), 1);
    copyView(view, viewport.get());
    if (sheetWidth > 0.0 && sheetHeight > 0.0) {
      const OdGePoint3d c = viewport->centerPoint();
      const double left = sheetCenter.x - sheetWidth / 2, bottom = sheetCenter.y - sheetHeight / 2;
      view->setViewport(OdGePoint2d((c.x - viewport->width() / 2 - left) / sheetWidth,
                                    (c.y - viewport->height() / 2 - bottom) / sheetHeight),
                        OdGePoint2d((c.x + viewport->width() / 2 - left) / sheetWidth,
                                    (c.y + viewport->height() / 2 - bottom) / sheetHeight));
    }
    addRoot(view, db->idOfModelSpaceBlock());
    // A viewport that is switched off keeps a hidden view (it shows again when switched on)
    // and does not count against MAXACTVP.
    if (!viewport->isDisplayed() && view->isVisible())
      view->hide();
    else
      ++shown;
  }
  if (!helper->makeViewportActive(layout->currentViewportId().stub())) helper->makeViewActive(overallView);
  return OdGsLayoutHelperPtr(helper.get());
}

OdGsLayoutHelperPtr odSetupLayoutViewsForLayout(OdGsDevice* device, OdGiContextForDbDatabase* context,
                                                OdDbStub* layoutId) {
  OdDbDatabase* db = databaseOf(context);
  OdSmartPtr<OdDbLayout> layout = openAs<OdDbLayout>(OdDbObjectId(layoutId));
  if (layout->getBlockTableRecordId() == db->idOfModelSpaceBlock()) return odSetupModelLayoutViews(device, context);
  return odSetupPaperLayoutViews(device, layoutId, context);
}

OdGsLayoutHelperPtr odSetupLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context) {
  OdDbDatabase* db = databaseOf(context);
  if (db->getTILEMODE()) return odSetupModelLayoutViews(device, context);
  OdDbObjectPtr object;
  if (db->idOfPaperSpaceBlock().tryOpenReferenced(object, OdDb::kForRead, false) == eOk && object.get()) {
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
    if (!block) odThrowNotThatKindOfClass(object->isA(), OdDbBlockTableRecord::desc());
    return odSetupPaperLayoutViews(device, block->getLayoutId().stub(), context);
  }
  if (!device->isKindOf(OdGsLayoutHelper::desc())) odThrowNotThatKindOfClass(device->isA(), OdGsLayoutHelper::desc());
  return OdGsLayoutHelperPtr(static_cast<OdGsLayoutHelper*>(device));
}
