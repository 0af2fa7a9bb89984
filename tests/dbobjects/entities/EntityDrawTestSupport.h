// A new database with a drawing context bound to it, for entities drawn through the recording
// geometry; the context says whether the output is plotted.
#pragma once

#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "tests/support/RecordingGeometry.h"

class PlotSwitchContext : public OdGiContextForDbDatabase {
 public:
  bool plotting = false;
  bool plotOutputActive() const override { return plotting; }
};

class DbDrawContextTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_context.bindDatabase(m_db.get(), false);
  }
  void TearDown() override {
    m_context.bindDatabase(nullptr, false);
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // The primitives of `names` that `drawable` draws in its world drawing and, when that asks
  // for it, in its viewport drawing.
  std::vector<std::string> drawnPrimitives(const OdGiDrawable* drawable,
                                           const std::vector<std::string>& names) {
    KxDrawLog log;
    KxRecordingTraits traits(log);
    KxRecordingWorldDraw world(log, traits);
    world.setContext(&m_context);
    KxRecordingViewportDraw viewport(log, traits);
    viewport.setContext(&m_context);
    if (!drawable->drawInWorld(&world)) drawable->drawInViewport(&viewport);
    return log.only(names);
  }
  OdDbDatabasePtr m_db;
  OdStaticRxObject<PlotSwitchContext> m_context;
};
