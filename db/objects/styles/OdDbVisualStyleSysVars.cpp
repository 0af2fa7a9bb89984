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
  const double floor = std::floor(value);
  return OdInt16(value - floor >= 0.5 ? floor + 1.0 : floor);
}

void adjustFacesForObscuredEdges(bool flag, OdDbVisualStyle* style) {
  if (flag) {
    if (intOf(style, kPropFaceStyle) == 0) style->setTraitInt(prop(kPropFaceStyle), 1);
    if (intOf(style, kPropFaceColorMode) == 0) style->setTraitInt(prop(kPropFaceColorMode), 2);
    return;
  }
  if (!flagOn(style, kPropEdgeStyle, 0x4)) return;
  if (intOf(style, kPropFaceStyle) == 1 && intOf(style, kPropEdgeModel) != 0)
    style->setTraitInt(prop(kPropFaceStyle), 0);
  if (intOf(style, kPropFaceColorMode) == 2) style->setTraitInt(prop(kPropFaceColorMode), 1);
}

}  // namespace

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

bool odIsAnonymousVisualStyle(const OdDbVisualStyle* style) {
  const OdDbObjectId owner = style->owningObjectId();
  if (owner.isNull()) throw OdError(eInvalidOwnerObject);
  OdDbObjectPtr object = owner.openReferencedOrThrow();
  const auto* dictionary = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!dictionary) throw OdError(eInvalidOwnerObject);
  const OdString key = dictionary->nameAt(style->selfId());
  return !key.isEmpty() && key[0] == u'*';
}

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
  const OdDbObjectId copyId =
      static_cast<OdDbDictionary*>(dictionary.get())->setAt(OdString(u"*"), copy.get());
  setViewportStyleId(viewport.get(), copyId);
  copy->setDescription(OdString(u"*"));
  const OdInt32 wasType = copy->styleType();
  copy->setStyleType(10);
  if (wasType == 4) {
    copy->setTraitInt(prop(kPropFaceStyle), 2);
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
  if (color.isByLayer()) throw makeInvalidSysvarValueError(variable);
  return color;
}

namespace {

// ---- the family's rows ----

using ReadStyle = std::function<OdInt64(const OdDbVisualStyle*)>;
using WriteStyle = std::function<void(OdDbVisualStyle*, OdInt16)>;
using WriteColor = std::function<void(OdDbVisualStyle*, const OdCmColor&)>;

Getter styleGetter(ReadStyle read) {
  return [read](OdDbDatabase* db) -> OdResBufPtr {
    if (!db) return OdResBufPtr();
    OdDbVisualStylePtr style = odActiveViewportVisualStyle(db);
    return int16Buffer(read(style.get()));
  };
}

// The integer variables: the range and any further check before the writable style is taken,
// after the will-change notices.
void putInteger(const OdChar* name, OdInt16 lower, OdInt16 upper, ReadStyle read, WriteStyle write,
                std::function<void(OdDbDatabase*)> furtherCheck = {}) {
  const Getter getter = styleGetter(read);
  odSysVarPut(OdString(name), getter,
              int16Setter(name, getter, [=](OdDbDatabase* db, const OdResBuf* value) {
                const OdInt16 v = odSysVarInt16(value);
                if (v < lower || v > upper)
                  throw makeInvalidSysvarIntRangeError(OdString(name), lower, upper);
                if (furtherCheck) furtherCheck(db);
                OdDbVisualStylePtr style = odWritableActiveViewportVisualStyle(db);
                write(style.get(), v);
              }));
}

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
                                 const OdCmColor color = odVisualStyleColorFromText(
                                     db, odSysVarString(value), OdString(name));
                                 OdDbVisualStylePtr style = odWritableActiveViewportVisualStyle(db);
                                 write(style.get(), color);
                               }));
}

// A flag bit of a flags property, 0 or 1.
void putBit(const OdChar* name, int number, OdUInt32 mask) {
  putInteger(
      name, 0, 1, [=](const OdDbVisualStyle* s) { return flagOn(s, number, mask) ? 1 : 0; },
      [=](OdDbVisualStyle* s, OdInt16 v) { s->setTraitFlag(prop(number), mask, v == 1); });
}

// An on/off flag and an amount folded into one signed number: negative while the flag is off.
void putSignedAmount(const OdChar* name, OdInt16 limit, int flagNumber, OdUInt32 mask,
                     int amountNumber, double scale, bool real) {
  putInteger(
      name, OdInt16(-limit), limit,
      [=](const OdDbVisualStyle* s) {
        const OdInt64 amount =
            real ? roundHalfUp(styleRealOf(s, amountNumber) * scale) : OdInt64(intOf(s, amountNumber));
        return flagOn(s, flagNumber, mask) ? amount : -amount;
      },
      [=](OdDbVisualStyle* s, OdInt16 v) {
        s->setTraitFlag(prop(flagNumber), mask, v > 0);
        const OdInt16 magnitude = OdInt16(v < 0 ? -v : v);
        if (real)
          s->setTraitDouble(prop(amountNumber), double(magnitude) / scale);
        else
          s->setTraitInt(prop(amountNumber), magnitude);
      });
}

