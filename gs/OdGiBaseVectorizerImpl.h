// The vectorizer as one view sees it. Every viewport question a drawable asks (camera,
// transforms, perspective, clipping, pixel size, linetype scaling, layer visibility) is answered
// from the attached view, and each answer leaves a bit in usedViewDataFlags(), so that what a
// cache keeps of a drawable can say which view data it depends on. On top of the Gi core it
// resolves plot styles, keeps the stack of lineweight overrides, tests fill planes against the
// eye direction, turns pen colours into true colours and clips construction lines and rays to
// the view before they reach the device.
#pragma once

#include <vector>
#include "gi/OdGiBaseVectorizer.h"
#include "gi/linetypers/OdGiLinetypeRedir.h"
#include "gi/perspective/OdGiPerspectivePreprocessor.h"
#include "gs/OdGsLineweightOverrideSource.h"
#include "gs/OdGsPlotStyleData.h"

class OdGsViewImpl;

class OdGiBaseVectorizerImpl : public OdGiViewport,
                               public OdGiBaseVectorizer,
                               public OdGsLineweightOverrideSource {
 public:
  // Bits of usedViewDataFlags().
  enum UsedViewData : OdUInt32 {
    kUsedViewportEntity = 0x1,
    kUsedRenderMode = 0x4,
    kUsedTransforms = 0x8,
    kUsedPerspective = 0x10,
    kUsedDeviation0 = 0x40,  // << kind, kinds 0-4
    kUsedCameraPosition = 0x800,
    kUsedCameraTarget = 0x1000,
    kUsedCameraUp = 0x2000,
    kUsedEyeDirection = 0x4000,
    kUsedPixelSize = 0x8000,
    kUsedClipping = 0x10000,
    kUsedHiddenLayer = 0x20000,
    kUsedEyeLinetype = 0x40000,
    kUsedModelTransformUnderBlock = 0x200000,
    kUsedInfiniteLineClip = 0x400000,
    kUsedEyeSpaceMode = 0x800000,
  };
  // Bits of traitsModeBits().
  enum TraitsMode : OdUInt32 { kMode2d = 0x1, kModeShaded = 0x2, kModeViewOption800 = 0x4 };
  struct LineweightOverride {
    enum Flags : OdUInt32 { kScaleGiven = 0x1, kStylesGiven = 0x2 };
    OdUInt32 flags = 0;
    double scale = 1.0;
    double pixelScale = 1.0;
    OdUInt32 endStyle = 2;
    OdUInt32 joinStyle = 2;
  };

  OdGiBaseVectorizerImpl();
  ~OdGiBaseVectorizerImpl() override;
  // Reference counting is the owner's, as for the core.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OdRxClass* isA() const override { return OdGiBaseVectorizer::isA(); }
  OdRxObject* queryX(const OdRxClass* cls) const override;
  // Drawables are told the kind of their view, which follows its render mode (a hidden-line
  // view asks for faces that hide); without a view, standard display.
  OdGiRegenType regenerationKind() const override;

  // ---- own operations ----
  // The view of the next pass: forgets what the last pass used and its plot style.
  virtual void attachView(OdGsViewImpl* view);
  OdGsViewImpl* view() const { return m_view; }
  OdUInt32 usedViewDataFlags() const { return m_used; }
  void setUsedViewDataFlags(OdUInt32 flags) { m_used = flags; }
  OdUInt32 traitsModeBits() const { return m_traitsMode; }
  int plotStyleKind() const { return m_plotStyleKind; }
  virtual OdGeMatrix3d modelToDeviceTransform() const;
  // The plot style of the current traits, fetched again only when its key changed.
  const PlotStyleData& plotStyle();
  // The plot style with the entity's colour, screening, grey scale and overrides applied.
  PlotStyleData effectivePlotStyle();
  // Lineweight overrides: a null record is the default one.
  bool beginLineweightOverride(const LineweightOverride* record);
  bool beginLineweightOverride() override { return beginLineweightOverride(nullptr); }
  void endLineweightOverride() override;
  const LineweightOverride* activeLineweightOverride() const;
  bool modelSpaceLineweightScale(double& scale) const override;
  double lineweightToDevice(double weight, bool useScale) const;
  int lineweightToPixels(int weight) const;
  int renderModeNoted();
  OdGeMatrix3d currentModelToWorld() const { return modelToViewProc().modelToWorldTransform(); }
  OdGeMatrix3d currentWorldToModel() const { return modelToViewProc().worldToModelTransform(); }
  // The view's field rectangle in eye coordinates.
  void fieldCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;
  OdDbStub* viewportObjectId() const;
  // Whether a linetype stage sits behind this vectorizer to apply linetypes; without one the
  // linetype of the effective traits is dropped.
  virtual bool hasActiveLinetyper() const { return !m_linetyper.isNull(); }
  // The linetype stage between the model entry and the transform to the device.
  OdGiLinetypeRedir* linetyper() const { return m_linetyper.get(); }
  // Whether the linetype stage already has the linetype of `traits`, so that telling it again
  // would change nothing.
  bool linetypeSentFor(const OdGiSubEntityTraitsData& traits) const {
    return m_linetyper.isNull() || (m_linetypeValid && traits.lineType == m_linetypeSent &&
                                    traits.lineTypeScale == m_linetypeScaleSent);
  }

  // ---- OdGiViewport, over the attached view ----
  OdGeMatrix3d modelToEyeMatrix() const override;
  OdGeMatrix3d eyeToModelMatrix() const override;
  OdGeMatrix3d worldToEyeMatrix() const override;
  OdGeMatrix3d eyeToWorldMatrix() const override;
  bool isPerspective() const override;
  bool doPerspective(OdGePoint3d& point) const override;
  bool doInversePerspective(OdGePoint3d& point) const override;
  void numPixelsInUnitSquare(const OdGePoint3d& point, OdGePoint2d& pixelArea,
                             bool includePerspective = true) const override;
  OdGePoint3d cameraLocation() const override;
  OdGePoint3d cameraTarget() const override;
  OdGeVector3d cameraUpVector() const override;
  OdGeVector3d viewDirection() const override;
  OdUInt32 viewportId() const override;
  OdInt16 acadWindowId() const override;
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  bool frontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                              double& back) const override;
  double linetypeScaleMultiplier() const override;
  double linePatternCriterion() const override;
  bool layerVisible(OdDbStub* layerId) const override;
  const OdGiContextualColors* contextualColors() const override;

  // ---- overrides of the Gi core ----
  void beginViewVectorization() override;
  void endViewVectorization() override;
  void affectTraits(const OdGiSubEntityTraitsData* byBlock,
                    OdGiSubEntityTraitsData& traits) override;
  bool isLayerVisible(OdDbStub* layerId) const override;
  // Layers load as the view shows them, with the overrides of the view's viewport.
  OdDbStub* refreshLayerTraits(OdDbStub* layerId) override;
  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  // Declared extents travel down the conveyor as they are; they count where extents are measured.
  void declareExtents(const OdGePoint3d* extents) override;
  void assignFillType(OdGiFillType fillType) override;
  void assignFillPlane(const OdGeVector3d* normal) override;
  bool currentFillPlane(OdGeVector3d& normal) const override;
  int traitsModeValue() const override { return int(m_traitsMode); }
  OdGiViewport& viewportInfo() const override;
  OdGiViewport& giViewport() const override;
  bool idStillValid(OdUInt32 viewportId) const override;
  OdDbStub* viewportEntityId() const override;
  const OdGsView* gsView() const override;
  void onTraitsModified() override;
  double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const override;
  double pixelDensity() const override;

 protected:
  void noteUsed(OdUInt32 bits) const { m_used |= bits; }
  OdGsViewImpl& viewRef() const;

 private:
  enum ImplFlags : OdUInt32 {
    kModelToDeviceValid = 0x1,
    kFillPlaneSet = 0x2,
    kOverrideScale = 0x4,
    kOverrideStyles = 0x8,
    kInvisibleLengthValid = 0x10,
  };
  void noteModelTransformQuery() const;
  void applyOverrideBits(const LineweightOverride& record);
  // Tells the linetype stage the (resolved) linetype of the effective traits when it is not
  // the one the stage has.
  void updateLinetype();
  // The linetype ByLayer or ByBlock in `traits` stands for, null for continuous.
  OdDbStub* resolveLinetype(const OdGiSubEntityTraitsData* byBlock,
                            const OdGiSubEntityTraitsData& traits);
  // Tells the linetype stage a linetype and keeps what it was told.
  OdUInt32 sendLinetype(OdDbStub* id, double scale);
  // The length under which a pattern is drawn solid.
  double invisiblePatternLength() const;
  void sendInfiniteLine(const OdGePoint3d& base, const OdGeVector3d& direction, bool isRay);

  OdGsViewImpl* m_view = nullptr;
  OdGiLinetypeRedirPtr m_linetyper;
  // Tessellates what a perspective projection cannot map; switched on only in perspective views.
  OdGiPerspectivePreprocessorPtr m_perspective;
  OdDbStub* m_linetypeSent = nullptr;
  double m_linetypeScaleSent = 0.0;
  bool m_linetypeValid = false;
  // The linetype records the stage answered are ByLayer and ByBlock, this pass.
  OdDbStub* m_byLayerLinetype = nullptr;
  OdDbStub* m_byBlockLinetype = nullptr;
  mutable OdUInt32 m_used = 0;
  mutable OdUInt32 m_implFlags = 0;
  // invisiblePatternLength of this view and pass, valid with kInvisibleLengthValid.
  mutable double m_invisibleLength = 0.0;
  OdGeVector3d m_fillPlaneNormal;
  int m_plotStyleKind = 0;
  PlotStyleData m_plotStyle;
  OdUInt32 m_traitsMode = kMode2d | kModeShaded;
  int m_lastPlotStyleColor = -1;
  OdDbStub* m_lastPlotStyleName = nullptr;
  std::vector<LineweightOverride> m_lineweightOverrides;
  mutable OdGeMatrix3d m_modelToDevice;
};
