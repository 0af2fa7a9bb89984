#include "gi/extents/OdGiTextExtents.h"
#include <cmath>
#include <limits>
#include "gi/OdGiContext.h"
#include "gi/OdGiConveyorGeometry.h"
#include "gi/traits/OdGiTextStyle.h"

namespace {
// Where the base font puts its underline and overline, in text heights. Fonts with their own
// positions come with the font services.
constexpr double kUnderline = -0.2;
constexpr double kOverline = 1.2;
}  // namespace

void odComputeTextExtents(const OdGiConveyorContext* context, const OdGiTextStyle& style,
                          const OdChar* text, OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                          OdGePoint3d& maxPoint, OdGePoint3d* endPosition,
                          OdGeExtents3d* glyphBox) {
  OdGiContext& drawing = context ? context->giContext() : *odGiDefaultContextObject();
  const double unset = std::numeric_limits<double>::quiet_NaN();
  OdGePoint3d advance(unset, unset, unset);
  minPoint = maxPoint = OdGePoint3d::kOrigin;
  drawing.textExtentsBox(style, text, length, flags, minPoint, maxPoint, &advance);
  // A context that measures boxes but not advances: the text ends where its glyphs end.
  if (std::isnan(advance.x)) advance.set(maxPoint.x, 0.0, 0.0);
  if (glyphBox) *glyphBox = OdGeExtents3d(minPoint, maxPoint);
  if (!style.isShxFont() && !minPoint.isEqualTo(maxPoint)) {
    minPoint.x = 0.0;
    maxPoint.x = advance.x;
    minPoint.y = kUnderline * style.textSize();
    maxPoint.y = kOverline * style.textSize();
  }
  if (endPosition) *endPosition = advance;
}
