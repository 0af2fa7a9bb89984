/*
 * Turns a helix frame into splines and moves helix curves and swept surfaces to and from streams.
 * Equal angle steps go through HelixFrame::turned, a cubic is laid through the resulting points,
 * and its poles form a NURBS curve or, column by column, a NURBS surface. The curve builds its
 * spline while its fields are read, the line surface when buildApproximation is called, and the
 * circular surface adds no builder of its own. Each writer must keep the field order of its
 * reader; for older stream versions it puts out a law curve or an exact surface instead.
 */
#include "modeler/model/geometry/HelixSubtypes.h"
#include <cmath>
#include <cstdio>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

constexpr int kMaxHelixRows = 100000;

// Rodrigues' formula: the part of v along the axis stays and the rest turns about it. unitAxis
// must have length 1, since nothing here divides by its length.
OdGeVector3d rotated(const OdGeVector3d& v, const OdGeVector3d& unitAxis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + unitAxis.crossProduct(v) * s + unitAxis * (unitAxis.dotProduct(v) * (1.0 - c));
}

// A zero vector has no direction and gives the Z axis, so rotated() still gets a unit axis.
OdGeVector3d unitOf(const OdGeVector3d& v) {
  OdGeVector3d unit = v;
  return unit.normalizeGetLength() > 0.0 ? unit : OdGeVector3d(0, 0, 1);
}

// The angles of the rows: equal steps from t0 to t1.
std::vector<double> rowAngles(const OdGeInterval& range) {
  std::vector<double> angles;
  if (!range.isBounded()) return angles;
  const double t0 = range.lowerBound(), t1 = range.upperBound();
  const int n = helixRowCount(t0, t1);
  // n rows make n - 1 steps, so both ends are hit: [0, 0.9] takes 10 rows at 0, 0.1 and so on to
  // 0.9.
  for (int k = 0; k < n; ++k) angles.push_back(t0 + (t1 - t0) * double(k) / double(n - 1));
  return angles;
}

// The cubic through the points at the angles.
bool interpolateRows(const std::vector<OdGePoint3d>& points, const std::vector<double>& angles,
                     std::vector<double>& knots, std::vector<OdGeNurbs::Vec>& poles) {
  std::vector<OdGeNurbs::Vec> values;
  for (const OdGePoint3d& p : points) values.push_back({p.x, p.y, p.z});
  return OdGeNurbs::interpolate(3, values, angles, {}, {}, knots, poles);
}

void readSurface(File* file, AUXStreamIn& in, std::unique_ptr<SurfaceDef>& slot) {
  slot = surfaceDefinitionByName(file, in);
}

void writeSurface(const std::unique_ptr<SurfaceDef>& slot, AUXStreamOut& out) {
  if (!slot) throw ABException(6);
  writeSurfaceDefinition(*slot, out);
}

// The law of the helix's frame over its range, drawn through its approximation.
void fillLawCurve(Law_int_cur& law, Helix_int_cur& helix) {
  const double turn = Oda2PI;
  const OdGeVector3d v = helix.helixRadial(), s = helix.helixSense();
  // X in the law is the angle in radians while axis and growth are per turn, so both are divided
  // by 2π: an axis of (0, 0, 4) enters as 0.636620 per unit of X.
  const OdGeVector3d a = helix.helixAxis() / turn;
  const OdGePoint3d r = helix.helixRoot();
  const double g = helix.helixGrowth() / turn;
  auto f = [](double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", x);
    return std::string(text);
  };
  // At X = 0 this gives V + R, the start point; the growth scales the cosine and sine terms but
  // not the advance.
  const std::string text = "(VEC(" + f(v.x) + "," + f(v.y) + "," + f(v.z) + ")*COS(X)+VEC(" +
                           f(s.x) + "," + f(s.y) + "," + f(s.z) + ")*SIN(X))*(1+X*" + f(g) +
                           ")+X*VEC(" + f(a.x) + "," + f(a.y) + "," + f(a.z) + ")+VEC(" + f(r.x) +
                           "," + f(r.y) + "," + f(r.z) + ")";
  const OdGeInterval range = helix.helixRange();
  const BS3_Curve* approximation = helix.approximation();
  if (!approximation) throw ABException(5);
  double tolerance = helix.helixFitTolerance();
  // A helix that was read has the tolerance 0, because its spline is built from the frame; the law
  // then gets 0.001.
  if (std::fabs(tolerance) <= 1e-10) tolerance = 0.001;
  law.setApproximationFromSpline(*approximation, tolerance);
  law.setLaw(range.isBoundedBelow() ? range.lowerBound() : 0.0,
             range.isBoundedAbove() ? range.upperBound() : 0.0, text);
}

}  // namespace

