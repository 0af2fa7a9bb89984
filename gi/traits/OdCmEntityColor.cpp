#include "gi/traits/OdCmEntityColor.h"

#include "gi/traits/OdAciPalette.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr OdUInt32 methodWord(OdUInt8 method) { return OdUInt32(method) << 24; }

bool isSettableMethod(OdUInt8 method) {
  return method >= OdCmEntityColor::kByLayer && method <= OdCmEntityColor::kNone &&
         method != OdCmEntityColor::kLayerOff;
}

}  // namespace

void OdCmEntityColor::changeColorMethod(OdUInt32& word, OdUInt8 method) {
  switch (method) {
    case kByLayer:
    case kByBlock:
    case kByColor:
    case kNone:
      word = methodWord(method);
      return;
    case kByACI:
    case kByPen:
    case kLayerFrozen:
      word = methodWord(method) | (word & 0xFFFF);
      return;
    case kForeground:
      word = methodWord(kByACI) | kACIforeground;
      return;
    default:
      throw OdError(eInvalidInput);
  }
}

void OdCmEntityColor::assignColorIndex(OdUInt32& word, OdInt16 index) {
  const OdUInt16 unsignedIndex = OdUInt16(index);
  if (unsignedIndex > kACInone) throw OdError(eInvalidInput);
  switch (unsignedIndex) {
    case kACIbyBlock: word = methodWord(kByBlock); return;
    case kACIbyLayer: word = methodWord(kByLayer); return;
    case kACInone: word = methodWord(kNone); return;
    default: word = methodWord(kByACI) | unsignedIndex; return;
  }
}

void OdCmEntityColor::assignRawColor(OdUInt32& word, OdUInt32 newWord) {
  const OdUInt8 method = OdUInt8(newWord >> 24);
  // The words every entity carries, set once per entity drawn: what the general path below
  // makes of them, without its calls.
  if (method == kByColor) {
    word = newWord;
    return;
  }
  if (method == kByLayer || method == kByBlock) {
    word = methodWord(method);
    return;
  }
  if (method == kByACI) {
    const OdUInt16 index = OdUInt16(newWord & 0xFFFF);
    if (index > kACIbyBlock && index < kACIbyLayer) {
      word = methodWord(kByACI) | index;
      return;
    }
  }
  if (!isSettableMethod(method)) throw OdError(eInvalidInput);
  // Work on a copy so that a refused index leaves the caller's word as it was.
  OdUInt32 result = word;
  changeColorMethod(result, method);
  switch (method) {
    case kByColor:
      result = methodWord(kByColor) | (newWord & 0x00FFFFFF);
      break;
    case kByACI:
    case kLayerFrozen:
      assignColorIndex(result, OdInt16(newWord & 0xFFFF));
      break;
    case kByPen:
      result = methodWord(kByPen) | (newWord & 0xFFFF);
      break;
    default:
      break;
  }
  word = result;
}

OdInt16 OdCmEntityColor::toColorIndex(OdUInt32 word) {
  switch (OdUInt8(word >> 24)) {
    case kByLayer: return kACIbyLayer;
    case kByBlock: return kACIbyBlock;
    case kByColor:
      return OdInt16(OdUInt8(odNearestAciForRgb(OdUInt8(word >> 16), OdUInt8(word >> 8),
                                                OdUInt8(word))));
    case kByACI:
    case kLayerFrozen:
      return OdInt16(word & 0xFFFF);
    case kByPen:
    case kForeground:
      return kACIforeground;
    case kNone: return kACInone;
    default: return 0;
  }
}
