// Stand-ins for what the device and the views drive: a model that logs what views tell it, a
// view that draws by counting, and a drawing context that can abort.
#pragma once

#include <string>
#include <vector>
#include "gi/OdGiContext.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsModel.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/GiTestDrawables.h"

class GsTestModel : public OdStaticRxObject<OdGsModel> {
 public:
  RenderType type = kMain;
  bool viewInvalid = false;
  std::vector<std::string> log;

  RenderType renderType() const override { return type; }
  void onAdded(OdGiDrawable*, OdGiDrawable*) override {}
  void onModified(OdGiDrawable*, OdGiDrawable*) override {}
  void onErased(OdGiDrawable*, OdGiDrawable*) override {}
  void invalidate() override {}
  void viewAdded(OdGsViewImpl*) override { log.push_back("added"); }
  void viewRemoved(OdGsViewImpl*) override { log.push_back("removed"); }
  void invalidateView(OdGsViewImpl*, OdUInt32 mask) override {
    log.push_back("invalidate " + std::to_string(mask));
  }
  void updateViewRecord(OdGsViewImpl*) override { log.push_back("record"); }
  bool isViewInvalid(const OdGsViewImpl*) const override { return viewInvalid; }
  OdGsBaseModelLocalIds* localIds() const override { return ids.get(); }
  OdGsBaseModelLocalIdsPtr ids = OdGsBaseModelLocalIds::createTable();
  void markViewUpToDate(OdGsViewImpl*) override {
    viewInvalid = false;
    log.push_back("up to date");
  }
};

class GsTestContext : public OdStaticRxObject<OdGiContext> {
 public:
  bool aborted = false;
  bool regenAborted() const override { return aborted; }
};

// A view that "draws" by counting its passes; a pass may abort the context or throw.
class GsCountingView : public OdGsViewImpl {
 public:
  int updates = 0;
  int geometryPasses = 0;
  int screenPasses = 0;
  GsTestContext* abortOnDraw = nullptr;
  bool throwOnDraw = false;

  void update() override {
    ++updates;
    draw();
    setPassOutcome(false, false);
  }
  void geometryPass() override {
    ++geometryPasses;
    draw();
  }
  void screenPass() override { ++screenPasses; }
  bool isInvalidBitSet() const { return (flags() & kInvalid) != 0; }

 private:
  void draw() {
    if (throwOnDraw) throw OdError(eInvalidInput);
    if (abortOnDraw) abortOnDraw->aborted = true;
  }
};

// A device whose views count; composite or view by view as asked.
class GsTestDevice : public OdGsBaseVectorizeDevice {
 public:
  OdGsViewImplPtr makeView() override { return OdRxObjectImpl<GsCountingView>::createObject(); }
  GsCountingView* addCountingView(long width = 800, long height = 600) {
    OdGsViewPtr view = createView();
    addView(view.get());
    auto* counting = static_cast<GsCountingView*>(view.get());
    OdGsDCRect r;
    r.right = width;
    r.top = height;
    counting->setScreenRect(r);
    // As the device sets its views when it is resized.
    counting->setInvertedAxes(r.right < r.left, r.top < r.bottom);
    return counting;
  }
  void drawn() { markUpToDate(); }
};

inline OdGsDCRect gsRect(long x0, long y0, long x1, long y1) {
  OdGsDCRect r;
  r.left = x0;
  r.bottom = y0;
  r.right = x1;
  r.top = y1;
  return r;
}

inline bool gsSameRect(const OdGsDCRect& a, const OdGsDCRect& b) {
  return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}
