/*
 * Holds the checks for values of header and dimension variables, together with each variable's
 * undo code, in two tables fixed at compile time. A rule is reached by the variable's index, for
 * header variables through an array that maps the header list's positions to table rows, for
 * dimension variables directly by row. An undo code leads back to the same indexes. The rule and a
 * value then go to one checking function, which returns for an accepted value and throws for a
 * refused one. The tables are constant, so the pointers and references handed out stay valid while
 * the program runs.
 */
#include "db/core/header/OdDbVariableRules.h"
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>
#include "db/core/OdDimensionInfo.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderValues.h"
#include "db/core/header/OdDbIdVariableCheck.h"
#include "platform/kernel/OdError.h"

namespace {
using R = OdDbVariableRule;
// Serves as "no upper limit" in the dimension rows; an infinite value still lies above it and is
// refused.
constexpr double kRuleMax = std::numeric_limits<double>::max();
// For a double, min() is the smallest positive normal number, about 2.2e-308, not the most
// negative one. As the lower limit of dimaltf it therefore refuses zero and all negative values.
constexpr double kRuleMin = std::numeric_limits<double>::min();

// The row shapes: a check without limits, and a range whose limits are also the ones its error
// shows; rows whose shown limits differ from the checked ones are written out whole.
consteval R only(const OdChar* name, R::Check check, OdInt16 undoCode, OdUInt8 undoBits = 0) {
  // The four zeros are the checked limits and the shown limits. The checks used with this shape
  // never read them, so a range check must not be given through it: it would accept nothing but 0.
  return {name, check, 0, 0, 0, 0, undoCode, undoBits};
}
consteval R ints(const OdChar* name, double lo, double hi, OdInt16 undoCode, OdUInt8 undoBits = 0) {
  return {name, R::kIntRange, lo, hi, lo, hi, undoCode, undoBits};
}
// Both ends are allowed here too: FACETRES takes 0.01 and 10.0 themselves. The undo bits are fixed
// at 0 for rows of this shape.
consteval R reals(const OdChar* name, double lo, double hi, OdInt16 undoCode) {
  return {name, R::kRealRange, lo, hi, lo, hi, undoCode, 0};
}

// Setters in the order they stand in the database's interface, with the undo codes the drawing
// format gives them (17 to 244; TEXTSTYLE and TEXTSIZE keep 9 and 10 of their own).
// clang-format off
constexpr OdDbVariableRule kHeaderRules[] = {
    only(u"TEXTSTYLE", R::kId, 9),
    only(u"TEXTSIZE", R::kPositive, 10),
    only(u"ANGBASE", R::kNone, 17),
    ints(u"ANGDIR", 0.0, 1.0, 18),
    only(u"INSBASE", R::kNone, 19),
    only(u"EXTMIN", R::kNone, 20),
    only(u"EXTMAX", R::kNone, 21),
    only(u"LIMMIN", R::kNone, 22),
    only(u"LIMMAX", R::kNone, 23),
    ints(u"ORTHOMODE", 0.0, 1.0, 24),
    ints(u"REGENMODE", 0.0, 1.0, 25),
    ints(u"FILLMODE", 0.0, 1.0, 26),
    ints(u"QTEXTMODE", 0.0, 1.0, 27),
    ints(u"MIRRTEXT", 0.0, 1.0, 28),
    only(u"LTSCALE", R::kPositive, 29),
    ints(u"ATTMODE", 0.0, 2.0, 30),
    only(u"TRACEWID", R::kNotNegative, 31),
    only(u"CLAYER", R::kId, 32),
    only(u"CELTYPE", R::kId, 33),
    only(u"CECOLOR", R::kColorNotNone, 34),
    only(u"CELTSCALE", R::kPositive, 35),
    only(u"CHAMFERA", R::kNotNegative, 36),
    only(u"CHAMFERB", R::kNotNegative, 37),
    only(u"CHAMFERC", R::kNotNegative, 38),
    only(u"CHAMFERD", R::kNone, 39),
    ints(u"DISPSILH", 0.0, 1.0, 40),
    only(u"DIMSTYLE", R::kId, 41),
    ints(u"DIMASO", 0.0, 1.0, 42),
    only(u"DIMSHO", R::kNone, 43),
    ints(u"LUNITS", 1.0, 5.0, 44),
    ints(u"LUPREC", 0.0, 8.0, 45),
    only(u"SKETCHINC", R::kNone, 46),
    only(u"FILLETRAD", R::kNotNegative, 47),
    ints(u"AUNITS", 0.0, 4.0, 48),
    ints(u"AUPREC", 0.0, 8.0, 49),
    only(u"MENU", R::kNone, 50),
    only(u"ELEVATION", R::kNone, 51),
    only(u"PELEVATION", R::kNone, 52),
    only(u"THICKNESS", R::kNone, 53),
    ints(u"LIMCHECK", 0.0, 1.0, 54),
    ints(u"SKPOLY", 0.0, 1.0, 55),
    ints(u"USRTIMER", 0.0, 1.0, 56),
    only(u"PDMODE", R::kPointMode, 57),
    only(u"PDSIZE", R::kNone, 58),
    only(u"PLINEWID", R::kNone, 59),
    ints(u"SPLFRAME", 0.0, 1.0, 60),
    ints(u"SPLINETYPE", 5.0, 6.0, 61),
    only(u"SPLINESEGS", R::kNotZero, 62),
    only(u"SURFTAB1", R::kNone, 63),
    only(u"SURFTAB2", R::kNone, 64),
    ints(u"SURFTYPE", 5.0, 8.0, 65),
    ints(u"SURFU", 0.0, 200.0, 66),
    ints(u"SURFV", 0.0, 200.0, 67),
    only(u"USERI1", R::kNone, 68),
    only(u"USERI2", R::kNone, 69),
    only(u"USERI3", R::kNone, 70),
    only(u"USERI4", R::kNone, 71),
    only(u"USERI5", R::kNone, 72),
    only(u"USERR1", R::kNone, 73),
    only(u"USERR2", R::kNone, 74),
    only(u"USERR3", R::kNone, 75),
    only(u"USERR4", R::kNone, 76),
    only(u"USERR5", R::kNone, 77),
    ints(u"WORLDVIEW", 0.0, 1.0, 78),
    ints(u"SHADEDGE", 0.0, 3.0, 79),
    ints(u"SHADEDIF", 0.0, 100.0, 80),
    ints(u"MAXACTVP", 2.0, 64.0, 81),
    only(u"PINSBASE", R::kNone, 82),
    ints(u"PLIMCHECK", 0.0, 1.0, 83),
    only(u"PEXTMIN", R::kNone, 84),
    only(u"PEXTMAX", R::kNone, 85),
    only(u"PLIMMIN", R::kNone, 86),
    only(u"PLIMMAX", R::kNone, 87),
    only(u"UCSNAME", R::kId, 88),
    only(u"PUCSNAME", R::kId, 89),
    ints(u"UNITMODE", 0.0, 1.0, 90),
    ints(u"VISRETAIN", 0.0, 1.0, 91),
    ints(u"PLINEGEN", 0.0, 1.0, 92),
    ints(u"PSLTSCALE", 0.0, 1.0, 93),
    only(u"TREEDEPTH", R::kNone, 94),
    only(u"CMLSTYLE", R::kId, 95),
    ints(u"CMLJUST", 0.0, 2.0, 96),
    only(u"CMLSCALE", R::kNone, 97),
    ints(u"PROXYGRAPHICS", 0.0, 1.0, 98),
    ints(u"MEASUREMENT", 0.0, 1.0, 99, 8),
    only(u"CELWEIGHT", R::kLineweight, 100),
    ints(u"ENDCAPS", 0.0, 3.0, 101, 8),
    ints(u"JOINSTYLE", 0.0, 3.0, 102, 8),
    ints(u"LWDISPLAY", 0.0, 1.0, 103),
    ints(u"INSUNITS", 0.0, 20.0, 104, 8),
    ints(u"TSTACKALIGN", 0.0, 2.0, 105),
    ints(u"TSTACKSIZE", 25.0, 125.0, 106),
    only(u"HYPERLINKBASE", R::kNone, 107),
    only(u"STYLESHEET", R::kNone, 108),
    ints(u"XEDIT", 0.0, 1.0, 109),
    only(u"CEPSNTYPE", R::kNone, 110, 8),
    only(u"CEPSNID", R::kId, 111),
    only(u"FINGERPRINTGUID", R::kNone, 112),
    only(u"VERSIONGUID", R::kNone, 113),
    ints(u"EXTNAMES", 0.0, 1.0, 114),
    only(u"PSVPSCALE", R::kNotNegative, 115),
    ints(u"OLESTARTUP", 0.0, 1.0, 116),
    ints(u"PELLIPSE", 0.0, 1.0, 117),
    ints(u"ISOLINES", 0.0, 2047.0, 118),
    ints(u"TEXTQLTY", 0.0, 100.0, 119),
    reals(u"FACETRES", 0.01, 10.0, 120),
    only(u"PUCSBASE", R::kId, 121),
    ints(u"PUCSORTHOVIEW", 0.0, 6.0, 122),
    only(u"PUCSORGTOP", R::kNone, 123),
    only(u"PUCSORGBOTTOM", R::kNone, 124),
    only(u"PUCSORGLEFT", R::kNone, 125),
    only(u"PUCSORGRIGHT", R::kNone, 126),
    only(u"PUCSORGFRONT", R::kNone, 127),
    only(u"PUCSORGBACK", R::kNone, 128),
    only(u"UCSBASE", R::kId, 129),
    ints(u"UCSORTHOVIEW", 0.0, 6.0, 130),
    only(u"UCSORGTOP", R::kNone, 131),
    only(u"UCSORGBOTTOM", R::kNone, 132),
    only(u"UCSORGLEFT", R::kNone, 133),
    only(u"UCSORGRIGHT", R::kNone, 134),
    only(u"UCSORGFRONT", R::kNone, 135),
    only(u"UCSORGBACK", R::kNone, 136),
    only(u"CTABLESTYLE", R::kId, 137),
    ints(u"ANNOALLVISIBLE", 0.0, 1.0, 140),
    only(u"ANNOTATIVEDWG", R::kAnnotativeDwg, 141),
    ints(u"MSLTSCALE", 0.0, 1.0, 142),
    ints(u"LAYEREVAL", 0.0, 2.0, 143),
    ints(u"LAYERNOTIFY", -63.0, 63.0, 144),
    ints(u"LIGHTINGUNITS", 0.0, 2.0, 145),
    ints(u"LIGHTSINBLOCKS", 0.0, 1.0, 146),
    ints(u"DBCSTATE", 0.0, 1.0, 147),
    ints(u"INTERSECTIONCOLOR", 0.0, 257.0, 148),
    ints(u"INTERSECTIONDISPLAY", 0.0, 1.0, 149),
    only(u"HALOGAP", R::kNone, 150),
    ints(u"OBSCUREDCOLOR", 0.0, 257.0, 151),
    ints(u"OBSCUREDLTYPE", 0.0, 11.0, 152),
    ints(u"INDEXCTL", 0.0, 3.0, 153),
    only(u"PROJECTNAME", R::kNone, 154),
    ints(u"SORTENTS", 0.0, 127.0, 155),
    ints(u"DIMASSOC", 0.0, 2.0, 156),
    ints(u"HIDETEXT", 0.0, 1.0, 157),
    ints(u"DRAWORDERCTL", 0.0, 3.0, 158),
    ints(u"HPINHERIT", 0.0, 1.0, 159),
    only(u"HPORIGIN", R::kNone, 160),
    ints(u"FIELDEVAL", 0.0, 31.0, 161),
    only(u"MSOLESCALE", R::kNotNegative, 162),
    ints(u"UPDATETHUMBNAIL", 0.0, 31.0, 163),
    ints(u"SOLIDHIST", 0.0, 1.0, 164),
    ints(u"SHOWHIST", 0.0, 2.0, 165),
    reals(u"PSOLWIDTH", 2.2250738585072014e-308, 1.7976931348623157e+308, 166),
    ints(u"LOFTPARAM", 0.0, 15.0, 167, 8),
    ints(u"LOFTNORMALS", 0.0, 6.0, 168, 16),
    reals(u"LOFTANG1", 0.0, 6.283185307179586, 169),
    reals(u"LOFTANG2", 0.0, 6.283185307179586, 170),
    reals(u"LOFTMAG1", 0.0, 1e100, 171),
    reals(u"LOFTMAG2", 0.0, 1e100, 172),
    reals(u"LATITUDE", -90.0, 90.0, 173),
    reals(u"LONGITUDE", -180.0, 180.0, 174),
    only(u"NORTHDIRECTION", R::kNone, 175),
    ints(u"TIMEZONE", -12000.0, 13000.0, 176, 16),
    ints(u"LIGHTGLYPHDISPLAY", 0.0, 1.0, 177),
    ints(u"TILEMODELIGHTSYNCH", 0.0, 1.0, 178),
    only(u"INTERFERECOLOR", R::kNone, 179),
    only(u"INTERFEREOBJVS", R::kId, 180),
    only(u"INTERFEREVPVS", R::kId, 181),
    only(u"DRAGVS", R::kId, 182),
    ints(u"CSHADOW", 0.0, 3.0, 183, 8),
    only(u"SHADOWPLANELOCATION", R::kNone, 184),
    ints(u"CAMERADISPLAY", 0.0, 1.0, 185),
    only(u"LENSLENGTH", R::kNone, 186),
    only(u"CAMERAHEIGHT", R::kNone, 187),
    reals(u"STEPSPERSEC", 1.0, 30.0, 188),
    reals(u"STEPSIZE", 0.000001, 1000000.0, 189),
    reals(u"3DDWFPREC", 1.0, 6.0, 190),
    only(u"PSOLHEIGHT", R::kNone, 191),
    only(u"CMATERIAL", R::kId, 192),
    ints(u"DWFFRAME", 0.0, 2.0, 193),
    ints(u"DGNFRAME", 0.0, 2.0, 194),
    ints(u"REALWORLDSCALE", 0.0, 1.0, 195),
    ints(u"DXEVAL", 0.0, 511.0, 196),
    ints(u"GEOLATLONGFORMAT", 0.0, 1.0, 197),
    ints(u"GEOMARKERVISIBILITY", 0.0, 1.0, 198),
    ints(u"PREVIEWTYPE", 0.0, 1.0, 199),
    ints(u"EXPORTMODELSPACE", 0.0, 2.0, 200),
    ints(u"EXPORTPAPERSPACE", 0.0, 1.0, 201),
    ints(u"EXPORTPAGESETUP", 0.0, 1.0, 202),
    ints(u"FRAME", 0.0, 3.0, 203),
    ints(u"PDFFRAME", 0.0, 2.0, 204),
    ints(u"XCLIPFRAME", 0.0, 2.0, 205),
    ints(u"MESHTYPE", 0.0, 1.0, 206),
    ints(u"SKYSTATUS", 0.0, 2.0, 207),
    only(u"HPLAYER", R::kNone, 208),
    ints(u"MIRRHATCH", 0.0, 1.0, 209),
    only(u"HPTRANSPARENCY", R::kNone, 210),
    only(u"HPCOLOR", R::kNone, 211),
    only(u"HPBACKGROUNDCOLOR", R::kNone, 212),
    only(u"CETRANSPARENCY", R::kNotMethod3, 213),
    only(u"CVIEWDETAILSTYLE", R::kId, 214),
    only(u"CVIEWSECTIONSTYLE", R::kId, 215),
    ints(u"WIPEOUTFRAME", 0.0, 2.0, 216),
    ints(u"POINTCLOUDCLIPFRAME", 0.0, 2.0, 217),
    only(u"MLEADERSCALE", R::kMleaderScale, 218),
    ints(u"DYNCONSTRAINTDISPLAY", 0.0, 1.0, 219),
    ints(u"VIEWUPDATEAUTO", 0.0, 1.0, 220),
    only(u"VSACURVATUREHIGH", R::kNone, 221),
    only(u"VSACURVATURELOW", R::kNone, 222),
    ints(u"VSACURVATURETYPE", 0.0, 3.0, 223),
    {u"VSADRAFTANGLEHIGH", R::kRealRange, -90.0000000001, 90.0000000001, -90.0, 90.0, 224, 0},
    {u"VSADRAFTANGLELOW", R::kRealRange, -90.0000000001, 90.0000000001, -90.0, 90.0, 225, 0},
    only(u"VSAZEBRACOLOR1", R::kNone, 226),
    only(u"VSAZEBRACOLOR2", R::kNone, 227),
    ints(u"VSAZEBRADIRECTION", 0.0, 90.0, 228),
    only(u"VSAZEBRASIZE", R::kNone, 229),
    ints(u"VSAZEBRATYPE", 0.0, 1.0, 230),
    only(u"GEOMARKPOSITIONSIZE", R::kNotNegative, 231),
    ints(u"POINTCLOUDPOINTSIZE", 1.0, 10.0, 232),
    only(u"DIMLAYER", R::kId, 233),
    only(u"SECTIONOFFSETINC", R::kNone, 234),
    only(u"SECTIONTHICKNESSINC", R::kNone, 235),
    ints(u"XREFOVERRIDE", 0.0, 1.0, 236),
    only(u"CENTERCROSSGAP", R::kNone, 237),
    only(u"CENTERCROSSSIZE", R::kNone, 238),
    only(u"CENTEREXE", R::kNone, 239),
    only(u"CENTERLAYER", R::kNone, 240),
    only(u"CENTERLTSCALE", R::kPositive, 241),
    only(u"CENTERLTYPE", R::kNone, 242),
    only(u"CENTERLTYPEFILE", R::kNone, 243),
    ints(u"CENTERMARKEXE", 0.0, 1.0, 244),
    only(u"CMLEADERSTYLE", R::kId, 138),
};
// Row order matters: the undo code of a row is 333 plus its position, and odDbVariableOfUndoCode
// finds the row by that subtraction alone. A row inserted in the middle would shift every later
// variable away from its code and from the index callers use. The names appear in error messages
// in the lower case written here.
constexpr OdDbVariableRule kDimensionRules[] = {
    ints(u"dimadec", 0.0, 8.0, 333),
    only(u"dimalt", R::kNone, 334),
    ints(u"dimaltd", 0.0, 8.0, 335),
    reals(u"dimaltf", kRuleMin, kRuleMax, 336),
    reals(u"dimaltrnd", 0.0, kRuleMax, 337),
    ints(u"dimalttd", 0.0, 8.0, 338),
    ints(u"dimalttz", 0.0, 15.0, 339),
    ints(u"dimaltu", 1.0, 8.0, 340),
    ints(u"dimaltz", 0.0, 15.0, 341),
    only(u"dimapost", R::kNone, 342),
    reals(u"dimasz", 0.0, kRuleMax, 343),
    ints(u"dimatfit", 0.0, 3.0, 344),
    ints(u"dimaunit", 0.0, 4.0, 345),
    ints(u"dimazin", 0.0, 3.0, 346),
    only(u"dimblk", R::kId, 347),
    only(u"dimblk1", R::kId, 348),
    only(u"dimblk2", R::kId, 349),
    only(u"dimcen", R::kNone, 350),
    only(u"dimclrd", R::kNone, 351),
    only(u"dimclre", R::kNone, 352),
    only(u"dimclrt", R::kNone, 353),
    ints(u"dimdec", 0.0, 8.0, 354),
    reals(u"dimdle", 0.0, kRuleMax, 355),
    only(u"dimdli", R::kNotNegative, 356),
    only(u"dimdsep", R::kNone, 357),
    only(u"dimexe", R::kNotNegative, 358),
    only(u"dimexo", R::kNotNegative, 359),
    ints(u"dimfrac", 0.0, 2.0, 360),
    only(u"dimgap", R::kNone, 361),
    ints(u"dimjust", 0.0, 4.0, 362),
    only(u"dimldrblk", R::kId, 363),
    only(u"dimlfac", R::kNone, 364),
    only(u"dimlim", R::kNone, 365),
    ints(u"dimlunit", 1.0, 6.0, 366),
    only(u"dimlwd", R::kLineweight, 367),
    only(u"dimlwe", R::kLineweight, 368),
    only(u"dimpost", R::kNone, 369),
    only(u"dimrnd", R::kNotNegative, 370),
    only(u"dimsah", R::kNone, 371),
    only(u"dimscale", R::kNotNegative, 372),
    only(u"dimsd1", R::kNone, 373),
    only(u"dimsd2", R::kNone, 374),
    only(u"dimse1", R::kNone, 375),
    only(u"dimse2", R::kNone, 376),
    only(u"dimsoxd", R::kNone, 377),
    ints(u"dimtad", 0.0, 4.0, 378),
    ints(u"dimtdec", 0.0, 8.0, 379),
    only(u"dimtfac", R::kPositive, 380),
    only(u"dimtih", R::kNone, 381),
    only(u"dimtix", R::kNone, 382),
    only(u"dimtm", R::kNone, 383),
    ints(u"dimtmove", 0.0, 2.0, 384),
    only(u"dimtofl", R::kNone, 385),
    only(u"dimtoh", R::kNone, 386),
    only(u"dimtol", R::kNone, 387),
    ints(u"dimtolj", 0.0, 2.0, 388),
    only(u"dimtp", R::kNone, 389),
    only(u"dimtsz", R::kNotNegative, 390),
    only(u"dimtvp", R::kNone, 391),
    only(u"dimtxsty", R::kId, 392),
    only(u"dimtxt", R::kPositive, 393),
    ints(u"dimtzin", 0.0, 15.0, 394),
    only(u"dimupt", R::kNone, 395),
    ints(u"dimzin", 0.0, 15.0, 396),
    only(u"dimfxl", R::kNone, 397),
    ints(u"dimfxlon", 0.0, 1.0, 398),
    {u"dimjogang", R::kRealRange, 0.08726646249971648, 1.5707963268948966, 0.08726646259971647, 1.5707963267948966, 399, 0},
    ints(u"dimtfill", 0.0, 2.0, 400),
    only(u"dimtfillclr", R::kNone, 401),
    ints(u"dimarcsym", 0.0, 2.0, 402),
    only(u"dimltype", R::kId, 403),
    only(u"dimltex1", R::kId, 404),
    only(u"dimltex2", R::kId, 405),
    ints(u"dimtxtdirection", 0.0, 1.0, 406),
    only(u"dimmzf", R::kNone, 407),
    only(u"dimmzs", R::kNone, 408),
    only(u"dimaltmzf", R::kNone, 409),
    only(u"dimaltmzs", R::kNone, 410),
};
// clang-format on

constexpr int kHeaderRuleCount = int(sizeof(kHeaderRules) / sizeof(kHeaderRules[0]));
// The number 78 is also the bound in odDbDimVarRule and the length of the code range 333 to 410 in
// odDbVariableOfUndoCode. A row added or removed stops the build here, as a reminder that all of
// them change together.
static_assert(sizeof(kDimensionRules) / sizeof(kDimensionRules[0]) == 78);

// The header list's names in its order, for the index of rules below.
#define ODDB_HEADER_NAME(name, member, kind, code, imperial, metric) std::u16string_view(name),
// The same macro list is expanded again here with only the name kept from each entry, so a
// position in this array is the variable's position in that list. The views point at string
// literals and need no storage of their own.
constexpr std::u16string_view kHeaderListNames[] = {ODDB_HEADER_VARIABLES(ODDB_HEADER_NAME)};
#undef ODDB_HEADER_NAME
// Taken from the array itself, so the index below grows with the header list without a number to
// maintain.
constexpr int kHeaderListCount = int(std::size(kHeaderListNames));

// Folds the letters a to z only, by their distance of 32 from the capitals (97 becomes 65), and
// leaves digits and signs such as those in "3DDWFPREC" alone. It is written out because it has to
// run during compilation.
constexpr char16_t ruleNameUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}
// Only the first name is folded; the second must already be in capitals, since a small letter in
// it could never match.
constexpr bool sameUpper(std::u16string_view name, std::u16string_view upper) {
  if (name.size() != upper.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (ruleNameUpper(name[i]) != upper[i]) return false;
  return true;
}
// A rule's name in the header list's spelling, as odDbHeaderVarIndex takes names: one "$"
// optional, case ignored, the DXF spellings of the two obscured-line variables accepted.
constexpr std::u16string_view listSpelling(std::u16string_view rule) {
  // The sign goes first, so that "$OBSCOLOR" also reaches the two spellings compared next. Just
  // one is removed, and the test for an empty name keeps front() from being called on nothing.
  if (!rule.empty() && rule.front() == u'$') rule.remove_prefix(1);
  if (sameUpper(rule, u"OBSCOLOR")) return u"OBSCUREDCOLOR";
  if (sameUpper(rule, u"OBSLTYPE")) return u"OBSCUREDLTYPE";
  return rule;
}

// The rule of each header variable by its index, found as the program is compiled: the start
// registers every variable and asks each for its rule. A later row for the same variable wins.
struct HeaderRuleIndex {
  // A row number in kHeaderRules, or -1 for a header variable without a rule. Sixteen bits are
  // enough for the table's rows.
  OdInt16 rule[kHeaderListCount];
};
constexpr HeaderRuleIndex kHeaderRuleIndex = [] {
  HeaderRuleIndex index{};
  // The initial value 0 is a real row, TEXTSTYLE, so every entry has to be set to -1 first;
  // otherwise each variable without a rule would be checked as a text style id.
  for (OdInt16& rule : index.rule) rule = -1;
  // Each rule's name is put in the list's spelling once, and only names of its length are
  // compared: a compiler bounds the work of a constant's evaluation.
  for (int r = 0; r < kHeaderRuleCount; ++r) {
    const std::u16string_view name = listSpelling(kHeaderRules[r].name.view());
    // The search does not stop at a match, so a name standing twice in the list would get the rule
    // at both positions. A rule whose name the list does not contain sets nothing and cannot be
    // reached by index.
    for (int v = 0; v < kHeaderListCount; ++v)
      if (kHeaderListNames[v].size() == name.size() && sameUpper(name, kHeaderListNames[v]))
        index.rule[v] = OdInt16(r);
  }
  return index;
}();

// Used where there are no limits to show: the error carries the variable's name alone. Being
// marked as never returning, it can stand as the last act of a check without a return after it.
[[noreturn]] void refuse(const R& rule) { throw makeInvalidSysvarValueError(OdString(rule.name)); }
}  // namespace

