/*
 * Collects the traits of one layer as a given view shows them. collect() empties the record, lets
 * the layer fill it through applyTraits(), then offers the layer a world draw and, if
 * drawInWorld() returns false, a viewport draw as well. Both draws are the same Parts object,
 * whose trait setters write into that same record, so what the layer sets while drawing replaces
 * what applyTraits() put there. Viewport questions asked meanwhile are answered from the view, and
 * data() hands out the result.
 */
#include "gs/OdGiLayerTraitsTakerView.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gs/OdGsDroppedGeometry.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Trait setters of a layer's viewport overrides, written into the layer record.
class RecordTraits : public OdGiSubEntityTraits {
 public:
  // Holds a reference, not a copy: a setter changes the layer record at once, and the record must
  // outlive this object.
  explicit RecordTraits(OdGiLayerTraitsData& record) : m_record(record) {}
  // Index and true colour go into the same field, so whichever is set last wins.
  void assignColorIndex(OdUInt16 index) override { m_record.color.setColorIndex(OdInt16(index)); }
  void assignTrueColor(const OdCmEntityColor& color) override { m_record.color = color; }
  // Setters with an empty body drop their value, and the getters that go with them answer a fixed
  // null, zero or kOdGiFillNever. A layer that sets a thickness of 2 still reads back 0.
  void assignLayer(OdDbStub*) override {}
  void assignLineType(OdDbStub* id) override { m_record.lineType = id; }
  void assignSelectionMarker(OdInt32) override {}
  void assignFillType(OdGiFillType) override {}
  void assignLineWeight(OdInt32 lineweight) override { m_record.lineweight = lineweight; }
  void assignLineTypeScale(double) override {}
  void assignThickness(double) override {}
  void assignPlotStyleName(int kind, OdDbStub* id) override {
    m_record.plotStyleNameType = kind;
    m_record.plotStyleNameId = id;
  }
  void assignMaterial(OdDbStub* id) override { m_record.materialId = id; }
  void assignMapper(const OdGiMapper*) override {}
  void assignTransparency(OdUInt32 transparency) override { m_record.transparency = transparency; }
  OdUInt16 currentColorIndex() const override { return OdUInt16(m_record.color.colorIndex()); }
  OdCmEntityColor currentTrueColor() const override { return m_record.color; }
  OdDbStub* currentLayer() const override { return nullptr; }
  OdDbStub* currentLineType() const override { return m_record.lineType; }
  OdGiFillType currentFillType() const override { return kOdGiFillNever; }
  OdInt32 currentLineWeight() const override { return m_record.lineweight; }
  double currentLineTypeScale() const override { return 0.0; }
  double currentThickness() const override { return 0.0; }
  int currentPlotStyleNameType() const override { return m_record.plotStyleNameType; }
  OdDbStub* currentPlotStyleNameId() const override { return m_record.plotStyleNameId; }
  OdDbStub* currentMaterial() const override { return m_record.materialId; }
  const OdGiMapper* currentMapper() const override { return nullptr; }
  OdUInt32 currentTransparency() const override { return m_record.transparency; }

 private:
  OdGiLayerTraitsData& m_record;
};

// The view's answers to a drawable's viewport questions.
class ViewViewport : public OdGiViewport {
 public:
  explicit ViewViewport(const OdGsViewImpl& view) : m_view(view) {}
  // No model transform is applied while a layer is collected, so model space is world space here
  // and both pairs of matrices give the same answers.
  OdGeMatrix3d modelToEyeMatrix() const override { return m_view.worldToEyeMatrix(); }
  OdGeMatrix3d eyeToModelMatrix() const override { return m_view.eyeToWorldMatrix(); }
  OdGeMatrix3d worldToEyeMatrix() const override { return m_view.worldToEyeMatrix(); }
  OdGeMatrix3d eyeToWorldMatrix() const override { return m_view.eyeToWorldMatrix(); }
  bool isPerspective() const override { return m_view.isPerspective(); }
  bool doPerspective(OdGePoint3d& point) const override {
    // In a view without perspective the test stops before applyPerspective(), so the answer is
    // false and the point keeps its value. The inverse below works the same way.
    return m_view.isPerspective() && m_view.applyPerspective(point);
  }
  bool doInversePerspective(OdGePoint3d& point) const override {
    return m_view.isPerspective() && m_view.undoPerspective(point);
  }
  void numPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& area,
                             bool includePerspective) const override {
    double x = 0.0, y = 0.0;
    m_view.pixelDensity(point, x, y, includePerspective);
    area.set(x, y);
  }
  OdGePoint3d cameraLocation() const override { return m_view.position(); }
  OdGePoint3d cameraTarget() const override { return m_view.target(); }
  OdGeVector3d cameraUpVector() const override { return m_view.upVector(); }
  OdGeVector3d viewDirection() const override { return m_view.eyeVector(); }
  OdUInt32 viewportId() const override { return OdUInt32(m_view.viewId()); }
  OdInt16 acadWindowId() const override {
    return OdInt16(m_view.storedClientViewInfo().acadWindowId);
  }
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    m_view.viewScreenCorners(lowerLeft, upperRight);
  }
  bool frontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                              double& back) const override {
    // Both distances are filled in even when their plane is off, so a caller has to look at the
    // two flags before using them. With only the back plane enabled the flags are false and true,
    // and the result is true.
    clipFront = m_view.isFrontClipEnabled();
    clipBack = m_view.isBackClipEnabled();
    front = m_view.frontClip();
    back = m_view.backClip();
    return clipFront || clipBack;
  }
  double linetypeScaleMultiplier() const override { return m_view.linetypeScaleMultiplier(); }
  double linePatternCriterion() const override { return m_view.linePatternCriterion(); }
  bool layerVisible(OdDbStub* layerId) const override {
    return m_view.isLayerVisibleInView(layerId);
  }

 private:
  const OdGsViewImpl& m_view;
};

}  // namespace

