/*
 * Captures a visual style, a render environment or combined render settings by letting the
 * drawable apply its traits to a temporary sink, then taking the values out as a record. The
 * shared update step in the base template runs the same capture again and hands both records to
 * the comparisons here, and a difference makes it replace the stored record. Display then works
 * from that stored record, so an update has to succeed before anything is shown. The visual style
 * goes to the view, and the render settings may paint a grid.
 */
#include "gs/OdGsRenderProperties.h"
#include <cmath>
#include "gs/OdGsBaseVectorizer.h"
#include "gs/OdGsNumerics.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGe.h"

ODRX_CONS_DEFINE_MEMBERS(OdGsVisualStyleProperties, OdGsProperties, OdGsVisualStyleProperties)
ODRX_CONS_DEFINE_MEMBERS(OdGsRenderEnvironmentProperties, OdGsProperties,
                         OdGsRenderEnvironmentProperties)
ODRX_CONS_DEFINE_MEMBERS(OdGsRenderSettingsProperties, OdGsProperties, OdGsRenderSettingsProperties)

namespace {
// `b` with every double that lies within the tolerance of `a`'s replaced by `a`'s, so that an
// exact comparison afterwards tells the difference that matters.
void snap(double a, double& b) {
  if (odGsNear(a, b)) b = a;
}
}  // namespace

// ---- the combined render settings sink ----

OdGiCombinedRenderSettingsTraitsImpl::OdGiCombinedRenderSettingsTraitsImpl() {
  // The setters and getters of both parts go through this pointer without a check, so it must be
  // set before a drawable sees the sink. A model scale set through one part is then read back
  // through the other.
  m_mentalRay.shared = &m_shared;
  m_rapidRT.shared = &m_shared;
}

OdRxObject* OdGiCombinedRenderSettingsTraitsImpl::queryX(const OdRxClass* cls) const {
  // The common interface says nothing about the kind, so the mask restarts here. A drawable that
  // asks for its own kind first and the common interface afterwards ends with kinds 0; in the
  // reverse order its bit survives.
  if (cls == OdGiRenderSettingsTraits::desc()) {
    m_kinds = 0;
    return m_mentalRay.queryX(cls);
  }
  // The parts are tried in turn and the first answer wins, so the rapidRT part sees just those
  // classes that the mentalRay part does not answer.
  if (OdRxObject* answer = m_mentalRay.queryX(cls)) {
    m_kinds |= OdGiCombinedRenderSettingsTraitsData::kMentalRay;
    return answer;
  }
  if (OdRxObject* answer = m_rapidRT.queryX(cls)) {
    m_kinds |= OdGiCombinedRenderSettingsTraitsData::kRapidRT;
    return answer;
  }
  return nullptr;
}

OdGiCombinedRenderSettingsTraitsData OdGiCombinedRenderSettingsTraitsImpl::data() const {
  OdGiCombinedRenderSettingsTraitsData out;
  out.mentalRay = m_mentalRay.values();
  out.rapidRT = m_rapidRT.values();
  // The shared values are taken from the combined sink, because the overridden setters write there
  // and not into the parts.
  out.shared = m_shared;
  out.kinds = m_kinds;
  return out;
}

// ---- visual style ----

OdGiVisualStyleDataContainerPtr OdGsVisualStyleProperties::capture(
    const OdGiDrawable& drawable) const {
  OdSmartPtr<OdGiVisualStyleTraits> sink = odgsCreateVisualStyleTraits();
  drawable.applyTraits(sink.get());
  const OdGiVisualStyle* reported = sink->odgiVisualStyle();
  // A null style still becomes a stored record, so the next update compares against it like any
  // other capture.
  if (!reported) return OdGiVisualStyleDataContainerPtr();
  // A copy: the style the drawable reported need not outlive the call.
  OdGiVisualStyleDataContainerPtr copy = OdGiVisualStyleDataContainer::createContainer();
  copy->copyPropertiesFrom(*reported);
  return copy;
}

bool OdGsVisualStyleProperties::sameRecord(const OdGiVisualStyleDataContainerPtr& a,
                                           const OdGiVisualStyleDataContainerPtr& b) const {
  // Two null styles count as equal and a null differs from a real one; past this test both
  // pointers can be dereferenced.
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  return a->samePropertiesAs(*b);
}

void OdGsVisualStyleProperties::display(OdGsBaseVectorizer& vectorizer,
                                        OdGsPropertiesDirectRenderOutput*, OdUInt32 flags) {
  const OdGiVisualStyle* style = visualStyle();
  if (!(flags & kVisualStyle) || !style) return;
  if (OdGsViewImpl* view = vectorizer.view()) view->setViewportVisualStyle(*style);
}

// ---- render environment ----

bool OdGsRenderEnvironmentProperties::sameValues(const OdGiRenderEnvironmentTraitsValues& a,
                                                 const OdGiRenderEnvironmentTraitsValues& b) {
  if (a.envFlag1 != b.envFlag1 || a.envFlag2 != b.envFlag2 ||
      a.envColor.color() != b.envColor.color() || !odGsNear(a.envDouble1, b.envDouble1) ||
      !odGsNear(a.envDouble2, b.envDouble2) || !odGsNear(a.envDouble3, b.envDouble3) ||
      !odGsNear(a.envDouble4, b.envDouble4))
    return false;
  // Two absent textures match, while one absent texture means a change. The comparison by value
  // below therefore runs with both present.
  if (a.envTexture.isNull() || b.envTexture.isNull())
    return a.envTexture.isNull() == b.envTexture.isNull();
  return a.envTexture->isEqualTo(b.envTexture.get());
}

