// The file forms of a hatch: DWG fields and DXF groups, loops, edges and pattern lines.
#include <cmath>
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/hatches/OdDbHatchXDataFiler.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
// Moves a hatch between its in-memory record and the DWG and DXF streams. DWG is positional: each
// read must take the fields in the order and under the conditions of the matching write, or what
// follows is read out of step. DXF is read by group code in readDxfFields, but inside loops,
// pattern lines and seed points the groups must come in a fixed order, which expectGroup checks.
// Angles are held in radians, and most DXF angles are converted from and to degrees. After either
// read, repairGradientFill brings the fill flags into agreement.
const OdChar* const kHatchSubclass = u"AcDbHatch";
constexpr int kRealPrecision = 16;

// These filers exchange only object ids, so the hatch gives them the source ids of its loops and
// none of its geometry.
bool isReferenceFiler(const OdDbDwgFiler* filer) {
  const OdDb::FilerType type = filer->filerType();
  return type == OdDb::kIdXlateFiler || type == OdDb::kIdFiler || type == OdDb::kPurgeFiler;
}

// The caller has already read the kind byte into edge.kind; writeDwgEdge, in contrast, writes that
// byte itself. Points and knots are appended, so the edge must come in empty.
void readDwgEdge(OdDbDwgFiler* filer, OdDbHatchEdge& edge) {
  switch (edge.kind) {
    case 1:
      edge.start = filer->rdPoint2d();
      edge.end = filer->rdPoint2d();
      break;
    case 2:
      edge.center = filer->rdPoint2d();
      edge.radius = filer->rdDouble();
      edge.startAngle = filer->rdDouble();
      edge.endAngle = filer->rdDouble();
      edge.counterClockwise = filer->rdBool();
      break;
    case 3:
      edge.center = filer->rdPoint2d();
      edge.majorAxis = filer->rdVector2d();
      edge.ratio = filer->rdDouble();
      edge.startAngle = filer->rdDouble();
      edge.endAngle = filer->rdDouble();
      edge.counterClockwise = filer->rdBool();
      break;
    case 4: {
      // Extended data keeps the degree in a 16-bit item and no fit data.
      const bool xdata = dynamic_cast<HatchXDataFiler*>(filer) != nullptr;
      // The width must match the one writeDwgEdge chose by the same cast, or the flags after it
      // are read from the wrong place.
      edge.degree = xdata ? filer->rdInt16() : filer->rdInt32();
      edge.rational = filer->rdBool();
      edge.periodic = filer->rdBool();
      // Both counts come before either list: with 8 knots and 4 points the stream holds 8, 4, then
      // the knots, then the points.
      const size_t knots = odDbCheckedDwgCount(filer, filer->rdInt32(), 2);
      const size_t points = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
      for (size_t i = 0; i < knots; ++i) edge.knots.push_back(filer->rdDouble());
      for (size_t i = 0; i < points; ++i) {
        edge.controlPoints.push_back(filer->rdPoint2d());
        // Weights are interleaved with the points, not kept as a list of their own; a non-rational
        // spline files none and leaves the list empty.
        if (edge.rational) edge.weights.push_back(filer->rdDouble());
      }
      if (!xdata && filer->dwgVersion() >= OdDb::vAC24) {
        const size_t fits = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
        for (size_t i = 0; i < fits; ++i) edge.fitPoints.push_back(filer->rdPoint2d());
        // The tangents are filed only with fit points; reading them after a count of 0 would
        // swallow the data that follows.
        if (fits > 0) {
          edge.startTangent = filer->rdVector2d();
          edge.endTangent = filer->rdVector2d();
        }
      }
      break;
    }
  }
}

void writeDwgEdge(OdDbDwgFiler* filer, const OdDbHatchEdge& edge) {
  // For a kind outside 1 to 4 only this byte goes out, which agrees with readDwgLoop passing over
  // such an edge without reading more.
  filer->wrUInt8(OdUInt8(edge.kind));
  switch (edge.kind) {
    case 1:
      filer->wrPoint2d(edge.start);
      filer->wrPoint2d(edge.end);
      break;
    case 2:
      filer->wrPoint2d(edge.center);
      filer->wrDouble(edge.radius);
      filer->wrDouble(edge.startAngle);
      filer->wrDouble(edge.endAngle);
      filer->wrBool(edge.counterClockwise);
      break;
    case 3:
      filer->wrPoint2d(edge.center);
      filer->wrVector2d(edge.majorAxis);
      filer->wrDouble(edge.ratio);
      filer->wrDouble(edge.startAngle);
      filer->wrDouble(edge.endAngle);
      filer->wrBool(edge.counterClockwise);
      break;
    case 4: {
      const bool xdata = dynamic_cast<HatchXDataFiler*>(filer) != nullptr;
      if (xdata)
        filer->wrInt16(OdInt16(edge.degree));
      else
        filer->wrInt32(edge.degree);
      filer->wrBool(edge.rational);
      filer->wrBool(edge.periodic);
      filer->wrInt32(OdInt32(edge.knots.size()));
      filer->wrInt32(OdInt32(edge.controlPoints.size()));
      for (double k : edge.knots) filer->wrDouble(k);
      for (size_t i = 0; i < edge.controlPoints.size(); ++i) {
        filer->wrPoint2d(edge.controlPoints[i]);
        // A rational spline must give one weight per point, so a missing one is written as 1, the
        // neutral weight.
        if (edge.rational) filer->wrDouble(i < edge.weights.size() ? edge.weights[i] : 1.0);
      }
      if (!xdata && filer->dwgVersion() >= OdDb::vAC24) {
        filer->wrInt32(OdInt32(edge.fitPoints.size()));
        for (const OdGePoint2d& p : edge.fitPoints) filer->wrPoint2d(p);
        if (!edge.fitPoints.empty()) {
          filer->wrVector2d(edge.startTangent);
          filer->wrVector2d(edge.endTangent);
        }
      }
      break;
    }
  }
}

}  // namespace

