/*
 * Reads and writes the cross-section curves of net and skin surfaces in place in the ACIS stream,
 * with the stream version deciding which fields exist. The section classes wrap a shared list of
 * entries: an override handles its own leading fields, calls the NetSkinBaseCurve method, then
 * handles what follows. Fields a version lacks get defaults or null definitions on reading,
 * because the write helpers throw on a null pointer. Read and write must keep the same field order
 * and version limits, since no tags separate the fields.
 */
#include "modeler/model/geometry/NetSkinSections.h"
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

namespace {

// The name goes first because the reader picks the definition class from it. The const_cast is
// needed since writeFields is not const.
void writeCurve(const CurveDef* curve, AUXStreamOut& out) {
  if (!curve) throw ABException(6);
  out.writeIdentifier(curve->definitionName(out.version()));
  const_cast<CurveDef*>(curve)->writeFields(out);
}

void writeSurface(const SurfaceDef* surface, AUXStreamOut& out) {
  if (!surface) throw ABException(6);
  writeSurfaceDefinition(*const_cast<SurfaceDef*>(surface), out);
}

}  // namespace

// Starting from a fresh section keeps defaults such as entry 1 and kind 211 for fields an older
// version does not store.
void NetSkinSection::read(File* file, AUXStreamIn& in) {
  *this = NetSkinSection();
  const int version = in.version();
  if (version >= 21500) in.readInteger(entry);
  curve = curveDefinitionByName(file, in);
  if (version >= 21500) {
    surface = surfaceDefinitionByName(file, in);
    pcurve.readFields(in);
    in.readLogical(flag);
  }
  if (version >= 21200) {
    in.readInteger(kind);
    if (kind == 212 || kind == 213) {
      in.readInteger(n).readInteger(m);
      // Computed in 64 bits so large n and m cannot overflow before the check. For n = 3 and m = 2
      // the table holds 2 * 3 * 4 = 24 doubles; m = -2 gives an empty one.
      const std::int64_t count = 2 * std::int64_t(n) * (std::int64_t(m) + 2);
      if (n < 0 || m < -2 || count < 0) throw ABException(2);
      table.assign(std::size_t(bsCheckedCount(in, count)), 0.0);
      for (double& value : table) in.readDouble(value);
    } else {
      for (double& value : d) in.readDouble(value);
      // An open curve takes its range from the section when the section says so.
      const OdGeInterval& range = curve->parameterRange();
      // An open lower end counts as 0. A curve without bounds and with d[2] = -1, d[3] = 0, d[4] =
      // 0, d[5] = 5 thus gets the range 0 to 5.
      const double lower = range.isBoundedBelow() ? range.lowerBound() : 0.0;
      if (!range.isBounded() && d[2] == -1.0 && d[3] == lower)
        curve->setParameterRange(OdGeInterval(d[4], d[5], 1e-12));
    }
    // Below 21500 pointMode selects what follows. From 21500 the surface and pcurve were already
    // read above, so only a logical and perhaps a vector remain.
    if (version < 21500) {
      in.readInteger(pointMode);
      if (pointMode == 1 || pointMode == 3) {
        surface = surfaceDefinitionByName(file, in);
        pcurve.readFields(in);
      } else if (pointMode == 2) {
        in.readVector(point);
      }
    } else {
      AUXLogicalTF hasPoint;
      in.readLogical(hasPoint);
      pointMode = hasPoint ? 1 : 0;
      if (hasPoint) in.readVector(point);
    }
  }
  if (!surface) surface = std::make_unique<Null_surfaceDef>();
}

void NetSkinSection::write(AUXStreamOut& out) const {
  const int version = out.version();
  if (version >= 21500) out.writeInteger(entry);
  writeCurve(curve.get(), out);
  if (version < 21200) return;
  if (version < 21500) {
    // Kind 213 goes out as 212 below 21500; both use the same n, m and table layout, so the fields
    // after it do not change.
    out.writeInteger(kind == 213 ? 212 : kind);
  } else {
    writeSurface(surface.get(), out);
    pcurve.writeFields(out);
    out.writeLogical(flag).writeInteger(kind);
  }
  if (kind == 212 || kind == 213) {
    out.writeInteger(n).writeInteger(m);
    // The table length is not written: the reader derives it from n and m, so the table must keep
    // 2 * n * (m + 2) values.
    for (double value : table) out.writeDouble(value);
  } else {
    for (double value : d) out.writeDouble(value);
  }
  if (version < 21500) {
    out.writeInteger(pointMode);
    if (pointMode == 1 || pointMode == 3) {
      writeSurface(surface.get(), out);
      pcurve.writeFields(out);
    } else if (pointMode == 2) {
      out.writeVector(point);
    }
  } else {
    out.writeLogical(AUXLogicalTF(pointMode == 1));
    if (pointMode != 0) out.writeVector(point);
  }
}