// Only directions are compared: with A = Z and V = X the product is Y, so S = Y is right-handed
// and S = -Y is not. When a zero or parallel vector leaves nothing to compare, the answer is true.
bool HelixFrame::rightHanded() const {
  OdGeVector3d handed = axis.crossProduct(radial), s = sense;
  if (handed.normalizeGetLength() == 0.0 || s.normalizeGetLength() == 0.0) return true;
  return handed.isEqualTo(s);
}

// Only the turning takes the sign of the sense; advance and growth use t itself, so a left-handed
// helix also moves along +A. The growth shifts a point along the turned radial direction by an
// amount that does not depend on its distance from the axis: with |V| = 2 and growth 0.5, one turn
// gives 0.5 · 2 = 1.
OdGePoint3d HelixFrame::turned(const OdGePoint3d& point, double t) const {
  const double angle = rightHanded() ? t : -t;
  const OdGeVector3d unitAxis = unitOf(axis);
  const double r = radial.length();
  const OdGeVector3d unitRadial = r > 0.0 ? radial / r : OdGeVector3d();
  return root + rotated(point - root, unitAxis, angle) + axis * (t / Oda2PI) +
         rotated(unitRadial, unitAxis, angle) * (growth * r * t / Oda2PI);
}

OdGePoint3d HelixFrame::pointAt(double t) const { return turned(root + radial, t); }

int helixRowCount(double t0, double t1) {
  if (!std::isfinite(t0) || !std::isfinite(t1) || !(t1 > t0)) return 0;
  const double rows = 20.0 * (t1 - t0) / Oda2PI;
  // Tested on the double, before the conversion, so that a huge range cannot overflow the int. The
  // limit equals 5000 turns.
  if (rows > kMaxHelixRows) return 0;
  // Fractions are cut off and short arcs raised: 1.03 turns give 20 rows, while a quarter turn
  // would give 5 and takes 10.
  return std::max(10, int(rows));
}

bool buildHelixCurve(const HelixFrame& frame, const OdGeInterval& range, OdGeNurbCurve3d& curve) {
  if (frame.radial.length() == 0.0) return false;
  const std::vector<double> angles = rowAngles(range);
  if (angles.empty()) return false;
  std::vector<OdGePoint3d> points;
  for (double t : angles) points.push_back(frame.pointAt(t));
  std::vector<double> knots;
  std::vector<OdGeNurbs::Vec> poles;
  if (!interpolateRows(points, angles, knots, poles)) return false;
  OdGePoint3dArray controlPoints;
  for (const OdGeNurbs::Vec& p : poles) controlPoints.push_back(OdGePoint3d(p.x, p.y, p.z));
  try {
    curve.set(3, OdGeKnotVector(int(knots.size()), knots.data(), 1e-9), controlPoints,
              OdGeDoubleArray());
  } catch (const OdError&) {
    return false;
  }
  return true;
}

bool buildHelixSweepSurface(const OdGeNurbCurve3d& profile, const HelixFrame& frame,
                            const OdGeInterval& angles, OdGeNurbSurface& surface) {
  if (profile.isEmpty() || frame.radial.length() == 0.0) return false;
  const std::vector<double> rows = rowAngles(angles);
  if (rows.empty()) return false;
  // Each profile control point follows the helix through it; its weight stays with it.
  const int nu = profile.numControlPoints();
  // Laid out column by column: pole j of profile point i is at i * nv + j, and the weights run in
  // step.
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  std::vector<double> vKnots;
  int nv = 0;
  for (int i = 0; i < nu; ++i) {
    std::vector<OdGePoint3d> column;
    for (double t : rows) column.push_back(frame.turned(profile.controlPointAt(i), t));
    std::vector<OdGeNurbs::Vec> poles;
    // Each column overwrites vKnots and the last one serves the whole surface, which relies on all
    // columns being interpolated at the same angles.
    if (!interpolateRows(column, rows, vKnots, poles)) return false;
    nv = int(poles.size());
    for (const OdGeNurbs::Vec& p : poles) {
      points.push_back(OdGePoint3d(p.x, p.y, p.z));
      weights.push_back(profile.weightAt(i));
    }
  }
  const int rational = profile.isRational() ? OdGeNurbSurface::kRational : 0;
  try {
    surface.set(profile.degree(), 3, OdGeNurbSurface::kOpen | rational, OdGeNurbSurface::kOpen, nu,
                nv, points, rational ? weights : OdGeDoubleArray(), profile.knots(),
                OdGeKnotVector(int(vKnots.size()), vKnots.data(), 1e-9));
  } catch (const OdError&) {
    return false;
  }
  return true;
}

