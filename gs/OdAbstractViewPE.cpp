// The answers every view extension shares: copying one view onto another, zooming to extents in
// parallel and perspective projection, and the eye coordinate system.
#include "gs/OdAbstractViewPE.h"
#include <algorithm>
#include <cmath>
#include "gs/OdGsPerspectiveFitTracker.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

OdAbstractViewPEPtr odAbstractViewPEOf(const OdRxObject* object) {
  // The class descriptor is tested before it is used for the lookup, so a null object or an
  // unregistered extension class gives a null pointer instead of a failure.
  if (!object || !OdAbstractViewPE::desc() || !object->isA()) return OdAbstractViewPEPtr();
  return OdAbstractViewPEPtr(object->isA()->getX(OdAbstractViewPE::desc()));
}

OdAbstractViewPEPtr odAbstractViewPEOrThrow(const OdRxObject* object) {
  OdAbstractViewPEPtr pe = odAbstractViewPEOf(object);
  // A null object also ends here, and is reported with a null class.
  if (pe.isNull())
    odThrowNotThatKindOfClass(object ? object->isA() : nullptr, OdAbstractViewPE::desc());
  return pe;
}

// Gives the zero vector when `v` is too short to normalize. Callers build on this: a zero axis
// contributes nothing to a sum or projection, so no separate test is needed there.
OdGeVector3d odSafeNormal(const OdGeVector3d& v) {
  OdGeVector3d unit(v);
  OdGe::ErrorCondition flag = OdGe::kOk;
  unit.normalize(OdGeContext::gTol, flag);
  return flag == OdGe::kOk ? unit : OdGeVector3d(0.0, 0.0, 0.0);
}

namespace {
// The axes of a view's eye system in world coordinates: x across the view, y up, z along the view
// direction.
struct EyeAxes {
  OdGeVector3d x, y, z;
};

EyeAxes eyeAxesOf(const OdGeVector3d& direction, const OdGeVector3d& up) {
  EyeAxes axes;
  axes.y = odSafeNormal(up);
  axes.z = odSafeNormal(direction);
  // With up = Y and direction = Z this gives X. The product is not normalized: x has unit length
  // only when up and direction are perpendicular, and is zero when either is.
  axes.x = axes.y.crossProduct(axes.z);
  return axes;
}

// Removes rounding noise, so a coordinate that is zero but for rounding is stored as exactly 0.
double snapToZero(double value) { return std::fabs(value) <= OdGeDefaultTol ? 0.0 : value; }

// `point` moved along `normal` into the plane through `origin`; unchanged without a normal.
OdGePoint3d ontoPlane(const OdGePoint3d& point, const OdGePoint3d& origin,
                      const OdGeVector3d& normal) {
  const OdGeVector3d n = odSafeNormal(normal);
  return point - n * n.dotProduct(point - origin);
}

OdGePoint3d clamped(const OdGePoint3d& p, double limit) {
  return OdGePoint3d(std::clamp(p.x, -limit, limit), std::clamp(p.y, -limit, limit),
                     std::clamp(p.z, -limit, limit));
}
}  // namespace

double OdAbstractViewPE::viewTwist(const OdRxObject* view) const {
  const OdGeVector3d d = direction(view);
  const OdGeVector3d x = upVector(view).crossProduct(d);
  const OdGeVector3d p = d.perpVector();
  // `angleTo` gives only 0 to pi, so the side is found from the cross product below. With d = Z
  // and p = X, an x axis of -Y gives 90 degrees, while +Y makes the product point against d and
  // gives 360 - 90 = 270. The tolerance keeps nearly parallel vectors from jumping to a full turn.
  const double angle = x.angleTo(p);
  return x.crossProduct(p).dotProduct(d) < -OdGeDefaultTol ? Oda2PI - angle : angle;
}

