// What a layer hands to the vectorizer: the layer record's traits and state flags, loaded by
// letting the layer drawable apply its traits to a taker.
#pragma once

#include "gi/traits/OdGiLayerTraits.h"
#include "platform/kernel/OdRxObjectImpl.h"

struct OdGiLayerTraitsData {
  // Also the state after a failed load: plottable, default lineweight, colour 7, opaque.
  OdUInt32 flags = OdGiLayerTraits::kPlottable;
  OdInt32 lineweight = -3;
  int plotStyleNameType = 3;
  OdCmEntityColor color = defaultColor();
  OdDbStub* lineType = nullptr;
  OdDbStub* plotStyleNameId = nullptr;
  OdDbStub* materialId = nullptr;
  OdUInt32 transparency = 0x020000FF;

  static OdCmEntityColor defaultColor() {
    OdCmEntityColor color;
    color.setColorIndex(7);
    return color;
  }
  bool takesBlockLayer() const { return (flags & OdGiLayerTraits::kByBlock) != 0; }
  bool isFrozen() const { return (flags & OdGiLayerTraits::kFrozen) != 0; }
  bool isOff() const { return (flags & OdGiLayerTraits::kOff) != 0; }
  bool isPlottable() const { return (flags & OdGiLayerTraits::kPlottable) != 0; }
};

// The traits sink a layer drawable applies itself to. Not reference counted: the vectorizer
// embeds one.
class OdGiLayerTraitsTaker : public OdStaticRxObject<OdGiLayerTraits> {
 public:
  const OdGiLayerTraitsData& data() const { return m_data; }
  OdGiLayerTraitsData& data() { return m_data; }
  void reset() { m_data = OdGiLayerTraitsData(); }

  void setColor(const OdCmEntityColor& color) override { m_data.color = color; }
  void setPlotStyleName(int kind, OdDbStub* id) override {
    m_data.plotStyleNameType = kind;
    m_data.plotStyleNameId = id;
  }
  void setLineType(OdDbStub* id) override { m_data.lineType = id; }
  void setLineWeight(OdInt32 lineweight) override { m_data.lineweight = lineweight; }
  void setMaterial(OdDbStub* id) override { m_data.materialId = id; }
  void setTransparency(OdUInt32 transparency) override { m_data.transparency = transparency; }
  OdCmEntityColor color() const override { return m_data.color; }
  OdInt32 lineweight() const override { return m_data.lineweight; }
  OdDbStub* lineType() const override { return m_data.lineType; }
  int plotStyleNameType() const override { return m_data.plotStyleNameType; }
  OdDbStub* plotStyleNameId() const override { return m_data.plotStyleNameId; }
  OdDbStub* materialId() const override { return m_data.materialId; }
  OdUInt32 transparency() const override { return m_data.transparency; }

 private:
  OdGiLayerTraitsData m_data;
};
