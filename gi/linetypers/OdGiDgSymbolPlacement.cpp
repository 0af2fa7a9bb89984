// Symbols of a symbol linetype: recorded once per linetype when its data is filled, then
// placed along strokes and at the curve's origin, end and vertices, and replayed through the
// node's transform, clipped by a rectangle where a symbol would hang over the curve's end.
#include <algorithm>
#include <cmath>
#include "gi/OdGiContext.h"
#include "gi/linetypers/OdGiDgCurveMath.h"
#include "gi/linetypers/OdGiDgLinetyperImpl.h"
#include "gi/linetypers/OdGiDgSymbol.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/ge/OdGeScale3d.h"

namespace {

// The direction through a vertex: the mean of the directions before and after it.
OdGeVector3d vertexDirection(const OdGeCurve3d& curve, double param) {
  // At the first or last vertex of a polyline one of the two stays zero, and the sum is the single
  // direction that exists. Going +X and then +Y gives (0.707, 0.707). Where the path doubles back
  // they cancel, and takeDgSymbol ignores a zero result.
  OdGeVector3d before, after;
  if (curve.type() == OdGe::kPolyline3d) {
    const auto& poly = static_cast<const OdGePolyline3d&>(curve);
    // Vertices sit at whole parameters. Rounding rather than truncating keeps 2.9999999 at vertex
    // 3.
    const int v = int(std::lround(param)), n = poly.numFitPoints();
    if (v > 0 && v < n) before = odGiDgUnit(poly.fitPointAt(v) - poly.fitPointAt(v - 1));
    if (v >= 0 && v + 1 < n) after = odGiDgUnit(poly.fitPointAt(v + 1) - poly.fitPointAt(v));
  } else if (curve.type() == OdGe::kCompositeCrv3d) {
    const auto& composite = static_cast<const OdGeCompositeCurve3d&>(curve);
    int index = 0;
    const double local = composite.globalToLocalParam(param, index);
    OdGeInterval range;
    composite.curveAt(index).getInterval(range);
    int next = index;
    // A joint can be reported as the start of the later piece. Stepping back makes index the piece
    // that ends at the vertex and next the one that starts there, and the range is read again
    // because the end tangent below needs the earlier piece's upper bound.
    if (std::fabs(local - range.lowerBound()) <= OdGeDefaultTol && index > 0) {
      next = index;
      index -= 1;
      composite.curveAt(index).getInterval(range);
    } else {
      next = index + 1;
    }
    before = odGiDgUnit(odGiDgDerivativeAt(composite.curveAt(index), range.upperBound()));
    if (next < composite.numCurves()) {
      OdGeInterval nextRange;
      composite.curveAt(next).getInterval(nextRange);
      after = odGiDgUnit(odGiDgDerivativeAt(composite.curveAt(next), nextRange.lowerBound()));
    }
  } else {
    return odGiDgUnit(odGiDgDerivativeAt(curve, param));
  }
  return odGiDgUnit(before + after);
}

}  // namespace

// Brings the component flags up to date, then prepares symbols for symbol linetypes that have
// components. kSymbolsRecorded is set before recording and says that there are map entries; a
// single entry can still be null afterwards.
void OdGiDgLinetyperImpl::analyseLinetypeData() {
  DgLinetypeData& data = *m_data;
  if (data.components->empty())
    data.flags |= DgLinetypeData::kNoComponents;
  else
    data.flags &= ~DgLinetypeData::kNoComponents;
  if ((m_flags & (kByBlock | kByLayer | kContinuous)) || !(m_flags & kSymbolLinetype) ||
      (data.flags & DgLinetypeData::kNoComponents))
    return;
  if (data.components->size() >= 2)
    data.flags |= DgLinetypeData::kSeveralComponents;
  else
    data.flags &= ~DgLinetypeData::kSeveralComponents;
  if (resetSymbolEntries()) {
    data.flags |= DgLinetypeData::kSymbolsRecorded;
    recordSymbols();
  }
}

// The map is keyed by symbol id, so strokes sharing a symbol share one entry and it is recorded
// once. Entries start as null, which takeDgSymbol reads as nothing to draw.
bool OdGiDgLinetyperImpl::resetSymbolEntries() {
  for (const DgLinetypeComponent& component : *m_data->components)
    for (const DgLinetypeStroke& stroke : component.strokes)
      if (stroke.symbolId) m_data->symbols[stroke.symbolId] = OdGiDrawablePtr();
  return !m_data->symbols.empty();
}