// The bulge flag comes first because it decides whether each vertex is followed by a real. Without
// it the bulge list stays empty, and readers of the loop must take a missing bulge as 0.
void odDbReadHatchPolyline(OdDbDwgFiler* filer, OdDbHatchLoop& loop) {
  loop.hasBulges = filer->rdBool();
  loop.closed = filer->rdBool();
  const size_t count = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
  for (size_t i = 0; i < count; ++i) {
    loop.vertices.push_back(filer->rdPoint2d());
    if (loop.hasBulges) loop.bulges.push_back(filer->rdDouble());
  }
}

void odDbWriteHatchPolyline(OdDbDwgFiler* filer, const OdDbHatchLoop& loop) {
  filer->wrBool(loop.hasBulges);
  filer->wrBool(loop.closed);
  filer->wrInt32(OdInt32(loop.vertices.size()));
  for (size_t i = 0; i < loop.vertices.size(); ++i) {
    filer->wrPoint2d(loop.vertices[i]);
    // One value per vertex is written once the flag is set: 4 vertices with 2 bulges give the two,
    // then 0 and 0.
    if (loop.hasBulges) filer->wrDouble(i < loop.bulges.size() ? loop.bulges[i] : 0.0);
  }
}

// Opens the edge form to callers outside this unit; edge.kind must be set beforehand, while the
// writing counterpart files the kind as well.
void odDbReadHatchEdge(OdDbDwgFiler* filer, OdDbHatchEdge& edge) { readDwgEdge(filer, edge); }
void odDbWriteHatchEdge(OdDbDwgFiler* filer, const OdDbHatchEdge& edge) {
  writeDwgEdge(filer, edge);
}

namespace {

void readDwgLoop(OdDbDwgFiler* filer, OdDbHatchLoop& loop) {
  // The flags come first, since their polyline bit picks which of the two layouts follows.
  loop.flags = filer->rdInt32();
  if (loop.isPolyline()) {
    odDbReadHatchPolyline(filer, loop);
  } else {
    // Counts from the stream pass through odDbCheckedDwgCount before they drive a loop.
    const size_t count = odDbCheckedDwgCount(filer, filer->rdInt32(), 8);
    for (size_t i = 0; i < count; ++i) {
      OdDbHatchEdge edge;
      edge.kind = filer->rdUInt8();
      // An edge of a kind this reader does not know carries no data; it is left out.
      if (edge.kind < 1 || edge.kind > 4) continue;
      readDwgEdge(filer, edge);
      loop.edges.push_back(std::move(edge));
    }
  }
  // The source ids follow both kinds of loop, so they must be read even when edges were left out.
  const size_t sources = odDbCheckedDwgCount(filer, filer->rdInt32(), 2);
  for (size_t i = 0; i < sources; ++i) {
    const OdDbObjectId id = filer->rdSoftPointerId();
    // The id is taken from the stream in any case; only the storing is skipped for a null one.
    if (!id.isNull()) loop.sources.push_back(id);
  }
}

void writeDwgLoop(OdDbDwgFiler* filer, const OdDbHatchLoop& loop) {
  filer->wrInt32(loop.flags);
  if (loop.isPolyline()) {
    odDbWriteHatchPolyline(filer, loop);
  } else {
    filer->wrInt32(OdInt32(loop.edges.size()));
    for (const OdDbHatchEdge& edge : loop.edges) writeDwgEdge(filer, edge);
  }
  // The count covers null ids too, since each entry is written below.
  filer->wrInt32(OdInt32(loop.sources.size()));
  for (const OdDbObjectId& id : loop.sources) filer->wrSoftPointerId(id);
}

// Reads the value of the next group when it has the expected code; false (group pushed back)
// otherwise, so that a damaged record is noticed instead of read out of step.
template <class Read>
bool expectGroup(OdDbDxfFiler* filer, int code, Read read) {
  // At the end of the record nothing was taken, so nothing goes back: pushing back would
  // return the group already read and read it again forever.
  if (filer->atEndOfObject()) return false;
  // nextItem moves to the next group, so a wrong code has to be pushed back for the caller to meet
  // it again.
  if (filer->nextItem() != code) {
    filer->pushBackItem();
    return false;
  }
  read();
  return true;
}

// DXF keeps an elliptical edge's ends as angles seen from the centre, the edge itself (and DWG)
// as parameters of the ellipse; the two agree only on the axes. `ratio` is minor / major.
double nearestTurnTo(double value, double target) {
  // Adds whole turns until the value lies within half a turn of the target: for -3.0 and target
  // 3.5 one turn is added, giving about 3.283. This undoes the wrap of atan2, whose results stay
  // between -pi and pi.
  return value + std::floor((target - value) / Oda2PI + 0.5) * Oda2PI;
}
double ellipseParamFromAngle(double angle, double ratio) {
  if (std::fabs(angle) <= 1e-10) return 0.0;
  // A full ellipse keeps its ends at exactly 0 and one turn, free of the rounding in sin and
  // atan2.
  if (std::fabs(angle - Oda2PI) <= 1e-10) return Oda2PI;
  return nearestTurnTo(std::atan2(std::sin(angle), ratio * std::cos(angle)), angle);
}
// The inverse of ellipseParamFromAngle: with ratio 0.5, a parameter of 63.4 degrees goes back to
// 45.
double ellipseAngleFromParam(double param, double ratio) {
  if (std::fabs(param) <= 1e-10) return 0.0;
  if (std::fabs(param - Oda2PI) <= 1e-10) return Oda2PI;
  return nearestTurnTo(std::atan2(ratio * std::sin(param), std::cos(param)), param);
}

void noteDamage(OdDbDxfFiler* filer, const OdDbHatch* hatch, const OdChar* what) {
  // Without an audit the damage is passed over silently; the reading goes on either way.
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    audit->addErrorsFound(1);
    audit->printError(odDbGetObjectName(hatch), OdString(what), OdString(u"Invalid"),
                      OdString(u"Skipped"));
  }
}

