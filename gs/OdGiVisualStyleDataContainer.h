// The graphics system's own visual style, detached from any drawing: 58 variants with their
// operation codes, and the face, edge and display interfaces as three small parts forwarding
// to them. Colour properties are offered as colour objects bound to their variant; variants are
// only ever overwritten, never replaced, so a bound colour stays valid while the container
// lives. Reference counting is left to the wrapper the container is made in.
#pragma once

#include <array>
#include "gi/traits/OdGiVisualStyle.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Reports itself, and its parts, as the interface classes.
class OdGiVisualStyleDataContainer : public OdGiVisualStyle {
 public:
  // A colour held in one of the container's variants; every operation raises
  // OdGiError_InvalidVariantType when that variant holds no colour.
  class OdCmColorBaseAdapt : public OdCmColorWordBase {
   public:
    // Keeps a plain pointer and takes no ownership. It must be called before the colour is read or
    // written, since the pointer is null until then.
    void bind(OdGiVariant* value) { m_value = value; }

   protected:
    // Reads the variant on each call and caches nothing, so a colour set through setTrait shows up
    // here at once.
    OdUInt32 readWord() const override { return m_value->asColor().color(); }
    // Overwrites the bound variant in place, after checking that it already holds a colour.
    void writeWord(OdUInt32 word) override;

   private:
    // Points into the container's m_values array, whose elements keep their addresses for the
    // container's lifetime.
    OdGiVariant* m_value = nullptr;
  };

  // Holds no face settings itself: apart from the owner pointer and one colour adapter, all its
  // data is in the container's variants.
  class OdGiFaceStyleDataContainer : public OdGiFaceStyle {
   public:
    // Needs the owner's m_values to be constructed already, because it takes the address of the
    // mono colour's variant.
    void bind(OdGiVisualStyleDataContainer* owner);
    void setLightingModel(OdInt32 mode) override;
    OdInt32 lightingModel() const override;
    void setLightingQuality(OdInt32 quality) override;
    OdInt32 lightingQuality() const override;
    void setFaceColorMode(OdInt32 mode) override;
    OdInt32 faceColorMode() const override;
    void setFaceModifiers(OdInt32 flags) override;
    void setFaceModifierFlag(OdInt32 flag, bool on) override;
    OdInt32 faceModifiers() const override;
    bool isFaceModifierFlagSet(OdInt32 flag) const override;
    // The level is stored in either case; apply decides only whether the matching modifier flag is
    // also turned on.
    void setOpacityLevel(double level, bool apply) override;
    double opacityLevel() const override;
    void setSpecularAmount(double amount, bool apply) override;
    double specularAmount() const override;
    void setMonoColor(const OdCmColorBase& color, bool apply) override;
    const OdCmColorBase& monoColor() const override { return m_monoColor; }
    // Gives write access to the stored colour. Unlike setMonoColor, an edit through this reference
    // changes neither the colour mode nor the operation.
    OdCmColorBase& monoColor() override { return m_monoColor; }

   private:
    // A back pointer without ownership, so a part does not keep its container alive.
    OdGiVisualStyleDataContainer* m_owner = nullptr;
    OdCmColorBaseAdapt m_monoColor;
  };

