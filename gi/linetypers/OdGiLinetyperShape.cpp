// Shapes and texts embedded in a dash pattern: anchored where their element ends, turned along
// the curve (or absolutely), offset along and across it, and kept readable when the element
// asks to stay upright. They are drawn through the destination's text and shape primitives.
#include <cmath>
#include <numbers>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/OdGiTextServices.h"
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {

// Angles are in radians. One within the tolerance gives the vector back untouched, so an unrotated
// element costs no matrix.
OdGeVector3d rotated(const OdGeVector3d& v, double angle, const OdGeVector3d& axis) {
  if (std::fabs(angle) <= OdGeDefaultTol) return v;
  return OdGeMatrix3d::rotation(angle, axis) * v;
}

// Whether `style` is a shape file that the font services did not find (what stands in for it
// holds none of its shapes). Without font services or a drawing nothing is known of it.
bool shapeFileMissing(const OdGiTextStyle& style, OdGiContext* context) {
  if (!style.isShape() || !context || !context->database()) return false;
  const OdGiTextServicesPtr services = odGiTextServices();
  if (services.isNull()) return false;
  // The fonts are loaded into a copy, because the flag tested below is the one that loading leaves
  // on it; the caller's style stays as it was.
  OdGiTextStyle loaded = style;
  services->loadStyleFonts(loaded, context->database());
  return !(loaded.flags() & OdGiTextStyle::kShapeLoaded);
}

}  // namespace

// Keeps the last style, so a run of elements with one style opens its record once. A failed load
// is not remembered as loaded: the same id is tried again next time, and takeShape draws nothing
// for that element.
bool OdGiLinetyperImpl::loadElementStyle(OdDbStub* styleId) {
  if (m_styleLoaded && styleId == m_loadedStyleId) return true;
  m_loadedStyleId = styleId;
  m_elementStyle = OdGiTextStyle();
  OdGiContext* context = drawing() ? &drawing()->giContext() : nullptr;
  OdGiDrawablePtr record = context && styleId ? context->openDrawable(styleId) : OdGiDrawablePtr();
  m_styleLoaded = !record.isNull();
  if (m_styleLoaded) record->applyTraits(&m_textStyleTraits);
  // Found out once per load, since the test loads fonts; takeShape reads the kept answer for each
  // shape.
  m_styleShapesMissing = m_styleLoaded && shapeFileMissing(m_elementStyle, context);
  return m_styleLoaded;
}

