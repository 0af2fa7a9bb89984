// The 91 variables kept outside the header, registered after the header's so that, for the
// names both know (ANNOALLVISIBLE, LENSLENGTH, TEXTSIZE, TEXTSTYLE, WIPEOUTFRAME,
// POINTCLOUDCLIPFRAME and the header's own copies of the variables by space), these entries are
// the ones that stay.
#include "db/core/header/OdDbVariableRules.h"
#include "db/objects/OdDbSysVarShape.h"
#include "platform/kernel/OdError.h"

namespace odsysvar {

bool samePoint2d(const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-10;
}

bool samePoint3d(const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) <= 1e-10;
}

bool sameObject(const OdDbObjectId& a, const OdDbObjectId& b) {
  if (a == b) return true;
  if (a.isNull() || b.isNull()) return false;
  OdDbObjectPtr first = a.openObject(OdDb::kForRead, true);
  OdDbObjectPtr second = b.openObject(OdDb::kForRead, true);
  return !first.isNull() && first.get() == second.get();
}

Check<OdUInt8> zeroOrOne(const OdChar* name) {
  return [name](OdDbDatabase*, const OdUInt8& value) {
    if (value > 1) throw makeInvalidSysvarIntRangeError(OdString(name), 0, 1);
  };
}

OdSysVarInfo::Setter int16Setter(const OdChar* name, Getter getter, Store store) {
  return shaped<OdInt16>(name, std::move(getter), int16Of, same<OdInt16>, {}, std::move(store));
}

OdResBufPtr int16Buffer(OdInt64 value) { return OdResBuf::newRb(5003, OdInt64(OdInt16(value))); }
OdResBufPtr realBuffer(double value) { return OdResBuf::newRb(5001, value); }
OdResBufPtr pointBuffer(int code, const OdGePoint3d& point) {
  return OdResBuf::newRb(code, code == 5002 ? OdGePoint3d(point.x, point.y, 0.0) : point);
}
OdResBufPtr textBuffer(const OdString& text) { return OdResBuf::newRb(5005, text); }
OdResBufPtr handleBuffer(const OdDbObjectId& id) {
  return OdResBuf::newRb(330, OdDbHandle(id.isNull() ? 0 : id.handle()));
}

}  // namespace odsysvar

const std::vector<const OdChar*>& odViewportLayoutSysVarNames() {
  static const std::vector<const OdChar*> names = {
      u"BACKZ",
      u"CTAB",
      u"CPLOTSTYLE",
      u"CVPORT",
      u"DWGNAME",
      u"DWGPREFIX",
      u"DWGTITLED",
      u"ELEVATION",
      u"EXTMAX",
      u"EXTMIN",
      u"FRONTZ",
      u"GRIDMODE",
      u"GRIDUNIT",
      u"INSBASE",
      u"LENSLENGTH",
      u"LIMCHECK",
      u"LIMMAX",
      u"LIMMIN",
      u"SNAPANG",
      u"SNAPBASE",
      u"SNAPISOPAIR",
      u"SNAPMODE",
      u"SNAPSTYL",
      u"SNAPUNIT",
      u"SYSCODEPAGE",
      u"TARGET",
      u"UCSFOLLOW",
      u"UCSICON",
      u"UCSVP",
      u"UCSNAME",
      u"UCSORG",
      u"UCSXDIR",
      u"UCSYDIR",
      u"VIEWCTR",
      u"VIEWDIR",
      u"VIEWMODE",
      u"VIEWSIZE",
      u"VIEWTWIST",
      u"WORLDUCS",
      u"LOGINNAME",
      u"DATE",
      u"CDATE",
      u"CANNOSCALEVALUE",
      u"ANNOALLVISIBLE",
      u"DIMANNO",
      u"PERSPECTIVE",
      u"DIMUNIT",
      u"IMAGEFRAME",
      u"FRAME",
      u"PDFFRAME",
      u"XCLIPFRAME",
      u"DWFFRAME",
      u"DGNFRAME",
      u"OLEFRAME",
      u"WIPEOUTFRAME",
      u"POINTCLOUDCLIPFRAME",
      u"TEXTSTYLE",
      u"TEXTSIZE",
      u"GRIDDISPLAY",
      u"GRIDMAJOR",
      u"VSBACKGROUNDS",
      u"VSEDGECOLOR",
      u"VSEDGEJITTER",
      u"VSEDGELEX",
      u"VSEDGEOVERHANG",
      u"VSEDGES",
      u"VSEDGESMOOTH",
      u"VSFACECOLORMODE",
      u"VSFACEHIGHLIGHT",
      u"VSFACEOPACITY",
      u"VSFACESTYLE",
      u"VSHALOGAP",
      u"VSINTERSECTIONCOLOR",
      u"VSINTERSECTIONEDGES",
      u"VSINTERSECTIONLTYPE",
      u"VSISOONTOP",
      u"VSLIGHTINGQUALITY",
      u"VSMATERIALMODE",
      u"VSMONOCOLOR",
      u"VSOBSCUREDCOLOR",
      u"VSOBSCUREDEDGES",
      u"VSOBSCUREDLTYPE",
      u"VSOCCLUDEDCOLOR",
      u"VSOCCLUDEDEDGES",
      u"VSOCCLUDEDLTYPE",
      u"VSSHADOWS",
      u"VSSILHEDGES",
      u"VSSILHWIDTH",
      u"NAVVCUBEDISPLAY",
      u"DEFAULTLIGHTING",
      u"DEFAULTLIGHTINGTYPE",
  };
  return names;
}

void odRegisterViewportLayoutSysVars() {
  for (const OdChar* entry : odViewportLayoutSysVarNames()) {
    const OdString name = OdString::fromLiteral(entry);
    odRegisterCurrentViewportSysVar(name) || odRegisterSpaceSysVar(name) ||
        odRegisterFrameSysVar(name) || odRegisterViewByNameSysVar(name) ||
        odRegisterVisualStyleSysVar(name) || odRegisterViewportLightingSysVar(name);
  }
}
