/*
 * Chooses the stroke data and scale for the current linetype and sets the applier's flags around
 * calls into the base linetyper, which handles the geometry. Data flows from the linetype record's
 * attribute call through the traits object into whatever m_data points at, and from there to the
 * applier. That pointer refers to the default data or to a cache entry, so code that replaces or
 * clears either must repoint it and hand it over again. setLinetype has to run before geometry
 * arrives, because its flags decide whether primitives pass straight through. A private clipper
 * and transform chain is built once in the constructor and shares the node's context.
 */
#include "gi/linetypers/OdGiDgLinetyperImpl.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiPolyline.h"
#include "gi/linetypers/OdGiDgCurveMath.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// The traits class has pure virtual methods, so it is registered without a way to create it; the
// linetyper below is registered with its implementation class as the object to construct.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDgLinetypeTraits, OdGiDrawableTraits)
ODRX_CONS_DEFINE_MEMBERS(OdGiDgLinetyper, OdGiLinetyper, OdGiDgLinetyperImpl)

namespace {

constexpr OdUInt32 kDrawFlagNoSegments = 0x400000;

// A polyline seen without its widths: the strokes alone give a symbol linetype its widths.
class ThinPolyline : public OdStaticRxObject<OdGiPolyline> {
 public:
  // Holds a reference, not a copy, so the wrapper must not outlive the polyline it was given;
  // plineProc keeps it on the stack for one call.
  explicit ThinPolyline(const OdGiPolyline& polyline) : m_polyline(polyline) {}
  unsigned int numVerts() const override { return m_polyline.numVerts(); }
  bool isClosed() const override { return m_polyline.isClosed(); }
  OdGeVector3d normal() const override { return m_polyline.normal(); }
  double thickness() const override { return m_polyline.thickness(); }
  // The three width queries have to agree: constant width, hasWidth and the widths per vertex all
  // report none, whichever one a consumer asks. Shape queries such as bulges and segments are
  // forwarded unchanged.
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool hasPlinegen() const override { return m_polyline.hasPlinegen(); }
  double elevation() const override { return m_polyline.elevation(); }
  SegType segType(unsigned int index) const override { return m_polyline.segType(index); }
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const override {
    m_polyline.getLineSegAt(index, line);
  }
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const override {
    m_polyline.getLineSegAt(index, line);
  }
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const override {
    m_polyline.getArcSegAt(index, arc);
  }
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const override {
    m_polyline.getArcSegAt(index, arc);
  }
  void getPointAt(unsigned int index, OdGePoint2d& point) const override {
    m_polyline.getPointAt(index, point);
  }
  double getBulgeAt(unsigned int index) const override { return m_polyline.getBulgeAt(index); }
  void getWidthsAt(unsigned int, double& startWidth, double& endWidth) const override {
    startWidth = endWidth = 0.0;
  }
  OdRxObject* sourceObject() const override { return m_polyline.sourceObject(); }

 private:
  const OdGiPolyline& m_polyline;
};

}  // namespace