// The groups must come in exactly the order tested here, because each && stops at the first
// mismatch. On false the edge may be half filled and the caller drops the whole loop.
bool readDxfEdge(OdDbDxfFiler* filer, OdDbHatchEdge& edge) {
  auto point = [&](int code, OdGePoint2d& p) {
    return expectGroup(filer, code, [&] { p = filer->rdPoint2d(); });
  };
  auto real = [&](int code, double& v) {
    return expectGroup(filer, code, [&] { v = filer->rdDouble(); });
  };
  auto flag = [&](int code, bool& v) {
    return expectGroup(filer, code, [&] { v = filer->rdInt16() != 0; });
  };
  switch (edge.kind) {
    case 1:
      return point(10, edge.start) && point(11, edge.end);
    case 2:
      // The comma expression turns degrees into radians only once all the groups are in, and ends
      // in true so that it does not affect the result.
      return point(10, edge.center) && real(40, edge.radius) && real(50, edge.startAngle) &&
             real(51, edge.endAngle) && flag(73, edge.counterClockwise) &&
             (edge.startAngle *= OdaPI / 180.0, edge.endAngle *= OdaPI / 180.0, true);
    case 3: {
      OdGePoint2d axisEnd;
      const bool ok = point(10, edge.center) && point(11, axisEnd) && real(40, edge.ratio) &&
                      real(50, edge.startAngle) && real(51, edge.endAngle) &&
                      flag(73, edge.counterClockwise);
      // Group 11 gives the axis as an offset from the centre, so it becomes a vector without
      // subtracting the centre.
      edge.majorAxis = OdGeVector2d(axisEnd.x, axisEnd.y);
      // The angles need the ratio, so they are converted only after the groups are read. After a
      // mismatch the result is of no account, as false makes the caller drop the loop.
      edge.startAngle = ellipseParamFromAngle(edge.startAngle * OdaPI / 180.0, edge.ratio);
      edge.endAngle = ellipseParamFromAngle(edge.endAngle * OdaPI / 180.0, edge.ratio);
      return ok;
    }
    case 4: {
      // Both stay 0 until their groups are read, and a negative count from the file runs no loop.
      OdInt32 knots = 0, points = 0;
      if (!expectGroup(filer, 94, [&] { edge.degree = filer->rdInt32(); }) ||
          !flag(73, edge.rational) || !flag(74, edge.periodic) ||
          !expectGroup(filer, 95, [&] { knots = filer->rdInt32(); }) ||
          !expectGroup(filer, 96, [&] { points = filer->rdInt32(); }))
        return false;
      // The counts come from the file: each value must really follow, so nothing is reserved.
      for (OdInt32 i = 0; i < knots; ++i) {
        double k = 0;
        if (!real(40, k)) return false;
        edge.knots.push_back(k);
      }
      for (OdInt32 i = 0; i < points; ++i) {
        OdGePoint2d p;
        if (!point(10, p)) return false;
        edge.controlPoints.push_back(p);
        double w = 1.0;
        if (edge.rational && !real(42, w)) return false;
        if (edge.rational) edge.weights.push_back(w);
      }
      // Fit data came with the 2010 format; before it a 97 after the last spline of a loop is
      // the loop's count of source objects.
      OdInt32 fits = 0;
      // The version is tested first, so that in older formats the 97 is left in place for
      // readDxfLoop to take as the source count.
      if (filer->dwgVersion() >= OdDb::vAC24 &&
          expectGroup(filer, 97, [&] { fits = filer->rdInt32(); })) {
        for (OdInt32 i = 0; i < fits; ++i) {
          OdGePoint2d p;
          if (!point(11, p)) return false;
          edge.fitPoints.push_back(p);
        }
        OdGePoint2d t;
        // The tangents are optional: when 12 or 13 is absent its group is pushed back, and the
        // edge still counts as read.
        if (point(12, t)) edge.startTangent = OdGeVector2d(t.x, t.y);
        if (point(13, t)) edge.endTangent = OdGeVector2d(t.x, t.y);
      }
      return true;
    }
  }
  // Reached only for a kind without a case; the caller sorts those out beforehand.
  return false;
}

