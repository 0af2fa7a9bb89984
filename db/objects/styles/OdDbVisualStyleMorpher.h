// The visual style a view gets from a drawing's style object: every operation goes to the
// object's stored style, except that the silhouette colour (property 20) reads as no colour, so
// that a view draws silhouettes in the colour of the geometry.
#pragma once

#include "gi/traits/OdGiVisualStyle.h"

class OdDbVisualStyleMorpher : public OdGiVisualStyle {
 public:
  // `style` is not held: the style object owns both and outlives its morpher.
  static OdSmartPtr<OdDbVisualStyleMorpher> createObject(OdGiVisualStyle* style);

  OdGiFaceStyle& faceStyle() override { return m_style->faceStyle(); }
  const OdGiFaceStyle& faceStyle() const override { return m_style->faceStyle(); }
  OdGiEdgeStyle& edgeStyle() override { return m_style->edgeStyle(); }
  const OdGiEdgeStyle& edgeStyle() const override { return m_style->edgeStyle(); }
  OdGiDisplayStyle& displayStyle() override { return m_style->displayStyle(); }
  const OdGiDisplayStyle& displayStyle() const override { return m_style->displayStyle(); }
  void setFaceStyle(const OdGiFaceStyle& style) override { m_style->setFaceStyle(style); }
  void setEdgeStyle(const OdGiEdgeStyle& style) override { m_style->setEdgeStyle(style); }
  void setDisplayStyle(const OdGiDisplayStyle& style) override { m_style->setDisplayStyle(style); }
  bool configureForType(OdInt32 type) override { return m_style->configureForType(type); }
  OdInt32 type() const override { return m_style->type(); }
  bool setTraitColorBase(Property p, const OdCmColorBase& value,
                         Operation op = Operation::kSet) override {
    return m_style->setTraitColorBase(p, value, op);
  }
  bool setTrait(Property p, const OdGiVariant* value, Operation op = Operation::kSet) override {
    return m_style->setTrait(p, value, op);
  }
  bool setTraitOperation(Property p, Operation op) override {
    return m_style->setTraitOperation(p, op);
  }
  OdGiVariantPtr trait(Property p, Operation* op = nullptr) const override;
  Operation traitOperation(Property p) const override { return m_style->traitOperation(p); }
  bool setTraitFlag(Property p, OdUInt32 flags, bool on = true) override {
    return m_style->setTraitFlag(p, flags, on);
  }
  bool traitFlag(Property p, OdUInt32 flags) const override { return m_style->traitFlag(p, flags); }

 protected:
  explicit OdDbVisualStyleMorpher(OdGiVisualStyle* style) : m_style(style) {}

 private:
  OdGiVisualStyle* m_style;
};
