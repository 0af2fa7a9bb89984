/*
 * Moves the definitions of the net, loft, closed loft and skin surfaces between the stream and
 * memory. Each writeFields mirrors its readFields field by field, with version tests deciding
 * which fields exist, and defaults filling in for those an older stream lacks. The net, loft and
 * skin handle their own fields before the Spl_sur ones, whereas the closed loft handles the
 * Spl_sur fields first. Below the version that knows them, the two lofts hand over to
 * writeAsExactSurface and write none of their own fields.
 */
#include "modeler/model/geometry/NetLoftSkinSubtypes.h"
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

namespace {

// A count read from the data, checked against the bytes left (each item takes some).
std::size_t readCount(AUXStreamIn& in) {
  std::int32_t count = 0;
  in.readInteger(count);
  // Zero and negative counts both give 0, so callers can size a vector from the result directly; a
  // count of -1 cast to std::size_t would otherwise ask for a huge one.
  return count > 0 ? std::size_t(bsCheckedCount(in, count)) : 0;
}

}  // namespace

void Net_spl_sur::readFields(AUXStreamIn& in) {
  const std::size_t n = readCount(in);
  m_first = std::vector<NetSplineCurveV>(n);
  for (NetSplineCurveV& curve : m_first) curve.readSection(file(), in);
  const std::size_t m = readCount(in);
  m_second = std::vector<NetSplineCurveU>(m);
  for (NetSplineCurveU& curve : m_second) curve.readSection(file(), in);
  // The product is formed in 64 bits because two 32-bit counts can overflow 32 bits: 70000 by
  // 70000 is 4.9 billion. The check runs before the grid is allocated.
  const std::size_t cells = std::size_t(bsCheckedCount(in, std::int64_t(n) * std::int64_t(m), 2));
  m_grid.assign(cells, {0.0, 0.0});
  for (std::size_t j = 0; j < m; ++j)
    for (std::size_t i = 0; i < n; ++i) {
      // The first family runs fastest: with n = 3, the pair for i = 1 and j = 1 is at 1 + 3 * 1 =
      // 4. The stream holds the second value before the first, and the writer keeps that swap.
      auto& pair = m_grid[i + n * j];
      in.readDouble(pair.second).readDouble(pair.first);
    }
  if (in.version() < 21200) {
    // Older streams lack these fields, so they get fixed values in the sizes a newer stream would
    // give. A later write at 21200 or above then finds 2n values and n times m vectors to put out.
    m_endValues.assign(2 * n, -1.0);
    m_netInteger = 1;
    m_points.assign(cells, OdGeVector3d());
  } else {
    m_endValues.assign(std::size_t(bsCheckedCount(in, 2 * std::int64_t(n))), 0.0);
    for (double& value : m_endValues) in.readDouble(value);
    in.readInteger(m_netInteger);
    m_points.assign(cells, OdGeVector3d());
    for (OdGeVector3d& point : m_points) in.readVector(point);
  }
  for (auto& law : m_laws) {
    // All four laws are created even below 700, where nothing is read into them, because the
    // writer throws ABException 6 on a null one.
    law = std::make_unique<LawDef>(file());
    if (in.version() >= 700) law->readFields(in);
  }
  Spl_sur::readFields(in);
}

void Net_spl_sur::writeFields(AUXStreamOut& out) {
  const std::size_t n = m_first.size(), m = m_second.size();
  out.writeInteger(std::int32_t(n)).newLine();
  for (const NetSplineCurveV& curve : m_first) curve.writeSection(out);
  out.newLine();
  out.writeInteger(std::int32_t(m)).newLine();
  for (const NetSplineCurveU& curve : m_second) curve.writeSection(out);
  out.newLine();
  for (std::size_t j = 0; j < m; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      const auto& pair = m_grid[i + n * j];
      out.writeDouble(pair.second).writeDouble(pair.first);
    }
    out.newLine();
  }
  if (out.version() >= 21200) {
    for (double value : m_endValues) out.writeDouble(value);
    out.writeInteger(m_netInteger);
    for (const OdGeVector3d& point : m_points) out.writeVector(point);
  }
  if (out.version() >= 700) {
    out.newLine();
    for (auto& law : m_laws) {
      if (!law) throw ABException(6);
      law->writeFields(out);
    }
  }
  Spl_sur::writeFields(out);
}

void Loft_spl_sur::readFields(AUXStreamIn& in) {
  for (int list = 0; list < 2; ++list) {
    const std::size_t count = readCount(in);
    m_parameters[list].assign(count, 0.0);
    m_sections[list] = std::vector<NetSkinBaseCurve>(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Each parameter comes before its section here; the closed loft stores the section first.
      in.readDouble(m_parameters[list][i]);
      m_sections[list][i].readSection(file(), in);
    }
  }
  in.readInterval(m_ranges[0]).readInterval(m_ranges[1]);
  for (auto& flag : m_flags) in.readLogical(flag);
  in.readInteger(m_loftInteger);
  // Reset because streams below 21600 do not carry it, and a value from an earlier read must not
  // survive.
  m_extra = 0;
  if (in.version() >= 21600) in.readInteger(m_extra);
  Spl_sur::readFields(in);
}

void Loft_spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() < 21200) {
    // Below 21200 typeName gives "exactsur", so the fields must be those of an exact surface and
    // none of the loft's own may follow.
    writeAsExactSurface(out);
    return;
  }
  for (int list = 0; list < 2; ++list) {
    out.writeInteger(std::int32_t(m_sections[list].size()));
    for (std::size_t i = 0; i < m_sections[list].size(); ++i) {
      out.writeDouble(m_parameters[list][i]);
      m_sections[list][i].writeSection(out);
    }
  }
  out.writeInterval(m_ranges[0]).writeInterval(m_ranges[1]);
  for (const auto& flag : m_flags) out.writeLogical(flag);
  out.writeInteger(m_loftInteger);
  if (out.version() >= 21600) out.writeInteger(m_extra);
  out.newLine();
  Spl_sur::writeFields(out);
}

