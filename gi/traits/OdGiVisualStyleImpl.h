// The stored visual style: face, edge and display settings as value classes, and the style that
// embeds one of each, keeps properties 28 to 57 itself, an operation code per property and its
// type. Everything else reaches a style by property index through setTrait and trait; the
// typed interfaces of the three groups are the same values seen by topic.
#pragma once

#include <array>
#include "gi/traits/OdCmColorBase.h"
#include "gi/traits/OdGiVisualStyle.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Plain storage for the face group. Values are not range checked, and the modifier word is kept
// apart from the values it governs, so a level can be stored while its bit is off.
class OdGiFaceStyleImpl : public OdGiFaceStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdGiFaceStyleImpl);
  OdGiFaceStyleImpl();

  void setLightingModel(OdInt32 mode) override { m_lightingModel = mode; }
  OdInt32 lightingModel() const override { return m_lightingModel; }
  void setLightingQuality(OdInt32 quality) override { m_lightingQuality = quality; }
  OdInt32 lightingQuality() const override { return m_lightingQuality; }
  void setFaceColorMode(OdInt32 mode) override { m_colorMode = mode; }
  OdInt32 faceColorMode() const override { return m_colorMode; }
  // Overwrites the complete word, including bits that earlier apply calls turned on. Code that
  // mixes both has to write the word first.
  void setFaceModifiers(OdInt32 flags) override { m_modifiers = flags; }
  void setFaceModifierFlag(OdInt32 flag, bool on) override;
  OdInt32 faceModifiers() const override { return m_modifiers; }
  // True when at least one bit of the flag is set: with modifiers 2, a flag of 3 gives true. Test
  // bits separately when all of them are required.
  bool isFaceModifierFlagSet(OdInt32 flag) const override { return (m_modifiers & flag) != 0; }
  void setOpacityLevel(double level, bool apply) override;
  double opacityLevel() const override { return m_opacity; }
  void setSpecularAmount(double amount, bool apply) override;
  double specularAmount() const override { return m_specular; }
  // Applying switches the colour mode to mono colour (3).
  void setMonoColor(const OdCmColorBase& color, bool apply) override;
  const OdCmColorBase& monoColor() const override { return m_monoColor; }
  // Hands out the stored colour itself. Changes made through this reference skip setMonoColor, so
  // the colour mode does not follow.
  OdCmColorBase& monoColor() override { return m_monoColor; }

 private:
  // With no bits set, the opacity of 0.6 and the specular amount of 30 below are stored but not
  // applied.
  OdInt32 m_modifiers = 0;
  OdInt32 m_lightingModel = 2;
  OdInt32 m_lightingQuality = 2;
  OdInt32 m_colorMode = 0;
  double m_opacity = 0.6;
  double m_specular = 30.0;
  OdCmColorValue m_monoColor;
};

