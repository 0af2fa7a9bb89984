// The 91 variables kept outside the header, registered after the header's so that, for the
// names both know (ANNOALLVISIBLE, LENSLENGTH, TEXTSIZE, TEXTSTYLE, WIPEOUTFRAME,
// POINTCLOUDCLIPFRAME and the header's own copies of the variables by space), these entries are
// the ones that stay.
#include <cstdint>
#include "db/core/header/OdDbVariableRules.h"
#include "db/objects/OdDbSysVarShape.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRowText.h"

namespace odsysvar {

// Compares x and y only: (1,2,0) and (1,2,5) count as the same point. A NaN coordinate makes the
// result false, so such a value counts as different.
bool samePoint2d(const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-10;
}

// The limit is on the distance, not on each coordinate: offsets of 6e-11 along all three axes give
// about 1.04e-10, so the points differ although each offset alone is below the limit.
bool samePoint3d(const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= 1e-10;
}

// Equal ids, two null ones included, match without opening anything, and a null id never matches a
// set one. Different ids can still lead to one object, so both are opened, erased objects too, and
// their addresses compared while both are held. If the first does not open, the answer is false.
bool sameObject(const OdDbObjectId& a, const OdDbObjectId& b) {
  if (a == b) return true;
  if (a.isNull() || b.isNull()) return false;
  OdDbObjectPtr first = a.openObject(OdDb::kForRead, true);
  OdDbObjectPtr second = b.openObject(OdDb::kForRead, true);
  return !first.isNull() && first.get() == second.get();
}

// Builds a check that lets 0 and 1 through and throws for 2 and up; the type is unsigned, so no
// lower test is needed. The lambda keeps the name pointer, not a copy of the text, so the name
// must outlive the check, as a string literal does.
Check<OdUInt8> zeroOrOne(const OdChar* name) {
  return [name](OdDbDatabase*, const OdUInt8& value) {
    if (value > 1) throw makeInvalidSysvarIntRangeError(OdString(name), 0, 1);
  };
}

// Fills in the 16-bit conversion and comparison so that a caller gives only the name, the getter
// and the store. The empty braces mean this helper adds no range check of its own, so a variable
// with a limited range needs a check from elsewhere.
OdSysVarInfo::Setter int16Setter(const OdChar* name, Getter getter, Store store) {
  return shaped<OdInt16>(name, std::move(getter), int16Of, same<OdInt16>, {}, std::move(store));
}

// The value is cut to 16 bits before it is widened again: 40000 becomes -25536.
OdResBufPtr int16Buffer(OdInt64 value) { return OdResBuf::newRb(5003, OdInt64(OdInt16(value))); }
OdResBufPtr realBuffer(double value) { return OdResBuf::newRb(5001, value); }
// With code 5002 the z is replaced by 0, so (1,2,3) goes out as (1,2,0); with any other code the
// point keeps its z.
OdResBufPtr pointBuffer(int code, const OdGePoint3d& point) {
  return OdResBuf::newRb(code, code == 5002 ? OdGePoint3d(point.x, point.y, 0.0) : point);
}
OdResBufPtr textBuffer(const OdString& text) { return OdResBuf::newRb(5005, text); }
// A null id gives handle 0, and its handle() is not called.
OdResBufPtr handleBuffer(const OdDbObjectId& id) {
  return OdResBuf::newRb(330, OdDbHandle(id.isNull() ? 0 : id.handle()));
}

}  // namespace odsysvar

