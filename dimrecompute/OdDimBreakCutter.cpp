/*
 * Cuts gaps into the lines and arcs of a dimension block where breaks cross them, and hands other
 * entities through untouched. For each entity the breaks are first turned into intervals in block
 * coordinates, kept sorted from the entity's start; one pass over them then emits clones for the
 * stretches between. The interval list is shared by the methods and emptied for each entity, and
 * setUp has to run first, as it supplies the entities, tags, transforms and tolerance.
 */
#include "dimrecompute/OdDimBreakCutter.h"
#include <algorithm>
#include <cmath>
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "dimrecompute/OdRecomputorEngine.h"
#include "platform/ge/OdGe.h"

// Where the segment p-q meets the segment a-b (both in the plane of z 0 after the transform).
bool odDimSegmentsMeet(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& a,
                       const OdGePoint3d& b, double tolerance, OdGePoint3d& at) {
  const OdGeVector3d d = q - p, e = b - a;
  // Cross product of the directions; zero means parallel, and overlapping segments on one line
  // count as not meeting. For (0,0)-(10,0) against (4,-1)-(4,1) it is 20, t is 0.4 and u is 0.5,
  // so they meet at (4,0).
  const double denominator = d.x * e.y - d.y * e.x;
  if (std::fabs(denominator) <= 1e-300) return false;
  const double t = ((a.x - p.x) * e.y - (a.y - p.y) * e.x) / denominator;
  const double u = ((a.x - p.x) * d.y - (a.y - p.y) * d.x) / denominator;
  // The tolerance is a distance, while t and u are fractions of a segment, hence the division by
  // each length.
  const double tt = tolerance / std::max(d.length(), 1e-300),
               tu = tolerance / std::max(e.length(), 1e-300);
  if (t < -tt || t > 1 + tt || u < -tu || u > 1 + tu) return false;
  at = p + d * t;
  return true;
}

// Where the segment p-q meets the circle; up to two points.
int odDimSegmentMeetsCircle(const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& center,
                            double radius, OdGePoint3d at[2]) {
  const OdGeVector3d d = q - p, f = p - center;
  const double a = d.dotProduct(d), b = 2.0 * f.dotProduct(d),
               c = f.dotProduct(f) - radius * radius;
  const double discriminant = b * b - 4.0 * a * c;
  if (a <= 1e-300 || discriminant < 0.0) return 0;
  int count = 0;
  for (double sign : {-1.0, 1.0}) {
    const double t = (-b + sign * std::sqrt(discriminant)) / (2.0 * a);
    if (t >= -1e-12 && t <= 1.0 + 1e-12) at[count++] = p + d * t;
    // A tangent has one root twice; stopping here reports it once.
    if (discriminant == 0.0) break;
  }
  return count;
}

namespace {

// Brings the angle of p into the full turn that begins at start, so that angles on an arc passing
// through zero still compare in order: with start 5.5, an angle of 0.2 becomes about 6.48.
double cutterAngleOn(const OdGePoint3d& center, const OdGePoint3d& p, double start) {
  double angle = std::atan2(p.y - center.y, p.x - center.x);
  while (angle < start) angle += Oda2PI;
  while (angle >= start + Oda2PI) angle -= Oda2PI;
  return angle;
}

}  // namespace

void OdDimBreakCutter::setUp(const OdDimEntityList& entities, const std::vector<int>& indexTags,
                             const OdGeMatrix3d& blockToWorld) {
  m_input = entities;
  m_tags = indexTags;
  // Entities beyond the end of the given tags get -1.
  m_tags.resize(entities.size(), -1);
  m_toWorld = blockToWorld;
  m_toBlock = blockToWorld.inverse();
  m_tolerance = 1e-8;
  // Far from the origin the points carry less precision.
  double x = 0.0, y = 0.0;
  int count = 0;
  for (const OdDbEntityPtr& entity : entities) {
    if (const OdDbLine* line = OdDbLine::cast(entity.get()).get()) {
      for (const OdGePoint3d& p : {line->startPointValue(), line->endPointValue()})
        x += p.x, y += p.y, ++count;
    } else if (const OdDbArc* arc = OdDbArc::cast(entity.get()).get()) {
      x += arc->centerPoint().x, y += arc->centerPoint().y, ++count;
    }
  }
  // The average is over both ends of each line and the centre of each arc.
  if (count > 0 && std::hypot(x / count, y / count) > 1000000.0) m_tolerance = 1e-5;
}