// Plain storage for the edge group. It keeps two independent flag words, one for styles and one
// for modifiers, and several setters take an apply argument that ties their value to a modifier
// bit.
class OdGiEdgeStyleImpl : public OdGiEdgeStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdGiEdgeStyleImpl);
  OdGiEdgeStyleImpl();

  void setEdgeModel(OdInt32 model) override { m_model = model; }
  OdInt32 edgeModel() const override { return m_model; }
  // Replaces all style bits at once; setEdgeStyleFlag changes just the named ones.
  void setEdgeStyles(OdInt32 flags) override { m_styles = flags; }
  void setEdgeStyleFlag(OdInt32 flag, bool on) override;
  OdInt32 edgeStyles() const override { return m_styles; }
  bool isEdgeStyleFlagSet(OdInt32 flag) const override { return (m_styles & flag) != 0; }
  void setIntersectionColor(const OdCmColorBase& color) override;
  const OdCmColorBase& intersectionColor() const override { return m_intersectionColor; }
  OdCmColorBase& intersectionColor() override { return m_intersectionColor; }
  void setObscuredColor(const OdCmColorBase& color) override;
  const OdCmColorBase& obscuredColor() const override { return m_obscuredColor; }
  OdCmColorBase& obscuredColor() override { return m_obscuredColor; }
  void setObscuredLinetype(OdInt32 linetype) override { m_obscuredLinetype = linetype; }
  OdInt32 obscuredLinetype() const override { return m_obscuredLinetype; }
  void setIntersectionLinetype(OdInt32 linetype) override { m_intersectionLinetype = linetype; }
  OdInt32 intersectionLinetype() const override { return m_intersectionLinetype; }
  void setCreaseAngle(double degrees) override { m_creaseAngle = degrees; }
  double creaseAngle() const override { return m_creaseAngle; }
  void setEdgeModifiers(OdInt32 flags) override { m_modifiers = flags; }
  void setEdgeModifierFlag(OdInt32 flag, bool on) override;
  OdInt32 edgeModifiers() const override { return m_modifiers; }
  // Used by the visual style to learn a bit's present state before it stores the matching value by
  // index.
  bool isEdgeModifierFlagSet(OdInt32 flag) const override { return (m_modifiers & flag) != 0; }
  void setEdgeColor(const OdCmColorBase& color, bool apply) override;
  const OdCmColorBase& edgeColor() const override { return m_edgeColor; }
  // A live reference, as with the other non-const colour accessors: writing through it changes the
  // stored colour but not the modifier bit that setEdgeColor can turn on.
  OdCmColorBase& edgeColor() override { return m_edgeColor; }
  void setOpacityLevel(double level, bool apply) override;
  double opacityLevel() const override { return m_opacity; }
  void setEdgeWidth(OdInt32 width, bool apply) override;
  OdInt32 edgeWidth() const override { return m_width; }
  void setOverhangAmount(OdInt32 amount, bool apply) override;
  OdInt32 overhangAmount() const override { return m_overhang; }
  void setJitterAmount(OdInt32 amount, bool apply) override;
  OdInt32 jitterAmount() const override { return m_jitter; }
  void setWiggleAmount(OdInt32 amount, bool apply) override;
  OdInt32 wiggleAmount() const override { return m_wiggle; }
  void setSilhouetteColor(const OdCmColorBase& color) override;
  const OdCmColorBase& silhouetteColor() const override { return m_silhouetteColor; }
  OdCmColorBase& silhouetteColor() override { return m_silhouetteColor; }
  void setSilhouetteWidth(OdInt16 width) override { m_silhouetteWidth = width; }
  OdInt16 silhouetteWidth() const override { return m_silhouetteWidth; }
  void setHaloGap(OdInt32 gap, bool apply) override;
  OdInt32 haloGap() const override { return m_haloGap; }
  void setIsolines(OdUInt16 count) override { m_isolines = count; }
  OdUInt16 isolines() const override { return m_isolines; }
  void setHidePrecision(bool on) override { m_hidePrecision = on; }
  bool hidePrecision() const override { return m_hidePrecision; }
  // Held as a plain number that no other method of this class uses. The visual style's indexed
  // access has no case for it, so it is reached through this interface.
  void setEdgeStyleApply(OdInt32 value) override { m_extraValue = value; }
  OdInt32 edgeStyleApply() const override { return m_extraValue; }

 private:
  // Adds a bit and has no branch for removing one. With modifiers 8 and bit 2, apply true gives
  // 10, while apply false leaves 8.
  void applyModifier(OdInt32 bit, bool apply) {
    if (apply) m_modifiers |= bit;
  }

  OdInt32 m_overhang = 6;
  OdInt32 m_jitter = 2;
  OdInt16 m_silhouetteWidth = 5;
  OdInt32 m_haloGap = 0;
  OdUInt16 m_isolines = 0;
  bool m_hidePrecision = false;
  OdInt32 m_model = 1;
  OdInt32 m_styles = 4;
  OdInt32 m_obscuredLinetype = 1;
  OdInt32 m_intersectionLinetype = 1;
  double m_creaseAngle = 1.0;
  // Bit 8 is on from construction, so a setter that applies another bit adds to this value and
  // does not replace it.
  OdInt32 m_modifiers = 8;
  double m_opacity = 1.0;
  OdInt32 m_width = 1;
  // The constructor gives the four colours their starting methods: foreground for three of them
  // and none for the obscured colour.
  OdCmColorValue m_edgeColor;
  OdCmColorValue m_silhouetteColor;
  OdCmColorValue m_intersectionColor;
  OdCmColorValue m_obscuredColor;
  OdInt32 m_extraValue = 0;
  OdInt32 m_wiggle = 2;
};

// Plain storage for the display group. Its setters have no apply argument, so brightness and
// shadow type do not alter the settings word.
class OdGiDisplayStyleImpl : public OdGiDisplayStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdGiDisplayStyleImpl);

  void setDisplaySettings(OdInt32 flags) override { m_settings = flags; }
  void setDisplaySettingsFlag(OdInt32 flag, bool on) override;
  OdInt32 displaySettings() const override { return m_settings; }
  bool isDisplaySettingsFlagSet(OdInt32 flag) const override { return (m_settings & flag) != 0; }
  void setBrightness(double value) override { m_brightness = value; }
  double brightness() const override { return m_brightness; }
  void setShadowType(OdInt32 type) override { m_shadowType = type; }
  OdInt32 shadowType() const override { return m_shadowType; }

 private:
  OdInt32 m_settings = 1;
  OdInt32 m_shadowType = 0;
  double m_brightness = 0.0;
};

