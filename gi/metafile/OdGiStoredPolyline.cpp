/*
 * Takes a snapshot of a polyline through its query interface and later answers the same queries
 * from the stored entries. assignFrom fills everything in one pass; the indexed getters then read
 * through at(), which throws on an index past the end, while segType answers kEmpty there. Only
 * flat data is kept: the 3d answers are built on each call from the 2d entry, the elevation and
 * the normal.
 */
#include "gi/metafile/OdGiStoredPolyline.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

void OdGiRPlPlineProc::assignFrom(const OdGiPolyline& source) {
  // The source must be another object, because the entries are dropped before numVerts is asked.
  // Clearing first also makes resize build fresh entries, so whatever the loop leaves unset is
  // zero.
  segments.clear();
  const unsigned n = source.numVerts();
  closed = source.isClosed();
  normalVector = source.normal();
  thicknessValue = source.thickness();
  constantWidth = source.getConstantWidth();
  plinegen = source.hasPlinegen();
  elevationValue = source.elevation();
  segmentWidths = source.hasWidth();
  segments.resize(n);
  // With 4 vertices an open polyline has 3 real segments and a closed one 4. The zero test keeps n
  // - 1 from wrapping round to the largest unsigned value.
  const unsigned count = n == 0 ? 0 : (closed ? n : n - 1);
  for (unsigned i = 0; i < count; ++i) {
    Segment& s = segments[i];
    s.type = source.segType(i);
    if (s.type == kLine || s.type == kArc) {
      OdGeLineSeg2d chord;
      source.getLineSegAt(i, chord);
      s.start = chord.startPoint();
      s.end = chord.endPoint();
      s.bulge = s.type == kArc ? source.getBulgeAt(i) : 0.0;
    } else {
      source.getPointAt(i, s.start);
      s.end = s.start;
    }
    source.getWidthsAt(i, s.startWidth, s.endWidth);
  }
  // The source is not asked for widths or a bulge here, so this entry keeps its zeros. It is
  // stored as kLine, yet segType reports kPoint for it.
  if (n > 0 && !closed) {
    Segment& s = segments[n - 1];
    s.type = kLine;
    source.getPointAt(n - 1, s.start);
    source.getPointAt(0, s.end);
  }
}

const OdGiRPlPlineProc::Segment& OdGiRPlPlineProc::at(unsigned int index) const {
  if (index >= segments.size()) throw OdError_InvalidIndex();
  return segments[index];
}

OdGiPolyline::SegType OdGiRPlPlineProc::segType(unsigned int index) const {
  // The closing entry of an open polyline is where it ends.
  if (index >= segments.size()) return kEmpty;
  if (!closed && index + 1 == segments.size()) return kPoint;
  return static_cast<SegType>(segments[index].type);
}

void OdGiRPlPlineProc::getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const {
  const Segment& s = at(index);
  line.set(s.start, s.end);
}

void OdGiRPlPlineProc::getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const {
  const Segment& s = at(index);
  // The elevation is measured along the normal, so it has to be the z value before the plane
  // matrix turns the points into world space.
  OdGePoint3d a(s.start.x, s.start.y, elevationValue), b(s.end.x, s.end.y, elevationValue);
  if (normalVector != OdGeVector3d::kZAxis) {
    const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(normalVector);
    a = plane * a;
    b = plane * b;
  }
  line.set(a, b);
}

void OdGiRPlPlineProc::getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const {
  const Segment& s = at(index);
  arc.set(s.start, s.end, s.bulge);
}

void OdGiRPlPlineProc::getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const {
  OdGeCircArc2d flat;
  getArcSegAt(index, flat);
  OdGePoint3d center(flat.center().x, flat.center().y, elevationValue);
  const OdGeVector2d ref2 = flat.refVec();
  OdGeVector3d ref(ref2.x, ref2.y, 0.0);
  // A clockwise flat arc gets the reversed normal, so that the 3d arc turns the same way round.
  // The normal is already in world space and must not go through the plane matrix below.
  OdGeVector3d n = flat.isClockWise() ? -normalVector : normalVector;
  if (normalVector != OdGeVector3d::kZAxis) {
    const OdGeMatrix3d plane = OdGeMatrix3d::planeToWorld(normalVector);
    center = plane * center;
    ref.transformBy(plane);
  }
  arc.set(center, n, ref, flat.radius(), flat.startAng(), flat.endAng());
}

void OdGiRPlPlineProc::getPointAt(unsigned int index, OdGePoint2d& point) const {
  point = at(index).start;
}

double OdGiRPlPlineProc::getBulgeAt(unsigned int index) const { return at(index).bulge; }

void OdGiRPlPlineProc::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
  const Segment& s = at(index);
  startWidth = s.startWidth;
  endWidth = s.endWidth;
}
