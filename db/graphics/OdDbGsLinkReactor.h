// The reactors that keep a layout helper's view in step with the viewport object it shows: a
// model-space viewport record (OdDbGsLinkReactorMS) or a paper-space viewport entity
// (OdDbGsLinkReactor, which also knows its paper helper).
#pragma once

#include "db/core/object/OdDbObjectReactor.h"
#include "platform/filers/OdDbObjectId.h"

class OdGsView;
class OdGsPaperLayoutHelperImpl;

class OdDbGsLinkReactorMS : public OdDbObjectReactor {
 public:
  // The object is deleted from memory: the reactor forgets it (and stays in its helper's list
  // until detached, which then does nothing).
  void goodbye(const OdDbObject* object) override;
  // A changed object that is not erased sets the view up from it again.
  void modified(const OdDbObject* object) override;
  const OdDbObjectId& linkedObjectId() const { return m_objectId; }
  virtual OdGsView* linkedView() const { return m_view; }
  // Takes the reactor off its object; when the object showed this reactor's view, the view of
  // another link reactor on the object (the first one in its list) takes its place.
  void detachFromObject();

  OdGsView* m_view = nullptr;
  OdDbObjectId m_objectId;
};

class OdDbGsLinkReactor : public OdDbGsLinkReactorMS {
 public:
  // A viewport entity: the view is set up again (camera, sheet place, clip) and the viewport
  // limit applied again.
  void modified(const OdDbObject* object) override;
  // Erasing hides the view (kept, parked); un-erasing shows it again; either way the viewport
  // limit applies again.
  void erased(const OdDbObject* object, bool erasing) override;

  OdGsPaperLayoutHelperImpl* m_helper = nullptr;
  bool m_parked = false;
};

// A reactor for the view on the object (which must be open): a paper reactor with a helper,
// a model-space one without. The object's viewport data learns the view. 5 "Invalid input"
// for a missing view or object.
OdSmartPtr<OdDbGsLinkReactorMS> odAttachGsLinkReactor(OdGsView* view, OdDbObject* object,
                                                      OdGsPaperLayoutHelperImpl* helper);
// The view is shown by this viewport object now (a viewport entity keeps it; a viewport record
// keeps no view).
void odAttachViewToViewportObject(const OdDbObject* object, OdGsView* view);
