/*
 * Completes a measured light distribution by its symmetry and scales it so that the peak becomes
 * 1. build classifies the horizontal angles, checks the final size with completedCount and lets
 * complete add the mirrored meridians. Each meridian names the source row it shows, so values are
 * repeated and not interpolated. The members are assigned after the last check, so a refused table
 * leaves the object as it was.
 */
#include "db/objects/render/OdDbPhotometricWeb.h"
#include <algorithm>
#include <cmath>
#include "db/objects/render/OdIesFile.h"

namespace {

constexpr double kAngleTolerance = 0.01;

struct Classified {
  OdInt32 symmetry = OdDbPhotometricWeb::kNone;
  bool range90To270 = false;
};

// Expects ascending angles: the smallest and largest decide here, while complete and
// completedCount take the first and last elements as the ends. Angles 0 to 90 make a quadrant, 0
// to 180 a bilateral web, and 0 to 360 is kept as given.
Classified classify(const std::vector<double>& h) {
  if (h.size() == 1) return {OdDbPhotometricWeb::kAxial, false};
  const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
  if (*lo <= kAngleTolerance) {
    if (*hi > 180.0 + kAngleTolerance) return {OdDbPhotometricWeb::kNone, false};
    if (*hi <= 90.0 + kAngleTolerance) return {OdDbPhotometricWeb::kQuadrant, false};
    return {OdDbPhotometricWeb::kBilateral, false};
  }
  if (*lo <= 90.0 + kAngleTolerance && *hi <= 270.0 + kAngleTolerance)
    return {OdDbPhotometricWeb::kBilateral, true};
  return {OdDbPhotometricWeb::kNone, false};
}

// The completed horizontal angles, each with the file row it shows.
struct Meridian {
  double angle;
  std::size_t row;
};

std::vector<Meridian> complete(const std::vector<double>& h, const Classified& kind) {
  const long n = long(h.size());
  std::vector<Meridian> out;
  auto file = [&] {
    for (long k = 0; k < n; ++k) out.push_back({h[std::size_t(k)], std::size_t(k)});
  };
  // Walks the rows backwards, so that the reflected angles come out ascending.
  auto mirrored = [&](double about, long from, long downTo) {
    for (long k = from; k >= downTo && k >= 0; --k)
      out.push_back({about - h[std::size_t(k)], std::size_t(k)});
  };
  switch (kind.symmetry) {
    case OdDbPhotometricWeb::kAxial:
      // One measured row serves the whole turn, as 16 meridians from 0 to 337.5.
      for (int k = 0; k < 16; ++k) out.push_back({22.5 * k, 0});
      break;
    case OdDbPhotometricWeb::kBilateral:
      if (!kind.range90To270) {
        file();
        // Angles 0, 90, 180 gain just 270: 180 would land on itself and 0 on 360, so both are
        // skipped.
        mirrored(360.0, h[std::size_t(n - 1)] == 180.0 ? n - 2 : n - 1, h[0] == 0.0 ? 1 : 0);
      } else {
        long leading = 0;
        while (leading < n && h[std::size_t(leading)] <= 180.0 + kAngleTolerance) ++leading;
        // For 90, 135, 180, 225, 270 three angles lead. This pass gives 0 and 45, the file's own
        // follow, and the last pass adds 315.
        mirrored(180.0, leading - 1, h[0] == 90.0 ? 1 : 0);
        file();
        mirrored(540.0, h[std::size_t(n - 1)] == 270.0 ? n - 2 : n - 1, leading);
      }
      break;
    case OdDbPhotometricWeb::kQuadrant: {
      file();
      // Angles 0, 45, 90 grow to 0, 45, 90, 135, 180 here; the second reflection then adds 225,
      // 270 and 315.
      mirrored(180.0, h[std::size_t(n - 1)] == 90.0 ? n - 2 : n - 1, 0);
      const long built = long(out.size());
      const long from = h[0] == 0.0 ? built - 2 : built - 1;
      const long downTo = h[0] == 0.0 ? 1 : 0;
      for (long k = from; k >= downTo; --k)
        out.push_back({360.0 - out[std::size_t(k)].angle, out[std::size_t(k)].row});
      break;
    }
    default:
      file();
      break;
  }
  return out;
}

// The count of the completed angles, without making them: the bound is checked first.
std::size_t completedCount(const std::vector<double>& h, const Classified& kind) {
  // These formulas must follow the skips in complete exactly, or the bound is checked against a
  // wrong size. For 0, 45, 90 the quadrant case gives 2 * (6 - 1 - 1) = 8.
  const std::size_t n = h.size();
  const std::size_t first0 = h[0] == 0.0 ? 1 : 0;
  switch (kind.symmetry) {
    case OdDbPhotometricWeb::kAxial:
      return 16;
    case OdDbPhotometricWeb::kBilateral:
      if (!kind.range90To270) return 2 * n - (h[n - 1] == 180.0 ? 1 : 0) - first0;
      return 2 * n - (h[0] == 90.0 ? 1 : 0) - (h[n - 1] == 270.0 ? 1 : 0);
    case OdDbPhotometricWeb::kQuadrant:
      return 2 * (2 * n - (h[n - 1] == 90.0 ? 1 : 0) - first0);
    default:
      return n;
  }
}

}  // namespace