// Values mapped through a table: `stored[v]` is written for v, and a stored value reads as its
// place in `read` (0 when it is not there).
void putMapped(const OdChar* name, int number, std::vector<OdInt32> stored,
               std::vector<OdInt32> read) {
  putInteger(
      name, 0, OdInt16(stored.size() - 1),
      [=](const OdDbVisualStyle* s) {
        const OdInt32 value = intOf(s, number);
        for (std::size_t i = 0; i < read.size(); ++i)
          if (read[i] == value) return OdInt64(i);
        return OdInt64(0);
      },
      [=](OdDbVisualStyle* s, OdInt16 v) { s->setTraitInt(prop(number), stored[std::size_t(v)]); });
}

void putObscured(const OdString& name) {
  const OdChar* n = name == u"VSOBSCUREDCOLOR"   ? u"VSOBSCUREDCOLOR"
                    : name == u"VSOCCLUDEDCOLOR" ? u"VSOCCLUDEDCOLOR"
                    : name == u"VSOBSCUREDEDGES" ? u"VSOBSCUREDEDGES"
                    : name == u"VSOCCLUDEDEDGES" ? u"VSOCCLUDEDEDGES"
                    : name == u"VSOBSCUREDLTYPE" ? u"VSOBSCUREDLTYPE"
                                                 : u"VSOCCLUDEDLTYPE";
  if (name.right(5) == u"COLOR") {
    putColor(
        n,
        [](const OdDbVisualStyle* s) {
          return odVisualStyleColorToText(colorOf(s, kPropObscuredColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) {
          s->setTraitColor(prop(kPropObscuredColor), &c);
          adjustFacesForObscuredEdges(c.colorMethodByte() != OdCmEntityColor::kNone, s);
        });
  } else if (name.right(5) == u"EDGES") {
    putInteger(
        n, 0, 1, [](const OdDbVisualStyle* s) { return flagOn(s, kPropEdgeStyle, 0x4) ? 1 : 0; },
        [](OdDbVisualStyle* s, OdInt16 v) {
          s->setTraitFlag(prop(kPropEdgeStyle), 0x4, v == 1);
          adjustFacesForObscuredEdges(v == 0, s);
        });
  } else {
    putInteger(
        n, 1, 11, [](const OdDbVisualStyle* s) { return OdInt64(intOf(s, kPropObscuredLinetype)); },
        [](OdDbVisualStyle* s, OdInt16 v) {
          s->setTraitInt(prop(kPropObscuredLinetype), v);
          adjustFacesForObscuredEdges(v != 1, s);
        });
  }
}

OdInt64 faceStyleReading(const OdDbVisualStyle* s) {
  switch (intOf(s, kPropFaceStyle)) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

OdInt16 readingOf(OdDbDatabase* db, const OdChar* name) {
  return odSysVarInt16(odSysVarInfo(OdString(name))->getter(db).get());
}

}  // namespace

bool odRegisterVisualStyleSysVar(const OdString& name) {
  if (name == u"VSBACKGROUNDS") {
    putBit(u"VSBACKGROUNDS", kPropDisplayFlags, 0x1);
  } else if (name == u"VSEDGECOLOR") {
    putColor(
        u"VSEDGECOLOR",
        [](const OdDbVisualStyle* s) {
          if (!flagOn(s, kPropEdgeModifiers, 0x8)) return OdString(u"BYENTITY");
          return odVisualStyleColorToText(colorOf(s, kPropEdgeColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) {
          s->setTraitFlag(prop(kPropEdgeModifiers), 0x8,
                          c.colorMethodByte() != OdCmEntityColor::kNone);
          s->setTraitColor(prop(kPropEdgeColor), &c);
        });
  } else if (name == u"VSEDGEJITTER") {
    putSignedAmount(u"VSEDGEJITTER", 3, kPropEdgeModifiers, 0x2, kPropEdgeJitter, 1.0, false);
  } else if (name == u"VSEDGELEX") {
    putSignedAmount(u"VSEDGELEX", 100, kPropEdgeModifiers, 0x1, kPropEdgeOverhang, 1.0, false);
  } else if (name == u"VSEDGEOVERHANG") {
    putSignedAmount(u"VSEDGEOVERHANG", 100, kPropEdgeModifiers, 0x1, kPropEdgeOverhang, 1.0, false);
  } else if (name == u"VSEDGES") {
    putInteger(
        u"VSEDGES", 0, 2,
        [](const OdDbVisualStyle* s) { return OdInt64(intOf(s, kPropEdgeModel)); },
        [](OdDbVisualStyle* s, OdInt16 v) { s->setTraitInt(prop(kPropEdgeModel), v); },
        [](OdDbDatabase* db) {
          if (readingOf(db, u"VSFACESTYLE") == 0)
            throw makeInvalidSysvarValueError(OdString(u"VSEDGES"));
        });
  } else if (name == u"VSEDGESMOOTH") {
    putInteger(
        u"VSEDGESMOOTH", 0, 180,
        [](const OdDbVisualStyle* s) { return OdInt64(roundHalfUp(styleRealOf(s, kPropCreaseAngle))); },
        [](OdDbVisualStyle* s, OdInt16 v) {
          s->setTraitDouble(prop(kPropCreaseAngle), double(v));
        });
  } else if (name == u"VSFACECOLORMODE") {
    putMapped(u"VSFACECOLORMODE", kPropFaceColorMode, {1, 3, 4, 5}, {-1, 3, 4, 5});
  } else if (name == u"VSFACEHIGHLIGHT") {
    putSignedAmount(u"VSFACEHIGHLIGHT", 100, kPropFaceFlags, 0x2, kPropFaceHighlight, 1.0, true);
  } else if (name == u"VSFACEOPACITY") {
    putSignedAmount(u"VSFACEOPACITY", 100, kPropFaceFlags, 0x1, kPropFaceOpacity, 100.0, true);
  } else if (name == u"VSFACESTYLE") {
    putInteger(
        u"VSFACESTYLE", 0, 2, faceStyleReading,
        [](OdDbVisualStyle* s, OdInt16 v) {
          static const OdInt32 kStored[] = {0, 2, 3};
          s->setTraitInt(prop(kPropFaceStyle), kStored[v]);
        },
        [](OdDbDatabase* db) {
          if (readingOf(db, u"VSEDGES") == 0)
            throw makeInvalidSysvarValueError(OdString(u"VSFACESTYLE"));
        });
  } else if (name == u"VSHALOGAP") {
    putInteger(
        u"VSHALOGAP", 0, 100,
        [](const OdDbVisualStyle* s) {
          return flagOn(s, kPropEdgeModifiers, 0x10) ? OdInt64(intOf(s, kPropHaloGap)) : OdInt64(0);
        },
        [](OdDbVisualStyle* s, OdInt16 v) {
          s->setTraitFlag(prop(kPropEdgeModifiers), 0x10, v > 0);
          s->setTraitInt(prop(kPropHaloGap), v);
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
  } else if (name == u"VSINTERSECTIONEDGES") {
    putBit(u"VSINTERSECTIONEDGES", kPropEdgeStyle, 0x8);
  } else if (name == u"VSINTERSECTIONLTYPE") {
    putInteger(
        u"VSINTERSECTIONLTYPE", 1, 11,
        [](const OdDbVisualStyle* s) { return OdInt64(intOf(s, kPropIntersectionLinetype)); },
        [](OdDbVisualStyle* s, OdInt16 v) { s->setTraitInt(prop(kPropIntersectionLinetype), v); });
  } else if (name == u"VSISOONTOP") {
    putBit(u"VSISOONTOP", kPropEdgeModifiers, 0x40);
  } else if (name == u"VSLIGHTINGQUALITY") {
    putMapped(u"VSLIGHTINGQUALITY", kPropLightingQuality, {1, 2, 3}, {-1, 2, 3});
  } else if (name == u"VSMATERIALMODE") {
    putInteger(
        u"VSMATERIALMODE", 0, 2,
        [](const OdDbVisualStyle* s) {
          const bool four = flagOn(s, kPropDisplayFlags, 0x4),
                     eight = flagOn(s, kPropDisplayFlags, 0x8);
          return OdInt64(four && eight ? 2 : four ? 1 : 0);
        },
        [](OdDbVisualStyle* s, OdInt16 v) {
          s->setTraitFlag(prop(kPropDisplayFlags), 0x4, v >= 1);
          s->setTraitFlag(prop(kPropDisplayFlags), 0x8, v == 2);
        });
  } else if (name == u"VSMONOCOLOR") {
    putColor(
        u"VSMONOCOLOR",
        [](const OdDbVisualStyle* s) {
          return odVisualStyleColorToText(colorOf(s, kPropMonoColor));
        },
        [](OdDbVisualStyle* s, const OdCmColor& c) { s->setTraitColor(prop(kPropMonoColor), &c); });
  } else if (name.left(10) == u"VSOBSCURED" || name.left(10) == u"VSOCCLUDED") {
    putObscured(name);
  } else if (name == u"VSSHADOWS") {
    putInteger(
        u"VSSHADOWS", 0, 2,
        [](const OdDbVisualStyle* s) {
          return OdInt64(std::min<OdInt32>(intOf(s, kPropShadowType), 2));
        },
        [](OdDbVisualStyle* s, OdInt16 v) { s->setTraitInt(prop(kPropShadowType), v); });
  } else if (name == u"VSSILHEDGES") {
    putBit(u"VSSILHEDGES", kPropEdgeStyle, 0x2);
  } else if (name == u"VSSILHWIDTH") {
    putInteger(
        u"VSSILHWIDTH", 1, 25,
        [](const OdDbVisualStyle* s) { return OdInt64(intOf(s, kPropSilhouetteWidth)); },
        [](OdDbVisualStyle* s, OdInt16 v) { s->setTraitInt(prop(kPropSilhouetteWidth), v); });
  } else {
    return false;
  }
  return true;
}
