// Visual styles: how a viewport shows its geometry (face lighting and colour, which edges are
// drawn and how, backgrounds, materials and brightness). A style is 58 typed properties, each
// with an operation code, reached through OdGiVisualStyle and, by topic, through the face, edge
// and display interfaces. The typed setters, the flag setters, the whole-style copy and
// comparison are shared here; each implementation supplies the store.
#pragma once

#include "gi/traits/OdCmColorBase.h"
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiVariant.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

namespace OdGiVisualStyleProperties {
enum Property {
  kInvalidProperty = -1,
  kFaceLightingMode = 0,
  kFaceLightingQuality,
  kFaceColorMode,
  kFaceModifiers,
  kFaceOpacity,
  kFaceSpecular,
  kFaceMonoColor,
  kEdgeModel,
  kEdgeStyles,
  kEdgeIntersectionColor,
  kEdgeObscuredColor,  // 10
  kEdgeObscuredLinePattern,
  kEdgeIntersectionLinePattern,
  kEdgeCreaseAngle,
  kEdgeModifiers,
  kEdgeColor,
  kEdgeOpacity,
  kEdgeWidth,
  kEdgeOverhang,
  kEdgeJitterAmount,
  kEdgeSilhouetteColor,  // 20
  kEdgeSilhouetteWidth,
  kEdgeHaloGap,
  kEdgeIsolines,
  kEdgeHidePrecision,
  kDisplayStyles,
  kDisplayBrightness,
  kDisplayShadowType,
  kPost2010Prop28,
  kPost2010Prop29,
  kPost2010Prop30,  // 30
  kPost2010Prop31,
  kPost2010Prop32,
  kPost2010Prop33,
  kPost2010Prop34,
  kPost2010Prop35,
  kPost2010Prop36,
  kPost2010Prop37,
  kPost2010Prop38,
  kPost2010Prop39,
  kPost2010Prop40,  // 40
  kPost2010Prop41,
  kPost2010Prop42,
  kPost2010Prop43,
  kPost2010Prop44,
  kPost2010Prop45,
  kPost2010Prop46,
  kPost2010Prop47,
  kPost2010Prop48,
  kPost2010Prop49,
  kPost2010Prop50,  // 50
  kPost2010Prop51,
  kPost2010Prop52,
  kEdgeWiggleAmount,
  kEdgeTexturePath,
  kPost2010Prop55,
  kPost2010Prop56,
  kPost2010Prop57,
  kPropertyCount  // 58
};

// Whether an integer names a property.
constexpr bool validIndex(int property) { return property >= 0 && property < kPropertyCount; }

// The predefined styles use 0, 1 and 2; any signed value is stored as given.
enum Operation : int { kInvalidOperation = -1, kInherit = 0, kSet = 1, kDisable = 2, kEnable = 3 };

// Flag bits of the integer properties that take flags.
enum FaceModifier { kOpacity = 1, kSpecular = 2 };
enum EdgeStyle { kSilhouette = 2, kObscured = 4, kIntersection = 8 };
enum EdgeModifier {
  kEdgeOverhangFlag = 1,
  kEdgeJitterFlag = 2,
  kEdgeWidthFlag = 4,
  kEdgeColorFlag = 8,
  kEdgeHaloGapFlag = 16,
  kAlwaysOnTop = 64,
  kEdgeOpacityFlag = 128,
  kEdgeWiggleFlag = 256
};
enum DisplayStyle { kBackgrounds = 1, kMaterials = 4, kTextures = 8 };
}  // namespace OdGiVisualStyleProperties

// The value type of each property (codes of OdGiVariant::VariantType); OdError 5 "Invalid
// input" outside 0-57.
OdGiVariant::VariantType odVisualStylePropertyValueType(int property);

class OdGiFaceStyle : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiFaceStyle);
  virtual void setLightingModel(OdInt32 mode) = 0;  // property 0
  virtual OdInt32 lightingModel() const = 0;
  virtual void setLightingQuality(OdInt32 quality) = 0;  // 1
  virtual OdInt32 lightingQuality() const = 0;
  virtual void setFaceColorMode(OdInt32 mode) = 0;  // 2
  virtual OdInt32 faceColorMode() const = 0;
  virtual void setFaceModifiers(OdInt32 flags) = 0;  // 3
  virtual void setFaceModifierFlag(OdInt32 flag, bool on) = 0;
  virtual OdInt32 faceModifiers() const = 0;
  virtual bool isFaceModifierFlagSet(OdInt32 flag) const = 0;
  // With `apply` on, the matching modifier bit is set too; off never clears it.
  virtual void setOpacityLevel(double level, bool apply) = 0;  // 4, bit 1
  virtual double opacityLevel() const = 0;
  virtual void setSpecularAmount(double amount, bool apply) = 0;  // 5, bit 2
  virtual double specularAmount() const = 0;
  // With `apply` on, the face colour mode becomes 3 (monochrome).
  virtual void setMonoColor(const OdCmColorBase& color, bool apply) = 0;  // 6
  virtual const OdCmColorBase& monoColor() const = 0;
  virtual OdCmColorBase& monoColor() = 0;
};
using OdGiFaceStylePtr = OdSmartPtr<OdGiFaceStyle>;