bool OdDbPhotometricWeb::loadRecord(const OdIesFileRecord& record, std::string& reason) {
  const std::vector<double> vertical(record.verticalAngles.begin(), record.verticalAngles.end());
  const std::vector<double> horizontal(record.horizontalAngles.begin(),
                                       record.horizontalAngles.end());
  const std::vector<double> candela(record.candela.begin(), record.candela.end());
  if (!build(vertical, horizontal, candela, reason)) return false;
  // Set after build succeeds, so a refused record does not change the type either.
  m_photometricType = record.photometricType;
  return true;
}

bool OdDbPhotometricWeb::build(const std::vector<double>& vertical,
                               const std::vector<double>& horizontal,
                               const std::vector<double>& candela, std::string& reason) {
  // The table holds one row of vertical.size() values per horizontal angle. Refusing empty lists
  // also matters to the helpers, which read the first and last angle unchecked.
  if (vertical.empty() || horizontal.empty() ||
      candela.size() != vertical.size() * horizontal.size()) {
    reason = "its candela table does not match its angles";
    return false;
  }
  const Classified kind = classify(horizontal);
  const std::size_t count = completedCount(horizontal, kind);
  if (count * vertical.size() > kOdIesMostValues) {
    reason = "its web completed to the full turn holds " + std::to_string(count * vertical.size()) +
             " values, more than " + std::to_string(kOdIesMostValues);
    return false;
  }
  // The peak starts at 0: a table of no light above 0 has no shape to scale to.
  double peak = 0.0;
  for (double value : candela) peak = std::max(peak, value);
  if (!(peak > 0.0)) {
    reason = "none of its candela values is above 0";
    return false;
  }
  const std::vector<Meridian> meridians = complete(horizontal, kind);
  const std::size_t rowLength = vertical.size();
  std::vector<double> table;
  table.reserve(meridians.size() * rowLength);
  std::vector<double> angles;
  angles.reserve(meridians.size());
  for (const Meridian& meridian : meridians) {
    angles.push_back(meridian.angle);
    // With 37 vertical angles, row 2 starts at value 74.
    const double* row = candela.data() + meridian.row * rowLength;
    for (std::size_t j = 0; j < rowLength; ++j) table.push_back(row[j] / peak);
  }
  m_verticalAngles = vertical;
  m_horizontalAngles = std::move(angles);
  m_candela = std::move(table);
  m_peakCandela = peak;
  m_symmetry = kind.symmetry;
  m_range90To270 = kind.range90To270;
  return true;
}

void OdDbPhotometricWeb::clear() { *this = OdDbPhotometricWeb(); }

// Counts reserved capacity, which can exceed the number of values, and leaves out the object
// itself.
std::uint64_t OdDbPhotometricWeb::bytesHeld() const {
  return (m_verticalAngles.capacity() + m_horizontalAngles.capacity() + m_candela.capacity()) *
         sizeof(double);
}
