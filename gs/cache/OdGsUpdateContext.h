// What one regeneration or display pass carries from node to node: the vectorizer and its view,
// and, while regenerating, the viewport dependencies, extents and lineweight gathered so far.
#pragma once

#include <vector>
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdTypes.h"

class OdDbStub;
class OdGsBaseVectorizer;
class OdGsEntityNode;
class OdGsViewImpl;

class OdGsUpdateContext {
 public:
  OdGsUpdateContext(OdGsBaseVectorizer& vectorizer, OdGsViewImpl& view)
      : m_vectorizer(vectorizer), m_view(view) {}
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }
  OdGsViewImpl& view() const { return m_view; }
  // The view's local id in the model being regenerated, and the stamp of its projection there
  // (the model's projection table): recordings with another stamp are stale.
  void setViewport(int viewportId, OdUInt32 projectionStamp) {
    m_viewportId = viewportId;
    m_projectionStamp = projectionStamp;
  }
  int viewportId() const { return m_viewportId; }
  OdUInt32 projectionStamp() const { return m_projectionStamp; }
  // The viewport id whose recordings, kept aside over a layout switch, serve this viewport as
  // they are (same projection, same frozen layers); -1 for none.
  void setSetAsideSource(int viewportId) { m_setAsideSource = viewportId; }
  int setAsideSource() const { return m_setAsideSource; }
  // Reused by every recording of the pass for the layers and blocks it meets.
  std::vector<OdDbStub*>& layerScratch() { return m_layerScratch; }
  std::vector<OdDbStub*>& blockScratch() { return m_blockScratch; }

  // Starts gathering for one container's list.
  void resetAccumulation();
  // Takes in a regenerated node: its viewport dependencies, extents and lineweight.
  void mergeNode(const OdGsEntityNode& node);
  // Takes in the box of an entity measured without a node.
  void mergeExtents(const OdGeExtents3d& box) { m_extents.addExt(box); }
  OdUInt32 awareFlags() const { return m_awareFlags; }
  void addAwareFlags(OdUInt32 flags) { m_awareFlags |= flags; }
  const OdGeExtents3d& extents() const { return m_extents; }
  int maxLineweight() const { return m_maxLineweight; }
  // Nodes whose drawing failed in this pass; their viewport stays invalid so they are retried.
  void noteFailedNode() { ++m_failedNodes; }
  int failedNodes() const { return m_failedNodes; }

 private:
  OdGsBaseVectorizer& m_vectorizer;
  OdGsViewImpl& m_view;
  int m_viewportId = -1;
  OdUInt32 m_projectionStamp = 0;
  int m_setAsideSource = -1;
  std::vector<OdDbStub*> m_layerScratch;
  std::vector<OdDbStub*> m_blockScratch;
  OdUInt32 m_awareFlags = 0;
  OdGeExtents3d m_extents;
  int m_maxLineweight = 0;
  int m_failedNodes = 0;
};

// One display pass of one vectorizer over the cache.
class OdGsDisplayContext {
 public:
  // `drawsDirectly`: the vectorizer keeps no recordings, so nodes draw their drawables instead.
  OdGsDisplayContext(OdGsBaseVectorizer& vectorizer, bool drawsDirectly)
      : m_vectorizer(vectorizer), m_drawsDirectly(drawsDirectly) {}
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }
  bool drawsDirectly() const { return m_drawsDirectly; }

 private:
  OdGsBaseVectorizer& m_vectorizer;
  bool m_drawsDirectly;
};