class OdGiEdgeStyle : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiEdgeStyle);
  virtual void setEdgeModel(OdInt32 model) = 0;  // 7
  virtual OdInt32 edgeModel() const = 0;
  virtual void setEdgeStyles(OdInt32 flags) = 0;  // 8
  virtual void setEdgeStyleFlag(OdInt32 flag, bool on) = 0;
  virtual OdInt32 edgeStyles() const = 0;
  virtual bool isEdgeStyleFlagSet(OdInt32 flag) const = 0;
  virtual void setIntersectionColor(const OdCmColorBase& color) = 0;  // 9
  virtual const OdCmColorBase& intersectionColor() const = 0;
  virtual OdCmColorBase& intersectionColor() = 0;
  virtual void setObscuredColor(const OdCmColorBase& color) = 0;  // 10
  virtual const OdCmColorBase& obscuredColor() const = 0;
  virtual OdCmColorBase& obscuredColor() = 0;
  virtual void setObscuredLinetype(OdInt32 linetype) = 0;  // 11
  virtual OdInt32 obscuredLinetype() const = 0;
  virtual void setIntersectionLinetype(OdInt32 linetype) = 0;  // 12
  virtual OdInt32 intersectionLinetype() const = 0;
  virtual void setCreaseAngle(double degrees) = 0;  // 13
  virtual double creaseAngle() const = 0;
  virtual void setEdgeModifiers(OdInt32 flags) = 0;  // 14
  virtual void setEdgeModifierFlag(OdInt32 flag, bool on) = 0;
  virtual OdInt32 edgeModifiers() const = 0;
  virtual bool isEdgeModifierFlagSet(OdInt32 flag) const = 0;
  // The second argument is accepted for the interface's sake and has no effect.
  virtual void setEdgeColor(const OdCmColorBase& color, bool apply) = 0;  // 15
  virtual const OdCmColorBase& edgeColor() const = 0;
  virtual OdCmColorBase& edgeColor() = 0;
  // The setters with `apply` set their modifier bit of property 14 only when it is on.
  virtual void setOpacityLevel(double level, bool apply) = 0;  // 16, bit 128
  virtual double opacityLevel() const = 0;
  virtual void setEdgeWidth(OdInt32 width, bool apply) = 0;  // 17, bit 4
  virtual OdInt32 edgeWidth() const = 0;
  virtual void setOverhangAmount(OdInt32 amount, bool apply) = 0;  // 18, bit 1
  virtual OdInt32 overhangAmount() const = 0;
  virtual void setJitterAmount(OdInt32 amount, bool apply) = 0;  // 19, bit 2
  virtual OdInt32 jitterAmount() const = 0;
  virtual void setWiggleAmount(OdInt32 amount, bool apply) = 0;  // 53, bit 256
  virtual OdInt32 wiggleAmount() const = 0;
  virtual void setSilhouetteColor(const OdCmColorBase& color) = 0;  // 20
  virtual const OdCmColorBase& silhouetteColor() const = 0;
  virtual OdCmColorBase& silhouetteColor() = 0;
  virtual void setSilhouetteWidth(OdInt16 width) = 0;  // 21
  virtual OdInt16 silhouetteWidth() const = 0;
  virtual void setHaloGap(OdInt32 gap, bool apply) = 0;  // 22, bit 16
  virtual OdInt32 haloGap() const = 0;
  virtual void setIsolines(OdUInt16 count) = 0;  // 23
  virtual OdUInt16 isolines() const = 0;
  virtual void setHidePrecision(bool on) = 0;  // 24
  virtual bool hidePrecision() const = 0;
  // Kept by the edge style itself, outside the 58 properties.
  virtual void setEdgeStyleApply(OdInt32 value) = 0;
  virtual OdInt32 edgeStyleApply() const = 0;
};
using OdGiEdgeStylePtr = OdSmartPtr<OdGiEdgeStyle>;

