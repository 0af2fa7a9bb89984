// Inserts cached as block reference nodes saved into the cache file and restored into another
// device: the block nodes, the inserts, their attributes and the contents they keep (a list of
// their own, a copy shared between inserts, the cells of a multiple insert) come back linked,
// the restored device shows the same picture with the nodes it read, and damaged block records
// are refused or left out, never followed into a circle.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include "CacheFileTestSupport.h"
#include "GsLoggingDevice.h"
#include "GsVectorizerEnvironment.h"
#include "gs/OdDbBaseDatabasePE.h"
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

class CfbBlockRefs : public OdStaticRxObject<OdDbBaseBlockRefPE> {
 public:
  std::set<const OdRxObject*> inserts, minserts, attributes;
  OdDbStub* insertedBlockId(const OdRxObject*) const override { return nullptr; }
  void insertionTransform(OdGeMatrix3d& xform, const OdRxObject*) const override {
    xform = OdGeMatrix3d();
  }
  bool isAttribute(const OdRxObject* object) const override { return attributes.count(object); }
  bool isBlockReference(const OdRxObject* object) const override {
    return inserts.count(object) || minserts.count(object);
  }
  bool isMInsert(const OdRxObject* object) const override { return minserts.count(object); }
  bool isPlainBlockReference(const OdRxObject* object) const override {
    return inserts.count(object);
  }
  OdRxIteratorPtr makeAttributeIterator(const OdRxObject*, bool) const override {
    return OdRxIteratorPtr();
  }
};

// An insert at `at`, or a grid of `columns` cells, drawing its block then its attributes.
class CfbInsert : public KxLinkedDrawable<KxTestBlockRef> {
 public:
  const OdGiDrawable* block = nullptr;
  std::vector<const OdGiDrawable*> attributes;
  int columns = 0;  // a multiple insert when above 0
  bool residesInDatabase() const override { return true; }
  bool drawInWorldImpl(OdGiWorldDraw* wd) const override {
    OdGiWorldGeometry& geometry = wd->worldGeometry();
    geometry.beginModelTransform(transform);
    for (int column = 0; column < std::max(columns, 1); ++column) {
      geometry.beginModelTransform(OdGeMatrix3d::translation(OdGeVector3d(column * 4.0, 0, 0)));
      geometry.drawNested(block);
      geometry.endModelTransform();
    }
    geometry.endModelTransform();
    if (attributes.empty()) return true;
    geometry.openAttributesSegment();
    for (const OdGiDrawable* attribute : attributes) geometry.drawNested(attribute);
    return true;
  }
};

// A vectorizer that plays cached contents under other placements: inserts share copies.
class CfbPlacingVectorizer : public OdGsMetafileViewVectorizer {
 public:
  bool playsCachedContentsPlaced() const override { return true; }
};

enum class CfbKind { kPlain, kAttributes, kShared, kMInsert };

class CacheFileBlockTest : public GsVectorizerEnvironment {
 protected:
  void SetUp() override {
    GsVectorizerEnvironment::SetUp();
    m_fixture = std::make_unique<KxCacheFileDrawing>(m_drawing, m_log);
    m_registration = std::make_unique<KxHandleDatabaseRegistration>(m_fixture->pe);
    OdGiDrawable::desc()->addX(OdDbBaseBlockRefPE::desc(), &m_refs);
    add(m_block);
    m_block.children = {m_fixture->lines[0].get(), m_fixture->lines[1].get()};
    add(m_attribute);
    m_refs.attributes.insert(&m_attribute);
    for (auto* insert : {&m_first, &m_second}) {
      add(*insert);
      insert->block = &m_block;
    }
    m_second.transform = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
  }
  void TearDown() override {
    m_device.release();
    OdGiDrawable::desc()->delX(OdDbBaseBlockRefPE::desc());
    m_registration.reset();
    m_fixture.reset();
    GsVectorizerEnvironment::TearDown();
  }
  void add(KxTestDrawableBase& drawable) {
    drawable.id = m_drawing.newId();
    m_fixture->pe.ids.push_back(drawable.id);
    m_drawing.context.drawables[drawable.id] = &drawable;
  }
  // The list shows the lines and the inserts of `kind`.
  void arrange(CfbKind kind) {
    m_kind = kind;
    auto& shown = m_fixture->list.children;
    shown.resize(3);  // the lines
    shown.push_back(&m_first);
    m_refs.inserts = {&m_first};
    if (kind == CfbKind::kAttributes) m_first.attributes = {&m_attribute};
    if (kind == CfbKind::kShared) {
      shown.push_back(&m_second);
      m_refs.inserts.insert(&m_second);
    }
    if (kind == CfbKind::kMInsert) {
      m_first.columns = 3;
      m_first.attributes = {&m_attribute};
      m_refs.inserts.clear();
      m_refs.minserts = {&m_first};
    }
  }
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
  std::vector<std::string> picture() {
    m_log.lines.clear();
    m_device->update();
    EXPECT_EQ(m_device->lastUpdateError(), "");
    return m_log.lines;
  }
  OdGsBaseModel* model() const {
    auto* view = static_cast<OdGsViewImpl*>(m_device->viewAt(0));
    return view->rootDrawables().empty()
               ? nullptr
               : dynamic_cast<OdGsBaseModel*>(view->rootDrawables().front().model.get());
  }
  std::vector<std::size_t> nodeCounts() const {
    return {model()->nodeCount(OdGsNode::kBlockNode), model()->nodeCount(OdGsNode::kEntityNode)};
  }
  std::vector<OdUInt8> save(std::vector<std::string>& shown) {
    makeDevice(true);
    shown = picture();
    m_saved = nodeCounts();
    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    OdGsFilerPtr filer = odgsCreateFiler(stream.get(), true, &m_fixture->database);
    filer->setWriteSectionEnabled(12, false);
    filer->setWriteSectionEnabled(13, false);
    EXPECT_TRUE(m_device->saveDeviceState(*filer));
    m_device.release();
    return streamBytes(*stream);
  }
  OdResult load(const std::vector<OdUInt8>& bytes) {
    makeDevice(false);
    OdGsFilerPtr filer = odgsCreateFiler(streamOf(bytes).get(), false, &m_fixture->database);
    try {
      return m_device->loadDeviceState(*filer) ? eOk : eInvalidDrawing;
    } catch (const OdError& error) {
      return error.code();
    }
  }
  OdGsBlockReferenceNode* node(const CfbInsert& insert) const {
    return dynamic_cast<OdGsBlockReferenceNode*>(static_cast<OdGsNode*>(insert.node));
  }

