// The two-point polylines of consecutive lines gathered and handed to a stage that takes runs
// (OdGiConveyorGeometry::takesPolylineRuns), one drawPolylineRun call for up to kLines of them
// with one normal: what the stage would get line by line, in the same order, at once.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include "gi/OdGiConveyorGeometry.h"

class OdGiLineRunBatch {
 public:
  static constexpr std::size_t kLines = 64;

  explicit OdGiLineRunBatch(OdGiConveyorGeometry& destination) : m_destination(destination) {}
  OdGiLineRunBatch(const OdGiLineRunBatch&) = delete;
  OdGiLineRunBatch& operator=(const OdGiLineRunBatch&) = delete;

  // Whether adding a line of `normal` hands the gathered ones on first (add).
  bool handsOnBefore(const OdGeVector3d& normal) const {
    return m_lines == kLines ||
           (m_lines > 0 &&
            !(normal.x == m_normal.x && normal.y == m_normal.y && normal.z == m_normal.z));
  }
  // A line that hands nothing on (handsOnBefore is false for its normal), added.
  [[gnu::always_inline]] void join(const OdGePoint3d (&ends)[2], const OdGeVector3d& normal) {
    if (m_lines == 0) m_normal = normal;
    std::uninitialized_copy_n(ends, 2, points() + 2 * m_lines);
    m_counts[m_lines++] = 2;
  }
  // A line of another normal than the gathered ones hands those on first: a run has one.
  void add(const OdGePoint3d (&ends)[2], const OdGeVector3d& normal) {
    if (m_lines > 0 &&
        !(normal.x == m_normal.x && normal.y == m_normal.y && normal.z == m_normal.z))
      flush();
    if (m_lines == kLines) flush();
    if (m_lines == 0) m_normal = normal;
    std::uninitialized_copy_n(ends, 2, points() + 2 * m_lines);
    m_counts[m_lines++] = 2;
  }

  void flush() {
    if (m_lines == 0) return;
    const std::size_t lines = m_lines;
    m_lines = 0;
    m_destination.drawPolylineRun(std::span<const OdInt32>(m_counts, lines), points(), &m_normal,
                                  nullptr, -1);
  }

 private:
  OdGiConveyorGeometry& m_destination;
  std::size_t m_lines = 0;
  OdGeVector3d m_normal;
  // Raw room, as a run mostly fills a part of it: making every point first would cost more than
  // the lines' copies.
  OdGePoint3d* points() { return std::launder(reinterpret_cast<OdGePoint3d*>(m_storage)); }

  OdInt32 m_counts[kLines];
  alignas(OdGePoint3d) unsigned char m_storage[2 * kLines * sizeof(OdGePoint3d)];
};
