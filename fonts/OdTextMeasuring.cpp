// The box of text as the in-context drawing draws it. Alignment and dimension layout measure
// the same strings over and over, so boxes of strings are kept by everything that decides them
// (the text, the style's fonts and numbers, the flags). The cache is bounded: when it is full
// it starts again from empty, so hostile drawings with endless distinct strings cannot grow it.
#include <cstring>
#include <string>
#include <unordered_map>
#include "fonts/OdFontServicesImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiExtCalc.h"
#include "gi/OdGiFastExtCalc.h"
#include "gi/OdGiTextStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr std::size_t kCacheLimit = 20000;
// Longer strings are measured every time: the cache holds at most the limit times this size.
constexpr OdInt32 kLongestCachedText = 1024;

struct TextBox {
  OdGePoint3d minPoint, maxPoint, endPosition;
};

struct ExtentsCache {
  OdMutex lock;
  std::unordered_map<std::string, TextBox> boxes;
};

ExtentsCache& extentsCache() {
  static ExtentsCache cache;
  return cache;
}

void appendBytes(std::string& key, const void* data, std::size_t size) {
  key.append(static_cast<const char*>(data), size);
}
void appendText(std::string& key, const OdString& text) {
  const OdInt32 n = text.getLength();
  appendBytes(key, &n, sizeof(n));
  appendBytes(key, text.c_str(), std::size_t(n) * sizeof(OdChar));
}
template <class T>
void appendValue(std::string& key, T value) {
  appendBytes(key, &value, sizeof(value));
}

std::string extentsKey(const OdRxObject* database, const OdGiTextStyle& style, const OdChar* text,
                       OdInt32 length, OdUInt32 flags) {
  std::string key;
  // Drawings find fonts of the same name in their own folders.
  appendValue(key, database);
  appendValue(key, length);
  appendBytes(key, text, std::size_t(length) * sizeof(OdChar));
  appendValue(key, style.typefaceDescriptor());
  appendText(key, style.fontFileName());
  appendText(key, style.typeface());
  appendText(key, style.bigFontFileName());
  appendText(key, style.styleName());
  appendValue(key, style.textSize());
  appendValue(key, style.xScale());
  appendValue(key, style.obliquingAngle());
  appendValue(key, style.trackingPercent());
  appendValue(key, flags);
  appendValue(key, style.codePage());
  // Mirroring does not change the box; the loaded bit does not change the fonts.
  const OdUInt16 bits = OdUInt16(style.flags() & 0x0DBD & ~(OdGiTextStyle::kLoaded));
  appendValue(key, bits);
  return key;
}

// Minimum and maximum stay at the origin when nothing was measured.
void readExtents(bool measured, const OdGeExtents3d& extents, OdGePoint3d& minPoint,
                 OdGePoint3d& maxPoint) {
  minPoint = maxPoint = OdGePoint3d::kOrigin;
  if (!measured) return;
  const OdGePoint3d& low = extents.minPoint();
  const OdGePoint3d& high = extents.maxPoint();
  if (low.x <= high.x && low.y <= high.y && low.z <= high.z) {
    minPoint = low;
    maxPoint = high;
  }
}

OdGiTextStyle unmirrored(const OdGiTextStyle& style) {
  OdGiTextStyle copy = style;
  copy.markBackward(false);
  copy.markUpsideDown(false);
  return copy;
}

}  // namespace

void OdDbFontServicesImpl::measureTextBox(OdGiContext& context, const OdGiTextStyle& style,
                                          const OdChar* text, OdInt32 length, OdUInt32 flags,
                                          OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                                          OdGePoint3d* endPosition) {
  minPoint = maxPoint = OdGePoint3d::kOrigin;
  if (endPosition) *endPosition = OdGePoint3d::kOrigin;
  if (!text || length == 0) return;
  if (length < 0) {
    length = 0;
    while (text[length]) ++length;
  }
  const bool cached = length <= kLongestCachedText;
  const std::string key =
      cached ? extentsKey(context.database(), style, text, length, flags) : std::string();
  ExtentsCache& cache = extentsCache();
  if (cached) {
    OdMutexAutoLock guard(cache.lock);
    const auto found = cache.boxes.find(key);
    if (found != cache.boxes.end()) {
      minPoint = found->second.minPoint;
      maxPoint = found->second.maxPoint;
      if (endPosition) *endPosition = found->second.endPosition;
      return;
    }
  }
  OdStaticRxObject<OdGiExtCalc> calc;
  calc.attachContext(&context);
  TextBox box;
  drawTextInContext(context, static_cast<OdGiWorldDraw&>(calc), box.endPosition, text, length,
                    unmirrored(style), flags);
  OdGeExtents3d extents;
  readExtents(calc.getExtents(extents), extents, box.minPoint, box.maxPoint);
  minPoint = box.minPoint;
  maxPoint = box.maxPoint;
  if (endPosition) *endPosition = box.endPosition;
  if (!cached) return;
  OdMutexAutoLock guard(cache.lock);
  if (cache.boxes.size() >= kCacheLimit) cache.boxes.clear();
  cache.boxes.emplace(key, box);
}

void OdDbFontServicesImpl::measureCharBox(OdGiContext& context, const OdGiTextStyle& style,
                                          OdUInt16 code, OdGePoint3d& minPoint,
                                          OdGePoint3d& maxPoint) {
  OdStaticRxObject<OdGiFastExtCalc> calc;
  calc.attachContext(&context);
  OdGePoint3d end;
  const OdChar one[2] = {OdChar(code), 0};
  drawTextInContext(context, static_cast<OdGiWorldDraw&>(calc), end, one, 1, unmirrored(style),
                    OdGiTextServices::kSingleShxCode);
  OdGeExtents3d extents;
  readExtents(calc.getExtents(extents), extents, minPoint, maxPoint);
}