void OdDimBreakCutter::addLineInterval(const OdGePoint3d& s, const OdGePoint3d& e, int kind,
                                       OdGePoint3d first, OdGePoint3d second) {
  const OdGeVector3d along = e - s;
  const double length = along.length();
  const OdGeVector3d u = length > 1e-300 ? along / length : OdGeVector3d();
  const OdGeVector3d d = u * m_halfGap;
  if (kind == 1) {
    // second is set before first, because both are measured from the unwidened crossing.
    second = first + d;
    first = first - d;
  } else if (kind == 2) {
    first -= d;
    second += d;
  }
  if (kind == 1 || kind == 2) {
    // A point past the line's ends is taken back to them.
    const auto onLine = [&](const OdGePoint3d& p) {
      const double t = (p - s).dotProduct(u);
      return t >= -m_tolerance && t <= length + m_tolerance;
    };
    // On a line from 0 to 10 with a half gap of 1.5, a crossing at 1 gives -0.5 to 2.5, which
    // becomes 0 to 2.5. The key below is a plain distance from s, so it gives the order along the
    // line only because nothing stays before s by more than the tolerance.
    if (!onLine(first)) first = (first - s).dotProduct(u) < 0.0 ? s : e;
    if (!onLine(second)) second = (second - s).dotProduct(u) < 0.0 ? s : e;
  }
  Interval interval;
  interval.kind = kind;
  interval.first = first;
  interval.second = second;
  interval.key = first.distanceTo(s);
  // Inserting before the first larger key keeps the list sorted, with equal keys in order of
  // arrival; cutEntities relies on this.
  auto at = std::find_if(m_intervals.begin(), m_intervals.end(),
                         [&](const Interval& other) { return other.key > interval.key; });
  m_intervals.insert(at, interval);
}

void OdDimBreakCutter::addArcInterval(const OdGePoint3d& center, double radius, double start,
                                      double end, int kind, const OdGePoint3d& first,
                                      const OdGePoint3d& second) {
  if (end < start) end += Oda2PI;
  Interval interval;
  interval.kind = kind;
  const double a1 = cutterAngleOn(center, first, start), a2 = cutterAngleOn(center, second, start);
  if (kind == 1) {
    // The half gap is a length and is turned into the angle whose chord it is; the gap is then
    // held within the arc's ends.
    const double h = OdRecomputorEngine::chordAngle(m_halfGap, radius);
    interval.firstAngle = std::max(start, a1 - h);
    interval.secondAngle = std::min(end, a1 + h);
  } else {
    interval.firstAngle = std::min(a1, a2);
    interval.secondAngle = std::max(a1, a2);
  }
  interval.key = interval.firstAngle;
  auto at = std::find_if(m_intervals.begin(), m_intervals.end(),
                         [&](const Interval& other) { return other.key > interval.key; });
  m_intervals.insert(at, interval);
}

