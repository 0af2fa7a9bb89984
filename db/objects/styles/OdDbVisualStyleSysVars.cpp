/*
 * Gives the VS* system variables their getters and setters over the visual style of the active
 * viewport. Registration picks a variable by name: integers come from a table of constant rows,
 * colours from a pair of read and write lambdas. A read opens the style in use and turns its
 * properties into the variable's value. A write checks the new value first and then asks for a
 * style it may change; for a named style that is an anonymous copy, to which the viewport is
 * switched. So a named style is never edited through a variable.
 */
#include "db/objects/styles/OdDbVisualStyleSysVars.h"
#include <cmath>
#include <string>
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/values/OdDbUnitsFormatter.h"
#include "db/core/header/OdDbVariableRules.h"
#include "db/objects/views/OdDbActiveViewport.h"
#include "db/objects/OdDbSysVarShape.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

using namespace odsysvar;

namespace {

using Property = OdDbVisualStyle::Property;
Property prop(int number) { return Property(number); }

// `prop` casts these numbers to the style's property enum without a check, so each must equal the
// property's own number.
enum : int {
  kPropFaceStyle = 0,
  kPropLightingQuality = 1,
  kPropFaceColorMode = 2,
  kPropFaceFlags = 3,
  kPropFaceOpacity = 4,
  kPropFaceHighlight = 5,
  kPropMonoColor = 6,
  kPropEdgeModel = 7,
  kPropEdgeStyle = 8,
  kPropIntersectionColor = 9,
  kPropObscuredColor = 10,
  kPropObscuredLinetype = 11,
  kPropIntersectionLinetype = 12,
  kPropCreaseAngle = 13,
  kPropEdgeModifiers = 14,
  kPropEdgeColor = 15,
  kPropEdgeOverhang = 18,
  kPropEdgeJitter = 19,
  kPropSilhouetteWidth = 21,
  kPropHaloGap = 22,
  kPropDisplayFlags = 25,
  kPropShadowType = 27
};

OdInt32 intOf(const OdDbVisualStyle* style, int number) {
  return style->trait(prop(number))->asInt();
}
double styleRealOf(const OdDbVisualStyle* style, int number) {
  return style->trait(prop(number))->asDouble();
}
OdCmEntityColor colorOf(const OdDbVisualStyle* style, int number) {
  return style->trait(prop(number))->asColor();
}
bool flagOn(const OdDbVisualStyle* style, int number, OdUInt32 mask) {
  return (OdUInt32(intOf(style, number)) & mask) != 0;
}
bool isNoColor(const OdCmEntityColor& color) {
  return color.colorMethod() == OdCmEntityColor::kNone ||
         (color.colorMethod() == OdCmEntityColor::kByACI && color.colorIndex() == 257);
}

OdDbObjectPtr openVisualStyleDictionary(OdDbDatabase* db, OdDb::OpenMode mode) {
  OdDbObjectPtr object = db->idOfVisualStyleDictionary(true).openReferencedOrThrow(mode);
  if (!dynamic_cast<OdDbDictionary*>(object.get())) throw OdError_NotThatKindOfClass();
  return object;
}

OdDbObjectId viewportStyleId(const OdDbObject* viewport) {
  odDbAbstractViewportDataOf(viewport);
  return odViewportOwnValues(viewport).visualStyleId;
}

void setViewportStyleId(OdDbObject* viewport, const OdDbObjectId& id) {
  if (auto* record = dynamic_cast<OdDbViewportTableRecord*>(viewport))
    record->setVisualStyle(id);
  else if (auto* entity = dynamic_cast<OdDbViewport*>(viewport))
    entity->setVisualStyleId(id);
  else
    throw OdError_NotThatKindOfClass();
}

// Half up: the floor, plus one when at least half a unit is left.
OdInt16 roundHalfUp(double value) {
  // 2.5 leaves 0.5 over the floor 2 and gives 3; -2.5 has the floor -3, also leaves 0.5, and gives
  // -2, where std::round would give -3.
  const double floor = std::floor(value);
  return OdInt16(value - floor >= 0.5 ? floor + 1.0 : floor);
}

// With `flag` true, face style 0 becomes 1 and face colour mode 0 becomes 2; other values stay.
// Neither change shows in the variables: VSFACESTYLE reads stored 0 and 1 both as 0, and
// VSFACECOLORMODE reads 0, 1 and 2 all as 0.
void adjustFacesForObscuredEdges(bool flag, OdDbVisualStyle* style) {
  if (flag) {
    if (intOf(style, kPropFaceStyle) == 0) style->setTraitInt(prop(kPropFaceStyle), 1);
    if (intOf(style, kPropFaceColorMode) == 0) style->setTraitInt(prop(kPropFaceColorMode), 2);
    return;
  }
  // The way back is taken only while the obscured edges are on, so a caller that changes that bit
  // must do it before the call.
  if (!flagOn(style, kPropEdgeStyle, 0x4)) return;
  // Face style 1 is kept when the edge model is 0, so this step does not leave a style with both
  // at 0.
  if (intOf(style, kPropFaceStyle) == 1 && intOf(style, kPropEdgeModel) != 0)
    style->setTraitInt(prop(kPropFaceStyle), 0);
  if (intOf(style, kPropFaceColorMode) == 2) style->setTraitInt(prop(kPropFaceColorMode), 1);
}

}  // namespace

