// A device saved with its views, models and cache nodes and restored into another device: the
// restored device shows the same picture through the nodes the file brought back, and a
// damaged file is refused, or read as far as it holds, and still gives the same picture.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include "CacheFileTestSupport.h"
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/filer/OdGsDeviceFileName.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

class ResidentList : public KxTestEntityList {
 public:
  bool residesInDatabase() const override { return true; }
};

// A database entity drawing one line from its corner.
class ResidentLine : public KxLinkedDrawable<KxTestEntity> {
 public:
  int drawn = 0;
  ResidentLine(OdInt16 colorIndex, double x) {
    color.setColorIndex(colorIndex);
    draw = [this, x](OdGiWorldDraw& wd) {
      ++drawn;
      const OdGePoint3d line[2] = {{x, 0, 0}, {x + 1, 2, 0}};
      wd.worldGeometry().drawPolyline(2, line);
    };
  }
  bool residesInDatabase() const override { return true; }
};

using View = LoggingView<OdGsMetafileViewVectorizer>;

class CacheFileDeviceTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_registration = std::make_unique<KxHandleDatabaseRegistration>(m_pe);
    m_pe.database = &m_database;
    m_drawing.context.database = &m_database;
    m_list.id = m_drawing.newId();
    m_pe.ids.push_back(m_list.id);
    m_drawing.context.drawables[m_list.id] = &m_list;
    const OdDbStub* layers[2] = {m_drawing.layer(m_log, "A", 3).id,
                                 m_drawing.layer(m_log, "B", 5).id};
    for (int i = 0; i < 3; ++i) {
      auto& line = m_lines.emplace_back(
          std::make_unique<OdStaticRxObject<ResidentLine>>(static_cast<OdInt16>(i + 1), i * 2.0));
      line->id = m_drawing.newId();
      line->layer = const_cast<OdDbStub*>(layers[i % 2]);
      m_pe.ids.push_back(line->id);
      m_drawing.context.drawables[line->id] = line.get();
      m_list.children.push_back(line.get());
    }
    for (const OdDbStub* layer : layers) m_pe.ids.push_back(const_cast<OdDbStub*>(layer));
  }
  void TearDown() override {
    m_device.release();
    m_registration.reset();
    GsVectorizerEnvironment::TearDown();
  }

  // A device of two views showing the list; through one model when `model` is set.
  void makeDevice(bool withModel) {
    View& first =
        makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    OdGsViewPtr second = m_device->createView();
    m_device->addView(second.get());
    static_cast<View&>(*second).connect(m_secondSink);
    second->setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 20, 20);
    OdGsModelPtr model;
    if (withModel) model = OdGsModelPtr(m_device->createModel(), kOdRxObjAttach);
    first.add(&m_list, model.get());
    second->add(&m_list, model.get());
  }
  std::vector<std::string> picture() {
    m_log.lines.clear();
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
    return m_log.lines;
  }
  OdGsBaseModel* modelOfView(int index) const {
    auto* view = static_cast<OdGsViewImpl*>(m_device->viewAt(index));
    return view->rootDrawables().empty()
               ? nullptr
               : dynamic_cast<OdGsBaseModel*>(view->rootDrawables().front().model.get());
  }
  std::vector<std::size_t> nodeCounts(const OdGsBaseModel& model) const {
    return {model.nodeCount(OdGsNode::kContainerNodeKind), model.nodeCount(OdGsNode::kLayerNode),
            model.nodeCount(OdGsNode::kEntityNode)};
  }
  // The saved device's picture and its file, with the sections of `excluded` left out.
  std::vector<OdUInt8> saveDrawing(std::vector<std::string>& shown,
                                   std::vector<OdInt32> excluded = {12}) {
    makeDevice(true);
    shown = picture();
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_database);
    for (OdInt32 code : excluded) filer->setWriteSectionEnabled(code, false);
    EXPECT_TRUE(m_device->saveDeviceState(*filer));
    m_savedCounts = nodeCounts(*modelOfView(0));
    m_device.release();  // its model goes with its views; the nodes unlink from the drawables
    return streamBytes(*stream);
  }
  // A load into a new device that shows the list without a model; false or the error's code.
  OdResult load(const std::vector<OdUInt8>& bytes) {
    makeDevice(false);
    OdGsFilerPtr filer = odgsCreateFiler(streamOf(bytes).get(), false, &m_database);
    if (filer.isNull()) return eNotApplicable;
    try {
      return m_device->loadDeviceState(*filer)
                 ? eOk
                 : eInvalidDrawing;  // false: a record could not be read
    } catch (const OdError& error) {
      return error.code();
    }
  }

  KxHandleDatabasePE m_pe;
  std::unique_ptr<KxHandleDatabaseRegistration> m_registration;
  OdStaticRxObject<KxTestEntity> m_database;
  OdStaticRxObject<ResidentList> m_list;
  std::vector<std::unique_ptr<OdStaticRxObject<ResidentLine>>> m_lines;
  KxLoggingGeometrySink m_sink{m_log};
  KxLoggingGeometrySink m_secondSink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  std::vector<std::size_t> m_savedCounts;
};

