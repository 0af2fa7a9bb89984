// The cache of live-section cuts: one cut per section and drawable path, failures remembered,
// persistent and transient sections apart.
#include <gtest/gtest.h>
#include "gi/section/OdGiSectionGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
class Drawable : public OdGiDrawable {
 public:
  OdDbStub* id = nullptr;
  bool resides = false;
  bool residesInDatabase() const override { return resides; }
  OdDbStub* objectIdOf() const override { return id; }
  void attachGsNode(OdGsCache*) override {}
  OdGsCache* attachedGsNode() const override { return nullptr; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override { return 0; }
  bool drawInWorldImpl(OdGiWorldDraw*) const override { return true; }
  void drawInViewportImpl(OdGiViewportDraw*) const override {}
};

class Manager : public OdGiSectionGeometryManager {
 public:
  bool succeed = true;
  bool failsTrying = false;  // a cut tried and not made, beside one the section misses
  mutable int cuts = 0;
  OdDbStub* findLiveSectionOfBlock(OdDbStub*, OdDbStub*& settings) const override {
    settings = nullptr;
    return nullptr;
  }
  OdGiDrawablePtr makeLiveSectionObject(OdRxObject*, const std::vector<OdGePoint3d>&,
                                        const OdGeVector3d&, std::optional<double>,
                                        std::optional<double>) const override {
    return OdGiDrawablePtr();
  }
  bool hasLiveFlag(const OdGiDrawable*) const override { return false; }
  OdDbStub* ownerBlockOf(OdDbStub*) const override { return nullptr; }
  bool cutDrawable(const OdGiDrawable*, const OdGiDrawable*, const OdGeMatrix3d&,
                   OdGiSectionCutRecord& record) const override {
    ++cuts;
    record.foregroundValueA = cuts;
    record.cutFailed = failsTrying;
    return succeed;
  }
  int sideOfSectionPlanes(const OdGiDrawable*, const OdGeExtents3d&) const override { return -2; }
};

OdDbStub* fakeId(std::uintptr_t n) { return reinterpret_cast<OdDbStub*>(n * 16); }

struct Fixture {
  OdStaticRxObject<Manager> manager;
  OdStaticRxObject<Drawable> section, entity;
  OdGiSectionGeometryMapPtr map = manager.makeCutCache();
  OdGiDrawableDesc block, leaf;
  Fixture() {
    section.id = fakeId(1);
    section.resides = true;
    block.persistId = fakeId(2);
    leaf.persistId = fakeId(3);
    leaf.pParent = &block;
  }
  const OdGiSectionCutRecord* cut(const OdGiDrawable& s, const OdGiDrawableDesc& path,
                                  const OdGeMatrix3d& transform = OdGeMatrix3d::kIdentity) {
    return map->cutPiecesFor(&s, &path, &entity, transform);
  }
};

TEST(SectionGeometryMapTest, CutsEachPathOnce) {
  Fixture f;
  const OdGiSectionCutRecord* first = f.cut(f.section, f.leaf);
  ASSERT_TRUE(first);
  EXPECT_EQ(first, f.cut(f.section, f.leaf));
  EXPECT_EQ(1, f.manager.cuts);
  // The same leaf on another path is another key; a root leaf is keyed by its id alone.
  OdGiDrawableDesc otherBlock, sameLeaf;
  otherBlock.persistId = fakeId(4);
  sameLeaf.persistId = f.leaf.persistId;
  sameLeaf.pParent = &otherBlock;
  EXPECT_NE(first, f.cut(f.section, sameLeaf));
  OdGiDrawableDesc root;
  root.persistId = f.leaf.persistId;
  EXPECT_NE(first, f.cut(f.section, root));
  EXPECT_EQ(3, f.manager.cuts);
  f.map->dropAll();
  EXPECT_TRUE(f.cut(f.section, f.leaf));
  EXPECT_EQ(4, f.manager.cuts);
}

TEST(SectionGeometryMapTest, APathDrawnUnderAnotherTransformIsCutAgain) {
  // The cells of a multiple insert draw one path, each under its own transform.
  Fixture f;
  OdGeMatrix3d cell;
  cell.setTranslation(OdGeVector3d(10, 0, 0));
  const OdGiSectionCutRecord* first = f.cut(f.section, f.leaf);
  const OdGiSectionCutRecord* second = f.cut(f.section, f.leaf, cell);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, f.cut(f.section, f.leaf, cell));
  EXPECT_EQ(2, f.manager.cuts);
}

TEST(SectionGeometryMapTest, AFailedCutIsRememberedAndALeafWithoutIdIsNotKept) {
  Fixture f;
  f.manager.succeed = false;
  EXPECT_FALSE(f.cut(f.section, f.leaf));
  EXPECT_FALSE(f.cut(f.section, f.leaf));
  EXPECT_EQ(1, f.manager.cuts);
  OdGiDrawableDesc noId;
  noId.pParent = &f.block;
  f.manager.succeed = true;
  EXPECT_FALSE(f.cut(f.section, noId));
  EXPECT_EQ(1, f.manager.cuts);
}

// A cut tried and not made comes back, remembered, as a record without pieces, so that the
// drawing can tell the entity was drawn whole.
TEST(SectionGeometryMapTest, ACutTriedAndNotMadeComesBackMarked) {
  Fixture f;
  f.manager.succeed = false;
  f.manager.failsTrying = true;
  const OdGiSectionCutRecord* failed = f.cut(f.section, f.leaf);
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->cutFailed);
  EXPECT_TRUE(failed->background.empty() && failed->boundary.empty());
  EXPECT_EQ(failed, f.cut(f.section, f.leaf));
  EXPECT_EQ(1, f.manager.cuts);
}

TEST(SectionGeometryMapTest, PersistentAndTransientSectionsKeepApart) {
  Fixture f;
  // A transient section whose address might equal a persistent section's id value.
  OdStaticRxObject<Drawable> transient;
  const OdGiSectionCutRecord* persistent = f.cut(f.section, f.leaf);
  const OdGiSectionCutRecord* other = f.cut(transient, f.leaf);
  ASSERT_TRUE(persistent);
  ASSERT_TRUE(other);
  EXPECT_NE(persistent, other);
  EXPECT_EQ(2, f.manager.cuts);
}
}  // namespace
