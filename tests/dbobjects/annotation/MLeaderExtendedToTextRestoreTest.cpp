// The R2012 round-trip section of a multileader read from an R2000 drawing: the leader extended
// to its block content comes back, and the block moves back to the side its only root faces.
#include <gtest/gtest.h>
#include <string>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class MLeaderExtendedToTextRestore : public DbNewDatabaseTest {
 protected:
  // Block content at (4, 5), the content base point at (7, 5), one root at (10, 5) whose
  // dog-leg (switched off) points along `doglegX`, one straight leader line; the round-trip
  // xrecord holds the R2012 section with the leader extended to the content.
  OdDbMLeaderPtr appendBlockMLeader(double doglegX) {
    OdDbMLeaderPtr mleader = OdDbMLeader::createObject();
    OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
    m.m_doglegEnabled = false;
    OdMLeaderContext& context = m.m_context;
    context.contentBasePoint = OdGePoint3d(7, 5, 0);
    OdMLeaderRoot& root = context.roots.emplace_back();
    root.connection = OdGePoint3d(10, 5, 0);
    root.doglegDirection = OdGeVector3d(doglegX, 0, 0);
    root.lines.emplace_back().vertices = {OdGePoint3d(15, 0, 0)};
    context.hasBlock = true;
    context.block = std::make_unique<OdMLeaderBlockContent>();
    context.block->blockId = m_db->idOfModelSpaceBlock();
    context.block->location = OdGePoint3d(4, 5, 0);
    context.block->transform = OdGeMatrix3d::translation(OdGeVector3d(4, 5, 0));
    OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get())
        ->appendOdDbEntity(mleader.get());
    OdResBufPtr items = OdResBuf::newRb(102, OdString(u"ACAD_ROUNDTRIP_2012_MLEADER"));
    items->setNext(OdResBuf::newRb(295, OdInt64(1)).get());
    OdDbRoundTrip::appendItems(mleader.get(), items.get());
    return mleader;
  }
};

TEST_F(MLeaderExtendedToTextRestore, TheBlockMovesOnlyForAnR2000DrawingFile) {
  struct Case {
    double doglegX;
    int format;
    int version;
    double locationX;
  };
  for (const Case& c : {Case{1, 0, OdDb::vAC15, 7}, Case{-1, 0, OdDb::vAC15, 1},
                        Case{1, 1, OdDb::vAC15, 4}, Case{1, 0, OdDb::vAC18, 4}}) {
    SCOPED_TRACE("dog-leg x " + std::to_string(c.doglegX) + ", format " + std::to_string(c.format) +
                 ", version " + std::to_string(c.version));
    OdDbMLeaderPtr mleader = appendBlockMLeader(c.doglegX);
    OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(mleader.get());
    m.restoreFromExtDictAfterLoad(mleader.get(), c.format, c.version);
    EXPECT_TRUE(m.m_leaderExtendedToText);
    EXPECT_EQ(m.m_context.block->location, OdGePoint3d(c.locationX, 5, 0));
    EXPECT_EQ(m.m_context.block->transform(0, 3), c.locationX) << "the placement goes along";
    EXPECT_TRUE(OdDbRoundTrip::xrecordId(mleader.get()).isNull());
  }
}

}  // namespace
