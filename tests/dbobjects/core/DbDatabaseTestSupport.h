// Test support for the database: a started kernel with the drawing-database module loaded (every
// library of the object model), host services, and small helpers to list a database's content.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/entities/curves/OdDbLine.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/DbCoreTestSupport.h"

class DbDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new database through the host services, with or without default content.
  OdDbDatabasePtr newDatabase(bool defaultContent = true, int measurement = 0);

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
};

// A line in model space of a new database, for the entity base's own operations.
class DbLineTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    m_line = OdDbLine::createObject();
    m_db->addObjectWithOwner(m_line.get(), m_db->idOfModelSpaceBlock());
  }
  void TearDown() override {
    m_line.release();
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbEntityImpl* record() { return OdDbEntityImpl::getImpl(m_line.get()); }

  OdDbDatabasePtr m_db;
  OdDbLinePtr m_line;
};

// A database reactor that writes down the header notices it hears: "will NAME", "changed NAME".
class HeaderNoticeReactor : public OdStaticRxObject<OdDbDatabaseReactor> {
 public:
  std::vector<std::string> heard;
  void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override {
    heard.push_back("will " + name.toUtf8());
  }
  void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override {
    heard.push_back("changed " + name.toUtf8());
  }
};

// A new database with default content for each test, where its objects are kept and filed.
class DbNewDatabaseTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // `object`, kept in the named objects dictionary.
  template <class Ptr>
  Ptr resident(Ptr object) {
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  // What `object` writes to `filer`, read into a new resident object of its class; a read that
  // answers other than 0 is a test failure.
  OdDbObjectPtr readBack(const OdDbObject* object, OdDbMemoryDwgFiler* filer);
  OdDbObjectPtr readBack(const OdDbObject* object, OdDbMemoryDxfFiler* filer);

  OdDbDatabasePtr m_db;
};

// The registered class name of the object at a handle ("" when none).
std::string classAt(OdDbDatabase* db, OdUInt64 handle);
// The record or dictionary-entry name of an object, as the core sees it ("" when none).
std::string nameOf(const OdDbObjectId& id);
