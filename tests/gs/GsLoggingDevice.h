// A device whose views draw in device pixels into a logging sink, as a device's own views
// would, the set-up of such a device with one 800 by 400 view looking down -z, and a drawing
// context that can be told to abort.
#pragma once

#include <regex>
#include <string>
#include <vector>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"

// A drawing context that can be told to abort.
class AbortingContext : public KxTestContext {
 public:
  bool abort = false;
  bool regenAborted() const override { return abort; }
};

template <class Base>
class LoggingView : public Base {
 public:
  KxLoggingGeometrySink* sink = nullptr;
  int renderTypeChanges = 0;
  // A sink answers to one view: each view needs its own.
  void connect(KxLoggingGeometrySink& target) {
    sink = &target;
    target.setContext(this);
    this->finalOutput().attachDestination(target);
  }
  void beginViewVectorization() override {
    Base::beginViewVectorization();
    this->setOutputTransform(this->screenMatrix() * this->projectionMatrix());
  }
  void setRenderType(int type) override {
    ++renderTypeChanges;
    Base::setRenderType(type);
  }
};

template <class Base>
class LoggingDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<LoggingView<Base>>::createObject().get());
  }
};

template <class Base>
LoggingView<Base>& makeLoggingDevice(OdSmartPtr<OdGsBaseVectorizeDevice>& device,
                                     OdGiContext* context, KxLoggingGeometrySink& sink) {
  device = OdRxObjectImpl<LoggingDevice<Base>>::createObject();
  device->setUserGiContext(context);
  OdGsViewPtr made = device->createView();
  auto& view = static_cast<LoggingView<Base>&>(*made);
  device->addView(&view);
  OdGsDCRect rect;
  rect.right = 800;
  rect.bottom = 400;
  device->onSize(rect);
  view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10, 10);
  view.connect(sink);
  return view;
}

// The colour indexes of the primitives that reached a logging sink, in order; the log is emptied.
inline std::vector<int> takeShownColors(KxDrawLog& log) {
  std::vector<int> colors;
  static const std::regex colorField("color=0xC3([0-9A-F]{6})");
  for (const std::string& line : log.lines) {
    std::smatch match;
    if (std::regex_search(line, match, colorField))
      colors.push_back(std::stoi(match[1].str(), nullptr, 16));
  }
  log.lines.clear();
  return colors;
}
