// Inserts cached as block reference nodes saved into the cache file and restored into another
// device: the block nodes, the inserts, their attributes and the contents they keep (a list of
// their own, a copy shared between inserts, the cells of a multiple insert) come back linked,
// the restored device shows the same picture with the nodes it read, and damaged block records
// are refused or left out, never followed into a circle.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include "CacheFileTestSupport.h"
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdGsMetafileViewVectorizer.h"
#include "gs/cache/OdGsBaseModel.h"
#include "gs/cache/OdGsBlockNode.h"
#include "gs/cache/OdGsBlockReferenceNode.h"
#include "gs/cache/OdGsMInsertBlockNode.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "gs/cache/filer/OdGsFilerCreatorPE.h"
#include "platform/kernel/OdError.h"
#include "tests/support/GsCachedDrawables.h"

namespace {

// A vectorizer that plays cached contents under other placements: inserts share copies.
class CfbPlacingVectorizer : public OdGsMetafileViewVectorizer {
 public:
  bool playsCachedContentsPlaced() const override { return true; }
};

// Read by arrange, which sets up the drawables, and by makeDevice, which picks the vectorizer. The
// kinds give one bare insert, one insert with an attribute, two inserts that share a copy, and one
// insert of three columns with an attribute.
enum class CfbKind { kPlain, kAttributes, kShared, kMInsert };

// Runs a round trip through a single device slot: arrange chooses the drawing, save shows and
// writes it with one device, and load reads the bytes into a fresh one. The drawables outlive both
// devices, so a test can follow an insert to the node that the second device gave it.
class CacheFileBlockTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_fixture = std::make_unique<KxCacheFileDrawing>(m_drawing, m_log);
    m_registration = std::make_unique<KxHandleDatabaseRegistration>(m_fixture->pe);
    m_inserts = std::make_unique<KxCacheFileInserts>(m_drawing, *m_fixture);
  }
  // The device goes first, because its view was given a bare pointer to the fixture's list. The
  // rest goes in reverse order of SetUp, since the registration and the inserts were both built on
  // the fixture.
  void TearDown() override {
    m_device.release();
    m_inserts.reset();
    m_registration.reset();
    m_fixture.reset();
    GsVectorizerEnvironment::TearDown();
  }
  // The list shows the lines and the inserts of `kind`.
  void arrange(CfbKind kind) {
    m_kind = kind;
    auto& shown = m_fixture->list.children;
    // Drops the inserts of an earlier call, so that one test can arrange several kinds in turn.
    shown.resize(3);  // the lines
    shown.push_back(&m_inserts->first);
    m_inserts->refs.inserts = {&m_inserts->first};
    if (kind == CfbKind::kAttributes) m_inserts->first.attributes = {&m_inserts->attribute};
    if (kind == CfbKind::kShared) {
      shown.push_back(&m_inserts->second);
      m_inserts->refs.inserts.insert(&m_inserts->second);
    }
    if (kind == CfbKind::kMInsert) {
      m_inserts->first.columns = 3;
      m_inserts->first.attributes = {&m_inserts->attribute};
      // A multiple insert is listed under minserts instead of inserts, so the entry made above is
      // taken out again.
      m_inserts->refs.inserts.clear();
      m_inserts->refs.minserts = {&m_inserts->first};
    }
  }
  // With a model, the view caches nodes that can be saved. Without one, the list is added with a
  // null model, so a model found after a load came from the file.
  void makeDevice(bool withModel) {
    OdGsViewImpl* view = nullptr;
    if (m_kind == CfbKind::kShared)
      view = &makeLoggingDevice<CfbPlacingVectorizer>(m_device, &m_drawing.context, m_sink);
    else
      view = &makeLoggingDevice<OdGsMetafileViewVectorizer>(m_device, &m_drawing.context, m_sink);
    m_device->setBlocksCache(true);
    OdGsModelPtr model;
    if (withModel) model = OdGsModelPtr(m_device->createModel(), kOdRxObjAttach);
    view->add(&m_fixture->list, model.get());
  }
  // Clears the log first, so the result holds this update's lines and nothing of an earlier one.
  // The lines are returned by value because the next call clears the log again.
  std::vector<std::string> picture() {
    m_log.lines.clear();
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
    return m_log.lines;
  }
  // Null when the view has no roots, or when the first root has no model or one of another class.
  // nodeCounts dereferences the result unchecked, so a test has to know that the model is there
  // before it counts.
  OdGsBaseModel* model() const {
    auto* view = static_cast<OdGsViewImpl*>(m_device->viewAt(0));
    return view->rootDrawables().empty()
               ? nullptr
               : dynamic_cast<OdGsBaseModel*>(view->rootDrawables().front().model.get());
  }
  std::vector<std::size_t> nodeCounts() const {
    return {model()->nodeCount(OdGsNode::kBlockNode), model()->nodeCount(OdGsNode::kEntityNode)};
  }
  // The picture is taken before the save because the update is what fills the cache with nodes.
  // The counts must be read before the release, which takes the model away.
  std::vector<OdUInt8> save(std::vector<std::string>& shown) {
    makeDevice(true);
    shown = picture();
    m_saved = nodeCounts();
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_fixture->database);
    // Leaves out the recordings' geometry (12) and the material data (13). The restored device
    // therefore gets its nodes from the file but has to draw the entities again.
    filer->setWriteSectionEnabled(12, false);
    filer->setWriteSectionEnabled(13, false);
    EXPECT_TRUE(m_device->saveDeviceState(*filer));
    // Lets the saved nodes unlink from the drawables, so a node found on an insert later belongs
    // to the device that loads.
    m_device.release();
    return streamBytes(*stream);
  }
  // Turns both ways of failing into a code: a false return becomes eInvalidDrawing, and a thrown
  // error gives its own code. The device stays in m_device either way, so picture can be called
  // after a refused load.
  OdResult load(const std::vector<OdUInt8>& bytes) {
    makeDevice(false);
    OdGsFilerPtr filer = odgsCreateFiler(streamOf(bytes).get(), false, &m_fixture->database);
    try {
      return m_device->loadDeviceState(*filer) ? eOk : eInvalidDrawing;
    } catch (const OdError& error) {
      return error.code();
    }
  }
  // Null when the insert has no node, or when its node is not a block reference node.
  OdGsBlockReferenceNode* node(const KxCacheFileInsert& insert) const {
    return dynamic_cast<OdGsBlockReferenceNode*>(static_cast<OdGsNode*>(insert.node));
  }

  std::unique_ptr<KxCacheFileDrawing> m_fixture;
  std::unique_ptr<KxHandleDatabaseRegistration> m_registration;
  std::unique_ptr<KxCacheFileInserts> m_inserts;
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  // Set by arrange, which must run before save or load because both build their device from it.
  CfbKind m_kind = CfbKind::kPlain;
  // Block node count, then entity node count, of the device last saved.
  std::vector<std::size_t> m_saved;
};

