// The path branch tree: ordering of children, markers and the notifications.
#include <gtest/gtest.h>
#include <string>
#include "gs/GsPathBranch.h"

namespace {

// Writes each notification as a short text, so a test can compare both the kind and the order of
// events.
struct BranchLogReactor : GsPathBranchReactor {
  std::vector<std::string> log;
  void childAdded(GsPathBranch&, GsPathBranch&) override { log.push_back("child+"); }
  void childRemoved(GsPathBranch&, GsPathBranch&) override { log.push_back("child-"); }
  void markerAdded(GsPathBranch&, OdInt32 m) override {
    log.push_back("marker+" + std::to_string(m));
  }
  void markerRemoved(GsPathBranch&, OdInt32 m) override {
    log.push_back("marker-" + std::to_string(m));
  }
};

// The addresses are made up and point to no object, so keys built from them may be compared but
// never dereferenced.
GsPathBranch::Key transient(std::uintptr_t address) {
  return GsPathBranch::Key::transient(reinterpret_cast<const OdGiDrawable*>(address));
}
GsPathBranch::Key id(std::uintptr_t address) {
  return GsPathBranch::Key::id(reinterpret_cast<const OdDbStub*>(address));
}

TEST(PathBranch, MarkersAreASortedSetAndAnnounced) {
  auto reactor = std::make_shared<BranchLogReactor>();
  // Marker 0 here means no marker: the set checked below holds only 2 and 5, and the log has no
  // entry for 0.
  GsPathBranchPtr branch = GsPathBranch::createBranch(id(0x40), 0, reactor);
  EXPECT_FALSE(branch->hasMarker(5)) << "an empty branch has no marker";
  EXPECT_TRUE(branch->addMarker(5));
  EXPECT_FALSE(branch->addMarker(5));
  branch->addMarker(2);
  EXPECT_EQ(branch->markers(), (std::vector<OdInt32>{2, 5}));
  EXPECT_TRUE(branch->removeMarker(5));
  EXPECT_FALSE(branch->removeMarker(5));
  // Five add and remove calls leave three entries, since a repeated add or remove returns false
  // and notifies nobody. The log keeps call order, while the set is sorted.
  EXPECT_EQ(reactor->log, (std::vector<std::string>{"marker+5", "marker+2", "marker-5"}));
  EXPECT_EQ(GsPathBranch::createBranch(id(0)), nullptr) << "no branch for a null key";
  EXPECT_TRUE(GsPathBranch::createBranch(id(0x10), 7)->hasMarker(7));
}

TEST(PathBranch, TransientChildrenComeFirstEachGroupByAddress) {
  GsPathBranchPtr root = GsPathBranch::createBranch(id(1));
  // The id child is added first yet ends up last: the final order is T(0x10), T(0x20), T(0x30),
  // then id 0x20.
  root->childFor(id(0x20));
  root->childFor(transient(0x30));
  root->childFor(transient(0x10));
  GsPathBranch& inserted = root->childFor(transient(0x20));
  ASSERT_EQ(root->children().size(), 4u);
  EXPECT_EQ(root->children()[1].get(), &inserted) << "between T(0x10) and T(0x30)";
  EXPECT_EQ(root->findChild(id(0x20))->key().isId, true);
  EXPECT_NE(root->findChild(id(0x20)), root->findChild(transient(0x20)))
      << "same address, two kinds";
  EXPECT_EQ(&root->childFor(transient(0x20)), &inserted) << "found, not made again";
  EXPECT_EQ(root->findChild(id(0x99)), nullptr);

  // Only the very child is removed; another branch with the same key is not.
  GsPathBranchPtr lookalike = GsPathBranch::createBranch(transient(0x20));
  // Removal goes by the identity of the object, so an equal key is not enough.
  root->removeChild(*lookalike);
  EXPECT_EQ(root->children().size(), 4u);
  // The test holds no owning pointer to this child, so the reference is not used after the
  // removal.
  root->removeChild(inserted);
  EXPECT_EQ(root->children().size(), 3u);
}

TEST(PathBranch, PathsAddAndRemoveKeepingBranchesThatStillHoldSomething) {
  auto reactor = std::make_shared<BranchLogReactor>();
  GsPathBranchPtr root = GsPathBranch::createBranch(id(1), 0, reactor);
  // Both paths run through the same two branches and differ only in the leaf's marker, 3 against
  // 4.
  const std::vector<GsPathElement> a = {{id(0x100), 0}, {transient(0x200), 3}};
  const std::vector<GsPathElement> b = {{id(0x100), 0}, {transient(0x200), 4}};
  EXPECT_TRUE(odgsAddPath(*root, a));
  EXPECT_FALSE(odgsAddPath(*root, a)) << "nothing new";
  EXPECT_TRUE(odgsAddPath(*root, b));
  // Takes away marker 3 only. The leaf still holds 4, so it stays, and so does its parent, which
  // still has a child.
  EXPECT_TRUE(odgsRemovePath(*root, a));
  GsPathBranch* leaf = root->findChild(id(0x100))->findChild(transient(0x200));
  ASSERT_NE(leaf, nullptr) << "the branch keeps marker 4";
  EXPECT_EQ(leaf->markers(), std::vector<OdInt32>{4});
  // With marker 4 gone the leaf is empty and is removed, which empties its parent in turn. The
  // root remains, and the last event is a child removal because markers go before their branch.
  EXPECT_TRUE(odgsRemovePath(*root, b));
  EXPECT_TRUE(root->children().empty()) << "emptied branches go";
  EXPECT_EQ(reactor->log.back(), "child-");
}

}  // namespace
