// A device saved with its views, models and cache nodes and restored into another device: the
// restored device shows the same picture through the nodes the file brought back, and a
// damaged file is refused, or read as far as it holds, and still gives the same picture.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include "CacheFileTestSupport.h"
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gi/OdGiFill.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/OdGsModuleClasses.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsContainerNode.h"
#include "gs/cache/OdGsEntityNode.h"
#include "gs/cache/OdGsLightNode.h"
#include "gs/cache/filer/OdGsDeviceFileName.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

using View = LoggingView<OdGsMetafileViewVectorizer>;

class CacheFileDeviceTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    odgsRegisterModuleClasses();  // the light sinks
    m_fixture = std::make_unique<KxCacheFileDrawing>(m_drawing, m_log);
    m_registration = std::make_unique<KxHandleDatabaseRegistration>(m_fixture->pe);
  }
  void TearDown() override {
    m_device.release();
    m_registration.reset();
    m_fixture.reset();
    odgsUnregisterModuleClasses();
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
    first.add(&m_fixture->list, model.get());
    second->add(&m_fixture->list, model.get());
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
            model.nodeCount(OdGsNode::kEntityNode), model.nodeCount(OdGsNode::kMaterialNode)};
  }
  // The saved device's picture and its file, with the sections of `excluded` left out.
  std::vector<OdUInt8> saveDrawing(std::vector<std::string>& shown,
                                   std::vector<OdInt32> excluded = {12, 13}) {
    makeDevice(true);
    shown = picture();
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_fixture->database);
    for (OdInt32 code : excluded) filer->setWriteSectionEnabled(code, false);
    EXPECT_TRUE(m_device->saveDeviceState(*filer));
    m_savedCounts = nodeCounts(*modelOfView(0));
    m_device.release();  // its model goes with its views; the nodes unlink from the drawables
    return streamBytes(*stream);
  }
  // A load into a new device that shows the list without a model; false or the error's code.
  OdResult load(const std::vector<OdUInt8>& bytes) {
    makeDevice(false);
    OdGsFilerPtr filer = odgsCreateFiler(streamOf(bytes).get(), false, &m_fixture->database);
    if (filer.isNull()) return eNotApplicable;
    try {
      return m_device->loadDeviceState(*filer)
                 ? eOk
                 : eInvalidDrawing;  // false: a record could not be read
    } catch (const OdError& error) {
      return error.code();
    }
  }

  int linesDrawn() const {
    int drawn = 0;
    for (const auto& line : m_fixture->lines) drawn += line->drawn;
    return drawn;
  }

  std::unique_ptr<KxCacheFileDrawing> m_fixture;
  std::unique_ptr<KxHandleDatabaseRegistration> m_registration;
  KxLoggingGeometrySink m_sink{m_log};
  KxLoggingGeometrySink m_secondSink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  std::vector<std::size_t> m_savedCounts;
};

