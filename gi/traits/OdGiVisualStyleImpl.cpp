/*
 * Keeps a visual style as property values that can be reached by index or through three embedded
 * objects for face, edge and display settings. setTrait checks index and value type, store routes
 * the value to an embedded object or to the style's own slot, and trait follows the same routing
 * in reverse, so both switches must send a property to the same place. Beside each value stands an
 * operation code, which setTrait writes with the value and the typed setters of the embedded
 * objects leave alone. Apply arguments turn modifier bits on but do not turn them off.
 */
#include "gi/traits/OdGiVisualStyleImpl.h"
#include "platform/kernel/OdError.h"

// Each line supplies the definitions for what ODRX_DECLARE_MEMBERS declares in the class, so a new
// class in the header needs its own line here.
ODRX_CONS_DEFINE_MEMBERS(OdGiFaceStyleImpl, OdGiFaceStyle, OdGiFaceStyleImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiEdgeStyleImpl, OdGiEdgeStyle, OdGiEdgeStyleImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiDisplayStyleImpl, OdGiDisplayStyle, OdGiDisplayStyleImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGiVisualStyleImpl, OdGiVisualStyle, OdGiVisualStyleImpl)

using namespace OdGiVisualStyleProperties;

namespace {

// Returns the changed word and leaves the argument alone, so the caller has to assign the result.
// A flag with several bits has them all set or all cleared: word 8 with flag 2 on gives 10, and
// word 10 with flag 8 off gives 2.
OdInt32 withFlag(OdInt32 word, OdInt32 flag, bool on) {
  return on ? (word | flag) : (word & ~flag);
}

// Builds a colour defined by its method alone, for cases such as foreground or none where no
// components are needed.
OdCmColorValue methodColor(OdUInt8 method) {
  OdCmColorValue color;
  color.setColorMethod(method);
  return color;
}

// Builds a colour from explicit components, each in the range 0 to 255.
OdCmColorValue rgbColor(OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  OdCmColorValue color;
  color.assignRgb(red, green, blue);
  return color;
}

}  // namespace

// ---- face ----

OdGiFaceStyleImpl::OdGiFaceStyleImpl() : m_monoColor(rgbColor(255, 255, 255)) {}

// Changes the named bits and keeps the rest, unlike setFaceModifiers, which replaces the whole
// word.
void OdGiFaceStyleImpl::setFaceModifierFlag(OdInt32 flag, bool on) {
  m_modifiers = withFlag(m_modifiers, flag, on);
}

// The level is stored whether or not it is applied. With apply false the kOpacity bit keeps its
// present state, so switching opacity off takes setFaceModifierFlag or setFaceModifiers.
void OdGiFaceStyleImpl::setOpacityLevel(double level, bool apply) {
  m_opacity = level;
  if (apply) m_modifiers |= kOpacity;
}

// Follows the same rule as setOpacityLevel: apply can turn the kSpecular bit on, and false leaves
// it as it was.
void OdGiFaceStyleImpl::setSpecularAmount(double amount, bool apply) {
  m_specular = amount;
  if (apply) m_modifiers |= kSpecular;
}

// Copies the raw colour word, so the colour method travels with the components. With apply false
// the colour is kept but the colour mode is not touched, and a mode of 3 set earlier stays 3.
void OdGiFaceStyleImpl::setMonoColor(const OdCmColorBase& color, bool apply) {
  m_monoColor.setColor(color.color());
  if (apply) m_colorMode = 3;
}

// ---- edge ----

OdGiEdgeStyleImpl::OdGiEdgeStyleImpl()
    : m_edgeColor(methodColor(OdCmEntityColor::kForeground)),
      m_silhouetteColor(methodColor(OdCmEntityColor::kForeground)),
      m_intersectionColor(methodColor(OdCmEntityColor::kForeground)),
      m_obscuredColor(methodColor(OdCmEntityColor::kNone)) {}