// Opens, for read, the style the active viewport names. A null id, or one that cannot be opened,
// falls back to the dictionary's "2dWireframe" entry, so a caller gets a style or an exception and
// need not test for null. An id that opens as another class throws and does not fall back.
OdDbVisualStylePtr odActiveViewportVisualStyle(OdDbDatabase* db) {
  OdDbObjectId styleId;
  {
    OdDbObjectPtr viewport = odOpenActiveViewport(db);
    styleId = viewportStyleId(viewport.get());
  }
  OdDbObjectPtr object;
  if (!styleId.isNull() && styleId.tryOpenReferenced(object, OdDb::kForRead, false) == eOk) {
    OdDbVisualStylePtr style(dynamic_cast<OdDbVisualStyle*>(object.get()));
    if (style.isNull()) throw OdError_NotThatKindOfClass();
    return style;
  }
  OdDbObjectPtr dictionary = openVisualStyleDictionary(db, OdDb::kForRead);
  OdDbObjectPtr standard =
      static_cast<OdDbDictionary*>(dictionary.get())->openEntryByName(OdString(u"2dWireframe"));
  if (standard.isNull()) throw OdError(eNullObjectPointer);
  OdDbVisualStylePtr style(dynamic_cast<OdDbVisualStyle*>(standard.get()));
  if (style.isNull()) throw OdError_NotThatKindOfClass();
  return style;
}

// Looks the style up by id in the dictionary that owns it: a key such as "*1" makes it anonymous,
// and an empty key counts as named. A style with no owner, or one that is not a dictionary,
// throws.
bool odIsAnonymousVisualStyle(const OdDbVisualStyle* style) {
  const OdDbObjectId owner = style->owningObjectId();
  if (owner.isNull()) throw OdError(eInvalidOwnerObject);
  OdDbObjectPtr object = owner.openReferencedOrThrow();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!dictionary) throw OdError(eInvalidOwnerObject);
  const OdString key = dictionary->nameAt(style->selfId());
  return !key.isEmpty() && key[0] == u'*';
}

