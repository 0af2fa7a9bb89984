// Test support for block references: a started kernel with the database module, a database with
// default content, blocks with entities, and a DWG filer that records the bit-stream forms of
// the doubles it is given.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

// Host services that keep the warnings.
class BlkRefHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

// An audit report that keeps its lines as "value | validation | default".
class BlkRefAuditLog : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override {
    lines.push_back(value.toUtf8() + " | " + validation.toUtf8() + " | " + defaultValue.toUtf8());
  }
  std::vector<std::string> lines;
};

class BlockRefTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A block table record of that name in the database, with the given base point.
  OdDbObjectId addBlock(const char* name, const OdGePoint3d& base = OdGePoint3d::kOrigin);
  // A line from a to b appended to a block.
  OdDbObjectId addLine(const OdDbObjectId& blockId, const OdGePoint3d& a, const OdGePoint3d& b);
  // A reference appended to model space, inserting `blockId`.
  OdDbBlockReferencePtr addReference(const OdDbObjectId& blockId);

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<BlkRefHost> m_host;
  OdDbDatabasePtr m_db;
};

// A DWG filer that traces, from the first point written to the next plain double, every bool
// and scale form: "B1", "B0", "RD:2", "DD:3/1" (value/default), "S:1,3,1".
class BlkRefFormsFiler : public OdDbRecordingDwgFilerT<OdDbDwgFiler>, public OdDbDwgBitForms {
 public:
  std::vector<std::string> trace;

  void wrPoint3d(const OdGePoint3d& v) override;
  void wrBool(bool value) override;
  void wrDouble(double value) override;
  void wrScale3d(const OdGeScale3d& v) override;
  double rdRawDouble() override { return rdDouble(); }
  double rdDoubleWithDefault(double) override { return rdDouble(); }
  OdGeVector3d rdNormal() override { return rdVector3d(); }
  void wrRawDouble(double value) override;
  void wrDoubleWithDefault(double value, double defaultValue) override;
  void wrNormal(const OdGeVector3d& normal) override { wrVector3d(normal); }

 private:
  bool m_tracing = false;
  bool m_done = false;
};
using BlkRefFormsFilerPtr = OdSmartPtr<BlkRefFormsFiler>;
BlkRefFormsFilerPtr newFormsFiler(int version);
