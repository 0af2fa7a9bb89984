// A NURBS surface through a file version that knows none: the save puts a plain surface with the
// same model, entity fields and counts in its place, marked by its round-trip xrecord, and the
// load's extension-dictionary step makes the NURBS surface again.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "modeler/entities/surfaces/OdDbNurbSurface.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

// Follows one NURBS surface through the save conversion for an older version and the load
// conversion that undoes it, without writing a file. The conversions replace the object behind an
// id, so the fixture keeps the id and the tests open the surface anew after each step. Model
// bytes, colour and isoline counts are compared before and after, and the xrecord is compared as
// text. The last test writes such xrecords by hand to find which contents bring the NURBS surface
// back.
OdDbSurfaceImpl* surfaceImplOf(OdDbSurface* surface) {
  return static_cast<OdDbSurfaceImpl*>(OdDbObjectImpl::getImpl(surface));
}

std::vector<OdUInt8> surfaceModelOf(OdDbSurface* surface) {
  std::vector<OdUInt8> bytes;
  // A function that returns a value cannot use ASSERT_TRUE, so a failure is recorded here and the
  // bytes are returned as they are.
  EXPECT_TRUE(surfaceImplOf(surface)->modelerBytes(0, bytes));
  return bytes;
}

// The xrecord's items as text, one "code:value" each.
std::string roundTripItemsText(const OdDbObject* object) {
  std::string text;
  // An object without round-trip items gives a null chain and so an empty text, which the tests
  // read as "no xrecord".
  OdResBufPtr chain = OdDbRoundTrip::readItems(object);
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    text += std::to_string(item->restype()) + ":";
    // The getter is chosen by the type the item holds. A binary chunk is shown by its size alone,
    // as in "310:0 bytes", and a value of another type leaves just its code.
    if (std::holds_alternative<OdString>(item->value()))
      text += item->getString().toUtf8();
    else if (std::holds_alternative<OdInt64>(item->value()))
      text += std::to_string(item->getInt64());
    else if (std::holds_alternative<std::vector<OdUInt8>>(item->value()))
      text += std::to_string(item->getBinaryChunk().size()) + " bytes";
    text += " ";
  }
  return text;
}

class NurbSurfaceRoundTripTest : public ModelerTest {
 protected:
  void SetUp() override {
    ModelerTest::SetUp();
    db = m_host.newDatabase(true);
    OdDbNurbSurfacePtr surface = OdDbNurbSurface::createObject();
    surfaceImplOf(surface.get())->loadModelerBytes(modelerTestBoxSat());
    // The values differ from one another, so U and V counts that changed places would be noticed.
    surface->setColorIndex(3);
    surface->setUIsolineCount(2);
    surface->setVIsolineCount(9);
    auto* nurb = static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(surface.get()));
    // These two are set away from 0 and false so that the test can see them lost on the way
    // through the older version.
    nurb->m_extraValue = 7;
    nurb->m_extraFlag = true;
    id = OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
             ->appendOdDbEntity(surface.get());
  }
  void TearDown() override {
    // The database goes before the base class tears down what it set up, in the reverse order of
    // SetUp.
    db.release();
    ModelerTest::TearDown();
  }
  void saveFor(int version) {
    OdDbObjectPtr surface = id.openObject(OdDb::kForWrite);
    static_cast<OdDbEntityImpl*>(OdDbObjectImpl::getImpl(surface.get()))
        ->convertForSaveVersion(surface.get(), 0, version);
  }
  // The pointer type fits the plain surface and the NURBS surface alike, so the tests must ask
  // isA() which of the two is there.
  OdDbSurfacePtr opened() { return OdDbSurfacePtr(id.openObject()); }

  OdDbDatabasePtr db;
  OdDbObjectId id;
};