// An anonymous style is changed in place. A named one may serve other viewports, so it is cloned
// and the viewport is pointed at the clone; later writes find the anonymous copy and make no
// further one.
OdDbVisualStylePtr odWritableActiveViewportVisualStyle(OdDbDatabase* db) {
  OdDbVisualStylePtr inUse = odActiveViewportVisualStyle(db);
  if (odIsAnonymousVisualStyle(inUse.get())) {
    inUse->upgradeToWrite();
    return inUse;
  }
  OdDbObjectPtr viewport = odOpenActiveViewport(db);
  odDbAbstractViewportDataOf(viewport.get());
  OdDbVisualStylePtr copy(dynamic_cast<OdDbVisualStyle*>(inUse->clone().get()));
  if (copy.isNull()) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr dictionary = openVisualStyleDictionary(db, OdDb::kForWrite);
  OdDbViewWriteScope writable(viewport.get());
  // The viewport needs the id that the dictionary gives the clone, so this comes before the
  // switch. The leading '*' of the key is what `odIsAnonymousVisualStyle` tests.
  const OdDbObjectId copyId =
      static_cast<OdDbDictionary*>(dictionary.get())->setAt(OdString(u"*"), copy.get());
  setViewportStyleId(viewport.get(), copyId);
  copy->setDescription(OdString(u"*"));
  const OdInt32 wasType = copy->styleType();
  copy->setStyleType(10);
  // A copy of a type 4 style, the two-dimensional wireframe, gets a stored face style of 2, which
  // VSFACESTYLE reads as 1. That also lets a later change of VSEDGES pass its check, which refuses
  // a reading of 0.
  if (wasType == 4) {
    copy->setTraitInt(prop(kPropFaceStyle), 2);
    // VSEDGECOLOR reads BYENTITY while this bit is off or the colour is none, so the bit is set
    // and index 7 replaces a missing colour; a colour already present is kept.
    copy->setTraitFlag(prop(kPropEdgeModifiers), 0x8, true);
    if (isNoColor(colorOf(copy.get(), kPropEdgeColor))) {
      OdCmColor white;
      white.setColorIndex(7);
      copy->setTraitColor(prop(kPropEdgeColor), &white);
    }
    copy->setTraitInt(prop(kPropSilhouetteWidth), 5);
  }
  return copy;
}

// The method decides the form: red as a true colour gives "RGB:255,0,0", as index 1 it gives "1".
// No colour becomes BYENTITY, which `odVisualStyleColorFromText` turns back into no colour.
OdString odVisualStyleColorToText(const OdCmEntityColor& color) {
  switch (color.colorMethod()) {
    case OdCmEntityColor::kNone:
      return OdString(u"BYENTITY");
    case OdCmEntityColor::kByLayer:
      return OdString(u"BYLAYER");
    case OdCmEntityColor::kByBlock:
      return OdString(u"BYBLOCK");
    case OdCmEntityColor::kByColor:
      return OdString::fromUtf8("RGB:" + std::to_string(color.red()) + "," +
                                std::to_string(color.green()) + "," + std::to_string(color.blue()));
    default:
      return OdString::fromUtf8(std::to_string(color.colorIndex()));
  }
}

OdCmColor odVisualStyleColorFromText(OdDbDatabase* db, const OdString& given,
                                     const OdString& variable) {
  OdString text = given;
  while (!text.isEmpty() && text[0] == u'"') text = text.mid(1);
  while (!text.isEmpty() && text[text.getLength() - 1] == u'"')
    text = text.left(text.getLength() - 1);
  text.makeUpper();
  OdCmColor color;
  if (text == u"BYENTITY" || text == u"257") {
    color.setColorMethod(OdCmEntityColor::kNone);
    return color;
  }
  if (text == u"BYLAYER" || text == u"256") return color;
  try {
    color = db->unitsFormatter().unformatColor(text);
  } catch (const OdError&) {
    throw makeInvalidSysvarValueError(variable);
  }
  // Both accepted spellings of by layer have returned already; a by-layer result the formatter
  // gives for some other text is refused just like text it throws on.
  if (color.isByLayer()) throw makeInvalidSysvarValueError(variable);
  return color;
}