OdDimEntityList OdDimBreakCutter::cutEntities(const std::vector<OdDimBreak>& breaks) {
  OdDimEntityList output;
  for (std::size_t index = 0; index < m_input.size(); ++index) {
    const OdDbEntityPtr& entity = m_input[index];
    m_intervals.clear();
    const OdDbLine* line = OdDbLine::cast(entity.get()).get();
    const OdDbArc* arc = line ? nullptr : OdDbArc::cast(entity.get()).get();
    if (!line && !arc) {
      output.push_back(entity);
      continue;
    }
    // Crossings are found in world coordinates, intervals kept in the block's.
    for (const OdDimBreak& cut : breaks) {
      if (cut.kind == OdDimBreak::kTwoPoints) {
        // A two-point break applies only to entities carrying its tag, unlike crossings, which are
        // tried on each line and arc.
        if (cut.entityIndex != m_tags[index]) continue;
        const OdGePoint3d p = m_toBlock * cut.first, q = m_toBlock * cut.second;
        if (line) {
          const OdGePoint3d s = line->startPointValue(), e = line->endPointValue();
          const OdGeVector3d along = e - s;
          const double lengthSquared = along.dotProduct(along);
          if (lengthSquared <= 1e-300) continue;
          double t1 = (p - s).dotProduct(along) / lengthSquared,
                 t2 = (q - s).dotProduct(along) / lengthSquared;
          // With both points off the line it stays whole, even when they lie beyond opposite ends.
          if ((t1 < 0.0 || t1 > 1.0) && (t2 < 0.0 || t2 > 1.0)) continue;
          // On a line of length 10, points at 12 and 7 give 1.2 and 0.7, then 1 and 0.7, then
          // swapped 0.7 and 1, so the part from 0 to 7 remains.
          t1 = std::clamp(t1, 0.0, 1.0);
          t2 = std::clamp(t2, 0.0, 1.0);
          if (t1 > t2) std::swap(t1, t2);
          addLineInterval(s, e, 3, s + along * t1, s + along * t2);
        } else {
          const OdGePoint3d c = arc->centerPoint();
          const double r = arc->radiusValue();
          const auto onArc = [&](const OdGePoint3d& point) {
            const OdGeVector3d v = point - c;
            return v.length() > 1e-300 ? c + v * (r / v.length()) : point;
          };
          addArcInterval(c, r, arc->startAngleValue(), arc->endAngleValue(), 3, onArc(p), onArc(q));
        }
        continue;
      }
      std::vector<OdGePoint3d> crossings;
      if (line) {
        const OdGePoint3d s = m_toWorld * line->startPointValue(),
                          e = m_toWorld * line->endPointValue();
        // Segments are stored as separate pairs of points, not as a chain, and an odd last point
        // is ignored.
        for (std::size_t k = 0; k + 1 < cut.segments.size(); k += 2) {
          OdGePoint3d at;
          if (odDimSegmentsMeet(s, e, cut.segments[k], cut.segments[k + 1], m_tolerance, at))
            crossings.push_back(at);
        }
        for (const auto& [center, radius] : cut.circles) {
          OdGePoint3d at[2];
          const int count = odDimSegmentMeetsCircle(s, e, center, radius, at);
          crossings.insert(crossings.end(), at, at + count);
        }
        for (const OdGePoint3d& at : crossings)
          addLineInterval(line->startPointValue(), line->endPointValue(), 1, m_toBlock * at,
                          m_toBlock * at);
      } else {
        const OdGePoint3d c = arc->centerPoint();
        const double r = arc->radiusValue(), start = arc->startAngleValue();
        double end = arc->endAngleValue();
        if (end < start) end += Oda2PI;
        // An arc is tested in block coordinates, where its centre, radius and angles are held, so
        // the cutting segments are brought there.
        for (std::size_t k = 0; k + 1 < cut.segments.size(); k += 2) {
          OdGePoint3d at[2];
          const int count = odDimSegmentMeetsCircle(m_toBlock * cut.segments[k],
                                                    m_toBlock * cut.segments[k + 1], c, r, at);
          for (int i = 0; i < count; ++i) {
            const double angle = cutterAngleOn(c, at[i], start);
            // The circle test knows nothing of the arc's extent; this drops points past its end.
            if (angle <= end + 1e-12) addArcInterval(c, r, start, end, 1, at[i], at[i]);
          }
        }
      }
    }
    if (m_intervals.empty()) {
      output.push_back(entity);
      continue;
    }
    if (line) {
      // The pieces between the gaps, in order along the line.
      OdGePoint3d pieceStart = line->startPointValue();
      const OdGePoint3d end = line->endPointValue();
      const auto emit = [&](const OdGePoint3d& from, const OdGePoint3d& to) {
        if (from.distanceTo(to) <= m_tolerance) return;
        OdDbLinePtr piece = OdDbLine::cast(entity->clone().get());
        if (piece.isNull()) return;
        piece->setStartPointValue(from);
        piece->setEndPointValue(to);
        output.push_back(piece);
      };
      const OdGeVector3d u = (end - pieceStart).normal();
      for (const Interval& gap : m_intervals) {
        const double from = (gap.first - line->startPointValue()).dotProduct(u);
        const double current = (pieceStart - line->startPointValue()).dotProduct(u);
        // pieceStart only moves forward, so overlapping and nested gaps merge: on a line from 0 to
        // 10 the gaps 2-5, 3-4 and 4-7 leave 0-2 and 7-10.
        if (from > current) emit(pieceStart, gap.first);
        const double to = (gap.second - line->startPointValue()).dotProduct(u);
        if (to > current) pieceStart = gap.second;
      }
      // A line whose gaps reach from end to end leaves no piece at all, whereas an arc under one
      // such gap is kept.
      emit(pieceStart, end);
    } else {
      const double start = arc->startAngleValue();
      double end = arc->endAngleValue();
      // The end is unrolled past a full turn to match the interval angles: an arc from 5.5 to 1
      // runs to about 7.28 here.
      if (end < start) end += Oda2PI;
      double pieceStart = start;
      // Pieces are held apart from the output until it is known that no single gap covers the arc.
      OdDimEntityList pieces;
      const auto emit = [&](double from, double to) {
        if (to - from <= 1e-12) return;
        OdDbArcPtr piece = OdDbArc::cast(entity->clone().get());
        if (piece.isNull()) return;
        piece->setStartAngleValue(from);
        piece->setEndAngleValue(to);
        pieces.push_back(piece);
      };
      bool whole = false;
      for (const Interval& gap : m_intervals) {
        if (gap.firstAngle <= start && gap.secondAngle >= end) whole = true;
        if (gap.firstAngle > pieceStart) emit(pieceStart, gap.firstAngle);
        pieceStart = std::max(pieceStart, gap.secondAngle);
      }
      // A gap over the whole arc leaves the arc whole.
      if (whole) {
        output.push_back(entity);
        continue;
      }
      emit(pieceStart, end);
      output.insert(output.end(), pieces.begin(), pieces.end());
    }
  }
  return output;
}
