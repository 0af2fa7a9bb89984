// The audit of a lightweight polyline: at least two vertices, and no sparse array longer than the
// vertex array (readers index them by vertex).
#include <cstdio>
#include <string>
#include "db/core/object/OdDbObject.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {
// Settles the vertex count first and then measures the bulge, width and identifier arrays against
// it, so vertices added by the repair already count. Each finding is printed and added to the
// error total whether or not fixes are wanted. The polyline is opened for writing and changed, and
// the fixed total raised, only when they are.
OdString formatted(const char* format, long a) {
  char text[128];
  std::snprintf(text, sizeof text, format, a);
  return OdString::fromUtf8(text);
}

OdString formatted(const char* format, long a, long b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return OdString::fromUtf8(text);
}

// Cuts one sparse array back to the vertex count, reporting it.
template <class T>
void auditArray(OdDbPolyline* polyline, OdDbAuditInfo* audit, std::vector<T>& array,
                std::size_t vertices, const char* what, const char* validation,
                const char* fixText) {
  // Only a surplus is an error; a shorter or empty array passes unchanged.
  if (array.size() <= vertices) return;
  // The noun becomes part of the format string, so it must hold no percent sign. Four vertices and
  // six bulges give "Has 4 vertices, but 6 bulges".
  const OdString value = formatted((std::string("Has %ld vertices, but %ld ") + what).c_str(),
                                   long(vertices), long(array.size()));
  audit->printError(odDbGetObjectName(polyline), value, OdString::fromUtf8(validation),
                    OdString::fromUtf8(fixText));
  audit->addErrorsFound(1);
  if (!audit->wantsFixes()) return;
  polyline->assertWriteEnabled();
  array.resize(vertices);
  audit->addErrorsFixed(1);
}
}  // namespace

void OdDbPolyline::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  auto* impl = static_cast<OdDbPolylineImpl*>(this->impl());
  const bool fix = auditInfo->wantsFixes();
  const std::size_t count = impl->m_points.size();
  if (count < 2) {
    // The count is 0 or 1 here, so the unsigned 2 - count cannot wrap.
    auditInfo->printError(odDbGetObjectName(this), formatted("Has only %ld vertices", long(count)),
                          formatted("Not >= %ld", 2),
                          formatted("%ld vertices added", long(2 - count)));
    auditInfo->addErrorsFound(1);
    if (fix) {
      assertWriteEnabled();
      impl->ensureTwoVertices();
      auditInfo->addErrorsFixed(1);
    }
  }
  // Read again because ensureTwoVertices may have lengthened the list; the old count would cut the
  // arrays too short.
  const std::size_t vertices = impl->m_points.size();
  auditArray(this, auditInfo, impl->m_bulges, vertices, "bulges", "num bulges > num vertices",
             "Set num bulges to num vertices");
  auditArray(this, auditInfo, impl->m_widths, vertices, "widths", "num widths > num vertices",
             "Set num widths to num vertices");
  auditArray(this, auditInfo, impl->m_identifiers, vertices, "vertex identifiers",
             "num identifiers > num vertices", "Set num identifiers to num vertices");
}