TEST_F(CacheFileDeviceTest, ARestoredDeviceShowsTheSamePictureThroughTheNodesItRead) {
  const std::vector<std::vector<OdInt32>> leftOut = {{12}, {10, 12}, {11}};
  for (const std::vector<OdInt32>& excluded : leftOut) {
    std::vector<std::string> before;
    const std::vector<OdUInt8> bytes = saveDrawing(before, excluded);
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(load(bytes), eOk) << "without section " << excluded.front();
    OdGsBaseModel* model = modelOfView(0);
    ASSERT_NE(model, nullptr) << "the roots are shown through the model the file brought";
    EXPECT_EQ(modelOfView(1), model) << "a model of two views is written once";
    EXPECT_EQ(nodeCounts(*model), m_savedCounts);
    ASSERT_NE(m_list.node, nullptr);
    EXPECT_EQ(static_cast<OdGsNode*>(m_list.node)->baseModel(), model);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(nodeCounts(*model), m_savedCounts) << "the nodes read served the update";
    m_device.release();
  }
}

TEST_F(CacheFileDeviceTest, GeometryNoVectorizerCanStoreStopsTheSave) {
  makeDevice(true);
  picture();
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_database);
  EXPECT_FALSE(m_device->saveDeviceState(*filer));
}

TEST_F(CacheFileDeviceTest, ADeviceWithoutViewsWritesItsOwnSectionsAlone) {
  class DrawingContext : public KxTestContext {
   public:
    OdRxObject* drawing = nullptr;
    OdRxObject* database() const override { return drawing; }
  } context;
  context.drawing = &m_database;
  m_device = OdRxObjectImpl<LoggingDevice<OdGsMetafileViewVectorizer>>::createObject();
  m_pe.fileName = u"C:\\drawings\\plan.dwg";
  m_device->setUserGiContext(&context);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_database);
  ASSERT_TRUE(m_device->saveDeviceState(*filer));
  OdGsFilerPtr read = odgsCreateFiler(streamOf(streamBytes(*stream)).get(), false, &m_database);
  ASSERT_EQ(read->readSection(), OdGsFiler::kFileNameSection);
  EXPECT_EQ(read->readString(), OdString(u"plan.dwg"));
  read->readEndOfSection();
  EXPECT_EQ(read->readSection(), OdGsFiler::kDeviceSection);
  read->skipSection();
  EXPECT_EQ(read->readSection(), OdGsFiler::kDeviceFinalSection);
  read->skipSection();
  EXPECT_EQ(read->readSection(), -1);
  EXPECT_EQ(odgsFileNameOfPath(u"a/b\\c.dxf"), OdString(u"c.dxf"));
  EXPECT_EQ(odgsFileNameOfPath(u"plain.dwg"), OdString(u"plain.dwg"));
  ASSERT_TRUE(m_device->loadDeviceState(
      *odgsCreateFiler(streamOf(streamBytes(*stream)).get(), false, &m_database)));
  m_device.release();
}

// The node sections of a file: offset of each, by the type it holds.
struct NodeSection {
  std::size_t offset;
  OdInt32 type;
  OdUInt32 key;
};
OdUInt32 wordAt(const std::vector<OdUInt8>& bytes, std::size_t at) {
  OdUInt32 word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}
