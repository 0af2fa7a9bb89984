#include "modeler/model/geometry/SplineBlend.h"
#include <cmath>
#include "modeler/model/stream/AcisException.h"
#include "modeler/model/geometry/SplineRevolvedSum.h"

namespace ACIS {

void Blend_spl_sur::readFields(AUXStreamIn& in) {
  m_firstSupport.reset();
  m_secondSupport.reset();
  m_spine.reset();
  m_firstRadius.reset();
  m_secondRadius.reset();
  for (auto& value : m_trailing) value = 0;
  m_firstSupport = readBlendSupport(file(), in);
  m_secondSupport = readBlendSupport(file(), in);
  m_spine = curveDefinitionByName(file(), in);
  in.readDouble(m_firstOffset).readDouble(m_secondOffset);
  m_firstSupport->setRadius(std::fabs(m_firstOffset));
  m_secondSupport->setRadius(std::fabs(m_secondOffset));
  in.readEnum(m_radiusCount);
  if (m_radiusCount.value() != -1) {
    m_firstRadius = readVarRadius(file(), in);
    if (m_radiusCount.value() == 1) m_secondRadius = readVarRadius(file(), in);
    m_crossSection.readFields(in);
  }
  if (in.version() < 500) {
    OdGeInterval u(1e-12), v(1e-12);
    in.readInterval(u).readInterval(m_crossRange).readInterval(v);
    storeURange(u);
    storeVRange(v);
    in.readInteger(m_uClosed).readInteger(m_vClosed);
  } else {
    in.readInterval(m_crossRange);
  }
  if (in.version() >= 201) {
    in.readInterval(m_spineRange)
        .readInteger(m_extraInteger1)
        .readDouble(m_extraReal1)
        .readDouble(m_extraReal2)
        .readInteger(m_extraInteger2);
  }
  if (in.version() >= 500) {
    Spl_sur::readFields(in);
    if (level() == 1) {
      OdGeInterval u, v;
      summaryRanges(u, v);
      storeURange(u);
      storeVRange(v);
    }
    m_uClosed = uForm() == 1 || uForm() == 2 ? 1 : 0;
    m_vClosed = vForm() == 1 || vForm() == 2 ? 1 : 0;
  }
  trailingLogical().set(false);
  if (in.version() >= 21500) in.readLogical(trailingLogical());
  if (in.version() >= 21200)
    for (auto& value : m_trailing) in.readInteger(value);
}

void Blend_spl_sur::completeRangesForOldVersions() {
  if (!m_spineRange.isBounded()) {
    if (vRange().isBounded()) {
      m_spineRange = vRange();
    } else if (m_spine) {
      if (m_spine->parameterRange().isBounded())
        m_spineRange = m_spine->parameterRange();
      else
        m_spineRange = OdGeInterval(m_spine->startParam(), m_spine->endParam(), 1e-12);
      storeVRange(m_spineRange);
    }
  }
  if (!vRange().isBounded()) storeVRange(m_spineRange);
  if (!uRange().isBounded()) storeURange(m_crossRange);
  if (!m_crossRange.isBounded()) m_crossRange = uRange();
}

void Blend_spl_sur::writeFields(AUXStreamOut& out) {
  if (!m_firstSupport || !m_secondSupport || !m_spine) throw ABException(6);
  writeBlendSupport(*m_firstSupport, out);
  out.newLine();
  writeBlendSupport(*m_secondSupport, out);
  out.newLine();
  writeOwnedCurve(m_spine, out);
  out.writeDouble(m_firstOffset).writeDouble(m_secondOffset).newLine();
  out.writeEnum(m_radiusCount);
  if (m_radiusCount.value() != -1) {
    if (!m_firstRadius) throw ABException(6);
    writeVarRadius(*m_firstRadius, out);
    if (m_radiusCount.value() == 1) {
      if (!m_secondRadius) throw ABException(6);
      writeVarRadius(*m_secondRadius, out);
    }
    m_crossSection.writeFields(out);
  }
  out.newLine();
  if (out.version() >= 500) {
    out.writeInterval(m_crossRange);
  } else {
    if (out.version() <= 400) completeRangesForOldVersions();
    out.writeInterval(uRange()).writeInterval(m_crossRange).writeInterval(vRange());
    out.writeInteger(m_uClosed).writeInteger(m_vClosed).newLine();
  }
  if (out.version() >= 201) {
    out.writeInterval(m_spineRange).newLine();
    out.writeInteger(m_extraInteger1).writeDouble(m_extraReal1).writeDouble(m_extraReal2);
    out.newLine();
    out.writeInteger(m_extraInteger2).newLine();
  }
  if (out.version() >= 500) Spl_sur::writeFields(out);
  if (out.version() >= 21500) out.writeLogical(trailingLogical());
  if (out.version() >= 21200)
    for (auto value : m_trailing) out.writeInteger(value);
}

void G2_Blend_spl_sur::readFields(AUXStreamIn& in) {
  in.readDouble(m_firstValue).readDouble(m_secondValue);
  Blend_spl_sur::readFields(in);
}

void G2_Blend_spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() < 21200) {
    writeAsExactSurface(out);
    return;
  }
  out.writeDouble(m_firstValue).writeDouble(m_secondValue);
  Blend_spl_sur::writeFields(out);
}

void Vbl_spl_sur::readFields(AUXStreamIn& in) {
  m_boundaries.clear();
  std::int32_t count = 0;
  in.readInteger(count);
  if (count < 0) throw ABException(2);
  // Each boundary takes its own tokens, so the count cannot run ahead of the data.
  for (std::int32_t i = 0; i < count; ++i) m_boundaries.push_back(readBdyGeom(file(), in));
  double tolerance = 0.0;
  in.readInteger(m_boundaryInteger).readDouble(tolerance);
  setFitTolerance(tolerance);
}

void Vbl_spl_sur::writeFields(AUXStreamOut& out) {
  out.writeInteger(static_cast<std::int32_t>(m_boundaries.size()));
  for (const auto& boundary : m_boundaries) writeBdyGeom(*boundary, out);
  out.writeInteger(m_boundaryInteger).writeDouble(fitTolerance());
}

}  // namespace ACIS
