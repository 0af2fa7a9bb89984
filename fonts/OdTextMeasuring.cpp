// The box of text as the in-context drawing draws it. The drawing context keeps the answers in
// the process's text extents cache, so every call here runs the text through a vectorizer.
#include "fonts/OdFontServicesImpl.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiExtCalc.h"
#include "gi/OdGiFastExtCalc.h"
#include "gi/OdGiTextStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

struct TextBox {
  OdGePoint3d minPoint, maxPoint, endPosition;
};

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
