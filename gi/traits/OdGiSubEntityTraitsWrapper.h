// A traits sink that passes every setter and getter on to another sink, for a draw object that
// puts itself in front of a real one to watch what a drawable does (and overrides only the calls
// it watches). The wrapped sink is not owned: whoever makes the wrapper keeps it alive.
//
// The lineweight override and the traits mode are the wrapper's own: a watcher takes no part in
// the override, and asks for every optional trait.
#pragma once

#include "gi/traits/OdGiSubEntityTraits.h"

// Stands in for a sink of type TTraits by deriving from it and sending the calls to a second sink
// held by reference. It stores no traits itself, so a getter shows the wrapped sink's present
// state, including changes made there directly. A derived watcher that overrides a setter must
// pass the call on itself, or the wrapped sink never learns of it. Calls the wrapped sink makes on
// itself do not come back through the wrapper. Methods that TTraits adds beyond the sub-entity
// interface are not forwarded.
template <class TTraits = OdGiSubEntityTraits>
class OdGiSubEntityTraitsWrapper : public TTraits {
 public:
  // The TTraits base is default constructed and separate from the wrapped sink; its own state is
  // not what the forwarding getters report.
  explicit OdGiSubEntityTraitsWrapper(TTraits& wrapped) : m_wrapped(wrapped) {}

  // Calls made through this reference bypass whatever a derived watcher overrides.
  TTraits& wrappedTraits() const { return m_wrapped; }

  // Index and true colour arrive by separate calls, so a watcher interested in colour has to
  // override both.
  void assignColorIndex(OdUInt16 colorIndex) override { m_wrapped.assignColorIndex(colorIndex); }
  void assignTrueColor(const OdCmEntityColor& color) override { m_wrapped.assignTrueColor(color); }
  void assignLayer(OdDbStub* layerId) override { m_wrapped.assignLayer(layerId); }
  void assignLineType(OdDbStub* linetypeId) override { m_wrapped.assignLineType(linetypeId); }
  void assignSelectionMarker(OdInt32 marker) override { m_wrapped.assignSelectionMarker(marker); }
  void assignFillType(OdGiFillType fillType) override { m_wrapped.assignFillType(fillType); }
  // The interface gives this and the other optional setters an empty body. Without the forwarding
  // override the code would still compile, but the value would be lost, so a new optional trait
  // needs its pair added here too.
  void assignFillPlane(const OdGeVector3d* normal) override { m_wrapped.assignFillPlane(normal); }
  void assignLineWeight(OdInt32 lineweight) override { m_wrapped.assignLineWeight(lineweight); }
  void assignLineTypeScale(double scale) override { m_wrapped.assignLineTypeScale(scale); }
  void assignThickness(double thickness) override { m_wrapped.assignThickness(thickness); }
  void assignPlotStyleName(int kind, OdDbStub* plotStyleId) override {
    m_wrapped.assignPlotStyleName(kind, plotStyleId);
  }
  void assignMaterial(OdDbStub* materialId) override { m_wrapped.assignMaterial(materialId); }
  // The pointer goes through as it is, null included; any copying is left to the wrapped sink.
  void assignMapper(const OdGiMapper* mapper) override { m_wrapped.assignMapper(mapper); }
  void assignVisualStyle(OdDbStub* visualStyleId) override {
    m_wrapped.assignVisualStyle(visualStyleId);
  }
  void assignTransparency(OdUInt32 transparency) override {
    m_wrapped.assignTransparency(transparency);
  }
  void assignDrawFlags(OdUInt32 drawFlags) override { m_wrapped.assignDrawFlags(drawFlags); }
  void assignSelectionGeom(bool selectionGeom) override {
    m_wrapped.assignSelectionGeom(selectionGeom);
  }
  void assignShadowFlags(OdUInt32 shadowFlags) override { m_wrapped.assignShadowFlags(shadowFlags); }
  void assignSectionable(bool sectionable) override { m_wrapped.assignSectionable(sectionable); }
  void assignSelectionFlags(OdUInt8 selectionFlags) override {
    m_wrapped.assignSelectionFlags(selectionFlags);
  }