// Edge styles and edge modifiers are separate words; a flag of one has no meaning in the other, so
// the flag passed here must be a style flag.
void OdGiEdgeStyleImpl::setEdgeStyleFlag(OdInt32 flag, bool on) {
  m_styles = withFlag(m_styles, flag, on);
}
void OdGiEdgeStyleImpl::setEdgeModifierFlag(OdInt32 flag, bool on) {
  m_modifiers = withFlag(m_modifiers, flag, on);
}
// The intersection, obscured and silhouette setters take no apply argument because they touch no
// bit in the modifier word.
void OdGiEdgeStyleImpl::setIntersectionColor(const OdCmColorBase& color) {
  m_intersectionColor.setColor(color.color());
}
void OdGiEdgeStyleImpl::setObscuredColor(const OdCmColorBase& color) {
  m_obscuredColor.setColor(color.color());
}
void OdGiEdgeStyleImpl::setSilhouetteColor(const OdCmColorBase& color) {
  m_silhouetteColor.setColor(color.color());
}
// The first of the setters that pair a value with a modifier bit. The value is stored in either
// case, and applyModifier adds the bit when apply is true.
void OdGiEdgeStyleImpl::setEdgeColor(const OdCmColorBase& color, bool apply) {
  m_edgeColor.setColor(color.color());
  applyModifier(kEdgeColorFlag, apply);
}
void OdGiEdgeStyleImpl::setOpacityLevel(double level, bool apply) {
  m_opacity = level;
  applyModifier(kEdgeOpacityFlag, apply);
}
void OdGiEdgeStyleImpl::setEdgeWidth(OdInt32 width, bool apply) {
  m_width = width;
  applyModifier(kEdgeWidthFlag, apply);
}
void OdGiEdgeStyleImpl::setOverhangAmount(OdInt32 amount, bool apply) {
  m_overhang = amount;
  applyModifier(kEdgeOverhangFlag, apply);
}
void OdGiEdgeStyleImpl::setJitterAmount(OdInt32 amount, bool apply) {
  m_jitter = amount;
  applyModifier(kEdgeJitterFlag, apply);
}
void OdGiEdgeStyleImpl::setWiggleAmount(OdInt32 amount, bool apply) {
  m_wiggle = amount;
  applyModifier(kEdgeWiggleFlag, apply);
}
// The gap is kept even when its bit is off, so turning the bit on later through
// setEdgeModifierFlag brings the stored gap back into use.
void OdGiEdgeStyleImpl::setHaloGap(OdInt32 gap, bool apply) {
  m_haloGap = gap;
  applyModifier(kEdgeHaloGapFlag, apply);
}

// ---- display ----

void OdGiDisplayStyleImpl::setDisplaySettingsFlag(OdInt32 flag, bool on) {
  m_settings = withFlag(m_settings, flag, on);
}

// ---- visual style ----

OdGiVisualStyleImpl::OdGiVisualStyleImpl() {
  // The array has no initialiser in the class, so it must be filled before anything reads it. The
  // next two lines then override the fill and have to stay after it.
  m_operations.fill(kSet);
  m_operations[kPost2010Prop51] = kInherit;
  m_operations[kPost2010Prop52] = kInherit;
  // Slots not named here keep the OwnValue defaults of false, 0 and 0.0; property 38, for example,
  // starts at 0.0.
  own(kPost2010Prop29).boolean = true;
  own(kPost2010Prop30).boolean = true;
  own(kPost2010Prop37).integer = 50;
  own(kPost2010Prop39).real = 1.0;
  own(kPost2010Prop41).color = rgbColor(0, 0, 0);
  own(kPost2010Prop42).integer = 50;
  own(kPost2010Prop43).integer = 3;
  own(kPost2010Prop44).color = rgbColor(0, 0, 255);
  // Property 49 lies inside this span but is a boolean, which is why the indices are listed one by
  // one.
  for (Property p : {kPost2010Prop46, kPost2010Prop47, kPost2010Prop48, kPost2010Prop50})
    own(p).integer = 50;
  own(kPost2010Prop51).color = OdCmColorValue();  // by layer
  own(kPost2010Prop52).real = 1.0;
  own(kEdgeTexturePath).text = u"strokes_ogs.tif";
  own(kPost2010Prop56).real = 1.0;
  own(kPost2010Prop57).real = 1.0;
}

