// What a view's cache holds within a shape: the entities of its lists whose boxes meet the
// shape and, through the inserts cached by block reference nodes, the entities of their
// blocks' contents and their attributes, each reported with the inserts it was reached through.
// With the blocks cache off an insert is one entity of its list and is reported itself.
#pragma once

#include <vector>
#include "gs/OdSiShape.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdGsBlockNode;
class OdGsBlockReferenceNode;
class OdGsEntityNode;
class OdGsViewImpl;

class OdGsSpQueryVisitor {
 public:
  virtual ~OdGsSpQueryVisitor() = default;
  // `inserts`: the inserts the node lies in, outermost first; empty for an entity of the list.
  virtual void visit(OdGsEntityNode& node, bool completelyInside,
                     const std::vector<const OdGsBlockReferenceNode*>& inserts) = 0;
};

// One query: the shape in world coordinates, and the inserts being gone through.
class OdGsSpQueryContext {
 public:
  OdGsSpQueryContext(const OdGsViewImpl& view, const OdSiShape& shape, OdGsSpQueryVisitor& visitor)
      : m_view(view), m_shape(shape), m_visitor(visitor) {}
  OdGsSpQueryContext(const OdGsSpQueryContext&) = delete;
  OdGsSpQueryContext& operator=(const OdGsSpQueryContext&) = delete;

  const OdGsViewImpl& view() const { return m_view; }
  const OdSiShape& shape() const { return m_shape; }
  // The block node of the insert whose contents are being queried (null in a list).
  OdGsBlockNode* currentBlockNode() const { return m_currentBlockNode; }

  // Reached at an insert's marker: its contents and attributes are queried, the insert on the
  // path meanwhile.
  bool visitBlockReference(OdGsBlockReferenceNode& node);
  // Reports a node whose box, in the coordinates `toWorld` takes to the world, meets the shape
  // (a node without a box always does, not wholly inside). An insert is gone into; one in
  // which nothing was found is reported itself.
  void queryNode(OdGsEntityNode& node, const OdGeMatrix3d& toWorld);
  // The same for a node an index found, which told already whether it lies wholly inside.
  void reportFound(OdGsEntityNode& node, bool completelyInside);

 private:
  const OdGsViewImpl& m_view;
  const OdSiShape& m_shape;
  OdGsSpQueryVisitor& m_visitor;
  OdGsBlockNode* m_currentBlockNode = nullptr;
  std::vector<const OdGsBlockReferenceNode*> m_inserts;
  std::size_t m_reported = 0;
};
