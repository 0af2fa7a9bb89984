// The section a host sets on a model: stored, refused when it cannot cut, and each change
// handed to the companion, which drops exactly what the old and the new section cut.
#include <cmath>
#include "gs/cache/ModelCompanion.h"
#include "gs/cache/OdGsBaseModel.h"

namespace {
constexpr double kSectionTolerance = 1e-10;

double lineLength(const std::vector<OdGePoint3d>& points) {
  double length = 0.0;
  for (std::size_t i = 1; i < points.size(); ++i) length += points[i - 1].distanceTo(points[i]);
  return length;
}
}  // namespace

void OdGsBaseModel::enableSectioning(bool on) {
  if (on == m_sectioning.enabled) return;
  m_sectioning.enabled = on;
  m_companion->invalidateSectionedGeometry();
  notifyPropertyChange(kSectioningChange);
}

bool OdGsBaseModel::setSectioning(const std::vector<OdGePoint3d>& points,
                                  const OdGeVector3d& normal) {
  // A line of no length or no normal gives no plane to cut by.
  if (!(lineLength(points) > kSectionTolerance) || normal.isZeroLength()) return false;
  m_sectioning.hasTopAndBottom = false;
  m_sectioning.points = points;
  m_sectioning.normal = normal;
  if (m_sectioning.enabled) m_companion->invalidateSectionedGeometry();
  notifyPropertyChange(kSectioningChange);
  return true;
}

bool OdGsBaseModel::setSectioning(const std::vector<OdGePoint3d>& points,
                                  const OdGeVector3d& normal, double top, double bottom) {
  if (!(lineLength(points) > kSectionTolerance) || normal.isZeroLength() ||
      !(std::abs(top - bottom) > kSectionTolerance))
    return false;
  m_sectioning.hasTopAndBottom = true;
  m_sectioning.points = points;
  m_sectioning.normal = normal;
  m_sectioning.top = top;
  m_sectioning.bottom = bottom;
  if (m_sectioning.enabled) m_companion->invalidateSectionedGeometry();
  notifyPropertyChange(kSectioningChange);
  return true;
}

void OdGsBaseModel::setSectioningVisualStyle(OdDbStub* visualStyleId) {
  if (visualStyleId == m_sectioning.visualStyleId) return;
  m_sectioning.visualStyleId = visualStyleId;
  m_sectioning.hasVisualStyle = visualStyleId != nullptr;
  if (m_sectioning.enabled) m_companion->invalidateSectionedGeometry();
  notifyPropertyChange(kSectioningChange);
}