// Ties the three groups to the indexed view. The groups are held by value, and a change made
// through either view is seen at once in the other because there is a single copy of each value.
class OdGiVisualStyleImpl : public OdGiVisualStyle {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVisualStyleImpl);
  OdGiVisualStyleImpl();

  // The returned reference is to the embedded object and lasts as long as the style. Writing
  // through it leaves the operation codes as they are; use setTraitOperation when the code has to
  // change too.
  OdGiFaceStyle& faceStyle() override { return m_face; }
  const OdGiFaceStyle& faceStyle() const override { return m_face; }
  OdGiEdgeStyle& edgeStyle() override { return m_edge; }
  const OdGiEdgeStyle& edgeStyle() const override { return m_edge; }
  OdGiDisplayStyle& displayStyle() override { return m_display; }
  const OdGiDisplayStyle& displayStyle() const override { return m_display; }
  // Copies into the embedded object, so references handed out earlier by faceStyle remain valid
  // and show the new values.
  void setFaceStyle(const OdGiFaceStyle& style) override { odCopyFaceStyle(style, m_face); }
  void setEdgeStyle(const OdGiEdgeStyle& style) override { odCopyEdgeStyle(style, m_edge); }
  void setDisplayStyle(const OdGiDisplayStyle& style) override {
    odCopyDisplayStyle(style, m_display);
  }
  // Applies the type's values and then records its number, in contrast to storeType below.
  bool configureForType(OdInt32 type) override;
  OdInt32 type() const override { return m_type; }
  // The type alone, as a file gives it: no type's values are applied.
  void storeType(OdInt32 type) { m_type = type; }

  // Only the colour properties (6, 9, 10, 15, 20, 41, 44, 51) take a colour.
  bool setTraitColorBase(Property p, const OdCmColorBase& value,
                         Operation op = Operation::kSet) override;
  // Leaving out op resets the property to kSet, even if it was set to inherit before. Pass the
  // current operation to change the value alone.
  bool setTrait(Property p, const OdGiVariant* value, Operation op = Operation::kSet) override;
  bool setTraitOperation(Property p, Operation op) override;
  OdGiVariantPtr trait(Property p, Operation* op = nullptr) const override;
  Operation traitOperation(Property p) const override;

 private:
  // One of the properties 28 to 57 that the style keeps itself; the property's value type
  // says which member holds it.
  struct OwnValue {
    // A single member is in use for any one property. The defaults here are what a property starts
    // with if the constructor does not name it.
    bool boolean = false;
    OdInt32 integer = 0;
    double real = 0.0;
    OdCmColorValue color;
    OdString text;
  };
  // Offset between property index and slot: property 28 is slot 0 and property 41 is slot 13.
  static constexpr int kFirstOwn = 28;

  // Makes no checks of its own; go through setTrait, which validates the arguments and records the
  // operation.
  void store(Property p, const OdGiVariant& value);
  // Needs an index of at least 28. A smaller one makes the difference negative, and the cast to
  // size_t turns it into a huge subscript.
  OwnValue& own(Property p) { return m_own[std::size_t(p - kFirstOwn)]; }
  const OwnValue& own(Property p) const { return m_own[std::size_t(p - kFirstOwn)]; }

  // OdStaticRxObject lets reference-counted classes live as members: their lifetime is that of the
  // style, and releasing a smart pointer does not delete them.
  OdStaticRxObject<OdGiFaceStyleImpl> m_face;
  OdStaticRxObject<OdGiEdgeStyleImpl> m_edge;
  OdStaticRxObject<OdGiDisplayStyleImpl> m_display;
  // Stays custom until configureForType succeeds or storeType is called. Editing single properties
  // afterwards does not change it back.
  OdInt32 m_type = kCustom;
  // One code per property over the full index range, including the properties whose values live in
  // the three groups. Filled by the constructor.
  std::array<Operation, OdGiVisualStyleProperties::kPropertyCount> m_operations;
  // Indexed from kFirstOwn. The slot for edge wiggle, property 53, goes unused because that value
  // is kept in m_edge.
  std::array<OwnValue, OdGiVisualStyleProperties::kPropertyCount - kFirstOwn> m_own;
};
