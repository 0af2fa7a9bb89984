#include "gi/traits/OdCmColorBase.h"

bool OdCmColorWordBase::isAciIndex(OdUInt16 index) const {
  return colorMethodByte() == OdCmEntityColor::kByACI && OdUInt16(readWord()) == index;
}

bool OdCmColorWordBase::isByLayer() const {
  return colorMethodByte() == OdCmEntityColor::kByLayer || isAciIndex(OdCmEntityColor::kACIbyLayer);
}

bool OdCmColorWordBase::isByBlockMethod() const {
  return colorMethodByte() == OdCmEntityColor::kByBlock || isAciIndex(OdCmEntityColor::kACIbyBlock);
}

bool OdCmColorWordBase::isForeground() const {
  return colorMethodByte() == OdCmEntityColor::kForeground ||
         isAciIndex(OdCmEntityColor::kACIforeground);
}

// The validating word operations throw before touching the copy, so a refused change leaves
// the stored word as it was.
void OdCmColorWordBase::setColorMethod(OdUInt8 method) {
  OdUInt32 word = readWord();
  OdCmEntityColor::changeColorMethod(word, method);
  writeWord(word);
}

void OdCmColorWordBase::setColor(OdUInt32 newWord) {
  OdUInt32 word = readWord();
  OdCmEntityColor::assignRawColor(word, newWord);
  writeWord(word);
}

void OdCmColorWordBase::setColorIndex(OdInt16 index) {
  OdUInt32 word = readWord();
  OdCmEntityColor::assignColorIndex(word, index);
  writeWord(word);
}

void OdCmColorWordBase::assignRgb(OdUInt8 red, OdUInt8 green, OdUInt8 blue) {
  writeWord((OdUInt32(OdCmEntityColor::kByColor) << 24) | (OdUInt32(red) << 16) |
            (OdUInt32(green) << 8) | blue);
}

void OdCmColorWordBase::replaceByte(int shift, OdUInt8 value) {
  const OdUInt32 mask = 0xFFu << shift;
  writeWord((readWord() & ~mask) | (OdUInt32(value) << shift));
}