class OdGiDisplayStyle : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDisplayStyle);
  virtual void setDisplaySettings(OdInt32 flags) = 0;  // 25
  virtual void setDisplaySettingsFlag(OdInt32 flag, bool on) = 0;
  virtual OdInt32 displaySettings() const = 0;
  virtual bool isDisplaySettingsFlagSet(OdInt32 flag) const = 0;
  virtual void setBrightness(double value) = 0;  // 26
  virtual double brightness() const = 0;
  virtual void setShadowType(OdInt32 type) = 0;  // 27
  virtual OdInt32 shadowType() const = 0;
};
using OdGiDisplayStylePtr = OdSmartPtr<OdGiDisplayStyle>;

class OdGiVisualStyle;
using OdGiVisualStylePtr = OdSmartPtr<OdGiVisualStyle>;

class OdGiVisualStyle : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyle);
  using Property = OdGiVisualStyleProperties::Property;
  using Operation = OdGiVisualStyleProperties::Operation;
  // The type of a style not configured from a predefined one.
  static constexpr OdInt32 kCustom = 10;

  virtual OdGiFaceStyle& faceStyle() = 0;
  virtual const OdGiFaceStyle& faceStyle() const = 0;
  virtual OdGiEdgeStyle& edgeStyle() = 0;
  virtual const OdGiEdgeStyle& edgeStyle() const = 0;
  virtual OdGiDisplayStyle& displayStyle() = 0;
  virtual const OdGiDisplayStyle& displayStyle() const = 0;
  virtual void setFaceStyle(const OdGiFaceStyle& style) = 0;
  virtual void setEdgeStyle(const OdGiEdgeStyle& style) = 0;
  virtual void setDisplayStyle(const OdGiDisplayStyle& style) = 0;
  // Applies a predefined type (odConfigureVisualStyleForType); false, type unchanged, when an
  // OdError was raised on the way.
  virtual bool configureForType(OdInt32 type) = 0;
  virtual OdInt32 type() const = 0;

  virtual bool setTraitString(Property p, const OdString& value, Operation op = Operation::kSet);
  virtual bool setTraitColor(Property p, const OdCmEntityColor& value,
                             Operation op = Operation::kSet);
  virtual bool setTraitColorBase(Property p, const OdCmColorBase& value,
                                 Operation op = Operation::kSet) = 0;
  // Each component clamped to [0, 1], scaled to 0-255 and rounded half away from zero.
  virtual bool setTraitRgb(Property p, double red, double green, double blue,
                           Operation op = Operation::kSet);
  virtual bool setTraitDouble(Property p, double value, Operation op = Operation::kSet);
  virtual bool setTraitBool(Property p, bool value, Operation op = Operation::kSet);
  virtual bool setTraitInt(Property p, OdInt32 value, Operation op = Operation::kSet);
  // The one storing primitive: false, nothing changed, for an index above 57, no variant, or a
  // variant of another type than the property's.
  virtual bool setTrait(Property p, const OdGiVariant* value, Operation op = Operation::kSet) = 0;
  virtual bool setTraitOperation(Property p, Operation op) = 0;
  // A new undefined variant for an invalid index.
  virtual OdGiVariantPtr trait(Property p, Operation* op = nullptr) const = 0;
  // -1 for an invalid index.
  virtual Operation traitOperation(Property p) const = 0;
  // Only properties 3, 8, 14, 25 and 27 take flags; other properties answer false. OdError 5
  // "Invalid input" for an index outside 0-57.
  virtual bool setTraitFlag(Property p, OdUInt32 flags, bool on = true);
  virtual bool traitFlag(Property p, OdUInt32 flags) const;

  // The type, then every property with its operation.
  void copyPropertiesFrom(const OdGiVisualStyle& other);
  bool samePropertiesAs(const OdGiVisualStyle& other) const;
};

// The copies of face, edge and display settings, read through the source's getters and written
// through the target's setters in a fixed order (the modifier words last, so that apply switches
// written on the way never survive).
void odCopyFaceStyle(const OdGiFaceStyle& from, OdGiFaceStyle& to);
void odCopyEdgeStyle(const OdGiEdgeStyle& from, OdGiEdgeStyle& to);
void odCopyDisplayStyle(const OdGiDisplayStyle& from, OdGiDisplayStyle& to);

// Writes the properties and operations of a predefined type into a style (type 10 and numbers
// outside 0-31 change nothing). Raises whatever the style's setters raise; does not store the
// type (the style's configureForType does).
void odConfigureVisualStyleForType(OdGiVisualStyle& style, OdInt32 type);
// The same for a style's configureForType: false, instead of the error, when a setter raised.
bool odTryConfigureVisualStyleForType(OdGiVisualStyle& style, OdInt32 type);

// The name the drawing gives a predefined type ("Flat", "Hidden", ...); empty for a type
// without one.
OdString odVisualStyleTypeName(OdInt32 type);
