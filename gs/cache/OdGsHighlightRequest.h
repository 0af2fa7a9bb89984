// One highlighting request of a drawable path, worked through the nodes on the path: the node at
// its end takes the highlight (or the markers), a node the path only passes through keeps the
// rest of the path as its highlight branch, and the list at its head counts what it holds
// highlighted. What changed is kept, so that the model redraws only that.
#pragma once

#include <vector>
#include "platform/kernel/OdTypes.h"

class GsPathBranch;
class OdGiPathNode;
class OdGsBaseModel;
class OdGsNode;

class HighlightRequest {
 public:
  HighlightRequest(OdGsBaseModel& model, bool on) : m_model(model), m_on(on) {}

  // Takes the path, outermost element first; answers whether the highlight state of the node
  // reached changed.
  bool process(const std::vector<const OdGiPathNode*>& elements);

  OdGsNode* endNode() const { return m_endNode; }
  // The node kind of the end node; 1 for a list.
  int endKind() const { return m_endKind; }
  bool markersChanged() const { return m_markersChanged; }
  bool highlightStateChanged() const { return m_stateChanged; }

 private:
  using Elements = std::vector<const OdGiPathNode*>;
  bool processElement(const Elements& elements, std::size_t index);
  bool processContainer(const Elements& elements, OdGsNode& node, bool last);
  // The node takes the marker (0: the whole node); true when its markers changed.
  bool highlightNode(OdGsNode& node, OdInt32 marker);
  // The node keeps the path below it (the first element is the node's own); true when its
  // highlight state changed.
  bool applyBranch(OdGsNode& node, const Elements& path);
  void addBelow(GsPathBranch* branch, const Elements& path, std::size_t from);
  void removeBelow(GsPathBranch& branch, const Elements& path, std::size_t from);
  bool isBlockNodeOf(const OdGiPathNode& element) const;

  OdGsBaseModel& m_model;
  bool m_on;
  OdGsNode* m_endNode = nullptr;
  int m_endKind = -1;
  bool m_markersChanged = false;
  bool m_stateChanged = false;
};
