// OdDbMPolygon: planar closed loops of straight and arc segments, filled with a solid colour, a
// pattern or a gradient, and outlined. The fill and the loops live in a hatch the MPolygon owns
// and never hands to the drawing's database; the MPolygon draws that hatch as its fill and then
// draws the loops itself. The dictionary variable POLYDISPLAY chooses: 1 only the fill, 2 only
// the outlines, anything else (or no variable) both.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/ge/OdGeVector2d.h"

class OdDb2dPolyline;
class OdDbCircle;
class OdDbPolyline;

class OdDbMPolygonImpl : public OdDbEntityImpl {
 public:
  OdDbMPolygonImpl();
  OdDbHatchImpl& fill() const { return *m_fillHatch->hatchImpl(); }
  // Keeps a loop marker per hatch loop.
  void syncMarkers() { m_loopMarkers.resize(fill().m_loops.size(), false); }

  OdInt16 m_version = 1;
  OdDbHatchPtr m_fillHatch;
  OdInt32 m_degenerateLoopCount = 0;
  // Added to every stored loop vertex when the loops are placed in the plane.
  OdGeVector2d m_originOffset;
  std::vector<bool> m_loopMarkers;
};

class OdDbMPolygon : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMPolygon);

  OdDbHatchPtr embeddedHatch();
  int loopCount() const;
  // 5 "Invalid input" for an index outside the loops; the bulges are given only when a loop has
  // one that is not zero.
  OdResult loopGeometryAt(int index, std::vector<OdGePoint2d>& vertices,
                          std::vector<double>& bulges) const;
  // Appends a closed loop (vertices relative to the origin offset, a bulge per vertex or none);
  // a last vertex equal to the first is dropped. 28 "Invalid index" for no vertices.
  OdResult appendLoop(const std::vector<OdGePoint2d>& vertices, const std::vector<double>& bulges);
  OdGeVector2d patternOriginOffset() const;
  // As appendLoop; with `rejectCrossing`, a loop that meets an existing one (within
  // `tolerance`) is refused with 7 "Ambiguous input" before anything changes.
  OdResult addLoop(const std::vector<OdGePoint2d>& vertices, const std::vector<double>& bulges,
                   bool rejectCrossing, double tolerance);
  // As addLoop at `index` (the count appends; 28 "Invalid index" beyond it).
  OdResult insertLoop(int index, const std::vector<OdGePoint2d>& vertices,
                      const std::vector<double>& bulges, bool rejectCrossing, double tolerance);
  // Loops from entities, added as addLoop adds them: a 2D or lightweight polyline gives its
  // vertices and bulges (brought into this plane when its own plane is turned otherwise), a
  // circle two half circles around its centre.
  OdResult addLoopFrom2dPolyline(const OdDb2dPolyline* polyline, bool rejectCrossing,
                                 double tolerance);
  OdResult addLoopFromLwPolyline(const OdDbPolyline* polyline, bool rejectCrossing,
                                 double tolerance);
  OdResult addLoopFromCircle(const OdDbCircle* circle, bool rejectCrossing, double tolerance);
  // 28 "Invalid index" for an index outside the loops.
  OdResult eraseLoop(int index);
  // 0 counter-clockwise, 1 clockwise (or no area), 2 marked; 5 "Invalid input" for a bad index.
  OdResult loopOrientation(int index, int& orientation) const;
  // 2 marks the loop; 0 or 1 clears the mark and reverses the loop when it runs the other way.
  OdResult setLoopOrientation(int index, int orientation);
  // Whether the point (taken into the plane) lies on the loop within `tolerance`; false for an
  // index outside the loops.
  bool isPointOnLoop(const OdGePoint3d& point, int index, double tolerance) const;
  // The loops the point lies on; when none, the innermost loop around it (the one whose nearest
  // crossing to the right is closest). The count of indices given.
  int loopsAroundPoint(const OdGePoint3d& point, std::vector<int>& indices, double tolerance) const;
  // The area the fill covers (the hatch's area).
  OdResult fillArea(double& area) const;

  // ---- plane and fill (the owned hatch's fields) ----
  double elevationValue() const;
  void setElevationValue(double elevation);
  OdGeVector3d planeNormal() const;
  void setPlaneNormal(const OdGeVector3d& normal);
  OdInt16 fillPatternKind() const;
  OdString fillPatternName() const;
  // The hatch's pattern assignment ("SOLID" makes a solid fill; 304 for a name without lines).
  void setFillPattern(OdInt16 kind, const OdString& name);
  double fillPatternAngle() const;
  // 4 "Not applicable" for a solid fill.
  void setFillPatternAngle(double angle);
  // Scale and spacing are one stored value; setting it on a solid fill raises 4 through the
  // scale, 5 "Invalid input" through the spacing.
  double fillPatternScale() const;
  void setFillPatternScale(double scale);
  double fillPatternSpacing() const;
  void setFillPatternSpacing(double spacing);
  bool fillPatternDoubled() const;
  // 5 unless the pattern is user-defined, 4 for a solid fill.
  void setFillPatternDoubled(bool doubled);
  // 0 for a solid fill, else the pattern's placed lines (built when none are kept).
  int fillPatternLineCount() const;
  // 4 for a solid fill, 28 for a line the pattern does not have.
  OdHatchPatternLine fillPatternLineAt(int index) const;
  OdCmColor fillColorValue() const;
  void setFillColorValue(const OdCmColor& color);
  // Moves the fill and its loops (the hatch's transform: uniform scales only).
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // One closed lightweight polyline per loop.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;
  bool isPlanar() const override { return true; }

  OdDbMPolygonImpl* mpolygonImpl() const {
    return static_cast<OdDbMPolygonImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbMPolygon(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  bool crossesLoops(const std::vector<OdGePoint2d>& vertices, const std::vector<double>& bulges,
                    double tolerance) const;
  // A world point in the loops' coordinates (plane, less the origin offset).
  OdGePoint2d pointInPlane(const OdGePoint3d& point) const;
};
using OdDbMPolygonPtr = OdSmartPtr<OdDbMPolygon>;
