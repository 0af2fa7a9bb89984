// OdDbHatch: a hatched or filled area. Only the fields a new hatch starts with so far.
#pragma once

#include <vector>
#include "db/core/OdCmColor.h"
#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"
#include "gi/OdGiFill.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

// One boundary edge in the hatch plane, of the kind the files name (1 line, 2 circular arc,
// 3 elliptical arc, 4 spline).
struct OdDbHatchEdge {
  // Selects which of the fields below count; the others keep their defaults. Drawing adds nothing
  // for a kind outside 1 to 4.
  int kind = 1;
  OdGePoint2d start, end;  // line
  OdGePoint2d center;      // arcs
  OdGeVector2d majorAxis;  // elliptical arc
  // The radius serves circular arcs and the ratio (minor to major axis) elliptical ones; both use
  // the angles, in radians.
  double radius = 0.0, ratio = 1.0, startAngle = 0.0, endAngle = 0.0;
  // When false, drawing negates the angles: a stored 90 degrees lies at -90 degrees.
  bool counterClockwise = true;
  int degree = 3;  // spline
  bool rational = false, periodic = false;
  // A usable spline has controlPoints + degree + 1 knots, for example 8 for 4 points of degree 3.
  // Missing weights count as 1.
  std::vector<double> knots, weights;
  std::vector<OdGePoint2d> controlPoints, fitPoints;
  OdGeVector2d startTangent, endTangent;
};

struct OdDbHatchLoop {
  // Bits that may be combined; kPolyline decides whether the vertices or the edges describe the
  // loop.
  enum Bits { kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10 };
  OdInt32 flags = 0;
  // Polyline loops.
  bool hasBulges = false, closed = true;
  std::vector<OdGePoint2d> vertices;
  // Entry i bends the segment from vertex i to the next one: the tangent of a quarter of its
  // included angle, 0 for a straight segment.
  std::vector<double> bulges;
  // Edge loops.
  std::vector<OdDbHatchEdge> edges;
  std::vector<OdDbObjectId> sources;
  bool isPolyline() const { return (flags & kPolyline) != 0; }
};

class OdDbHatchImpl : public OdDbEntityImpl {
 public:
  OdDbHatchImpl() { setContextDataSet(); }

  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_elevation = 0.0;
  OdString m_patternName;
  int m_loopCount = 0;
  double m_patternAngle = 0.0;
  // For a user-defined pattern (type 0) this is also the distance between the lines.
  double m_patternScale = 1.0;
  OdUInt8 m_associative = 1;
  // Solid fill or gradient takes precedence over the pattern lines when drawing.
  OdUInt8 m_solidFill = 0;
  OdUInt8 m_gradient = 0;
  OdUInt8 m_patternDouble = 0;
  double m_pixelSize = 0.0;
  std::vector<OdGePoint2d> m_seedPoints;
  OdInt16 m_hatchStyle = 0;
  OdInt16 m_patternType = 0;
  OdString m_gradientName;
  OdUInt8 m_gradientOneColor = 1;
  double m_gradientShift = 0.0;
  double m_gradientTint = 0.0;
  std::vector<OdDbHatchLoop> m_loops;
  // Drawn as they stand, without applying angle or scale again; when empty, drawing derives the
  // lines from the pattern fields.
  OdHatchPattern m_patternLines;
  std::vector<double> m_gradientValues;
  std::vector<OdCmColor> m_gradientColors;

  bool anyDerivedLoop() const;
  void repairGradientFill();
};

class OdDbHatch : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHatch);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;

  OdDbHatchImpl* hatchImpl() const {
    return static_cast<OdDbHatchImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbHatch(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