// The type number is recorded after the values have been applied. When the configuring call
// reports failure, the earlier type number stays in place.
bool OdGiVisualStyleImpl::configureForType(OdInt32 type) {
  if (!odTryConfigureVisualStyleForType(*this, type)) return false;
  m_type = type;
  return true;
}

// A shortcut for callers holding a colour object. The raw word is wrapped in a variant on the
// stack and passed to setTrait, so colours take the same path as other values. A property whose
// declared type is not colour is refused before the variant is built.
bool OdGiVisualStyleImpl::setTraitColorBase(Property p, const OdCmColorBase& value, Operation op) {
  if (!validIndex(p) || odVisualStylePropertyValueType(p) != OdGiVariant::kColor) return false;
  OdCmEntityColor color;
  color.assignRawColor(value.color());
  OdStaticRxObject<OdGiVariant> variant;
  variant.assignColor(color);
  return setTrait(p, &variant, op);
}

// The index is tested first because the type lookup and the operation array both depend on it.
// Types must match exactly: an integer variant offered to a double property is refused, not
// converted. On a bad index, a null value or a wrong type the method returns false with value and
// operation unchanged.
bool OdGiVisualStyleImpl::setTrait(Property p, const OdGiVariant* value, Operation op) {
  if (!validIndex(p) || !value || value->type() != odVisualStylePropertyValueType(p)) return false;
  store(p, *value);
  m_operations[std::size_t(p)] = op;
  return true;
}