// One loop, the current group being its 92. False when its groups are out of order; the loop is
// then dropped and the caller goes on with the groups that follow.
bool readDxfLoop(OdDbDxfFiler* filer, OdDbHatchLoop& loop) {
  // The filer already stands on the 92, so its value is read directly instead of through
  // expectGroup.
  loop.flags = filer->rdInt32();
  if (loop.isPolyline()) {
    OdInt32 count = 0;
    if (!expectGroup(filer, 72, [&] { loop.hasBulges = filer->rdInt16() != 0; }) ||
        !expectGroup(filer, 73, [&] { loop.closed = filer->rdInt16() != 0; }) ||
        !expectGroup(filer, 93, [&] { count = filer->rdInt32(); }))
      return false;
    for (OdInt32 i = 0; i < count; ++i) {
      OdGePoint2d p;
      // The count is only a claim: a loop that says 5 vertices and brings 4 fails here and is
      // dropped whole.
      if (!expectGroup(filer, 10, [&] { p = filer->rdPoint2d(); })) return false;
      loop.vertices.push_back(p);
      // A loop without bulges keeps none, as its DWG read does: every reader of the bulges
      // takes a missing one as 0.
      if (!loop.hasBulges) continue;
      double bulge = 0.0;
      // The result is ignored on purpose of the format: a vertex without a 42 keeps bulge 0, and
      // the group met instead is pushed back for the next vertex.
      expectGroup(filer, 42, [&] { bulge = filer->rdDouble(); });
      loop.bulges.push_back(bulge);
    }
  } else {
    OdInt32 count = 0;
    if (!expectGroup(filer, 93, [&] { count = filer->rdInt32(); })) return false;
    for (OdInt32 i = 0; i < count; ++i) {
      OdDbHatchEdge edge;
      if (!expectGroup(filer, 72, [&] { edge.kind = filer->rdInt16(); })) return false;
      // Kind 0 has no groups of its own, so the next 72 follows directly.
      if (edge.kind == 0) continue;
      // How many groups an unknown kind brings cannot be told, so the loop fails here, whereas the
      // DWG read passes over such an edge and goes on.
      if (edge.kind > 4 || edge.kind < 0) return false;
      if (!readDxfEdge(filer, edge)) return false;
      loop.edges.push_back(std::move(edge));
    }
  }
  OdInt32 sources = 0;
  // A loop without a 97 is still good and simply has no sources. Likewise, a missing 330 ends the
  // list without failing the loop.
  if (expectGroup(filer, 97, [&] { sources = filer->rdInt32(); })) {
    for (OdInt32 i = 0; i < sources; ++i) {
      OdDbObjectId id;
      if (!expectGroup(filer, 330, [&] { id = filer->rdObjectId(); })) break;
      if (!id.isNull()) loop.sources.push_back(id);
    }
  }
  return true;
}

// Skips the groups of a damaged loop up to the next loop or the groups after the loops.
void skipDamagedLoop(OdDbDxfFiler* filer) {
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // The stopping group is pushed back so that readDxfFields handles it. Were the leftovers not
    // skipped, a vertex's 10 would be taken there as the elevation, and a 42 or 72 would go to
    // readDxfGroup.
    if (code == 92 || code == 75 || code == 76 || code == 100) {
      filer->pushBackItem();
      return;
    }
  }
}

