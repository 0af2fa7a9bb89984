/*
 * Cuts gaps into the leader lines of a multileader and stores them line by line. The extension
 * reads the break data and the gap size, then walks the roots and lines of the current context and
 * has the gaps worked out one segment at a time, as distances along that segment. Breaks given by
 * two fixed points apply to one line, while crossings with other objects are looked for on each
 * segment.
 */
#include "dimrecompute/OdMLeaderBreaks.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderRecomputePE.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "dimrecompute/OdDimBreakDataCuts.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Where a point of the segment a-b lies along it, 0 at a and its length at b.
double alongSegment(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& point) {
  const OdGeVector3d u = b - a;
  const double length = u.length();
  // Not clamped: a point before a gives a negative value and one past b more than the length,
  // which the caller needs to tell spans that miss the segment. Coinciding ends give 0 instead of
  // a division by zero.
  return length > 1e-300 ? (point - a).dotProduct(u / length) : 0.0;
}

// The gaps of one segment of a leader line: around each crossing by half the break size on
// either side, between fixed points as they stand; in order along the segment, kept inside it.
OdMLeaderBreak segmentBreaks(const OdGePoint3d& a, const OdGePoint3d& b, int segment, int lineIndex,
                             const std::vector<OdDimBreak>& breaks, double halfGap) {
  OdMLeaderBreak record;
  record.segment = segment;
  const double length = a.distanceTo(b);
  if (length <= 1e-12) return record;
  const OdGeVector3d u = (b - a) / length;
  std::vector<std::pair<double, double>> spans;
  for (const OdDimBreak& cut : breaks) {
    if (cut.kind == OdDimBreak::kTwoPoints) {
      if (cut.entityIndex != lineIndex) continue;
      double s = alongSegment(a, b, cut.first), e = alongSegment(a, b, cut.second);
      if (s > e) std::swap(s, e);
      // The pair is tried on each segment of its line, so one lying wholly before or past this
      // segment is dropped here.
      if (e < 0.0 || s > length) continue;
      spans.emplace_back(s, e);
      continue;
    }
    std::vector<OdGePoint3d> crossings;
    // The points are stored as pairs of segment ends, hence the step of two; an odd last point is
    // ignored.
    for (std::size_t k = 0; k + 1 < cut.segments.size(); k += 2) {
      OdGePoint3d at;
      if (odDimSegmentsMeet(a, b, cut.segments[k], cut.segments[k + 1], 1e-9, at))
        crossings.push_back(at);
    }
    for (const auto& [center, radius] : cut.circles) {
      OdGePoint3d at[2];
      const int count = odDimSegmentMeetsCircle(a, b, center, radius, at);
      crossings.insert(crossings.end(), at, at + count);
    }
    for (const OdGePoint3d& at : crossings) {
      const double t = alongSegment(a, b, at);
      spans.emplace_back(t - halfGap, t + halfGap);
    }
  }
  std::sort(spans.begin(), spans.end());
  for (auto [s, e] : spans) {
    // On a segment of length 10 with a half gap of 0.5, a crossing at 0.2 spans -0.3 to 0.7 and is
    // cut to 0 to 0.7. A span left with no length is skipped below.
    s = std::clamp(s, 0.0, length);
    e = std::clamp(e, 0.0, length);
    if (e - s <= 1e-12) continue;
    record.gaps.emplace_back(a + u * s, a + u * e);
  }
  return record;
}

class MLeaderBreaksExtension : public OdDbMLeaderRecomputePE {
 public:
  OdResult recomputeBreaks(OdDbMLeader* mleader) override {
    const std::vector<OdDimBreak> breaks = odDimBreaksOfDimension(mleader);
    OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(mleader);
    // Stays in force when the style is null or cannot be opened.
    double breakSize = 0.125;
    OdDbObjectPtr style;
    if (!impl->m_styleId.isNull() &&
        impl->m_styleId.tryOpenReferenced(style, OdDb::kForRead, false) == eOk)
      if (const OdDbMLeaderStyle* mleaderStyle = OdDbMLeaderStyle::cast(style.get()))
        breakSize = mleaderStyle->fetchBreakSize();
    const double halfGap = breakSize * impl->m_scaleFactor / 2.0;
    OdMLeaderContext& context = impl->currentContext(mleader);
    for (const OdMLeaderRoot& root : context.roots) {
      for (const OdMLeaderLine& line : root.lines) {
        std::vector<OdGePoint3d> points = line.vertices;
        // The root's connection point closes the line, so the last segment runs from the last
        // vertex to it.
        points.push_back(root.connection);
        std::vector<OdMLeaderBreak> records;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
          OdMLeaderBreak record =
              segmentBreaks(points[i], points[i + 1], int(i), line.index, breaks, halfGap);
          if (!record.gaps.empty()) records.push_back(std::move(record));
        }
        // Called with an empty list too when nothing cuts the line. A failure ends the walk, with
        // the lines before it already stored.
        const OdResult result = mleader->storeLeaderLineBreaks(line.index, records);
        if (result != eOk) return result;
      }
    }
    return eOk;
  }
};

OdStaticRxObject<MLeaderBreaksExtension> g_mleaderBreaks;

}  // namespace

// The object is static, so the caller must not delete it.
OdRxObject* odMLeaderBreaksExtension() { return &g_mleaderBreaks; }
