// A graphics view and the model and paper layout helpers around a recording device, for the
// database extension's device operations: the view keeps the camera and rectangle it is given,
// the device the palette, background and size.
#pragma once

#include <vector>
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Setters store their arguments in plain members and getters return them, so a test can run device
// operations and then read the result directly. A RecordingDevice makes counted views and lists
// them once they are added, while a RecordingHelper embeds a single view and returns it for each
// index. Nothing is rendered: updates, invalidation and zoom do nothing.
class RecordingViewBase : public OdGsView {
 public:
  OdGsDevice* device() const override { return nullptr; }
  void setViewport(const OdGePoint2d& ll, const OdGePoint2d& ur) override {
    lowerLeft = ll;
    upperRight = ur;
  }
  void viewport(OdGePoint2d& ll, OdGePoint2d& ur) const override {
    ll = lowerLeft;
    ur = upperRight;
  }
  // The projection argument is dropped, and isPerspective answers false whatever was passed.
  void setView(const OdGePoint3d& pos, const OdGePoint3d& tgt, const OdGeVector3d& up, double w,
               double h, Projection) override {
    m_position = pos;
    m_target = tgt;
    m_up = up;
    width = w;
    height = h;
  }
  OdGePoint3d position() const override { return m_position; }
  OdGePoint3d target() const override { return m_target; }
  OdGeVector3d upVector() const override { return m_up; }
  double fieldWidth() const override { return width; }
  double fieldHeight() const override { return height; }
  bool isPerspective() const override { return false; }
  // World to eye: origin at the target, z towards the camera, y along the up vector.
  OdGeMatrix3d viewingMatrix() const override {
    // A zero vector has no direction to normalise, so a camera on its target or a missing up
    // vector gives identity.
    if ((m_position - m_target).isZeroLength() || m_up.isZeroLength()) return OdGeMatrix3d();
    const OdGeVector3d z = (m_position - m_target).normal(), y = m_up.normal();
    OdGeMatrix3d eyeToWorld;
    // The x axis is y cross z, which makes the system right-handed. The starting camera at (0,0,1)
    // with up (0,1,0) gives x = (1,0,0), so the matrix is identity. The up vector has to be
    // perpendicular to the view direction for the axes to be orthogonal.
    eyeToWorld.setCoordSystem(m_target, y.crossProduct(z), y, z);
    return eyeToWorld.inverse();
  }
  void zoom(double) override {}
  void setMode(RenderMode) override {}
  RenderMode mode() const override { return k2DOptimized; }
  // Keeps a bare pointer without taking a reference and ignores the model. erase and eraseAll
  // leave the list alone, so roots tells what was added, in order and with repeats.
  bool add(OdGiDrawable* drawable, OdGsModel*) override {
    roots.push_back(drawable);
    return true;
  }
  bool erase(OdGiDrawable*) override { return true; }
  void eraseAll() override {}
  void invalidate() override {}
  void clientViewInfo(OdGsClientViewInfo& out) const override { out = info; }
  void hide() override { visible = false; }
  void show() override { visible = true; }
  bool isVisible() const override { return visible; }

  OdGsClientViewInfo info;
  bool visible = true;
  std::vector<OdGiDrawable*> roots;
  OdGePoint3d m_position = OdGePoint3d(0, 0, 1), m_target;
  OdGeVector3d m_up = OdGeVector3d::kYAxis;
  double width = 1.0, height = 1.0;
  OdGePoint2d lowerLeft = OdGePoint2d(-1, -1), upperRight = OdGePoint2d(-1, -1);
};

using RecordingView = OdStaticRxObject<RecordingViewBase>;

// A device that makes recording views and keeps the client record each was made for.
class RecordingDevice : public OdStaticRxObject<OdGsDevice> {
 public:
  OdGiContext* userGiContext() const override { return context; }
  void setUserGiContext(OdGiContext* c) override { context = c; }
  void invalidate() override {}
  void update(OdGsDCRect*) override {}
  void onSize(const OdGsDCRect& rect) override { size = rect; }
  // Goes through createViewFor with a default record, so views from either method are built alike.
  OdGsViewPtr createView() override { return createViewFor(OdGsClientViewInfo()); }
  OdGsViewPtr createViewFor(const OdGsClientViewInfo& info) override {
    // Made with OdRxObjectImpl, which counts references and frees the view at the last release.
    // RecordingView is the uncounted form, for views held as members.
    OdSmartPtr<RecordingViewBase> view = OdRxObjectImpl<RecordingViewBase>::createObject();
    view->info = info;
    // The returned pointer takes its own reference before `view` gives up its one at the end of
    // the scope.
    return OdGsViewPtr(view.get());
  }
  // Creating a view does not list it; numViews grows only here, and the stored pointer keeps the
  // view alive.
  void addView(OdGsView* view) override { views.push_back(OdGsViewPtr(view)); }
  OdGsModel* createModel() override { return nullptr; }
  int numViews() const override { return int(views.size()); }
  // at() throws std::out_of_range for a bad index. A negative one becomes a huge size_t and throws
  // as well.
  OdGsView* viewAt(int index) override { return views.at(size_t(index)).get(); }
  bool eraseView(OdGsView*) override { return false; }
  bool setBackgroundColor(OdUInt32) override { return true; }
  OdUInt32 getBackgroundColor() override { return 0; }
  void setLogicalPalette(const OdUInt32*, int) override {}
  RecordingViewBase* recordingView(int index) {
    // The cast is unchecked, so it holds only for views made by this device's create methods.
    return static_cast<RecordingViewBase*>(viewAt(index));
  }

  OdGiContext* context = nullptr;
  std::vector<OdGsViewPtr> views;
  OdGsDCRect size;
};

template <class Helper>
class RecordingHelper : public OdStaticRxObject<Helper> {
 public:
  OdGiContext* userGiContext() const override { return nullptr; }
  void setUserGiContext(OdGiContext*) override {}
  void invalidate() override {}
  void update(OdGsDCRect*) override {}
  void onSize(const OdGsDCRect& rect) override { size = rect; }
  OdGsViewPtr createView() override { return OdGsViewPtr(); }
  void addView(OdGsView*) override {}
  OdGsModel* createModel() override { return nullptr; }
  int numViews() const override { return 1; }
  // The index is ignored, in keeping with the fixed count of 1. The view is part of the helper, so
  // the pointer is good for as long as the helper lives.
  OdGsView* viewAt(int) override { return &view; }
  bool eraseView(OdGsView*) override { return false; }
  bool setBackgroundColor(OdUInt32 color) override {
    background = color;
    return true;
  }
  OdUInt32 getBackgroundColor() override { return background; }
  void setLogicalPalette(const OdUInt32* colors, int count) override {
    // Copies the colors, so the caller's array may go afterwards, and replaces any earlier
    // palette. A count of zero leaves it empty.
    palette.assign(colors, colors + count);
  }
  OdGsDevice* underlyingDevice() const override { return nullptr; }
  OdDbStub* layoutId() const override { return nullptr; }
  OdGsView* activeView() const override { return const_cast<RecordingView*>(&view); }

  // Mutable so that const methods such as overallView can return a pointer through which the view
  // may be changed.
  mutable RecordingView view;
  OdGsDCRect size;
  OdUInt32 background = 0x12345678;
  std::vector<OdUInt32> palette;
};

using RecordingModelHelper = RecordingHelper<OdGsModelLayoutHelper>;

class RecordingPaperHelper : public RecordingHelper<OdGsPaperLayoutHelper> {
 public:
  // The same object that activeView returns, so a change made through one shows in the other.
  OdGsView* overallView() const override { return &view; }
};
