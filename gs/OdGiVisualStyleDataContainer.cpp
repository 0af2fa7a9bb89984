/*
 * Keeps a visual style as two parallel arrays, typed variants and operation codes, both indexed by
 * property number. The constructor ties the face, edge and display parts to the container, then
 * gives the variants their types and starting values. From then on the parts act as views: their
 * setters go through the container's typed and flag setters, and their getters read back through
 * trait(). Colours have a second path, in which an adapter writes straight into the variant it was
 * bound to. Since both paths end in the same variants, a change made through one is seen through
 * the other.
 */
#include "gs/OdGiVisualStyleDataContainer.h"
#include "platform/kernel/OdError.h"

using namespace OdGiVisualStyleProperties;

// ---- the container ---------------------------------------------------------------------------

OdGiVisualStyleDataContainer::OdGiVisualStyleDataContainer() {
  // Binding can come before the variants have their types, because only their addresses are taken
  // here. It must stay in the constructor body, though: m_values is declared after the parts, so
  // it is not yet constructed while the parts are being initialised.
  m_face.bind(this);
  m_edge.bind(this);
  m_display.bind(this);
  // Gives each property the type the table names. setTrait compares incoming variants with the
  // same table, so a write through it cannot change the type chosen here.
  for (int p = 0; p < kPropertyCount; ++p) {
    // Types from the table, values as a configured style's baseline; the operations follow.
    switch (odVisualStylePropertyValueType(p)) {
      case OdGiVariant::kBoolean:
        value(p).assignBool(false);
        break;
      case OdGiVariant::kInt:
        value(p).assignInt(0);
        break;
      case OdGiVariant::kDouble:
        value(p).assignDouble(0.0);
        break;
      case OdGiVariant::kColor:
        value(p).assignColor(OdCmEntityColor());
        break;
      // Types without a case above start as an empty string. A further type in the table needs its
      // own case, or its variant would hold a string that the matching accessor does not expect.
      default:
        value(p).assignString(OdString());
        break;
    }
    m_operations[std::size_t(p)] = kSet;
  }
  // These shorthands assign directly and skip the type check in setTrait. Each call below must
  // therefore suit the table's type for its property, or it would change the variant's type under
  // the getters.
  const auto i = [this](int p, OdInt32 v) { value(p).assignInt(v); };
  const auto d = [this](int p, double v) { value(p).assignDouble(v); };
  const auto c = [this](int p, OdUInt32 word) {
    OdCmEntityColor color;
    // The 32-bit word is stored whole, so in 0xC3000007 the top byte 0xC3 goes in together with
    // the lower 24 bits.
    color.assignRawColor(word);
    value(p).assignColor(color);
  };
  // Must follow the loop, which would otherwise overwrite these values. Properties not listed keep
  // the baseline, so kEdgeHaloGap stays 0.
  i(kFaceLightingMode, 2);
  i(kFaceLightingQuality, 2);
  d(kFaceOpacity, 0.6);
  d(kFaceSpecular, 30.0);
  c(kFaceMonoColor, 0xC2FFFFFF);
  i(kEdgeModel, 1);
  i(kEdgeStyles, 4);
  c(kEdgeIntersectionColor, 0xC3000007);
  c(kEdgeObscuredColor, 0xC8000000);
  i(kEdgeObscuredLinePattern, 1);
  i(kEdgeIntersectionLinePattern, 1);
  d(kEdgeCreaseAngle, 1.0);
  i(kEdgeModifiers, 8);
  c(kEdgeColor, 0xC3000007);
  d(kEdgeOpacity, 1.0);
  i(kEdgeWidth, 1);
  i(kEdgeOverhang, 6);
  i(kEdgeJitterAmount, 2);
  c(kEdgeSilhouetteColor, 0xC3000007);
  i(kEdgeSilhouetteWidth, 5);
  i(kDisplayStyles, 1);
  value(kPost2010Prop29).assignBool(true);
  value(kPost2010Prop30).assignBool(true);
  i(kPost2010Prop37, 50);
  d(kPost2010Prop39, 1.0);
  c(kPost2010Prop41, 0xC2000000);
  i(kPost2010Prop42, 50);
  i(kPost2010Prop43, 3);
  c(kPost2010Prop44, 0xC20000FF);
  // Both ends are included, so three properties, 46, 47 and 48, get 50.
  for (int p = kPost2010Prop46; p <= kPost2010Prop48; ++p) i(p, 50);
  i(kPost2010Prop50, 50);
  c(kPost2010Prop51, 0xC0000000);
  d(kPost2010Prop52, 1.0);
  i(kEdgeWiggleAmount, 2);
  value(kEdgeTexturePath).assignString(OdString(u"strokes_ogs.tif"));
  d(kPost2010Prop56, 1.0);
  d(kPost2010Prop57, 1.0);
  // These two are the exceptions to the kSet written by the loop. They still carry a value,
  // 0xC0000000 and 1.0, next to the kInherit operation.
  m_operations[kPost2010Prop51] = kInherit;
  m_operations[kPost2010Prop52] = kInherit;
}