// The groups go out in the order readDxfLoop demands; moving one here makes the loop unreadable
// there.
void writeDxfLoop(OdDbDxfFiler* filer, const OdDbHatchLoop& loop) {
  filer->wrInt32(92, loop.flags);
  if (loop.isPolyline()) {
    filer->wrInt16(72, loop.hasBulges);
    filer->wrInt16(73, loop.closed);
    filer->wrInt32(93, OdInt32(loop.vertices.size()));
    for (size_t i = 0; i < loop.vertices.size(); ++i) {
      filer->wrPoint2d(10, loop.vertices[i], kRealPrecision);
      // The same flag is written as 72 above, so a reader knows whether to look for a 42 after
      // each 10.
      if (loop.hasBulges)
        filer->wrDouble(42, i < loop.bulges.size() ? loop.bulges[i] : 0.0, kRealPrecision);
    }
  } else {
    filer->wrInt32(93, OdInt32(loop.edges.size()));
    for (const OdDbHatchEdge& e : loop.edges) {
      filer->wrInt16(72, OdInt16(e.kind));
      switch (e.kind) {
        case 1:
          filer->wrPoint2d(10, e.start, kRealPrecision);
          filer->wrPoint2d(11, e.end, kRealPrecision);
          break;
        case 2:
        case 3:
          filer->wrPoint2d(10, e.center, kRealPrecision);
          // Arcs and ellipses share the centre, angles and direction. An ellipse puts its axis
          // (11) before the 40, which holds the ratio instead of a radius.
          if (e.kind == 2) {
            filer->wrDouble(40, e.radius, kRealPrecision);
          } else {
            filer->wrPoint2d(11, OdGePoint2d(e.majorAxis.x, e.majorAxis.y), kRealPrecision);
            filer->wrDouble(40, e.ratio, kRealPrecision);
          }
          if (e.kind == 2) {
            filer->wrDouble(50, e.startAngle * 180.0 / OdaPI, kRealPrecision);
            filer->wrDouble(51, e.endAngle * 180.0 / OdaPI, kRealPrecision);
          } else {
            // The stored parameter is turned into an angle from the centre first, then into
            // degrees: with ratio 0.5 a parameter of about 63.4 degrees is written as 45.
            filer->wrDouble(50, ellipseAngleFromParam(e.startAngle, e.ratio) * 180.0 / OdaPI,
                            kRealPrecision);
            filer->wrDouble(51, ellipseAngleFromParam(e.endAngle, e.ratio) * 180.0 / OdaPI,
                            kRealPrecision);
          }
          filer->wrInt16(73, e.counterClockwise);
          break;
        case 4:
          filer->wrInt32(94, e.degree);
          filer->wrInt16(73, e.rational);
          filer->wrInt16(74, e.periodic);
          filer->wrInt32(95, OdInt32(e.knots.size()));
          filer->wrInt32(96, OdInt32(e.controlPoints.size()));
          for (double k : e.knots) filer->wrDouble(40, k, kRealPrecision);
          for (size_t i = 0; i < e.controlPoints.size(); ++i) {
            filer->wrPoint2d(10, e.controlPoints[i], kRealPrecision);
            if (e.rational)
              filer->wrDouble(42, i < e.weights.size() ? e.weights[i] : 1.0, kRealPrecision);
          }
          if (filer->dwgVersion() >= OdDb::vAC24) {
            // Written even when it is 0: readDxfEdge takes a 97 right after a spline as the fit
            // count in this format, and would otherwise take the loop's source count for it.
            filer->wrInt32(97, OdInt32(e.fitPoints.size()));
            for (const OdGePoint2d& p : e.fitPoints) filer->wrPoint2d(11, p, kRealPrecision);
            // Unlike in DWG, the tangents go out even without fit points; the reader accepts them
            // whenever it has taken the 97.
            filer->wrPoint2d(12, OdGePoint2d(e.startTangent.x, e.startTangent.y), kRealPrecision);
            filer->wrPoint2d(13, OdGePoint2d(e.endTangent.x, e.endTangent.y), kRealPrecision);
          }
          break;
      }
    }
  }
  // Also written for no sources, which closes the loop with a count of 0.
  filer->wrInt32(97, OdInt32(loop.sources.size()));
  for (const OdDbObjectId& id : loop.sources) filer->wrObjectId(330, id);
}

}  // namespace

// Decides whether the pixel size is written. readDwgFields makes the same test on the flags it
// reads, so the two must change together.
bool OdDbHatchImpl::anyDerivedLoop() const {
  for (const OdDbHatchLoop& loop : m_loops)
    if (loop.flags & OdDbHatchLoop::kDerived) return true;
  return false;
}

// Keeps the rule that a gradient is also a solid fill of pattern type 1. A record with the
// gradient set, no solid fill and type 0 comes out with both set to 1; a hatch without a gradient
// is not touched.
void OdDbHatchImpl::repairGradientFill() {
  if (m_gradient && !(m_solidFill && m_patternType == 1)) {
    m_solidFill = 1;
    m_patternType = 1;
  }
}