namespace {

// ---- the family's rows ----

// The integer variables: each a constant row whose callbacks are plain functions of the row, so
// that a variable's getter and setter hold only the row's address. Composed of callbacks that
// captured further callbacks, each variable took four allocations and a dozen copies of them.
struct IntegerRow;
using ReadInteger = OdInt64 (*)(const IntegerRow&, const OdDbVisualStyle*);
using WriteInteger = void (*)(const IntegerRow&, OdDbVisualStyle*, OdInt16);
using CheckInteger = void (*)(OdDbDatabase*);

struct IntegerRow {
  const OdChar* name;
  OdInt16 lower;
  OdInt16 upper;
  ReadInteger read;
  WriteInteger write;
  // Asked after the range, before the writable style is taken; null for none.
  CheckInteger furtherCheck;
  // The property read and written (the flag's, for an on/off flag folded with an amount), its
  // mask, and the amount's property, scale and form.
  int number;
  OdUInt32 mask;
  int amountNumber;
  double scale;
  bool real;
  // Values mapped through a table: `stored[v]` is written for v, and a stored value reads as
  // its place in `readings` (0 when it is not there).
  const OdInt32* stored;
  const OdInt32* readings;
  int mappedCount;
};

// A flag bit of a flags property, 0 or 1.
OdInt64 readBit(const IntegerRow& row, const OdDbVisualStyle* s) {
  return flagOn(s, row.number, row.mask) ? 1 : 0;
}
void writeBit(const IntegerRow& row, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitFlag(prop(row.number), row.mask, v == 1);
}

// An on/off flag and an amount folded into one signed number: negative while the flag is off.
OdInt64 readSignedAmount(const IntegerRow& row, const OdDbVisualStyle* s) {
  // Rounding comes before the sign: a stored 12.5 at scale 1 is 13 with the flag on and -13 with
  // it off, where rounding -12.5 would give -12.
  const OdInt64 amount = row.real ? roundHalfUp(styleRealOf(s, row.amountNumber) * row.scale)
                                  : OdInt64(intOf(s, row.amountNumber));
  return flagOn(s, row.number, row.mask) ? amount : -amount;
}
void writeSignedAmount(const IntegerRow& row, OdDbVisualStyle* s, OdInt16 v) {
  // Zero clears the flag just as a negative value does, and the magnitude is stored either way.
  // VSFACEOPACITY -60 clears bit 0x1 and stores 60 / 100 = 0.6, which reads back as -60.
  s->setTraitFlag(prop(row.number), row.mask, v > 0);
  const OdInt16 magnitude = OdInt16(v < 0 ? -v : v);
  if (row.real)
    s->setTraitDouble(prop(row.amountNumber), double(magnitude) / row.scale);
  else
    s->setTraitInt(prop(row.amountNumber), magnitude);
}

OdInt64 readMapped(const IntegerRow& row, const OdDbVisualStyle* s) {
  const OdInt32 value = intOf(s, row.number);
  for (int i = 0; i < row.mappedCount; ++i)
    if (row.readings[i] == value) return OdInt64(i);
  return OdInt64(0);
}
void writeMapped(const IntegerRow& row, OdDbVisualStyle* s, OdInt16 v) {
  // No bounds check is made here: `mapped` sets the range to 0 to N - 1, and `setInteger` enforces
  // it before the call.
  s->setTraitInt(prop(row.number), row.stored[std::size_t(v)]);
}

// A property's integer as it stands.
OdInt64 readPlain(const IntegerRow& row, const OdDbVisualStyle* s) {
  return OdInt64(intOf(s, row.number));
}
void writePlain(const IntegerRow& row, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitInt(prop(row.number), v);
}

OdInt64 readEdgeSmooth(const IntegerRow&, const OdDbVisualStyle* s) {
  return OdInt64(roundHalfUp(styleRealOf(s, kPropCreaseAngle)));
}
void writeEdgeSmooth(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitDouble(prop(kPropCreaseAngle), double(v));
}

OdInt64 faceStyleReading(const IntegerRow&, const OdDbVisualStyle* s) {
  switch (intOf(s, kPropFaceStyle)) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}
void writeFaceStyle(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  static const OdInt32 kStored[] = {0, 2, 3};
  s->setTraitInt(prop(kPropFaceStyle), kStored[v]);
}

OdInt64 readHaloGap(const IntegerRow&, const OdDbVisualStyle* s) {
  return flagOn(s, kPropEdgeModifiers, 0x10) ? OdInt64(intOf(s, kPropHaloGap)) : OdInt64(0);
}
void writeHaloGap(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitFlag(prop(kPropEdgeModifiers), 0x10, v > 0);
  s->setTraitInt(prop(kPropHaloGap), v);
}

OdInt64 readMaterialMode(const IntegerRow&, const OdDbVisualStyle* s) {
  // 0x8 counts only together with 0x4: 0x4 alone reads 1, both read 2, and 0x8 alone reads 0.
  const bool four = flagOn(s, kPropDisplayFlags, 0x4), eight = flagOn(s, kPropDisplayFlags, 0x8);
  return OdInt64(four && eight ? 2 : four ? 1 : 0);
}
void writeMaterialMode(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitFlag(prop(kPropDisplayFlags), 0x4, v >= 1);
  s->setTraitFlag(prop(kPropDisplayFlags), 0x8, v == 2);
}

OdInt64 readShadows(const IntegerRow&, const OdDbVisualStyle* s) {
  return OdInt64(std::min<OdInt32>(intOf(s, kPropShadowType), 2));
}

// The obscured (occluded) edges and their linetype also set the faces up for them.
OdInt64 readObscuredEdges(const IntegerRow&, const OdDbVisualStyle* s) {
  return flagOn(s, kPropEdgeStyle, 0x4) ? 1 : 0;
}
void writeObscuredEdges(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  // Set before the faces are adjusted, because for v = 1 the adjustment reads this very bit and
  // would do nothing if it were still off.
  s->setTraitFlag(prop(kPropEdgeStyle), 0x4, v == 1);
  adjustFacesForObscuredEdges(v == 0, s);
}
void writeObscuredLinetype(const IntegerRow&, OdDbVisualStyle* s, OdInt16 v) {
  s->setTraitInt(prop(kPropObscuredLinetype), v);
  // Linetype 1 asks for the way back, which acts only while the obscured edges are on; 2 to 11 ask
  // for the setup.
  adjustFacesForObscuredEdges(v != 1, s);
}

OdInt16 readingOf(OdDbDatabase* db, const OdChar* name) {
  // Asks the variable's getter and not the property, so that a face style stored as 1 counts as 0
  // in the checks below.
  return odSysVarInt16(odSysVarInfo(OdString(name))->getter(db).get());
}
// This and `facesNeedEdges` keep the two variables from both being set to 0. Each looks at the
// other variable alone, not at the new value, so while VSFACESTYLE reads 0 any change of VSEDGES
// is refused, 1 to 2 included.
void edgesNeedFaces(OdDbDatabase* db) {
  if (readingOf(db, u"VSFACESTYLE") == 0) throw makeInvalidSysvarValueError(OdString(u"VSEDGES"));
}
void facesNeedEdges(OdDbDatabase* db) {
  if (readingOf(db, u"VSEDGES") == 0) throw makeInvalidSysvarValueError(OdString(u"VSFACESTYLE"));
}

// The two tables differ in their first entry: 0 is written as 1, while -1 is a value the variable
// does not write, so stored 0, 1 and 2 all drop through to the reading 0. Stored 4 is at place 2
// and reads as 2.
constexpr OdInt32 kFaceColorStored[] = {1, 3, 4, 5};
constexpr OdInt32 kFaceColorReadings[] = {-1, 3, 4, 5};
constexpr OdInt32 kLightingStored[] = {1, 2, 3};
constexpr OdInt32 kLightingReadings[] = {-1, 2, 3};

constexpr IntegerRow bit(const OdChar* name, int number, OdUInt32 mask) {
  return {name, 0, 1, readBit, writeBit, nullptr, number, mask, 0, 1.0, false, nullptr, nullptr, 0};
}
constexpr IntegerRow signedAmount(const OdChar* name, OdInt16 limit, int flagNumber, OdUInt32 mask,
                                  int amountNumber, double scale, bool real) {
  return {name,
          OdInt16(-limit),
          limit,
          readSignedAmount,
          writeSignedAmount,
          nullptr,
          flagNumber,
          mask,
          amountNumber,
          scale,
          real,
          nullptr,
          nullptr,
          0};
}
template <int N>
constexpr IntegerRow mapped(const OdChar* name, int number, const OdInt32 (&stored)[N],
                            const OdInt32 (&readings)[N]) {
  return {name, 0,   OdInt16(N - 1), readMapped, writeMapped, nullptr, number, 0,
          0,    1.0, false,          stored,     readings,    N};
}
// `number` may be left out only for callbacks that name their property themselves. With
// `readPlain` or `writePlain` the default of 0 would mean the face style, property 0.
constexpr IntegerRow plain(const OdChar* name, OdInt16 lower, OdInt16 upper, ReadInteger read,
                           WriteInteger write, CheckInteger check = nullptr, int number = 0) {
  return {name, lower, upper, read, write, check, number, 0, 0, 1.0, false, nullptr, nullptr, 0};
}

// VSEDGELEX and VSEDGEOVERHANG are two names for one setting, as are the OBSCURED and OCCLUDED
// names, so a value set through one is read through the other.
constexpr IntegerRow kIntegerRows[] = {
    bit(u"VSBACKGROUNDS", kPropDisplayFlags, 0x1),
    signedAmount(u"VSEDGEJITTER", 3, kPropEdgeModifiers, 0x2, kPropEdgeJitter, 1.0, false),
    signedAmount(u"VSEDGELEX", 100, kPropEdgeModifiers, 0x1, kPropEdgeOverhang, 1.0, false),
    signedAmount(u"VSEDGEOVERHANG", 100, kPropEdgeModifiers, 0x1, kPropEdgeOverhang, 1.0, false),
    plain(u"VSEDGES", 0, 2, readPlain, writePlain, edgesNeedFaces, kPropEdgeModel),
    plain(u"VSEDGESMOOTH", 0, 180, readEdgeSmooth, writeEdgeSmooth),
    mapped(u"VSFACECOLORMODE", kPropFaceColorMode, kFaceColorStored, kFaceColorReadings),
    signedAmount(u"VSFACEHIGHLIGHT", 100, kPropFaceFlags, 0x2, kPropFaceHighlight, 1.0, true),
    signedAmount(u"VSFACEOPACITY", 100, kPropFaceFlags, 0x1, kPropFaceOpacity, 100.0, true),
    plain(u"VSFACESTYLE", 0, 2, faceStyleReading, writeFaceStyle, facesNeedEdges),
    plain(u"VSHALOGAP", 0, 100, readHaloGap, writeHaloGap),
    bit(u"VSINTERSECTIONEDGES", kPropEdgeStyle, 0x8),
    plain(u"VSINTERSECTIONLTYPE", 1, 11, readPlain, writePlain, nullptr, kPropIntersectionLinetype),
    bit(u"VSISOONTOP", kPropEdgeModifiers, 0x40),
    mapped(u"VSLIGHTINGQUALITY", kPropLightingQuality, kLightingStored, kLightingReadings),
    plain(u"VSMATERIALMODE", 0, 2, readMaterialMode, writeMaterialMode),
    plain(u"VSOBSCUREDEDGES", 0, 1, readObscuredEdges, writeObscuredEdges),
    plain(u"VSOCCLUDEDEDGES", 0, 1, readObscuredEdges, writeObscuredEdges),
    plain(u"VSOBSCUREDLTYPE", 1, 11, readPlain, writeObscuredLinetype, nullptr,
          kPropObscuredLinetype),
    plain(u"VSOCCLUDEDLTYPE", 1, 11, readPlain, writeObscuredLinetype, nullptr,
          kPropObscuredLinetype),
    plain(u"VSSHADOWS", 0, 2, readShadows, writePlain, nullptr, kPropShadowType),
    bit(u"VSSILHEDGES", kPropEdgeStyle, 0x2),
    plain(u"VSSILHWIDTH", 1, 25, readPlain, writePlain, nullptr, kPropSilhouetteWidth),
};

OdResBufPtr integerValue(const IntegerRow& row, OdDbDatabase* db) {
  if (!db) return OdResBufPtr();
  OdDbVisualStylePtr style = odActiveViewportVisualStyle(db);
  return int16Buffer(row.read(row, style.get()));
}

// The common shape (OdDbSysVarShape.h) of an integer that checks its range inside its store,
// after the will-change notices.
void setInteger(const IntegerRow& row, OdDbDatabase* db, const OdResBuf* value) {
  if (!db) return;
  // The comparison is with the reading, so a value that shows as equal brings no notices and makes
  // no anonymous copy: VSEDGESMOOTH 45 over a stored 44.5 changes nothing.
  const OdResBufPtr current = integerValue(row, db);
  const OdInt16 now = odSysVarInt16(current.get());
  const OdInt16 next = odSysVarInt16(value);
  if (now == next) return;
  odSysVarChangeByName(db, OdString(row.name), [&] {
    const OdInt16 v = odSysVarInt16(value);
    if (v < row.lower || v > row.upper)
      throw makeInvalidSysvarIntRangeError(OdString(row.name), row.lower, row.upper);
    if (row.furtherCheck) row.furtherCheck(db);
    // Comes after both checks because it can add a copy to the dictionary and switch the viewport
    // to it; a refused value leaves both untouched.
    OdDbVisualStylePtr style = odWritableActiveViewportVisualStyle(db);
    row.write(row, style.get(), v);
  });
}

void putInteger(const IntegerRow& row) {
  // Only the address goes into the two lambdas, so the row has to outlive the registration, as the
  // static table does.
  const IntegerRow* held = &row;
  odSysVarPut(
      OdString::fromLiteral(row.name), [held](OdDbDatabase* db) { return integerValue(*held, db); },
      [held](OdDbDatabase* db, const OdResBuf* value) { setInteger(*held, db, value); });
}

using WriteColor = std::function<void(OdDbVisualStyle*, const OdCmColor&)>;

// `name` is captured as a bare pointer, so it has to be a literal or live as long as the
// registration.
void putColor(const OdChar* name, std::function<OdString(const OdDbVisualStyle*)> read,
              WriteColor write) {
  const Getter getter = [read](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    OdDbVisualStylePtr style = odActiveViewportVisualStyle(db);
    return textBuffer(read(style.get()));
  };
  odSysVarPut(OdString(name), getter,
              shaped<OdString>(name, getter, textOf, same<OdString>, {},
                               [name, write](OdDbDatabase* db, const OdResBuf* value) {
                                 // Parsed before a writable style is asked for: text that is no
                                 // colour throws here, with no copy made.
                                 const OdCmColor color = odVisualStyleColorFromText(
                                     db, odSysVarString(value), OdString(name));
                                 OdDbVisualStylePtr style = odWritableActiveViewportVisualStyle(db);
                                 write(style.get(), color);
                               }));
}

void putObscuredColor(const OdChar* name) {
  putColor(
      name,
      [](const OdDbVisualStyle* s) {
        return odVisualStyleColorToText(colorOf(s, kPropObscuredColor));
      },
      [](OdDbVisualStyle* s, const OdCmColor& c) {
        s->setTraitColor(prop(kPropObscuredColor), &c);
        // A real colour sets the faces up; BYENTITY takes the way back. So "7" on a style with
        // face style 0 and colour mode 0 leaves them at 1 and 2.
        adjustFacesForObscuredEdges(c.colorMethodByte() != OdCmEntityColor::kNone, s);
      });
}

}  // namespace

