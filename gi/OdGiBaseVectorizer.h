// The object a drawable draws into. It is at once the world and viewport draw objects, their
// geometry, the traits sink, the conveyor context the nodes consult and a deviation. It keeps
// the traits a drawable sets and resolves them (ByLayer, ByBlock, layer "0", off and frozen
// layers) on demand, keeps the stack of drawables being drawn, and sends every primitive into a
// small conveyor it owns: a model-to-view processor for model and eye coordinates and a transform
// node for device coordinates, both ending at finalOutput() where a device attaches its sink.
//
// Drawings come from strangers, so drawing is bounded: nesting deeper than nestingLimit() is cut
// and reported (a block that inserts itself), and a pass stops once primitiveBudget() drawing
// steps were spent (a block graph whose expansion is exponential, a fill of millions of pieces
// inserted many times) or once the conversion's time was spent (odTimeBudgetSpent, read every
// kStepsPerClockRead steps); limitReports() says what was cut. A drawable is one step, a primitive
// one and one more for each kElementsPerStep of its points, face-list entries or mesh vertices,
// so that the steps grow with the work, not with the calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiConveyorNode.h"
#include "gi/OdGiDrawable.h"
#include "gi/traits/OdGiLayerTraitsCache.h"
#include "gi/traits/OdGiLayerTraitsTaker.h"
#include "gi/materials/OdGiMaterialClassifier.h"
#include "gi/OdGiModelToViewProc.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/OdGiXform.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiBaseVectorizer : public OdGiWorldDraw,
                           public OdGiWorldGeometry,
                           public OdGiSubEntityTraits,
                           public OdGiViewportDraw,
                           public OdGiViewportGeometry,
                           public OdGiConveyorContext,
                           public OdGiDeviation {
 public:
  // Bits of the mode word.
  enum ModeFlags : OdUInt32 {
    kNoViewportDraw = 0x1,      // drawDrawable never asks drawInViewport
    kDrawInvisible = 0x2,       // invisible drawables and clip outlines are drawn
    kDrawLayerOff = 0x4,        // geometry on layers that are off is drawn
    kDrawLayerFrozen = 0x8,     // geometry on frozen or hidden layers is drawn
    kNestedOfCompound = 0x10,   // drawing the children of a drawable with all of 0x85
    kStrictLayerOff = 0x20,     // 0x85 drawables are not excused from the layer-off test
    kAttributesSegment = 0x40,  // every nested drawable gets the next selection marker
    kLayerOverrides = 0x80,     // colour, lineweight, plot style, transparency from the layer
  };
  // What drawing was cut short by the limits.
  struct LimitReports {
    OdUInt64 nestingCuts = 0;      // drawables not drawn because they were nested too deep
    bool budgetExhausted = false;  // the pass stopped at the primitive budget
    bool timeSpent = false;        // the pass stopped at the conversion's time budget
    OdUInt64 subPixelCuts = 0;     // block contents not drawn because they cover under a pixel
  };
  // Drawing steps one pass may spend: far beyond any real drawing (the largest the project has
  // seen spends under a hundred thousand), small enough that a hostile block graph stops within
  // seconds.
  static constexpr OdUInt64 kDefaultPrimitiveBudget = 10'000'000;
  // The points (face-list entries, mesh vertices) of a primitive that cost one step more: a
  // conveyor and a device take about as long for them as for a primitive of its own.
  static constexpr OdUInt64 kElementsPerStep = 4;
  // The steps between two readings of the clock for the conversion's time budget: a reading
  // costs as much as a few steps, and this many take well under a millisecond.
  static constexpr OdUInt64 kStepsPerClockRead = 1024;

  // 255 "Not initialized yet" when the model-to-view or transform classes are not registered.
  OdGiBaseVectorizer();
  ~OdGiBaseVectorizer() override;
  OdGiBaseVectorizer(const OdGiBaseVectorizer&) = delete;
  OdGiBaseVectorizer& operator=(const OdGiBaseVectorizer&) = delete;

  // Reference counting is the owner's: a vectorizer lives as long as the view or tool that
  // embeds it.
  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;

  // ---- own operations ----
  virtual OdGiContext* attachContext(OdGiContext* context);
  virtual OdDbStub* refreshLayerTraits(OdDbStub* layerId);
  const OdGiLayerTraitsData& currentLayerTraitsData() const { return m_layerTaker.data(); }
  virtual bool isLayerVisible(OdDbStub* layerId) const;
  void setTraitsChanged(OdUInt32 bits, bool on);
  void markAllTraitsChanged() { m_changed = kAllChanged; }
  // Resolves `traits` in place against the layer and the ByBlock record (null outside blocks),
  // materials that stand for ByBlock and ByLayer included.
  virtual void affectTraits(const OdGiSubEntityTraitsData* byBlock,
                            OdGiSubEntityTraitsData& traits);
  virtual double pixelDensity() const { return 0.0; }
  // The transform from the current model coordinates to device pixels, where the vectorizer
  // draws for a device with a parallel projection; false otherwise (no block contents are then
  // left out for their size).
  virtual bool modelToPixels(OdGeMatrix3d& /*transform*/) const { return false; }
  OdInt32 switchSelectionMarker(OdInt32 marker);
  OdGiConveyorOutput& finalOutput() { return m_outputConnector; }
  virtual void beginViewVectorization();
  virtual void endViewVectorization();
  virtual OdUInt32 applyDrawableTraits(const OdGiDrawable* drawable);
  virtual bool drawDrawable(OdUInt32 drawableFlags, const OdGiDrawable* drawable);
  // Whether a run of lines may be drawn with the traits the output was last told of: a
  // vectorizer whose drawDrawable or output set-up does more per drawable says no.
  virtual bool takesLineRuns() const { return true; }
  // Whether a line may be drawn in another line's place (drawNestedLineLike): a vectorizer that
  // hands its drawables to more than their own drawing says no.
  virtual bool takesLinesLike() const { return true; }

  void changeVectorizerFlags(OdUInt32 bits, bool on) {
    m_drawContextFlags = on ? m_drawContextFlags | bits : m_drawContextFlags & ~bits;
  }
  void setOutputTransform(const OdGeMatrix3d& matrix);
  OdGeMatrix3d outputTransform() const { return m_modelToView->eyeToOutputTransform(); }
  bool isClipping() const { return m_modelToView->isClipping(); }
  OdInt32 currentSelectionMarker() const { return m_marker; }
  bool isDrawableVisible(OdUInt32 drawableFlags);
  OdUInt32 modeFlags() const { return m_mode; }
  void setModeFlags(OdUInt32 bits, bool on) { m_mode = on ? m_mode | bits : m_mode & ~bits; }
  OdGiModelToViewProc& modelToViewProc() const { return *m_modelToView; }
  // The set traits (as the drawable set them, unresolved).
  const OdGiSubEntityTraitsData& setTraits() const { return m_traits; }

  // Limits against hostile drawings.
  void setNestingLimit(int depth) { m_nestingLimit = depth; }
  int nestingLimit() const { return m_nestingLimit; }
  void setPrimitiveBudget(OdUInt64 budget) { m_budget = budget; }
  OdUInt64 primitiveBudget() const { return m_budget; }
  OdUInt64 primitivesSent() const { return m_sent; }
  const LimitReports& limitReports() const { return m_reports; }
  // The reports as the messages a caller shows; empty when nothing was cut.
  std::vector<std::string> limitMessages() const;
  // Why drawing that spent a budget of `steps` drew no complete picture.
  static std::string budgetMessage(OdUInt64 steps);

  // ---- OdGiCommonDraw / OdGiWorldDraw / OdGiViewportDraw ----
  OdGiRegenType regenerationKind() const override { return kOdGiStandardDisplay; }
  bool regenAborted() const override;
  OdGiSubEntityTraits& entityTraits() const override;
  OdGiGeometry& plainGeometry() const override;
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 isolineCount() const override;
  OdGiContext* drawContext() const override { return m_context; }
  const OdGiDrawableDesc* currentDrawablePath() const override;
  OdGiWorldGeometry& worldGeometry() const override;
  OdGiViewport& viewportInfo() const override;
  OdGiViewportGeometry& viewportGeometry() const override;
  OdUInt32 drawSequence() const override { return 0; }
  bool idStillValid(OdUInt32) const override { return false; }
  OdDbStub* viewportEntityId() const override { return nullptr; }

  // ---- OdGiSubEntityTraits ----
  void assignColorIndex(OdUInt16 colorIndex) override;
  void assignTrueColor(const OdCmEntityColor& color) override;
  void assignLayer(OdDbStub* layerId) override;
  void assignLineType(OdDbStub* linetypeId) override;
  void assignSelectionMarker(OdInt32 marker) override;
  void assignFillType(OdGiFillType fillType) override;
  void assignLineWeight(OdInt32 lineweight) override;
  void assignLineTypeScale(double scale) override;
  void assignThickness(double thickness) override;
  void assignPlotStyleName(int kind, OdDbStub* plotStyleId) override;
  void assignMaterial(OdDbStub* materialId) override;
  void assignMapper(const OdGiMapper* mapper) override;
  void assignVisualStyle(OdDbStub* visualStyleId) override;
  void assignTransparency(OdUInt32 transparency) override;
  void assignDrawFlags(OdUInt32 drawFlags) override;
  void assignSelectionGeom(bool selectionGeom) override;
  void assignShadowFlags(OdUInt32 shadowFlags) override;
  void assignSectionable(bool sectionable) override;
  void assignSelectionFlags(OdUInt8 selectionFlags) override;
  void assignSecondaryTrueColor(const OdCmEntityColor& color) override;
  void assignLineStyleModifiers(const OdGiLineStyleModifiers* modifiers) override;
  void assignFill(const OdGiFill* fill) override;
  OdUInt16 currentColorIndex() const override;
  OdCmEntityColor currentTrueColor() const override { return m_traits.color; }
  OdDbStub* currentLayer() const override { return m_traits.layer; }
  OdDbStub* currentLineType() const override { return m_traits.lineType; }
  OdGiFillType currentFillType() const override { return m_traits.fillType; }
  OdInt32 currentLineWeight() const override { return m_traits.lineWeight; }
  double currentLineTypeScale() const override { return m_traits.lineTypeScale; }
  double currentThickness() const override { return m_traits.thickness; }
  int currentPlotStyleNameType() const override { return m_traits.plotStyleNameType; }
  OdDbStub* currentPlotStyleNameId() const override { return m_traits.plotStyleNameId; }
  OdDbStub* currentMaterial() const override { return m_traits.material; }
  const OdGiMapper* currentMapper() const override { return m_traits.mapperPtr(); }
  OdDbStub* currentVisualStyle() const override { return m_traits.visualStyle; }
  OdUInt32 currentTransparency() const override { return m_traits.transparency; }
  OdUInt32 currentDrawFlags() const override { return m_traits.drawFlags; }
  bool currentSelectionGeom() const override { return m_traits.selectionGeom(); }
  OdUInt32 currentShadowFlags() const override { return m_traits.shadowFlags; }
  bool currentSectionable() const override { return m_traits.sectionable(); }
  OdUInt8 currentSelectionFlags() const override { return m_traits.selectionFlags(); }
  OdCmEntityColor currentSecondaryTrueColor() const override { return m_traits.secondaryColor; }
  const OdGiLineStyleModifiers* currentLineStyleModifiers() const override {
    return m_traits.lineStyleModifiersPtr();
  }
  const OdGiFill* currentFill() const override { return m_traits.fill.get(); }

  // ---- OdGiGeometry (world and viewport) ----
  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType) override;
  void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    OdInt32 baseSubEntMarker) override;
  void drawPolygonWithNormal(OdInt32 numVertices, const OdGePoint3d* vertexList,
                             const OdGeVector3d* normal) override;
  void drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* textStyle) override;
  // The box goes down the conveyor with the text, in the text's unit cell, where it is the
  // box the text would be measured to there: an upright SHX text of width factor 1, whose box
  // only scales with its height. Text drawn as its box then is not measured again.
  void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                        const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                        const OdGiTextStyle* textStyle, const OdGePoint3d box[2]) override;
  // As drawMeasuredText text by text, the unit style and the text's axes worked out once.
  void drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction, bool raw,
                         const OdGiTextStyle* textStyle, const OdGiMeasuredText* texts,
                         OdUInt32 count) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                 const OdGeVector3d& direction, int shapeNumber,
                 const OdGiTextStyle* textStyle) override;
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double width, double oblique,
                      const OdString& msg) override;
  void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType) override;
  void drawNested(const OdGiDrawable* drawable) override;
  // Each further line with the drawable flags, visibility and traits of the one before, charged
  // to the budget and sent down as its drawing would send it.
  OdUInt32 drawNestedLineRun(const OdGiDrawable* previous, const OdGiNestedLine* lines,
                             OdUInt32 count) override;
  // `line`, one whose object is not made, drawn nested as drawNested would draw it, where its
  // traits and its drawing are those of `model`, a line object, but for its id and its ends:
  // the traits are applied from `model`, and its one polyline is `line`'s. False, nothing done,
  // where the vectorizer does not take lines so (takesLinesLike): the caller opens the line.
  bool drawNestedLineLike(const OdGiDrawable* model, const OdGiNestedLine& line);
  void beginClipBoundary(OdGiClipBoundary* boundary) override;
  void beginClipBoundaryWithAbsolute(OdGiClipBoundary* boundary,
                                     OdGiAbstractClipBoundary* absBoundary) override;
  void endClipBoundary() override;
  void drawWorldLine(const OdGePoint3d points[2]) override;
  void drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin, const OdGeVector3d& uVec,
                 const OdGeVector3d& vVec, int transparencyMode) override;
  void drawEdge(const OdArray<OdGeCurve2d*>& edges) override;
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* pColors, const OdUInt32* pTransparency,
                     const OdGeVector3d* pNormals, const OdInt32* pSubEntMarkers,
                     OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& dirToNextPoint) override;
  void declareExtents(const OdGePoint3d*) override {}
  void openAttributesSegment() override;
  void drawPolylineEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolygonEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolylineDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawPolygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override;
  void drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                         const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                         OdUInt32 numBoundPts, bool transparency, double brightness,
                         double contrast, double fade) override;
  void drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                      const OdGiMetafile* metafile, bool dcAligned, bool allowClipping) override;

  // ---- OdGiConveyorContext ----
  OdGiContext& giContext() const override { return *m_context; }
  OdGiSubEntityTraits& subEntityTraits() const override;
  const OdGiSubEntityTraitsData& effectiveTraits() const override;
  const OdGiSubEntityTraitsData& setEffectiveTraits(const OdGiSubEntityTraitsData& traits,
                                                    const OdGeVector3d* fillNormal) override;
  bool effectivelyVisible() const override;
  const OdGiDrawableDesc* currentDrawableDesc() const override { return m_descHead; }
  const OdGiDrawable* currentDrawable() const override {
    return m_descHead ? m_descHead->pTransientDrawable : nullptr;
  }
  OdGiViewport& giViewport() const override;
  const OdGsView* gsView() const override { return nullptr; }
  void onTraitsModified() override {}
  const OdGiDeviation& worldDeviation() const override { return *this; }
  const OdGiDeviation& modelDeviation() const override { return m_modelToView->modelDeviation(); }
  const OdGiDeviation& eyeDeviation() const override { return m_modelToView->eyeDeviation(); }
  OdUInt32 drawContextFlags() const override { return m_drawContextFlags; }

 protected:
  // Where model-space primitives go (the model input connector's destination).
  OdGiConveyorGeometry& modelInput() const { return m_modelConnector.geometry(); }
  OdGiConveyorGeometry& eyeInput() const { return m_eyeConnector.geometry(); }
  OdGiConveyorGeometry& deviceInput() const { return m_entryPoint.geometry(); }
  // Puts `node` between the model entry and the model-to-view processor: model geometry passes
  // it (in model coordinates) before it is transformed. Used for the linetype stage.
  void insertModelStage(OdGiConveyorNode& node);
  // Puts `node` after the model stages already there, right before the model-to-view processor.
  void appendModelStage(OdGiConveyorNode& node);
  // The common prologue of a primitive of `elements` points (face-list entries, vertices), which
  // it charges to the budget: false when it is not to be drawn.
  bool prologue(std::uint64_t elements = 0);
  // The prologue without telling the output of the traits: for a primitive drawn right after
  // another under traits nothing has changed since.
  bool chargePrimitive(std::uint64_t elements = 0);
  // Whether the steps sent so far spent the pass's budget or, at a reading of the clock, the
  // conversion's time; reported in limitReports() when they did.
  bool passSpent();
  // The thickness extrusion along a normal, or null.
  const OdGeVector3d* extrusionFromNormal(const OdGeVector3d& normal);
  const OdGeVector3d* extrusionFromPoints(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                          const OdGePoint3d& p3);
  void traitChanged(OdUInt32 bit) { m_changed |= bit; }
  OdGiSubEntityTraitsData& traitsRecord() { return m_traits; }
  const OdGiSubEntityTraitsData* byBlockTraits() const { return m_byBlock; }
  // The ByBlock record the drawing goes on under, for a vectorizer that takes up the drawing of
  // a block's contents another vectorizer began; the record must outlive its use.
  void setByBlockTraits(const OdGiSubEntityTraitsData* byBlock) {
    m_byBlock = byBlock;
    markAllTraitsChanged();
  }
  void noteNestingCut() { ++m_reports.nestingCuts; }
  // The record of the layer loaded last, for vectorizers that load layers their own way.
  OdGiLayerTraitsData& layerTraitsRecord() { return m_layerTaker.data(); }
  // The head of the drawable path, for descriptors a derived vectorizer pushes itself.
  OdGiDrawableDesc*& drawableDescHead() { return m_descHead; }
  // The traits go back to their defaults, all marked changed, with no reset left pending.
  void resetTraitsToDefaults() {
    m_resetTraitsPending = false;
    m_traits = OdGiSubEntityTraitsData();
    markAllTraitsChanged();
  }

 private:
  void refreshEffectiveTraits() const;
  void applyLayerFlags(OdGiSubEntityTraitsData& traits);
  void sendText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                double height, double width, double oblique, bool backward, bool upsideDown,
                const OdGePoint3d* unitBox = nullptr);
  // The axes sendText draws the text along (u one cell along the baseline, v one up), from the
  // same arguments; false when the text has no baseline or no up direction.
  static bool textAxes(const OdGeVector3d& normal, const OdGeVector3d& direction, double height,
                       double width, double oblique, bool backward, bool upsideDown,
                       OdGeVector3d& u, OdGeVector3d& v);
  // A measured upright SHX text of width factor 1: its box over the height is the unit cell's.
  static bool unitBoxApplies(const OdGiTextStyle* style);
  // m_textStyle at unit size, upright and unmirrored, from `style`.
  void takeUnitTextStyle(const OdGiTextStyle& style);
  void drawClipOutline(const OdGiClipBoundary& boundary);
  void pushClip(OdGiClipBoundary* boundary, OdGiAbstractClipBoundary* absolute);
  void drawNestedBody(const OdGiDrawable* drawable, OdGiDrawableDesc& desc);
  // Whether the contents of a block, drawn nested from a reference, would cover less than a
  // pixel each way on the device.
  bool coversUnderOnePixel(const OdGiDrawable* contents) const;

  OdGiSubEntityTraitsData m_traits;
  OdGiContext* m_context;
  mutable OdGiSubEntityTraitsData m_effective;
  mutable OdUInt32 m_changed = kAllChanged;
  OdDbStub* m_lastLayer = nullptr;
  OdDbStub* m_loadedLayer = nullptr;
  OdGiLayerTraitsTaker m_layerTaker;
  OdGiLayerTraitsCache m_layerCache;
  OdGiMaterialClassifier m_materials;
  OdInt32 m_marker = 0;
  OdInt32 m_previousMarker = 0;
  OdGiConveyorEntryPoint m_entryPoint;
  OdGiTextStyle m_textStyle;
  OdGeVector3d m_extrusion;
  OdGiXformPtr m_outputXform;
  bool m_resetTraitsPending = true;
  OdGiConveyorConnector m_eyeConnector;
  OdGiConveyorConnector m_modelConnector;
  // The output that feeds the model-to-view processor's model entry: the model connector or the
  // last model stage.
  OdGiConveyorOutput* m_modelStagesEnd = &m_modelConnector;
  OdGiModelToViewProcPtr m_modelToView;
  OdGiConveyorConnector m_outputConnector;
  OdGiDrawableDesc* m_descHead = nullptr;
  OdUInt32 m_drawableFlags = 0;
  OdUInt32 m_mode = kNoViewportDraw;
  OdUInt32 m_drawContextFlags = 0;
  const OdGiSubEntityTraitsData* m_byBlock = nullptr;
  int m_depth = 0;
  int m_nestingLimit = 64;
  OdUInt64 m_budget = kDefaultPrimitiveBudget;
  OdUInt64 m_sent = 0;
  OdUInt64 m_nextClockRead = 0;  // the steps sent at which the clock is read next
  LimitReports m_reports;
  // The drawable drawNested drew last where it was a plain entity (see drawNestedLineRun): the
  // path it hung from, the depth it was drawn from, its flags and whether it was drawn at all.
  // Null otherwise.
  struct LastNested {
    const OdGiDrawable* drawable = nullptr;
    const OdGiDrawableDesc* parent = nullptr;
    int depth = 0;
    OdUInt32 flags = 0;
    bool drawn = false;
  };
  LastNested m_lastNested;
  // The line drawNestedLineLike draws in the place of its model, until its polyline is drawn.
  const OdGiNestedLine* m_lineLike = nullptr;
  const OdGiDrawable* m_lineLikeModel = nullptr;
};
