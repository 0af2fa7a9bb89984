// OdDimensionInfo: the 78 dimension variables as one value. The database header keeps one set
// (the current values for new dimensions) and every dimension style record keeps one. The order
// of the list is binding: the variables are compared, copied and written in it (the 64 classic
// variables alphabetically, then the later additions in the order they came).
#pragma once

#include <cstddef>
#include <string_view>
#include "db/core/values/OdCmColor.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdString.h"

// X(NAME, member, type kind, DXF group code, imperial default, metric default)
#define ODDB_DIMENSION_VARIABLES(X)                                                 \
  X(DIMADEC, dimadec, Int16, 179, 0, 0)                                             \
  X(DIMALT, dimalt, Bool, 170, false, false)                                        \
  X(DIMALTD, dimaltd, Int16, 171, 2, 3)                                             \
  X(DIMALTF, dimaltf, Real, 143, 25.4, 0.03937007874016)                            \
  X(DIMALTRND, dimaltrnd, Real, 148, 0.0, 0.0)                                      \
  X(DIMALTTD, dimalttd, Int16, 274, 2, 3)                                           \
  X(DIMALTTZ, dimalttz, UInt8, 286, 0, 0)                                           \
  X(DIMALTU, dimaltu, Int16, 273, 2, 2)                                             \
  X(DIMALTZ, dimaltz, UInt8, 285, 0, 0)                                             \
  X(DIMAPOST, dimapost, String, 4, OdString(), OdString())                          \
  X(DIMASZ, dimasz, Real, 41, 0.18, 2.5)                                            \
  X(DIMATFIT, dimatfit, Int16, 289, 3, 3)                                           \
  X(DIMAUNIT, dimaunit, Int16, 275, 0, 0)                                           \
  X(DIMAZIN, dimazin, Int16, 79, 0, 0)                                              \
  X(DIMBLK, dimblk, Id, 342, OdDbObjectId(), OdDbObjectId())                        \
  X(DIMBLK1, dimblk1, Id, 343, OdDbObjectId(), OdDbObjectId())                      \
  X(DIMBLK2, dimblk2, Id, 344, OdDbObjectId(), OdDbObjectId())                      \
  X(DIMCEN, dimcen, Real, 141, 0.09, 2.5)                                           \
  X(DIMCLRD, dimclrd, Color, 176, odDimByBlockColor(), odDimByBlockColor())         \
  X(DIMCLRE, dimclre, Color, 177, odDimByBlockColor(), odDimByBlockColor())         \
  X(DIMCLRT, dimclrt, Color, 178, odDimByBlockColor(), odDimByBlockColor())         \
  X(DIMDEC, dimdec, Int16, 271, 4, 2)                                               \
  X(DIMDLE, dimdle, Real, 46, 0.0, 0.0)                                             \
  X(DIMDLI, dimdli, Real, 43, 0.38, 3.75)                                           \
  X(DIMDSEP, dimdsep, Int16, 278, 46, 44)                                           \
  X(DIMEXE, dimexe, Real, 44, 0.18, 1.25)                                           \
  X(DIMEXO, dimexo, Real, 42, 0.0625, 0.625)                                        \
  X(DIMFRAC, dimfrac, Int16, 276, 0, 0)                                             \
  X(DIMGAP, dimgap, Real, 147, 0.09, 0.625)                                         \
  X(DIMJUST, dimjust, Int16, 280, 0, 0)                                             \
  X(DIMLDRBLK, dimldrblk, Id, 341, OdDbObjectId(), OdDbObjectId())                  \
  X(DIMLFAC, dimlfac, Real, 144, 1.0, 1.0)                                          \
  X(DIMLIM, dimlim, Bool, 72, false, false)                                         \
  X(DIMLUNIT, dimlunit, Int16, 277, 2, 2)                                           \
  X(DIMLWD, dimlwd, LineWeight, 371, -2, -2)                                        \
  X(DIMLWE, dimlwe, LineWeight, 372, -2, -2)                                        \
  X(DIMPOST, dimpost, String, 3, OdString(), OdString())                            \
  X(DIMRND, dimrnd, Real, 45, 0.0, 0.0)                                             \
  X(DIMSAH, dimsah, Bool, 173, false, false)                                        \
  X(DIMSCALE, dimscale, Real, 40, 1.0, 1.0)                                         \
  X(DIMSD1, dimsd1, Bool, 281, false, false)                                        \
  X(DIMSD2, dimsd2, Bool, 282, false, false)                                        \
  X(DIMSE1, dimse1, Bool, 75, false, false)                                         \
  X(DIMSE2, dimse2, Bool, 76, false, false)                                         \
  X(DIMSOXD, dimsoxd, Bool, 175, false, false)                                      \
  X(DIMTAD, dimtad, Int16, 77, 0, 1)                                                \
  X(DIMTDEC, dimtdec, Int16, 272, 4, 2)                                             \
  X(DIMTFAC, dimtfac, Real, 146, 1.0, 1.0)                                          \
  X(DIMTIH, dimtih, Bool, 73, true, false)                                          \
  X(DIMTIX, dimtix, Bool, 174, false, false)                                        \
  X(DIMTM, dimtm, Real, 48, 0.0, 0.0)                                               \
  X(DIMTMOVE, dimtmove, Int16, 279, 0, 0)                                           \
  X(DIMTOFL, dimtofl, Bool, 172, false, true)                                       \
  X(DIMTOH, dimtoh, Bool, 74, true, false)                                          \
  X(DIMTOL, dimtol, Bool, 71, false, false)                                         \
  X(DIMTOLJ, dimtolj, UInt8, 283, 1, 0)                                             \
  X(DIMTP, dimtp, Real, 47, 0.0, 0.0)                                               \
  X(DIMTSZ, dimtsz, Real, 142, 0.0, 0.0)                                            \
  X(DIMTVP, dimtvp, Real, 145, 0.0, 0.0)                                            \
  X(DIMTXSTY, dimtxsty, Id, 340, OdDbObjectId(), OdDbObjectId())                    \
  X(DIMTXT, dimtxt, Real, 140, 0.18, 2.5)                                           \
  X(DIMTZIN, dimtzin, UInt8, 284, 0, 8)                                             \
  X(DIMUPT, dimupt, Bool, 288, false, false)                                        \
  X(DIMZIN, dimzin, UInt8, 78, 0, 8)                                                \
  X(DIMFXL, dimfxl, Real, 49, 1.0, 1.0)                                             \
  X(DIMFXLON, dimfxlon, Bool, 290, false, false)                                    \
  X(DIMJOGANG, dimjogang, Real, 50, 0.7853981633974483, 0.7853981633974483)         \
  X(DIMTFILL, dimtfill, Int16, 69, 0, 0)                                            \
  X(DIMTFILLCLR, dimtfillclr, Color, 70, odDimByBlockColor(), odDimByBlockColor())  \
  X(DIMARCSYM, dimarcsym, Int16, 90, 0, 0)                                          \
  X(DIMLTYPE, dimltype, Id, 345, OdDbObjectId(), OdDbObjectId())                    \
  X(DIMLTEX1, dimltex1, Id, 346, OdDbObjectId(), OdDbObjectId())                    \
  X(DIMLTEX2, dimltex2, Id, 347, OdDbObjectId(), OdDbObjectId())                    \
  X(DIMTXTDIRECTION, dimtxtdirection, Bool, 294, false, false)                      \
  X(DIMMZF, dimmzf, Real, 297, 100.0, 100.0)                                        \
  X(DIMMZS, dimmzs, String, 298, OdString(), OdString())                            \
  X(DIMALTMZF, dimaltmzf, Real, 295, 100.0, 100.0)                                  \
  X(DIMALTMZS, dimaltmzs, String, 296, OdString(), OdString())

