// One complete set of sub-entity traits as a plain value: what a traits sink can be told before
// a primitive. The vectorizer keeps two (the traits as set and as resolved); nested drawing
// saves and restores them by copy. The mapper and the line style modifiers are owned copies and
// the fill is shared by reference, so a copy never aliases another record's mutable parts.
#pragma once

#include <optional>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiFill.h"
#include "gi/materials/OdGiMapper.h"
#include "gi/traits/OdGiSubEntityTraits.h"

class OdDbStub;

struct OdGiSubEntityTraitsData {
  // Bits of `flags`, set by resolution from the layer's state.
  enum Flags : OdUInt16 {
    kLayerOff = 0x1,
    kLayerFrozen = 0x2,  // frozen, hidden, or not plotted while plotting
  };
  // Bits of `selectionWord` above the selection-flags byte.
  enum SelectionBits : OdUInt16 { kSelectionGeom = 0x100, kSectionable = 0x200 };

  static OdCmEntityColor defaultColor() {
    OdCmEntityColor color;
    color.setColorIndex(7);
    return color;
  }

  OdUInt16 flags = 0;
  OdUInt16 selectionWord = 0;
  OdCmEntityColor color = defaultColor();
  OdDbStub* layer = nullptr;
  OdDbStub* lineType = nullptr;
  OdGiFillType fillType = kOdGiFillNever;
  OdInt32 lineWeight = 0;
  double lineTypeScale = 1.0;
  double thickness = 0.0;
  int plotStyleNameType = kOdGiPsIsDictDefault;
  OdDbStub* plotStyleNameId = nullptr;
  OdDbStub* material = nullptr;
  std::optional<OdGiMapper> mapper;
  OdDbStub* visualStyle = nullptr;
  OdUInt32 transparency = OdGiTransparency::kOpaque;
  OdUInt32 drawFlags = 0;
  OdUInt32 shadowFlags = 0;
  OdCmEntityColor secondaryColor = defaultColor();
  std::optional<OdGiLineStyleModifiers> lineStyleModifiers;
  OdGiFillPtr fill;

  bool layerOff() const { return (flags & kLayerOff) != 0; }
  bool layerFrozen() const { return (flags & kLayerFrozen) != 0; }
  // Geometry drawn with these traits shows: the layer is neither off nor frozen.
  bool visible() const { return (flags & (kLayerOff | kLayerFrozen)) == 0; }
  OdUInt8 selectionFlags() const { return OdUInt8(selectionWord & 0xFF); }
  bool selectionGeom() const { return (selectionWord & kSelectionGeom) != 0; }
  bool sectionable() const { return (selectionWord & kSectionable) != 0; }
  const OdGiMapper* mapperPtr() const { return mapper ? &*mapper : nullptr; }
  const OdGiLineStyleModifiers* lineStyleModifiersPtr() const {
    return lineStyleModifiers ? &*lineStyleModifiers : nullptr;
  }
};

// Two mappers differ unless their settings are equal and no matrix entry differs by more than
// 1e-10.
bool odMapperDiffers(const OdGiMapper& a, const OdGiMapper& b);