  OdUInt16 currentColorIndex() const override { return m_wrapped.currentColorIndex(); }
  OdCmEntityColor currentTrueColor() const override { return m_wrapped.currentTrueColor(); }
  OdDbStub* currentLayer() const override { return m_wrapped.currentLayer(); }
  OdDbStub* currentLineType() const override { return m_wrapped.currentLineType(); }
  OdGiFillType currentFillType() const override { return m_wrapped.currentFillType(); }
  // Both the result and the normal come from the wrapped sink, where the interface's default would
  // answer false and leave the normal alone.
  bool currentFillPlane(OdGeVector3d& normal) const override {
    return m_wrapped.currentFillPlane(normal);
  }
  OdInt32 currentLineWeight() const override { return m_wrapped.currentLineWeight(); }
  double currentLineTypeScale() const override { return m_wrapped.currentLineTypeScale(); }
  double currentThickness() const override { return m_wrapped.currentThickness(); }
  int currentPlotStyleNameType() const override { return m_wrapped.currentPlotStyleNameType(); }
  OdDbStub* currentPlotStyleNameId() const override { return m_wrapped.currentPlotStyleNameId(); }
  OdDbStub* currentMaterial() const override { return m_wrapped.currentMaterial(); }
  // The pointer comes from the wrapped sink, so how long it stays valid is decided there and not
  // by the wrapper.
  const OdGiMapper* currentMapper() const override { return m_wrapped.currentMapper(); }
  OdDbStub* currentVisualStyle() const override { return m_wrapped.currentVisualStyle(); }
  OdUInt32 currentTransparency() const override { return m_wrapped.currentTransparency(); }
  OdUInt32 currentDrawFlags() const override { return m_wrapped.currentDrawFlags(); }
  bool currentSelectionGeom() const override { return m_wrapped.currentSelectionGeom(); }
  OdUInt32 currentShadowFlags() const override { return m_wrapped.currentShadowFlags(); }
  bool currentSectionable() const override { return m_wrapped.currentSectionable(); }
  OdUInt8 currentSelectionFlags() const override { return m_wrapped.currentSelectionFlags(); }

  void assignSecondaryTrueColor(const OdCmEntityColor& color) override {
    m_wrapped.assignSecondaryTrueColor(color);
  }
  OdCmEntityColor currentSecondaryTrueColor() const override {
    return m_wrapped.currentSecondaryTrueColor();
  }
  void assignLineStyleModifiers(const OdGiLineStyleModifiers* modifiers) override {
    m_wrapped.assignLineStyleModifiers(modifiers);
  }
  const OdGiLineStyleModifiers* currentLineStyleModifiers() const override {
    return m_wrapped.currentLineStyleModifiers();
  }
  void assignFill(const OdGiFill* fill) override { m_wrapped.assignFill(fill); }
  const OdGiFill* currentFill() const override { return m_wrapped.currentFill(); }

  // Fixed here because TTraits may be a sink with an override of its own. The wrapped sink hears
  // of neither the begin nor the end, so it never gets one without the other.
  bool beginLineweightOverride() override { return false; }
  void endLineweightOverride() override {}
  // The answer is 1 | 2 = 3 even if the wrapped sink wants less, so plot styles and materials set
  // in response are still forwarded to it.
  int traitsModeValue() const override {
    return OdGiSubEntityTraits::kWantsPlotStyle | OdGiSubEntityTraits::kWantsMaterial;
  }
  // The option stops here, in keeping with the fixed mode above.
  void assignTraitsOption(int /*option*/) override {}

 private:
  // Being a reference, it cannot be pointed at another sink later; a different target needs a new
  // wrapper.
  TTraits& m_wrapped;
};
