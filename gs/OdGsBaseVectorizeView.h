// A view that draws itself through a vectorizer it borrows for each pass: the whole update of a
// view drawn in one pass, or the geometry and screen halves that a composite device runs for all
// its views one after the other. OdGsBaseViewVectorizer is the view that is its own vectorizer.
#pragma once

#include "gi/OdGiContext.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGsBaseVectorizeView : public OdGsViewImpl {
 public:
  ~OdGsBaseVectorizeView() override;

  // The view's own drawing context when set, else the one its vectorizer draws with.
  OdGiContext* userGiContext() const override;
  // Invalidates the view even when the context is the one it has.
  void setUserGiContext(OdGiContext* context) override;

  // Brings the view up to date in one pass: regeneration, display, frame.
  void update() override;
  // The composite halves: recording, then display and frame.
  void geometryPass() override;
  void screenPass() override;

  // The extents of the view's main picture in eye coordinates (world extents turned into the
  // eye); false, `box` untouched, when they are empty or of no size.
  virtual bool eyeExtents(OdGeBoundBlock3d& box);
  // Reports to the reactor the drawables under device points (a pick point, the corners of a
  // window, a polygon or a fence), through the graphics cache where the roots are cached.
  void select(const OdGePoint2d* points, int count, OdGiSelectionReactor* reactor, int mode);
  // The same selection by whole device pixels, the view flagged as selecting so meanwhile.
  void selectByIntPoints(const OdGsDCPoint* points, int count, OdGiSelectionReactor* reactor,
                         int mode);

  virtual int vectorizerCapacity() const = 0;
  // A vectorizer bound to this view, ready for a pass; never null.
  virtual OdGsBaseVectorizer* acquireVectorizer(bool registerRunning) = 0;
  virtual void releaseVectorizer(OdGsBaseVectorizer* vectorizer) = 0;

 private:
  OdGiContextPtr m_context;
};

class OdGsBaseViewVectorizer : public OdGsBaseVectorizeView, public OdGsBaseVectorizer {
 public:
  OdGsBaseViewVectorizer() { bindView(this); }

  // The view's identity and counting are the object's: the vectorizer part is not shared alone.
  // The view counts its references itself, so that each view class is made as it is, with one
  // table of virtual functions, not under a counting wrapper with a second copy of its table.
  ODRX_COUNTS_ITS_OWN_REFERENCES;

 public:
  OdRxClass* isA() const override { return OdGsBaseVectorizeView::isA(); }
  OdRxObject* queryX(const OdRxClass* cls) const override;
  OdGiContext* userGiContext() const override;

  int vectorizerCapacity() const override { return 1; }
  OdGsBaseVectorizer* acquireVectorizer(bool) override { return this; }
  void releaseVectorizer(OdGsBaseVectorizer*) override {}
};