namespace {
// The family whose registrar serves a name: each name goes straight to its own, where it went
// through the chain of the families before it, each comparing it with each of its names.
enum class Family : std::uint8_t {
  kCurrentViewport,
  kSpace,
  kFrame,
  kViewByName,
  kVisualStyle,
  kViewportLighting
};
// The longest names in the table, such as VSINTERSECTIONCOLOR, have 19 characters, so a longer one
// means raising the 20 here.
struct LayoutVariableRow {
  OdRowText<20> name;
  // Must be the family whose registrar takes this name, because no other registrar is tried for
  // it.
  Family family;
};
// clang-format off
constexpr LayoutVariableRow kLayoutVariables[] = {
    {u"BACKZ", Family::kCurrentViewport},
    {u"CTAB", Family::kCurrentViewport},
    {u"CPLOTSTYLE", Family::kCurrentViewport},
    {u"CVPORT", Family::kSpace},
    {u"DWGNAME", Family::kCurrentViewport},
    {u"DWGPREFIX", Family::kCurrentViewport},
    {u"DWGTITLED", Family::kCurrentViewport},
    {u"ELEVATION", Family::kCurrentViewport},
    {u"EXTMAX", Family::kSpace},
    {u"EXTMIN", Family::kSpace},
    {u"FRONTZ", Family::kCurrentViewport},
    {u"GRIDMODE", Family::kCurrentViewport},
    {u"GRIDUNIT", Family::kCurrentViewport},
    {u"INSBASE", Family::kSpace},
    {u"LENSLENGTH", Family::kCurrentViewport},
    {u"LIMCHECK", Family::kSpace},
    {u"LIMMAX", Family::kSpace},
    {u"LIMMIN", Family::kSpace},
    {u"SNAPANG", Family::kCurrentViewport},
    {u"SNAPBASE", Family::kCurrentViewport},
    {u"SNAPISOPAIR", Family::kCurrentViewport},
    {u"SNAPMODE", Family::kCurrentViewport},
    {u"SNAPSTYL", Family::kCurrentViewport},
    {u"SNAPUNIT", Family::kCurrentViewport},
    {u"SYSCODEPAGE", Family::kCurrentViewport},
    {u"TARGET", Family::kCurrentViewport},
    {u"UCSFOLLOW", Family::kCurrentViewport},
    {u"UCSICON", Family::kCurrentViewport},
    {u"UCSVP", Family::kCurrentViewport},
    {u"UCSNAME", Family::kSpace},
    {u"UCSORG", Family::kSpace},
    {u"UCSXDIR", Family::kSpace},
    {u"UCSYDIR", Family::kSpace},
    {u"VIEWCTR", Family::kViewByName},
    {u"VIEWDIR", Family::kCurrentViewport},
    {u"VIEWMODE", Family::kCurrentViewport},
    {u"VIEWSIZE", Family::kCurrentViewport},
    {u"VIEWTWIST", Family::kCurrentViewport},
    {u"WORLDUCS", Family::kSpace},
    {u"LOGINNAME", Family::kCurrentViewport},
    {u"DATE", Family::kCurrentViewport},
    {u"CDATE", Family::kCurrentViewport},
    {u"CANNOSCALEVALUE", Family::kCurrentViewport},
    {u"ANNOALLVISIBLE", Family::kCurrentViewport},
    {u"DIMANNO", Family::kCurrentViewport},
    {u"PERSPECTIVE", Family::kViewByName},
    {u"DIMUNIT", Family::kViewByName},
    {u"IMAGEFRAME", Family::kFrame},
    {u"FRAME", Family::kFrame},
    {u"PDFFRAME", Family::kFrame},
    {u"XCLIPFRAME", Family::kFrame},
    {u"DWFFRAME", Family::kFrame},
    {u"DGNFRAME", Family::kFrame},
    {u"OLEFRAME", Family::kFrame},
    {u"WIPEOUTFRAME", Family::kFrame},
    {u"POINTCLOUDCLIPFRAME", Family::kFrame},
    {u"TEXTSTYLE", Family::kViewByName},
    {u"TEXTSIZE", Family::kViewByName},
    {u"GRIDDISPLAY", Family::kCurrentViewport},
    {u"GRIDMAJOR", Family::kCurrentViewport},
    {u"VSBACKGROUNDS", Family::kVisualStyle},
    {u"VSEDGECOLOR", Family::kVisualStyle},
    {u"VSEDGEJITTER", Family::kVisualStyle},
    {u"VSEDGELEX", Family::kVisualStyle},
    {u"VSEDGEOVERHANG", Family::kVisualStyle},
    {u"VSEDGES", Family::kVisualStyle},
    {u"VSEDGESMOOTH", Family::kVisualStyle},
    {u"VSFACECOLORMODE", Family::kVisualStyle},
    {u"VSFACEHIGHLIGHT", Family::kVisualStyle},
    {u"VSFACEOPACITY", Family::kVisualStyle},
    {u"VSFACESTYLE", Family::kVisualStyle},
    {u"VSHALOGAP", Family::kVisualStyle},
    {u"VSINTERSECTIONCOLOR", Family::kVisualStyle},
    {u"VSINTERSECTIONEDGES", Family::kVisualStyle},
    {u"VSINTERSECTIONLTYPE", Family::kVisualStyle},
    {u"VSISOONTOP", Family::kVisualStyle},
    {u"VSLIGHTINGQUALITY", Family::kVisualStyle},
    {u"VSMATERIALMODE", Family::kVisualStyle},
    {u"VSMONOCOLOR", Family::kVisualStyle},
    {u"VSOBSCUREDCOLOR", Family::kVisualStyle},
    {u"VSOBSCUREDEDGES", Family::kVisualStyle},
    {u"VSOBSCUREDLTYPE", Family::kVisualStyle},
    {u"VSOCCLUDEDCOLOR", Family::kVisualStyle},
    {u"VSOCCLUDEDEDGES", Family::kVisualStyle},
    {u"VSOCCLUDEDLTYPE", Family::kVisualStyle},
    {u"VSSHADOWS", Family::kVisualStyle},
    {u"VSSILHEDGES", Family::kVisualStyle},
    {u"VSSILHWIDTH", Family::kVisualStyle},
    {u"NAVVCUBEDISPLAY", Family::kViewportLighting},
    {u"DEFAULTLIGHTING", Family::kViewportLighting},
    {u"DEFAULTLIGHTINGTYPE", Family::kViewportLighting},
};
// clang-format on

bool registerInFamily(const OdString& name, Family family) {
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when a family is added. A new family needs its enumerator, its rows in the table and a case
  // here.
  switch (family) {
    case Family::kCurrentViewport:
      return odRegisterCurrentViewportSysVar(name);
    case Family::kSpace:
      return odRegisterSpaceSysVar(name);
    case Family::kFrame:
      return odRegisterFrameSysVar(name);
    case Family::kViewByName:
      return odRegisterViewByNameSysVar(name);
    case Family::kVisualStyle:
      return odRegisterVisualStyleSysVar(name);
    case Family::kViewportLighting:
      return odRegisterViewportLightingSysVar(name);
  }
  // Reached only by a value that is none of the enumerators.
  return false;
}
}  // namespace

// The names come in table order. The list is built on the first call, which C++ guarantees to
// happen once even with several threads, and later calls return the same vector. The pointers are
// taken from the constant table's rows, so callers can keep them and must not free them.
const std::vector<const OdChar*>& odViewportLayoutSysVarNames() {
  static const std::vector<const OdChar*> names = [] {
    std::vector<const OdChar*> list;
    for (const LayoutVariableRow& row : kLayoutVariables) list.push_back(row.name.c_str());
    return list;
  }();
  return names;
}

// Walks the same table as odViewportLayoutSysVarNames, so a new row shows up in both the name list
// and the registration. Each row leads to one registrar call, in table order.
void odRegisterViewportLayoutSysVars() {
  for (const LayoutVariableRow& row : kLayoutVariables)
    registerInFamily(OdString::fromLiteral(row.name.c_str(), row.name.length), row.family);
}
