// The predefined visual styles. Every builder writes a complete style through the style's own
// face, edge and display interfaces, so the same builders serve every implementation; what
// tells the types apart is a handful of values over one baseline and, for a few types, which
// operations stay set.
#include <array>
#include "gi/traits/OdGiVisualStyle.h"

using namespace OdGiVisualStyleProperties;

namespace {
// Raw colour words with the method in the high byte and the value in the rest. In kGrey128 the
// three low bytes are each 0x80, which is 128.
constexpr OdUInt32 kAci7 = 0xC3000007;
constexpr OdUInt32 kNoColor = 0xC8000000;
constexpr OdUInt32 kWhite = 0xC2FFFFFF;
constexpr OdUInt32 kGrey128 = 0xC2808080;

// Properties 0-27 and 53 as a builder writes them; the defaults are the construction defaults.
struct CoreValues {
  // Flag words are held complete, so a type that changes one has to repeat the baseline bits it
  // wants to keep.
  OdInt32 lightingMode = 2;
  OdInt32 lightingQuality = 2;
  OdInt32 colorMode = 0;
  OdInt32 faceModifiers = 0;
  double opacity = 0.6;
  double specular = 30.0;
  OdUInt32 monoColor = kWhite;
  OdInt32 edgeModel = 1;
  OdInt32 edgeStyles = 4;
  // Colours stay raw words here and become OdCmColorValue objects when they are written to a
  // style.
  OdUInt32 intersectionColor = kAci7;
  OdUInt32 obscuredColor = kNoColor;
  OdInt32 obscuredLinetype = 1;
  OdInt32 intersectionLinetype = 1;
  double creaseAngle = 1.0;
  OdInt32 edgeModifiers = 8;
  OdUInt32 edgeColor = kAci7;
  double edgeOpacity = 1.0;
  OdInt32 edgeWidth = 1;
  OdInt32 overhang = 6;
  OdInt32 jitter = 2;
  OdUInt32 silhouetteColor = kAci7;
  OdInt16 silhouetteWidth = 5;
  OdInt32 haloGap = 0;
  OdUInt16 isolines = 0;
  bool hidePrecision = false;
  OdInt32 displaySettings = 1;
  double brightness = 0.0;
  OdInt32 shadowType = 0;
  OdInt32 wiggle = 2;
  bool twoDimensional = false;       // the switch of the extended group
  bool specularAppliedLast = false;  // the realistic order: modifiers before the highlight
};

// Writes the face group with apply off except for one specular call, so the colour mode and
// modifiers come out as the values state. The two branches differ in when the modifier word is
// written.
void writeFace(OdGiFaceStyle& face, const CoreValues& v) {
  face.setLightingModel(v.lightingMode);
  face.setLightingQuality(v.lightingQuality);
  if (v.specularAppliedLast) {
    // The word has to come before the specular call. Writing 0 first and then applying the amount
    // ends with bit 2 set; in the reverse order the 0 would wipe that bit out.
    face.setFaceModifiers(v.faceModifiers);
    face.setOpacityLevel(v.opacity, false);
    face.setSpecularAmount(v.specular, true);
    face.setFaceColorMode(v.colorMode);
    // Apply is off so that the colour mode written just before is kept; with it on, a mode of 0
    // would become 3.
    face.setMonoColor(OdCmColorValue(v.monoColor), false);
    return;
  }
  face.setFaceColorMode(v.colorMode);
  face.setOpacityLevel(v.opacity, false);
  face.setSpecularAmount(v.specular, false);
  face.setMonoColor(OdCmColorValue(v.monoColor), false);
  // Assigns the whole word last, so whatever bits the style held before are gone and
  // v.faceModifiers alone decides.
  face.setFaceModifiers(v.faceModifiers);
}

// Writes the edge group in full. No earlier edge setting survives, which lets a style be
// configured again for a different type.
void writeEdge(OdGiEdgeStyle& edge, const CoreValues& v) {
  edge.setEdgeModel(v.edgeModel);
  edge.setEdgeStyles(v.edgeStyles);
  edge.setIntersectionColor(OdCmColorValue(v.intersectionColor));
  edge.setObscuredColor(OdCmColorValue(v.obscuredColor));
  edge.setObscuredLinetype(v.obscuredLinetype);
  edge.setCreaseAngle(v.creaseAngle);
  // The value setters below pass apply as false, so this word stays exactly as written: the 12 of
  // type 13 is still 12 at the end.
  edge.setEdgeModifiers(v.edgeModifiers);
  edge.setEdgeColor(OdCmColorValue(v.edgeColor), false);
  edge.setOpacityLevel(v.edgeOpacity, false);
  edge.setEdgeWidth(v.edgeWidth, false);
  edge.setOverhangAmount(v.overhang, false);
  edge.setJitterAmount(v.jitter, false);
  edge.setWiggleAmount(v.wiggle, false);
  edge.setSilhouetteColor(OdCmColorValue(v.silhouetteColor));
  edge.setSilhouetteWidth(v.silhouetteWidth);
  edge.setHaloGap(v.haloGap, false);
  edge.setIsolines(v.isolines);
  edge.setHidePrecision(v.hidePrecision);
  // CoreValues has no field for this number, so it is reset explicitly; otherwise a value from
  // earlier use of the style would remain.
  edge.setEdgeStyleApply(0);
  edge.setIntersectionLinetype(v.intersectionLinetype);
}

// Replaces the three display values. The settings word is assigned whole, so bits missing from v
// are cleared.
void writeDisplay(OdGiDisplayStyle& display, const CoreValues& v) {
  display.setDisplaySettings(v.displaySettings);
  display.setBrightness(v.brightness);
  display.setShadowType(v.shadowType);
}

// Properties 28-52 and 55-57; 54 (the stroke texture) is never written.
void writeExtended(OdGiVisualStyle& style, bool twoDimensional) {
  // The helpers fix the operation at kSet and cast a plain int to Property, which allows the loops
  // below to count through consecutive indices.
  const auto b = [&](int p, bool value) { style.setTraitBool(Property(p), value, kSet); };
  const auto i = [&](int p, OdInt32 value) { style.setTraitInt(Property(p), value, kSet); };
  const auto d = [&](int p, double value) { style.setTraitDouble(Property(p), value, kSet); };
  // This property and 30 are opposites: a two-dimensional type gets true here and false there, and
  // other types the reverse. Property 29 is true for both.
  b(kPost2010Prop28, twoDimensional);
  b(kPost2010Prop29, true);
  b(kPost2010Prop30, !twoDimensional);
  for (int p = kPost2010Prop31; p <= kPost2010Prop36; ++p) b(p, false);
  i(kPost2010Prop37, 50);
  d(kPost2010Prop38, 0.0);
  d(kPost2010Prop39, 1.0);
  i(kPost2010Prop40, 0);
  style.setTraitColor(kPost2010Prop41, OdCmEntityColor(0, 0, 0), kSet);
  i(kPost2010Prop42, 50);
  i(kPost2010Prop43, 3);
  style.setTraitColor(kPost2010Prop44, OdCmEntityColor(0, 0, 255), kSet);
  b(kPost2010Prop45, false);
  // Stops at 48 because 49 is a boolean; property 50 takes the same value in its own call.
  for (int p = kPost2010Prop46; p <= kPost2010Prop48; ++p) i(p, 50);
  b(kPost2010Prop49, false);
  i(kPost2010Prop50, 50);
  b(kPost2010Prop55, false);
  d(kPost2010Prop56, 1.0);
  d(kPost2010Prop57, 1.0);
  // These two are stored with kInherit, as in the style's constructor: the value is present but
  // not marked as set.
  style.setTraitColor(kPost2010Prop51, OdCmEntityColor(OdCmEntityColor::kByLayer), kInherit);
  style.setTraitDouble(kPost2010Prop52, 1.0, kInherit);
}

// Writes the complete style for one set of values. Type-specific operations are left to
// adjustOperations, which must run afterwards.
void build(OdGiVisualStyle& style, const CoreValues& v) {
  writeFace(style.faceStyle(), v);
  writeEdge(style.edgeStyle(), v);
  writeDisplay(style.displayStyle(), v);
  writeExtended(style, v.twoDimensional);
  // The group interfaces above do not touch operation codes, so this loop sets them. It brings
  // back kSet where an earlier type left inherit or disable. The extended properties received
  // their codes along with their values.
  for (int p = 0; p <= kDisplayShadowType; ++p) style.setTraitOperation(Property(p), kSet);
}

// Every operation `other`, except those of the properties `keep` selects, which become `kept`.
template <class Keep>
void setOperations(OdGiVisualStyle& style, Operation kept, Operation other, Keep keep) {
  // Covers every property, so the codes that build wrote are all replaced, including the two
  // inherited ones.
  for (int p = 0; p < kPropertyCount; ++p)
    style.setTraitOperation(Property(p), keep(p) ? kept : other);
}

// The values of each type over the baseline; false for the types that change nothing.
bool valuesOf(OdInt32 type, CoreValues& v) {
  // Expects v to hold the baseline, since each case assigns only what differs. Type 10 and numbers
  // outside 0 to 31 reach the default.
  switch (type) {
    // The display word 13 is 8 + 4 + 1, so it keeps the baseline bit 1 and adds two more. Edge
    // model 0 replaces the baseline 1.
    case 0:  // Flat
      v.lightingQuality = 1, v.colorMode = 1, v.faceModifiers = 2, v.edgeModel = 0;
      v.edgeStyles = 0, v.displaySettings = 13;
      return true;
    // Shares its face values with type 0. The edge model stays at the baseline 1, while the
    // modifier word is cleared and the edge colour set to none.
    case 1:  // FlatWithEdges
      v.lightingQuality = 1, v.colorMode = 1, v.faceModifiers = 2, v.edgeStyles = 0;
      v.edgeModifiers = 0, v.edgeColor = kNoColor, v.displaySettings = 13;
      return true;
    // Differs from type 0 in the face group by keeping the baseline lighting quality of 2.
    case 2:  // Gouraud
      v.colorMode = 1, v.faceModifiers = 2, v.edgeModel = 0, v.edgeStyles = 0;
      v.edgeModifiers = 0, v.displaySettings = 13;
      return true;
    case 3:  // GouraudWithEdges
      v.colorMode = 1, v.faceModifiers = 2, v.edgeStyles = 0, v.edgeModifiers = 0;
      v.edgeColor = kNoColor, v.displaySettings = 13;
      return true;
    // The one type that turns on the two-dimensional switch, which writeExtended turns into
    // properties 28 and 30.
    case 4:  // 2dWireframe
      v.lightingMode = 0, v.edgeModifiers = 0, v.edgeColor = kNoColor, v.twoDimensional = true;
      return true;
    // Same as type 4 apart from the switch and a silhouette width of 3 instead of 5.
    case 5:  // Wireframe
      v.lightingMode = 0, v.edgeModifiers = 0, v.edgeColor = kNoColor, v.silhouetteWidth = 3;
      return true;
    case 6:  // Hidden
      v.lightingMode = 1, v.colorMode = 2, v.edgeModel = 2, v.edgeStyles = 2;
      v.obscuredLinetype = 2, v.creaseAngle = 40.0, v.edgeModifiers = 0, v.edgeColor = kNoColor;
      v.silhouetteWidth = 3;
      return true;
    // Edge styles and modifiers are not mentioned, so they keep the baseline 4 and 8 even though
    // the edge model is 0.
    case 7:  // Basic
      v.lightingMode = 1, v.lightingQuality = 0, v.colorMode = 1, v.edgeModel = 0;
      return true;
    case 8:  // Realistic: the highlight, written last with apply on, leaves modifier bit 2
      v.lightingQuality = 3, v.faceModifiers = 0, v.specularAppliedLast = true;
      v.edgeModel = 0, v.edgeStyles = 0, v.edgeColor = kNoColor, v.silhouetteWidth = 3;
      v.displaySettings = 13;
      return true;
    case 9:  // Conceptual
      v.lightingMode = 3, v.edgeModel = 2, v.edgeStyles = 2, v.creaseAngle = 179.0;
      v.silhouetteWidth = 3;
      return true;
    // A single value changes, yet build still writes the entire baseline around it.
    case 11:  // Dim
      v.brightness = -50.0;
      return true;
    case 12:  // Brighten
      v.brightness = 50.0;
      return true;
    // 12 is the baseline 8 plus bit 4.
    case 13:  // Thicken
      v.edgeModifiers = 12;
      return true;
    case 14:  // Linepattern
      v.obscuredLinetype = 7, v.intersectionLinetype = 7;
      return true;
    // These types keep the baseline values but must still return true. A false would end the
    // configuration before build and adjustOperations, and it is the operations that set 17, 18,
    // 19, 22 and 31 apart.
    case 15:  // Facepattern
    case 17:
    case 18:
    case 19:
    case 22:  // EdgeColorOff
    case 31:
      return true;
    // The mode is set to 3 here because writeFace passes the mono colour with apply off and so
    // does not switch it.
    case 16:  // ColorChange
      v.colorMode = 3, v.monoColor = kGrey128, v.edgeColor = kGrey128;
      return true;
    // 10 is 8 + 2, and type 21 below uses 8 + 1. For both, adjustOperations then marks the
    // modifier property as disabled, so the word goes with a kDisable code.
    case 20:  // JitterOff
      v.edgeModifiers = 10;
      return true;
    case 21:  // OverhangOff
      v.edgeModifiers = 9;
      return true;
    case 23:  // Shades of Gray
      v.colorMode = 3, v.edgeModel = 2, v.edgeStyles = 2, v.obscuredColor = kAci7;
      v.creaseAngle = 40.0, v.silhouetteWidth = 3;
      return true;
    // Modifier word 11 is 8 + 2 + 1, the baseline bit together with the bits that types 20 and 21
    // use.
    case 24:  // Sketchy
      v.lightingMode = 1, v.colorMode = 2, v.edgeModel = 2, v.edgeStyles = 2;
      v.obscuredColor = kAci7, v.creaseAngle = 40.0, v.edgeModifiers = 11;
      v.silhouetteWidth = 6;
      return true;
    // Opacity is written with apply off, so the modifier word has to be given here along with the
    // level.
    case 25:  // X-Ray
      v.colorMode = 1, v.faceModifiers = 1, v.opacity = 0.5, v.edgeStyles = 0;
      v.silhouetteWidth = 3, v.displaySettings = 13;
      return true;
    // Edge styles 10 is 8 + 2, which drops the baseline bit 4. Display word 5 is 4 + 1.
    case 26:  // Shaded with edges
      v.colorMode = 1, v.faceModifiers = 2, v.edgeStyles = 10, v.obscuredLinetype = 2;
      v.edgeColor = kNoColor, v.silhouetteWidth = 3, v.displaySettings = 5;
      return true;
    case 27:  // Shaded
      v.colorMode = 1, v.faceModifiers = 2, v.edgeModel = 0, v.edgeColor = kNoColor;
      v.silhouetteColor = 0xC2787878, v.silhouetteWidth = 3, v.displaySettings = 5;
      return true;
    // Ends with the same values as type 8. There bit 2 comes from applying the specular amount;
    // here it is written directly in the modifier word.
    case 28:
    case 29:
    case 30:
      v.lightingQuality = 3, v.faceModifiers = 2, v.edgeModel = 0, v.edgeStyles = 0;
      v.edgeColor = kNoColor, v.silhouetteWidth = 3, v.displaySettings = 13;
      return true;
    // v is unchanged at this point, and the false tells the caller to leave the style alone.
    default:
      return false;
  }
}

// Must run after build, which sets the codes of the face, edge and display groups to kSet and
// would undo the changes made here. Values are not touched, so an inherited property still carries
// its baseline value.
void adjustOperations(OdGiVisualStyle& style, OdInt32 type) {
  switch (type) {
    // Keeps the face properties set, relying on their indices running from 0 to kFaceMonoColor.
    case 17:
      setOperations(style, kSet, kInherit, [](int p) { return p <= kFaceMonoColor; });
      break;
    // Wiggle is named separately because its index lies outside the contiguous edge range.
    case 18:
      setOperations(style, kSet, kInherit, [](int p) {
        return (p >= kEdgeModel && p <= kEdgeHidePrecision) || p == kEdgeWiggleAmount;
      });
      break;
    case 19:
      setOperations(style, kSet, kInherit,
                    [](int p) { return p >= kDisplayStyles && p <= kDisplayShadowType; });
      break;
    // The modifier property is disabled and the rest inherit. The three types share this step and
    // differ in the modifier word from valuesOf: 10, 9 and the baseline 8.
    case 20:
    case 21:
    case 22:
      setOperations(style, kDisable, kInherit, [](int p) { return p == kEdgeModifiers; });
      break;
    // Both operations are kInherit, so the predicate's answer makes no difference and every
    // property inherits.
    case 31:
      setOperations(style, kInherit, kInherit, [](int) { return false; });
      break;
    default:
      break;
  }
}

// The position is the type number, so the empty entries at 10 and 17 to 19 must stay to keep later
// names aligned. The last index is 27. If the size grows without new strings, the extra entries
// become null pointers.
constexpr std::array<const char16_t*, 28> kTypeNames = {u"Flat",
                                                        u"FlatWithEdges",
                                                        u"Gouraud",
                                                        u"GouraudWithEdges",
                                                        u"2dWireframe",
                                                        u"Wireframe",
                                                        u"Hidden",
                                                        u"Basic",
                                                        u"Realistic",
                                                        u"Conceptual",
                                                        u"",
                                                        u"Dim",
                                                        u"Brighten",
                                                        u"Thicken",
                                                        u"Linepattern",
                                                        u"Facepattern",
                                                        u"ColorChange",
                                                        u"",
                                                        u"",
                                                        u"",
                                                        u"JitterOff",
                                                        u"OverhangOff",
                                                        u"EdgeColorOff",
                                                        u"Shades of Gray",
                                                        u"Sketchy",
                                                        u"X-Ray",
                                                        u"Shaded with edges",
                                                        u"Shaded"};
}  // namespace

// Starts from fresh baseline values at each call, so nothing carries over between types. An
// unrecognised type returns before the first write. The type number is not stored in the style
// here; that is up to the caller.
void odConfigureVisualStyleForType(OdGiVisualStyle& style, OdInt32 type) {
  CoreValues values;
  if (!valuesOf(type, values)) return;
  build(style, values);
  adjustOperations(style, type);
}

// The range is checked before the cast, since a negative number would become a very large index.
// Types 28 to 31 can be configured but lie beyond the table, so they give an empty string, as do
// the blank entries.
OdString odVisualStyleTypeName(OdInt32 type) {
  if (type < 0 || type >= OdInt32(kTypeNames.size())) return OdString();
  return OdString(kTypeNames[std::size_t(type)]);
}