  // Works like the face part, with four colour adapters and one value, m_edgeStyleApply, that is
  // kept in the part itself.
  class OdGiEdgeStyleDataContainer : public OdGiEdgeStyle {
   public:
    void bind(OdGiVisualStyleDataContainer* owner);
    void setEdgeModel(OdInt32 model) override;
    OdInt32 edgeModel() const override;
    void setEdgeStyles(OdInt32 flags) override;
    void setEdgeStyleFlag(OdInt32 flag, bool on) override;
    OdInt32 edgeStyles() const override;
    bool isEdgeStyleFlagSet(OdInt32 flag) const override;
    void setIntersectionColor(const OdCmColorBase& color) override;
    const OdCmColorBase& intersectionColor() const override { return m_intersectionColor; }
    // Each non-const colour getter returns the same member as its const twin, so a reference
    // obtained once goes on following the property.
    OdCmColorBase& intersectionColor() override { return m_intersectionColor; }
    void setObscuredColor(const OdCmColorBase& color) override;
    const OdCmColorBase& obscuredColor() const override { return m_obscuredColor; }
    OdCmColorBase& obscuredColor() override { return m_obscuredColor; }
    void setObscuredLinetype(OdInt32 linetype) override;
    OdInt32 obscuredLinetype() const override;
    void setIntersectionLinetype(OdInt32 linetype) override;
    OdInt32 intersectionLinetype() const override;
    void setCreaseAngle(double degrees) override;
    double creaseAngle() const override;
    void setEdgeModifiers(OdInt32 flags) override;
    void setEdgeModifierFlag(OdInt32 flag, bool on) override;
    OdInt32 edgeModifiers() const override;
    bool isEdgeModifierFlagSet(OdInt32 flag) const override;
    void setEdgeColor(const OdCmColorBase& color, bool apply) override;
    const OdCmColorBase& edgeColor() const override { return m_edgeColor; }
    OdCmColorBase& edgeColor() override { return m_edgeColor; }
    void setOpacityLevel(double level, bool apply) override;
    double opacityLevel() const override;
    void setEdgeWidth(OdInt32 width, bool apply) override;
    OdInt32 edgeWidth() const override;
    void setOverhangAmount(OdInt32 amount, bool apply) override;
    OdInt32 overhangAmount() const override;
    void setJitterAmount(OdInt32 amount, bool apply) override;
    OdInt32 jitterAmount() const override;
    void setWiggleAmount(OdInt32 amount, bool apply) override;
    OdInt32 wiggleAmount() const override;
    void setSilhouetteColor(const OdCmColorBase& color) override;
    const OdCmColorBase& silhouetteColor() const override { return m_silhouetteColor; }
    OdCmColorBase& silhouetteColor() override { return m_silhouetteColor; }
    void setSilhouetteWidth(OdInt16 width) override;
    OdInt16 silhouetteWidth() const override;
    void setHaloGap(OdInt32 gap, bool apply) override;
    OdInt32 haloGap() const override;
    void setIsolines(OdUInt16 count) override;
    OdUInt16 isolines() const override;
    void setHidePrecision(bool on) override;
    bool hidePrecision() const override;
    // Stored in the part rather than in a variant, so it has no operation code and cannot be
    // reached through trait().
    void setEdgeStyleApply(OdInt32 value) override { m_edgeStyleApply = value; }
    OdInt32 edgeStyleApply() const override { return m_edgeStyleApply; }

   private:
    // Stores the value first, then turns the flag on in kEdgeModifiers if apply is true; it never
    // clears the flag.
    void setIntApplying(int property, OdInt32 value, bool apply, OdInt32 flag);
    OdGiVisualStyleDataContainer* m_owner = nullptr;
    OdCmColorBaseAdapt m_intersectionColor;
    OdCmColorBaseAdapt m_obscuredColor;
    OdCmColorBaseAdapt m_edgeColor;
    OdCmColorBaseAdapt m_silhouetteColor;
    OdInt32 m_edgeStyleApply = 0;
  };

  class OdGiDisplayStyleDataContainer : public OdGiDisplayStyle {
   public:
    // Display settings include no colour, so the owner pointer is all that has to be bound.
    void bind(OdGiVisualStyleDataContainer* owner) { m_owner = owner; }
    void setDisplaySettings(OdInt32 flags) override;
    void setDisplaySettingsFlag(OdInt32 flag, bool on) override;
    OdInt32 displaySettings() const override;
    bool isDisplaySettingsFlagSet(OdInt32 flag) const override;
    void setBrightness(double value) override;
    double brightness() const override;
    void setShadowType(OdInt32 type) override;
    OdInt32 shadowType() const override;

   private:
    OdGiVisualStyleDataContainer* m_owner = nullptr;
  };

