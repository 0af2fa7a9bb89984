// What a selection does with the entities a spatial index finds under the selection area: each
// node draws (or plays) itself into the vectorizer's selection conveyor.
#pragma once

#include "gs/OdSiShape.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"

class OdGiSelectionReactor;
class OdGsBaseVectorizer;
class OdSiSpatialIndex;

class OdSiSelectVisitor : public OdSiVisitor {
 public:
  OdSiSelectVisitor(OdGsBaseVectorizer& vectorizer, OdGiSelectionReactor* reactor, int selectMode)
      : m_vectorizer(vectorizer), m_reactor(reactor), m_selectMode(selectMode) {}
  // Set before each query; entities the index only suspects are tested against it.
  void setQueryShape(const OdSiShape* shape, const OdGeTol& tolerance) {
    m_queryShape = shape;
    m_tolerance = tolerance;
  }
  // The selection's eye-plane points, which an insert's contents are selected over.
  void setSelectionPoints(const OdGePoint2d* points, int count) {
    m_points = points;
    m_pointCount = count;
  }
  void visit(OdSiEntity* entity, bool completelyInside) override;
  OdGsBaseVectorizer& vectorizer() const { return m_vectorizer; }
  // How many entities were handed to their selection.
  int visited() const { return m_visited; }

 private:
  OdGsBaseVectorizer& m_vectorizer;
  OdGiSelectionReactor* m_reactor;
  int m_selectMode;
  const OdSiShape* m_queryShape = nullptr;
  OdGeTol m_tolerance;
  int m_visited = 0;
  const OdGePoint2d* m_points = nullptr;
  int m_pointCount = 0;
};

// Queries the index with the selection area (eye-plane points) over the part of the index that
// `extents` (the root's extents in the view, when valid) shares with it.
void queryIndexForSelection(OdSiSelectVisitor& visitor, const OdGeExtents3d& extents,
                            OdSiSpatialIndex& index, const OdGePoint2d* points, int count);