// Copies through two extensions: `from` reads the source, and this object writes the view. A
// source without an extension throws before anything in the view has changed.
void OdAbstractViewPE::setViewFrom(OdRxObject* view, const OdRxObject* source) const {
  const OdAbstractViewPEPtr from = odAbstractViewPEOrThrow(source);
  // `sharesAppearance` is asked only when `applyPlotShading` answers false. If either answers
  // true, the render mode, visual style, second view object and view options are not copied one by
  // one. The ids copied here pass through `idInViewDatabase` first.
  if (!applyPlotShading(view, source) && !sharesAppearance(view, source)) {
    setRenderMode(view, from->renderMode(source));
    setVisualStyle(view, idInViewDatabase(view, from->visualStyle(source)));
    setSecondViewObjectId(view, idInViewDatabase(view, from->secondViewObjectId(source)));
    setViewOptionFlag(view, from->viewOptionFlag(source));
    setViewOptionKind(view, from->viewOptionKind(source));
  }
  OdGePoint2d offset = from->viewOffset(source);
  OdGePoint3d target = from->target(source);
  const OdGeVector3d direction = from->direction(source);
  const OdGeVector3d up = from->upVector(source);
  const bool perspective = from->isPerspective(source);
  const bool sourceAdjusts = from->wantsCentreAdjustment(source);
  const bool destinationAdjusts = wantsCentreAdjustment(view);
  // The two sides may count the offset from different points: from the target, or from the world
  // origin where `wantsCentreAdjustment` holds. This branch converts the first into the second,
  // and only when both views are parallel.
  if (!sourceAdjusts && destinationAdjusts && !perspective && !isPerspective(view)) {
    // The destination measures its centre from the world origin: the source's centre (its
    // target moved by its offset) is expressed against the axes the destination takes on.
    OdGeVector3d z = direction;
    // A zero direction would make both the z and x axes zero and lose the offset across the view,
    // so the eye system's z axis is tried next and the world Z axis last.
    if (z.isZeroLength()) z = OdGeVector3d(0.0, 0.0, 1.0).transformBy(from->eyeToWorld(source));
    if (z.isZeroLength()) z = OdGeVector3d::kZAxis;
    const EyeAxes axes = eyeAxesOf(z, up);
    // With target (10, 5, 0), offset (2, 1), up = Y and direction = Z, the centre is (12, 6, 0)
    // and the new offset is (12, 6).
    const OdGePoint3d centre = target + axes.x * offset.x + axes.y * offset.y;
    const OdGeVector3d fromOrigin = centre - OdGePoint3d::kOrigin;
    offset = OdGePoint2d(snapToZero(fromOrigin.dotProduct(axes.x)),
                         snapToZero(fromOrigin.dotProduct(axes.y)));
  } else if (sourceAdjusts && !destinationAdjusts) {
    // A destination that keeps no offset looks at the source's centre, or the copy would show
    // another stretch of the drawing.
    target = from->viewCenter(source);
    // `viewCenter` has already worked the offset into the target; keeping it as well would shift
    // the view twice.
    offset = OdGePoint2d(0.0, 0.0);
  }
  setView(view, target, direction, up, from->fieldWidth(source), from->fieldHeight(source),
          perspective, offset);
  setLensLength(view, from->lensLength(source));
  // A source without a viewport leaves the destination's own rectangle as it is.
  if (from->hasViewport(source))
    setViewport(view, from->viewportLowerLeft(source), from->viewportUpperRight(source));
  setFrontClipOn(view, from->isFrontClipOn(source));
  setBackClipOn(view, from->isBackClipOn(source));
  setFrontClipAtEye(view, from->isFrontClipAtEye(source));
  const double front = from->frontClipDistance(source);
  double back = from->backClipDistance(source);
  // Planes that coincide would clip everything away.
  if (std::fabs(back - front) <= std::max(front, back) * OdGeDefaultTol) back = 0.0;
  // Both distances are set after the comparison above, so the view gets the adjusted back
  // distance.
  setFrontClipDistance(view, front);
  setBackClipDistance(view, back);
}