TEST_F(CacheFileBlockTest, InsertsComeBackLinkedAndShowTheSamePictureWithTheNodesRead) {
  const struct {
    CfbKind kind;
    const char* what;
    const char* seed;
  } cases[] = {{CfbKind::kPlain, "plain", "plain"},
               {CfbKind::kAttributes, "attributes", "attributes"},
               {CfbKind::kShared, "shared copy", "shared"},
               {CfbKind::kMInsert, "multiple insert", "minsert"}};
  for (const auto& c : cases) {
    arrange(c.kind);
    std::vector<std::string> before;
    const std::vector<OdUInt8> bytes = save(before);
    ASSERT_FALSE(before.empty()) << c.what;
    // The variable names an existing folder, as the stream creates the file but not its folder.
    // The shared case, for example, is written there as inserts-shared.kgc.
    if (const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS"))
      std::ofstream(std::string(seeds) + "/inserts-" + c.seed + ".kgc", std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(load(bytes), eOk) << c.what;
    ASSERT_NE(model(), nullptr) << c.what;
    // A multiple insert's cells make their attributes again.
    if (c.kind != CfbKind::kMInsert) {
      EXPECT_EQ(nodeCounts(), m_saved) << c.what;
    }
    OdGsBlockReferenceNode* first = node(m_inserts->first);
    ASSERT_NE(first, nullptr) << c.what;
    EXPECT_EQ(first->isMInsert(), c.kind == CfbKind::kMInsert) << c.what;
    ASSERT_NE(first->blockNode(), nullptr) << c.what;
    EXPECT_EQ(first->blockNode()->blockId(), m_inserts->block.id) << c.what;
    // The link is checked from all sides: insert to block node, model to the same block node by
    // its id, and block node back to the insert.
    EXPECT_EQ(model()->findBlockNode(m_inserts->block.id), first->blockNode()) << c.what;
    EXPECT_TRUE(first->blockNode()->references().count(first)) << c.what;
    // A multiple insert keeps its contents per cell, and three columns make three cells. The other
    // kinds are asked for their first content node instead.
    if (c.kind == CfbKind::kMInsert) {
      auto* grid = static_cast<OdGsMInsertBlockNode*>(first);
      ASSERT_EQ(grid->cellCount(), 3u);
      for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(grid->cell(i).impl, nullptr) << i;
    } else {
      ASSERT_NE(first->firstContentNode(), nullptr) << c.what;
    }
    if (c.kind == CfbKind::kAttributes) {
      ASSERT_NE(first->firstAttribute(), nullptr);
    }
    if (c.kind == CfbKind::kShared) {
      // The cast gives null for an insert that keeps a list of its own, so both results are
      // checked before they are used.
      const auto* own = dynamic_cast<OdGsSharedReferenceImpl*>(first->implementation());
      const auto* other =
          dynamic_cast<OdGsSharedReferenceImpl*>(node(m_inserts->second)->implementation());
      ASSERT_TRUE(own && other);
      ASSERT_NE(own->definition(), nullptr);
      EXPECT_EQ(own->definition(), other->definition()) << "one copy, written once";
      EXPECT_EQ(own->definition()->numRefs(), 3) << "held by both placements and the block node";
      EXPECT_EQ(first->blockNode()->definitionCount(), 1u);
    }
    EXPECT_EQ(picture(), before) << c.what;
    // Counted after the update, which would have added nodes for whatever it could not take from
    // the file.
    EXPECT_EQ(nodeCounts(), m_saved) << c.what << ": the nodes read served the update";
    m_device.release();
    // arrange sets these for the kinds that need them but does not clear them for the others. Left
    // alone, the attribute of the second case would still be there in the shared case.
    m_inserts->first.attributes.clear();
    m_inserts->first.columns = 0;
    m_inserts->refs.minserts.clear();
  }
}

// CfbSection offsets of a file, by code, with the word after the section's pointer.
struct CfbSection {
  // Position of the section's code word; the tests add their field offsets to it.
  std::size_t offset;
  OdUInt32 key;
  OdUInt32 type;
};
// Copies the bytes because a section can start at an unaligned offset. The caller makes sure that
// four bytes remain.
OdUInt32 cfbWordAt(const std::vector<OdUInt8>& bytes, std::size_t at) {
  OdUInt32 word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}
// Overwrites in place, so the file keeps its size and offsets found earlier stay valid.
void cfbPutWord(std::vector<OdUInt8>& bytes, std::size_t at, OdUInt32 word) {
  std::memcpy(bytes.data() + at, &word, 4);
}
// Finds sections by their shape instead of walking the file, which also reaches sections nested in
// others. The words are code, length, pointer and kind, and a closing 0xFFFFFFFF follows the body.
// A chance match is possible in principle, so the marker and the maxType limit both have to agree.
std::vector<CfbSection> cfbSections(const std::vector<OdUInt8>& bytes, OdUInt32 code,
                                    OdUInt32 maxType) {
  std::vector<CfbSection> found;
  // The first section starts at byte 20. The bound keeps the four words read below inside the
  // file.
  for (std::size_t at = 20; at + 16 <= bytes.size(); ++at) {
    const OdUInt32 length = cfbWordAt(bytes, at + 4);
    // The length counts its own word, so 12 is the least that covers length, pointer and kind.
    // With a length of 20, a section at 100 has its end marker at 100 + 4 + 20 = 124.
    if (cfbWordAt(bytes, at) != code || length < 12 || at + 4 + length + 4 > bytes.size()) continue;
    const OdUInt32 type = cfbWordAt(bytes, at + 12);
    if (cfbWordAt(bytes, at + 4 + length) == 0xFFFFFFFF && type <= maxType)
      found.push_back({at, cfbWordAt(bytes, at + 8), type});
  }
  return found;
}

TEST_F(CacheFileBlockTest, DamagedBlockRecordsAreRefusedOrLeftOut) {
  arrange(CfbKind::kShared);
  std::vector<std::string> before;
  const std::vector<OdUInt8> good = save(before);
  const CfbSection* own = nullptr;
  const CfbSection* definition = nullptr;
  const CfbSection* shared = nullptr;
  // Kept in a named vector because own, definition and shared point into it.
  const std::vector<CfbSection> impls = cfbSections(good, 14, 3);
  for (const CfbSection& impl : impls) {
    // Kind 1 is a list of an insert's own, 2 the shared copy and 3 a placement of that copy. Both
    // inserts have a placement, and the first one found is damaged.
    if (impl.type == 1) own = &impl;
    if (impl.type == 2) definition = &impl;
    if (impl.type == 3 && !shared) shared = &impl;
  }
  ASSERT_TRUE(own && definition && shared) << impls.size();
  OdUInt32 insertKey = 0;
  // Code 9 marks node sections and type 7 a block reference node; the first key found is enough.
  for (const CfbSection& node : cfbSections(good, 9, 8))
    if (node.type == 7 && !insertKey) insertKey = node.key;
  ASSERT_NE(insertKey, 0u);
  // After code, length, pointer and kind: the record's first link.
  constexpr std::size_t kLinkAt = 16;

  // The first two cases break the record itself and are refused. A length of 10, for instance,
  // puts the end at offset 14, in the middle of the kind word at 12. The others keep the record
  // whole and change only the key it links to, so the file is read without that link.
  const struct {
    const char* what;
    std::function<void(std::vector<OdUInt8>&)> damage;
    OdResult expected;  // eOk: read, with the links that do not hold left out
  } cases[] = {
      {"contents of an unknown kind", [&](auto& b) { cfbPutWord(b, shared->offset + 12, 9); },
       eInvalidInput},
      {"a contents section cut short", [&](auto& b) { cfbPutWord(b, own->offset + 4, 10); },
       eInvalidInput},
      {"a list that holds the insert itself",
       [&](auto& b) { cfbPutWord(b, own->offset + kLinkAt, insertKey); }, eOk},
      {"a list that starts at nothing",
       [&](auto& b) { cfbPutWord(b, own->offset + kLinkAt, 0xABCDEF); }, eOk},
      {"a copy whose list is a copy",
       [&](auto& b) { cfbPutWord(b, definition->offset + kLinkAt, definition->key); }, eOk},
      {"a placement of itself",
       [&](auto& b) { cfbPutWord(b, shared->offset + kLinkAt, shared->key); }, eOk},
      {"a placement of the list",
       [&](auto& b) { cfbPutWord(b, shared->offset + kLinkAt, own->key); }, eOk},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, as the offsets and the other records must be those of the
    // good file.
    std::vector<OdUInt8> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(load(bytes), c.expected) << c.what;
    // Checked for refused files too: the list is in the view whether or not the load succeeds.
    EXPECT_EQ(picture(), before) << c.what << ": the inserts draw again what they cannot trust";
    m_device.release();
  }
}

// A cell whose list the file does not give keeps an empty list of its own, and the grid draws.
TEST_F(CacheFileBlockTest, CellsWhoseListsDoNotHoldKeepEmptyOnesAndDrawAgain) {
  arrange(CfbKind::kMInsert);
  std::vector<std::string> before;
  std::vector<OdUInt8> bytes = save(before);
  const std::vector<CfbSection> lists = cfbSections(bytes, 14, 1);
  ASSERT_EQ(lists.size(), 3u) << "a list per cell";
  // Changes the list's own key at offset 8, not its link at 16. The lists remain readable, but the
  // keys that the cells ask for are no longer in the file.
  for (const CfbSection& list : lists) cfbPutWord(bytes, list.offset + 8, 0xABCDEF);
  ASSERT_EQ(load(bytes), eOk);
  auto* grid = dynamic_cast<OdGsMInsertBlockNode*>(node(m_inserts->first));
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->cellCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The cell must still have an implementation, only with no first node in it.
    ASSERT_NE(grid->cell(i).impl, nullptr) << i;
    EXPECT_EQ(grid->cell(i).impl->firstNode(), nullptr) << i;
  }
  EXPECT_EQ(picture(), before);
}

}  // namespace

