#include "modeler/model/geometry/SplineSubtype.h"
#include <cmath>
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

void Discontinuity_info::readFields(AUXStreamIn& in) {
  for (auto& values : m_values) {
    std::int32_t count = 0;
    in.readInteger(count);
    values.assign(std::size_t(bsCheckedCount(in, count)), 0.0);
    for (double& value : values) in.readDouble(value);
  }
}

void Discontinuity_info::writeFields(AUXStreamOut& out) {
  for (const auto& values : m_values) {
    out.writeInteger(static_cast<std::int32_t>(values.size()));
    for (double value : values) out.writeDouble(value);
    out.newLine();
  }
}

void StoredInterval::read(AUXStreamIn& in) {
  if (in.version() < 106) {
    lowerSet = upperSet = true;
    in.readDouble(lower).readDouble(upper);
    return;
  }
  AUXLogicalFiniteInterval a, b;
  in.readLogical(a);
  if (a) in.readDouble(lower);
  in.readLogical(b);
  if (b) in.readDouble(upper);
  lowerSet = a;
  upperSet = b;
}

void StoredInterval::write(AUXStreamOut& out) const {
  if (out.version() < 106) {
    out.writeDouble(lower).writeDouble(upper);
    return;
  }
  out.writeLogical(AUXLogicalFiniteInterval(lowerSet));
  if (lowerSet) out.writeDouble(lower);
  out.writeLogical(AUXLogicalFiniteInterval(upperSet));
  if (upperSet) out.writeDouble(upper);
}

OdGeInterval StoredInterval::interval() const {
  if (lowerSet && upperSet) return OdGeInterval(lower, upper);
  if (lowerSet) return OdGeInterval(true, lower);
  if (upperSet) return OdGeInterval(false, upper);
  return OdGeInterval();
}

Spl_sur::Spl_sur(File* file) : SUBTYPE_OBJECT(file), m_uDisc(file), m_vDisc(file) {}

Spl_sur::~Spl_sur() = default;

void Spl_sur::reset() {
  m_evaluable.reset();
  m_approximation.reset();
  m_level.setValue(2);
  m_fitTolerance = 0.0;
  m_summary.setArrays(std::make_shared<std::vector<double>>(),
                      std::make_shared<std::vector<double>>());
  m_uForm.setValue(0);
  m_vForm.setValue(0);
  m_uSing.setValue(0);
  m_vSing.setValue(0);
  m_uRange = OdGeInterval(1e-12);
  m_vRange = OdGeInterval(1e-12);
  m_uDisc.clear();
  m_vDisc.clear();
  m_dataVersion = defaultDataVersion();
}

void Spl_sur::readFields(AUXStreamIn& in) {
  reset();
  if (in.version() >= 500)
    in.readEnum(m_level);
  else
    m_level.setValue(0);
  switch (m_level.value()) {
    case 0:
      m_approximation = std::make_unique<BS3_Surface>();
      m_approximation->readFields(in);
      if (in.version() >= 103) in.readDouble(m_fitTolerance);
      deriveFromApproximation();
      break;
    case 1:
      m_summary.readFields(in);
      in.readDouble(m_fitTolerance)
          .readEnum(m_uForm)
          .readEnum(m_vForm)
          .readEnum(m_uSing)
          .readEnum(m_vSing);
      break;
    default:
      in.readInterval(m_uRange).readInterval(m_vRange);
      in.readEnum(m_uForm).readEnum(m_vForm).readEnum(m_uSing).readEnum(m_vSing);
      break;
  }
  if (in.version() >= 300) {
    m_uDisc.readFields(in);
    m_vDisc.readFields(in);
  }
}

void Spl_sur::writeFields(AUXStreamOut& out) {
  if (out.version() >= 500)
    out.writeEnum(m_level);
  else if (m_level.value() != 0)
    throw ABException(6);
  switch (m_level.value()) {
    case 0:
      if (!m_approximation) throw ABException(6);
      m_approximation->writeFields(out);
      if (out.version() >= 103) out.writeDouble(m_fitTolerance).newLine();
      break;
    case 1:
      m_summary.writeFields(out);
      out.newLine();
      out.writeDouble(m_fitTolerance)
          .writeEnum(m_uForm)
          .writeEnum(m_vForm)
          .writeEnum(m_uSing)
          .writeEnum(m_vSing)
          .newLine();
      break;
    default:
      out.writeInterval(m_uRange).writeInterval(m_vRange).newLine();
      out.writeEnum(m_uForm).writeEnum(m_vForm).newLine();
      out.writeEnum(m_uSing).writeEnum(m_vSing).newLine();
      break;
  }
  if (out.version() >= 300) {
    m_uDisc.writeFields(out);
    m_vDisc.writeFields(out);
  }
}

void Spl_sur::deriveFromApproximation() {
  m_uForm.setValue(m_approximation->uForm());
  m_vForm.setValue(m_approximation->vForm());
  m_uSing.setValue(m_approximation->uSingularity());
  m_vSing.setValue(m_approximation->vSingularity());
  auto u = std::make_shared<std::vector<double>>();
  auto v = std::make_shared<std::vector<double>>();
  for (int i = 0; i < m_approximation->uKnotCount(); ++i) u->push_back(m_approximation->uKnotAt(i));
  for (int i = 0; i < m_approximation->vKnotCount(); ++i) v->push_back(m_approximation->vKnotAt(i));
  m_summary.setArrays(std::move(u), std::move(v));
  if (!m_approximation->isEmpty()) m_approximation->getEnvelope(m_uRange, m_vRange);
}