OdGiRenderEnvironmentTraitsValues OdGsRenderEnvironmentProperties::capture(
    const OdGiDrawable& drawable) const {
  OdSmartPtr<OdGiRenderEnvironmentTraitsImpl> sink =
      odgsCreateTraitsSink<OdGiRenderEnvironmentTraitsImpl>();
  drawable.applyTraits(sink.get());
  return sink->values();
}

// ---- render settings ----

bool OdGsRenderSettingsProperties::sameValues(const OdGiCombinedRenderSettingsTraitsData& a,
                                              const OdGiCombinedRenderSettingsTraitsData& b) {
  // The comparison works on a copy because snapping overwrites values. A scale of 1.0 against 1.0
  // plus 1e-12 becomes identical and passes the exact test, while 1.0 against 1.1 stays different
  // and triggers a new capture.
  OdGiCombinedRenderSettingsTraitsData c = b;
  snap(a.mentalRay.samplingFilterWidth, c.mentalRay.samplingFilterWidth);
  snap(a.mentalRay.samplingFilterHeight, c.mentalRay.samplingFilterHeight);
  snap(a.mentalRay.giSampleRadius, c.mentalRay.giSampleRadius);
  snap(a.mentalRay.fgSampleRadiusMin, c.mentalRay.fgSampleRadiusMin);
  snap(a.mentalRay.fgSampleRadiusMax, c.mentalRay.fgSampleRadiusMax);
  snap(a.mentalRay.lightLuminanceScale, c.mentalRay.lightLuminanceScale);
  snap(a.mentalRay.samplingMultiplier, c.mentalRay.samplingMultiplier);
  snap(a.shared.modelScale, c.shared.modelScale);
  return a.mentalRay == c.mentalRay && a.rapidRT == c.rapidRT && a.shared == c.shared &&
         a.kinds == c.kinds;
}

OdGiCombinedRenderSettingsTraitsData OdGsRenderSettingsProperties::capture(
    const OdGiDrawable& drawable) const {
  OdStaticRxObject<OdGiCombinedRenderSettingsTraitsImpl> sink;
  drawable.applyTraits(&sink);
  // The values are returned by value, since the sink is a local that ends with this call.
  return sink.data();
}

OdCmEntityColor OdGsRenderSettingsProperties::gridCellColor(int column, int row) {
  static const OdUInt8 kColors[5][3] = {
      {0, 128, 0}, {0, 0, 128}, {0, 0, 0}, {128, 128, 128}, {128, 0, 0}};
  // The colour depends on column plus row, so cells on one falling diagonal match. Cell (0, 0)
  // takes entry 3, grey; (1, 0) takes entry 4, dark red; (2, 0) wraps round to entry 0, green.
  const OdUInt8* rgb = kColors[(column + row + 3) % 5];
  return OdCmEntityColor(rgb[0], rgb[1], rgb[2]);
}

void OdGsRenderSettingsProperties::display(OdGsBaseVectorizer& vectorizer,
                                           OdGsPropertiesDirectRenderOutput* output,
                                           OdUInt32 flags) {
  if (!(flags & kRenderSettings) || !record() || !record()->shared.gridBackgroundEnabled) return;
  OdGePoint2d lo, hi;
  vectorizer.viewportDcCorners(lo, hi);
  // Three corners are enough: the two edges leaving p0 span the grid, and the fourth corner
  // follows from them.
  OdGePoint3d p0(lo.x, lo.y, 0.0), p1(hi.x, lo.y, 0.0), p3(lo.x, hi.y, 0.0);
  const bool direct =
      output && (output->directOutputFlags() & OdGsPropertiesDirectRenderOutput::kPolygonOut);
  // Direct output gets its points through the model to world matrix; the geometry path below keeps
  // the corners as the vectorizer gave them.
  if (direct) {
    const OdGeMatrix3d xfm = vectorizer.modelToWorldMatrix();
    p0.transformBy(xfm);
    p1.transformBy(xfm);
    p3.transformBy(xfm);
  }
  OdGeVector3d a = p1 - p0, b = p3 - p0;
  // Cell sizes must be taken before the edges are scaled to unit length. An edge 16 long gives
  // cells of 2, so column 3 starts 6 along it.
  const double w = a.length() / 8.0, h = b.length() / 8.0;
  // An edge of length zero is left alone, as dividing by its length would spoil the coordinates;
  // its cells collapse to no width.
  if (a.length() > 0.0) a /= a.length();
  if (b.length() > 0.0) b /= b.length();
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const OdGePoint3d corner = p0 + a * (column * w) + b * (row * h);
      const OdGePoint3d cell[4] = {corner, corner + a * w, corner + a * w + b * h, corner + b * h};
      const OdCmEntityColor color = gridCellColor(column, row);
      if (direct) {
        output->polygonOut(4, cell, color);
      } else {
        // The colour is set on the traits before the polygon is drawn, whereas the direct call
        // takes it as an argument.
        vectorizer.subEntityTraits().assignTrueColor(color);
        vectorizer.viewportGeometry().drawPolygonDc(4, cell);
      }
    }
  }
}
