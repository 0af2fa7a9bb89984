// A traits sink that stores every trait in one traits record and answers it back as set: no
// ByLayer or ByBlock resolution, no change tracking. For draw objects that only need to know
// what a drawable set (an extents measurer reads the thickness) and for conveyor contexts that
// stand without a vectorizer.
#pragma once

#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"

// The assign calls write straight into the record or the members beside it and the current calls
// read the same fields back, so the latest assignment wins. Copying data alone leaves the marker
// and the fill plane behind.
class OdGiTraitsRecordSink : public OdGiSubEntityTraits {
 public:
  // The traits as set.
  OdGiSubEntityTraitsData data;

  // Index and true color share data.color, so each call replaces what the other one set. The cast
  // only fits the index to the signed type and is undone in currentColorIndex.
  void assignColorIndex(OdUInt16 index) override { data.color.setColorIndex(OdInt16(index)); }
  void assignTrueColor(const OdCmEntityColor& color) override { data.color = color; }
  void assignLayer(OdDbStub* id) override { data.layer = id; }
  void assignLineType(OdDbStub* id) override { data.lineType = id; }
  void assignSelectionMarker(OdInt32 marker) override { lastMarker = marker; }
  void assignFillType(OdGiFillType type) override { data.fillType = type; }
  // A null normal means no fill plane. The old vector then stays in fillPlane, which is why
  // hasFillPlane has to be checked before it is read.
  void assignFillPlane(const OdGeVector3d* normal) override {
    hasFillPlane = normal != nullptr;
    if (normal) fillPlane = *normal;
  }
  void assignLineWeight(OdInt32 lineweight) override { data.lineWeight = lineweight; }
  void assignLineTypeScale(double scale) override { data.lineTypeScale = scale; }
  void assignThickness(double thickness) override { data.thickness = thickness; }
  // Kind and id are stored as a pair whatever the kind is, so an id passed with a kind that needs
  // none is still answered back.
  void assignPlotStyleName(int kind, OdDbStub* id) override {
    data.plotStyleNameType = kind;
    data.plotStyleNameId = id;
  }
  void assignMaterial(OdDbStub* id) override { data.material = id; }
  // The mapper is copied by value, so later changes to the caller's object do not show here. Null
  // empties the stored one.
  void assignMapper(const OdGiMapper* mapper) override {
    if (mapper)
      data.mapper = *mapper;
    else
      data.mapper.reset();
  }
  void assignVisualStyle(OdDbStub* id) override { data.visualStyle = id; }
  void assignTransparency(OdUInt32 transparency) override { data.transparency = transparency; }
  void assignDrawFlags(OdUInt32 flags) override { data.drawFlags = flags; }
  void assignSelectionGeom(bool on) override {
    setBit(OdGiSubEntityTraitsData::kSelectionGeom, on);
  }
  void assignShadowFlags(OdUInt32 flags) override { data.shadowFlags = flags; }
  void assignSectionable(bool on) override { setBit(OdGiSubEntityTraitsData::kSectionable, on); }
  // The flags own the low byte of selectionWord and the mask keeps the high byte. With the word at
  // 0x0103, flags of 0x02 give 0x0102.
  void assignSelectionFlags(OdUInt8 flags) override {
    data.selectionWord = OdUInt16((data.selectionWord & 0xFF00) | flags);
  }
  void assignSecondaryTrueColor(const OdCmEntityColor& color) override {
    data.secondaryColor = color;
  }
  // Works as assignMapper does: a copy is kept, and null clears it.
  void assignLineStyleModifiers(const OdGiLineStyleModifiers* modifiers) override {
    if (modifiers)
      data.lineStyleModifiers = *modifiers;
    else
      data.lineStyleModifiers.reset();
  }
  void assignFill(const OdGiFill* fill) override { data.fill = fill; }

  OdUInt16 currentColorIndex() const override { return OdUInt16(data.color.colorIndex()); }
  OdCmEntityColor currentTrueColor() const override { return data.color; }
  OdDbStub* currentLayer() const override { return data.layer; }
  OdDbStub* currentLineType() const override { return data.lineType; }
  OdGiFillType currentFillType() const override { return data.fillType; }
  // When no plane is set the caller's vector is left untouched, so the result has to be tested
  // before the vector is used.
  bool currentFillPlane(OdGeVector3d& normal) const override {
    if (hasFillPlane) normal = fillPlane;
    return hasFillPlane;
  }
  OdInt32 currentLineWeight() const override { return data.lineWeight; }
  double currentLineTypeScale() const override { return data.lineTypeScale; }
  double currentThickness() const override { return data.thickness; }
  int currentPlotStyleNameType() const override { return data.plotStyleNameType; }
  OdDbStub* currentPlotStyleNameId() const override { return data.plotStyleNameId; }
  OdDbStub* currentMaterial() const override { return data.material; }
  const OdGiMapper* currentMapper() const override { return data.mapperPtr(); }
  OdDbStub* currentVisualStyle() const override { return data.visualStyle; }
  OdUInt32 currentTransparency() const override { return data.transparency; }
  OdUInt32 currentDrawFlags() const override { return data.drawFlags; }
  bool currentSelectionGeom() const override { return data.selectionGeom(); }
  OdUInt32 currentShadowFlags() const override { return data.shadowFlags; }
  bool currentSectionable() const override { return data.sectionable(); }
  OdUInt8 currentSelectionFlags() const override { return data.selectionFlags(); }
  OdCmEntityColor currentSecondaryTrueColor() const override { return data.secondaryColor; }
  const OdGiLineStyleModifiers* currentLineStyleModifiers() const override {
    return data.lineStyleModifiersPtr();
  }
  const OdGiFill* currentFill() const override { return data.fill.get(); }

  // What is not part of the record: the last selection marker and the fill plane.
  OdInt32 lastMarker = -1;
  // Tells whether fillPlane holds a plane in force; assignFillPlane is the place that keeps the
  // two in step.
  bool hasFillPlane = false;
  OdGeVector3d fillPlane;

 private:
  // Changes one bit and leaves the rest of the word alone, since the selection flags live in it
  // too. For bit 0x0100 and a word of 0x0305, off gives 0x0205 and on gives 0x0305 again.
  void setBit(OdUInt16 bit, bool on) {
    data.selectionWord = OdUInt16(on ? data.selectionWord | bit : data.selectionWord & ~bit);
  }
};