OdGiVisualStyleDataContainerPtr OdGiVisualStyleDataContainer::createContainer() {
  // The wrapper supplies the reference count that the container class itself lacks, and the
  // returned smart pointer holds the new object.
  return OdRxObjectImpl<OdGiVisualStyleDataContainer>::createObject();
}

bool OdGiVisualStyleDataContainer::configureForType(OdInt32 type) {
  // The type is recorded only after the configuration succeeded, so a refused type leaves type()
  // reporting the previous one.
  if (!odTryConfigureVisualStyleForType(*this, type)) return false;
  m_type = type;
  return true;
}

bool OdGiVisualStyleDataContainer::setTraitColorBase(Property p, const OdCmColorBase& color,
                                                     Operation op) {
  OdCmEntityColor entityColor(OdCmEntityColor::kByColor);
  // Replaces the whole word, including the kByColor method set on construction, so the source
  // colour's own method is carried over. The word is read into a local before the variant is
  // written, so the source may be a colour bound to the same property.
  entityColor.assignRawColor(color.color());
  return setTraitColor(p, entityColor, op);
}

bool OdGiVisualStyleDataContainer::setTrait(Property p, const OdGiVariant* v, Operation op) {
  // The index is tested first because the table lookup and both arrays rely on it. A null or
  // wrongly typed variant is refused before anything is written, so on false the value and its
  // operation are both unchanged.
  if (!validIndex(p) || !v || v->type() != odVisualStylePropertyValueType(p)) return false;
  value(p).assignFrom(*v);
  m_operations[std::size_t(p)] = op;
  return true;
}

// Changes only the operation; the stored value stays and can still be read through trait().
bool OdGiVisualStyleDataContainer::setTraitOperation(Property p, Operation op) {
  if (!validIndex(p)) return false;
  m_operations[std::size_t(p)] = op;
  return true;
}

OdGiVariantPtr OdGiVisualStyleDataContainer::trait(Property p, Operation* op) const {
  // An invalid property yields a fresh, detached variant rather than null, and leaves *op
  // untouched. Writing to that variant does not reach the container.
  if (!validIndex(p)) return OdRxObjectImpl<OdGiVariant>::createObject();
  if (op) *op = m_operations[std::size_t(p)];
  // Hands out the array element itself, so a caller who assigns to it changes the style at once,
  // without the type check and without touching the operation. The element belongs to the
  // container, so the pointer must not be used after the container is gone.
  return OdGiVariantPtr(&value(p));
}

OdGiVisualStyle::Operation OdGiVisualStyleDataContainer::traitOperation(Property p) const {
  return validIndex(p) ? m_operations[std::size_t(p)] : kInvalidOperation;
}

// Writes the value only. The operation keeps what it was, so a property marked kInherit remains so
// after its colour is edited this way; setTraitColorBase is the path that also records an
// operation.
void OdGiVisualStyleDataContainer::OdCmColorBaseAdapt::writeWord(OdUInt32 word) {
  (void)m_value->asColor();  // a value that holds no colour is refused, not converted
  OdCmEntityColor color;
  color.assignRawColor(word);
  m_value->assignColor(color);
}

// ---- face, edge and display styles ----------------------------------------------------------
// Every setter writes with operation 1 through the typed setters; every getter reads the
// stored variant through its typed accessor.

namespace {
using Style = OdGiVisualStyleDataContainer;
// The number is returned by value, so the temporary smart pointer from trait() can go at the end
// of the expression.
OdInt32 intOf(const Style* s, Property p) { return s->trait(p)->asInt(); }
double doubleOf(const Style* s, Property p) { return s->trait(p)->asDouble(); }
}  // namespace

