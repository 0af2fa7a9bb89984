// The light's glyph: a small symbol of a fixed size on screen, drawn in the view-dependent pass.
// A point light shows three crossed axes and a circle facing the viewer, a spot light a lamp
// body along its direction, a web light the wire net of its web (a wire sphere when its web file
// cannot be read); a distant light shows nothing. Highlighted lights add their target line,
// cones and limits.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/render/OdDbLight.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiOmissionReport.h"
#include "gs/OdGiContextualColors.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"

namespace {

// Light drawing runs in two passes: drawInWorldImpl sends display regenerations on to the viewport
// pass and gives the extents one point, and drawInViewportImpl draws the symbol for each view. The
// viewport pass applies the display and plot settings, works out how many drawing units one pixel
// covers at the light, cancels any block scale and then calls drawGlyph. That method draws
// extended shapes and a point or web light's highlight parts in model coordinates, then pushes a
// frame with the light at its origin for the rest. Every pushed transform must be popped on the
// same path, and inColor puts the traits colour back after each coloured part.
constexpr double kLightTolerance = 1e-10;

// NaN compares false here and so does not count as near zero; callers that may meet one test with
// isfinite as well.
bool nearZero(double value) { return std::fabs(value) <= kLightTolerance; }

bool isFiniteLightPoint(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The contextual colour entries of the glyph's parts.
enum GlyphColor {
  kGlyph = 3,
  kHotspot = 4,
  kFalloff = 5,
  kStartLimit = 6,
  kEndLimit = 7,
  kShape = 8,
  kDistance = 9,
  kWebLight = 10,
  kWebMissing = 11,
};

// The red, green and blue values count only when the viewport has no contextual colours; otherwise
// the palette entry wins.
OdCmEntityColor glyphColor(const OdGiContextualColors* colors, GlyphColor entry, OdUInt8 red,
                           OdUInt8 green, OdUInt8 blue) {
  if (colors) return colors->colorAt(entry);
  return OdCmEntityColor(red, green, blue);
}

// Draws `draw` in `color`, then gives the traits their colour back.
template <class Draw>
void inColor(OdGiSubEntityTraits& traits, const OdCmEntityColor& color, Draw draw) {
  // The colour is read back rather than assumed, because a lit light without a palette is drawn in
  // whatever colour the traits arrived with, and the parts drawn after this one still need it.
  const OdCmEntityColor saved = traits.currentTrueColor();
  traits.assignTrueColor(color);
  draw();
  traits.assignTrueColor(saved);
}

void line(OdGiGeometry& geometry, const OdGePoint3d& from, const OdGePoint3d& to,
          const OdGeVector3d* normal = nullptr) {
  const OdGePoint3d points[2] = {from, to};
  geometry.drawPolyline(2, points, normal, -1);
}

// Two circles suggest the sphere: one in the XY plane and one in a plane tilted 60 degrees from
// it. The centre is in model coordinates, so this must run before the light's frame is pushed.
void drawLimitSphere(double radius, OdGiGeometry& geometry, const OdGePoint3d& centre) {
  geometry.drawCircle(centre, radius, OdGeVector3d::kZAxis);
  geometry.drawCircle(centre, radius, OdGeVector3d(0.0, -0.8660254037844386, -0.5));
}

// transformBy changes the point it is called on, so a copy is turned and the argument stays as it
// was.
OdGePoint3d turned(const OdGeMatrix3d& rotation, const OdGePoint3d& point) {
  OdGePoint3d result = point;
  return result.transformBy(rotation);
}

// Closes a light cone at `distance` with a circle and two crossing arcs that bulge past it. It
// works in the light's frame, apex at the origin and Z along the beam, and `angle` is the full
// opening in radians. For 90 degrees and distance 10, c is 10 and h is 10 - 7.07 = 2.93, so the
// arcs peak at Z 12.93. Only the arc ends need rv, since the circle and the peak are unchanged by
// a turn about Z.
void drawSpotLimitCap(double angle, double distance, const OdGeMatrix3d& rv,
                      OdGiGeometry& geometry) {
  const double c = std::tan(angle / 2.0) * distance;
  const double h = distance - distance * std::cos(angle / 2.0);
  geometry.drawCircle(OdGePoint3d(0.0, 0.0, distance), c, OdGeVector3d::kZAxis);
  const OdGePoint3d top(0.0, 0.0, distance + h);
  geometry.drawCircularArc3pt(turned(rv, {c, 0.0, distance}), top, turned(rv, {-c, 0.0, distance}));
  geometry.drawCircularArc3pt(turned(rv, {0.0, c, distance}), top, turned(rv, {0.0, -c, distance}));
}

// The frame whose origin is `origin` and whose Z is `axis`.
OdGeMatrix3d frameAt(const OdGeVector3d& axis, const OdGePoint3d& origin) {
  // The translation is applied before planeToWorld, so the origin must first be expressed in the
  // plane's own coordinates. With the X axis and origin (5, 0, 0) it becomes (0, 0, 5), which
  // planeToWorld carries back to (5, 0, 0). The axis must not have zero length; both callers check
  // this.
  OdGePoint3d local = origin;
  local.transformBy(OdGeMatrix3d::worldToPlane(axis));
  return OdGeMatrix3d::planeToWorld(axis) *
         OdGeMatrix3d::translation(OdGeVector3d(local.x, local.y, local.z));
}

}  // namespace

void OdDbLightImpl::drawExtendedShape(OdGiGeometry& geometry, OdGiSubEntityTraits& traits,
                                      const OdGiContextualColors* colors) const {
  const OdInt32 kind = m_shadows.lightShapeKind;
  if (kind < 0 || kind > 4) return;
  const double length = m_shadows.lightShapeSizes[0];
  const double width = m_shadows.lightShapeSizes[1];
  const double radius = m_shadows.lightShapeSizes[2];
  // a and b are half sizes, measured from the light's position: a 4 by 2 rectangle gives a = 2 and
  // b = 1. Kinds 2 and 4 use the radius alone, while kind 3 pairs the radius with half the length.
  double a = radius, b = 0.0;
  if (kind == 0) a = length / 2.0;
  if (kind == 1) a = length / 2.0, b = width / 2.0;
  if (kind == 3) b = length / 2.0;
  // One zero size still leaves a line or a disc to draw, so only two zeros end here.
  if (!std::isfinite(a) || !std::isfinite(b) || (nearZero(a) && nearZero(b))) return;
  OdGeVector3d dir = m_targetLocation - m_position;
  // A target on top of the light gives no direction to normalize, so Z stands in.
  dir = dir.isZeroLength() ? OdGeVector3d::kZAxis : dir.normal();
  OdGeVector3d u = dir.perpVector();
  OdGeVector3d v = dir.crossProduct(u);
  // For a light aimed straight down the two perpendiculars trade places, which makes the length of
  // a line or rectangle run along the other one. Circles and spheres look the same either way.
  if (dir.isCodirectionalTo(-OdGeVector3d::kZAxis)) std::swap(u, v);
  const OdGePoint3d& p = m_position;
  inColor(traits, glyphColor(colors, kShape, 255, 229, 0), [&] {
    switch (kind) {
      case 0:
        line(geometry, p + u * a, p - u * a);
        break;
      case 1:
        if (nearZero(a)) {
          line(geometry, p + v * b, p - v * b);
        } else if (nearZero(b)) {
          line(geometry, p + u * a, p - u * a);
        } else {
          // The first corner is repeated as the fifth point to close the outline.
          const OdGePoint3d corners[5] = {p + u * a - v * b, p + u * a + v * b, p - u * a + v * b,
                                          p - u * a - v * b, p + u * a - v * b};
          geometry.drawPolyline(5, corners, nullptr, -1);
        }
        break;
      case 2:
        geometry.drawCircle(p, a, dir);
        break;
      case 3:
        // A cylinder of no length collapses to one disc and one of no radius to its axis;
        // otherwise two end circles are joined by four lines a quarter turn apart.
        if (nearZero(b)) {
          geometry.drawCircle(p, a, dir);
        } else if (nearZero(a)) {
          line(geometry, p - dir * b, p + dir * b);
        } else {
          geometry.drawCircle(p - dir * b, a, dir);
          geometry.drawCircle(p + dir * b, a, dir);
          for (const OdGeVector3d& e : {-u * a, -v * a, u * a, v * a})
            line(geometry, p - dir * b + e, p + dir * b + e);
        }
        break;
      case 4:
        // Three circles with mutually perpendicular normals stand for the sphere.
        geometry.drawCircle(p, a, dir);
        geometry.drawCircle(p, a, u);
        geometry.drawCircle(p, a, v);
        break;
      default:
        break;
    }
  });
}

void OdDbLightImpl::drawGlyph(OdGiGeometry& geometry, OdGiSubEntityTraits& traits,
                              const OdGiContext* context, const OdGiContextualColors* colors,
                              double pixelSize, const OdGeVector3d& viewDirection,
                              int lightingUnits) const {
  const OdUInt32 g = context ? context->glyphSetting(0) : 0;
  // The shape's points are already in model coordinates, so it is drawn before any frame is
  // pushed. It also brings its own colour and leaves the traits as they were.
  if (m_shadows.shadowKind == 2) drawExtendedShape(geometry, traits, colors);
  // With a palette, a light that is off looks like one that is on. Without one, only the off light
  // gets a colour here, and a lit one keeps the traits' own.
  if (colors)
    traits.assignTrueColor(colors->colorAt(kGlyph));
  else if (!m_isOn)
    traits.assignTrueColor(OdCmEntityColor(190, 255, 127));
  // Generic lighting units show attenuation limits, the others the illuminance distance.
  const bool generic = m_isHighlighted && context && context->database() && lightingUnits == 0;
  const OdGePoint3d& position = m_position;

  if (m_lightType == kPoint || m_lightType == kWeb) {
    // A web light's colour tells whether its web is loaded, and it replaces the colour chosen
    // above, the one for an off light included.
    if (m_lightType == kWeb)
      traits.assignTrueColor(m_webState == 1 ? glyphColor(colors, kWebLight, 255, 229, 0)
                                             : glyphColor(colors, kWebMissing, 255, 52, 0));
    // The pixel count is worked out in integers, so it is truncated: a setting of 33 gives 42 + 20
    // = 62 pixels. This is the reach from the centre to one side, half the symbol's full width.
    const double s = double(g * 130 / 100 + 20) * pixelSize;
    OdGeVector3d axis = OdGeVector3d::kZAxis;
    if (m_lightType == kWeb && m_webState == 1 && !(m_targetLocation - position).isZeroLength())
      axis = m_targetLocation - position;
    if (m_isHighlighted) {
      if (m_hasTarget && !m_targetLocation.isEqualTo(position))
        inColor(traits, glyphColor(colors, kGlyph, 250, 125, 0),
                [&] { line(geometry, position, m_targetLocation); });
      if (generic) {
        // A limit of zero would be a sphere of no size, so each one is tested on its own.
        if (m_attenuation.useLimits) {
          if (!nearZero(m_attenuation.startLimit))
            inColor(traits, glyphColor(colors, kStartLimit, 179, 226, 242),
                    [&] { drawLimitSphere(m_attenuation.startLimit, geometry, position); });
          if (!nearZero(m_attenuation.endLimit))
            inColor(traits, glyphColor(colors, kEndLimit, 52, 112, 171),
                    [&] { drawLimitSphere(m_attenuation.endLimit, geometry, position); });
        }
      } else if (m_intensityUnit == 2 && !nearZero(m_illuminanceDistance)) {
        // The distance means something only for intensity unit 2, where physicalIntensity uses it
        // too.
        inColor(traits, glyphColor(colors, kDistance, 53, 112, 117),
                [&] { drawLimitSphere(m_illuminanceDistance, geometry, position); });
      }
    }
    // From here to the matching endModelTransform the light is at the origin, so the highlight
    // parts above, which use model positions, must stay ahead of this line.
    geometry.beginModelTransform(frameAt(axis, position));
    if (m_lightType == kPoint) {
      const OdGeVector3d z = OdGeVector3d::kZAxis;
      line(geometry, {-s, 0.0, 0.0}, {s, 0.0, 0.0}, &z);
      line(geometry, {0.0, -s, 0.0}, {0.0, s, 0.0}, &z);
      line(geometry, {0.0, 0.0, -s}, {0.0, 0.0, s}, &z);
      // A point light's axis is Z, so its frame only moves and does not turn. The view direction
      // can therefore be used as the circle's normal without being transformed.
      geometry.drawCircle(OdGePoint3d::kOrigin, s * 0.6666666666666666, viewDirection);
    } else if (m_webState == 1) {
      // The web turned as the light turns it, in degrees about X, then Y, then Z.
      const OdGeMatrix3d turn =
          OdGeMatrix3d::rotation(m_webRotation.x * OdaPI / 180.0, OdGeVector3d::kXAxis) *
          OdGeMatrix3d::rotation(m_webRotation.y * OdaPI / 180.0, OdGeVector3d::kYAxis) *
          OdGeMatrix3d::rotation(m_webRotation.z * OdaPI / 180.0, OdGeVector3d::kZAxis);
      const bool turned = !m_webRotation.isZeroLength() && !turn.isIdentity();
      // The same flag guards the push and the pop, which keeps the transform stack balanced when
      // there is no rotation.
      if (turned) geometry.beginModelTransform(turn);
      webData()->draw(geometry, s);
      if (turned) geometry.endModelTransform();
    } else {
      // Without its web, the wire sphere.
      const double r = s * 0.9333333333333333;
      const OdGePoint3d origin = OdGePoint3d::kOrigin;
      // Five great circles: one across each main axis, and two upright ones at 45 degrees between
      // them.
      for (const OdGeVector3d& normal :
           {OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
            (OdGeVector3d::kXAxis + OdGeVector3d::kYAxis).normal(),
            (OdGeVector3d::kXAxis - OdGeVector3d::kYAxis).normal()})
        geometry.drawCircle(origin, r, normal);
      // At height r / 2 a sphere's cross-section has radius sqrt(r² - r² / 4), or 0.866 r. With r
      // = 28 the two rings lie at Z 14 and -14 with radius 24.25.
      geometry.drawCircle({0.0, 0.0, r / 2.0}, r * 0.8660254037844386, OdGeVector3d::kZAxis);
      geometry.drawCircle({0.0, 0.0, -r / 2.0}, r * 0.8660254037844386, OdGeVector3d::kZAxis);
    }
    geometry.endModelTransform();
    return;
  }
  // Other types end here, though an extended shape may already have been drawn for them.
  if (m_lightType != kSpot) return;

  const OdGeVector3d d = m_targetLocation - position;
  const double length = d.length();
  // A spot whose target coincides with its position has no direction to build a frame from, so it
  // is only moved into place and its lamp points along Z.
  const bool aimed = length >= kLightTolerance;
  const OdGeMatrix3d frame =
      aimed ? frameAt(d, position)
            : OdGeMatrix3d::translation(OdGeVector3d(position.x, position.y, position.z));
  geometry.beginModelTransform(frame);
  // The lamp's side lines lie in the plane that faces the viewer.
  OdGeVector3d facing = viewDirection;
  // The angle below is measured inside the light's frame, so the view direction has to be brought
  // into it. An unaimed spot's frame has no rotation to undo.
  if (aimed) facing.transformBy(OdGeMatrix3d::worldToPlane(d));
  double phi = 0.0;
  // Looking straight along the beam, no side is nearer the viewer and the angle stays zero.
  if (std::hypot(facing.x, facing.y) > kLightTolerance) {
    // The quarter turn sets local X at right angles to the viewer, which puts the side lines on
    // the lamp's outline. A view along local X gives -90, stored as 270 degrees, and moves the
    // point (w, 0) to (0, -w).
    phi = std::atan2(facing.y, facing.x) - OdaPI / 2.0;
    if (phi < 0.0) phi += 2.0 * OdaPI;
  }
  const OdGeMatrix3d rv = OdGeMatrix3d::rotation(phi, OdGeVector3d::kZAxis);
  // Truncated like the point light's size: a setting of 33 gives 85 + 40 = 125 pixels for the
  // whole lamp, and w is then 15.
  const double s = double(g * 260 / 100 + 40) * pixelSize;
  const double w = 0.12 * s;
  // Four equal rings form the barrel, and a ring of twice the radius at the far end forms the
  // flare. They are symmetric about Z and need no turning, unlike the side lines that follow.
  for (double height : {0.0, 0.125 * s, 0.25 * s, 0.75 * s})
    geometry.drawCircle({0.0, 0.0, height}, w, OdGeVector3d::kZAxis);
  geometry.drawCircle({0.0, 0.0, s}, 2.0 * w, OdGeVector3d::kZAxis);
  line(geometry, turned(rv, {w, 0.0, 0.0}), turned(rv, {w, 0.0, 0.75 * s}));
  line(geometry, turned(rv, {-w, 0.0, 0.0}), turned(rv, {-w, 0.0, 0.75 * s}));
  line(geometry, turned(rv, {w, 0.0, 0.75 * s}), turned(rv, {2.0 * w, 0.0, s}));
  line(geometry, turned(rv, {-w, 0.0, 0.75 * s}), turned(rv, {-2.0 * w, 0.0, s}));
  if (m_isHighlighted && !nearZero(length)) {
    // Draws a cone from the light to the target's distance, for a full opening angle in radians.
    // At 60 degrees and length 10 the end circle's radius is 5.77. The two edge lines use rv so
    // that they too face the viewer.
    auto cone = [&](double angle) {
      const double r = std::tan(angle / 2.0) * length;
      geometry.drawCircle({0.0, 0.0, length}, r, OdGeVector3d::kZAxis);
      line(geometry, OdGePoint3d::kOrigin, turned(rv, {r, 0.0, length}));
      line(geometry, OdGePoint3d::kOrigin, turned(rv, {-r, 0.0, length}));
    };
    // The limit caps take their width from the falloff cone, so without a falloff angle they are
    // left out along with it.
    if (!nearZero(m_falloffAngle)) {
      if (generic) {
        if (m_attenuation.useLimits) {
          if (!nearZero(m_attenuation.startLimit))
            inColor(traits, glyphColor(colors, kStartLimit, 179, 226, 242), [&] {
              drawSpotLimitCap(m_falloffAngle, m_attenuation.startLimit, rv, geometry);
            });
          if (!nearZero(m_attenuation.endLimit))
            inColor(traits, glyphColor(colors, kEndLimit, 52, 112, 171), [&] {
              drawSpotLimitCap(m_falloffAngle, m_attenuation.endLimit, rv, geometry);
            });
        }
      } else if (m_intensityUnit == 2 && !nearZero(m_illuminanceDistance)) {
        inColor(traits, glyphColor(colors, kDistance, 53, 112, 117),
                [&] { drawSpotLimitCap(m_falloffAngle, m_illuminanceDistance, rv, geometry); });
      }
      inColor(traits, glyphColor(colors, kFalloff, 255, 87, 0), [&] { cone(m_falloffAngle); });
    }
    inColor(traits, glyphColor(colors, kHotspot, 255, 255, 157), [&] {
      // The centre line to the target is drawn in the hotspot colour even when there is no hotspot
      // cone.
      if (!nearZero(m_hotspotAngle)) cone(m_hotspotAngle);
      line(geometry, OdGePoint3d::kOrigin, {0.0, 0.0, length});
    });
  }
  geometry.endModelTransform();
}

bool OdDbLight::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  switch (worldDraw->regenerationKind()) {
    // Returning false asks for the viewport pass, where the view and its pixel size are known.
    case kOdGiStandardDisplay:
    case kOdGiHideOrShadeCommand:
    case kOdGiRenderCommand:
      return false;
    case kOdGiForExtents: {
      // The glyph's size is the screen's: the drawing's extents take the light's position alone.
      const OdGePoint3d position = OdDbLightImpl::getImpl(this)->m_position;
      // A position that is not finite would spoil the extents of the whole drawing, so the light
      // adds nothing to them.
      if (!isFiniteLightPoint(position)) return true;
      worldDraw->entityTraits().assignLineWeight(0);
      // Both ends are the same point, so the extents grow by that point and no more.
      const OdGePoint3d points[2] = {position, position};
      worldDraw->worldGeometry().drawPolyline(2, points, nullptr, -1);
      return true;
    }
    default:
      return true;
  }
}