// Null has two meanings here, an index outside the list and a variable that has no rule; a caller
// that must tell them apart has to test the index itself.
const OdDbVariableRule* odDbHeaderVarRule(int index) {
  // The first two tests keep the read inside the compile-time array; the last also holds the index
  // to the count that the header's own functions report at run time.
  if (index < 0 || index >= kHeaderListCount || index >= odDbHeaderVarCount()) return nullptr;
  const int rule = kHeaderRuleIndex.rule[index];
  return rule < 0 ? nullptr : &kHeaderRules[rule];
}

// Unlike the header lookup, this one answers a reference and throws for a bad index, because each
// dimension index from 0 to 77 has a row.
const OdDbVariableRule& odDbDimVarRule(int index) {
  if (index < 0 || index >= 78) throw OdError(eInvalidIndex);
  return kDimensionRules[index];
}

// Translates a recorded undo code back into a variable: kind 1 with a dimension index, or kind 0
// with a header index. The two outputs mean something only when the answer is true.
bool odDbVariableOfUndoCode(OdInt16 code, int& kind, int& index) {
  if (code >= 333 && code <= 410) {
    kind = 1;
    // Works because the dimension rows are in code order without gaps: 343 gives 10, the row of
    // dimasz.
    index = code - 333;
    return true;
  }
  // Header codes cannot be turned into rows by subtraction: they start with 9 and 10, jump to 17,
  // and 138 stands in the last row. The rows are therefore searched one by one.
  for (int i = 0; i < kHeaderRuleCount; ++i) {
    if (kHeaderRules[i].undoCode != code) continue;
    kind = 0;
    // The row number is not the answer: callers work with positions in the header list, whose
    // order differs from the order of the rules, so the variable is looked up again by name.
    index = odDbHeaderVarIndex(OdString(kHeaderRules[i].name));
    // A name the header does not know gives false, although kind and index have been written by
    // then.
    return index >= 0;
  }
  // Codes without a row end here with both outputs untouched. Among them are 7 and 8, under which
  // the current UCS of model and paper space is recorded as a group of five values rather than as
  // one variable.
  return false;
}