void Style::OdGiFaceStyleDataContainer::bind(Style* owner) {
  m_owner = owner;
  // The raw pointer outlives the temporary smart pointer because the variant is an element of the
  // container's array.
  m_monoColor.bind(owner->trait(kFaceMonoColor).get());
}
void Style::OdGiFaceStyleDataContainer::setLightingModel(OdInt32 mode) {
  m_owner->setTraitInt(kFaceLightingMode, mode);
}
OdInt32 Style::OdGiFaceStyleDataContainer::lightingModel() const {
  return intOf(m_owner, kFaceLightingMode);
}
void Style::OdGiFaceStyleDataContainer::setLightingQuality(OdInt32 quality) {
  m_owner->setTraitInt(kFaceLightingQuality, quality);
}
OdInt32 Style::OdGiFaceStyleDataContainer::lightingQuality() const {
  return intOf(m_owner, kFaceLightingQuality);
}
void Style::OdGiFaceStyleDataContainer::setFaceColorMode(OdInt32 mode) {
  m_owner->setTraitInt(kFaceColorMode, mode);
}
OdInt32 Style::OdGiFaceStyleDataContainer::faceColorMode() const {
  return intOf(m_owner, kFaceColorMode);
}
// Replaces the whole mask, including flags that setOpacityLevel or setSpecularAmount turned on.
// Use setFaceModifierFlag to change one flag and keep the others.
void Style::OdGiFaceStyleDataContainer::setFaceModifiers(OdInt32 flags) {
  m_owner->setTraitInt(kFaceModifiers, flags);
}
void Style::OdGiFaceStyleDataContainer::setFaceModifierFlag(OdInt32 flag, bool on) {
  m_owner->setTraitFlag(kFaceModifiers, OdUInt32(flag), on);
}
OdInt32 Style::OdGiFaceStyleDataContainer::faceModifiers() const {
  return intOf(m_owner, kFaceModifiers);
}
bool Style::OdGiFaceStyleDataContainer::isFaceModifierFlagSet(OdInt32 flag) const {
  return m_owner->traitFlag(kFaceModifiers, OdUInt32(flag));
}
void Style::OdGiFaceStyleDataContainer::setOpacityLevel(double level, bool apply) {
  m_owner->setTraitDouble(kFaceOpacity, level);
  // With apply false the flag is left as it is, not cleared, so an opacity already switched on
  // stays on with the new level.
  if (apply) setFaceModifierFlag(kOpacity, true);
}
double Style::OdGiFaceStyleDataContainer::opacityLevel() const {
  return doubleOf(m_owner, kFaceOpacity);
}
void Style::OdGiFaceStyleDataContainer::setSpecularAmount(double amount, bool apply) {
  m_owner->setTraitDouble(kFaceSpecular, amount);
  if (apply) setFaceModifierFlag(kSpecular, true);
}
double Style::OdGiFaceStyleDataContainer::specularAmount() const {
  return doubleOf(m_owner, kFaceSpecular);
}
void Style::OdGiFaceStyleDataContainer::setMonoColor(const OdCmColorBase& color, bool apply) {
  m_owner->setTraitColorBase(kFaceMonoColor, color);
  // A mono colour is applied by switching the colour mode, not by a modifier flag, so the previous
  // mode is lost.
  if (apply) setFaceColorMode(3);
}

