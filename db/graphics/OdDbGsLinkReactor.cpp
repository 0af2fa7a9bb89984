/*
 * Ties a graphics view to the database object it shows through a transient reactor on that object.
 * Attaching stores the view and the object id in the reactor and hands the view to a viewport
 * entity. Later changes set the view up again, directly for a model-space link or through the
 * paper helper for a sheet viewport. Detaching finds the object by the stored id, which goodbye()
 * clears.
 */
#include "db/graphics/OdDbGsLinkReactor.h"
#include "db/core/object/OdDbObject.h"
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

void odAttachViewToViewportObject(const OdDbObject* object, OdGsView* view) {
  if (auto* viewport = dynamic_cast<const OdDbViewport*>(object))
    const_cast<OdDbViewport*>(viewport)->setAttachedGsView(view);
}

OdSmartPtr<OdDbGsLinkReactorMS> odAttachGsLinkReactor(OdGsView* view, OdDbObject* object,
                                                      OdGsPaperLayoutHelperImpl* helper) {
  if (!view || !object) throw OdError(eInvalidInput);
  OdSmartPtr<OdDbGsLinkReactorMS> reactor;
  if (helper) {
    OdSmartPtr<OdDbGsLinkReactor> paper = OdRxObjectImpl<OdDbGsLinkReactor>::createObject();
    paper->m_helper = helper;
    reactor = OdSmartPtr<OdDbGsLinkReactorMS>(paper.get());
  } else {
    reactor = OdRxObjectImpl<OdDbGsLinkReactorMS>::createObject();
  }
  // Notifications can arrive from here on; until m_view is set below, the handlers return early.
  object->addTransientReactor(reactor.get());
  reactor->m_view = view;
  reactor->m_objectId = object->selfId();
  odAttachViewToViewportObject(object, view);
  return reactor;
}

void OdDbGsLinkReactorMS::goodbye(const OdDbObject* /*object*/) { m_objectId = OdDbObjectId(); }

void OdDbGsLinkReactorMS::modified(const OdDbObject* object) {
  if (object->isMarkedErased() || !m_view) return;
  odGsCopyViewFromObject(m_view, object);
}

void OdDbGsLinkReactorMS::detachFromObject() {
  if (m_objectId.isNull()) return;
  OdDbObjectPtr object;
  // The last argument opens an erased object too, so that its reactor can still be taken off.
  if (m_objectId.tryOpenReferenced(object, OdDb::kForRead, true) != eOk || object.isNull()) return;
  object->removeTransientReactor(this);
  const auto* viewport = dynamic_cast<const OdDbViewport*>(object.get());
  if (!viewport || viewport->attachedGsView() != linkedView()) return;
  odAttachViewToViewportObject(object.get(), nullptr);
  // Another view still shows the object: the first linked one in the object's list.
  const OdArray<OdDbObjectReactorPtr> reactors = object->transientReactors();
  // Running backwards makes the first link reactor in the list the last to assign, so its view is
  // the one that stays.
  for (int i = int(reactors.size()) - 1; i >= 0; --i)
    if (auto* other = dynamic_cast<OdDbGsLinkReactorMS*>(reactors[i].get()))
      odAttachViewToViewportObject(object.get(), other->linkedView());
}

void OdDbGsLinkReactor::modified(const OdDbObject* object) {
  if (object->isMarkedErased() || !m_view || !m_helper) return;
  const auto* viewport = dynamic_cast<const OdDbViewport*>(object);
  if (!viewport) return;
  m_helper->setupViewForViewport(m_view, viewport);
  m_helper->applyViewportLimit();
}

void OdDbGsLinkReactor::erased(const OdDbObject* /*object*/, bool erasing) {
  if (!m_view || !m_helper) return;
  // A repeated notification changes nothing: un-erasing a viewport that was never parked returns
  // here, since both flags are false.
  if (erasing == m_parked) return;
  m_parked = erasing;
  m_helper->applyViewportLimit();
}
