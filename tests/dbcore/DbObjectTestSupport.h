// Test support for the object base: a started kernel with the object classes registered, small
// object classes, and an in-memory stand-in for a database (its id map, undo filer, reactors
// and registered applications) behind the database link.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/database/OdDbMutexPool.h"
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

// A plain object class.
class KxTestObject : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(KxTestObject);
  KxTestObject() = default;
  // Answer of openHook / eraseHook (0 accepts).
  OdResult openAnswer = eOk;
  OdResult eraseAnswer = eOk;
  std::vector<std::string> heard;  // persistent-reactor events heard
  OdResult openHook(OdDb::OpenMode mode) override { return openAnswer != eOk ? openAnswer : OdDbObject::openHook(mode); }
  OdResult eraseHook(bool erasing) override { return eraseAnswer != eOk ? eraseAnswer : OdDbObject::eraseHook(erasing); }
  void modified(const OdDbObject*) override { heard.push_back("modified"); }
  void erased(const OdDbObject*, bool e) override { heard.push_back(e ? "erased" : "unerased"); }
  void objectClosed(const OdDbObjectId&) override { heard.push_back("closed"); }
  // What extentsWhileClosed answers: nothing unless a box is set.
  bool measuresClosed = false;
  OdGeExtents3d closedBox;
  bool extentsWhileClosed(OdGeExtents3d& extents) const override {
    if (measuresClosed) extents = closedBox;
    return measuresClosed;
  }
};

// A second class, registered as "AcDbLine", for messages naming a class.
class KxTestLine : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(KxTestLine);
};

// A registered-application record and its table, for extended data and its audit.
class KxTestRegApp : public OdDbObject, public OdDbNamedRecord {
 public:
  ODRX_DECLARE_MEMBERS(KxTestRegApp);
  OdString name;
  OdString recordName() const override { return name; }
  void setRecordName(const OdString& n) override { name = n; }
};
class KxTestRegAppTable : public OdDbObject, public OdDbRecordTable {
 public:
  ODRX_DECLARE_MEMBERS(KxTestRegAppTable);
  std::map<std::u16string, OdDbObjectId> records;  // upper-cased name -> id
  OdDbObjectId recordId(const OdString& n, bool includeErased = false) const override;
  bool hasRecord(const OdDbObjectId& id) const override;
  OdDbObjectId addRecord(OdDbObject*) override { return OdDbObjectId(); }
  std::vector<OdDbObjectId> recordIds(bool) const override;
};

template <class T>
OdSmartPtr<T> newObject() {
  return OdSmartPtr<T>(new T(), kOdRxObjAttach);
}

// The database stand-in.
class FakeDatabase : public OdDbDatabaseLink {
 public:
  FakeDatabase() : m_map(nullptr, this) {}
  ~FakeDatabase() override;

  OdDbDatabase* linkedDatabase() const override { return nullptr; }
  OdDbIdMap* idMap() const override { return &m_map; }
  OdDbUndoFiler* undoFiler() const override { return undo.get(); }
  OdInt32 currentUndoStep() const override { return undoStep; }
  int multiThreadMode() const override { return mtMode; }
  OdDbMutexPool* objectLocks() const override { return &locks; }
  const OdArray<OdDbDatabaseReactor*>* databaseReactors() const override { return &reactors; }
  void warning(const OdString& text) override { warnings.push_back(text.toUtf8()); }
  OdDbObjectId namedObjectsDictionaryId() const override { return namedObjects; }
  OdDbObjectId regAppTableId() const override { return regAppTable; }
  OdDbObjectId registeredAppId(const OdString& name) const override;
  OdString registeredAppName(const OdDbObjectId& id) const override;
  OdDbObjectId addRegisteredApp(const OdString& name) override;
  OdDbObjectId addObject(OdDbObject* object, const OdDbObjectId& owner) override { return add(object, 0, owner); }

  // Makes the object resident (handle 0: the next free one); the stub takes a reference.
  OdDbObjectId add(OdDbObject* object, OdUInt64 handle = 0, const OdDbObjectId& owner = OdDbObjectId());
  // Adds the registered-application table (needed by extended data of resident objects).
  void withRegAppTable();

  mutable OdDbIdMap m_map;
  OdDbMemoryUndoFilerPtr undo;
  OdInt32 undoStep = 0;
  int mtMode = 0;
  mutable OdDbMutexPool locks;
  OdArray<OdDbDatabaseReactor*> reactors;
  std::vector<std::string> warnings;
  OdDbObjectId namedObjects;
  OdDbObjectId regAppTable;
};

// Kernel and classes for one test.
class DbObjectTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// Closes an object opened by the test (drops the caller's reference).
template <class T>
void closeObject(OdSmartPtr<T>& object) {
  object.release();
}