// Works out an origin and two vectors, u along the text and v up it, which carry size, mirroring
// and rotation together. The style handed on is therefore a neutral copy of size 1.
void OdGiLinetyperImpl::takeShape(double param, const OdGiLinetypeElement& element) {
  const OdGeCurve3d* curve = m_currentCurve;
  if (!curve) return;
  m_walkProduced = true;
  OdGeVector3dArray derivatives;
  const OdGePoint3d anchor = curve->evalPoint(param, 1, derivatives);
  OdGeVector3d direction;
  if (curve->type() == OdGe::kPolyline3d) {
    const auto& poly = static_cast<const OdGePolyline3d&>(*curve);
    const int last = poly.numFitPoints() - 1;
    int k = std::min(std::max(int(std::floor(param)), 0), std::max(last - 1, 0));
    // With param 2.0 on five points, k goes from 2 to 1 and the direction runs from point 1 to
    // point 2. At the end, param 4.0 is already clamped to k = 3. Where the next point coincides
    // with point k, the loop looks further ahead.
    if (double(k) == param && k > 0) --k;  // an anchor on a vertex belongs to the piece before
    for (int next = k + 1; next <= last && direction.isZeroLength(); ++next)
      direction = poly.fitPointAt(next) - poly.fitPointAt(k);
  } else if (!derivatives.empty()) {
    direction = derivatives[0];
  }
  if (direction.isZeroLength()) direction = OdGeVector3d::kXAxis;
  direction.normalize();
  const OdGeVector3d normal =
      m_normalMissing ? direction.crossProduct(direction.perpVector()).normal() : m_normal;
  // With the normal along Z and the curve along X, side is Y: a positive offset.y lies to the left
  // of the curve.
  OdGeVector3d side = normal.crossProduct(direction);
  // Taken before absolute rotation replaces the direction, so the offset follows the curve even
  // then.
  OdGeVector3d offset = direction * element.offset.x + side * element.offset.y;
  if (element.flags & OdGiLinetypeElement::kAbsoluteRotation) direction = OdGeVector3d::kXAxis;
  const bool upright = (element.flags & OdGiLinetypeElement::kFurther) != 0;
  // An upright element is turned later, once it is known whether it flips and how large it is.
  if (!upright) direction = rotated(direction, element.rotation, normal);
  if (!loadElementStyle(element.styleId)) return;

  OdGiTextStyle style = m_elementStyle;
  const double styleSize = std::fabs(style.textSize()) <= OdGeDefaultTol ? 1.0 : style.textSize();
  style.setTextSize(1.0);
  style.assignXScale(1.0);
  style.assignObliqueAngle(0.0);
  // A text with scale 0.5 and style size 2 gets size 1.0, a shape with the same numbers 0.5. A
  // style size of zero counts as 1, and so does a resulting size of zero.
  double size = style.isShape() ? element.shapeScale : element.shapeScale * styleSize;
  if (std::fabs(size) <= OdGeDefaultTol) size = 1.0;
  OdGeVector3d u = direction.normal() * size;
  OdGeVector3d v = normal.crossProduct(u);
  // The cross product vanishes when u lies along the normal; any perpendicular then serves.
  v = (v.isZeroLength() ? u.perpVector() : v).normal() * size;
  // Mirroring goes into the vectors, and the flags are cleared below so that the style does not
  // ask for it as well.
  if (style.flags() & OdGiTextStyle::kBackward) u = -u;
  if (style.flags() & OdGiTextStyle::kUpsideDown) v = -v;
  style.markBackward(false);
  style.markUpsideDown(false);

  OdGePoint3d position = anchor;
  const bool isText = (element.flags & OdGiLinetypeElement::kText) != 0;
  if (upright) {
    OdGeVector3d eye = direction;
    if (drawing()) eye.transformBy(drawing()->giViewport().modelToEyeMatrix());
    // Judged in eye space, as the viewer sees it. The tolerance keeps a vertical direction from
    // flipping on rounding noise.
    const bool flip = eye.x < -OdGeDefaultTol;
    const bool turn = std::fabs(element.rotation) > OdGeDefaultTol;
    double angle = 0.0;
    if ((flip || turn) && drawing()) {
      OdGePoint3d low, high, endPosition;
      const OdString text = element.text;
      if (isText) {
        drawing()->giContext().textExtentsBox(style, text.c_str(), text.getLength(), 0, low, high,
                                              &endPosition);
      } else {
        const OdChar shape[2] = {OdChar(element.shapeNumber), 0};
        drawing()->giContext().textExtentsBox(style, shape, 1, 0, low, high, &endPosition);
        endPosition = high;
      }
      // The box was measured at text size 1, hence the factor.
      const double width = size * (style.isShxFont() ? high.x - low.x : endPosition.x);
      const double height = size * (high.y - low.y);
      if (flip) {
        // The origin moves to the far end and the text runs back over the same stretch. For a
        // width of 3 along -X, it starts 3 to the left of the anchor and reads along +X.
        position += direction * width;
        // An offset.y of 0.2 becomes -0.2 on the old side, which is +0.2 again once side is
        // negated; the part along the curve stays.
        offset -= side * (2 * element.offset.y);
        direction = -direction;
        side = -side;
        angle = std::numbers::pi;
      }
      if (turn) {
        const OdGePoint3d centre =
            position + direction * (width / 2) + side * (height / 2) + offset;
        position = centre + rotated(position - centre, element.rotation, normal);
        direction = rotated(direction, element.rotation, normal);
        side = rotated(side, element.rotation, normal);
        angle += element.rotation;
      }
      // Both vectors still have their heading from before the flip, so they turn by the whole
      // angle: a flip with a rotation of 0.5 gives about 3.64.
      u = rotated(u, angle, normal);
      v = rotated(v, angle, normal);
    }
  }
  if (!isText) {
    // The omission is only reported, and only when there is a drawable to name; the shape is still
    // passed on.
    if (m_styleShapesMissing && drawing() && drawing()->currentDrawable())
      odGiReportLinetypeShapesNotDrawn(&drawing()->giContext(), *drawing()->currentDrawable(),
                                       m_elementStyle.fontFileName());
    destination().drawShape(position + offset, u, v, element.shapeNumber, &style, m_extrusion);
    return;
  }
  OdGiTraitsScope scope(m_traits, drawing());
  if (m_traits && (m_traits->currentDrawFlags() & 0x8000))
    scope.setDrawFlags(m_traits->currentDrawFlags() & ~OdUInt32(0x8000));
  destination().drawText(position + offset, u, v, element.text.c_str(), element.text.getLength(),
                         false, &style, m_extrusion);
}