  // Every property at its default, type 10.
  OdGiVisualStyleDataContainer();
  // Copying is ruled out because the parts and colour adapters hold raw pointers into their own
  // container. A memberwise copy would go on reading and writing the source's variants.
  OdGiVisualStyleDataContainer(const OdGiVisualStyleDataContainer&) = delete;
  OdGiVisualStyleDataContainer& operator=(const OdGiVisualStyleDataContainer&) = delete;

  // A heap container (reference counted by its wrapper).
  static OdSmartPtr<OdGiVisualStyleDataContainer> createContainer();

  // The part is a member of the container, so the reference is good only while the container
  // lives.
  OdGiFaceStyle& faceStyle() override { return m_face; }
  const OdGiFaceStyle& faceStyle() const override { return m_face; }
  OdGiEdgeStyle& edgeStyle() override { return m_edge; }
  const OdGiEdgeStyle& edgeStyle() const override { return m_edge; }
  OdGiDisplayStyle& displayStyle() override { return m_display; }
  const OdGiDisplayStyle& displayStyle() const override { return m_display; }
  // Copies settings into the existing part instead of replacing it, so references handed out
  // earlier by faceStyle() remain valid and show the new values.
  void setFaceStyle(const OdGiFaceStyle& style) override { odCopyFaceStyle(style, m_face); }
  void setEdgeStyle(const OdGiEdgeStyle& style) override { odCopyEdgeStyle(style, m_edge); }
  void setDisplayStyle(const OdGiDisplayStyle& style) override {
    odCopyDisplayStyle(style, m_display);
  }
  // Returns false for a type that cannot be configured, and type() then keeps its old value.
  bool configureForType(OdInt32 type) override;
  // Tells which type was last configured successfully. Setting single traits afterwards does not
  // change it.
  OdInt32 type() const override { return m_type; }
  bool setTraitColorBase(Property p, const OdCmColorBase& value,
                         Operation op = Operation::kSet) override;
  // Takes the value only if its type equals the table's type for the property. An int variant
  // offered for a double property is refused, not converted.
  bool setTrait(Property p, const OdGiVariant* value, Operation op = Operation::kSet) override;
  bool setTraitOperation(Property p, Operation op) override;
  // The stored value itself, not a copy.
  OdGiVariantPtr trait(Property p, Operation* op = nullptr) const override;
  // Returns kInvalidOperation for an index out of range, whereas trait() leaves its op argument
  // alone in that case.
  Operation traitOperation(Property p) const override;

  using OdGiVisualStyle::setTraitBool;
  using OdGiVisualStyle::setTraitColor;
  using OdGiVisualStyle::setTraitDouble;
  using OdGiVisualStyle::setTraitInt;

 private:
  using Value = OdStaticRxObject<OdGiVariant>;
  // Does no range check, so callers test validIndex first; a negative index would turn into a huge
  // std::size_t. It is const yet returns a writable reference, which lets trait() share it with
  // the constructor and setTrait.
  OdGiVariant& value(int property) const { return m_values[std::size_t(property)]; }

  // The parts are embedded, not allocated separately, so they are created and destroyed together
  // with the container.
  OdStaticRxObject<OdGiFaceStyleDataContainer> m_face;
  OdStaticRxObject<OdGiEdgeStyleDataContainer> m_edge;
  OdStaticRxObject<OdGiDisplayStyleDataContainer> m_display;
  // Matches the state the constructor sets up, and changes only in configureForType.
  OdInt32 m_type = kCustom;
  // Mutable because the const trait() hands out writable pointers to the elements. The array must
  // stay inline and of fixed size: storage that moved its elements would leave the bound colours
  // pointing at old addresses.
  mutable std::array<Value, OdGiVisualStyleProperties::kPropertyCount> m_values;
  // Runs parallel to m_values, so entry p is the operation for value p. The setters that take an
  // operation keep the two in step.
  std::array<Operation, OdGiVisualStyleProperties::kPropertyCount> m_operations{};
};
using OdGiVisualStyleDataContainerPtr = OdSmartPtr<OdGiVisualStyleDataContainer>;