// Expects an index and a value type that setTrait has already checked. Properties of the three
// embedded objects return from inside the switch; what is left falls through to the style's own
// slots.
void OdGiVisualStyleImpl::store(Property p, const OdGiVariant& value) {
  // Storing a value never switches its modifier: each setter is told the bit's present state.
  auto edgeOn = [this](OdInt32 bit) { return m_edge.isEdgeModifierFlagSet(bit); };
  switch (p) {
    case kFaceLightingMode:
      m_face.setLightingModel(value.asInt());
      return;
    case kFaceLightingQuality:
      m_face.setLightingQuality(value.asInt());
      return;
    case kFaceColorMode:
      m_face.setFaceColorMode(value.asInt());
      return;
    case kFaceModifiers:
      m_face.setFaceModifiers(value.asInt());
      return;
    case kFaceOpacity:
      // Passing the bit's own state back makes the call neutral: a set bit is set again and a
      // clear bit is left clear. A constant true would enable opacity just because a level was
      // stored.
      m_face.setOpacityLevel(value.asDouble(), m_face.isFaceModifierFlagSet(kOpacity));
      return;
    case kFaceSpecular:
      m_face.setSpecularAmount(value.asDouble(), m_face.isFaceModifierFlagSet(kSpecular));
      return;
    case kFaceMonoColor:
      // Never switches the colour mode to mono colour.
      m_face.setMonoColor(OdCmColorValue(value.asColor()), false);
      return;
    case kEdgeModel:
      m_edge.setEdgeModel(value.asInt());
      return;
    case kEdgeStyles:
      m_edge.setEdgeStyles(value.asInt());
      return;
    case kEdgeIntersectionColor:
      m_edge.setIntersectionColor(OdCmColorValue(value.asColor()));
      return;
    case kEdgeObscuredColor:
      m_edge.setObscuredColor(OdCmColorValue(value.asColor()));
      return;
    case kEdgeObscuredLinePattern:
      m_edge.setObscuredLinetype(value.asInt());
      return;
    case kEdgeIntersectionLinePattern:
      m_edge.setIntersectionLinetype(value.asInt());
      return;
    case kEdgeCreaseAngle:
      m_edge.setCreaseAngle(value.asDouble());
      return;
    case kEdgeModifiers:
      // Replaces the whole word, so this is the route by which an indexed write changes which edge
      // modifiers are on.
      m_edge.setEdgeModifiers(value.asInt());
      return;
    case kEdgeColor:
      m_edge.setEdgeColor(OdCmColorValue(value.asColor()), edgeOn(kEdgeColorFlag));
      return;
    case kEdgeOpacity:
      m_edge.setOpacityLevel(value.asDouble(), edgeOn(kEdgeOpacityFlag));
      return;
    case kEdgeWidth:
      m_edge.setEdgeWidth(value.asInt(), edgeOn(kEdgeWidthFlag));
      return;
    case kEdgeOverhang:
      m_edge.setOverhangAmount(value.asInt(), edgeOn(kEdgeOverhangFlag));
      return;
    case kEdgeJitterAmount:
      m_edge.setJitterAmount(value.asInt(), edgeOn(kEdgeJitterFlag));
      return;
    case kEdgeWiggleAmount:
      m_edge.setWiggleAmount(value.asInt(), edgeOn(kEdgeWiggleFlag));
      return;
    case kEdgeSilhouetteColor:
      m_edge.setSilhouetteColor(OdCmColorValue(value.asColor()));
      return;
    case kEdgeSilhouetteWidth:
      m_edge.setSilhouetteWidth(OdInt16(value.asInt()));
      return;
    case kEdgeHaloGap:
      m_edge.setHaloGap(value.asInt(), edgeOn(kEdgeHaloGapFlag));
      return;
    case kEdgeIsolines:
      // The variant holds 32 bits and the field 16 unsigned ones, so the low 16 bits are kept:
      // 65537 is stored as 1.
      m_edge.setIsolines(OdUInt16(value.asInt()));
      return;
    case kEdgeHidePrecision:
      m_edge.setHidePrecision(value.asBoolean());
      return;
    case kDisplayStyles:
      m_display.setDisplaySettings(value.asInt());
      return;
    case kDisplayBrightness:
      m_display.setBrightness(value.asDouble());
      return;
    case kDisplayShadowType:
      m_display.setShadowType(value.asInt());
      return;
    default:
      break;
  }
  // Reached by properties without a case above. own subtracts 28 from the index, so a property
  // below 28 must have its own case and return before this line.
  OwnValue& slot = own(p);
  // setTrait has matched the variant's type to the property's declared type, so the member written
  // here is the one trait will read.
  switch (value.type()) {
    case OdGiVariant::kBoolean:
      slot.boolean = value.asBoolean();
      break;
    case OdGiVariant::kInt:
      slot.integer = value.asInt();
      break;
    case OdGiVariant::kDouble:
      slot.real = value.asDouble();
      break;
    case OdGiVariant::kColor:
      slot.color = OdCmColorValue(value.asColor());
      break;
    case OdGiVariant::kString:
      slot.text = value.asString();
      break;
    default:
      break;
  }
}

// Changes how a property is treated without touching its value, so a value set to inherit is still
// there when the operation goes back to kSet.
bool OdGiVisualStyleImpl::setTraitOperation(Property p, Operation op) {
  if (!validIndex(p)) return false;
  m_operations[std::size_t(p)] = op;
  return true;
}

OdGiVisualStyle::Operation OdGiVisualStyleImpl::traitOperation(Property p) const {
  return validIndex(p) ? m_operations[std::size_t(p)] : kInvalidOperation;
}