void OdDbLight::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  OdDbLightImpl* s = OdDbLightImpl::getImpl(this);
  OdGiContext* context = viewportDraw->drawContext();
  OdDbDatabase* db = nullptr;
  // A context without a database is accepted and leaves db null; one whose database is of another
  // class is an error.
  if (context && context->database()) {
    db = OdDbDatabase::cast(context->database()).get();
    if (!db) throw OdError(eNotThatKindOfClass);
  }
  const bool plotting = context && context->plotOutputActive();
  // Value 2 hides the glyph on screen but not in a plot, where m_isPlottable decides. Value 0
  // follows the drawing's variable, in plots as well, and other values ignore it.
  if (s->m_glyphDisplay == 2 && !plotting) return;
  if (s->m_glyphDisplay == 0 && db && db->getLIGHTGLYPHDISPLAY() == 0) return;
  if (plotting && !s->m_isPlottable) return;
  // A light without a place or a target to aim at shows nothing rather than a glyph at no point.
  if (!isFiniteLightPoint(s->m_position) || !isFiniteLightPoint(s->m_targetLocation)) return;

  const OdGiViewport& viewport = viewportDraw->viewportInfo();
  const OdGeMatrix3d toWorld = viewport.eyeToWorldMatrix() * viewport.modelToEyeMatrix();
  OdGePoint3d atWorld = s->m_position;
  atWorld.transformBy(toWorld);
  OdGePoint2d pixels;
  // The pixel density is measured at the light's own place, because in a perspective view it
  // changes with depth.
  viewport.numPixelsInUnitSquare(atWorld, pixels, true);
  if (nearZero(pixels.x) || nearZero(pixels.y) || !std::isfinite(pixels.x + pixels.y)) return;
  // The two densities are averaged: 8 and 12 pixels per unit give 0.1 unit per pixel, so a 125
  // pixel lamp is 12.5 units long.
  const double pixelSize = 1.0 / ((pixels.x + pixels.y) * 0.5);

  // In a scaled block the glyph keeps its size on screen.
  const double sx = toWorld.getCsXAxis().length();
  const double sy = toWorld.getCsYAxis().length();
  const double sz = toWorld.getCsZAxis().length();
  if (nearZero(sx) || nearZero(sy) || nearZero(sz)) return;
  OdGeMatrix3d keep;
  // Scaling about the light's position leaves it where it is. In a block scaled by 2 the factor is
  // 0.5, and the two cancel.
  keep.setToScaling(OdGeScale3d(1.0 / sx, 1.0 / sy, 1.0 / sz), s->m_position);
  OdGiGeometry& geometry = viewportDraw->viewportGeometry();
  const bool pushed = !keep.isIdentity();
  if (pushed) geometry.beginModelTransform(keep);

  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  traits.assignLineType(nullptr);
  traits.assignFillType(kOdGiFillNever);
  // The call to isWebDataLoaded must come first: it tries the load and settles m_webState, which
  // the next test and drawGlyph both read.
  if (s->m_lightType == OdDbLightImpl::kWeb && !s->isWebDataLoaded(this) && s->m_webState == 0 &&
      !s->m_webFileName.isEmpty()) {
    // The sphere stands in for the web: the drawing's log says which file and why.
    odGiReportNamedFileNotUsed(context, OdString(u"photometric web file"), s->m_webFileName,
                               s->m_webNotFound ? OdString() : OdString::fromUtf8(s->m_webFailure));
  }
  // Without a database the units are passed as 2, so the attenuation limits, which need 0, are not
  // chosen.
  s->drawGlyph(geometry, traits, context, viewport.contextualColors(), pixelSize,
               viewport.viewDirection(), db ? db->getLIGHTINGUNITS() : 2);
  if (pushed) geometry.endModelTransform();
}
