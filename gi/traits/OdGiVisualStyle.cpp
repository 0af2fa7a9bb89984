/*
 * Implements the parts of a visual style that do not depend on how an implementation stores its
 * properties. The typed setters wrap their argument in a variant and hand it to the virtual
 * setTrait, which does the storing. The flag methods read and rewrite a whole integer property
 * through trait and setTraitInt. Whole-style copy and comparison walk the property indices, while
 * the odCopy functions go through the face, edge and display interfaces instead.
 */
#include "gi/traits/OdGiVisualStyle.h"
#include <algorithm>
#include <array>
#include <cmath>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiFaceStyle, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiEdgeStyle, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDisplayStyle, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiVisualStyle, OdRxObject)

using namespace OdGiVisualStyleProperties;

namespace {
constexpr OdGiVariant::VariantType B = OdGiVariant::kBoolean;
constexpr OdGiVariant::VariantType I = OdGiVariant::kInt;
constexpr OdGiVariant::VariantType D = OdGiVariant::kDouble;
constexpr OdGiVariant::VariantType C = OdGiVariant::kColor;
constexpr OdGiVariant::VariantType S = OdGiVariant::kString;
// Indexed by property number, ten to a row, so the order must follow the Property enum. Index 13,
// the crease angle, is the fourth entry of the second row: D. A missing entry would still compile
// and shift the types after it.
constexpr std::array<OdGiVariant::VariantType, kPropertyCount> kValueTypes = {
    I, I, I, I, D, D, C, I, I, C,  //
    C, I, I, D, I, C, D, I, I, I,  //
    C, I, I, I, B, I, D, I, B, B,  //
    B, B, B, B, B, B, B, I, D, D,  //
    I, C, I, I, C, B, I, I, I, B,  //
    I, C, D, I, S, B, D, D};

void requireValidIndex(int property) {
  if (!validIndex(property)) throw OdError(eInvalidInput);
}

bool takesFlags(int property) {
  return property == kFaceModifiers || property == kEdgeStyles || property == kEdgeModifiers ||
         property == kDisplayStyles || property == kDisplayShadowType;
}

OdUInt8 colorByte(double component) {
  // Clamping first keeps the result within a byte: 0.5 gives 127.5 and rounds to 128, and 1.7
  // gives 255.
  return OdUInt8(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}
}  // namespace

OdGiVariant::VariantType odVisualStylePropertyValueType(int property) {
  // Must come before the table access, which does no bounds check of its own.
  requireValidIndex(property);
  return kValueTypes[std::size_t(property)];
}

// The typed setters go through a value that needs no registered class, so a style works before
// the variant class is registered.
bool OdGiVisualStyle::setTraitString(Property p, const OdString& value, Operation op) {
  // The variant lives on the stack and is gone on return, so an implementation of setTrait has to
  // copy the value rather than keep the pointer. The same holds for the other typed setters.
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignString(value);
  return setTrait(p, &variant, op);
}

bool OdGiVisualStyle::setTraitColor(Property p, const OdCmEntityColor& value, Operation op) {
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignColor(value);
  return setTrait(p, &variant, op);
}

bool OdGiVisualStyle::setTraitRgb(Property p, double red, double green, double blue, Operation op) {
  return setTraitColor(p, OdCmEntityColor(colorByte(red), colorByte(green), colorByte(blue)), op);
}

bool OdGiVisualStyle::setTraitDouble(Property p, double value, Operation op) {
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignDouble(value);
  return setTrait(p, &variant, op);
}

bool OdGiVisualStyle::setTraitBool(Property p, bool value, Operation op) {
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignBool(value);
  return setTrait(p, &variant, op);
}

bool OdGiVisualStyle::setTraitInt(Property p, OdInt32 value, Operation op) {
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignInt(value);
  return setTrait(p, &variant, op);
}

bool OdGiVisualStyle::setTraitFlag(Property p, OdUInt32 flags, bool on) {
  requireValidIndex(p);
  // An unsuitable property answers false, but an index out of range has already thrown above.
  if (kValueTypes[std::size_t(p)] != OdGiVariant::kInt || !takesFlags(p)) return false;
  Operation op = kInvalidOperation;
  // The operation is read along with the value and written back with it; otherwise the default
  // kSet would replace, say, kInherit whenever a flag changes.
  const OdGiVariantPtr current = trait(p, &op);
  const OdUInt32 value = OdUInt32(current->asInt());
  // Other bits survive: with a value of 5, switching flag 4 off stores 1, and switching flag 8 on
  // stores 13.
  return setTraitInt(p, OdInt32(on ? (value | flags) : (value & ~flags)), op);
}

bool OdGiVisualStyle::traitFlag(Property p, OdUInt32 flags) const {
  requireValidIndex(p);
  if (kValueTypes[std::size_t(p)] != OdGiVariant::kInt || !takesFlags(p)) return false;
  // True as soon as one of the given bits is set: a value of 4 tested with flags 12 answers true.
  return (OdUInt32(trait(p)->asInt()) & flags) != 0;
}

void OdGiVisualStyle::copyPropertiesFrom(const OdGiVisualStyle& other) {
  // Has to precede the loop, because applying a predefined type writes properties of its own,
  // which the loop then overwrites with the source's.
  configureForType(other.type());
  for (int i = 0; i < kPropertyCount; ++i) {
    const Property p = Property(i);
    Operation op = kInvalidOperation;
    const OdGiVariantPtr value = other.trait(p, &op);
    setTrait(p, value.get(), op);
  }
}

bool OdGiVisualStyle::samePropertiesAs(const OdGiVisualStyle& other) const {
  if (type() != other.type()) return false;
  for (int i = 0; i < kPropertyCount; ++i) {
    const Property p = Property(i);
    Operation mine = kInvalidOperation;
    Operation theirs = kInvalidOperation;
    const OdGiVariantPtr a = trait(p, &mine);
    const OdGiVariantPtr b = other.trait(p, &theirs);
    // Operations count as well: equal values stored with kInherit and kSet make the styles differ.
    // The edge style's apply value lies outside the properties, so it is neither compared here nor
    // copied above.
    if (!a->isEqualTo(*b) || mine != theirs) return false;
  }
  return true;
}

void odCopyFaceStyle(const OdGiFaceStyle& from, OdGiFaceStyle& to) {
  to.setLightingModel(from.lightingModel());
  to.setLightingQuality(from.lightingQuality());
  to.setFaceColorMode(from.faceColorMode());
  // Passing false keeps the setters from adding modifier bits, or, for the mono colour, from
  // turning the colour mode written above into 3. This interface exposes no operation codes, so
  // only values are carried over.
  to.setOpacityLevel(from.opacityLevel(), false);
  to.setSpecularAmount(from.specularAmount(), false);
  to.setMonoColor(from.monoColor(), false);
  to.setFaceModifiers(from.faceModifiers());
}

void odCopyEdgeStyle(const OdGiEdgeStyle& from, OdGiEdgeStyle& to) {
  to.setEdgeModel(from.edgeModel());
  to.setEdgeStyles(from.edgeStyles());
  to.setIntersectionColor(from.intersectionColor());
  to.setObscuredColor(from.obscuredColor());
  to.setObscuredLinetype(from.obscuredLinetype());
  to.setCreaseAngle(from.creaseAngle());
  to.setEdgeColor(from.edgeColor(), false);
  to.setOpacityLevel(from.opacityLevel(), false);
  to.setEdgeWidth(from.edgeWidth(), false);
  to.setOverhangAmount(from.overhangAmount(), false);
  to.setJitterAmount(from.jitterAmount(), false);
  to.setWiggleAmount(from.wiggleAmount(), false);
  to.setSilhouetteColor(from.silhouetteColor());
  to.setSilhouetteWidth(from.silhouetteWidth());
  to.setHaloGap(from.haloGap(), false);
  to.setIsolines(from.isolines());
  to.setHidePrecision(from.hidePrecision());
  to.setEdgeStyleApply(from.edgeStyleApply());
  to.setIntersectionLinetype(from.intersectionLinetype());
  // Written after the setters that can touch the modifier word, so the target ends with exactly
  // the source's bits.
  to.setEdgeModifiers(from.edgeModifiers());
}

void odCopyDisplayStyle(const OdGiDisplayStyle& from, OdGiDisplayStyle& to) {
  to.setDisplaySettings(from.displaySettings());
  to.setBrightness(from.brightness());
  to.setShadowType(from.shadowType());
}

bool odTryConfigureVisualStyleForType(OdGiVisualStyle& style, OdInt32 type) {
  try {
    odConfigureVisualStyleForType(style, type);
  } catch (const OdError&) {
    return false;
  }
  return true;
}