// Membership in a fixed set, not a range: 25 and 30 are accepted, 26 is not, and neither is
// anything below -3 or above 211. The 64-bit parameter lets the checker pass its integer on
// without cutting it first.
bool odIsLineweightValue(OdInt64 value) {
  static constexpr OdInt64 kSet[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                     50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (OdInt64 member : kSet)
    if (member == value) return true;
  return false;
}

namespace {

// The current multileader style's annotative flag; a style that is gone, cannot be opened or
// is of a library not loaded counts as not annotative.
bool currentMLeaderStyleIsAnnotative(OdDbDatabase* db) {
  // The multileader style can only be read through this extension, which may be absent; without it
  // the answer is "not annotative", so that a missing library does not block setting the scale.
  OdDbHeaderRecordsPE* records = odDbHeaderRecordsIfAttached();
  if (!records || !db) return false;
  const OdDbObjectPtr style = db->getCMLEADERSTYLE().openObject(OdDb::kForRead);
  // Both are filled by mleaderStyleScale. The scale is not used, but the call delivers the two
  // together.
  bool annotative = false;
  double scale = 1.0;
  // The order counts: the style is tested for null before its pointer is handed on, and the flag
  // is read last, after the call has filled it and reported success.
  return !style.isNull() && records->mleaderStyleScale(style.get(), annotative, scale) &&
         annotative;
}

}  // namespace

// Callers must pass the value in the variable's own kind, since a check looks only at the
// alternative it is written for: an integer range tests an OdInt64 and lets a double through. The
// database is needed only by the checks that depend on the drawing's state, namely the multileader
// scale, ANNOTATIVEDWG and the ids.
void odDbCheckVariableValue(OdDbDatabase* db, const OdDbVariableRule& rule,
                            const OdDbHeaderValue& value) {
  // std::get_if answers null when the value holds another alternative, so every use below tests
  // the pointer before it reads the number.
  const auto* integer = std::get_if<OdInt64>(&value);
  const auto* real = std::get_if<double>(&value);
  switch (rule.check) {
    case R::kNone:
      return;
    case R::kIntRange:
      // The limits are compared as 64-bit integers, so a value too large for 32 bits is refused
      // rather than cut into the range. The error shows the separate shown limits, which equal the
      // checked ones in rows made by ints.
      if (integer && (*integer < OdInt64(rule.lo) || *integer > OdInt64(rule.hi)))
        throw makeInvalidSysvarIntRangeError(OdString(rule.name), OdInt32(rule.shownLo),
                                             OdInt32(rule.shownHi));
      return;
    // The three rows written out whole accept 1e-10 more on either side than they show, so that an
    // angle carrying a rounding error still passes: VSADRAFTANGLEHIGH takes 90.00000000005, while
    // 90.001 is refused with a message naming -90 and 90.
    case R::kRealRange:
      // Both comparisons fail for a NaN, which therefore passes.
      if (real && (rule.lo > *real || rule.hi < *real))
        throw makeInvalidSysvarRealRangeError(OdString(rule.name), rule.shownLo, rule.shownHi);
      return;
    case R::kNotNegative:
      // Zero is allowed, and so is negative zero, which does not compare as less than 0.0.
      if (real && *real < 0.0) refuse(rule);
      return;
    case R::kMleaderScale:
      // The sign is tested first, so a negative scale is refused without opening the style; a
      // scale of 0 also passes without opening it.
      if (real && *real < 0.0) refuse(rule);
      // Under an annotative style the scale follows the viewports: it stays 0.
      if (real && *real != 0.0 && currentMLeaderStyleIsAnnotative(db)) refuse(rule);
      return;
    case R::kPositive:
      // Differs from the check for negative values in refusing zero as well, as a text size or a
      // linetype scale of 0 would be.
      if (real && *real <= 0.0) refuse(rule);
      return;
    case R::kNotZero:
      if (integer && *integer == 0) refuse(rule);
      return;
    case R::kPointMode:
      // Masking with ~96 removes the bits 32 and 64, which may be combined freely with a base
      // value from 0 to 4. So 99 (64 + 32 + 3) leaves 3 and passes, while 37 (32 + 5) leaves 5 and
      // is refused. A negative number keeps its sign through the mask and fails the first
      // comparison.
      if (integer && !((*integer & ~OdInt64(96)) >= 0 && (*integer & ~OdInt64(96)) <= 4))
        refuse(rule);
      return;
    case R::kLineweight:
      // Shared by CELWEIGHT and the dimension variables dimlwd and dimlwe; the error names the
      // variable but does not list the permitted weights.
      if (integer && !odIsLineweightValue(*integer)) refuse(rule);
      return;
    case R::kColorNotNone:
      if (const auto* color = std::get_if<OdCmColor>(&value);
          color && color->colorMethodByte() == OdCmEntityColor::kNone)
        refuse(rule);
      return;
    case R::kNotMethod3:
      // The method is in the top byte of the 32-bit word: 0x03000000 gives 3 and is refused,
      // whatever the lower 24 bits hold, and 0x02000000 gives 2 and passes. The conversion to an
      // unsigned 32-bit number comes before the shift so that no sign bits are drawn in.
      if (integer && (OdUInt32(*integer) >> 24) == 3) refuse(rule);
      return;
    case R::kAnnotativeDwg:
      // While the count is above zero, every value is refused, even one within 0 to 1. This test
      // stands before the range test, so a value of 5 then gets the plain error, not the one that
      // shows the limits.
      if (db && OdDbDatabaseImpl::getImpl(db)->m_annotativeCount > 0) refuse(rule);
      if (integer && (*integer < 0 || *integer > 1))
        throw makeInvalidSysvarIntRangeError(OdString(rule.name), 0, 1);
      // The limits 0 and 1 are written in the check itself, because the row is made without limits
      // and holds only zeros.
      return;
    case R::kId:
      if (const auto* id = std::get_if<OdDbObjectId>(&value))
        odCheckIdVariable(odIdVariableCheck{OdString(rule.name), db, *id});
      // The decision on an id is left to odCheckIdVariable, which receives the variable's name
      // along with the database and the id, since what is acceptable depends on the variable and
      // not on the rule row.
      return;
  }
}
