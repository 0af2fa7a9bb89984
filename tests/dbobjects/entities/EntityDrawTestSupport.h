// A new database with a drawing context bound to it, for entities drawn through the recording
// geometry; the context says whether the output is plotted.
#pragma once

#include "../core/DbDatabaseTestSupport.h"
#include "db/core/OdGiContextForDbDatabase.h"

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
  OdDbDatabasePtr m_db;
  OdStaticRxObject<PlotSwitchContext> m_context;
};