OdResult OdDbHatch::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbHatchImpl* impl = hatchImpl();
  if (isReferenceFiler(filer)) {
    for (OdDbHatchLoop& loop : impl->m_loops)
      for (OdDbObjectId& id : loop.sources) id = filer->rdSoftPointerId();
    return eOk;
  }
  // Older formats have no gradient block, and for them the gradient fields are left as they were.
  if (filer->dwgVersion() >= OdDb::vAC18) {
    impl->m_gradient = filer->rdInt32() != 0;
    // The value is dropped, but it must be read to stay in step; writeDwgFields puts a 0 in its
    // place.
    filer->rdInt32();
    impl->m_patternAngle = filer->rdDouble();
    impl->m_gradientShift = filer->rdDouble();
    impl->m_gradientOneColor = filer->rdInt32() != 0;
    impl->m_gradientTint = filer->rdDouble();
    const size_t stops = odDbCheckedDwgCount(filer, filer->rdInt32(), 8);
    impl->m_gradientValues.clear();
    impl->m_gradientColors.clear();
    for (size_t i = 0; i < stops; ++i) {
      impl->m_gradientValues.push_back(filer->rdDouble());
      OdCmColor color;
      color.readDwgColor(filer);
      // Value and colour are appended together, so both lists have the same length after a read.
      impl->m_gradientColors.push_back(color);
    }
    impl->m_gradientName = filer->rdString();
  }
  impl->m_elevation = filer->rdDouble();
  impl->m_normal = odDwgRdNormal(filer);
  impl->m_patternName = filer->rdString();
  impl->m_solidFill = filer->rdBool();
  impl->m_associative = filer->rdBool();
  const size_t loops = odDbCheckedDwgCount(filer, filer->rdInt32(), 8);
  impl->m_loops.clear();
  bool derived = false;
  for (size_t i = 0; i < loops; ++i) {
    OdDbHatchLoop loop;
    readDwgLoop(filer, loop);
    // Gathered over all loops, because the pixel size further on is present when even one loop is
    // derived.
    derived |= (loop.flags & OdDbHatchLoop::kDerived) != 0;
    impl->m_loops.push_back(std::move(loop));
  }
  impl->m_loopCount = int(impl->m_loops.size());
  impl->m_hatchStyle = filer->rdInt16();
  impl->m_patternType = filer->rdInt16();
  // Cleared outside the condition, so a solid hatch does not keep pattern lines from an earlier
  // state.
  impl->m_patternLines.clear();
  // Uses the flag just as it was filed, since that is what decided whether the pattern block was
  // written.
  if (!impl->m_solidFill) {
    // From vAC18 on the angle was also in the gradient block; for a pattern hatch this later value
    // is the one that stays.
    impl->m_patternAngle = filer->rdDouble();
    impl->m_patternScale = filer->rdDouble();
    impl->m_patternDouble = filer->rdBool();
    const size_t lines = odDbCheckedDwgCount(filer, filer->rdInt16(), 8);
    for (size_t i = 0; i < lines; ++i) {
      impl->m_patternLines.append(odDbReadDwgPatternLine(filer));
    }
  }
  if (derived) impl->m_pixelSize = filer->rdDouble();
  const size_t seeds = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
  impl->m_seedPoints.clear();
  for (size_t i = 0; i < seeds; ++i) impl->m_seedPoints.push_back(filer->rdPoint2d());
  // Has to come last: setting m_solidFill before the pattern block was read would skip fields that
  // are in the stream.
  impl->repairGradientFill();
  return eOk;
}

void OdDbHatch::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbHatchImpl* impl = hatchImpl();
  if (isReferenceFiler(filer)) {
    // No counts are written, so the reading side relies on having the same loops with the same
    // number of sources.
    for (const OdDbHatchLoop& loop : impl->m_loops)
      for (const OdDbObjectId& id : loop.sources) filer->wrSoftPointerId(id);
    return;
  }
  if (filer->dwgVersion() >= OdDb::vAC18) {
    filer->wrInt32(impl->m_gradient);
    filer->wrInt32(0);
    filer->wrDouble(impl->m_patternAngle);
    filer->wrDouble(impl->m_gradientShift);
    filer->wrInt32(impl->m_gradientOneColor);
    filer->wrDouble(impl->m_gradientTint);
    // The two lists may differ in length and only full pairs are written: 3 values with 2 colours
    // give 2 stops.
    const size_t stops = std::min(impl->m_gradientValues.size(), impl->m_gradientColors.size());
    filer->wrInt32(OdInt32(stops));
    for (size_t i = 0; i < stops; ++i) {
      filer->wrDouble(impl->m_gradientValues[i]);
      impl->m_gradientColors[i].writeDwgColor(filer);
    }
    filer->wrString(impl->m_gradientName);
  }
  filer->wrDouble(impl->m_elevation);
  odDwgWrNormal(filer, impl->m_normal);
  filer->wrString(impl->m_patternName);
  filer->wrBool(impl->m_solidFill);
  filer->wrBool(impl->m_associative);
  filer->wrInt32(OdInt32(impl->m_loops.size()));
  for (const OdDbHatchLoop& loop : impl->m_loops) writeDwgLoop(filer, loop);
  filer->wrInt16(impl->m_hatchStyle);
  filer->wrInt16(impl->m_patternType);
  // The same test as in readDwgFields; a solid hatch files neither its scale nor its pattern
  // lines.
  if (!impl->m_solidFill) {
    filer->wrDouble(impl->m_patternAngle);
    filer->wrDouble(impl->m_patternScale);
    filer->wrBool(impl->m_patternDouble);
    filer->wrInt16(OdInt16(impl->m_patternLines.size()));
    for (const OdHatchPatternLine& line : impl->m_patternLines) {
      // The order of these five reals is the one odDbReadDwgPatternLine reads.
      for (double v : {line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY})
        filer->wrDouble(v);
      filer->wrInt16(OdInt16(line.dashes.size()));
      for (double d : line.dashes) filer->wrDouble(d);
    }
  }
  if (impl->anyDerivedLoop()) filer->wrDouble(impl->m_pixelSize);
  filer->wrInt32(OdInt32(impl->m_seedPoints.size()));
  for (const OdGePoint2d& p : impl->m_seedPoints) filer->wrPoint2d(p);
}

