// Real drawings drawn through a view that keeps recordings show exactly the same with the blocks
// cache on as with it off: inserts whose contents, cells and attributes are kept apart, in
// lists of their own, play the same primitives in the same order as inserts recorded whole.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsNode.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

class BlocksCacheRecordingView : public OdGsMetafileViewVectorizer {
 public:
  void beginViewVectorization() override {
    OdGsMetafileViewVectorizer::beginViewVectorization();
    setOutputTransform(screenMatrix() * projectionMatrix());
  }
};

class BlocksCacheRecordingDevice : public OdGsBaseVectorizeDevice {
 protected:
  OdGsViewImplPtr makeView() override {
    return OdGsViewImplPtr(OdRxObjectImpl<BlocksCacheRecordingView>::createObject().get());
  }
};

class BlocksCacheCorpusTest : public kxtest::ConverterFixture {
 protected:
  // The graphics classes come with the picture device's module, as in a conversion.
  void SetUp() override {
    kxtest::ConverterFixture::SetUp();
    m_module = OdRxDynamicLinker::loadModule(u"WinGDIIMG", true);
    ASSERT_FALSE(m_module.isNull());
  }
  void TearDown() override {
    m_module.release();
    kxtest::ConverterFixture::TearDown();
  }
  OdRxModulePtr m_module;
  struct Drawn {
    std::vector<std::string> lines;
    std::size_t entityNodes = 0;  // more when inserts keep their contents as nodes of their own
    std::string error;
  };
  // The drawing's active layout drawn twice (an update, then one with nothing changed).
  Drawn draw(OdDbDatabase* db, bool blocksCache) {
    Drawn drawn;
    KxDrawLog log;
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db, false);
    context.setFlag0x02(true);  // the views draw through a graphics cache model
    auto device = OdRxObjectImpl<BlocksCacheRecordingDevice>::createObject();
    device->setUserGiContext(&context);
    OdGsLayoutHelperPtr helper = odSetupLayoutViews(device.get(), &context);
    if (helper.isNull()) return drawn;
    device->setBlocksCache(blocksCache);
    std::vector<std::unique_ptr<KxLoggingGeometrySink>> sinks;
    for (int i = 0; i < device->numViews(); ++i) {
      auto& view = static_cast<BlocksCacheRecordingView&>(*device->viewAt(i));
      sinks.push_back(std::make_unique<KxLoggingGeometrySink>(log, &view));
      view.finalOutput().attachDestination(*sinks.back());
    }
    OdGsDCRect rect;
    rect.right = 400;
    rect.bottom = 300;
    helper->onSize(rect);
    for (int pass = 0; pass < 2; ++pass) {
      helper->update();
      drawn.error += device->lastUpdateError();
      device->invalidate();
    }
    if (auto* model = dynamic_cast<OdGsBaseModel*>(helper->gsModel()))
      drawn.entityNodes = model->nodeCount(OdGsNode::kEntityNode);
    helper.release();
    device.release();
    context.bindDatabase(nullptr, false);
    drawn.lines = std::move(log.lines);
    return drawn;
  }
};

TEST_F(BlocksCacheCorpusTest, InsertsCachedApartShowAsInsertsCachedWhole) {
  KX_SKIP_WITHOUT_CORPUS();
  // Dynamic blocks inserted many times, an old drawing of nested inserts, attributes, and the
  // blocks of dimensions and leaders.
  for (const char* name : {"2018/Dynblocks.dwg", "r11/ACEB10.dwg", "2013/gh109_1.dxf",
                           "r12/Leader.dxf", "2000/TS1.dxf"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = converter().openDrawing(kxtest::corpusDrawing(name).string());
    ASSERT_FALSE(db.isNull()) << converter().failureReason();
    const Drawn whole = draw(db.get(), false);
    const Drawn apart = draw(db.get(), true);
    EXPECT_EQ(apart.error, whole.error);
    EXPECT_GT(apart.entityNodes, whole.entityNodes) << "inserts were cached apart";
    EXPECT_GT(whole.lines.size(), 0u);
    ASSERT_EQ(apart.lines.size(), whole.lines.size());
    for (std::size_t i = 0; i < whole.lines.size(); ++i)
      ASSERT_EQ(apart.lines[i], whole.lines[i]) << "line " << i;
  }
}

}  // namespace