// Answers whether the name belongs to this family; false means nothing was registered.
bool odRegisterVisualStyleSysVar(const OdString& name) {
  for (const IntegerRow& row : kIntegerRows) {
    if (name == row.name) {
      putInteger(row);
      return true;
    }
  }
  if (name == u"VSEDGECOLOR") {
    putColor(
        u"VSEDGECOLOR",
        [](const OdDbVisualStyle* s) {
          if (!flagOn(s, kPropEdgeModifiers, 0x8)) return OdString(u"BYENTITY");
          return odVisualStyleColorToText(colorOf(s, kPropEdgeColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) {
          // BYENTITY clears the bit and stores no colour; "1" sets the bit and stores index 1, so
          // bit and colour agree after a write.
          s->setTraitFlag(prop(kPropEdgeModifiers), 0x8,
                          c.colorMethodByte() != OdCmEntityColor::kNone);
          s->setTraitColor(prop(kPropEdgeColor), &c);
        });
  } else if (name == u"VSINTERSECTIONCOLOR") {
    putColor(
        u"VSINTERSECTIONCOLOR",
        [](const OdDbVisualStyle* s) {
          return odVisualStyleColorToText(colorOf(s, kPropIntersectionColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) {
          s->setTraitColor(prop(kPropIntersectionColor), &c);
        });
  } else if (name == u"VSMONOCOLOR") {
    putColor(
        u"VSMONOCOLOR",
        [](const OdDbVisualStyle* s) {
          return odVisualStyleColorToText(colorOf(s, kPropMonoColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) { s->setTraitColor(prop(kPropMonoColor), &c); });
  } else if (name == u"VSOBSCUREDCOLOR") {
    putObscuredColor(u"VSOBSCUREDCOLOR");
  } else if (name == u"VSOCCLUDEDCOLOR") {
    putObscuredColor(u"VSOCCLUDEDCOLOR");
  } else {
    return false;
  }
  return true;
}
