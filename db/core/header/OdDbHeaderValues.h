// The header variables of a drawing database as one value: one member per variable, with the
// value each takes in a new imperial or metric drawing. One list below describes every variable
// (name, member, kind of value, DXF group code, imperial and metric default); the members, the
// defaults and the access by name are all made from it, so they cannot drift apart.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/OdDimensionInfo.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTimeStamp.h"

// The C++ type of each kind of header value.
namespace OdHdrType {
using Real = double;
using Angle = double;  // radians
using Bool = bool;
using Int8 = OdInt8;
using Int16 = OdInt16;
using Int32 = OdInt32;
using Int64 = OdInt64;
using Point2d = OdGePoint2d;
using Point3d = OdGePoint3d;
using Vector3d = OdGeVector3d;
using Id = OdDbObjectId;
using String = OdString;
using Color = OdCmColor;
using Transparency = OdUInt32;  // method byte and alpha
using Date = OdTimeStamp;
using CodePage = OdCodePageId;
using LineWeight = OdInt32;  // the lineweight value: -1 by layer, -2 by block, -3 default
}  // namespace OdHdrType

// Builds a colour from its method byte alone, with no index and no red, green or blue given. The
// list uses it because a default has to be one expression that fits a single macro argument:
// CECOLOR and INTERFERECOLOR take odHdrColor(0xC0), while HPCOLOR and HPBACKGROUNDCOLOR take
// odHdrColor(0xC8). The list is plain text until it is expanded, so the helpers it names may be
// defined before or after it, but they must be declared before the struct below, where the
// imperial defaults become member initializers.
inline OdCmColor odHdrColor(OdUInt8 method) { return OdCmColor::OdCmColorFromMethod(method); }