void OdAbstractViewPE::ucs(const OdRxObject* /*view*/, OdGePoint3d& origin, OdGeVector3d& xAxis,
                           OdGeVector3d& yAxis) const {
  // The default answer is the world coordinate system, whatever the view.
  origin = OdGePoint3d::kOrigin;
  xAxis = OdGeVector3d::kXAxis;
  yAxis = OdGeVector3d::kYAxis;
}

bool OdAbstractViewPE::plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents, bool useGiven,
                                   bool givenAnswer, const OdGeMatrix3d* /*worldToEye*/) const {
  // With `useGiven` set the caller's answer is passed back and `extents` is not touched; otherwise
  // the view is asked.
  return useGiven ? givenAnswer : viewExtents(view, extents);
}

// Fits the view to a box given in eye coordinates, or to the view's own extents when `extents` is
// null. The direction, up vector and projection stay; target, field size and offset are replaced.
// Each false return comes before `setView`, so a failed fit does not change them.
bool OdAbstractViewPE::zoomExtents(OdRxObject* view, const OdGeBoundBlock3d* extents,
                                   double factor) const {
  OdGeBoundBlock3d box;
  if (extents) {
    box = *extents;
  } else if (!viewExtents(view, box)) {
    return false;
  }
  const bool perspective = isPerspective(view);
  // The parallel fit reads only minimum and maximum points, so a skewed block is first made an
  // axis-aligned box. The perspective fit visits the corners and can take the block as it is.
  if (!perspective && !box.isBox()) box.setToBox(true);
  const OdGePoint3d oldTarget = target(view);
  const OdGeVector3d dir = direction(view);
  // Taken with the old target as origin, the system in which the box is expressed, so it must be
  // read before `setView`.
  const OdGeMatrix3d toWorld = eyeToWorld(view);
  OdGePoint3d newTarget;
  double width = 0.0, height = 0.0;
  if (!perspective) {
    OdGePoint3d min, max;
    box.getMinMaxPoints(min, max);
    // Far-out coordinates would overflow the centre; the size keeps the box as it is.
    const OdGePoint3d lo = clamped(min, 1e101), hi = clamped(max, 1e101);
    OdGePoint3d centre((lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5, (lo.z + hi.z) * 0.5);
    centre.transformBy(toWorld);
    // Only the movement across the view is kept: the new target stays in the plane through the old
    // one. Along Z with the old target at z = 0, a centre of (5, 2, 1) becomes (5, 2, 0).
    newTarget = ontoPlane(centre, oldTarget, dir);
    width = max.x - min.x;
    height = max.y - min.y;
    // A box 10 by 4 with a factor of 1.1 gives a field of 11 by 4.4; a factor of practically 1
    // leaves the size exact.
    if (std::fabs(factor - 1.0) > OdGeDefaultTol) {
      width *= factor;
      height *= factor;
    }
  } else {
    const double w = fieldWidth(view), h = fieldHeight(view);
    // The focal length in the units of the field. A lens length of 42 and a field of 3 by 4 give a
    // diagonal of 5 and a focal length of 5.
    const double focal = lensLength(view) / 42.0 * std::sqrt(w * w + h * h);
    // Written as a negated comparison so that NaN fails too. A zero lens length or field stops
    // here, before the divisions below.
    if (!(std::fabs(focal) > OdGeDefaultTol) || !std::isfinite(focal)) return false;
    // Half the field per unit of distance, which for the 3 by 4 field and focal length 5 is 0.3
    // across and 0.4 upward.
    PerspectiveFitTracker across(w / focal * 0.5), upward(h / focal * 0.5);
    OdGePoint3d base;
    OdGeVector3d edges[3];
    box.get(base, edges[0], edges[1], edges[2]);
    // Each bit of `corner` decides whether one edge is added to the base: corner 5, binary 101, is
    // the base plus edges 0 and 2. Together the values 0 to 7 give all eight corners.
    for (int corner = 0; corner < 8; ++corner) {
      OdGePoint3d p = base;
      for (int i = 0; i < 3; ++i)
        if (corner & (1 << i)) p += edges[i];
      // The fit is split into two flat problems that share the depth z, one for the width and one
      // for the height.
      across.add(p.x, p.z);
      upward.add(p.y, p.z);
    }
    OdGePoint2d apexX, apexY;
    if (!across.apex(apexX) || !upward.apex(apexY)) return false;
    // The apex farther back sees the box on both axes.
    OdGePoint3d eye(apexX.x, apexY.x, std::max(apexX.y, apexY.y));
    eye.transformBy(toWorld);
    newTarget = ontoPlane(eye, oldTarget, dir);
    // The field is measured in the target plane, so it grows with the eye's distance from it at
    // the same ratio to the focal length: a distance of 10 with the 3 by 4 field above gives 6 by
    // 8.
    const double distance = (newTarget - eye).length();
    width = distance * w / focal;
    height = distance * h / focal;
  }
  const OdGeVector3d up = upVector(view);
  const OdGeVector3d fromOrigin = newTarget - OdGePoint3d::kOrigin;
  // The offset is the new target's position counted from the world origin along the view's right
  // and up axes. With up = Y and direction = Z, a target of (5, 2, 0) gives (5, 2).
  const OdGePoint2d offset(fromOrigin.dotProduct(odSafeNormal(up.crossProduct(dir))),
                           fromOrigin.dotProduct(odSafeNormal(up)));
  setView(view, newTarget, dir, up, width, height, perspective, offset);
  return true;
}

OdGeMatrix3d OdAbstractViewPE::eyeToWorld(const OdRxObject* view) const {
  const EyeAxes axes = eyeAxesOf(direction(view), upVector(view));
  OdGeMatrix3d m;
  // The target becomes the eye system's origin, so eye coordinates are counted from it and change
  // whenever it moves.
  m.setCoordSystem(target(view), axes.x, axes.y, axes.z);
  return m;
}

OdGeMatrix3d OdAbstractViewPE::worldToEye(const OdRxObject* view) const {
  OdGeMatrix3d inverse;
  // A view without a direction or up vector has no eye system: the world stands in.
  if (!eyeToWorld(view).inverse(inverse, OdGeDefaultTol)) return OdGeMatrix3d();
  return inverse;
}

OdGePoint3d OdAbstractViewPE::viewCenter(const OdRxObject* view) const {
  const OdGePoint3d t = target(view);
  const OdGePoint2d offset = viewOffset(view);
  const EyeAxes axes = eyeAxesOf(direction(view), upVector(view));
  // Here the offset counts from the target, so it is simply added along the axes.
  if (!wantsCentreAdjustment(view)) return t + axes.x * offset.x + axes.y * offset.y;
  const OdGeVector3d fromOrigin = t - OdGePoint3d::kOrigin;
  // Here the offset counts from the world origin, so the target's own share is taken off first.
  // Target (10, 5, 0) and offset (12, 6) with up = Y and direction = Z give 10 + (12 - 10) = 12
  // and 5 + (6 - 5) = 6.
  return t + axes.x * (offset.x - fromOrigin.dotProduct(axes.x)) +
         axes.y * (offset.y - fromOrigin.dotProduct(axes.y));
}

bool OdAbstractViewPE::viewExtentsWithViewports(const OdRxObject* viewportObject,
                                                OdGeBoundBlock3d& extents, bool addOnly,
                                                bool& extentsValid,
                                                const OdGeMatrix3d* worldToEye) const {
  // `extentsValid` is input as well as output: with `addOnly` the caller's value is returned and
  // neither it nor `extents` changes.
  if (addOnly) return extentsValid;
  OdGeExtents3d content;
  // The box is checked as well as the answer, since a successful call may still leave it empty. On
  // failure `extents` keeps what it held.
  extentsValid = viewportObjectExtents(viewportObject, content, 0) && content.isValidExtents();
  if (!extentsValid) return false;
  extents.set(content.minPoint(), content.maxPoint());
  if (worldToEye) extents.transformBy(*worldToEye);
  return true;
}
