// A solid or body of planes and straight edges read from a DXF file keeps its edges in place of
// its model, which it reads back from the file when anything else needs it: from its own record
// in files up to AC1024, from the data storage's record in newer ones. What it draws for
// the zoom and the display must be what drawing its model gives, call for call; a model read
// back is the one that was let go; a file changed since the read gives no model rather than
// another one. Models of any other shape, regions, and drawings read from memory keep their
// models as before.
#include <gtest/gtest.h>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>
#include "DbDump.h"
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiConversion.h"
#include "gi/OdGiOmissionReport.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

OdDbModelerGeometryImpl* entityImplOf(OdDbEntity* entity) {
  return static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(entity));
}

struct Case {
  const char* name;
  OdDbEntityPtr (*make)();
  void (*build)(ACIS::File&);
  bool outlined;
};

const Case kCases[] = {
    {"box solid", [] { return OdDbEntityPtr(OdDb3dSolid::createObject().get()); },
     [](ACIS::File& f) { f.buildBox(2, 3, 4); }, true},
    {"wedge body", [] { return OdDbEntityPtr(OdDbBody::createObject().get()); },
     [](ACIS::File& f) { f.buildWedge(5, 1, 2); }, true},
    {"sphere solid", [] { return OdDbEntityPtr(OdDb3dSolid::createObject().get()); },
     [](ACIS::File& f) { f.buildSphere(3); }, false},
    {"box region", [] { return OdDbEntityPtr(OdDbRegion::createObject().get()); },
     [](ACIS::File& f) { f.buildBox(1, 1, 1); }, false},
};

class OutlineInPlaceOfModelTest : public ModelerTest {
 protected:
  void TearDown() override {
    std::remove(m_path.c_str());
    ModelerTest::TearDown();
  }

  // A drawing of the case's entity written as DXF of the version (at R2000 the model inline, at
  // 2018 in the data storage) into a file; answers the entity's handle.
  OdUInt64 writeDrawing(const Case& c, int version, std::string& dxf) {
    OdDbDatabasePtr db = m_host.newDatabase(true);
    OdDbEntityPtr entity = c.make();
    ACIS::File model;
    c.build(model);
    entityImplOf(entity.get())->loadModelerBytes(modelerTestSatOf(model));
    const OdUInt64 handle =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
            ->appendOdDbEntity(entity.get())
            .handle();
    dxf = kxdump::writeDxf(db.get(), version);
    writeFile(dxf);
    return handle;
  }
  void writeFile(const std::string& bytes) {
    std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
  }
  OdDbDatabasePtr readFromFile() {
    auto stream = OdFileStreamBuf::createNew(OdString::fromUtf8(m_path), Oda::kFileRead);
    return m_host.readDrawingStream(stream.get());
  }
  OdDbDatabasePtr readFromMemory(const std::string& dxf) {
    auto stream = OdMemoryStream::createNew();
    stream->putBytes(dxf.data(), OdUInt32(dxf.size()));
    stream->rewind();
    return m_host.readDrawingStream(stream.get());
  }
  static OdDbEntityPtr entityOf(OdDbDatabase* db, OdUInt64 handle) {
    return OdDbEntityPtr(db->getOdDbObjectId(handle).openObject());
  }
  static std::string drawn(OdDbEntity* entity, OdGiRegenType kind) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setRegenType(kind);
    entity->drawInWorld(&draw);
    std::string text;
    for (const std::string& line : log.lines) text += line + "\n";
    return text;
  }

  // One file a test: ctest runs them side by side.
  std::string m_path = ::testing::TempDir() + "kx_outline_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dxf";
};

const int kVersions[] = {OdDb::vAC15, OdDb::vAC32};

