/*
 * Tells whether a component names a symbol, and decodes an entity's line style modifiers into the
 * state that the fit and the walk read.
 */
#include "gi/linetypers/OdGiDgLinetypeData.h"
#include <algorithm>

bool DgLinetypeComponent::namesSymbol() const {
  return std::any_of(strokes.begin(), strokes.end(),
                     [](const DgLinetypeStroke& s) { return s.symbolId != nullptr; });
}

void DgModifierState::load(const OdGiLineStyleModifiers* modifiers) {
  if (modifiers && modifiers->flags != 0) {
    state |= kLoaded | kPresent;
    value = *modifiers;
    // A taper needs both bits: 0x00C is tapered, 0x004 is constant, and 0x008 alone counts as no
    // width.
    const OdUInt32 width = value.flags & 0x00C;
    widthMode = width == 0x004 ? kConstantWidth : width == 0x00C ? kTaperedWidth : kNoWidth;
    switch (value.flags & 0x070) {
      case 0x010:
        shiftMode = 1;
        break;
      case 0x030:
        shiftMode = 2;
        break;
      case 0x050:
        shiftMode = 3;
        break;
      default:
        shiftMode = 0;
        break;
    }
    const OdUInt32 corner = value.flags & 0x300;
    cornerMode = corner == 0x100 ? 1 : corner == 0x200 ? 2 : 0;
    return;
  }
  // Nothing was loaded, so the decoded modes need no reset.
  if (!(state & kLoaded)) return;
  state &= OdUInt16(~(kLoaded | kPresent));
  value = OdGiLineStyleModifiers();
  widthMode = kNoWidth;
  shiftMode = 0;
  cornerMode = 0;
}