BS3_Surface* Spl_sur::newApproximation() {
  m_approximation = std::make_unique<BS3_Surface>();
  m_level.setValue(0);
  m_evaluable.reset();
  return m_approximation.get();
}

void Spl_sur::setApproximation(std::unique_ptr<BS3_Surface> surface) {
  if (!surface) throw ABException(6);
  m_approximation = std::move(surface);
  m_level.setValue(0);
  m_evaluable.reset();
}

bool Spl_sur::buildApproximation(BS3_Surface& out) const {
  if (!m_approximation) return false;
  out = *m_approximation;
  return true;
}

void Spl_sur::summaryRanges(OdGeInterval& u, OdGeInterval& v) const {
  if (m_level.value() != 1) {
    u = OdGeInterval(1e-12);
    v = OdGeInterval(1e-12);
    return;
  }
  u = m_summary.summaryRange(true);
  v = m_summary.summaryRange(false);
}

const BS3_Surface* Spl_sur::evaluableSurface() {
  if (m_evaluable) return m_evaluable.get();
  // A subtype's construction can come back here through a back-reference in its own data
  // (a subset surface whose support is itself): that surface has no form yet.
  if (m_building) return nullptr;
  auto built = std::make_unique<BS3_Surface>();
  if (m_level.value() == 0 && m_approximation) {
    *built = *m_approximation;
  } else {
    m_building = true;
    bool made = false;
    try {
      made = buildApproximation(*built);
    } catch (...) {
      m_building = false;
      throw;
    }
    m_building = false;
    if (!made) return nullptr;
  }
  if (built->isEmpty()) return nullptr;
  if (m_level.value() == 1) {
    // Align the built surface's parameters with the summary's where they differ by whole
    // spans.
    OdGeInterval su, sv;
    summaryRanges(su, sv);
    for (int direction = 0; direction < 2; ++direction) {
      const OdGeInterval& s = direction == 0 ? su : sv;
      if (!s.isBounded()) continue;
      const int count = direction == 0 ? built->uKnotCount() : built->vKnotCount();
      if (count == 0) continue;
      const double b0 = direction == 0 ? built->uKnotAt(0) : built->vKnotAt(0);
      const double b1 = direction == 0 ? built->uKnotAt(count - 1) : built->vKnotAt(count - 1);
      const double length = b1 - b0;
      if (!(length > 0.0) || std::fabs(s.length() - length) > 1e-10) continue;
      double lower = s.lowerBound();
      if (std::fabs(lower - b0) <= 1e-10) continue;
      for (int step = 0; step < 1000 && lower < b0 - 1e-10; ++step) lower += length;
      for (int step = 0; step < 1000 && lower > b0 + 1e-10; ++step) lower -= length;
      if (std::fabs(lower - b0) > 1e-10) continue;
      if (direction == 0)
        built->setURange(s.lowerBound(), s.upperBound());
      else
        built->setVRange(s.lowerBound(), s.upperBound());
    }
  }
  m_evaluable = std::move(built);
  return m_evaluable.get();
}

void Spl_sur::writeAsExactSurface(AUXStreamOut& out) {
  Spl_sur::writeFields(out);
  if (out.version() >= 21500) out.writeLogical(AUXLogicalTF(false));
  if (out.version() >= 201) {
    const BS3_Surface* surface = evaluableSurface();
    if (!surface || surface->uKnotCount() == 0 || surface->vKnotCount() == 0) throw ABException(6);
    out.writeInterval(
        OdGeInterval(surface->uKnotAt(0), surface->uKnotAt(surface->uKnotCount() - 1), 1e-12));
    out.writeInterval(
        OdGeInterval(surface->vKnotAt(0), surface->vKnotAt(surface->vKnotCount() - 1), 1e-12));
  }
  if (out.version() >= 21200) out.writeEnum(Enum::ExactSplSurExtendType(0));
}

bool Spl_sur::makeApproximationFull() {
  const BS3_Surface* surface = evaluableSurface();
  if (!surface) return false;
  auto copy = std::make_unique<BS3_Surface>(*surface);
  m_approximation = std::move(copy);
  m_level.setValue(0);
  return true;
}

void Exact_spl_sur::readFields(AUXStreamIn& in) {
  trailingLogical().set(false);
  Spl_sur::readFields(in);
  if (in.version() >= 21500) in.readLogical(trailingLogical());
  if (in.version() >= 201) {
    m_ownU.read(in);
    m_ownV.read(in);
  }
  m_extension.setValue(0);
  if (in.version() >= 21200) in.readEnum(m_extension);
}

void Exact_spl_sur::writeFields(AUXStreamOut& out) {
  Spl_sur::writeFields(out);
  if (out.version() >= 21500) out.writeLogical(trailingLogical());
  if (out.version() >= 201) {
    m_ownU.write(out);
    m_ownV.write(out);
  }
  if (out.version() >= 21200) out.writeEnum(m_extension);
}

}  // namespace ACIS
