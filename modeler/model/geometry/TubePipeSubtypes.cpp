/*
 * Reads, writes and evaluates circles swept along a spine curve. The tube keeps a radius and a
 * spine and leaves its shape to the common part, while the pipe can build its own surface. For
 * that, buildApproximation turns the spine into NURBS form and hands the pipe builder a callback
 * to crossSection, which makes one circular arc per spine parameter. The spine and the reference
 * curve are evaluated at the same parameter, so both must share one parametrisation.
 */
#include "modeler/model/geometry/TubePipeSubtypes.h"
#include <cmath>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsRangeClamp.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// The curve's own NURBS form; a kind that keeps none (a straight) gives its NURBS form over
// its range.
bool nurbsOfCurve(CurveDef& curve, OdGeNurbCurve3d& out) {
  // Three outcomes: a cached curve is copied, a null cache is a plain failure, and an ABException
  // leads to a conversion over the curve's range.
  try {
    if (const OdGeNurbCurve3d* own = curve.cachedNurbs()) {
      out = *own;
      return true;
    }
    return false;
  } catch (const ABException&) {
    return curve.toNurbs(out, curve.parameterRange());
  }
}

}  // namespace

void Tube_spl_sur::readFields(AUXStreamIn& in) {
  // The call is virtual, so a derived class also lets go of its own curves before new ones are
  // read.
  dropCurves();
  Spl_sur::readFields(in);
  in.readDouble(m_radius);
  m_spine.read(file(), in);
}

void Tube_spl_sur::writeFields(AUXStreamOut& out) {
  Spl_sur::writeFields(out);
  out.writeDouble(m_radius);
  m_spine.write(out);
}

void Pipe_spl_sur::readFields(AUXStreamIn& in) {
  // The tube's reader is not reused, because here the radius and curves come before the common
  // fields.
  dropCurves();
  in.readDouble(m_radius);
  m_spine.read(file(), in);
  m_reference.read(file(), in);
  in.readInterval(m_angles);
  if (in.version() >= 500) {
    Spl_sur::readFields(in);
    return;
  }
  // Older data leaves the common fields out: they follow from the pipe's own.
  reset();
  // The ranges must be stored after reset(), which clears the common part. U takes the angular
  // range and v the spine's range.
  storeURange(m_angles);
  OdGeInterval v = m_spine.curve->parameterRange();
  // A spine without a bounded range still has end parameters, and these give v its limits.
  if (!v.isBounded())
    v = OdGeInterval(m_spine.curve->startParam(), m_spine.curve->endParam(), 1e-12);
  storeVRange(v);
  // Versions 300 to 499 keep the discontinuities alone; below 300 there is nothing more to read.
  if (in.version() >= 300) {
    uDiscontinuities().readFields(in);
    vDiscontinuities().readFields(in);
  }
}

void Pipe_spl_sur::writeFields(AUXStreamOut& out) {
  out.writeDouble(m_radius).newLine();
  m_spine.write(out);
  out.newLine();
  m_reference.write(out);
  out.newLine();
  out.writeInterval(m_angles);
  if (out.version() >= 500) {
    Spl_sur::writeFields(out);
  } else if (out.version() >= 300) {
    out.newLine();
    uDiscontinuities().writeFields(out);
    vDiscontinuities().writeFields(out);
  }
}

std::optional<ABc_NURBSCurve> Pipe_spl_sur::crossSection(const ABc_NURBSCurve& spine,
                                                         double t) const {
  CurveDef* reference = m_reference.curve.get();
  OdGeNurbCurve3d referenceNurbs;
  std::vector<OdGePoint3d> derivatives;
  if (!reference || !nurbsOfCurve(*reference, referenceNurbs) ||
      !spine.derivativesAt(t, 1, derivatives))
    return std::nullopt;
  const OdGePoint3d centre = derivatives[0];
  OdGeVector3d tangent = derivatives[1].asVector();
  // The sign of the radius lives in the circle's normal: -2 gives a circle of radius 2 that turns
  // the other way.
  if (m_radius < 0.0) tangent = -tangent;
  try {
    const OdGeVector3d toReference = referenceNurbs.evalPoint(t) - centre;
    const OdGeCircArc3d circle(centre, tangent, toReference, std::fabs(m_radius), 0.0, Oda2PI);
    // The limits start as one full turn about angle 0 and are then narrowed by the stored angular
    // range.
    double start = -OdaPI, end = OdaPI;
    clampToRange(m_angles, start, end);
    ABc_NURBSEllipse section(circle, start, end, ABc_NURBSEllipse::kAngleKnots,
                             OdGeInterval(0.0, 1.0), 1);
    if (section.controlPointCount() == 0) return std::nullopt;
    return ABc_NURBSCurve(section);
  } catch (const OdError&) {
    return std::nullopt;
  }
}

bool Pipe_spl_sur::buildApproximation(BS3_Surface& out) const {
  CurveDef* spine = m_spine.curve.get();
  CurveDef* reference = m_reference.curve.get();
  OdGeNurbCurve3d spineNurbs, referenceNurbs;
  // The reference's NURBS form is needed here just as an early test; crossSection converts it
  // again at each parameter.
  if (!spine || !reference || !nurbsOfCurve(*spine, spineNurbs) ||
      !nurbsOfCurve(*reference, referenceNurbs))
    return false;
  const ABc_NURBSCurve spineCurve = ABc_NURBSCurve::fromPlatformCurve(spineNurbs);
  const ABc_NURBSSurface pipe =
      buildPipeSurface(spineCurve, [&](double t) { return crossSection(spineCurve, t); });
  if (pipe.isEmpty()) return false;
  // The output is cleared once a pipe exists, so the earlier failures leave the caller's surface
  // as it was.
  out.reset();
  return pipe.toPlatformSurface(out);
}

}  // namespace ACIS