OdResult OdDbHatch::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // A record positioned on other data is left alone and is no error; the lists below are then not
  // cleared.
  if (!filer->atSubclassData(kHatchSubclass)) return eOk;
  OdDbHatchImpl* impl = hatchImpl();
  // The lists are emptied because the cases below append to them, and a second read would double
  // them.
  impl->m_loops.clear();
  impl->m_patternLines.clear();
  impl->m_seedPoints.clear();
  // Lives outside the loop because readDxfGroup is handed the same buffer for each group without a
  // case here.
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 2:
        impl->m_patternName = filer->rdString();
        break;
      case 10:
        // Only z matters here. The 10s of vertices, edges and seed points are taken inside their
        // own cases and do not reach this one.
        impl->m_elevation = filer->rdPoint3d().z;
        break;
      // Known groups that carry nothing the hatch keeps; naming them keeps them out of
      // readDxfGroup.
      case 11:
      case 63:
      case 73:
      case 99:
      case 451:
        break;
      case 41:
        impl->m_patternScale = filer->rdDouble();
        break;
      case 47:
        impl->m_pixelSize = filer->rdDouble();
        break;
      case 52:
        impl->m_patternAngle = filer->rdDouble() * OdaPI / 180.0;
        break;
      case 70:
        // Only 1 means solid; other values count as a pattern hatch.
        impl->m_solidFill = filer->rdInt16() == 1;
        break;
      case 71:
        impl->m_associative = filer->rdInt16() == 1;
        break;
      case 75:
        impl->m_hatchStyle = filer->rdInt16();
        break;
      case 76:
        impl->m_patternType = filer->rdInt16();
        break;
      case 77:
        impl->m_patternDouble = filer->rdInt16() == 1;
        break;
      case 78: {
        const int count = filer->rdInt16();
        for (int i = 0; i < count; ++i) {
          OdHatchPatternLine line;
          int dashes = 0;
          const bool ok =
              expectGroup(filer, 53, [&] { line.angle = filer->rdDouble() * OdaPI / 180.0; }) &&
              expectGroup(filer, 43, [&] { line.baseX = filer->rdDouble(); }) &&
              expectGroup(filer, 44, [&] { line.baseY = filer->rdDouble(); }) &&
              expectGroup(filer, 45, [&] { line.offsetX = filer->rdDouble(); }) &&
              expectGroup(filer, 46, [&] { line.offsetY = filer->rdDouble(); }) &&
              expectGroup(filer, 79, [&] { dashes = filer->rdInt16(); });
          if (!ok) {
            noteDamage(filer, this, u"Hatch pattern line groups out of order");
            // Leaves the for loop only: lines already complete are kept, and the pushed-back group
            // goes on to the outer switch.
            break;
          }
          bool dashesComplete = true;
          for (int d = 0; d < dashes && dashesComplete; ++d) {
            double dash = 0;
            dashesComplete = expectGroup(filer, 49, [&] { dash = filer->rdDouble(); });
            if (dashesComplete) line.dashes.append(dash);
          }
          // A line short of its dashes would draw a pattern the file never held.
          if (!dashesComplete) {
            noteDamage(filer, this, u"Hatch pattern dash groups out of order");
            break;
          }
          impl->m_patternLines.append(line);
        }
        break;
      }
      case 91:
        filer->rdInt32();
        break;  // the loops are counted as they come, never trusted ahead
      case 92: {
        OdDbHatchLoop loop;
        if (readDxfLoop(filer, loop)) {
          // Only a loop read to its end is stored, so m_loops holds no half-read boundary.
          impl->m_loops.push_back(std::move(loop));
        } else {
          noteDamage(filer, this, u"Hatch boundary loop groups out of order");
          skipDamagedLoop(filer);
        }
        break;
      }
      case 98: {
        const OdInt32 count = filer->rdInt32();
        for (OdInt32 i = 0; i < count; ++i) {
          OdGePoint2d p;
          // Stops at the first group that is no point and keeps the seeds read so far; the count
          // alone adds none.
          if (!expectGroup(filer, 10, [&] { p = filer->rdPoint2d(); })) break;
          impl->m_seedPoints.push_back(p);
        }
        break;
      }
      case 210: {
        const OdGeVector3d normal = filer->rdVector3d();
        const double length = normal.length();
        // Written as a negated test so that a length that is not a number also falls back to the Z
        // axis. A normal of (0, 0, 5) becomes (0, 0, 1).
        impl->m_normal = !(length >= 2e-8) ? OdGeVector3d::kZAxis : normal / length;
        break;
      }
      case 450:
        impl->m_gradient = filer->rdInt32() != 0;
        break;
      case 452:
        impl->m_gradientOneColor = filer->rdInt32() != 0;
        break;
      case 453:
        // The announced number is not used: the stops are counted as their 463 groups come.
        // Clearing here means 453 has to precede them.
        filer->rdInt32();
        impl->m_gradientValues.clear();
        impl->m_gradientColors.clear();
        break;
      case 460:
        // Already in radians, unlike the 52 that fills the same field. The writer gives 52 for
        // pattern hatches and 460 for solid ones only, so the two do not meet in what it writes.
        impl->m_patternAngle = filer->rdDouble();
        break;
      case 461:
        impl->m_gradientShift = filer->rdDouble();
        break;
      case 462:
        impl->m_gradientTint = filer->rdDouble();
        break;
      case 463: {
        impl->m_gradientValues.push_back(filer->rdDouble());
        // Pushed even when no colour group follows, so that values and colours stay paired.
        OdCmColor color;
        // A true colour may stand alone: writers that give one leave the index (63) out.
        if (!filer->atEndOfObject() &&
            (filer->peekGroupCode() == 63 || filer->peekGroupCode() == 421))
          color.readDxfColor(filer, 1);
        impl->m_gradientColors.push_back(color);
        break;
      }
      case 470:
        impl->m_gradientName = filer->rdString();
        break;
      default:
        impl->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  impl->m_loopCount = int(impl->m_loops.size());
  // An associative hatch ends with at least one seed point, the origin when the file gave none.
  if (impl->m_associative && impl->m_seedPoints.empty())
    impl->m_seedPoints.push_back(OdGePoint2d(0, 0));
  // Waits until all groups are in, because the gradient (450) is written after the solid flag (70)
  // and the pattern type (76).
  impl->repairGradientFill();
  return eOk;
}

