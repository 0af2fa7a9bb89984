/*
 * Turns a captured record of background values into geometry. Each draw defined here asks the
 * record for the one alternative it understands and returns without drawing when another is held.
 * Solid and gradient drawing start from fieldRing; the gradient then builds quads and sends them
 * through quadOut, which chooses between direct output and a shell. The image-based-lighting
 * drawer paints nothing itself but calls back into its provider, so setNestedProvider must have
 * been called first.
 */
#include "gs/OdGsBackground.h"
#include <algorithm>
#include <cmath>
#include "gi/simplifier/OdGiShellData.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsViewImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsBackground, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdGsSolidBackgroundImpl, OdGsBackground, OdGsSolidBackgroundImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsGradientBackgroundImpl, OdGsBackground, OdGsGradientBackgroundImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsImageBackgroundImpl, OdGsBackground, OdGsImageBackgroundImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsGroundPlaneBackgroundImpl, OdGsBackground,
                         OdGsGroundPlaneBackgroundImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsSkyBackgroundImpl, OdGsBackground, OdGsSkyBackgroundImpl)
ODRX_CONS_DEFINE_MEMBERS(OdGsIBLBackgroundImpl, OdGsBackground, OdGsIBLBackgroundImpl)

OdGsBackgroundPtr OdGsBackground::createDrawer(DrawerIndex index) {
  // The enumerators follow the order of the alternatives in OdGsBackgroundRecord, because
  // OdGsBackgroundProperties::update casts the record's index straight to a DrawerIndex. A new
  // kind has to take the same position in both.
  switch (index) {
    case kSolid:
      return odgsCreateProperties<OdGsSolidBackgroundImpl>();
    case kGradient:
      return odgsCreateProperties<OdGsGradientBackgroundImpl>();
    case kImage:
      return odgsCreateProperties<OdGsImageBackgroundImpl>();
    case kGroundPlane:
      return odgsCreateProperties<OdGsGroundPlaneBackgroundImpl>();
    case kSky:
      return odgsCreateProperties<OdGsSkyBackgroundImpl>();
    case kIBL:
      return odgsCreateProperties<OdGsIBLBackgroundImpl>();
  }
  throw OdError(eInvalidInput);
}

namespace {

// The view's field in eye coordinates as a closed ring P0..P3, P0. Asking for the render mode
// marks what is drawn as depending on it.
struct FieldRing {
  OdGePoint3d p[5];
};
FieldRing fieldRing(OdGsBaseVectorizer& vectorizer) {
  FieldRing ring;
  OdGsViewImpl* view = vectorizer.view();
  OdGePoint2d lo, hi;
  if (view) view->fieldRectInEye(lo, hi);
  ring.p[0] = OdGePoint3d(lo.x, lo.y, 0.0);
  ring.p[1] = OdGePoint3d(hi.x, lo.y, 0.0);
  ring.p[2] = OdGePoint3d(hi.x, hi.y, 0.0);
  ring.p[3] = OdGePoint3d(lo.x, hi.y, 0.0);
  ring.p[4] = ring.p[0];
  vectorizer.renderModeNoted();
  return ring;
}

// Moves all five points, the repeated first one included, so the ring stays closed.
void transformRing(OdGsBaseVectorizer& vectorizer, FieldRing& ring) {
  const OdGeMatrix3d xfm = vectorizer.modelToWorldMatrix();
  for (OdGePoint3d& point : ring.p) point.transformBy(xfm);
}

// A null output accepts nothing, which sends the caller to the vectorizer's geometry.
bool accepts(const OdGsPropertiesDirectRenderOutput* output, OdUInt32 bit) {
  return output && (output->directOutputFlags() & bit) != 0;
}

// A quad with one colour per vertex: to the device when it takes such polygons, else a shell.
void quadOut(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
             OdUInt32 outputBit, const OdGePoint3d (&quad)[4], const OdCmEntityColor (&colors)[4]) {
  // The flat form passes on colors[0] alone, so a caller using kPolygonOut must give four equal
  // colours.
  if (accepts(output, outputBit)) {
    if (outputBit == OdGsPropertiesDirectRenderOutput::kPolygonOut)
      output->polygonOut(4, quad, colors[0]);
    else
      output->gradientPolygonOut(4, quad, colors);
    return;
  }
  // One face: the vertex count 4, then the four vertex indices, which makes the list 5 entries
  // long.
  static const OdInt32 faces[] = {4, 0, 1, 2, 3};
  OdGiVertexData vertexData;
  vertexData.setTrueColors(colors);
  vectorizer.worldGeometry().drawShell(4, quad, 5, faces, nullptr, nullptr, &vertexData);
}

// A zero vector comes back unchanged, so a field collapsed to a point or line causes no division
// by zero.
OdGeVector3d dividedByLength(const OdGeVector3d& v) {
  const double len = v.length();
  return len > 0.0 ? v / len : v;
}

}  // namespace

void OdGsSolidBackgroundImpl::draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable*,
                                   const OdGsBackgroundRecord& record,
                                   OdGsPropertiesDirectRenderOutput* output) {
  const auto* data = std::get_if<OdGiSolidBackgroundTraitsData>(&record);
  if (!data) return;
  FieldRing ring = fieldRing(vectorizer);
  // Only the direct output gets transformed points; drawPolygonDc below is handed the ring as
  // fieldRing made it. Both take 4 points, leaving out the closing one.
  if (accepts(output, OdGsPropertiesDirectRenderOutput::kPolygonOut)) {
    transformRing(vectorizer, ring);
    output->polygonOut(4, ring.p, data->color);
    return;
  }
  vectorizer.subEntityTraits().assignTrueColor(data->color);
  vectorizer.viewportGeometry().drawPolygonDc(4, ring.p);
}