// The values that do not depend on measurement are written twice on purpose: the list reads as a
// table of both columns. DXF code 0: the variable is not written in a DXF HEADER section.
// X(name, member, kind, DXF code, imperial default, metric default)
#define ODDB_HEADER_VARIABLES(X)                                                                    \
  X(u"ANGBASE", angbase, Angle, 50, 0.0, 0.0)                                                       \
  X(u"ANGDIR", angdir, Bool, 70, false, false)                                                      \
  X(u"ORTHOMODE", orthomode, Bool, 70, false, false)                                                \
  X(u"REGENMODE", regenmode, Bool, 70, true, true)                                                  \
  X(u"FILLMODE", fillmode, Bool, 70, true, true)                                                    \
  X(u"QTEXTMODE", qtextmode, Bool, 70, false, false)                                                \
  X(u"MIRRTEXT", mirrtext, Bool, 70, true, true)                                                    \
  X(u"LTSCALE", ltscale, Real, 40, 1.0, 1.0)                                                        \
  X(u"ATTMODE", attmode, Int16, 70, 1, 1)                                                           \
  X(u"TEXTSIZE", textsize, Real, 40, 0.2, 2.5)                                                      \
  X(u"TRACEWID", tracewid, Real, 40, 0.05, 1.0)                                                     \
  X(u"TEXTSTYLE", textstyle, Id, 7, OdDbObjectId(), OdDbObjectId())                                 \
  X(u"CLAYER", clayer, Id, 8, OdDbObjectId(), OdDbObjectId())                                       \
  X(u"CELTYPE", celtype, Id, 6, OdDbObjectId(), OdDbObjectId())                                     \
  X(u"CECOLOR", cecolor, Color, 62, odHdrColor(0xC0), odHdrColor(0xC0))                             \
  X(u"CELTSCALE", celtscale, Real, 40, 1.0, 1.0)                                                    \
  X(u"CHAMFERA", chamfera, Real, 40, 0.0, 0.0)                                                      \
  X(u"CHAMFERB", chamferb, Real, 40, 0.0, 0.0)                                                      \
  X(u"CHAMFERC", chamferc, Real, 40, 0.0, 0.0)                                                      \
  X(u"CHAMFERD", chamferd, Angle, 40, 0.0, 0.0)                                                     \
  X(u"DISPSILH", dispsilh, Bool, 70, false, false)                                                  \
  X(u"DIMSTYLE", dimstyle, Id, 2, OdDbObjectId(), OdDbObjectId())                                   \
  X(u"DIMASO", dimaso, Bool, 70, true, true)                                                        \
  X(u"DIMSHO", dimsho, Bool, 70, true, true)                                                        \
  X(u"LUNITS", lunits, Int16, 70, 2, 2)                                                             \
  X(u"LUPREC", luprec, Int16, 70, 4, 4)                                                             \
  X(u"SKETCHINC", sketchinc, Real, 40, 0.1, 1.0)                                                    \
  X(u"FILLETRAD", filletrad, Real, 40, 0.5, 10.0)                                                   \
  X(u"AUNITS", aunits, Int16, 70, 0, 0)                                                             \
  X(u"AUPREC", auprec, Int16, 70, 0, 0)                                                             \
  X(u"THICKNESS", thickness, Real, 40, 0.0, 0.0)                                                    \
  X(u"SKPOLY", skpoly, Bool, 70, false, false)                                                      \
  X(u"TDUCREATE", tducreate, Date, 40, OdTimeStamp(), OdTimeStamp())                                \
  X(u"TDUUPDATE", tduupdate, Date, 40, OdTimeStamp(), OdTimeStamp())                                \
  X(u"TDINDWG", tdindwg, Date, 40, OdTimeStamp(), OdTimeStamp())                                    \
  X(u"TDUSRTIMER", tdusrtimer, Date, 40, OdTimeStamp(), OdTimeStamp())                              \
  X(u"PDMODE", pdmode, Int16, 70, 0, 0)                                                             \
  X(u"PDSIZE", pdsize, Real, 40, 0.0, 0.0)                                                          \
  X(u"PLINEWID", plinewid, Real, 40, 0.0, 0.0)                                                      \
  X(u"SPLFRAME", splframe, Bool, 70, false, false)                                                  \
  X(u"SPLINETYPE", splinetype, Int16, 70, 6, 6)                                                     \
  X(u"SPLINESEGS", splinesegs, Int16, 70, 8, 8)                                                     \
  X(u"SURFTAB1", surftab1, Int16, 70, 6, 6)                                                         \
  X(u"SURFTAB2", surftab2, Int16, 70, 6, 6)                                                         \
  X(u"SURFTYPE", surftype, Int16, 70, 6, 6)                                                         \
  X(u"SURFU", surfu, Int16, 70, 6, 6)                                                               \
  X(u"SURFV", surfv, Int16, 70, 6, 6)                                                               \
  X(u"USERI1", useri1, Int16, 70, 0, 0)                                                             \
  X(u"USERI2", useri2, Int16, 70, 0, 0)                                                             \
  X(u"USERI3", useri3, Int16, 70, 0, 0)                                                             \
  X(u"USERI4", useri4, Int16, 70, 0, 0)                                                             \
  X(u"USERI5", useri5, Int16, 70, 0, 0)                                                             \
  X(u"USERR1", userr1, Real, 40, 0.0, 0.0)                                                          \
  X(u"USERR2", userr2, Real, 40, 0.0, 0.0)                                                          \
  X(u"USERR3", userr3, Real, 40, 0.0, 0.0)                                                          \
  X(u"USERR4", userr4, Real, 40, 0.0, 0.0)                                                          \
  X(u"USERR5", userr5, Real, 40, 0.0, 0.0)                                                          \
  X(u"WORLDVIEW", worldview, Bool, 70, true, true)                                                  \
  X(u"SHADEDGE", shadedge, Int16, 70, 3, 3)                                                         \
  X(u"SHADEDIF", shadedif, Int16, 70, 70, 70)                                                       \
  X(u"TILEMODE", tilemode, Bool, 70, true, true)                                                    \
  X(u"MAXACTVP", maxactvp, Int16, 70, 64, 64)                                                       \
  X(u"UNITMODE", unitmode, Int16, 70, 0, 0)                                                         \
  X(u"VISRETAIN", visretain, Bool, 70, true, true)                                                  \
  X(u"PLINEGEN", plinegen, Bool, 70, false, false)                                                  \
  X(u"PSLTSCALE", psltscale, Bool, 70, true, true)                                                  \
  X(u"TREEDEPTH", treedepth, Int16, 70, 3020, 3020)                                                 \
  X(u"CMLSTYLE", cmlstyle, Id, 2, OdDbObjectId(), OdDbObjectId())                                   \
  X(u"CMLJUST", cmljust, Int16, 70, 0, 0)                                                           \
  X(u"CMLSCALE", cmlscale, Real, 40, 1.0, 20.0)                                                     \
  X(u"PROXYGRAPHICS", proxygraphics, Int16, 70, 1, 1)                                               \
  X(u"MEASUREMENT", measurement, Int16, 70, 0, 1)                                                   \
  X(u"CELWEIGHT", celweight, LineWeight, 370, -1, -1)                                               \
  X(u"LWDISPLAY", lwdisplay, Bool, 290, false, false)                                               \
  X(u"INSUNITS", insunits, Int16, 70, 1, 4)                                                         \
  X(u"TSTACKALIGN", tstackalign, Int16, 0, 1, 1)                                                    \
  X(u"TSTACKSIZE", tstacksize, Int16, 0, 70, 70)                                                    \
  X(u"HYPERLINKBASE", hyperlinkBase, String, 1, OdString(), OdString())                             \
  X(u"XEDIT", xedit, Bool, 290, true, true)                                                         \
  X(u"PSTYLEMODE", pstylemode, Bool, 290, true, true)                                               \
  X(u"EXTNAMES", extnames, Bool, 290, true, true)                                                   \
  X(u"PSVPSCALE", psvpscale, Real, 40, 0.0, 0.0)                                                    \
  X(u"OLESTARTUP", olestartup, Bool, 290, false, false)                                             \
  X(u"PELLIPSE", pellipse, Bool, 70, false, false)                                                  \
  X(u"ISOLINES", isolines, Int16, 0, 4, 4)                                                          \
  X(u"TEXTQLTY", textqlty, Int16, 0, 50, 50)                                                        \
  X(u"FACETRES", facetres, Real, 0, 0.5, 0.5)                                                       \
  X(u"PUCSBASE", pucsbase, Id, 2, OdDbObjectId(), OdDbObjectId())                                   \
  X(u"UCSBASE", ucsbase, Id, 2, OdDbObjectId(), OdDbObjectId())                                     \
  X(u"DWGCODEPAGE", dwgCodePage, CodePage, 3, CP_ANSI_1252, CP_ANSI_1252)                           \
  X(u"CTABLESTYLE", ctablestyle, Id, 0, OdDbObjectId(), OdDbObjectId())                             \
  X(u"CMLEADERSTYLE", cmleaderstyle, Id, 0, OdDbObjectId(), OdDbObjectId())                         \
  X(u"ANNOALLVISIBLE", annoallvisible, Bool, 0, true, true)                                         \
  X(u"ANNOTATIVEDWG", annotativedwg, Int8, 0, 0, 0)                                                 \
  X(u"MSLTSCALE", msltscale, Bool, 0, true, true)                                                   \
  X(u"LAYEREVAL", layereval, Int16, 0, 1, 1)                                                        \
  X(u"LAYERNOTIFY", layernotify, Int16, 0, 15, 15)                                                  \
  X(u"LIGHTINGUNITS", lightingunits, Int16, 0, 2, 2)                                                \
  X(u"LIGHTSINBLOCKS", lightsinblocks, Int16, 0, 1, 1)                                              \
  X(u"DBCSTATE", dbcstate, Int16, 0, 0, 0)                                                          \
  X(u"INTERSECTIONCOLOR", intersectioncolor, Int16, 70, 257, 257)                                   \
  X(u"INTERSECTIONDISPLAY", intersectiondisplay, Bool, 290, false, false)                           \
  X(u"HALOGAP", halogap, Int16, 280, 0, 0)                                                          \
  X(u"OBSCUREDCOLOR", obscuredcolor, Int16, 70, 257, 257)                                           \
  X(u"OBSCUREDLTYPE", obscuredltype, Int16, 280, 0, 0)                                              \
  X(u"INDEXCTL", indexctl, Int16, 280, 0, 0)                                                        \
  X(u"PROJECTNAME", projectName, String, 1, OdString(), OdString())                                 \
  X(u"SORTENTS", sortents, Int16, 280, 127, 127)                                                    \
  X(u"DIMASSOC", dimassoc, Int16, 280, 2, 2)                                                        \
  X(u"HIDETEXT", hidetext, Bool, 280, true, true)                                                   \
  X(u"DRAWORDERCTL", draworderctl, Int8, 0, 3, 3)                                                   \
  X(u"HPINHERIT", hpinherit, Bool, 0, false, false)                                                 \
  X(u"HPORIGIN", hporigin, Point2d, 0, OdGePoint2d(0, 0), OdGePoint2d(0, 0))                        \
  X(u"FIELDEVAL", fieldeval, Int16, 0, 31, 31)                                                      \
  X(u"MSOLESCALE", msolescale, Real, 0, 1.0, 1.0)                                                   \
  X(u"UPDATETHUMBNAIL", updatethumbnail, Int16, 0, 15, 15)                                          \
  X(u"SOLIDHIST", solidhist, Int8, 280, 0, 0)                                                       \
  X(u"SHOWHIST", showhist, Int8, 280, 1, 1)                                                         \
  X(u"PSOLWIDTH", psolwidth, Real, 40, 0.25, 5.0)                                                   \
  X(u"LOFTPARAM", loftparam, Int16, 70, 7, 7)                                                       \
  X(u"LOFTNORMALS", loftnormals, Int32, 280, 1, 1)                                                  \
  X(u"LOFTANG1", loftang1, Angle, 40, 1.5707963267948966, 1.5707963267948966)                       \
  X(u"LOFTANG2", loftang2, Angle, 40, 1.5707963267948966, 1.5707963267948966)                       \
  X(u"LOFTMAG1", loftmag1, Real, 40, 0.0, 0.0)                                                      \
  X(u"LOFTMAG2", loftmag2, Real, 40, 0.0, 0.0)                                                      \
  X(u"LATITUDE", latitude, Angle, 40, 37.795, 37.795)                                               \
  X(u"LONGITUDE", longitude, Angle, 40, -122.394, -122.394)                                         \
  X(u"NORTHDIRECTION", northdirection, Angle, 40, 0.0, 0.0)                                         \
  X(u"TIMEZONE", timezone, Int32, 70, -8000, -8000)                                                 \
  X(u"LIGHTGLYPHDISPLAY", lightglyphdisplay, Int8, 280, 1, 1)                                       \
  X(u"TILEMODELIGHTSYNCH", tilemodelightsynch, Int8, 280, 1, 1)                                     \
  X(u"INTERFERECOLOR", interferecolor, Color, 62, odHdrColor(0xC0), odHdrColor(0xC0))               \
  X(u"INTERFEREOBJVS", interfereobjvs, Id, 345, OdDbObjectId(), OdDbObjectId())                     \
  X(u"INTERFEREVPVS", interferevpvs, Id, 346, OdDbObjectId(), OdDbObjectId())                       \
  X(u"DRAGVS", dragvs, Id, 349, OdDbObjectId(), OdDbObjectId())                                     \
  X(u"CSHADOW", cshadow, Int16, 280, 0, 0)                                                          \
  X(u"SHADOWPLANELOCATION", shadowplanelocation, Real, 40, 0.0, 0.0)                                \
  X(u"CAMERADISPLAY", cameradisplay, Bool, 290, false, false)                                       \
  X(u"LENSLENGTH", lenslength, Real, 40, 50.0, 50.0)                                                \
  X(u"CAMERAHEIGHT", cameraheight, Real, 40, 0.0, 0.0)                                              \
  X(u"STEPSPERSEC", stepspersec, Real, 40, 2.0, 2.0)                                                \
  X(u"STEPSIZE", stepsize, Real, 40, 6.0, 6.0)                                                      \
  X(u"3DDWFPREC", dwfprec3d, Real, 40, 2.0, 2.0)                                                    \
  X(u"PSOLHEIGHT", psolheight, Real, 40, 4.0, 80.0)                                                 \
  X(u"CMATERIAL", cmaterial, Id, 347, OdDbObjectId(), OdDbObjectId())                               \
  X(u"REALWORLDSCALE", realworldscale, Bool, 290, true, true)                                       \
  X(u"DXEVAL", dxeval, Int16, 0, 12, 12)                                                            \
  X(u"GEOLATLONGFORMAT", geolatlongformat, Int16, 0, 1, 1)                                          \
  X(u"GEOMARKERVISIBILITY", geomarkervisibility, Int16, 0, 1, 1)                                    \
  X(u"PREVIEWTYPE", previewtype, Int16, 0, 0, 0)                                                    \
  X(u"EXPORTMODELSPACE", exportmodelspace, Int16, 0, 0, 0)                                          \
  X(u"EXPORTPAPERSPACE", exportpaperspace, Int16, 0, 0, 0)                                          \
  X(u"EXPORTPAGESETUP", exportpagesetup, Int16, 0, 0, 0)                                            \
  X(u"MESHTYPE", meshtype, Int16, 0, 1, 1)                                                          \
  X(u"SKYSTATUS", skystatus, Int16, 0, 0, 0)                                                        \
  X(u"HPLAYER", hplayer, String, 0, OdString(u"."), OdString(u"."))                                 \
  X(u"MIRRHATCH", mirrhatch, Int16, 0, 0, 0)                                                        \
  X(u"HPTRANSPARENCY", hptransparency, Transparency, 0, 0x3000000u, 0x3000000u)                     \
  X(u"HPCOLOR", hpcolor, Color, 0, odHdrColor(0xC8), odHdrColor(0xC8))                              \
  X(u"HPBACKGROUNDCOLOR", hpbackgroundcolor, Color, 0, odHdrColor(0xC8), odHdrColor(0xC8))          \
  X(u"REQUIREDVERSIONS", requiredversions, Int64, 160, 0, 0)                                        \
  X(u"CETRANSPARENCY", cetransparency, Transparency, 0, 0u, 0u)                                     \
  X(u"CVIEWDETAILSTYLE", cviewdetailstyle, Id, 0, OdDbObjectId(), OdDbObjectId())                   \
  X(u"CVIEWSECTIONSTYLE", cviewsectionstyle, Id, 0, OdDbObjectId(), OdDbObjectId())                 \
  X(u"WIPEOUTFRAME", wipeoutframe, Int16, 0, 1, 1)                                                  \
  X(u"POINTCLOUDCLIPFRAME", pointcloudclipframe, Int16, 0, 0, 0)                                    \
  X(u"MLEADERSCALE", mleaderscale, Real, 0, 1.0, 1.0)                                               \
  X(u"DYNCONSTRAINTDISPLAY", dynconstraintdisplay, Bool, 0, false, false)                           \
  X(u"VIEWUPDATEAUTO", viewupdateauto, Int16, 0, 1, 1)                                              \
  X(u"VSACURVATUREHIGH", vsacurvaturehigh, Real, 0, 1.0, 1.0)                                       \
  X(u"VSACURVATURELOW", vsacurvaturelow, Real, 0, -1.0, -1.0)                                       \
  X(u"VSACURVATURETYPE", vsacurvaturetype, Int16, 0, 0, 0)                                          \
  X(u"VSADRAFTANGLEHIGH", vsadraftanglehigh, Real, 0, 3.0, 3.0)                                     \
  X(u"VSADRAFTANGLELOW", vsadraftanglelow, Real, 0, -3.0, -3.0)                                     \
  X(u"VSAZEBRACOLOR1", vsazebracolor1, String, 0, OdString(u"RGB:255,255,255"), OdString(u"RGB:255,255,255")) \
  X(u"VSAZEBRACOLOR2", vsazebracolor2, String, 0, OdString(u"RGB:0,0,0"), OdString(u"RGB:0,0,0"))   \
  X(u"VSAZEBRADIRECTION", vsazebradirection, Int16, 0, 90, 90)                                      \
  X(u"VSAZEBRASIZE", vsazebrasize, Int16, 0, 45, 45)                                                \
  X(u"VSAZEBRATYPE", vsazebratype, Int16, 0, 1, 1)                                                  \
  X(u"GEOMARKPOSITIONSIZE", geomarkpositionsize, Real, 0, 1.0, 1.0)                                 \
  X(u"POINTCLOUDPOINTSIZE", pointcloudpointsize, Int16, 0, 2, 2)                                    \
  X(u"DIMLAYER", dimlayer, Id, 0, OdDbObjectId(), OdDbObjectId())                                   \
  X(u"SECTIONOFFSETINC", sectionoffsetinc, Real, 0, 6.0, 6.0)                                       \
  X(u"SECTIONTHICKNESSINC", sectionthicknessinc, Real, 0, 1.0, 1.0)                                 \
  X(u"XREFOVERRIDE", xrefoverride, Int16, 0, 0, 0)                                                  \
  X(u"CENTERCROSSGAP", centercrossgap, String, 0, OdString(u"0.05x"), OdString(u"0.05x"))           \
  X(u"CENTERCROSSSIZE", centercrosssize, String, 0, OdString(u"0.1x"), OdString(u"0.1x"))           \
  X(u"CENTEREXE", centerexe, Real, 0, 0.12, 3.5)                                                    \
  X(u"CENTERLAYER", centerlayer, String, 0, OdString(u"."), OdString(u"."))                         \
  X(u"CENTERLTSCALE", centerltscale, Real, 0, 1.0, 1.0)                                             \
  X(u"CENTERLTYPE", centerltype, String, 0, OdString(u"CENTER2"), OdString(u"CENTER2"))             \
  X(u"CENTERLTYPEFILE", centerltypefile, String, 0, OdString(u"acad.lin"), OdString(u"acadiso.lin")) \
  X(u"CENTERMARKEXE", centermarkexe, Bool, 0, true, true)                                           \
  /* Variables kept by space, in the DWG header only, or reached by name elsewhere. */              \
  X(u"LIMCHECK", limcheck, Bool, 70, false, false)                                                  \
  X(u"PLIMCHECK", plimcheck, Bool, 70, false, false)                                                \
  X(u"USRTIMER", usrtimer, Bool, 70, true, true)                                                    \
  X(u"MENU", menu, String, 1, OdString(u"."), OdString(u"."))                                       \
  X(u"STYLESHEET", stylesheet, String, 1, OdString(), OdString())                                   \
  X(u"FINGERPRINTGUID", fingerprintguid, String, 2, OdString(), OdString())                         \
  X(u"VERSIONGUID", versionguid, String, 2, odHdrVersionGuid(), odHdrVersionGuid())                 \
  X(u"CEPSNTYPE", cepsntype, Int16, 380, 0, 0)                                                      \
  X(u"CEPSNID", cepsnid, Id, 0, OdDbObjectId(), OdDbObjectId())                                     \
  X(u"ENDCAPS", endcaps, Int16, 280, 0, 0)                                                          \
  X(u"JOINSTYLE", joinstyle, Int16, 280, 0, 0)                                                      \
  X(u"PDFFRAME", pdfframe, Int16, 0, 1, 1)                                                          \
  X(u"DWFFRAME", dwfframe, Int16, 280, 2, 2)                                                        \
  X(u"DGNFRAME", dgnframe, Int16, 280, 2, 2)                                                        \
  X(u"XCLIPFRAME", xclipframe, Int16, 280, 2, 2)                                                    \
  X(u"FRAME", frame, Int16, 0, 3, 3)                                                                \
  X(u"INSBASE", insbase, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))                   \
  X(u"EXTMIN", extmin, Point3d, 10, odHdrPoint(1e20), odHdrPoint(1e20))                             \
  X(u"EXTMAX", extmax, Point3d, 10, odHdrPoint(-1e20), odHdrPoint(-1e20))                           \
  X(u"LIMMIN", limmin, Point2d, 10, OdGePoint2d(0, 0), OdGePoint2d(0, 0))                           \
  X(u"LIMMAX", limmax, Point2d, 10, OdGePoint2d(12, 9), OdGePoint2d(420, 297))                      \
  X(u"ELEVATION", elevation, Real, 40, 0.0, 0.0)                                                    \
  X(u"UCSNAME", ucsname, Id, 2, OdDbObjectId(), OdDbObjectId())                                     \
  X(u"UCSORG", ucsorg, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))                     \
  X(u"UCSXDIR", ucsxdir, Vector3d, 10, OdGeVector3d(1, 0, 0), OdGeVector3d(1, 0, 0))                \
  X(u"UCSYDIR", ucsydir, Vector3d, 10, OdGeVector3d(0, 1, 0), OdGeVector3d(0, 1, 0))                \
  X(u"UCSORTHOVIEW", ucsorthoview, Int16, 70, 0, 0)                                                 \
  X(u"UCSORGTOP", ucsorgtop, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))               \
  X(u"UCSORGBOTTOM", ucsorgbottom, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))         \
  X(u"UCSORGLEFT", ucsorgleft, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))             \
  X(u"UCSORGRIGHT", ucsorgright, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))           \
  X(u"UCSORGFRONT", ucsorgfront, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))           \
  X(u"UCSORGBACK", ucsorgback, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))             \
  X(u"PINSBASE", pinsbase, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))                 \
  X(u"PEXTMIN", pextmin, Point3d, 10, odHdrPoint(1e20), odHdrPoint(1e20))                           \
  X(u"PEXTMAX", pextmax, Point3d, 10, odHdrPoint(-1e20), odHdrPoint(-1e20))                         \
  X(u"PLIMMIN", plimmin, Point2d, 10, OdGePoint2d(0, 0), OdGePoint2d(0, 0))                         \
  X(u"PLIMMAX", plimmax, Point2d, 10, OdGePoint2d(12, 9), OdGePoint2d(420, 297))                    \
  X(u"PELEVATION", pelevation, Real, 40, 0.0, 0.0)                                                  \
  X(u"PUCSNAME", pucsname, Id, 2, OdDbObjectId(), OdDbObjectId())                                   \
  X(u"PUCSORG", pucsorg, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))                   \
  X(u"PUCSXDIR", pucsxdir, Vector3d, 10, OdGeVector3d(1, 0, 0), OdGeVector3d(1, 0, 0))              \
  X(u"PUCSYDIR", pucsydir, Vector3d, 10, OdGeVector3d(0, 1, 0), OdGeVector3d(0, 1, 0))              \
  X(u"PUCSORTHOVIEW", pucsorthoview, Int16, 70, 0, 0)                                               \
  X(u"PUCSORGTOP", pucsorgtop, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))             \
  X(u"PUCSORGBOTTOM", pucsorgbottom, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))       \
  X(u"PUCSORGLEFT", pucsorgleft, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))           \
  X(u"PUCSORGRIGHT", pucsorgright, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))         \
  X(u"PUCSORGFRONT", pucsorgfront, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))         \
  X(u"PUCSORGBACK", pucsorgback, Point3d, 10, OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0, 0))

