// Gathers the polylines that come one after another (the strokes of a string's glyphs) and
// hands them on as runs, one drawPolylineRun call for many polylines, so that a destination
// that paints pixels sets up its pen and surface once per run rather than once per stroke.
// Any other primitive first hands on what was gathered, so the destination sees everything in
// the order it was drawn; a polyline with another normal, extrusion or marker than the gathered
// ones starts a new run. finish() hands on the rest.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include "gi/OdGiPassingGeometry.h"

class OdGiPolylineRunGatherer : public OdGiPassingGeometry<OdGiPolylineRunGatherer> {
 public:
  // Room for the strokes of a few dozen characters; a longer string is handed on in parts.
  static constexpr std::size_t kMaxPoints = 256;
  static constexpr std::size_t kMaxPolylines = 96;

  explicit OdGiPolylineRunGatherer(OdGiConveyorGeometry& destination)
      : m_destination(destination) {}
  // A font that raises part way leaves the strokes drawn before it on the picture, as they
  // would be without gathering; a second failure while handing them on is not raised again.
  ~OdGiPolylineRunGatherer() {
    try {
      finish();
    } catch (...) {
    }
  }
  OdGiPolylineRunGatherer(const OdGiPolylineRunGatherer&) = delete;
  OdGiPolylineRunGatherer& operator=(const OdGiPolylineRunGatherer&) = delete;

  void finish() {
    if (m_polylines == 0) return;
    const std::span<const OdInt32> counts(m_counts, m_polylines);
    m_polylines = 0;
    m_pointCount = 0;
    m_destination.drawPolylineRun(counts, gathered(), m_hasNormal ? &m_normal : nullptr,
                                  m_hasExtrusion ? &m_extrusion : nullptr, m_marker);
  }

  // Every primitive but a polyline goes on after the gathered ones.
  OdGiConveyorGeometry& passDestination() {
    finish();
    return m_destination;
  }
  const OdGiConveyorGeometry& passDestination() const { return m_destination; }