// Each adapter is tied to one fixed property. Swapping two of these would make a colour object
// edit a different property than the setter of the same name.
void Style::OdGiEdgeStyleDataContainer::bind(Style* owner) {
  m_owner = owner;
  m_intersectionColor.bind(owner->trait(kEdgeIntersectionColor).get());
  m_obscuredColor.bind(owner->trait(kEdgeObscuredColor).get());
  m_edgeColor.bind(owner->trait(kEdgeColor).get());
  m_silhouetteColor.bind(owner->trait(kEdgeSilhouetteColor).get());
}
// Shared by the integer settings that have a modifier flag. For example, setEdgeWidth(3, true)
// stores 3 in kEdgeWidth and then turns on kEdgeWidthFlag in kEdgeModifiers; with false only the 3
// is stored.
void Style::OdGiEdgeStyleDataContainer::setIntApplying(int property, OdInt32 value, bool apply,
                                                       OdInt32 flag) {
  m_owner->setTraitInt(Property(property), value);
  if (apply) setEdgeModifierFlag(flag, true);
}
void Style::OdGiEdgeStyleDataContainer::setEdgeModel(OdInt32 model) {
  m_owner->setTraitInt(kEdgeModel, model);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::edgeModel() const { return intOf(m_owner, kEdgeModel); }
void Style::OdGiEdgeStyleDataContainer::setEdgeStyles(OdInt32 flags) {
  m_owner->setTraitInt(kEdgeStyles, flags);
}
void Style::OdGiEdgeStyleDataContainer::setEdgeStyleFlag(OdInt32 flag, bool on) {
  m_owner->setTraitFlag(kEdgeStyles, OdUInt32(flag), on);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::edgeStyles() const {
  return intOf(m_owner, kEdgeStyles);
}
bool Style::OdGiEdgeStyleDataContainer::isEdgeStyleFlagSet(OdInt32 flag) const {
  return m_owner->traitFlag(kEdgeStyles, OdUInt32(flag));
}
void Style::OdGiEdgeStyleDataContainer::setIntersectionColor(const OdCmColorBase& color) {
  m_owner->setTraitColorBase(kEdgeIntersectionColor, color);
}
void Style::OdGiEdgeStyleDataContainer::setObscuredColor(const OdCmColorBase& color) {
  m_owner->setTraitColorBase(kEdgeObscuredColor, color);
}
void Style::OdGiEdgeStyleDataContainer::setObscuredLinetype(OdInt32 linetype) {
  m_owner->setTraitInt(kEdgeObscuredLinePattern, linetype);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::obscuredLinetype() const {
  return intOf(m_owner, kEdgeObscuredLinePattern);
}
void Style::OdGiEdgeStyleDataContainer::setIntersectionLinetype(OdInt32 linetype) {
  m_owner->setTraitInt(kEdgeIntersectionLinePattern, linetype);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::intersectionLinetype() const {
  return intOf(m_owner, kEdgeIntersectionLinePattern);
}
void Style::OdGiEdgeStyleDataContainer::setCreaseAngle(double degrees) {
  m_owner->setTraitDouble(kEdgeCreaseAngle, degrees);
}
double Style::OdGiEdgeStyleDataContainer::creaseAngle() const {
  return doubleOf(m_owner, kEdgeCreaseAngle);
}
// Overwrites the mask, which starts at 8. Call it before setters with apply true, or the flags
// they turned on are replaced.
void Style::OdGiEdgeStyleDataContainer::setEdgeModifiers(OdInt32 flags) {
  m_owner->setTraitInt(kEdgeModifiers, flags);
}
void Style::OdGiEdgeStyleDataContainer::setEdgeModifierFlag(OdInt32 flag, bool on) {
  m_owner->setTraitFlag(kEdgeModifiers, OdUInt32(flag), on);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::edgeModifiers() const {
  return intOf(m_owner, kEdgeModifiers);
}
bool Style::OdGiEdgeStyleDataContainer::isEdgeModifierFlagSet(OdInt32 flag) const {
  return m_owner->traitFlag(kEdgeModifiers, OdUInt32(flag));
}
void Style::OdGiEdgeStyleDataContainer::setEdgeColor(const OdCmColorBase& color, bool) {
  m_owner->setTraitColorBase(kEdgeColor, color);
}
void Style::OdGiEdgeStyleDataContainer::setOpacityLevel(double level, bool apply) {
  // The level and the flag live in two properties, kEdgeOpacity and kEdgeModifiers, so the level
  // is kept even while the flag is off.
  m_owner->setTraitDouble(kEdgeOpacity, level);
  if (apply) setEdgeModifierFlag(kEdgeOpacityFlag, true);
}
double Style::OdGiEdgeStyleDataContainer::opacityLevel() const {
  return doubleOf(m_owner, kEdgeOpacity);
}
void Style::OdGiEdgeStyleDataContainer::setEdgeWidth(OdInt32 width, bool apply) {
  setIntApplying(kEdgeWidth, width, apply, kEdgeWidthFlag);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::edgeWidth() const { return intOf(m_owner, kEdgeWidth); }
void Style::OdGiEdgeStyleDataContainer::setOverhangAmount(OdInt32 amount, bool apply) {
  setIntApplying(kEdgeOverhang, amount, apply, kEdgeOverhangFlag);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::overhangAmount() const {
  return intOf(m_owner, kEdgeOverhang);
}
void Style::OdGiEdgeStyleDataContainer::setJitterAmount(OdInt32 amount, bool apply) {
  setIntApplying(kEdgeJitterAmount, amount, apply, kEdgeJitterFlag);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::jitterAmount() const {
  return intOf(m_owner, kEdgeJitterAmount);
}
void Style::OdGiEdgeStyleDataContainer::setWiggleAmount(OdInt32 amount, bool apply) {
  setIntApplying(kEdgeWiggleAmount, amount, apply, kEdgeWiggleFlag);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::wiggleAmount() const {
  return intOf(m_owner, kEdgeWiggleAmount);
}
void Style::OdGiEdgeStyleDataContainer::setSilhouetteColor(const OdCmColorBase& color) {
  m_owner->setTraitColorBase(kEdgeSilhouetteColor, color);
}
void Style::OdGiEdgeStyleDataContainer::setSilhouetteWidth(OdInt16 width) {
  m_owner->setTraitInt(kEdgeSilhouetteWidth, width);
}
OdInt16 Style::OdGiEdgeStyleDataContainer::silhouetteWidth() const {
  // The variant holds a full int. Widths set through setSilhouetteWidth come back unchanged, but
  // one written directly as a trait is cut to 16 bits: 70000 reads as 4464.
  return OdInt16(intOf(m_owner, kEdgeSilhouetteWidth));
}
void Style::OdGiEdgeStyleDataContainer::setHaloGap(OdInt32 gap, bool apply) {
  setIntApplying(kEdgeHaloGap, gap, apply, kEdgeHaloGapFlag);
}
OdInt32 Style::OdGiEdgeStyleDataContainer::haloGap() const { return intOf(m_owner, kEdgeHaloGap); }
void Style::OdGiEdgeStyleDataContainer::setIsolines(OdUInt16 count) {
  // The unsigned count widens without a sign change, so 40000 is stored as 40000 and the cast in
  // isolines() returns it intact.
  m_owner->setTraitInt(kEdgeIsolines, count);
}
OdUInt16 Style::OdGiEdgeStyleDataContainer::isolines() const {
  return OdUInt16(intOf(m_owner, kEdgeIsolines));
}
void Style::OdGiEdgeStyleDataContainer::setHidePrecision(bool on) {
  m_owner->setTraitBool(kEdgeHidePrecision, on);
}
bool Style::OdGiEdgeStyleDataContainer::hidePrecision() const {
  // The one boolean among the parts' properties, so it reads the variant directly instead of using
  // the int and double helpers.
  return m_owner->trait(kEdgeHidePrecision)->asBoolean();
}

void Style::OdGiDisplayStyleDataContainer::setDisplaySettings(OdInt32 flags) {
  m_owner->setTraitInt(kDisplayStyles, flags);
}
void Style::OdGiDisplayStyleDataContainer::setDisplaySettingsFlag(OdInt32 flag, bool on) {
  // Display flags share one integer, which starts at 1; changing a flag here leaves the operation
  // and value of other properties alone.
  m_owner->setTraitFlag(kDisplayStyles, OdUInt32(flag), on);
}
OdInt32 Style::OdGiDisplayStyleDataContainer::displaySettings() const {
  return intOf(m_owner, kDisplayStyles);
}
bool Style::OdGiDisplayStyleDataContainer::isDisplaySettingsFlagSet(OdInt32 flag) const {
  return m_owner->traitFlag(kDisplayStyles, OdUInt32(flag));
}
void Style::OdGiDisplayStyleDataContainer::setBrightness(double v) {
  m_owner->setTraitDouble(kDisplayBrightness, v);
}
double Style::OdGiDisplayStyleDataContainer::brightness() const {
  return doubleOf(m_owner, kDisplayBrightness);
}
void Style::OdGiDisplayStyleDataContainer::setShadowType(OdInt32 type) {
  m_owner->setTraitInt(kDisplayShadowType, type);
}
OdInt32 Style::OdGiDisplayStyleDataContainer::shadowType() const {
  return intOf(m_owner, kDisplayShadowType);
}
