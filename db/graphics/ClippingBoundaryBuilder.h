// The outline of a viewport's clip entity as closed loops: the entity is drawn into a small
// vectorizer whose last station collects polylines, joining an open polyline to the loop it
// continues. A wide lightweight polyline gives its centre line, a mesh its outer edge. The paper
// layout set-up clips each viewport view to these loops; a viewport without a usable clip entity
// gives its rectangle.
#pragma once

#include <vector>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbViewport;
class OdGsView;

class ClippingBoundaryBuilder : public OdGiBaseVectorizer {
 public:
  class Loops : public OdGiGeometrySimplifier {
   public:
    Loops(std::vector<int>& counts, std::vector<OdGePoint3d>& points)
        : m_counts(counts), m_points(points) {}
    void addPolyline(OdInt32 count, const OdGePoint3d* points);
    void polylineOut(OdInt32 count, const OdGePoint3d* points) override {
      addPolyline(count, points);
    }
    void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* = nullptr,
                      const OdGeVector3d* = nullptr, OdInt32 = -1) override {
      addPolyline(count, points);
    }
    void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                   OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
    void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertices,
                  const OdGiEdgeData* = nullptr, const OdGiFaceData* = nullptr,
                  const OdGiVertexData* = nullptr) override;
    int loopCount() const { return m_loopCount; }
    void reset() { m_loopCount = 0; }

   private:
    std::vector<int>& m_counts;
    std::vector<OdGePoint3d>& m_points;
    int m_loopCount = 0;
  };

  // Asks a graphics view for the deviation of curves, so that they are sampled as finely as the
  // view shows them; without a view the answer is 0.
  class DeviationRedir : public OdGiDeviation {
   public:
    double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override;
    void set(const OdGsView* view, OdUInt8 mode) {
      m_view = view;
      m_mode = mode;
    }
    bool hasView() const { return m_view != nullptr; }

   private:
    const OdGsView* m_view = nullptr;
    OdUInt8 m_mode = 0;
  };

  ClippingBoundaryBuilder();
  ~ClippingBoundaryBuilder() override;
  OdGiContext* attachContext(OdGiContext* context) override;

  // Follows the view's deviation when it is a view of the graphics system; otherwise nothing.
  void setDeviationFromView(const OdGsView* view, OdUInt8 mode);
  // Curves sampled with this source (the caller keeps it alive).
  void setDeviationSource(const OdGiDeviation* source);
  double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override;

  // True when the entity gave at least one loop. An object that is not an entity raises
  // OdError_NotThatKindOfClass; an id that does not open gives none.
  bool collectLoops(const OdDbObjectId& entityId);
  const std::vector<int>& counts() const { return m_counts; }
  const std::vector<OdGePoint3d>& points() const { return m_points; }

 private:
  void useOwnDeviation(double deviation);

  std::vector<int> m_counts;
  std::vector<OdGePoint3d> m_points;
  Loops m_loops{m_counts, m_points};
  DeviationRedir m_redir;
  OdArray<double> m_ownDeviations;
  bool m_ownSource = false;
};

// The clip outline of a viewport in paper space: the loops of its clip entity when
// non-rectangular clipping is on and the entity gives any, else its rectangle (lower left,
// upper left, upper right, lower right, at z 0). Always true.
bool odGetViewportClipLoops(const OdDbViewport* viewport, std::vector<int>& counts,
                            std::vector<OdGePoint3d>& points,
                            const OdGiDeviation* deviation = nullptr);