  void drawPolyline(OdInt32 n, const OdGePoint3d* points, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override {
    OdGePoint3d* room = points ? roomFor(n, normal, extrusion, marker) : nullptr;
    if (!room) {
      passDestination().drawPolyline(n, points, normal, extrusion, marker);
      return;
    }
    std::uninitialized_copy_n(points, n, room);
  }

  // roomFor for several polylines whose points the caller has back to back (`counts` each
  // one's number, their sum left in `total`), all in one run. Null, with nothing gathered, when
  // any of them would not be gathered or they do not fit in one run together.
  OdGePoint3d* roomForAll(std::span<const OdInt32> counts, const OdGeVector3d* normal,
                          const OdGeVector3d* extrusion, OdInt32 marker, std::size_t& total) {
    if (!fitInOneRun(counts, total)) return nullptr;
    if (m_polylines > 0 && !continuesRun(normal, extrusion, marker)) finish();
    if (!roomLeftFor(counts.size(), total)) finish();
    if (m_polylines == 0) startRun(normal, extrusion, marker);
    return append(counts, total);
  }

  // roomForAll for polylines that go on the run of the last roomForAll that gave room: the same
  // normal, extrusion and marker, from a caller that gathered nothing else since but polylines
  // of those. The run may have been handed on in between: a run keeps what it was begun with
  // for the next, so the next is begun alike without asking.
  OdGePoint3d* roomForMore(std::span<const OdInt32> counts, std::size_t& total) {
    if (!fitInOneRun(counts, total)) return nullptr;
    if (!roomLeftFor(counts.size(), total)) finish();
    return append(counts, total);
  }

  // roomForMore for polylines whose counts the caller has checked: every one positive, `total`
  // their sum. Nothing is summed again; null, with nothing gathered, when they do not fit in one
  // run together.
  OdGePoint3d* roomForMoreSummed(std::span<const OdInt32> counts, std::size_t total) {
    if (total == 0 || total > kMaxPoints || counts.size() > kMaxPolylines) return nullptr;
    if (!roomLeftFor(counts.size(), total)) finish();
    return append(counts, total);
  }

  // The room the run has left, for a caller that goes on the run of the last roomForAll that
  // gave room (as roomForMore does) with many polylines in a row: it writes their points and
  // counts there itself and then says how many it wrote (tookRoom). finish() in between begins
  // the next run alike, its room then asked again.
  struct Room {
    OdGePoint3d* points;
    OdInt32* counts;
    std::size_t pointsLeft, polylinesLeft;
  };
  Room roomLeft() {
    return {gathered() + m_pointCount, m_counts + m_polylines, kMaxPoints - m_pointCount,
            kMaxPolylines - m_polylines};
  }
  void tookRoom(std::size_t points, std::size_t polylines) {
    m_pointCount += points;
    m_polylines += polylines;
  }

  // Room for the `n` points of the next polyline of the run, which the caller fills at once
  // (a node that maps points writes them there rather than into its own buffer first). Null,
  // with nothing gathered, for a polyline that is not gathered: no points, or more than fit.
  OdGePoint3d* roomFor(OdInt32 n, const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                       OdInt32 marker) {
    if (n <= 0 || std::size_t(n) > kMaxPoints) return nullptr;
    if (m_polylines > 0 && !continuesRun(normal, extrusion, marker)) finish();
    if (m_pointCount + std::size_t(n) > kMaxPoints || m_polylines == kMaxPolylines) finish();
    if (m_polylines == 0) startRun(normal, extrusion, marker);
    OdGePoint3d* room = gathered() + m_pointCount;
    m_pointCount += std::size_t(n);
    m_counts[m_polylines++] = n;
    return room;
  }

 private:
  // Whether polylines of these counts, each with points, fit in one run; their points' sum.
  static bool fitInOneRun(std::span<const OdInt32> counts, std::size_t& total) {
    total = 0;
    if (counts.empty() || counts.size() > kMaxPolylines) return false;
    for (const OdInt32 n : counts) {
      if (n <= 0) return false;
      total += std::size_t(n);
    }
    return total <= kMaxPoints;
  }
  bool roomLeftFor(std::size_t polylines, std::size_t points) const {
    return m_pointCount + points <= kMaxPoints && m_polylines + polylines <= kMaxPolylines;
  }
  // The room of polylines that fit the run as it is now.
  OdGePoint3d* append(std::span<const OdInt32> counts, std::size_t total) {
    OdGePoint3d* room = gathered() + m_pointCount;
    m_pointCount += total;
    for (const OdInt32 n : counts) m_counts[m_polylines++] = n;
    return room;
  }
  void startRun(const OdGeVector3d* normal, const OdGeVector3d* extrusion, OdInt32 marker) {
    m_hasNormal = normal != nullptr;
    if (normal) m_normal = *normal;
    m_hasExtrusion = extrusion != nullptr;
    if (extrusion) m_extrusion = *extrusion;
    m_marker = marker;
  }
  static bool same(const OdGeVector3d* v, bool has, const OdGeVector3d& kept) {
    if (!v) return !has;
    return has && v->x == kept.x && v->y == kept.y && v->z == kept.z;
  }
  bool continuesRun(const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                    OdInt32 marker) const {
    return marker == m_marker && same(normal, m_hasNormal, m_normal) &&
           same(extrusion, m_hasExtrusion, m_extrusion);
  }
  // The points live in raw storage: a run is mostly far shorter than the room, and making
  // every point of the room up front would cost more than copying the strokes.
  OdGePoint3d* gathered() { return std::launder(reinterpret_cast<OdGePoint3d*>(m_storage)); }

  OdGiConveyorGeometry& m_destination;
  alignas(OdGePoint3d) unsigned char m_storage[kMaxPoints * sizeof(OdGePoint3d)];
  OdInt32 m_counts[kMaxPolylines];
  std::size_t m_pointCount = 0;
  std::size_t m_polylines = 0;
  OdGeVector3d m_normal, m_extrusion;
  bool m_hasNormal = false, m_hasExtrusion = false;
  OdInt32 m_marker = -1;
};
