// The graphics system's tests that draw: the kernel, the pipeline's classes and the graphics
// system's classes, a drawing of test drawables and a log that a sink writes into.
#pragma once

#include "GsTestEnvironment.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsViewImpl.h"
#include "tests/support/GiTestDrawables.h"
#include "tests/support/LoggingGeometrySink.h"

class GsVectorizerEnvironment : public GsTestEnvironment {
 protected:
  void SetUp() override {
    GsTestEnvironment::SetUp();
    odgiRegisterDrawableClasses();
    odLoadGiModule();
  }
  void TearDown() override {
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    GsTestEnvironment::TearDown();
  }

  // A parallel view looking down -z at the origin over a 10 by 10 field, on an 800 by 400
  // pixel rectangle with y down.
  static void lookDown(OdGsViewImpl& view) {
    view.setScreenRect(0.0, 400.0, 800.0, 0.0);
    view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 10.0);
  }

  KxDrawLog m_log;
  KxTestDrawing m_drawing;
};