// With KESTRIX_WRITE_FUZZ_SEEDS set to a folder, each file saved here is also written there as a
// seed of the cache file fuzzer (fuzz/seeds/fuzz_gs_cache_file).
TEST_F(CacheFileDeviceTest, ARestoredDeviceShowsTheSamePictureThroughTheNodesItRead) {
  // No vectorizer here stores material data: that section is always left out. With the
  // recordings' geometry (section 12) in the file, the restored device plays what it read.
  const std::vector<std::vector<OdInt32>> leftOut = {{12, 13}, {10, 12, 13}, {11, 13}, {13}};
  for (const std::vector<OdInt32>& excluded : leftOut) {
    std::vector<std::string> before;
    const std::vector<OdUInt8> bytes = saveDrawing(before, excluded);
    const bool recordingsKept = excluded.front() == 13;
    ASSERT_FALSE(before.empty());
    if (const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS")) {
      std::string name = std::string(seeds) + "/device";
      for (OdInt32 code : excluded) name += "-" + std::to_string(code);
      std::ofstream(name + ".kgc", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(load(bytes), eOk) << "without section " << excluded.front();
    OdGsBaseModel* model = modelOfView(0);
    ASSERT_NE(model, nullptr) << "the roots are shown through the model the file brought";
    EXPECT_EQ(modelOfView(1), model) << "a model of two views is written once";
    EXPECT_EQ(nodeCounts(*model), m_savedCounts);
    EXPECT_EQ(m_savedCounts, (std::vector<std::size_t>{1, 2, 4, 1}));
    auto* light = dynamic_cast<OdGsLightNode*>(static_cast<OdGsNode*>(m_fixture->light.node));
    ASSERT_NE(light, nullptr);
    if (excluded.front() != 10) {
      ASSERT_NE(light->pointTraitsFor(0), nullptr) << "the light's traits came with its node";
      EXPECT_EQ(light->pointTraitsFor(0)->intensity, 2.5);
      EXPECT_EQ(light->pointTraitsFor(0)->position, OdGePoint3d(1, 2, 3));
    }
    ASSERT_NE(m_fixture->list.node, nullptr);
    EXPECT_EQ(static_cast<OdGsNode*>(m_fixture->list.node)->baseModel(), model);
    const int drawnBefore = linesDrawn();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(nodeCounts(*model), m_savedCounts) << "the nodes read served the update";
    if (recordingsKept)
      EXPECT_EQ(linesDrawn(), drawnBefore) << "the lines' recordings were read and played";
    else
      EXPECT_GT(linesDrawn(), drawnBefore) << "without their geometry the lines draw again";
    m_device.release();
  }
}

// An insert cached as a plain entity has its block's node among what its recording depends on:
// the block node comes back with the file and the insert finds it again by its block; a block
// without a handle comes back unknown, and the insert makes its node again. An insert outside
// the database cannot be found again by a load: the list it was in is drawn again.
class InsertOf : public KxLinkedDrawable<KxTestBlockRef> {
 public:
  bool resident = true;
  bool residesInDatabase() const override { return resident; }
};

TEST_F(CacheFileDeviceTest, BlockNodesComeBackAndTheirInsertsFindThemAgain) {
  for (const bool resident : {true, false}) {
    const std::size_t handles = m_fixture->pe.ids.size();
    OdStaticRxObject<ResidentList> block;
    block.id = m_drawing.newId();
    m_drawing.context.drawables[block.id] = &block;
    if (resident) m_fixture->pe.ids.push_back(block.id);
    block.children = {m_fixture->lines[0].get()};
    OdStaticRxObject<InsertOf> insert;
    insert.resident = resident;
    insert.id = m_drawing.newId();
    m_drawing.context.drawables[insert.id] = &insert;
    m_fixture->pe.ids.push_back(insert.id);
    insert.children = {&block};
    insert.transform = OdGeMatrix3d::translation(OdGeVector3d(0, 3, 0));
    m_fixture->list.children.push_back(&insert);
    std::vector<std::string> before;
    const std::vector<OdUInt8> bytes = saveDrawing(before);
    ASSERT_EQ(load(bytes), eOk);
    OdGsBaseModel* model = modelOfView(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nodeCount(OdGsNode::kBlockNode), 1u);
    EXPECT_EQ(model->findBlockNode(block.id) != nullptr, resident);
    const std::size_t entities = model->nodeCount(OdGsNode::kEntityNode);
    EXPECT_EQ(picture(), before) << (resident ? "resident" : "transient");
    EXPECT_EQ(model->nodeCount(OdGsNode::kBlockNode), resident ? 1u : 2u)
        << "found again by its block, or made again";
    // The list made anew takes the nodes read for its database drawables.
    EXPECT_EQ(model->nodeCount(OdGsNode::kEntityNode), resident ? entities : entities + 1)
        << "only the insert outside the database gets a new node";
    m_device.release();
    m_fixture->list.children.pop_back();
    m_fixture->pe.ids.resize(handles);
  }
}

// A recording holding what a file cannot name (a fill pattern object, held by pointer) stops
// the save, with or without a material data section; without its geometry the same drawing
// saves.
TEST_F(CacheFileDeviceTest, ARecordingTheFileCannotHoldStopsTheSave) {
  OdGiFillPtr fill = OdRxObjectImpl<OdGiFill>::createObject();
  m_fixture->lines[1]->draw = [&](OdGiWorldDraw& wd) {
    wd.entityTraits().assignFill(fill.get());
    const OdGePoint3d line[2] = {{0, 0, 0}, {1, 2, 0}};
    wd.worldGeometry().drawPolyline(2, line);
  };
  makeDevice(true);
  picture();
  for (const bool withGeometry : {true, false}) {
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_fixture->database);
    filer->setWriteSectionEnabled(OdGsFiler::kMaterialDataSection, false);
    filer->setWriteSectionEnabled(OdGsFiler::kMetafileContentsSection, withGeometry);
    EXPECT_EQ(m_device->saveDeviceState(*filer), !withGeometry);
  }
}

TEST_F(CacheFileDeviceTest, ADeviceWithoutViewsWritesItsOwnSectionsAlone) {
  class DrawingContext : public KxTestContext {
   public:
    OdRxObject* drawing = nullptr;
    OdRxObject* database() const override { return drawing; }
  } context;
  context.drawing = &m_fixture->database;
  m_device = OdRxObjectImpl<LoggingDevice<OdGsMetafileViewVectorizer>>::createObject();
  m_fixture->pe.fileName = u"C:\\drawings\\plan.dwg";
  m_device->setUserGiContext(&context);
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_fixture->database);
  ASSERT_TRUE(m_device->saveDeviceState(*filer));
  OdGsFilerPtr read =
      odgsCreateFiler(streamOf(streamBytes(*stream)).get(), false, &m_fixture->database);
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
      *odgsCreateFiler(streamOf(streamBytes(*stream)).get(), false, &m_fixture->database)));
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
  ASSERT_EQ(entities.size(), 3u) << "the lines (the light is of its own type)";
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
  for (const bool withRecordings : {false, true}) {
    SCOPED_TRACE(withRecordings ? "with the recordings' geometry" : "without it");
    std::vector<std::string> before;
    const std::vector<OdUInt8> good = saveDrawing(
        before, withRecordings ? std::vector<OdInt32>{13} : std::vector<OdInt32>{12, 13});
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
}