// Wires the applier to this node's taker, traits, modifier state and default data, then builds the
// replay chain. A throw here skips the destructor body, so cleanup on that path rests on the
// members' own destructors.
OdGiDgLinetyperImpl::OdGiDgLinetyperImpl() {
  OdGiDgLinetypeApplierImplPtr applier = createDgLinetypeApplier();
  // m_dgApplier is a plain pointer for calls specific to this applier; ownership lies with
  // m_applier, set on the next line, which keeps the object alive after the local smart pointer
  // goes.
  m_dgApplier = applier.get();
  m_applier = OdGiLinetypeApplierPtr(applier.get());
  m_dgApplier->setSegTaker(&m_taker);
  m_dgApplier->setTraits(&m_traits);
  m_dgApplier->setModifiers(&m_modifierState);
  m_dgApplier->setData(m_data);
  if (!OdGiXform::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = OdGiXform::desc()->create();
  m_xform = OdGiXform::cast(made.get());
  if (m_xform.isNull()) throw OdError(eNotThatKindOfClass);
  m_clipper = std::make_unique<OdStaticRxObject<OdGiOrthoClipper>>();
  // The transform has two sources: its own entry, which bypasses clipping, and the clipper's
  // output. Geometry sent to m_clipEntry is clipped first and then transformed.
  m_xform->inputSide().attachSource(m_xformEntry);
  m_xform->inputSide().attachSource(m_clipper->outputSide());
  m_clipper->inputSide().attachSource(m_clipEntry);
}

OdGiDgLinetyperImpl::~OdGiDgLinetyperImpl() {
  // The clipper feeds the transform, so it goes first, while the transform it is connected to
  // still exists.
  m_clipper.reset();
  m_xform.release();
  m_dataCache.clear();
}

// The private chain is not part of the base node's routing, so it is given the context here as
// well.
void OdGiDgLinetyperImpl::attachConveyorContext(OdGiConveyorContext* context) {
  OdGiLinetyperImpl::attachConveyorContext(context);
  m_clipper->attachConveyorContext(context);
  m_xform->setDrawContext(context);
}

void OdGiDgLinetyperImpl::setDeviation(const OdGiDeviation* deviation) {
  OdGiLinetyperImpl::setDeviation(deviation);
  m_clipper->assignDeviation(deviation);
}

void OdGiDgLinetyperImpl::useFixedDeviations(const OdArray<double>& deviations) {
  OdGiLinetyperImpl::useFixedDeviations(deviations);
  m_clipper->assignFixedDeviations(deviations);
}

// A null list is replaced by an empty one, so the stored pointer is never null after this call.
void OdGiDgLinetyperImpl::DgTraits::setComponents(DgLinetypeComponentsPtr components) {
  m_owner.m_data->components =
      components ? std::move(components) : std::make_shared<const DgLinetypeComponents>();
}

// ---- linetypes ----------------------------------------------------------------------------

double OdGiDgLinetyperImpl::modelScale() const {
  if (!drawing()) return 1.0;
  return odGiDgLargestAxis(drawing()->modelToWorldMatrix());
}

// Opens the linetype and lets its provider fill `data`.
void OdGiDgLinetyperImpl::fillData(OdDbStub* id, DgLinetypeData& data, OdUInt32& flags) {
  // Must precede applyTraits, because the traits object writes through m_data. When caching, data
  // is a local of setLinetype, so the caller has to repoint m_data to the stored entry before that
  // local goes out of scope.
  m_data = &data;
  OdGiContext* context = drawing() ? &drawing()->giContext() : nullptr;
  OdGiDrawablePtr record = context && id ? context->openDrawable(id) : OdGiDrawablePtr();
  // A null id, a missing context or a record that cannot be opened all end as a continuous line
  // with empty data.
  if (record.isNull()) {
    flags = kContinuous;
    data = DgLinetypeData();
    return;
  }
  flags = record->applyTraits(&m_dgTraits);
  m_flags = flags;
  analyseLinetypeData();
  // Tested after the analysis, on the flags it leaves in the data. A linetype with no components
  // draws as continuous, but by-block and by-layer results keep their own flags.
  if (!(flags & (kByBlock | kByLayer | kContinuous)) &&
      (data.flags & DgLinetypeData::kNoComponents))
    flags |= kContinuous;
}

void OdGiDgLinetyperImpl::handApplier() {
  // Uses m_patternScale, which includes any change the provider made, rather than m_givenScale,
  // which serves to detect a changed request.
  m_dgApplier->setScale(m_patternScale);
  m_dgApplier->setData(m_data);
}

// Resolves the linetype, refreshes the too-small state and reroutes. The scale is taken to world
// size first, so a different model transform counts as a changed scale even when the id and
// argument are the same.
OdUInt32 OdGiDgLinetyperImpl::setLinetype(OdDbStub* id, double scale, double minimumLength) {
  if (drawing()) scale *= modelScale();
  // The disabled and caching bits belong to the node, not the linetype. fillData overwrites
  // m_flags, so they are saved here, put back afterwards and masked out of the result.
  const OdUInt32 kept = m_flags & (kDisabled | kCaching);
  const bool wasPassing = (m_flags & kPassThrough) != 0;
  OdUInt32 flags = m_flags;
  if (m_flags & kCaching) {
    if (id != m_linetypeId || scale != m_givenScale) {
      // Both scales start equal; the provider may then alter m_patternScale through the traits
      // during fillData.
      m_patternScale = m_givenScale = scale;
      auto found = m_dataCache.find(id);
      if (found == m_dataCache.end()) {
        DgLinetypeData loaded;
        fillData(id, loaded, flags);
        // Stores the provider's change as a ratio so that the entry serves other scales. Given 2
        // and set to 6 by the provider, the ratio is 3, and a later request at 5 yields 15.
        loaded.scaleRatio =
            std::fabs(m_patternScale - m_givenScale) > OdGeDefaultTol ? m_patternScale / m_givenScale : 1.0;
        loaded.nodeFlags = flags;
        // Entries of a std::map keep their address when others are inserted, so m_data stays valid
        // until this entry is erased or the cache is cleared.
        m_data = &m_dataCache.insert_or_assign(id, std::move(loaded)).first->second;
      } else {
        flags = found->second.nodeFlags;
        if (std::fabs(found->second.scaleRatio - 1.0) > OdGeDefaultTol)
          m_patternScale = found->second.scaleRatio * scale;
        m_data = &found->second;
      }
      m_flags = flags | kept;
      if (!(m_flags & kPassThrough)) handApplier();
      m_linetypeId = id;
    }
  } else if (id != m_linetypeId || scale != m_givenScale) {
    m_patternScale = m_givenScale = scale;
    fillData(id, m_defaultData, flags);
    m_flags = flags | kept;
    m_linetypeId = id;
  }
  // Evaluated on every call, even for an unchanged linetype, since minimumLength may differ. A
  // length of 0.5 at scale 2 gives 1.0, which is too small for a minimum of 1.5. With no usable
  // length, the continuous flag alone decides.
  const double length = m_data->patternLength;
  if (std::fabs(length) > OdGeDefaultTol) {
    if ((m_flags & kContinuous) || length * m_patternScale < minimumLength)
      m_flags |= kTooSmall;
    else
      m_flags &= ~kTooSmall;
  } else if (m_flags & kContinuous) {
    m_flags |= kTooSmall;
  } else {
    m_flags &= ~kTooSmall;
  }
  // Passing through before and after means the route is unchanged, so rerouting is skipped in
  // caching mode.
  if ((m_flags & kCaching) && wasPassing && (m_flags & kPassThrough))
    return m_flags & ~(kDisabled | kCaching);
  // The caching branch has already handed over its data if anything changed; without caching this
  // happens on each call that does not pass through.
  if (!(m_flags & kCaching) && !(m_flags & kPassThrough)) handApplier();
  reroute();
  return m_flags & ~(kDisabled | kCaching);
}

// Clearing the map destroys the entry m_data may point to, so the pointer is moved to the emptied
// default data and the applier is told at once.
void OdGiDgLinetyperImpl::clearCache() {
  OdGiLinetyperImpl::clearCache();
  m_dataCache.clear();
  m_defaultData = DgLinetypeData();
  m_data = &m_defaultData;
  m_dgApplier->setData(m_data);
}

// Falls back to the Z axis when no normal is known, then flips a downward normal: (0, 0, -1)
// becomes (0, 0, 1). Normals with z near zero keep their direction.
void OdGiDgLinetyperImpl::preparePlaneNormal() {
  if (m_normalMissing) m_normal = OdGeVector3d::kZAxis;
  if (m_normal.z < -OdGeDefaultTol) m_normal = -m_normal;
}

double OdGiDgLinetyperImpl::viewComponentScale(bool flag) const {
  const double model = modelScale();
  // Divides out the model scale that setLinetype multiplied in: 2 under a model scale of 3 is
  // stored as 6 and returns to 2. A model scale near zero is not divided by.
  const double s = model > OdGeDefaultTol ? m_patternScale / model : m_patternScale;
  if (!drawing() || !drawing()->gsView()) return std::fabs(s);
  const OdGiViewport& viewport = drawing()->giViewport();
  if (!flag) return std::fabs(viewport.linetypeScaleMultiplier());
  // Drawing units per device unit across the view.
  OdGePoint2d pixels;
  // The larger pixel density of the two axes is used: 4 pixels per unit gives 0.25. A density near
  // zero falls back to the pattern scale.
  viewport.numPixelsInUnitSquare(OdGePoint3d::kOrigin, pixels, false);
  const double density = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
  return density > OdGeDefaultTol ? 1.0 / density : std::fabs(s);
}

// ---- geometry side ------------------------------------------------------------------------

void OdGiDgLinetyperImpl::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                    OdUInt32 firstSegment, OdUInt32 numSegments) {
  // The original polyline is forwarded here, so its widths survive when no linetype is applied.
  if (m_flags & kPassThrough) {
    destination().plineProc(polyline, xform, firstSegment, numSegments);
    return;
  }
  const bool markers = drawing() && (drawing()->drawContextFlags() & 0x40);
  // The marker flag is cleared and then set from the context, so a value left from elsewhere has
  // no influence on this polyline.
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kSegmentMarkers,
                  markers ? OdGiDgLinetypeApplierImpl::kSegmentMarkers : 0);
  const ThinPolyline thin(polyline);
  OdGiLinetyperImpl::plineProc(thin, xform, firstSegment, numSegments);
}