void OdGsGradientBackgroundImpl::draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable*,
                                      const OdGsBackgroundRecord& record,
                                      OdGsPropertiesDirectRenderOutput* output) {
  const auto* data = std::get_if<OdGiGradientBackgroundTraitsData>(&record);
  if (!data) return;
  FieldRing ring = fieldRing(vectorizer);
  // Both outlets of quadOut need world points, since its shell goes to worldGeometry, so the ring
  // is transformed whichever is used.
  transformRing(vectorizer, ring);
  vectorizer.subEntityTraits().assignTrueColor(data->colorMiddle);
  const OdGePoint3d* p = ring.p;
  // The band starts at twice the field's height and is scaled by data->height further down. A
  // field 4 wide and 3 high gives 6, and a height of 0.25 makes that 1.5.
  double bandHeight = 2.0 * (p[3] - p[0]).length();
  // This is the diagonal, not the side: half of it reaches from the centre to a corner, so the
  // quads cover the field sideways at any rotation. For the 4 by 3 field it is 5.
  const double width = (p[2] - p[0]).length();
  OdGeVector3d up = dividedByLength(p[3] - p[0]);
  OdGeVector3d right = dividedByLength(p[1] - p[0]);
  OdGePoint3d centre = p[0] + (p[1] - p[0]) / 2.0 + (p[3] - p[0]) / 2.0;
  if (data->rotation != 0.0) {
    // For an untransformed field this normal points along -z, so a positive rotation turns the
    // gradient clockwise as seen from +z. At 90 degrees the top colour lies on the right.
    const OdGeVector3d normal = dividedByLength((p[0] - p[1]).crossProduct(p[3] - p[0]));
    const double angle = data->rotation * 3.14159265358979323846 / 180.0;
    up.rotateBy(angle, normal);
    right.rotateBy(angle, normal);
  }
  // The horizon runs from one edge of the field to the other along up. In the 4 by 3 field reach
  // is 1.5, so a horizon of 0.75 lifts the centre by 2 * 1.5 * 0.25 = 0.75. Reach is measured
  // along the rotated up, before the centre moves.
  if (data->horizon != 0.5) {
    double reach = 0.0;
    for (int i = 0; i < 4; ++i) reach = std::max(reach, (p[i] - centre).dotProduct(up));
    centre += up * (2.0 * reach * (data->horizon - 0.5));
  }
  if (data->height != 0.0) bandHeight *= data->height;
  const double h = bandHeight / 2.0, w = width / 2.0;
  // How far the corners stick out beyond the band's top and bottom edges. With height 0.25 and
  // horizon 0.5 in the 4 by 3 field, h is 0.75 and the corners lie 1.5 from the centre, so both
  // are 0.75. They stay 0 where the band already covers the field.
  double above = 0.0, below = 0.0;
  for (int i = 0; i < 4; ++i) {
    above = std::max(above, (p[i] - (centre + up * h)).dotProduct(up));
    below = std::max(below, (p[i] - (centre - up * h)).dotProduct(-up));
  }
  const OdGePoint3d q0 = centre - right * w - up * h, q1 = centre + right * w - up * h;
  const OdGePoint3d q2 = centre + right * w + up * h, q3 = centre - right * w + up * h;
  const OdUInt32 gradientBit = OdGsPropertiesDirectRenderOutput::kGradientPolygonOut;
  // A band with height has two ramps meeting in the middle colour at the horizon. Otherwise a
  // single quad runs from bottom to top colour and the middle colour is not used in it.
  if (std::fabs(data->height) > 1e-10) {
    const OdGePoint3d midLeft = centre - right * w, midRight = centre + right * w;
    quadOut(vectorizer, output, gradientBit, {q0, q1, midRight, midLeft},
            {data->colorBottom, data->colorBottom, data->colorMiddle, data->colorMiddle});
    quadOut(vectorizer, output, gradientBit, {midLeft, midRight, q2, q3},
            {data->colorMiddle, data->colorMiddle, data->colorTop, data->colorTop});
  } else {
    quadOut(vectorizer, output, gradientBit, {q0, q1, q2, q3},
            {data->colorBottom, data->colorBottom, data->colorTop, data->colorTop});
  }
  const OdUInt32 flatBit = OdGsPropertiesDirectRenderOutput::kPolygonOut;
  // Plain strips in the end colours fill what the band leaves open, so no part of the field above
  // or below it stays unpainted.
  if (above > 0.0)
    quadOut(vectorizer, output, flatBit, {q3, q2, q2 + up * above, q3 + up * above},
            {data->colorTop, data->colorTop, data->colorTop, data->colorTop});
  if (below > 0.0)
    quadOut(vectorizer, output, flatBit, {q0 - up * below, q1 - up * below, q1, q0},
            {data->colorBottom, data->colorBottom, data->colorBottom, data->colorBottom});
}

void OdGsIBLBackgroundImpl::draw(OdGsBaseVectorizer& vectorizer, const OdGiDrawable* drawable,
                                 const OdGsBackgroundRecord& record,
                                 OdGsPropertiesDirectRenderOutput* output) {
  const auto* data = std::get_if<OdGiIBLBackgroundTraitsData>(&record);
  if (!data || data->displayImage || !data->secondaryBackgroundId || !m_provider) return;
  // The record must be passed on by reference: the provider compares its address with its own
  // record to know that it should draw the background behind. A copy would fail that test and send
  // the call back to this drawer.
  m_provider->displayNested(vectorizer, drawable, record, output);
}
