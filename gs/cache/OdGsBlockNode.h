// The cache node of a block definition: where the inserts of one block meet. Inserts cached as
// block reference nodes join the block's set of references, so that a change of the block
// reaches each of them; inserts cached as plain entities hold the block's contents in their own
// recordings and name the node among what those recordings depend on. Either way a change
// inside the block drops exactly what drew it, nested blocks included.
#pragma once

#include <atomic>
#include <map>
#include <set>
#include "gs/cache/OdGsNode.h"
#include "gs/cache/OdGsSharedReferenceImpl.h"
#include "platform/kernel/OdMutex.h"

class OdGsBlockReferenceNode;
class OdRxObject;

class OdGsBlockNode : public OdGsNode {
 public:
  enum BlockFlags : OdUInt32 {
    // The block's drawing is being unloaded: the node goes when its last insert leaves it.
    kBlockMarkedForRelease = 0x80,
    // Whether the block shows an external drawing has been asked since the node was made, or
    // since that drawing was unloaded (a drawing loaded again is watched again).
    kBlockExternalChecked = 0x100,
  };

  OdGsBlockNode(OdGsBaseModel* model, OdDbStub* blockId);
  ~OdGsBlockNode() override;

  int nodeKind() const override { return kBlockNode; }
  // A block node draws nothing and has no extents.
  bool extents(OdGeExtents3d&) const override { return false; }
  // Without a view: the block changed. Every insert bound to it drops its drawing (and with a
  // parent list, the list's viewports become invalid), and so does every recording that drew
  // the block; inserts of this block that stand in other blocks carry the change on to them.
  // A view changes nothing the block holds.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  // Cuts every insert loose (each forgets this node) and empties the set.
  void releaseChildren() override;
  bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;
  bool afterLoad(OdGsFiler& filer) override;

  void addReference(OdGsBlockReferenceNode* reference);
  // When the last insert leaves a node marked for release, the model destroys the node.
  void removeReference(OdGsBlockReferenceNode* reference);
  const std::set<OdGsBlockReferenceNode*>& references() const { return m_references; }

  // While suspended, inserts of the block do not share one cached copy of its contents. Turning
  // it on when it is on (or off when off) changes nothing; turning it on lets go of every
  // copy.
  void suspendSharing(bool on);

  // ---- copies of the contents shared between inserts ----
  // The copy for inserts that draw the block as `key` says, made empty on first need.
  OdGsSharedRefDefinitionPtr findOrCreateDefinition(const BlockSharingKey& key);
  // The block keeps the copy no more (it is marked so: its holders choose again).
  void removeDefinition(const OdGsSharedRefDefinition* definition);
  bool keyOfDefinition(const OdGsSharedRefDefinition* definition, BlockSharingKey& key) const;
  // Every copy is emptied and dropped.
  void releaseDefinitions();
  std::size_t definitionCount() const { return m_definitions.size(); }
  bool isSharingSuspended() const { return m_sharingSuspended.load() != 0; }
  OdUInt32 sharingSuspendedCount() const { return m_sharingSuspended.load(); }

  OdDbStub* blockId() const { return m_blockId; }
  // The loaded external drawing the block shows, or null. Compared, never opened.
  const OdRxObject* externalDatabase() const { return m_externalDatabase; }
  void setExternalDatabase(const OdRxObject* database) { m_externalDatabase = database; }

 private:
  OdDbStub* m_blockId;
  const OdRxObject* m_externalDatabase = nullptr;
  // Ordered by address, as every walk over the inserts must be repeatable.
  std::set<OdGsBlockReferenceNode*> m_references;
  // Inserts on several threads of a parallel regeneration join and leave the set, and find
  // their copies, at once; held only while the kernel counts two threads or more.
  OdMutex m_lock;
  OdMutex* lockIfShared();
  std::atomic<OdUInt32> m_sharingSuspended{0};
  std::map<BlockSharingKey, OdGsSharedRefDefinitionPtr> m_definitions;
};