// The fixed VERSIONGUID of a new drawing (a file read replaces it with its own).
inline OdString odHdrVersionGuid() { return OdString(u"{FAEB1C32-E019-11D5-929B-00C0DF256EC4}"); }
// Gives all three coordinates the same value, which is how the list writes empty extents. EXTMIN
// and PEXTMIN start at 1e20 and EXTMAX and PEXTMAX at -1e20, so the low corner lies above the high
// corner and the box holds nothing. Growing it by minimum and maximum then needs no special first
// case: with the point (3, 4, 0), min(1e20, 3) and max(-1e20, 3) both give 3, and both corners
// land on the point. Code that reads extents has to test for low above high before it takes a size
// or a centre from them.
inline OdGePoint3d odHdrPoint(double value) { return OdGePoint3d(value, value, value); }

// A plain value: a default-constructed object already holds the imperial column, because each
// listed member is initialized from it, and setDefaults is needed to get the metric one. To add a
// variable, add a row to the list; the member here and the descriptor and access by index made
// from the same list follow from it. The position in the list is the variable's index, so a row
// put in the middle moves the index of every later variable. dimvars stands outside the list and
// therefore has no header index; its variables are reached through the dimension variables' own
// table.
struct OdDbHeaderValues {
// Turns one row into one member and ignores the name, the DXF code and the metric value. For
// example X(u"TEXTSIZE", textsize, Real, 40, 0.2, 2.5) becomes "OdHdrType::Real textsize = 0.2;".
// The kind must therefore be the exact name of an alias in OdHdrType, and the member must be a
// valid identifier, which is why 3DDWFPREC is kept in dwfprec3d. Several kinds share a C++ type,
// such as Real and Angle or Int32 and LineWeight, so code that looks at the member's type alone
// cannot tell these apart; the kind in the descriptor can.
#define ODDB_HEADER_MEMBER(name, member, kind, code, imperial, metric) OdHdrType::kind member = imperial;
  ODDB_HEADER_VARIABLES(ODDB_HEADER_MEMBER)
#undef ODDB_HEADER_MEMBER

  // The current values of the dimension variables for new dimensions.
  OdDimensionInfo dimvars;

  // Every value to its default for the measurement (0 imperial, any other metric). The GUIDs,
  // the code page and the time stamps are the caller's (see OdDbDatabaseImpl::setHeaderDefaults).
  void setDefaults(int measurement);
};