void OdGiDgLinetyperImpl::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                       const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                       OdInt32 baseSubEntMarker) {
  // Despite its third argument being absent, the scope below clears the by-segments flag when this
  // is true and changes nothing otherwise. Without traits the flag stays as it was.
  const bool single = m_traits && (m_traits->currentDrawFlags() & kDrawFlagNoSegments);
  FlagScope scope(*m_dgApplier, single ? OdGiDgLinetypeApplierImpl::kBySegmentsAllowed : 0);
  OdGiLinetyperImpl::drawPolyline(numPoints, vertexList, normal, extrusion, baseSubEntMarker);
}

void OdGiDgLinetyperImpl::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                      const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  // Unlike drawPolyline, missing traits count as true here, so the by-segments flag is cleared for
  // the polygon.
  const bool single = !m_traits || (m_traits->currentDrawFlags() & kDrawFlagNoSegments);
  FlagScope scope(*m_dgApplier, single ? OdGiDgLinetypeApplierImpl::kBySegmentsAllowed : 0);
  OdGiLinetyperImpl::drawPolygon(numPoints, vertexList, normal, extrusion);
}

void OdGiDgLinetyperImpl::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                        const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  // Curves clear the by-segments flag unconditionally, whatever the draw flags say; the scope
  // restores the saved flags on return or on an exception. The curve methods below do the same.
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawCircle3pt(p1, p2, p3, extrusion);
}

void OdGiDgLinetyperImpl::drawCircle(const OdGePoint3d& center, double radius,
                                     const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawCircle(center, radius, normal, extrusion);
}

void OdGiDgLinetyperImpl::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                             const OdGePoint3d& end, OdGiArcType arcType,
                                             const OdGeVector3d* extrusion) {
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawCircularArc3pt(start, point, end, arcType, extrusion);
}

void OdGiDgLinetyperImpl::drawCircularArc(const OdGePoint3d& center, double radius,
                                          const OdGeVector3d& normal,
                                          const OdGeVector3d& startVector, double sweepAngle,
                                          OdGiArcType arcType, const OdGeVector3d* extrusion) {
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType,
                                     extrusion);
}

void OdGiDgLinetyperImpl::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                       const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                       const OdGeVector3d* extrusion) {
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
}

void OdGiDgLinetyperImpl::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  FlagScope scope(*m_dgApplier, OdGiDgLinetypeApplierImpl::kBySegmentsAllowed);
  OdGiLinetyperImpl::drawNurbs(nurbsCurve);
}