void OdDbHatch::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbHatchImpl* impl = hatchImpl();
  filer->wrSubclassMarker(kHatchSubclass);
  // The point carries only the elevation, in z; x and y are 0 and the reader ignores them.
  filer->wrPoint3d(10, OdGePoint3d(0, 0, impl->m_elevation));
  filer->wrVector3d(210, impl->m_normal);
  // A solid hatch is named SOLID whatever its stored name, so that name does not come back from
  // DXF; a gradient's name goes in 470.
  filer->wrString(2, impl->m_solidFill ? OdString(u"SOLID") : impl->m_patternName);
  filer->wrInt16(70, impl->m_solidFill);
  filer->wrInt16(71, impl->m_associative);
  filer->wrInt32(91, OdInt32(impl->m_loops.size()));
  for (const OdDbHatchLoop& loop : impl->m_loops) writeDxfLoop(filer, loop);
  filer->wrInt16(75, impl->m_hatchStyle);
  filer->wrInt16(76, impl->m_patternType);
  // The 78 count and each line's 79 count must match what follows, as the reader drops a line with
  // missing dashes.
  if (!impl->m_solidFill) {
    filer->wrDouble(52, impl->m_patternAngle * 180.0 / OdaPI);
    filer->wrDouble(41, impl->m_patternScale);
    filer->wrInt16(77, impl->m_patternDouble);
    filer->wrInt16(78, OdInt16(impl->m_patternLines.size()));
    for (const OdHatchPatternLine& line : impl->m_patternLines) {
      filer->wrDouble(53, line.angle * 180.0 / OdaPI, kRealPrecision);
      filer->wrDouble(43, line.baseX, kRealPrecision);
      filer->wrDouble(44, line.baseY, kRealPrecision);
      filer->wrDouble(45, line.offsetX, kRealPrecision);
      filer->wrDouble(46, line.offsetY, kRealPrecision);
      filer->wrInt16(79, OdInt16(line.dashes.size()));
      for (double d : line.dashes) filer->wrDouble(49, d, kRealPrecision);
    }
  }
  if (impl->anyDerivedLoop()) filer->wrDouble(47, impl->m_pixelSize);
  filer->wrInt32(98, OdInt32(impl->m_seedPoints.size()));
  for (const OdGePoint2d& p : impl->m_seedPoints) filer->wrPoint2d(10, p, kRealPrecision);
  const size_t stops = std::min(impl->m_gradientValues.size(), impl->m_gradientColors.size());
  // Written only for a solid fill with at least one full stop: a gradient without stops leaves no
  // trace in DXF and is read back as whatever the 70 says.
  if (filer->dwgVersion() >= OdDb::vAC18 && impl->m_solidFill && stops > 0) {
    filer->wrInt32(450, impl->m_gradient);
    filer->wrInt32(451, 0);
    // Left in radians, as the 460 case reads it without conversion.
    filer->wrDouble(460, impl->m_patternAngle);
    filer->wrDouble(461, impl->m_gradientShift);
    filer->wrInt32(452, impl->m_gradientOneColor);
    filer->wrDouble(462, impl->m_gradientTint);
    // Comes ahead of the stops because reading a 453 empties the lists they are added to.
    filer->wrInt32(453, OdInt32(stops));
    for (size_t i = 0; i < stops; ++i) {
      filer->wrDouble(463, impl->m_gradientValues[i]);
      impl->m_gradientColors[i].writeDxfColor(filer, 1);
    }
    filer->wrString(470, impl->m_gradientName);
  }
}

// Reads one line in the order writeDwgFields files it: angle in radians, base, offset, then the
// dash count and dashes. A count of 0 gives a line without dashes.
OdHatchPatternLine odDbReadDwgPatternLine(OdDbDwgFiler* filer) {
  OdHatchPatternLine line;
  line.angle = filer->rdDouble();
  line.baseX = filer->rdDouble();
  line.baseY = filer->rdDouble();
  line.offsetX = filer->rdDouble();
  line.offsetY = filer->rdDouble();
  const size_t dashes = odDbCheckedDwgCount(filer, filer->rdInt16(), 2);
  for (size_t d = 0; d < dashes; ++d) line.dashes.append(filer->rdDouble());
  return line;
}