void Cl_loft_spl_sur::readFields(AUXStreamIn& in) {
  // Below 21500 m_f0, m_s1, m_e1 and m_condition are not in the stream. Without the reset, flags
  // left from an earlier read would make this one expect end sections that are not there.
  for (AUXLogicalTF* flag : {&m_s1, &m_s2, &m_e1, &m_e2, &m_f0}) flag->set(false);
  m_condition = m_curveMode = 0;
  m_point = OdGeVector3d();
  m_startValue = m_endValue = 0.0;
  m_start.clearSection();
  m_end.clearSection();
  Spl_sur::readFields(in);
  if (in.version() >= 21500) in.readLogical(m_f0);
  m_leading.readSection(file(), in);
  const std::size_t count = readCount(in);
  m_sections = std::vector<NetSkinBaseCurve>(count);
  m_parameters.assign(count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    m_sections[i].readSection(file(), in);
    in.readDouble(m_parameters[i]);
  }
  if (in.version() >= 21500) in.readLogical(m_s1).readLogical(m_e1).readInteger(m_condition);
  in.readLogical(m_s2);
  // Either flag announces the start section and its value. Below 21500 m_s1 is still false, so
  // m_s2 alone decides; m_e1 and m_e2 work the same way for the end.
  if (m_s1 || m_s2) {
    m_start.readSection(file(), in);
    in.readDouble(m_startValue);
  }
  in.readLogical(m_e2);
  if (m_e1 || m_e2) {
    m_end.readSection(file(), in);
    in.readDouble(m_endValue);
  }
  in.readInteger(m_curveMode);
  // The mode decides what comes next: 0 a vector, 1 a B-spline curve. With any other value the
  // layout of the rest is unknown, so reading stops.
  if (m_curveMode == 0)
    in.readVector(m_point);
  else if (m_curveMode == 1)
    m_curve.readFields(in);
  else
    throw ABException(6);
  in.readInterval(m_range);
  if (m_range.isBounded()) m_curve.readFields(in);
}

void Cl_loft_spl_sur::writeFields(AUXStreamOut& out) {
  // The limit is 21500 here, not 21200 as for the loft, to match typeName. The fields below
  // therefore need no version tests of their own.
  if (out.version() < 21500) {
    writeAsExactSurface(out);
    return;
  }
  Spl_sur::writeFields(out);
  out.writeLogical(m_f0);
  m_leading.writeSection(out);
  out.writeInteger(std::int32_t(m_sections.size())).newLine();
  for (std::size_t i = 0; i < m_sections.size(); ++i) {
    m_sections[i].writeSection(out);
    out.writeDouble(m_parameters[i]).newLine();
  }
  out.writeLogical(m_s1).writeLogical(m_e1).writeInteger(m_condition);
  out.writeLogical(m_s2);
  // Must be the same test as in readFields: with m_s1 true and m_s2 false the reader still expects
  // the section and its value.
  if (m_s1 || m_s2) {
    m_start.writeSection(out);
    out.writeDouble(m_startValue).newLine();
  }
  out.writeLogical(m_e2);
  if (m_e1 || m_e2) {
    m_end.writeSection(out);
    out.writeDouble(m_endValue).newLine();
  }
  out.writeInteger(m_curveMode);
  // readFields lets only 0 and 1 through and a fresh surface starts at 0, so the other branch is
  // mode 0.
  if (m_curveMode == 1)
    m_curve.writeFields(out);
  else
    out.writeVector(m_point);
  out.writeInterval(m_range);
  if (m_range.isBounded()) m_curve.writeFields(out);
}

void Skin_spl_sur::readFields(AUXStreamIn& in) {
  // Curves are appended one by one further down, so a second read would otherwise add to the
  // first. Below 400 no curves are read and the list stays empty.
  m_sections.clear();
  m_curves.clear();
  m_twoPlusOne.set(false);
  m_arcLength.set(false);
  m_perpendicular.set(false);
  if (in.version() >= 202)
    in.readLogical(m_twoPlusOne).readLogical(m_arcLength).readLogical(m_perpendicular);
  const std::size_t count = readCount(in);
  m_sections = std::vector<SkinSurCurve>(count);
  for (SkinSurCurve& section : m_sections) section.readSection(file(), in);
  if (in.version() >= 400) {
    const std::size_t curves = readCount(in);
    for (std::size_t i = 0; i < curves; ++i) m_curves.push_back(curveDefinitionByName(file(), in));
  }
  Spl_sur::readFields(in);
}

void Skin_spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() >= 202)
    out.writeLogical(m_twoPlusOne).writeLogical(m_arcLength).writeLogical(m_perpendicular);
  out.writeInteger(std::int32_t(m_sections.size())).newLine();
  for (const SkinSurCurve& section : m_sections) section.writeSection(out);
  // Streams below 400 have no place for the curve list, so it is left out, count included.
  if (out.version() >= 400) {
    out.writeInteger(std::int32_t(m_curves.size())).newLine();
    for (const auto& curve : m_curves) {
      out.writeIdentifier(curve->definitionName(out.version()));
      curve->writeFields(out);
      out.newLine();
    }
  }
  Spl_sur::writeFields(out);
}

}  // namespace ACIS