namespace {

// Every committed seed of the cache file fuzzer loads into the fuzzer's own device (two views
// of the drawing with its two inserts, the blocks cache on) and the update after it ends: a
// file that once broke the load (a loaded insert letting go of the nodes of its contents while
// the model walked them) is among them.
TEST_F(CacheFileBlockTest, TheFuzzSeedsLoadAndShow) {
  const std::filesystem::path seeds =
      (std::filesystem::path(KX_TEST_DATA_DIR) / "../../../fuzz/seeds/fuzz_gs_cache_file")
          .lexically_normal();
  // Iterating over a folder that does not exist would throw, so the test stops here with the path
  // in the message.
  ASSERT_TRUE(std::filesystem::is_directory(seeds)) << seeds;
  m_inserts->first.attributes = {&m_inserts->attribute};
  m_fixture->list.children.push_back(&m_inserts->first);
  m_fixture->list.children.push_back(&m_inserts->second);
  int loaded = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Declared before the device so that it is destroyed after it, since the device's second view
    // draws into this sink. The bytes come earlier still, because the stream reads from them.
    KxLoggingGeometrySink secondSink{m_log};
    OdSmartPtr<OdGsBaseVectorizeDevice> device;
    auto& first = makeLoggingDevice<OdGsMetafileViewVectorizer>(device, &m_drawing.context, m_sink);
    OdGsViewPtr second = device->createView();
    device->addView(second.get());
    static_cast<LoggingView<OdGsMetafileViewVectorizer>&>(*second).connect(secondSink);
    device->setBlocksCache(true);
    first.add(&m_fixture->list, nullptr);
    second->add(&m_fixture->list, nullptr);
    OdStaticRxObject<OdFlatMemStream> stream;
    stream.init(static_cast<const void*>(bytes.data()), bytes.size());
    try {
      OdGsFilerPtr filer = odgsCreateFiler(&stream, false, &m_fixture->database);
      // The outcome of the load is not checked, because a seed may be one that is refused. What
      // counts is that the load and the update return.
      if (!filer.isNull()) device->loadDeviceState(*filer);
    } catch (const OdError&) {
    }
    device->setDrawingBudget(100000);
    device->update();
    // The picture is not compared, as a seed may hold any contents; clearing keeps the log from
    // growing over the seeds.
    m_log.lines.clear();
    ++loaded;
  }
  // An empty folder would otherwise pass without loading anything.
  EXPECT_GT(loaded, 0);
}

}  // namespace