// Returns a newly created variant, so changing it does not alter the style. An invalid index gives
// the variant as created and leaves *op unwritten; a caller that passes op should give it a
// starting value.
OdGiVariantPtr OdGiVisualStyleImpl::trait(Property p, Operation* op) const {
  OdGiVariantPtr result = OdRxObjectImpl<OdGiVariant>::createObject();
  if (!validIndex(p)) return result;
  if (op) *op = m_operations[std::size_t(p)];
  // Converts a stored colour to the entity colour a variant takes, by way of the raw word, so the
  // method is kept. It mirrors the conversion in setTraitColorBase.
  auto color = [](const OdCmColorBase& c) {
    OdCmEntityColor entity;
    entity.assignRawColor(c.color());
    return entity;
  };
  const OdGiFaceStyle& face = m_face;
  const OdGiEdgeStyle& edge = m_edge;
  switch (p) {
    case kFaceLightingMode:
      result->assignInt(face.lightingModel());
      break;
    case kFaceLightingQuality:
      result->assignInt(face.lightingQuality());
      break;
    case kFaceColorMode:
      result->assignInt(face.faceColorMode());
      break;
    case kFaceModifiers:
      result->assignInt(face.faceModifiers());
      break;
    case kFaceOpacity:
      result->assignDouble(face.opacityLevel());
      break;
    case kFaceSpecular:
      result->assignDouble(face.specularAmount());
      break;
    case kFaceMonoColor:
      result->assignColor(color(face.monoColor()));
      break;
    case kEdgeModel:
      result->assignInt(edge.edgeModel());
      break;
    case kEdgeStyles:
      result->assignInt(edge.edgeStyles());
      break;
    case kEdgeIntersectionColor:
      result->assignColor(color(edge.intersectionColor()));
      break;
    case kEdgeObscuredColor:
      result->assignColor(color(edge.obscuredColor()));
      break;
    case kEdgeObscuredLinePattern:
      result->assignInt(edge.obscuredLinetype());
      break;
    case kEdgeIntersectionLinePattern:
      result->assignInt(edge.intersectionLinetype());
      break;
    case kEdgeCreaseAngle:
      result->assignDouble(edge.creaseAngle());
      break;
    case kEdgeModifiers:
      result->assignInt(edge.edgeModifiers());
      break;
    case kEdgeColor:
      result->assignColor(color(edge.edgeColor()));
      break;
    case kEdgeOpacity:
      result->assignDouble(edge.opacityLevel());
      break;
    case kEdgeWidth:
      result->assignInt(edge.edgeWidth());
      break;
    case kEdgeOverhang:
      result->assignInt(edge.overhangAmount());
      break;
    case kEdgeJitterAmount:
      result->assignInt(edge.jitterAmount());
      break;
    case kEdgeWiggleAmount:
      result->assignInt(edge.wiggleAmount());
      break;
    case kEdgeSilhouetteColor:
      result->assignColor(color(edge.silhouetteColor()));
      break;
    case kEdgeSilhouetteWidth:
      result->assignInt(edge.silhouetteWidth());
      break;
    case kEdgeHaloGap:
      result->assignInt(edge.haloGap());
      break;
    case kEdgeIsolines:
      result->assignInt(edge.isolines());
      break;
    case kEdgeHidePrecision:
      result->assignBool(edge.hidePrecision());
      break;
    case kDisplayStyles:
      result->assignInt(m_display.displaySettings());
      break;
    case kDisplayBrightness:
      result->assignDouble(m_display.brightness());
      break;
    case kDisplayShadowType:
      result->assignInt(m_display.shadowType());
      break;
    default: {
      const OwnValue& slot = own(p);
      // A slot does not record which member is in use, so the property's declared type decides.
      // This must agree with the choice made in store.
      switch (odVisualStylePropertyValueType(p)) {
        case OdGiVariant::kBoolean:
          result->assignBool(slot.boolean);
          break;
        case OdGiVariant::kInt:
          result->assignInt(slot.integer);
          break;
        case OdGiVariant::kDouble:
          result->assignDouble(slot.real);
          break;
        case OdGiVariant::kColor:
          result->assignColor(color(slot.color));
          break;
        case OdGiVariant::kString:
          result->assignString(slot.text);
          break;
        default:
          break;
      }
    }
  }
  return result;
}
