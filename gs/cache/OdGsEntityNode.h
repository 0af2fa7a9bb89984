// The cache node of one entity: what its drawable drew for each viewport, kept as a recording
// that display plays again, with the drawable's extents, and the link of the container's list.
#pragma once

#include <vector>
#include "gi/OdGiGeometryMetafile.h"
#include "gs/cache/OdGsNode.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGsEntityNode : public OdGsNode {
 public:
  enum EntityFlags : OdUInt32 {
    kEntityNoDisplay = 0x20,
    kEntityExtentsValid = 0x80,
    kEntityInWorkset = 0x200,
    kEntityInList = 0x800,
    kEntityReordered = 0x2000,
    kEntityRegenEachUpdate = 0x1000,
    kEntityExtentsUnbounded = 0x8000,  // some coordinate lies outside (-1e10, 1e10)
    kEntityPendingRemoval = 0x40000,
    // The drawable does not keep the link to its node, so nothing but a list finds the node:
    // the node goes when the list is emptied instead of piling up in the model.
    kEntityUnfindable = 0x200000,
  };

  OdGsEntityNode(OdGsBaseModel* model, const OdGiDrawable* drawable, bool attach);

  int nodeKind() const override { return kEntityNode; }
  bool extents(OdGeExtents3d& out) const override;
  void invalidate(OdGsContainerNode* parent, OdGsViewImpl* view, OdUInt32 mask) override;
  void forgetViewport(int viewportId) override;
  void regenerate(OdGsUpdateContext& ctx, OdGsContainerNode* parent) override;
  void display(OdGsDisplayContext& ctx) override;
  bool extentsInView(const OdGsViewImpl* view, OdGeExtents3d& out) const override;
  int maxLineweight() const override { return m_maxLineweight; }

  OdGsEntityNode* nextEntity() const { return m_next; }
  void setNextEntity(OdGsEntityNode* next) { m_next = next; }
  // Whether a current recording serves the viewport.
  bool hasMetafile(int viewportId) const;
  // How many times the drawable was recorded; a node that is found up to date records nothing.
  int recordCount() const { return m_recordCount; }

 private:
  // A recording with the projection it was made under: it is played in device coordinates, so
  // it only serves a view whose world-to-device mapping and render mode are still the same.
  struct ViewportRecording {
    OdGiGeometryMetafilePtr metafile;
    OdGeMatrix3d worldToDevice;
    int renderMode = 0;
  };
  const ViewportRecording* recordingFor(int viewportId) const;
  bool isCurrent(const ViewportRecording& rec, const OdGsViewImpl& view) const;
  void record(OdGsUpdateContext& ctx, int viewportId);
  void refreshExtents(const OdGiDrawable& drawable);

  OdGsEntityNode* m_next = nullptr;
  OdGeExtents3d m_extents;
  std::vector<ViewportRecording> m_recordings;  // indexed by the model's local viewport id
  int m_maxLineweight = 0;
  int m_recordCount = 0;
};
