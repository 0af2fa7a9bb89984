// The change GUID that files up to AC1024 keep in xdata, and the audit of a solid's model.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// Checks two things about a solid: how its change GUID moves between its own field and xdata as
// the file version asks, and how the audit treats a model that cannot be written. The first test
// calls the save and load conversions directly on one solid's impl, so each step starts from the
// state the step before left. The second audits a box, a solid without a model and one with
// damaged bytes, first only reporting, then fixing. The audit class here keeps each printed error
// as text, while the error and fix counts come from its base class.
class RecordingAudit : public OdDbAuditInfo {
 public:
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override {
    lines.push_back((name + u" | " + value + u" | " + validation + u" | " + defaultValue).toUtf8());
  }
  std::vector<std::string> lines;
};

class ModelerVersionAuditTest : public ModelerTest {
 protected:
  OdDb3dSolidPtr appendSolid(OdDbDatabase* db) {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(solid.get());
    return solid;
  }
  static OdDb3dSolidImpl* implOf(OdDb3dSolid* solid) {
    return static_cast<OdDb3dSolidImpl*>(OdDbObjectImpl::getImpl(solid));
  }
};

// The walk starts at the second item, because the head of an xdata chain holds the application
// name. A null chain gives an empty list, so missing xdata shows up as a failed comparison and not
// as a crash.
std::vector<std::pair<int, OdInt64>> itemsOf(const OdResBuf* chain) {
  std::vector<std::pair<int, OdInt64>> items;
  for (const OdResBuf* item = chain ? chain->next() : nullptr; item; item = item->next())
    items.emplace_back(item->restype(), item->getInt64());
  return items;
}

TEST_F(ModelerVersionAuditTest, TheChangeGuidGoesIntoXdataForOlderFilesAndComesBack) {
  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  OdDb3dSolidPtr solid = appendSolid(db.get());
  OdDb3dSolidImpl* impl = implOf(solid.get());
  // The first and third groups have their top bit set, so a wrong sign in the xdata would show.
  const OdDbModelerChangeGuid guid =
      odParseChangeGuid(OdString(u"{89ABCDEF-0123-F567-89AB-CDEF01234567}"));
  const OdString app(u"ACAD_OBJECT_CHANGE_GUID");

  // A file of version 30 or later carries the GUID in its own fields: no xdata.
  impl->setChangeGuid(guid, true);
  impl->convertForSaveVersion(solid.get(), 1, OdDb::vAC27);
  EXPECT_TRUE(solid->xdataForApplication(app).isNull());

  impl->convertForSaveVersion(solid.get(), 1, OdDb::vAC24);
  // Group 1071 holds a signed 32-bit number and 1070 a signed 16-bit one. So 0x89ABCDEF is
  // expected as -1985229329 and 0xF567 as -2713, while the last eight bytes take an item each and
  // stay positive, 0x89 being 137.
  const std::vector<std::pair<int, OdInt64>> expected = {
      {1070, 1},      {1071, OdInt32(0x89ABCDEF)},
      {1070, 0x0123}, {1070, OdInt16(0xF567)},
      {1070, 0x89},   {1070, 0xAB},
      {1070, 0xCD},   {1070, 0xEF},
      {1070, 0x01},   {1070, 0x23},
      {1070, 0x45},   {1070, 0x67}};
  EXPECT_EQ(expected, itemsOf(solid->xdataForApplication(app).get()));

  // Loading a file of that version takes it back and drops the xdata.
  impl->setChangeGuid({}, false);
  // The GUID was cleared just before, so what is found afterwards can only come from the xdata
  // that the AC24 save left on this solid.
  impl->composeForLoad(solid.get(), 1, OdDb::vAC24, nullptr);
  EXPECT_TRUE(impl->hasChangeGuid());
  EXPECT_EQ(odFormatChangeGuid(guid), odFormatChangeGuid(impl->changeGuid()));
  EXPECT_TRUE(solid->xdataForApplication(app).isNull());

  // Without such xdata an older file has no GUID.
  impl->composeForLoad(solid.get(), 1, OdDb::vAC24, nullptr);
  // The flag and the value were both set by the load before, so this also shows that a load resets
  // them.
  EXPECT_FALSE(impl->hasChangeGuid());
  EXPECT_EQ(OdString(u"{00000000-0000-0000-0000-000000000000}"),
            odFormatChangeGuid(impl->changeGuid()));
}

TEST_F(ModelerVersionAuditTest, AuditReportsAModelThatWritesNothingAndErasesItWhenFixing) {
  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  // Reads the bytes into a solid's modeler slot as a drawing's reader does.
  const auto holding = [&](const std::string& bytes) {
    OdDb3dSolidPtr solid = appendSolid(db.get());
    OdModelerGeometryPtr slot;
    slot = OdModelerGeometryOnDemand::createForOwner(&slot);
    auto in = OdFlatMemStream::createNew(bytes.data(), bytes.size());
    try {
      slot->readFromStream(in.get(), nullptr, 1);
    } catch (const OdError&) {
    }
    implOf(solid.get())->setModeler(slot);
    return solid;
  };
  std::string boxText;
  {
    ACIS::File file;
    file.buildBox(1, 2, 3);
    auto out = OdMemoryStream::createNew();
    file.writeStream(*out, ACIS::kTypeWordSat | 700, true);
    boxText.resize(std::size_t(out->length()));
    // Writing left the position at the end, and getBytes reads from the current position.
    out->rewind();
    out->getBytes(boxText.data(), OdUInt32(boxText.size()));
  }
  OdDb3dSolidPtr box = holding(boxText);
  OdDb3dSolidPtr empty = appendSolid(db.get());
  // SAB bytes the modeler cannot read: the holder keeps them, but no other form comes out.
  OdDb3dSolidPtr damaged =
      holding("ACIS BinaryFile" + std::string("\x90\x01\0\0", 4) + "not a model, only bytes");

  RecordingAudit check;
  box->auditObject(&check);
  EXPECT_EQ(0, check.numErrors());
  // The order matters: the empty solid goes first, so lines[0] below is its message.
  for (OdDb3dSolid* solid : {empty.get(), damaged.get()}) solid->auditObject(&check);
  EXPECT_EQ(2, check.numErrors());
  ASSERT_EQ(2u, check.lines.size());
  EXPECT_NE(
      std::string::npos,
      check.lines[0].find("| Modeling operation error:\nData stream is empty | Invalid | Removed"));
  EXPECT_FALSE(empty->isMarkedErased());

  // The ids are taken before the fixing pass, since the erased solids are looked up by id
  // afterwards.
  const OdDbObjectId ids[] = {box->selfId(), empty->selfId(), damaged->selfId()};
  RecordingAudit fix;
  fix.setFixErrors(true);
  for (OdDb3dSolid* solid : {box.get(), empty.get(), damaged.get()}) solid->auditObject(&fix);
  EXPECT_EQ(2, fix.numErrors());
  EXPECT_EQ(2, fix.errorsFixed());
  // (Erased in a database without undo, the entity leaves it at once.)
  EXPECT_FALSE(ids[0].openObject().isNull());
  EXPECT_TRUE(ids[1].openObject().isNull());
  EXPECT_TRUE(ids[2].openObject().isNull());
}

}  // namespace