void Helix_int_cur::readFields(AUXStreamIn& in) {
  m_frame = HelixFrame();
  m_unitAxis = OdGeVector3d(0, 0, 1);
  m_range = OdGeInterval(1e-12);
  dataVersion() = 20900;
  if (in.version() >= 21500) in.readInteger(dataVersion());
  in.readInterval(m_range)
      .readPosition(m_frame.root)
      .readVector(m_frame.radial)
      .readVector(m_frame.sense)
      .readVector(m_frame.axis)
      .readDouble(m_frame.growth);
  // Streams below 21200 end after the growth, so the supports become null definitions and the unit
  // axis is derived from A.
  if (in.version() < 21200) {
    surfaceSlot(1) = std::make_unique<Null_surfaceDef>();
    surfaceSlot(2) = std::make_unique<Null_surfaceDef>();
    m_unitAxis = unitOf(m_frame.axis);
  } else {
    in.readVector(m_unitAxis);
    readSurface(file(), in, surfaceSlot(1));
    readSurface(file(), in, surfaceSlot(2));
    pcurveSlot(1).readFields(in);
    pcurveSlot(2).readFields(in);
  }
  OdGeNurbCurve3d curve;
  // The stream carries no spline. If none can be built from the frame, an empty one is set so that
  // a curve from an earlier read does not remain.
  if (buildHelixCurve(m_frame, m_range, curve))
    setApproximationFromSpline(BS3_Curve(curve), 0.0);
  else
    setApproximationFromSpline(BS3_Curve(), 0.0);
}

void Helix_int_cur::writeFields(AUXStreamOut& out) {
  // The law is filled before anything is written, so a helix without an approximation throws
  // ABException 5 with the stream untouched.
  if (out.version() < 20800) {
    Law_int_cur law(file());
    fillLawCurve(law, *this);
    law.writeFields(out);
    return;
  }
  if (out.version() >= 21500) out.writeInteger(dataVersion());
  out.writeInterval(m_range).newLine();
  out.writePosition(m_frame.root).newLine();
  out.writeVector(m_frame.radial).newLine();
  out.writeVector(m_frame.sense).newLine();
  out.writeVector(m_frame.axis).newLine();
  out.writeDouble(m_frame.growth).newLine();
  if (out.version() < 21200) return;
  out.writeVector(m_unitAxis).newLine();
  writeSurface(surfaceSlot(1), out);
  out.newLine();
  writeSurface(surfaceSlot(2), out);
  out.newLine();
  pcurveSlot(1).writeFields(out);
  out.newLine();
  pcurveSlot(2).writeFields(out);
  out.newLine();
}

Law_int_cur* lawCurveFromHelix(File* file, Helix_int_cur& helix) {
  if (!file) throw ABException(6);
  auto* law = file->createSubtype<Law_int_cur>();
  fillLawCurve(*law, helix);
  return law;
}

void Helix_spl_line::readFields(AUXStreamIn& in) {
  m_surface1.reset();
  m_surface2.reset();
  m_line = OdGeVector3d();
  reset();
  OdGeInterval u(1e-12), v(1e-12);
  in.readInterval(u).readInterval(v).readInterval(m_third);
  storeURange(u);
  storeVRange(v);
  in.readPosition(m_frame.root)
      .readVector(m_frame.radial)
      .readVector(m_frame.sense)
      .readVector(m_frame.axis)
      .readDouble(m_frame.growth)
      .readVector(m_q);
  readSurface(file(), in, m_surface1);
  readSurface(file(), in, m_surface2);
  m_pcurve1.readFields(in);
  m_pcurve2.readFields(in);
  in.readVector(m_line);
}