void putWord(std::vector<OdUInt8>& bytes, std::size_t at, OdUInt32 word) {
  std::memcpy(bytes.data() + at, &word, 4);
}
std::vector<NodeSection> nodeSections(const std::vector<OdUInt8>& bytes) {
  std::vector<NodeSection> found;
  for (std::size_t at = 20; at + 16 <= bytes.size(); ++at) {
    const OdUInt32 length = wordAt(bytes, at + 4);
    if (wordAt(bytes, at) != 9 || length < 12 || at + 4 + length + 4 > bytes.size()) continue;
    const auto type = static_cast<OdInt32>(wordAt(bytes, at + 12));
    if (wordAt(bytes, at + 4 + length) == 0xFFFFFFFF && type >= 1 && type <= 3)
      found.push_back({at, type, wordAt(bytes, at + 8)});
  }
  return found;
}
// Where the entity record's link and the container's first and last links lie in a section
// (the extra-state section written empty).
constexpr std::size_t kEntityNextAt = 48;
constexpr std::size_t kContainerFirstAt = 57;
constexpr std::size_t kContainerLastAt = 61;

TEST_F(CacheFileDeviceTest, DamagedFilesAreRefusedOrReadAsFarAsTheyHold) {
  std::vector<std::string> before;
  const std::vector<OdUInt8> good = saveDrawing(before);
  const std::vector<NodeSection> nodes = nodeSections(good);
  std::vector<const NodeSection*> entities;
  const NodeSection* container = nullptr;
  const NodeSection* layer = nullptr;
  for (const NodeSection& node : nodes) {
    if (node.type == 3) entities.push_back(&node);
    if (node.type == 1) container = &node;
    if (node.type == 2) layer = &node;
  }
  ASSERT_EQ(entities.size(), 3u);
  ASSERT_TRUE(container && layer);
  ASSERT_EQ(wordAt(good, container->offset + kContainerFirstAt), entities[0]->key);
  ASSERT_EQ(wordAt(good, entities[0]->offset + kEntityNextAt), entities[1]->key);

  const struct {
    const char* what;
    std::function<void(std::vector<OdUInt8>&)> damage;
    OdResult expected;  // eOk: read, with the damaged links left out
  } cases[] = {
      {"a block reference node", [&](auto& b) { putWord(b, entities[1]->offset + 12, 7); },
       eInvalidInput},
      {"an unknown node type", [&](auto& b) { putWord(b, entities[1]->offset + 12, 99); },
       eExtendedError},
      {"a section length beyond the file",
       [&](auto& b) { putWord(b, layer->offset + 4, 0x7FFFFFFF); }, eInvalidInput},
      {"a node section cut short", [&](auto& b) { putWord(b, layer->offset + 4, 16); },
       eInvalidInput},
      {"a link to a layer node",
       [&](auto& b) { putWord(b, entities[0]->offset + kEntityNextAt, layer->key); }, eOk},
      {"a list around in a circle",
       [&](auto& b) { putWord(b, entities[2]->offset + kEntityNextAt, entities[0]->key); }, eOk},
      {"a list that starts at its container",
       [&](auto& b) { putWord(b, container->offset + kContainerFirstAt, container->key); }, eOk},
      {"a list that ends elsewhere",
       [&](auto& b) { putWord(b, container->offset + kContainerLastAt, entities[0]->key); }, eOk},
      {"a link to nothing",
       [&](auto& b) { putWord(b, entities[0]->offset + kEntityNextAt, 0xABCDEF); }, eOk},
  };
  for (const auto& c : cases) {
    std::vector<OdUInt8> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(load(bytes), c.expected) << c.what;
    EXPECT_EQ(picture(), before) << c.what << ": the cache draws again what it cannot trust";
    m_device.release();
  }
}

TEST_F(CacheFileDeviceTest, AFileCutAnywhereIsRefusedAndTheDeviceStillDraws) {
  std::vector<std::string> before;
  const std::vector<OdUInt8> good = saveDrawing(before);
  // A file may end between its sections; cut anywhere else it is refused.
  std::vector<std::size_t> boundaries = {20};
  while (boundaries.back() + 8 <= good.size())
    boundaries.push_back(boundaries.back() + 4 + wordAt(good, boundaries.back() + 4) + 4);
  for (std::size_t cut = 0; cut < good.size(); cut += 3) {
    const std::vector<OdUInt8> bytes(good.begin(), good.begin() + static_cast<long>(cut));
    const OdResult result = load(bytes);
    const bool between = std::find(boundaries.begin(), boundaries.end(), cut) != boundaries.end();
    EXPECT_EQ(result == eOk, between) << "cut at " << cut;
    EXPECT_EQ(picture(), before) << "cut at " << cut;
    m_device.release();
  }
}

}  // namespace