// The recordings' geometry sections of a file (section 12): where each body begins and ends.
std::vector<std::pair<std::size_t, std::size_t>> geometrySections(
    const std::vector<OdUInt8>& bytes) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (std::size_t at = 20; at + 12 <= bytes.size(); ++at) {
    const OdUInt32 length = wordAt(bytes, at + 4);
    if (wordAt(bytes, at) != 12 || length < 5 || at + 4 + length + 4 > bytes.size()) continue;
    // A recording starts with a record code and ends with code 0 before the end marker.
    if (wordAt(bytes, at + 4 + length) == 0xFFFFFFFF && bytes[at + 8] != 0 &&
        bytes[at + 3 + length] == 0)
      found.emplace_back(at + 8, at + 4 + length);
  }
  return found;
}

// A damaged recording is refused with the reason, never played; the device draws the drawing
// again and shows the same picture.
TEST_F(CacheFileDeviceTest, ADamagedRecordingIsRefusedAndTheDeviceStillDraws) {
  std::vector<std::string> before;
  const std::vector<OdUInt8> good = saveDrawing(before, {13});
  const auto sections = geometrySections(good);
  ASSERT_GE(sections.size(), 3u) << "the lines' recordings";
  const auto [body, end] = sections.front();
  ASSERT_EQ(good[body], 1) << "a recording starts with its traits";
  const double notFinite = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::function<void(std::vector<OdUInt8>&)> damage;
  } cases[] = {
      {"a record of an unknown kind", [&](auto& b) { b[body] = 0x7F; }},
      {"a device record no codec reads", [&](auto& b) { b[body] = 0x80; }},
      // The traits: code, two 16-bit words, the colour, two handles, then the fill type.
      {"a fill type that is none", [&](auto& b) { putWord(b, body + 25, 9); }},
      // ... then the lineweight, two doubles, the plot style, three handles, four words, and
      // the flag that says whether a mapper follows.
      {"a flag that is neither on nor off", [&](auto& b) { b[body + 93] = 2; }},
      {"a record that runs on past its section", [&](auto& b) { b[end - 1] = 3; }},
      {"a coordinate that is not finite",
       [&](auto& b) { std::memcpy(b.data() + end - 9, &notFinite, 8); }},
  };
  for (const auto& c : cases) {
    std::vector<OdUInt8> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(load(bytes), eInvalidInput) << c.what;
    EXPECT_EQ(picture(), before) << c.what << ": the cache draws again what it cannot trust";
    m_device.release();
  }
}

}  // namespace
