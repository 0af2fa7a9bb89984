/*
 * Decides whether a value may be stored in a header or dimension variable, and finds the variable
 * an undo code belongs to. Two constant tables give each variable a kind of check, its limits and
 * its undo code. Header rules are reached through an index built on first use, since a row is tied
 * to its variable by name alone; dimension rules are reached by their position in the table. A
 * rule fetched by index goes with the value to the check, which returns quietly when it accepts
 * the value and throws when it does not.
 */
#include "db/core/OdDbVariableRules.h"
#include <cmath>
#include <limits>
#include <vector>
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbIdVariableCheck.h"
#include "db/core/OdDimensionInfo.h"
#include "platform/kernel/OdError.h"

namespace {
using R = OdDbVariableRule;
// The largest finite double: as an upper limit it lets every finite number pass and refuses
// positive infinity.
constexpr double kRuleMax = std::numeric_limits<double>::max();
// The smallest positive normal double, not the most negative one. As a lower limit it means
// greater than zero: dimaltf refuses 0.0, because the limit of about 2.2e-308 is above it, and
// accepts 0.001. The PSOLWIDTH row writes the same limit out in digits.
constexpr double kRuleMin = std::numeric_limits<double>::min();

// Setters in the order they stand in the database's interface, with the undo codes the drawing
// format gives them (17 to 244; TEXTSTYLE and TEXTSIZE keep 9 and 10 of their own).
// clang-format off
const OdDbVariableRule kHeaderRules[] = {
    {u"TEXTSTYLE", R::kId, 0, 0, 0, 0, 9, 0},
    {u"TEXTSIZE", R::kPositive, 0, 0, 0, 0, 10, 0},
    {u"ANGBASE", R::kNone, 0, 0, 0, 0, 17, 0},
    {u"ANGDIR", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 18, 0},
    {u"INSBASE", R::kNone, 0, 0, 0, 0, 19, 0},
    {u"EXTMIN", R::kNone, 0, 0, 0, 0, 20, 0},
    {u"EXTMAX", R::kNone, 0, 0, 0, 0, 21, 0},
    {u"LIMMIN", R::kNone, 0, 0, 0, 0, 22, 0},
    {u"LIMMAX", R::kNone, 0, 0, 0, 0, 23, 0},
    {u"ORTHOMODE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 24, 0},
    {u"REGENMODE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 25, 0},
    {u"FILLMODE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 26, 0},
    {u"QTEXTMODE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 27, 0},
    {u"MIRRTEXT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 28, 0},
    {u"LTSCALE", R::kPositive, 0, 0, 0, 0, 29, 0},
    {u"ATTMODE", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 30, 0},
    {u"TRACEWID", R::kNotNegative, 0, 0, 0, 0, 31, 0},
    {u"CLAYER", R::kId, 0, 0, 0, 0, 32, 0},
    {u"CELTYPE", R::kId, 0, 0, 0, 0, 33, 0},
    {u"CECOLOR", R::kColorNotNone, 0, 0, 0, 0, 34, 0},
    {u"CELTSCALE", R::kPositive, 0, 0, 0, 0, 35, 0},
    {u"CHAMFERA", R::kNotNegative, 0, 0, 0, 0, 36, 0},
    {u"CHAMFERB", R::kNotNegative, 0, 0, 0, 0, 37, 0},
    {u"CHAMFERC", R::kNotNegative, 0, 0, 0, 0, 38, 0},
    {u"CHAMFERD", R::kNone, 0, 0, 0, 0, 39, 0},
    {u"DISPSILH", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 40, 0},
    {u"DIMSTYLE", R::kId, 0, 0, 0, 0, 41, 0},
    {u"DIMASO", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 42, 0},
    {u"DIMSHO", R::kNone, 0, 0, 0, 0, 43, 0},
    {u"LUNITS", R::kIntRange, 1.0, 5.0, 1.0, 5.0, 44, 0},
    {u"LUPREC", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 45, 0},
    {u"SKETCHINC", R::kNone, 0, 0, 0, 0, 46, 0},
    {u"FILLETRAD", R::kNotNegative, 0, 0, 0, 0, 47, 0},
    {u"AUNITS", R::kIntRange, 0.0, 4.0, 0.0, 4.0, 48, 0},
    {u"AUPREC", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 49, 0},
    {u"MENU", R::kNone, 0, 0, 0, 0, 50, 0},
    {u"ELEVATION", R::kNone, 0, 0, 0, 0, 51, 0},
    {u"PELEVATION", R::kNone, 0, 0, 0, 0, 52, 0},
    {u"THICKNESS", R::kNone, 0, 0, 0, 0, 53, 0},
    {u"LIMCHECK", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 54, 0},
    {u"SKPOLY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 55, 0},
    {u"USRTIMER", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 56, 0},
    {u"PDMODE", R::kPointMode, 0, 0, 0, 0, 57, 0},
    {u"PDSIZE", R::kNone, 0, 0, 0, 0, 58, 0},
    {u"PLINEWID", R::kNone, 0, 0, 0, 0, 59, 0},
    {u"SPLFRAME", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 60, 0},
    {u"SPLINETYPE", R::kIntRange, 5.0, 6.0, 5.0, 6.0, 61, 0},
    {u"SPLINESEGS", R::kNotZero, 0, 0, 0, 0, 62, 0},
    {u"SURFTAB1", R::kNone, 0, 0, 0, 0, 63, 0},
    {u"SURFTAB2", R::kNone, 0, 0, 0, 0, 64, 0},
    {u"SURFTYPE", R::kIntRange, 5.0, 8.0, 5.0, 8.0, 65, 0},
    {u"SURFU", R::kIntRange, 0.0, 200.0, 0.0, 200.0, 66, 0},
    {u"SURFV", R::kIntRange, 0.0, 200.0, 0.0, 200.0, 67, 0},
    {u"USERI1", R::kNone, 0, 0, 0, 0, 68, 0},
    {u"USERI2", R::kNone, 0, 0, 0, 0, 69, 0},
    {u"USERI3", R::kNone, 0, 0, 0, 0, 70, 0},
    {u"USERI4", R::kNone, 0, 0, 0, 0, 71, 0},
    {u"USERI5", R::kNone, 0, 0, 0, 0, 72, 0},
    {u"USERR1", R::kNone, 0, 0, 0, 0, 73, 0},
    {u"USERR2", R::kNone, 0, 0, 0, 0, 74, 0},
    {u"USERR3", R::kNone, 0, 0, 0, 0, 75, 0},
    {u"USERR4", R::kNone, 0, 0, 0, 0, 76, 0},
    {u"USERR5", R::kNone, 0, 0, 0, 0, 77, 0},
    {u"WORLDVIEW", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 78, 0},
    {u"SHADEDGE", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 79, 0},
    {u"SHADEDIF", R::kIntRange, 0.0, 100.0, 0.0, 100.0, 80, 0},
    {u"MAXACTVP", R::kIntRange, 2.0, 64.0, 2.0, 64.0, 81, 0},
    {u"PINSBASE", R::kNone, 0, 0, 0, 0, 82, 0},
    {u"PLIMCHECK", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 83, 0},
    {u"PEXTMIN", R::kNone, 0, 0, 0, 0, 84, 0},
    {u"PEXTMAX", R::kNone, 0, 0, 0, 0, 85, 0},
    {u"PLIMMIN", R::kNone, 0, 0, 0, 0, 86, 0},
    {u"PLIMMAX", R::kNone, 0, 0, 0, 0, 87, 0},
    {u"UCSNAME", R::kId, 0, 0, 0, 0, 88, 0},
    {u"PUCSNAME", R::kId, 0, 0, 0, 0, 89, 0},
    {u"UNITMODE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 90, 0},
    {u"VISRETAIN", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 91, 0},
    {u"PLINEGEN", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 92, 0},
    {u"PSLTSCALE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 93, 0},
    {u"TREEDEPTH", R::kNone, 0, 0, 0, 0, 94, 0},
    {u"CMLSTYLE", R::kId, 0, 0, 0, 0, 95, 0},
    {u"CMLJUST", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 96, 0},
    {u"CMLSCALE", R::kNone, 0, 0, 0, 0, 97, 0},
    {u"PROXYGRAPHICS", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 98, 0},
    {u"MEASUREMENT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 99, 8},
    {u"CELWEIGHT", R::kLineweight, 0, 0, 0, 0, 100, 0},
    {u"ENDCAPS", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 101, 8},
    {u"JOINSTYLE", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 102, 8},
    {u"LWDISPLAY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 103, 0},
    {u"INSUNITS", R::kIntRange, 0.0, 20.0, 0.0, 20.0, 104, 8},
    {u"TSTACKALIGN", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 105, 0},
    {u"TSTACKSIZE", R::kIntRange, 25.0, 125.0, 25.0, 125.0, 106, 0},
    {u"HYPERLINKBASE", R::kNone, 0, 0, 0, 0, 107, 0},
    {u"STYLESHEET", R::kNone, 0, 0, 0, 0, 108, 0},
    {u"XEDIT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 109, 0},
    {u"CEPSNTYPE", R::kNone, 0, 0, 0, 0, 110, 8},
    {u"CEPSNID", R::kId, 0, 0, 0, 0, 111, 0},
    {u"FINGERPRINTGUID", R::kNone, 0, 0, 0, 0, 112, 0},
    {u"VERSIONGUID", R::kNone, 0, 0, 0, 0, 113, 0},
    {u"EXTNAMES", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 114, 0},
    {u"PSVPSCALE", R::kNotNegative, 0, 0, 0, 0, 115, 0},
    {u"OLESTARTUP", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 116, 0},
    {u"PELLIPSE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 117, 0},
    {u"ISOLINES", R::kIntRange, 0.0, 2047.0, 0.0, 2047.0, 118, 0},
    {u"TEXTQLTY", R::kIntRange, 0.0, 100.0, 0.0, 100.0, 119, 0},
    {u"FACETRES", R::kRealRange, 0.01, 10.0, 0.01, 10.0, 120, 0},
    {u"PUCSBASE", R::kId, 0, 0, 0, 0, 121, 0},
    {u"PUCSORTHOVIEW", R::kIntRange, 0.0, 6.0, 0.0, 6.0, 122, 0},
    {u"PUCSORGTOP", R::kNone, 0, 0, 0, 0, 123, 0},
    {u"PUCSORGBOTTOM", R::kNone, 0, 0, 0, 0, 124, 0},
    {u"PUCSORGLEFT", R::kNone, 0, 0, 0, 0, 125, 0},
    {u"PUCSORGRIGHT", R::kNone, 0, 0, 0, 0, 126, 0},
    {u"PUCSORGFRONT", R::kNone, 0, 0, 0, 0, 127, 0},
    {u"PUCSORGBACK", R::kNone, 0, 0, 0, 0, 128, 0},
    {u"UCSBASE", R::kId, 0, 0, 0, 0, 129, 0},
    {u"UCSORTHOVIEW", R::kIntRange, 0.0, 6.0, 0.0, 6.0, 130, 0},
    {u"UCSORGTOP", R::kNone, 0, 0, 0, 0, 131, 0},
    {u"UCSORGBOTTOM", R::kNone, 0, 0, 0, 0, 132, 0},
    {u"UCSORGLEFT", R::kNone, 0, 0, 0, 0, 133, 0},
    {u"UCSORGRIGHT", R::kNone, 0, 0, 0, 0, 134, 0},
    {u"UCSORGFRONT", R::kNone, 0, 0, 0, 0, 135, 0},
    {u"UCSORGBACK", R::kNone, 0, 0, 0, 0, 136, 0},
    {u"CTABLESTYLE", R::kId, 0, 0, 0, 0, 137, 0},
    {u"ANNOALLVISIBLE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 140, 0},
    {u"ANNOTATIVEDWG", R::kAnnotativeDwg, 0, 0, 0, 0, 141, 0},
    {u"MSLTSCALE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 142, 0},
    {u"LAYEREVAL", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 143, 0},
    {u"LAYERNOTIFY", R::kIntRange, -63.0, 63.0, -63.0, 63.0, 144, 0},
    {u"LIGHTINGUNITS", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 145, 0},
    {u"LIGHTSINBLOCKS", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 146, 0},
    {u"DBCSTATE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 147, 0},
    {u"INTERSECTIONCOLOR", R::kIntRange, 0.0, 257.0, 0.0, 257.0, 148, 0},
    {u"INTERSECTIONDISPLAY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 149, 0},
    {u"HALOGAP", R::kNone, 0, 0, 0, 0, 150, 0},
    {u"OBSCUREDCOLOR", R::kIntRange, 0.0, 257.0, 0.0, 257.0, 151, 0},
    {u"OBSCUREDLTYPE", R::kIntRange, 0.0, 11.0, 0.0, 11.0, 152, 0},
    {u"INDEXCTL", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 153, 0},
    {u"PROJECTNAME", R::kNone, 0, 0, 0, 0, 154, 0},
    {u"SORTENTS", R::kIntRange, 0.0, 127.0, 0.0, 127.0, 155, 0},
    {u"DIMASSOC", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 156, 0},
    {u"HIDETEXT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 157, 0},
    {u"DRAWORDERCTL", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 158, 0},
    {u"HPINHERIT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 159, 0},
    {u"HPORIGIN", R::kNone, 0, 0, 0, 0, 160, 0},
    {u"FIELDEVAL", R::kIntRange, 0.0, 31.0, 0.0, 31.0, 161, 0},
    {u"MSOLESCALE", R::kNotNegative, 0, 0, 0, 0, 162, 0},
    {u"UPDATETHUMBNAIL", R::kIntRange, 0.0, 31.0, 0.0, 31.0, 163, 0},
    {u"SOLIDHIST", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 164, 0},
    {u"SHOWHIST", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 165, 0},
    {u"PSOLWIDTH", R::kRealRange, 2.2250738585072014e-308, 1.7976931348623157e+308, 2.2250738585072014e-308, 1.7976931348623157e+308, 166, 0},
    {u"LOFTPARAM", R::kIntRange, 0.0, 15.0, 0.0, 15.0, 167, 8},
    {u"LOFTNORMALS", R::kIntRange, 0.0, 6.0, 0.0, 6.0, 168, 16},
    {u"LOFTANG1", R::kRealRange, 0.0, 6.283185307179586, 0.0, 6.283185307179586, 169, 0},
    {u"LOFTANG2", R::kRealRange, 0.0, 6.283185307179586, 0.0, 6.283185307179586, 170, 0},
    {u"LOFTMAG1", R::kRealRange, 0.0, 1e100, 0.0, 1e100, 171, 0},
    {u"LOFTMAG2", R::kRealRange, 0.0, 1e100, 0.0, 1e100, 172, 0},
    {u"LATITUDE", R::kRealRange, -90.0, 90.0, -90.0, 90.0, 173, 0},
    {u"LONGITUDE", R::kRealRange, -180.0, 180.0, -180.0, 180.0, 174, 0},
    {u"NORTHDIRECTION", R::kNone, 0, 0, 0, 0, 175, 0},
    {u"TIMEZONE", R::kIntRange, -12000.0, 13000.0, -12000.0, 13000.0, 176, 16},
    {u"LIGHTGLYPHDISPLAY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 177, 0},
    {u"TILEMODELIGHTSYNCH", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 178, 0},
    {u"INTERFERECOLOR", R::kNone, 0, 0, 0, 0, 179, 0},
    {u"INTERFEREOBJVS", R::kId, 0, 0, 0, 0, 180, 0},
    {u"INTERFEREVPVS", R::kId, 0, 0, 0, 0, 181, 0},
    {u"DRAGVS", R::kId, 0, 0, 0, 0, 182, 0},
    {u"CSHADOW", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 183, 8},
    {u"SHADOWPLANELOCATION", R::kNone, 0, 0, 0, 0, 184, 0},
    {u"CAMERADISPLAY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 185, 0},
    {u"LENSLENGTH", R::kNone, 0, 0, 0, 0, 186, 0},
    {u"CAMERAHEIGHT", R::kNone, 0, 0, 0, 0, 187, 0},
    {u"STEPSPERSEC", R::kRealRange, 1.0, 30.0, 1.0, 30.0, 188, 0},
    {u"STEPSIZE", R::kRealRange, 0.000001, 1000000.0, 0.000001, 1000000.0, 189, 0},
    {u"3DDWFPREC", R::kRealRange, 1.0, 6.0, 1.0, 6.0, 190, 0},
    {u"PSOLHEIGHT", R::kNone, 0, 0, 0, 0, 191, 0},
    {u"CMATERIAL", R::kId, 0, 0, 0, 0, 192, 0},
    {u"DWFFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 193, 0},
    {u"DGNFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 194, 0},
    {u"REALWORLDSCALE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 195, 0},
    {u"DXEVAL", R::kIntRange, 0.0, 511.0, 0.0, 511.0, 196, 0},
    {u"GEOLATLONGFORMAT", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 197, 0},
    {u"GEOMARKERVISIBILITY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 198, 0},
    {u"PREVIEWTYPE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 199, 0},
    {u"EXPORTMODELSPACE", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 200, 0},
    {u"EXPORTPAPERSPACE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 201, 0},
    {u"EXPORTPAGESETUP", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 202, 0},
    {u"FRAME", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 203, 0},
    {u"PDFFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 204, 0},
    {u"XCLIPFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 205, 0},
    {u"MESHTYPE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 206, 0},
    {u"SKYSTATUS", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 207, 0},
    {u"HPLAYER", R::kNone, 0, 0, 0, 0, 208, 0},
    {u"MIRRHATCH", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 209, 0},
    {u"HPTRANSPARENCY", R::kNone, 0, 0, 0, 0, 210, 0},
    {u"HPCOLOR", R::kNone, 0, 0, 0, 0, 211, 0},
    {u"HPBACKGROUNDCOLOR", R::kNone, 0, 0, 0, 0, 212, 0},
    {u"CETRANSPARENCY", R::kNotMethod3, 0, 0, 0, 0, 213, 0},
    {u"CVIEWDETAILSTYLE", R::kId, 0, 0, 0, 0, 214, 0},
    {u"CVIEWSECTIONSTYLE", R::kId, 0, 0, 0, 0, 215, 0},
    {u"WIPEOUTFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 216, 0},
    {u"POINTCLOUDCLIPFRAME", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 217, 0},
    {u"MLEADERSCALE", R::kMleaderScale, 0, 0, 0, 0, 218, 0},
    {u"DYNCONSTRAINTDISPLAY", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 219, 0},
    {u"VIEWUPDATEAUTO", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 220, 0},
    {u"VSACURVATUREHIGH", R::kNone, 0, 0, 0, 0, 221, 0},
    {u"VSACURVATURELOW", R::kNone, 0, 0, 0, 0, 222, 0},
    {u"VSACURVATURETYPE", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 223, 0},
    {u"VSADRAFTANGLEHIGH", R::kRealRange, -90.0000000001, 90.0000000001, -90.0, 90.0, 224, 0},
    {u"VSADRAFTANGLELOW", R::kRealRange, -90.0000000001, 90.0000000001, -90.0, 90.0, 225, 0},
    {u"VSAZEBRACOLOR1", R::kNone, 0, 0, 0, 0, 226, 0},
    {u"VSAZEBRACOLOR2", R::kNone, 0, 0, 0, 0, 227, 0},
    {u"VSAZEBRADIRECTION", R::kIntRange, 0.0, 90.0, 0.0, 90.0, 228, 0},
    {u"VSAZEBRASIZE", R::kNone, 0, 0, 0, 0, 229, 0},
    {u"VSAZEBRATYPE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 230, 0},
    {u"GEOMARKPOSITIONSIZE", R::kNotNegative, 0, 0, 0, 0, 231, 0},
    {u"POINTCLOUDPOINTSIZE", R::kIntRange, 1.0, 10.0, 1.0, 10.0, 232, 0},
    {u"DIMLAYER", R::kId, 0, 0, 0, 0, 233, 0},
    {u"SECTIONOFFSETINC", R::kNone, 0, 0, 0, 0, 234, 0},
    {u"SECTIONTHICKNESSINC", R::kNone, 0, 0, 0, 0, 235, 0},
    {u"XREFOVERRIDE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 236, 0},
    {u"CENTERCROSSGAP", R::kNone, 0, 0, 0, 0, 237, 0},
    {u"CENTERCROSSSIZE", R::kNone, 0, 0, 0, 0, 238, 0},
    {u"CENTEREXE", R::kNone, 0, 0, 0, 0, 239, 0},
    {u"CENTERLAYER", R::kNone, 0, 0, 0, 0, 240, 0},
    {u"CENTERLTSCALE", R::kPositive, 0, 0, 0, 0, 241, 0},
    {u"CENTERLTYPE", R::kNone, 0, 0, 0, 0, 242, 0},
    {u"CENTERLTYPEFILE", R::kNone, 0, 0, 0, 0, 243, 0},
    {u"CENTERMARKEXE", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 244, 0},
    {u"CMLEADERSTYLE", R::kId, 0, 0, 0, 0, 138, 0},
};
// The position of a row is the index of its dimension variable, and its undo code is 333 plus that
// position: dimadec has 0 and 333, dimalt 1 and 334, dimaltmzs 77 and 410. The lookups compute
// with this instead of searching, so moving or inserting a row would give variables the rule or
// undo code of another. Of the four numbers after the check, the first two are the limits compared
// and the last two those an error shows; checks without a range leave them at 0.
const OdDbVariableRule kDimensionRules[] = {
    {u"dimadec", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 333, 0},
    {u"dimalt", R::kNone, 0, 0, 0, 0, 334, 0},
    {u"dimaltd", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 335, 0},
    {u"dimaltf", R::kRealRange, kRuleMin, kRuleMax, kRuleMin, kRuleMax, 336, 0},
    {u"dimaltrnd", R::kRealRange, 0.0, kRuleMax, 0.0, kRuleMax, 337, 0},
    {u"dimalttd", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 338, 0},
    {u"dimalttz", R::kIntRange, 0.0, 15.0, 0.0, 15.0, 339, 0},
    {u"dimaltu", R::kIntRange, 1.0, 8.0, 1.0, 8.0, 340, 0},
    {u"dimaltz", R::kIntRange, 0.0, 15.0, 0.0, 15.0, 341, 0},
    {u"dimapost", R::kNone, 0, 0, 0, 0, 342, 0},
    {u"dimasz", R::kRealRange, 0.0, kRuleMax, 0.0, kRuleMax, 343, 0},
    {u"dimatfit", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 344, 0},
    {u"dimaunit", R::kIntRange, 0.0, 4.0, 0.0, 4.0, 345, 0},
    {u"dimazin", R::kIntRange, 0.0, 3.0, 0.0, 3.0, 346, 0},
    {u"dimblk", R::kId, 0, 0, 0, 0, 347, 0},
    {u"dimblk1", R::kId, 0, 0, 0, 0, 348, 0},
    {u"dimblk2", R::kId, 0, 0, 0, 0, 349, 0},
    {u"dimcen", R::kNone, 0, 0, 0, 0, 350, 0},
    {u"dimclrd", R::kNone, 0, 0, 0, 0, 351, 0},
    {u"dimclre", R::kNone, 0, 0, 0, 0, 352, 0},
    {u"dimclrt", R::kNone, 0, 0, 0, 0, 353, 0},
    {u"dimdec", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 354, 0},
    {u"dimdle", R::kRealRange, 0.0, kRuleMax, 0.0, kRuleMax, 355, 0},
    {u"dimdli", R::kNotNegative, 0, 0, 0, 0, 356, 0},
    {u"dimdsep", R::kNone, 0, 0, 0, 0, 357, 0},
    {u"dimexe", R::kNotNegative, 0, 0, 0, 0, 358, 0},
    {u"dimexo", R::kNotNegative, 0, 0, 0, 0, 359, 0},
    {u"dimfrac", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 360, 0},
    {u"dimgap", R::kNone, 0, 0, 0, 0, 361, 0},
    {u"dimjust", R::kIntRange, 0.0, 4.0, 0.0, 4.0, 362, 0},
    {u"dimldrblk", R::kId, 0, 0, 0, 0, 363, 0},
    {u"dimlfac", R::kNone, 0, 0, 0, 0, 364, 0},
    {u"dimlim", R::kNone, 0, 0, 0, 0, 365, 0},
    {u"dimlunit", R::kIntRange, 1.0, 6.0, 1.0, 6.0, 366, 0},
    {u"dimlwd", R::kLineweight, 0, 0, 0, 0, 367, 0},
    {u"dimlwe", R::kLineweight, 0, 0, 0, 0, 368, 0},
    {u"dimpost", R::kNone, 0, 0, 0, 0, 369, 0},
    {u"dimrnd", R::kNotNegative, 0, 0, 0, 0, 370, 0},
    {u"dimsah", R::kNone, 0, 0, 0, 0, 371, 0},
    {u"dimscale", R::kNotNegative, 0, 0, 0, 0, 372, 0},
    {u"dimsd1", R::kNone, 0, 0, 0, 0, 373, 0},
    {u"dimsd2", R::kNone, 0, 0, 0, 0, 374, 0},
    {u"dimse1", R::kNone, 0, 0, 0, 0, 375, 0},
    {u"dimse2", R::kNone, 0, 0, 0, 0, 376, 0},
    {u"dimsoxd", R::kNone, 0, 0, 0, 0, 377, 0},
    {u"dimtad", R::kIntRange, 0.0, 4.0, 0.0, 4.0, 378, 0},
    {u"dimtdec", R::kIntRange, 0.0, 8.0, 0.0, 8.0, 379, 0},
    {u"dimtfac", R::kPositive, 0, 0, 0, 0, 380, 0},
    {u"dimtih", R::kNone, 0, 0, 0, 0, 381, 0},
    {u"dimtix", R::kNone, 0, 0, 0, 0, 382, 0},
    {u"dimtm", R::kNone, 0, 0, 0, 0, 383, 0},
    {u"dimtmove", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 384, 0},
    {u"dimtofl", R::kNone, 0, 0, 0, 0, 385, 0},
    {u"dimtoh", R::kNone, 0, 0, 0, 0, 386, 0},
    {u"dimtol", R::kNone, 0, 0, 0, 0, 387, 0},
    {u"dimtolj", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 388, 0},
    {u"dimtp", R::kNone, 0, 0, 0, 0, 389, 0},
    {u"dimtsz", R::kNotNegative, 0, 0, 0, 0, 390, 0},
    {u"dimtvp", R::kNone, 0, 0, 0, 0, 391, 0},
    {u"dimtxsty", R::kId, 0, 0, 0, 0, 392, 0},
    {u"dimtxt", R::kPositive, 0, 0, 0, 0, 393, 0},
    {u"dimtzin", R::kIntRange, 0.0, 15.0, 0.0, 15.0, 394, 0},
    {u"dimupt", R::kNone, 0, 0, 0, 0, 395, 0},
    {u"dimzin", R::kIntRange, 0.0, 15.0, 0.0, 15.0, 396, 0},
    {u"dimfxl", R::kNone, 0, 0, 0, 0, 397, 0},
    {u"dimfxlon", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 398, 0},
    {u"dimjogang", R::kRealRange, 0.08726646249971648, 1.5707963268948966, 0.08726646259971647, 1.5707963267948966, 399, 0},
    {u"dimtfill", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 400, 0},
    {u"dimtfillclr", R::kNone, 0, 0, 0, 0, 401, 0},
    {u"dimarcsym", R::kIntRange, 0.0, 2.0, 0.0, 2.0, 402, 0},
    {u"dimltype", R::kId, 0, 0, 0, 0, 403, 0},
    {u"dimltex1", R::kId, 0, 0, 0, 0, 404, 0},
    {u"dimltex2", R::kId, 0, 0, 0, 0, 405, 0},
    {u"dimtxtdirection", R::kIntRange, 0.0, 1.0, 0.0, 1.0, 406, 0},
    {u"dimmzf", R::kNone, 0, 0, 0, 0, 407, 0},
    {u"dimmzs", R::kNone, 0, 0, 0, 0, 408, 0},
    {u"dimaltmzf", R::kNone, 0, 0, 0, 0, 409, 0},
    {u"dimaltmzs", R::kNone, 0, 0, 0, 0, 410, 0},
};
// clang-format on

constexpr int kHeaderRuleCount = int(sizeof(kHeaderRules) / sizeof(kHeaderRules[0]));
// Ties the table to the literal 78 in odDbDimVarRule and to the codes 333 to 410 in
// odDbVariableOfUndoCode (410 - 333 + 1 = 78). A row added or dropped stops the build here, as a
// reminder that those numbers must change with it.
static_assert(sizeof(kDimensionRules) / sizeof(kDimensionRules[0]) == 78);

// The rule of each header variable by its index, found once.
struct HeaderRuleIndex {
  // One slot for each header variable, null where no row names it. The pointers aim into
  // kHeaderRules, which is constant and lives as long as the program, so they stay valid and own
  // nothing.
  std::vector<const R*> byIndex;
  // Matches rows to variables by name, so the order of kHeaderRules does not matter here:
  // CMLEADERSTYLE may stand last although its undo code is 138. If two rows had the same name, the
  // later would replace the earlier.
  HeaderRuleIndex() {
    // Sized before the loop, which writes by index and never grows the vector. Every index
    // odDbHeaderVarIndex answers must therefore lie below odDbHeaderVarCount; a negative one means
    // the name is unknown, and its row is left out.
    byIndex.assign(std::size_t(odDbHeaderVarCount()), nullptr);
    for (const R& rule : kHeaderRules) {
      const int index = odDbHeaderVarIndex(OdString(rule.name));
      if (index >= 0) byIndex[std::size_t(index)] = &rule;
    }
  }
};
// Built at the first call rather than at program start, and only once even when several threads
// arrive together, as the language guarantees for a local static. Later lookups by index need no
// name search.
const HeaderRuleIndex& headerRuleIndex() {
  static const HeaderRuleIndex index;
  return index;
}

[[noreturn]] void refuse(const R& rule) { throw makeInvalidSysvarValueError(OdString(rule.name)); }
}  // namespace

// Answers null both for an index out of range and for a variable that has no row, so a caller must
// test the pointer before using the rule.
const OdDbVariableRule* odDbHeaderVarRule(int index) {
  const auto& rules = headerRuleIndex().byIndex;
  return index >= 0 && std::size_t(index) < rules.size() ? rules[std::size_t(index)] : nullptr;
}

// Unlike the header lookup this has no null answer: every index from 0 to 77 has a row, and
// anything else, such as -1 or 78, throws eInvalidIndex. The reference is into the constant table
// and stays valid.
const OdDbVariableRule& odDbDimVarRule(int index) {
  if (index < 0 || index >= 78) throw OdError(eInvalidIndex);
  return kDimensionRules[index];
}

// Turns an undo code back into a variable: `kind` becomes 1 for a dimension variable or 0 for a
// header variable, and `index` its place among the variables of that kind. The outputs may be used
// only when the answer is true; for a code no row has, they are left as the caller had them.
bool odDbVariableOfUndoCode(OdInt16 code, int& kind, int& index) {
  // Dimension codes run without a gap, so the index is a subtraction: 333 gives 0, 378 gives 45
  // (dimtad), 410 gives 77. Header codes end at 244, so the two ranges do not meet.
  if (code >= 333 && code <= 410) {
    kind = 1;
    index = code - 333;
    return true;
  }
  // Header codes have gaps (10 is followed by 17, and 139 is not used) and the rows are not wholly
  // in code order, so the table is searched from its start.
  for (int i = 0; i < kHeaderRuleCount; ++i) {
    if (kHeaderRules[i].undoCode != code) continue;
    kind = 0;
    // The row number `i` is not the variable's index, which has to be looked up by name as in
    // HeaderRuleIndex. Code 29 finds the LTSCALE row and then asks for the index of that name; a
    // name without an index makes the answer false.
    index = odDbHeaderVarIndex(OdString(kHeaderRules[i].name));
    return index >= 0;
  }
  return false;
}

// Takes the wide integer a header value holds and compares it as it came. Narrowing it first could
// turn a large number into a member: 65561 cut to 16 bits is 25.
bool odIsLineweightValue(OdInt64 value) {
  // Nothing is rounded to the nearest member: 25 is accepted, 26 is refused. Negative members
  // count too, and the set has gaps, so a lower and an upper limit in the rule could not replace
  // this list.
  static constexpr OdInt64 kSet[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                     50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (OdInt64 member : kSet)
    if (member == value) return true;
  return false;
}

// Accepts by returning and refuses by throwing. It stores nothing itself, so it has to run before
// the store if a refused value is to leave the variable as it was. `db` matters just to the
// annotative and id checks.
void odDbCheckVariableValue(OdDbDatabase* db, const OdDbVariableRule& rule,
                            const OdDbHeaderValue& value) {
  // Each pointer is null when the value holds another type, and the cases test it before
  // comparing. A check therefore judges only the type it is meant for: a real handed to an integer
  // range is not compared at all, so the caller must supply the type the variable has.
  const auto* integer = std::get_if<OdInt64>(&value);
  const auto* real = std::get_if<double>(&value);
  // There is no default: a kind of check added to the rules without a case here would fall out of
  // the switch and accept every value.
  switch (rule.check) {
    case R::kNone:
      return;
    case R::kIntRange:
      // Both limits are included: LUNITS, with 1 to 5, accepts 1 and 5 and refuses 0 and 6. The
      // table keeps its limits as doubles for both kinds of range; the cast makes this a
      // whole-number comparison at the full width of the value.
      if (integer && (*integer < OdInt64(rule.lo) || *integer > OdInt64(rule.hi)))
        throw makeInvalidSysvarIntRangeError(OdString(rule.name), OdInt32(rule.shownLo),
                                             OdInt32(rule.shownHi));
      return;
    // The limits compared may be slightly wider than the limits shown. VSADRAFTANGLEHIGH compares
    // with 90.0000000001 and shows 90: 90.00000000005 passes, while 91 throws an error that names
    // -90 to 90. The dimjogang row has the same slack of 1e-10 at both ends.
    case R::kRealRange:
      // Both comparisons fail for a NaN, which therefore passes.
      if (real && (rule.lo > *real || rule.hi < *real))
        throw makeInvalidSysvarRealRangeError(OdString(rule.name), rule.shownLo, rule.shownHi);
      return;
    // Zero passes, as in a CHAMFERA of 0.0, and -0.5 is refused. MLEADERSCALE has a kind of its
    // own but is held to the same test here.
    case R::kNotNegative:
    case R::kMleaderScale:
      if (real && *real < 0.0) refuse(rule);
      return;
    // Zero is refused as well, the one difference from the case above: an LTSCALE of 0.0 throws,
    // 0.001 passes.
    case R::kPositive:
      if (real && *real <= 0.0) refuse(rule);
      return;
    // Only zero itself is refused; a SPLINESEGS of -8 passes.
    case R::kNotZero:
      if (integer && *integer == 0) refuse(rule);
      return;
    // Masking with ~96 takes away the bits 32 and 64, which may be set freely, and what is left
    // must be 0 to 4. 98 is 64 + 32 + 2, leaves 2 and passes; 37 leaves 5 and 16 stays 16, so both
    // are refused. A negative number keeps its sign under the mask and fails the first comparison.
    case R::kPointMode:
      if (integer && !((*integer & ~OdInt64(96)) >= 0 && (*integer & ~OdInt64(96)) <= 4))
        refuse(rule);
      return;
    case R::kLineweight:
      if (integer && !odIsLineweightValue(*integer)) refuse(rule);
      return;
    case R::kColorNotNone:
      if (const auto* color = std::get_if<OdCmColor>(&value);
          color && color->colorMethodByte() == OdCmEntityColor::kNone)
        refuse(rule);
      return;
    // The byte judged is the top one of the low 32 bits: 0x03000000 shifted right by 24 gives 3
    // and is refused, 0x02000080 gives 2 and passes. The cast to unsigned comes before the shift,
    // so zeros are shifted in and higher bits do not count.
    case R::kNotMethod3:
      if (integer && (OdUInt32(*integer) >> 24) == 3) refuse(rule);
      return;
    // The count is tested before the value: while m_annotativeCount is above zero every value is
    // refused, even the one already stored, and the error shows no range. With a null `db` the
    // count is not looked at.
    case R::kAnnotativeDwg:
      if (db && OdDbDatabaseImpl::getImpl(db)->m_annotativeCount > 0) refuse(rule);
      // The limits 0 and 1 are written out because this row's own limits are all 0; compared with
      // those, a value of 1 would be refused.
      if (integer && (*integer < 0 || *integer > 1))
        throw makeInvalidSysvarIntRangeError(OdString(rule.name), 0, 1);
      return;
    // The id is not judged here: name, database and id go together to odCheckIdVariable, and an
    // exception it throws passes on to the caller.
    case R::kId:
      if (const auto* id = std::get_if<OdDbObjectId>(&value))
        odCheckIdVariable(odIdVariableCheck{OdString(rule.name), db, *id});
      return;
  }
}