void Helix_spl_line::writeFields(AUXStreamOut& out) {
  // typeName gives "exactsur" for these versions, so the fields must be those of an exact surface,
  // which needs the approximation first.
  if (out.version() < 21200) {
    if (!makeApproximationFull()) throw ABException(6);
    writeAsExactSurface(out);
    return;
  }
  out.writeInterval(uRange()).newLine();
  out.writeInterval(vRange()).newLine();
  out.writeInterval(m_third).newLine();
  out.writePosition(m_frame.root).newLine();
  out.writeVector(m_frame.radial).newLine();
  out.writeVector(m_frame.sense).newLine();
  out.writeVector(m_frame.axis).newLine();
  out.writeDouble(m_frame.growth).newLine();
  out.writeVector(m_q).newLine();
  writeSurface(m_surface1, out);
  writeSurface(m_surface2, out);
  m_pcurve1.writeFields(out);
  m_pcurve2.writeFields(out);
  out.newLine();
  out.writeVector(m_line).newLine();
}

bool Helix_spl_line::buildApproximation(BS3_Surface& out) const {
  if (level() == 0) return Spl_sur::buildApproximation(out);
  const OdGeInterval& u = uRange();
  if (!u.isBounded() || !(u.length() > 0.0)) return false;
  // x scales V and y scales S at their stored lengths, while z counts along the axis at unit
  // length.
  const OdGeVector3d direction =
      m_frame.radial * m_line.x + m_frame.sense * m_line.y + unitOf(m_frame.axis) * m_line.z;
  const OdGePoint3d start = m_frame.root + m_frame.radial;
  // Doubled end knots, with end points at the same multiples of direction, make u count steps
  // along the line: over [2, 5] the knots are 2, 2, 5, 5 and u = 3 is start + 3 · direction.
  const double knots[] = {u.lowerBound(), u.lowerBound(), u.upperBound(), u.upperBound()};
  try {
    const OdGeNurbCurve3d profile(
        1, OdGeKnotVector(4, knots, 1e-9),
        OdGePoint3dArray{start + direction * u.lowerBound(), start + direction * u.upperBound()});
    out.reset();
    return buildHelixSweepSurface(profile, m_frame, vRange(), out);
  } catch (const OdError&) {
    return false;
  }
}

// Unlike the line surface's list, a double stands between the v range and the third range, and the
// one after the axis goes to m_c2, so m_frame.growth stays 0.
void Helix_spl_circ::readFields(AUXStreamIn& in) {
  m_surface1.reset();
  m_surface2.reset();
  m_c1 = m_c2 = m_c3 = 0.0;
  reset();
  OdGeInterval u(1e-12), v(1e-12);
  in.readInterval(u).readInterval(v).readDouble(m_c1).readInterval(m_third);
  storeURange(u);
  storeVRange(v);
  in.readPosition(m_frame.root)
      .readVector(m_frame.radial)
      .readVector(m_frame.sense)
      .readVector(m_frame.axis)
      .readDouble(m_c2)
      .readVector(m_q);
  readSurface(file(), in, m_surface1);
  readSurface(file(), in, m_surface2);
  m_pcurve1.readFields(in);
  m_pcurve2.readFields(in);
  in.readDouble(m_c3);
}

// Below 21200 this depends on the base's makeApproximationFull, as the class does not override
// buildApproximation.
void Helix_spl_circ::writeFields(AUXStreamOut& out) {
  if (out.version() < 21200) {
    if (!makeApproximationFull()) throw ABException(6);
    writeAsExactSurface(out);
    return;
  }
  out.writeInterval(uRange()).newLine();
  out.writeInterval(vRange()).newLine();
  out.writeDouble(m_c1).newLine();
  out.writeInterval(m_third).newLine();
  out.writePosition(m_frame.root).newLine();
  out.writeVector(m_frame.radial).newLine();
  out.writeVector(m_frame.sense).newLine();
  out.writeVector(m_frame.axis).newLine();
  out.writeDouble(m_c2).newLine();
  out.writeVector(m_q).newLine();
  writeSurface(m_surface1, out);
  writeSurface(m_surface2, out);
  m_pcurve1.writeFields(out);
  m_pcurve2.writeFields(out);
  out.newLine();
  out.writeDouble(m_c3).newLine();
}

}  // namespace ACIS