void OdGiDgLinetyperImpl::recordSymbols() {
  OdGiContext* context = drawing() ? &drawing()->giContext() : nullptr;
  if (!context) return;
  // A symbol that cannot be opened or recorded leaves its entry null, and the others are still
  // tried.
  for (auto& [id, symbol] : m_data->symbols) {
    OdGiDrawablePtr drawable = context->openDrawable(id);
    if (drawable.isNull()) continue;
    OdGiDgSymDrawablePtr recorded = OdGiDgSymDrawable::createObject();
    if (recorded->recordSymbolGeometry(drawable.get(), context))
      symbol = OdGiDrawablePtr(static_cast<OdGiDrawable*>(recorded.get()));
  }
}

// Places one symbol for a stroke covering the parameters from..to of the current curve. It finds
// the stroke's ends, then the insertion point P and direction Q, builds the frame and scale into
// M, and replays the symbol directly or through the clipper. The clamps mark the curve's limits
// and are passed by value, so they can be dropped here without affecting the caller.
void OdGiDgLinetyperImpl::takeDgSymbol(double from, double to, const DgLinetypeStroke& stroke,
                                       bool adjusted, Clamp endClamp, Clamp startClamp) {
  const OdGeCurve3d* curve = m_currentCurve;
  if (!curve || !stroke.symbolId) return;
  const auto found = m_data->symbols.find(stroke.symbolId);
  if (found == m_data->symbols.end() || found->second.isNull()) return;
  // Only recorded symbols are stored in the map.
  OdSmartPtr<OdGiDgSymDrawable> symbol(static_cast<OdGiDgSymDrawable*>(found->second.get()));
  // Set before the tests below, so a symbol later rejected for lying past an end still counts as
  // produced.
  m_walkProduced = true;
  const double ltScale = m_patternScale;
  const bool startClamped = startClamp && from < *startClamp;
  const bool endClamped = endClamp && to > *endClamp;
  if ((m_dgApplier->flags() & OdGiDgLinetypeApplierImpl::kSegmentMarkers) && m_traits) {
    // The middle of the part within the clamps picks the segment: on a polyline, 2.0 to 2.8 gives
    // 2.4 and so index 2, added to the base marker.
    const double middle = (startClamp.value_or(from) + endClamp.value_or(to)) / 2;
    int index = 0;
    if (curve->type() == OdGe::kPolyline3d)
      index = std::max(0, int(std::floor(middle)));
    else if (curve->type() == OdGe::kCompositeCrv3d)
      static_cast<const OdGeCompositeCurve3d*>(curve)->globalToLocalParam(middle, index);
    m_traits->assignSelectionMarker(m_dgApplier->baseMarker() + index);
  }

  // The stroke's ends, lengthened past the curve's ends where it overruns them.
  OdGePoint3d S, E;
  // A stroke without length has no chord to take a direction from, so the curve's derivative
  // stands in for one.
  if (std::fabs(from - to) <= OdGeDefaultTol) {
    S = curve->evalPoint(from);
    E = S + odGiDgDerivativeAt(*curve, from);
  } else {
    S = curve->evalPoint(startClamped ? *startClamp : from);
    E = curve->evalPoint(to);
    if (endClamped) {
      // The overrun continues along the end tangent at the chord length per unit of parameter
      // measured inside the curve. With no start clamp, from = 0, the end at 6, to = 10 and C 12
      // away from S, that is 2 per unit and E lies 8 past the end.
      const double e = *endClamp, a = startClamp.value_or(from);
      const OdGePoint3d C = curve->evalPoint(e);
      if (e - a > OdGeDefaultTol)
        E = C + odGiDgUnit(odGiDgDerivativeAt(*curve, e)) * (C.distanceTo(S) / (e - a) * (to - e));
    }
    // Runs after the end has been extended, since it measures from E. With from = -2, the start at
    // 0, to = 4 and E 8 away from C, S lies 4 before the start.
    if (startClamped) {
      const double s = *startClamp;
      const OdGePoint3d C = curve->evalPoint(s);
      if (to - s > OdGeDefaultTol)
        S = C -
            odGiDgUnit(odGiDgDerivativeAt(*curve, s)) * (E.distanceTo(C) / (to - s) * (s - from));
    }
  }
  const OdGePoint3d curveEnd = endClamp ? curve->evalPoint(*endClamp) : E;
  const OdGePoint3d curveStart = startClamp ? curve->evalPoint(*startClamp) : S;

  OdGePoint3d P;
  OdGeVector3d Q;
  double strokeLength = 0.0;
  bool haveDirection = false;
  switch (stroke.symbolPlacement) {
    case DgLinetypeStroke::kAtStart:
      P = S;
      break;
    case DgLinetypeStroke::kAtStrokeEnd:
      P = E;
      break;
    case DgLinetypeStroke::kAtMiddle:
      // Rigid strokes use the middle of the chord. Others use the middle parameter on the curve
      // itself with the tangent there, and draw nothing if it is past a clamp: 0 to 10 with the
      // end at 4 has its middle at 5.
      if (stroke.isRigid() || std::fabs(from - to) <= OdGeDefaultTol) {
        P = S + (E - S) / 2;
      } else {
        const double m = (from + to) / 2;
        if ((startClamp && m < *startClamp) || (endClamp && m > *endClamp)) return;
        P = curve->evalPoint(m);
        Q = odGiDgUnit(odGiDgDerivativeAt(*curve, m));
        strokeLength = E.distanceTo(S);
        haveDirection = true;
      }
      break;
    default:
      P = S;
      break;
  }
  if (!haveDirection) {
    Q = E - S;
    strokeLength = Q.length();
    // A shorter stroke leaves Q nearly zero rather than dividing by almost nothing; the frame has
    // a fallback for that.
    if (strokeLength > OdGeDefaultTol) Q /= strokeLength;
  }
  const bool pointSymbol = stroke.symbolPlacement == DgLinetypeStroke::kNoPlacement;
  if (pointSymbol) {
    const double divisor = std::fabs(stroke.scaleDivisor) > OdGeDefaultTol ? stroke.scaleDivisor : 1.0;
    if (stroke.symbolFlags & DgLinetypeStroke::kAtOrigin) {
      P = S;
    } else if (stroke.symbolFlags & DgLinetypeStroke::kAtEnd) {
      // Pulled back from the end along the stroke: a pattern scale of 2 and a divisor of 4 move it
      // by 0.5.
      P = S - Q * (ltScale / divisor);
    } else if (stroke.symbolFlags & DgLinetypeStroke::kAtVertices) {
      P = S;
      const OdGeVector3d through = vertexDirection(*curve, from);
      if (!through.isZeroLength()) Q = through;
    }
  } else {
    // Symbols tied to a stroke are dropped when their insertion point lies beyond the curve, while
    // point symbols skip this test.
    if (startClamp && (P - curveStart).dotProduct(Q) < -OdGeDefaultTol) return;
    if (endClamp && (P - curveEnd).dotProduct(Q) > OdGeDefaultTol) return;
  }

  // The symbol's frame.
  const OdGeVector3d N = m_normalMissing ? OdGeVector3d::kZAxis : m_normal.normal();
  OdGeVector3d x = (stroke.symbolFlags & DgLinetypeStroke::kAbsoluteDirection) ? N.perpVector() : Q;
  // The first world axis along which x has a component decides, and x is reversed if it points
  // backwards: (-0.6, 0.8, 0) becomes (0.6, -0.8, 0), and (0, -1, 0) becomes (0, 1, 0). This comes
  // before y is derived, so the frame stays right-handed.
  if (stroke.symbolFlags & DgLinetypeStroke::kUpright) {
    for (const OdGeVector3d& axis :
         {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis}) {
      const double along = x.dotProduct(axis);
      if (std::fabs(along) <= OdGeDefaultTol) continue;
      if (along < 0) x = -x;
      break;
    }
  }
  OdGeVector3d y = N.crossProduct(x);
  // x is zero or parallel to the normal here, so an arbitrary direction in the plane replaces it.
  if (y.isZeroLength()) {
    x = N.perpVector();
    y = N.crossProduct(x);
  }
  x = odGiDgUnit(x);
  y = odGiDgUnit(y);
  // Applied after the upright flip, so the flip cannot reverse the stroke's own rotation.
  if (std::fabs(stroke.rotation) > OdGeDefaultTol) {
    x.rotateBy(stroke.rotation, N);
    y.rotateBy(stroke.rotation, N);
  }
  const double divisor = std::fabs(stroke.scaleDivisor) > OdGeDefaultTol ? stroke.scaleDivisor : 1.0;
  double b = divisor;
  if (!(stroke.symbolFlags & DgLinetypeStroke::kNotStretched)) {
    const double nominal = stroke.length * ltScale;
    const DgModifierState& mods = m_modifierState;
    // b divides the x scale only, so the symbol stretches along the stroke and keeps its height.
    // An adjusted stroke of nominal length 10 drawn 12 long gives b = 0.833 with divisor 1, making
    // the symbol 1.2 times as long.
    if (adjusted) {
      if (nominal > OdGeDefaultTol && strokeLength > OdGeDefaultTol) b = divisor * nominal / strokeLength;
    } else if (stroke.isScalable()) {
      if (stroke.choosesDashScale()) {
        if (mods.dashScaleApplies() && mods.value.dashScale > OdGeDefaultTol)
          b = divisor / mods.value.dashScale;
      } else if (mods.gapScaleApplies() && mods.value.gapScale > OdGeDefaultTol) {
        b = divisor / mods.value.gapScale;
      }
    }
  }
  OdGeMatrix3d frame;
  frame.setCoordSystem(OdGePoint3d::kOrigin, x, y, N);
  OdGeMatrix3d scaling;
  scaling.setToScaling(OdGeScale3d(ltScale / b, ltScale / divisor, 1.0));
  // Read from right to left: scale, shift by the offsets, turn into the frame, move to P. The
  // shift stands outside the scaling, so the divisor does not affect it: xOffset 3 at pattern
  // scale 2 is 6 whatever the divisor.
  const OdGeMatrix3d M = OdGeMatrix3d::translation(P.asVector()) * frame *
                         OdGeMatrix3d::translation(
                             OdGeVector3d(stroke.xOffset * ltScale, stroke.yOffset * ltScale, 0)) *
                         scaling;

  // Clamps the symbol does not reach are dropped; a symbol wholly past an end is not drawn.
  OdGeExtents3d box;
  const bool hasBox = symbol->geometricExtents(box) == eOk;
  if ((startClamp || endClamp) && hasBox) {
    OdGeExtents3d placed = box;
    placed.transformBy(M);
    const OdGePoint3d c = placed.center();
    const double r = (placed.maxPoint().x - placed.minPoint().x) / 2;
    if (startClamp) {
      // k is the distance of the box centre past the start along Q, and r half the box's width in
      // world x. With r = 1, k = -2 draws nothing, k = 3 drops the clamp and k = 0.5 keeps it for
      // clipping.
      const double k = (c - curveStart).dotProduct(Q);
      if (k + r < 0) return;
      if (k - r > 0) startClamp.reset();
    }
    if (endClamp) {
      const double k = (curveEnd - c).dotProduct(Q);
      if (k + r < 0) return;
      if (k - r > 0) endClamp.reset();
    }
  }
  m_xform->outputSide().attachDestination(destination());
  m_xform->assignTransform(M);
  const bool ownColour = (stroke.symbolFlags & DgLinetypeStroke::kOwnColour) != 0;
  const bool ownWeight = (stroke.symbolFlags & DgLinetypeStroke::kOwnWeight) != 0;
  if ((!startClamp && !endClamp) || (stroke.symbolFlags & DgLinetypeStroke::kNeverClipped)) {
    symbol->replaySymbol(&m_xformEntry.geometry(), drawing(), ownColour, ownWeight);
    return;
  }
  // The clip rectangle reaches H to either side of Q and H beyond an end without a clamp; at a
  // clamped end it stops at the curve's own end.
  const double H = hasBox ? box.maxPoint().distanceTo(box.minPoint()) * odGiDgLargestAxis(M)
                          : 4 * (strokeLength + std::fabs(ltScale));
  const OdGeVector3d w = N.crossProduct(Q);
  const OdGePoint3d endPoint = endClamp ? curveEnd : E + Q * H;
  const OdGePoint3d startPoint = startClamp ? curveStart : S - Q * H;
  OdGeMatrix3d inverse;
  // A transform that cannot be inverted, as with a pattern scale of 0, draws nothing, since the
  // boundary could not be expressed in symbol coordinates.
  if (!M.inverse(inverse, 1e-12)) return;
  // Listed around the outline, so the boundary does not cross itself.
  OdGePoint3d corners[4] = {endPoint + w * H, startPoint + w * H, startPoint - w * H,
                            endPoint - w * H};
  OdGePoint2d boundary[4];
  for (int i = 0; i < 4; ++i) {
    // The boundary is given in the symbol's own coordinates, so a change to M has to come before
    // this step.
    corners[i].transformBy(inverse);
    boundary[i].set(corners[i].x, corners[i].y);
  }
  m_clipper->assignClipBoundary(boundary, 4, false, 0.0, false, 0.0);
  symbol->replaySymbol(&m_clipEntry.geometry(), drawing(), ownColour, ownWeight);
}