// The drawing objects the layer is handed, all over one record.
class OdGiLayerTraitsTakerView::Parts : public OdGiWorldDraw, public OdGiViewportDraw {
 public:
  // m_traits is bound to the taker's record here. Members are built in declaration order, so
  // m_taker has to stay declared ahead of m_traits.
  Parts(const OdGsViewImpl& view, OdGiContext& context)
      : m_view(view), m_context(context), m_traits(m_taker.data()), m_viewport(view) {}

  OdGiLayerTraitsTaker m_taker;

  // The enclosing object owns Parts through a unique_ptr, so counting does nothing and a smart
  // pointer to it neither deletes it nor keeps it alive. A pointer kept beyond the owner's life
  // would dangle.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OdRxClass* isA() const override { return OdGiViewportDraw::desc(); }
  OdRxObject* queryX(const OdRxClass* cls) const override {
    // The viewport draw side is asked first, in line with isA(); the world draw side answers only
    // what the first does not know.
    if (OdRxObject* found = OdGiViewportDraw::queryX(cls)) return found;
    return OdGiWorldDraw::queryX(cls);
  }
  OdGiRegenType regenerationKind() const override {
    return OdGiRegenType(m_view.regenerationKind());
  }
  bool regenAborted() const override { return m_context.regenAborted(); }
  OdGiSubEntityTraits& entityTraits() const override { return m_traits; }
  OdGiGeometry& plainGeometry() const override {
    // The one geometry object serves as both world and viewport geometry, and the cast settles
    // that the plain interface is reached through the world side.
    return static_cast<OdGiWorldGeometry&>(m_geometry);
  }
  bool draggingNow() const override { return false; }
  // Deviation, isoline count and draw sequence are constants here; they do not follow the view or
  // the context.
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return &m_context; }
  OdGiWorldGeometry& worldGeometry() const override { return m_geometry; }
  OdGiViewport& viewportInfo() const override { return m_viewport; }
  OdGiViewportGeometry& viewportGeometry() const override { return m_geometry; }
  OdUInt32 drawSequence() const override { return 0; }
  bool idStillValid(OdUInt32 id) const override { return m_view.isLiveViewId(int(id)); }
  OdDbStub* viewportEntityId() const override { return m_view.viewportObjectId(); }

 private:
  const OdGsViewImpl& m_view;
  OdGiContext& m_context;
  // Mutable because the const accessors above hand these out as non-const references.
  mutable OdStaticRxObject<RecordTraits> m_traits;
  mutable OdStaticRxObject<OdGsDroppedGeometry> m_geometry;
  mutable OdStaticRxObject<ViewViewport> m_viewport;
};

OdGiLayerTraitsTakerView::OdGiLayerTraitsTakerView(const OdGsViewImpl& view, OdGiContext& context)
    : m_parts(std::make_unique<Parts>(view, context)), m_context(context) {}

// Defined here, where Parts is a complete type, because the unique_ptr needs that to delete it.
OdGiLayerTraitsTakerView::~OdGiLayerTraitsTakerView() = default;

const OdGiLayerTraitsData& OdGiLayerTraitsTakerView::data() const {
  // This refers to the live record, which the next collect() empties and refills. Copy whatever
  // has to last longer.
  return m_parts->m_taker.data();
}

bool OdGiLayerTraitsTakerView::collect(OdDbStub* layerId) {
  // Cleared before the layer is opened, so that a null id or a layer that does not open returns
  // false with an empty record instead of the previous layer's traits.
  m_parts->m_taker.reset();
  m_usedViewportTraits = false;
  OdGiDrawablePtr layer = layerId ? m_context.openDrawable(layerId) : OdGiDrawablePtr();
  if (layer.isNull()) return false;
  collect(*layer);
  return true;
}

void OdGiLayerTraitsTakerView::collect(const OdGiDrawable& layer) {
  // Repeated for callers that come straight here with an open layer, since traits the new layer
  // leaves unset would otherwise keep the last layer's values.
  m_parts->m_taker.reset();
  // The return value is stored once applyTraits() has finished, so it replaces any flags written
  // to the record during the call.
  m_parts->m_taker.data().flags = layer.applyTraits(&m_parts->m_taker);
  // This has to follow applyTraits(), or the layer's own values would overwrite its viewport
  // overrides. A true result from drawInWorld() means that the layer needs no viewport pass, and
  // m_usedViewportTraits stays false.
  m_usedViewportTraits = !layer.drawInWorld(static_cast<OdGiWorldDraw*>(m_parts.get()));
  if (m_usedViewportTraits) layer.drawInViewport(static_cast<OdGiViewportDraw*>(m_parts.get()));
}