// The C++ type of each kind of value.
namespace OdDimVarType {
using Int16 = OdInt16;
using Bool = bool;
using UInt8 = OdUInt8;
using Real = double;
using String = OdString;
using Color = OdCmColor;
using Id = OdDbObjectId;
using LineWeight = OdInt32;  // the lineweight value: -1 by layer, -2 by block, -3 default
}  // namespace OdDimVarType

// The by-block colour the colour variables start with.
inline OdCmColor odDimByBlockColor() { return OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock); }
// By block by its method or as colour index 0: either way the colour is the owner's.
inline bool odIsByBlockColor(const OdCmColor& color) {
  return color.isByBlockMethod() || (color.isByACI() && color.colorIndex() == 0);
}

class OdDimensionInfo {
 public:
  // A new set holds the imperial defaults.
  OdDimensionInfo() { setDefaults(0); }

  // All variables to their defaults: imperial for 0, metric for any other measurement.
  void setDefaults(int measurement);

  // The obsolete DIMFIT (0..5) and DIMUNIT (1..8) written through their present-day
  // replacements, without checks; values outside give DIMATFIT 3 / DIMTMOVE 0, resp. 2 / 2.
  void applyLegacyDimfit(int value);
  void applyLegacyDimunit(int value);
  // DIMFIT as older files knew it, from DIMATFIT and DIMTMOVE (3 when either is out of range).
  int legacyDimfit() const;
  // DIMUNIT as older files knew it, from DIMLUNIT and DIMFRAC (2 when either is out of range).
  int legacyDimunit() const;

#define ODDB_DIMVAR_MEMBER(NAME, member, kind, code, imperial, metric) OdDimVarType::kind member = imperial;
  ODDB_DIMENSION_VARIABLES(ODDB_DIMVAR_MEMBER)
#undef ODDB_DIMVAR_MEMBER
};

// The variables described for code that walks them (by-name access, copying with overrides).
struct OdDimVarDesc {
  enum Kind { kInt16, kBool, kUInt8, kReal, kString, kColor, kId, kLineWeight };
  OdRowText<16> name;  // "DIMADEC"
  Kind kind;
  int dxfCode;
  std::size_t nameHash;  // the name's caseless key hash (OdKeyHash.h), made at compile time
};

// Number of variables (78) and the description of the one at a position of the binding order.
int odDimVarCount();
const OdDimVarDesc& odDimVarAt(int index);
// The position of a variable by name (caseless, with or without "$"); -1 when unknown.
int odDimVarIndex(const OdString& name);
int odDimVarIndex(std::u16string_view name);

// Whether variable `index` has equal values in two sets: exact for numbers and flags, character
// by character for texts, word and both names for colours, the same object for ids.
bool odDimVarEquals(const OdDimensionInfo& a, const OdDimensionInfo& b, int index);
// Copies variable `index` from one set to another.
void odDimVarCopy(OdDimensionInfo& to, const OdDimensionInfo& from, int index);

// Generic access for by-name callers: integers and flags as OdInt64, reals as double, texts,
// colours and ids as themselves (only the field of the variable's kind is used).
struct OdDimVarValue {
  OdInt64 integer = 0;
  double real = 0.0;
  OdString text;
  OdCmColor color;
  OdDbObjectId id;
};
OdDimVarValue odDimVarGet(const OdDimensionInfo& info, int index);
void odDimVarSet(OdDimensionInfo& info, int index, const OdDimVarValue& value);