TEST_F(OutlineInPlaceOfModelTest, DrawsAsItsModelAndGivesTheModelBack) {
  for (const int version : kVersions)
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + " at version " + std::to_string(version));
      std::string dxf;
      const OdUInt64 handle = writeDrawing(c, version, dxf);
      OdDbDatabasePtr fromFile = readFromFile();
      OdDbDatabasePtr fromMemory = readFromMemory(dxf);
      OdDbEntityPtr kept = entityOf(fromFile.get(), handle);
      OdDbEntityPtr held = entityOf(fromMemory.get(), handle);
      ASSERT_FALSE(kept.isNull());
      ASSERT_FALSE(held.isNull());
      // An inline model is read with its record; one in the data storage when first asked for.
      if (version == OdDb::vAC15) {
        EXPECT_EQ(c.outlined, entityImplOf(kept.get())->straightOutline() != nullptr);
      }
      EXPECT_EQ(nullptr, entityImplOf(held.get())->straightOutline());
      std::vector<OdUInt8> asRead;
      ASSERT_TRUE(entityImplOf(held.get())->modelerBytes(0, asRead));
      for (const OdGiRegenType kind : {kOdGiForExtents, kOdGiStandardDisplay}) {
        const std::string expected = drawn(held.get(), kind);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(expected, drawn(kept.get(), kind)) << "regeneration kind " << int(kind);
      }
      // Drawing used the outline alone: the model is still let go, and comes back as it was read.
      EXPECT_EQ(c.outlined, entityImplOf(kept.get())->straightOutline() != nullptr);
      std::vector<OdUInt8> back;
      ASSERT_TRUE(entityImplOf(kept.get())->modelerBytes(0, back));
      if (c.outlined) {
        EXPECT_EQ(asRead, back);
      }
      // A hidden-line view's faces come from the model read back.
      const std::string faces = drawn(held.get(), kOdGiHideOrShadeCommand);
      EXPECT_NE(std::string::npos, faces.find("drawShell"));
      EXPECT_EQ(faces, drawn(kept.get(), kOdGiHideOrShadeCommand));
      // Both made into models again (the file keeps version 400) give the same model.
      std::vector<OdUInt8> heldAgain, keptAgain;
      ASSERT_TRUE(entityImplOf(held.get())->modelerBytes(kOdModelerSatKind | 700, heldAgain));
      ASSERT_TRUE(entityImplOf(kept.get())->modelerBytes(kOdModelerSatKind | 700, keptAgain));
      EXPECT_EQ(heldAgain, keptAgain);
      EXPECT_EQ(kxdump::writeDxf(fromMemory.get(), OdDb::vAC15),
                kxdump::writeDxf(fromFile.get(), OdDb::vAC15));
    }
}

// The file written over in place after the read (a character of the model changed), or cut
// short: the model read back would be another, or none, so the entity has none to give, and
// says so by drawing nothing where the model is needed and telling the picture so, whether
// its bytes were asked for first or the hidden-line view is the first to need them (it asks
// the model twice: its facet resolution, then its faces).
TEST_F(OutlineInPlaceOfModelTest, AFileChangedSinceTheReadGivesNoOtherModel) {
  struct Change {
    const char* name;
    bool cut;
    bool bytesFirst;
  };
  for (const int version : kVersions)
    for (const Change& c : {Change{"changed in place, bytes asked first", false, true},
                            Change{"cut short, bytes asked first", true, true},
                            Change{"changed in place, drawn first", false, false},
                            Change{"cut short, drawn first", true, false}}) {
      SCOPED_TRACE(std::string(c.name) + " at version " + std::to_string(version));
      std::string dxf;
      const OdUInt64 handle = writeDrawing(kCases[0], version, dxf);
      OdDbDatabasePtr db = readFromFile();
      OdDbEntityPtr entity = entityOf(db.get(), handle);
      // The extents take a newer file's model out of its data storage: the outline is made then.
      OdGeExtents3d extents;
      ASSERT_EQ(eOk, entity->geometricExtents(extents));
      ASSERT_NE(nullptr, entityImplOf(entity.get())->straightOutline());
      // A letter of the model's text, or a digit of its bytes, changed.
      std::string changed = dxf;
      const std::size_t model =
          changed.find(version == OdDb::vAC15 ? "AcDbModelerGeometry" : "ASM_Data");
      ASSERT_NE(std::string::npos, model);
      std::size_t at = model + 300;
      while (at < changed.size() && !std::isalpha(static_cast<unsigned char>(changed[at]))) ++at;
      ASSERT_LT(at, changed.size());
      changed[at] = changed[at] == 'A' ? 'B' : changed[at] == 'n' ? 'o' : 'A';
      writeFile(c.cut ? changed.substr(0, model) : changed);
      std::vector<OdUInt8> bytes;
      if (c.bytesFirst) {
        EXPECT_FALSE(entityImplOf(entity.get())->modelerBytes(0, bytes));
        EXPECT_TRUE(bytes.empty());
      }
      OmissionCountingContext context;
      KxDrawLog log;
      KxRecordingWorldDraw draw(log);
      draw.setContext(&context);
      draw.setRegenType(kOdGiHideOrShadeCommand);
      entity->drawInWorld(&draw);
      EXPECT_TRUE(log.only({"drawShell", "drawPolyline"}).empty());
      EXPECT_EQ(1, context.notDrawn);
      EXPECT_FALSE(entityImplOf(entity.get())->modelerBytes(0, bytes));
    }
}

}  // namespace
