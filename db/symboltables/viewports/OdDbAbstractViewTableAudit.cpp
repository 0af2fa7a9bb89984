// The audit of the view data a view record holds: values a file may hold out of range.
#include <cmath>
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {
// One overload per argument type, so the value always matches its format: %g needs a double, %d
// and %#x an int.
OdString formatted(const char16_t* format, double value) {
  OdString text;
  text.format(format, value);
  return text;
}
OdString formatted(const char16_t* format, int value) {
  OdString text;
  text.format(format, value);
  return text;
}
}  // namespace

// Returns the number of problems found, whether or not they were fixed.
int OdDbAbstractViewTableRecordImpl::auditView(const OdDbObject* owner, OdDbAuditInfo* audit) {
  const bool fix = audit->wantsFixes();
  const OdString name = odDbGetObjectName(owner);
  int found = 0;
  // Counts and prints a problem, then returns whether fixes are wanted. Each check joins it with
  // && so that the field changes only in a fixing audit.
  auto report = [&](const OdString& value, const OdString& wrong, const OdString& replacement) {
    ++found;
    audit->printError(name, value, wrong, replacement);
    return fix;
  };
  // Written as a negated comparison so that NaN, which fails every comparison, is caught too.
  if (!(m_viewHeight > 1e-10) &&
      report(formatted(u"View height %g", m_viewHeight), u"Not >0", formatted(u"Set to %g", 1.0)))
    m_viewHeight = 1.0;
  if (!(m_lensLength > 1e-10) &&
      report(formatted(u"Lens length %g", m_lensLength), u"Not >0", formatted(u"Set to %g", 50.0)))
    m_lensLength = 50.0;
  const OdGeVector3d& d = m_viewDirection;
  const bool huge =
      !(std::fabs(d.x) <= 1e100 && std::fabs(d.y) <= 1e100 && std::fabs(d.z) <= 1e100);
  // Testing huge first avoids squaring enormous components in length(). A direction such as (0, 0,
  // 0.0005) is too short and becomes the Z axis.
  if ((huge || d.length() <= 0.001) && report(u"View direction", u"Invalid", u"Set to (0 0 1)"))
    m_viewDirection = OdGeVector3d::kZAxis;
  // Only the low five bits are valid: 0x25 is reported as 37 and becomes 0x05.
  if ((m_viewMode & 0xE0) != 0 && report(formatted(u"View mode %d", int(m_viewMode)), u"Invalid",
                                         formatted(u"Set to %#x", int(m_viewMode & 0x1F))))
    m_viewMode &= 0x1F;
  if (m_renderMode > 6 && report(formatted(u"Render mode %d", int(m_renderMode)), u"Not 0..6",
                                 formatted(u"Set to %d", 0)))
    m_renderMode = 0;
  if (!(std::fabs(m_viewTwist) <= 1e100) &&
      report(formatted(u"Twist angle %g", m_viewTwist), u"Invalid", formatted(u"Set to %g", 0.0)))
    m_viewTwist = 0.0;
  if (!(m_viewWidth > 1e-10) &&
      report(formatted(u"View width %g", m_viewWidth), u"Not >0", formatted(u"Set to %g", 1.0)))
    m_viewWidth = 1.0;
  if (found) {
    audit->addErrorsFound(found);
    // Each problem found has a replacement, so a fixing audit counts them all as fixed.
    if (fix) audit->addErrorsFixed(found);
  }
  return found;
}
