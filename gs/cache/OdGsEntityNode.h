// The cache node of one entity: what its drawable drew for each viewport, kept as a recording
// that display plays again, with the drawable's extents, the layers the drawing met, and the
// link of the container's list. A model keeps a million of these for a large drawing, so the
// node holds the first viewport's recording and one layer in place and only the rare rest apart.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gs/OdSiShape.h"
#include "gs/cache/OdGsNode.h"
#include "platform/ge/OdGeExtents3d.h"

class GsPathBranch;
class OdGsBaseVectorizer;
class OdGsUpdateManager;
struct OdGsEntityBox;

// The node is itself what the container's spatial index holds: no entry object per entity.
class OdGsEntityNode : public OdGsNode, public OdSiEntity {
 public:
  enum EntityFlags : OdUInt32 {
    kEntityNoDisplay = 0x20,
    // A node not displayed that selections still look at.
    kEntitySelectWhenHidden = 0x40,
    kEntityExtentsValid = 0x80,
    kEntityInWorkset = 0x200,
    // The drawable's kind does not allow drawing it on another thread than the first.
    kEntitySingleThread = 0x400,
    kEntityInList = 0x800,
    kEntityReordered = 0x2000,
    kEntityRegenEachUpdate = 0x1000,
    // The device's update manager did not admit the node's recording: display passes it over.
    kEntityNotAdmitted = 0x4000,
    kEntityExtentsUnbounded = 0x8000,  // some coordinate lies outside (-1e10, 1e10)
    // The last selection pass drew nothing of the node.
    kEntityNotSelected = 0x10000,
    // Selections pass over the node (and only mark it not selected).
    kEntityNotSelectable = 0x20000,
    kEntityPendingRemoval = 0x40000,
    // The drawable does not keep the link to its node, so nothing but a list finds the node:
    // the node goes when the list is emptied instead of piling up in the model.
    kEntityUnfindable = 0x200000,
    // The last recording drew a solid that a live section would cut, had one met it: a section
    // set, moved or turned on may change it.
    kEntitySectionable = 0x1000000,
    // The last recording drew what a live section made of a solid (its pieces, or the whole
    // solid when its cut failed): the section moved or gone, it must be drawn again.
    kEntitySectioned = 0x2000000,
  };
  // Bits 26 to 30: the largest lineweight of the last recording (maxLineweight), kept as its
  // place among the standard lineweights; a field more would not fit the node's allocation.
  static constexpr int kLineweightShift = 26;
  static constexpr OdUInt32 kLineweightBits = 0x1Fu << kLineweightShift;

  class MetafileEx;

  OdGsEntityNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach);
  ~OdGsEntityNode() override;

  int nodeKind() const override { return kEntityNode; }
  // Also the answer to the spatial index: no extents for an unbounded entity, which is always
  // shown.
  bool extents(OdGeExtents3d& out) const override;
  // With a view, only a change the recording depends on drops it: a change of the view's frozen
  // layers keeps the recordings that met none of the layers that changed.
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override;
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;
  void display(OdGsDisplayContext& ctx) override;
  bool extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const override;
  // The largest lineweight the last recording met where no model-space lineweight widened its
  // extents (0 for none, or when nothing was recorded): what a redraw of its area must add in
  // device units. A value between the standard lineweights reads as the next larger one.
  int maxLineweight() const override;
  // Unhighlighting, or highlighting as a whole, lets the highlighted sub-paths go.
  void highlight(bool on, bool whole) override;
  // The sub-paths and markers highlighted below the node; null when none.
  GsPathBranch* highlightBranch() const;
  void setHighlightBranch(std::shared_ptr<GsPathBranch> branch);
  // The node's part of a selection: its drawable is drawn into the vectorizer's selection
  // conveyor (its recording played instead where the vectorizer selects with recorded geometry).
  void select(OdGsBaseVectorizer& vectorizer);
  // Whether the node caches an insert apart from its block's contents (a block reference node).
  virtual bool isReferenceNode() const { return false; }
  // No lineweight is measured while recording: 0, as the base node answers.

  OdGsEntityNode* nextEntity() const { return m_next; }
  void setNextEntity(OdGsEntityNode* next) { m_next = next; }
  // Whether a recording is kept for the viewport (current or not).
  bool hasMetafile(int viewportId) const;
  // How many times the drawable was recorded, when the model counts recordings (else 0); a node
  // that is found up to date records nothing.
  int recordCount() const;
  // Whether some recording depends on the node: a layer it was drawn on, a block it drew.
  bool dependsOn(const OdGsNode* node) const;
  bool dependsOnAnyLayer(const std::vector<OdDbStub*>& layerIds) const;

  // Hands the viewport's recording to the device's update manager: without priority, or ranked
  // by where the entity lies in the view. False, and nothing queued, without a recording made
  // under the manager.
  bool queueUpdate(int viewportId, OdGsUpdateManager& manager, bool unprioritized,
                   const OdGsViewImpl& view);

  // ---- recordings kept aside over a layout switch ----
  // Moves every viewport's recording aside, where regeneration finds it again instead of
  // recording anew; answers how many were kept. What was kept aside before goes.
  int setAsideMetafiles();
  void dropSetAsideMetafiles();
  bool hasSetAsideMetafiles() const;
  // Takes the recording kept aside for `fromViewportId` as the current one of `toViewportId`;
  // false when none was kept for it. The kept one stays, for the next switch back.
  bool reuseSetAside(int fromViewportId, int toViewportId);

  // ---- the graphics cache file (gs/cache/filer/) ----
  bool saveState(OdGsFiler& filer, OdGsBaseVectorizer* context) const override;
  bool loadState(OdGsFiler& filer, OdGsBaseVectorizer* context) override;

 protected:
  // The entity's part of its record, after the common one (lights share it).
  bool saveEntityRecord(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  bool loadEntityRecord(OdGsFiler& filer, OdGsBaseVectorizer* context);
  // The viewport id display plays the recordings of; -1 when there is nothing to play: the node
  // is not shown, the view is gone, or the vectorizer keeps no recordings (the drawable is then
  // drawn here instead).
  int viewportToDisplay(OdGsDisplayContext& ctx);
  // What a drawing of the drawable tells the node about itself: whether it must be drawn at
  // every update, and its extents (the drawable's own; no lineweight).
  void refreshExtents(const OdGiDrawable& drawable);
  // What the vectorizer's extents accumulator measured of a recording, when it measured
  // anything: it stands in for the drawable's own extents.
  void takeMeasuredExtents(const OdGeExtents3d& extents, int maxLineweight);
  void setMaxLineweight(int lineweight);
  void noteDependency(OdGsNode* node);
  void forgetDependencies();
  // The recording kept for the viewport; null for none. A recording is played in device
  // coordinates: the container drops its entities' recordings when the viewport's projection
  // changes, so that a recording kept is one made under the current projection.
  const OdGiGeometryMetafile* metafileFor(int viewportId) const;

 private:
  // What few nodes need: the recordings of viewports past the first, and more than one layer
  // or block to depend on.
  struct Extras {
    OdGsNode* firstDependency = nullptr;
    std::vector<OdGiGeometryMetafilePtr> recordings;  // entry i serves local id i + 1
    std::vector<OdGsNode*> dependencies;
    OdGeExtents3d unboundedBox;  // kept as it came, for the rare entity that reaches that far
    struct SetAside {
      int viewportId;
      OdGiGeometryMetafilePtr metafile;
    };
    std::vector<SetAside> setAside;
    std::shared_ptr<GsPathBranch> highlightBranch;  // few nodes are highlighted at a time
    int maxLineweight = 0;                          // one beyond the standard lineweights
  };
  // The first dependency, or the extras (marked by the low bit) that hold it: most nodes have
  // one layer and nothing else, and a word less keeps the node in its allocation size.
  Extras* extrasIfAny() const {
    return (m_dependencyOrExtras & 1u) ? reinterpret_cast<Extras*>(m_dependencyOrExtras - 1u)
                                       : nullptr;
  }
  OdGsNode* firstDependency() const;
  void setFirstDependency(OdGsNode* node);
  OdGiGeometryMetafilePtr& slotFor(int viewportId);
  Extras& extras();
  void keepRecording(int viewportId, OdGiGeometryMetafilePtr metafile);
  void dropRecording(int viewportId);
  void dropAllRecordings();
  void record(OdGsUpdateContext& ctx, int viewportId);
  bool saveMetafiles(OdGsFiler& filer, OdGsBaseVectorizer* context) const;
  bool loadMetafiles(OdGsFiler& filer, OdGsBaseVectorizer* context);
  void takeLoadedExtents(const OdGeExtents3d& extents);
  void keepBox(const OdGsEntityBox& box);

  // Laid out to fit 88 bytes, the largest request served by a 96-byte allocation.
  OdGsEntityNode* m_next = nullptr;
  // The extents in single precision, rounded outward: what they serve (culling, the merged
  // extents of a list) only needs a box that holds the entity. Bounded extents only, whose
  // coordinates a float holds.
  float m_box[6] = {0, 0, 0, 0, 0, 0};
  OdGiGeometryMetafilePtr m_firstMetafile;  // local viewport id 0
  std::uintptr_t m_dependencyOrExtras = 0;
};
