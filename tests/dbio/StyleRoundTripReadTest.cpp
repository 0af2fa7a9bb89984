// Styles saved for an older format park what that format cannot hold in the xrecord
// "ACAD_XREC_ROUNDTRIP" of their extension dictionary; a read takes it back into the style and
// removes the xrecord. The drawings here are written as DXF and read back through the read path.
#include <gtest/gtest.h>
#include "DbDump.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/styles/OdDbTableStyle.h"

namespace {

// Each test parks items on a current style of a new drawing, sends the drawing through DXF, then
// checks two things on the style read back: the fields that took the values, and whether the
// xrecord is still there.
class StyleRoundTripRead : public ::testing::Test {
 protected:
  void SetUp() override {
    m_kernel = std::make_unique<kxdump::Kernel>();
    m_db = m_kernel->host().newDatabase(true);
  }
  void TearDown() override {
    // The database comes from the kernel's host, so it is let go before the kernel is destroyed.
    m_db.release();
    m_kernel.reset();
  }
  // The drawing written as DXF and read again.
  OdDbDatabasePtr readBack() {
    kxdump::ReadResult r = kxdump::readBytes(*m_kernel, kxdump::writeDxf(m_db.get()));
    // This check does not stop the test: the database is returned even after a recovered read, so
    // callers test it for null before using it.
    EXPECT_FALSE(r.recovered) << r.normalError;
    return r.db;
  }
  // Chains the items in the order given, which matters because a 102 marker precedes the values
  // that belong to it. The style opened for write is let go on return, before readBack writes the
  // drawing.
  static void park(const OdDbObjectId& style, std::initializer_list<OdResBufPtr> items) {
    OdResBufPtr chain;
    for (const OdResBufPtr& item : items) OdDbRoundTrip::append(chain, item);
    OdDbObjectPtr object = style.openObject(OdDb::kForWrite);
    OdDbRoundTrip::replaceItems(object.get(), chain.get());
  }
  static bool hasRoundTripXrecord(const OdDbObject* style) {
    return !OdDbRoundTrip::readItems(style).isNull();
  }

  // Declared before m_db so that, with members destroyed in reverse order, the kernel also
  // outlives the database without TearDown.
  std::unique_ptr<kxdump::Kernel> m_kernel;
  OdDbDatabasePtr m_db;
};

TEST_F(StyleRoundTripRead, TableStyleTakesBackItsPre2007CellFormats) {
  const OdDbObjectId styleId = m_db->getCTABLESTYLE();
  ASSERT_FALSE(styleId.isNull());
  // Codes 90, 91 and 1 are expected in the _DATA cell style as data type 7, unit type 2 and the
  // format; 94 is expected in _HEADER as data type 9.
  park(styleId, {OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE")),
                 OdResBuf::newRb(90, OdInt64(7)), OdResBuf::newRb(91, OdInt64(2)),
                 OdResBuf::newRb(1, OdString(u"%lu2%pr3")), OdResBuf::newRb(94, OdInt64(9))});

  OdDbDatabasePtr db = readBack();
  ASSERT_FALSE(db.isNull());
  // The style is looked up again because styleId belongs to the drawing that was written, not to
  // the one read back.
  OdDbObjectPtr style = db->getCTABLESTYLE().openObject(OdDb::kForRead);
  ASSERT_FALSE(style.isNull());
  OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style.get());
  const OdTableCellStyleRecord& data = impl->cellStyleAt(impl->indexOfCellStyle(u"_DATA"));
  EXPECT_EQ(data.content.dataType, 7);
  EXPECT_EQ(data.content.unitType, 2);
  EXPECT_EQ(data.content.format, OdString(u"%lu2%pr3"));
  EXPECT_EQ(impl->cellStyleAt(impl->indexOfCellStyle(u"_HEADER")).content.dataType, 9);
  EXPECT_FALSE(hasRoundTripXrecord(style.get()));
}

TEST_F(StyleRoundTripRead, MLeaderStyleTakesBackItsAttachmentsAndLeaderExtension) {
  const OdDbObjectId styleId = m_db->getCMLEADERSTYLE();
  ASSERT_FALSE(styleId.isNull());
  // Two markers share one chain, each followed by its own values. The different numbers 1, 3 and 5
  // would reveal a mix-up between direction, bottom and top.
  park(styleId, {OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2010_MLEADER_STYLE")),
                 OdResBuf::newRb(272, OdInt64(1)), OdResBuf::newRb(273, OdInt64(3)),
                 OdResBuf::newRb(274, OdInt64(5)),
                 OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2012_MLEADER_STYLE")),
                 OdResBuf::newRb(298, OdInt64(1))});

  OdDbDatabasePtr db = readBack();
  ASSERT_FALSE(db.isNull());
  OdDbObjectPtr style = db->getCMLEADERSTYLE().openObject(OdDb::kForRead);
  ASSERT_FALSE(style.isNull());
  const OdDbMLeaderStyleImpl* impl = OdDbMLeaderStyleImpl::getImpl(style.get());
  EXPECT_EQ(impl->m_textAttachmentDirection, 1);
  EXPECT_EQ(impl->m_textBottomAttachment, 3);
  EXPECT_EQ(impl->m_textTopAttachment, 5);
  EXPECT_TRUE(impl->m_extendLeaderToText);
  EXPECT_FALSE(hasRoundTripXrecord(style.get()));
}

// A marker the style does not know leaves the data where it is, for a later release to read.
TEST_F(StyleRoundTripRead, UnknownMarkerLeavesTheMLeaderStyleData) {
  const OdDbObjectId styleId = m_db->getCMLEADERSTYLE();
  park(styleId, {OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2099_MLEADER_STYLE")),
                 OdResBuf::newRb(272, OdInt64(1))});
  OdDbDatabasePtr db = readBack();
  ASSERT_FALSE(db.isNull());
  OdDbObjectPtr style = db->getCMLEADERSTYLE().openObject(OdDb::kForRead);
  // The parked 272 holds 1, so a read that ignored the marker would show 1 here instead of 0.
  EXPECT_EQ(OdDbMLeaderStyleImpl::getImpl(style.get())->m_textAttachmentDirection, 0);
  EXPECT_TRUE(hasRoundTripXrecord(style.get()));
}

}  // namespace