TEST_F(NurbSurfaceRoundTripTest, AnOlderFileKeepsAPlainSurfaceThatLoadsAsTheNurbsSurface) {
  const std::vector<OdUInt8> model = surfaceModelOf(opened().get());
  saveFor(OdDb::vAC24);
  OdDbSurfacePtr plain = opened();
  // isA() names the object's exact class, so a NURBS surface would not pass here even though it is
  // a surface too.
  ASSERT_EQ(plain->isA(), OdDbSurface::desc());
  EXPECT_EQ(surfaceModelOf(plain.get()), model);
  EXPECT_EQ(plain->colorIndex(), 3);
  EXPECT_EQ(plain->uIsolineCount(), 2);
  EXPECT_EQ(plain->vIsolineCount(), 9);
  EXPECT_EQ(roundTripItemsText(plain.get()),
            "102:AcadNurbSurfaceData 90:0 310:0 bytes 102:AcadModlrDecomposedType 90:1 ");
  // Let go before the load conversion, which has to replace this object.
  plain.release();

  odDbConvertExtDictsAfterLoad(db.get(), 0, OdDb::vAC24);
  OdDbSurfacePtr back = opened();
  ASSERT_EQ(back->isA(), OdDbNurbSurface::desc());
  EXPECT_EQ(surfaceModelOf(back.get()), model);
  EXPECT_EQ(back->colorIndex(), 3);
  EXPECT_EQ(back->uIsolineCount(), 2);
  EXPECT_EQ(back->vIsolineCount(), 9);
  // The unchecked cast holds only because the ASSERT_EQ above has settled the class.
  const auto* nurb = static_cast<OdDbNurbSurfaceImpl*>(OdDbObjectImpl::getImpl(back.get()));
  EXPECT_TRUE(nurb->m_decomposed);
  EXPECT_FALSE(nurb->m_hasChecksum);
  // The older file had none of its own values.
  EXPECT_EQ(nurb->m_extraValue, 0);
  EXPECT_FALSE(nurb->m_extraFlag);
  // The xrecord stays; a second load conversion finds a NURBS surface and leaves it.
  EXPECT_NE(roundTripItemsText(back.get()), "");
  back.release();
  odDbConvertExtDictsAfterLoad(db.get(), 0, OdDb::vAC24);
  EXPECT_EQ(opened()->isA(), OdDbNurbSurface::desc());
}

TEST_F(NurbSurfaceRoundTripTest, NewerFilesKeepTheNurbsSurfaceAsItIs) {
  saveFor(OdDb::vAC27);
  EXPECT_EQ(opened()->isA(), OdDbNurbSurface::desc());
  EXPECT_EQ(roundTripItemsText(opened().get()), "");
}

TEST_F(NurbSurfaceRoundTripTest, OnlyADecomposedTypeOfOneMakesANurbsSurface) {
  struct Case {
    const char* what;
    std::vector<OdResBufPtr> items;
    bool nurbs;
  };
  const auto text = [](int code, const char16_t* value) {
    return OdResBuf::newRb(code, OdString(value));
  };
  const auto number = [](int code, OdInt64 value) { return OdResBuf::newRb(code, value); };
  // The first row is the full record and the others lack some part of it. "Only the length" does
  // hold a 90 with value 1, but right after the first marker, so the 1 counts only behind
  // AcadModlrDecomposedType. "Another marker" has that pair and still fails for want of the first
  // marker.
  const std::vector<Case> cases = {
      {"type 1",
       {text(102, u"AcadNurbSurfaceData"), number(90, 0), text(102, u"AcadModlrDecomposedType"),
        number(90, 1)},
       true},
      {"type 0",
       {text(102, u"AcadNurbSurfaceData"), number(90, 0), text(102, u"AcadModlrDecomposedType"),
        number(90, 0)},
       false},
      {"only the length", {text(102, u"AcadNurbSurfaceData"), number(90, 1)}, false},
      {"another marker",
       {text(102, u"SomethingElse"), text(102, u"AcadModlrDecomposedType"), number(90, 1)},
       false},
      {"the marker alone", {text(102, u"AcadNurbSurfaceData")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row adds a surface of its own to the same database, so the conversion also passes over
    // those of earlier rows; only the new one is checked, by its id.
    OdDbSurfacePtr plain = OdDbSurface::createObject();
    surfaceImplOf(plain.get())->loadModelerBytes(modelerTestBoxSat());
    const OdDbObjectId plainId =
        OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
            ->appendOdDbEntity(plain.get());
    OdDbRoundTrip::replaceItems(plain.get(), OdDbRoundTrip::fromList(c.items).get());
    plain.release();
    odDbConvertExtDictsAfterLoad(db.get(), 1, OdDb::vAC24);
    EXPECT_EQ(OdDbObjectPtr(plainId.openObject())->isA() == OdDbNurbSurface::desc(), c.nurbs);
  }
}

}  // namespace
