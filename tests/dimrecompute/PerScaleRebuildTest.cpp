// An annotative dimension gets one block per annotation scale it carries: each per-scale record
// its own block built at its scale, the default record's block the dimension's own; a second
// rebuild, once the records are in memory, fills the same blocks again.
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimRecomputeModule.h"
#include "platform/kernel/OdRxModule.h"

namespace {

// The height of the text of a block, 0 without one.
double textHeightOfBlock(const OdDbObjectId& blockId) {
  OdDbObjectPtr object = blockId.openObject();
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return 0.0;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (OdDbMTextPtr text = OdDbMText::cast(it->entity(OdDb::kForRead, false).get());
        !text.isNull())
      return text->textHeight();
  return 0.0;
}

class PerScaleRebuild : public testing::Test {
 protected:
  void SetUp() override {
    module = odLoadModuleWithEntry(u"RecomputeDimBlock",
                                   &OdRxStaticModule<OdRecomputeDimBlockModule>::create);
    ASSERT_FALSE(module.isNull());
    std::ifstream in(std::string(KX_APP_TEST_DATA_DIR) + "/annotative_dimension_viewports.dxf",
                     std::ios::binary);
    read = kxdump::readBytes(kernel, {std::istreambuf_iterator<char>(in), {}});
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
  }
  void TearDown() override {
    read = {};
    module = nullptr;
    odrxUnloadModule(u"RecomputeDimBlock");
  }

  // The block and the paper units per drawing unit of each of the dimension's records.
  struct RecordBlock {
    OdDbObjectId block;
    double ratio;
    bool isDefault;
  };
  static std::vector<RecordBlock> recordBlocks(const OdDbDimension* dimension) {
    std::vector<RecordBlock> found;
    for (const OdDbObjectContextDataPtr& each : dimension->scaleRecords()) {
      const auto* record = dynamic_cast<const OdDbDimensionObjectContextData*>(each.get());
      double ratio = 0.0;
      if (record && odAnnoScaleRatio(record, ratio))
        found.push_back({record->m_blockId, ratio, record->fetchIsDefault()});
    }
    return found;
  }

  kxdump::Kernel kernel;
  OdRxModulePtr module;
  kxdump::ReadResult read;
};

TEST_F(PerScaleRebuild, EachRecordGetsTheBlockOfItsScaleAndKeepsItOnTheNextRebuild) {
  OdDbObjectPtr object = read.db->getOdDbObjectId(OdDbHandle(0x30)).openObject(OdDb::kForWrite);
  OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
  ASSERT_NE(dimension, nullptr);
  const std::vector<RecordBlock> built = recordBlocks(dimension);
  ASSERT_EQ(built.size(), 2u);
  for (const RecordBlock& record : built) {
    ASSERT_FALSE(record.block.isNull());
    // 2.5 high on paper at either scale.
    EXPECT_NEAR(textHeightOfBlock(record.block), 2.5 / record.ratio, 1e-9) << record.ratio;
    EXPECT_EQ(record.isDefault, record.block == dimension->dimensionBlockId()) << record.ratio;
  }
  EXPECT_NE(built[0].block, built[1].block);

  // The records are in memory now: a rebuild there fills the blocks they name.
  odDimRebuildBlock(dimension);
  const std::vector<RecordBlock> again = recordBlocks(dimension);
  ASSERT_EQ(again.size(), 2u);
  for (std::size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].block, built[i].block);
    EXPECT_NEAR(textHeightOfBlock(again[i].block), 2.5 / again[i].ratio, 1e-9);
  }
}

}  // namespace