  std::unique_ptr<KxCacheFileDrawing> m_fixture;
  std::unique_ptr<KxHandleDatabaseRegistration> m_registration;
  CfbBlockRefs m_refs;
  OdStaticRxObject<ResidentList> m_block;
  OdStaticRxObject<ResidentLine> m_attribute{4, 9.0};
  OdStaticRxObject<CfbInsert> m_first, m_second;
  KxLoggingGeometrySink m_sink{m_log};
  OdSmartPtr<OdGsBaseVectorizeDevice> m_device;
  CfbKind m_kind = CfbKind::kPlain;
  std::vector<std::size_t> m_saved;
};

TEST_F(CacheFileBlockTest, InsertsComeBackLinkedAndShowTheSamePictureWithTheNodesRead) {
  const struct {
    CfbKind kind;
    const char* what;
  } cases[] = {{CfbKind::kPlain, "plain"},
               {CfbKind::kAttributes, "attributes"},
               {CfbKind::kShared, "shared copy"},
               {CfbKind::kMInsert, "multiple insert"}};
  for (const auto& c : cases) {
    arrange(c.kind);
    std::vector<std::string> before;
    const std::vector<OdUInt8> bytes = save(before);
    ASSERT_FALSE(before.empty()) << c.what;
    ASSERT_EQ(load(bytes), eOk) << c.what;
    ASSERT_NE(model(), nullptr) << c.what;
    // A multiple insert's cells make their attributes again.
    if (c.kind != CfbKind::kMInsert) {
      EXPECT_EQ(nodeCounts(), m_saved) << c.what;
    }
    OdGsBlockReferenceNode* first = node(m_first);
    ASSERT_NE(first, nullptr) << c.what;
    EXPECT_EQ(first->isMInsert(), c.kind == CfbKind::kMInsert) << c.what;
    ASSERT_NE(first->blockNode(), nullptr) << c.what;
    EXPECT_EQ(first->blockNode()->blockId(), m_block.id) << c.what;
    EXPECT_EQ(model()->findBlockNode(m_block.id), first->blockNode()) << c.what;
    EXPECT_TRUE(first->blockNode()->references().count(first)) << c.what;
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
      const auto* own = dynamic_cast<OdGsSharedReferenceImpl*>(first->implementation());
      const auto* other = dynamic_cast<OdGsSharedReferenceImpl*>(node(m_second)->implementation());
      ASSERT_TRUE(own && other);
      ASSERT_NE(own->definition(), nullptr);
      EXPECT_EQ(own->definition(), other->definition()) << "one copy, written once";
      EXPECT_EQ(first->blockNode()->definitionCount(), 1u);
    }
    EXPECT_EQ(picture(), before) << c.what;
    EXPECT_EQ(nodeCounts(), m_saved) << c.what << ": the nodes read served the update";
    m_device.release();
    m_first.attributes.clear();
    m_first.columns = 0;
    m_refs.minserts.clear();
  }
}

// CfbSection offsets of a file, by code, with the word after the section's pointer.
struct CfbSection {
  std::size_t offset;
  OdUInt32 key;
  OdUInt32 type;
};
OdUInt32 cfbWordAt(const std::vector<OdUInt8>& bytes, std::size_t at) {
  OdUInt32 word = 0;
  std::memcpy(&word, bytes.data() + at, 4);
  return word;
}
void cfbPutWord(std::vector<OdUInt8>& bytes, std::size_t at, OdUInt32 word) {
  std::memcpy(bytes.data() + at, &word, 4);
}
std::vector<CfbSection> cfbSections(const std::vector<OdUInt8>& bytes, OdUInt32 code,
                                    OdUInt32 maxType) {
  std::vector<CfbSection> found;
  for (std::size_t at = 20; at + 16 <= bytes.size(); ++at) {
    const OdUInt32 length = cfbWordAt(bytes, at + 4);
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
  const std::vector<CfbSection> impls = cfbSections(good, 14, 3);
  for (const CfbSection& impl : impls) {
    if (impl.type == 1) own = &impl;
    if (impl.type == 2) definition = &impl;
    if (impl.type == 3 && !shared) shared = &impl;
  }
  ASSERT_TRUE(own && definition && shared) << impls.size();
  OdUInt32 insertKey = 0;
  for (const CfbSection& node : cfbSections(good, 9, 8))
    if (node.type == 7 && !insertKey) insertKey = node.key;
  ASSERT_NE(insertKey, 0u);
  // After code, length, pointer and kind: the record's first link.
  constexpr std::size_t kLinkAt = 16;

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
    std::vector<OdUInt8> bytes = good;
    c.damage(bytes);
    EXPECT_EQ(load(bytes), c.expected) << c.what;
    EXPECT_EQ(picture(), before) << c.what << ": the inserts draw again what they cannot trust";
    m_device.release();
  }
}

}  // namespace