void NetSkinBaseCurve::clearSection() {
  m_entries.clear();
  m_curves.clear();
  m_surface.reset();
  m_guide.reset();
  m_trailing = -1;
}

void NetSkinBaseCurve::readSection(File* file, AUXStreamIn& in) {
  clearSection();
  std::int32_t count = 1;
  if (in.version() >= 21200) in.readInteger(count);
  // A zero or negative count skips the check and the loop, leaving no entries.
  if (count > 0) count = std::int32_t(bsCheckedCount(in, count));
  for (std::int32_t i = 0; i < count; ++i) {
    m_entries.emplace_back();
    m_entries.back().read(file, in);
  }
  if (in.version() >= 21200) {
    m_guide = curveDefinitionByName(file, in);
    std::int32_t curves = 0;
    in.readInteger(curves);
    if (curves > 0) curves = std::int32_t(bsCheckedCount(in, curves));
    m_curves.resize(std::size_t(std::max(curves, 0)));
    for (BS3_Curve& curve : m_curves) curve.readFields(in);
    if (in.version() >= 21500) in.readInteger(m_trailing);
  }
  if (!m_guide) m_guide = std::make_unique<Null_curveDef>();
}

void NetSkinBaseCurve::writeSection(AUXStreamOut& out) const {
  if (out.version() >= 21200) {
    out.writeInteger(std::int32_t(m_entries.size()));
    for (const NetSkinSection& entry : m_entries) entry.write(out);
    writeCurve(m_guide.get(), out);
    out.writeInteger(std::int32_t(m_curves.size()));
    for (const BS3_Curve& curve : m_curves) curve.writeFields(out);
    if (out.version() >= 21500) out.writeInteger(m_trailing);
  } else if (!m_entries.empty()) {
    // Older versions have room for one entry, so any further entries are left out, as are the
    // guide and B-spline curves.
    m_entries.front().write(out);
  }
  out.newLine();
}

void NetSplineCurveU::readSection(File* file, AUXStreamIn& in) {
  in.readDouble(m_parameter);
  NetSkinBaseCurve::readSection(file, in);
}

void NetSplineCurveU::writeSection(AUXStreamOut& out) const {
  out.writeDouble(m_parameter).newLine();
  NetSkinBaseCurve::writeSection(out);
}

void NetSplineCurveV::readSection(File* file, AUXStreamIn& in) {
  NetSplineCurveU::readSection(file, in);
  // Set after the base call, because that call runs clearSection, which resets m_surface.
  if (in.version() >= 20800 && in.version() < 21200)
    m_surface = surfaceDefinitionByName(file, in);
  else
    m_surface = std::make_unique<Null_surfaceDef>();
}

void NetSplineCurveV::writeSection(AUXStreamOut& out) const {
  NetSplineCurveU::writeSection(out);
  if (out.version() >= 20800 && out.version() < 21200) writeSurface(m_surface.get(), out);
}

void SkinSurCurve::readSection(File* file, AUXStreamIn& in) {
  // The fifth stored number belongs in m_a[0]: 1, 2, 3, 4, 5 in the stream become m_a = {5, 1, 2,
  // 3, 4}. The writer repeats this order.
  in.readDouble(m_a[1]).readDouble(m_a[2]).readDouble(m_a[3]).readDouble(m_a[4]).readDouble(m_a[0]);
  NetSkinBaseCurve::readSection(file, in);
  in.readVector(m_point);
  if (in.version() < 21200)
    m_surface = surfaceDefinitionByName(file, in);
  else
    m_surface = std::make_unique<Null_surfaceDef>();
  in.readDouble(m_a[5]);
  // The law exists even below 400, where it has no fields to read, so the section can later be
  // written to a newer version.
  m_law = std::make_unique<LawDef>(file);
  if (in.version() >= 400) m_law->readFields(in);
  if (in.version() >= 600)
    m_pcurve = pcurveDefinitionByName(file, in);
  else
    m_pcurve = std::make_unique<Null_pcurveDef>(file);
}

void SkinSurCurve::writeSection(AUXStreamOut& out) const {
  out.writeDouble(m_a[1]).writeDouble(m_a[2]).writeDouble(m_a[3]).writeDouble(m_a[4]).writeDouble(
      m_a[0]);
  NetSkinBaseCurve::writeSection(out);
  out.writeVector(m_point);
  if (out.version() < 21200) writeSurface(m_surface.get(), out);
  out.writeDouble(m_a[5]);
  // A missing law or pcurve throws only for versions that store it, and by then the earlier fields
  // are already in the stream.
  if (out.version() >= 400) {
    if (!m_law) throw ABException(6);
    m_law->writeFields(out);
  }
  if (out.version() >= 600) {
    if (!m_pcurve) throw ABException(6);
    out.writeIdentifier(m_pcurve->definitionName(out.version()));
    m_pcurve->writeFields(out);
    out.newLine();
  }
}

}  // namespace ACIS
