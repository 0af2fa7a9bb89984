// Measures a drawable without a vectorizer or a conveyor: the calculator is itself the draw
// object and the geometry the drawable draws into, and every primitive widens a box at once.
// Curves use exact boxes; only NURBS curves and 2D edges are sampled. Thickness comes from the
// traits the drawable set. Boxes of a model-transform level stay in that level's coordinates and
// are mapped to world once, when the level ends.
//
// A drawable that declares its extents adds the declared box and nothing it draws afterwards;
// the declaration ends with the drawable's own nested drawing, so the block around it goes on
// being measured.
//
// Drawings come from strangers: nesting is cut at nestingLimit() (a block that inserts itself)
// and measuring stops after primitiveBudget() primitives and drawables (an exponential block
// graph); limitReports() says what was cut. Non-finite coordinates never widen a box.
//
// Lives on its owner's stack: reference counting does nothing.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiFastExtCalc : public OdGiWorldDraw,
                        public OdGiWorldGeometry,
                        public OdGiViewportDraw,
                        public OdGiViewportGeometry {
 public:
  // Bits of flags().
  enum Flags : OdUInt8 {
    kExtentsDeclared = 0x1,         // geometry is ignored until the nested drawing returns
    kMeasureInvisible = 0x2,        // drawables reporting themselves invisible, outermost level
    kMeasureInvisibleNested = 0x4,  // the same inside another drawable
    kNestedStarted = 0x8,
    kAlsoViewportDraw = 0x10,  // draw into the viewport draw when world drawing answers false
  };
  struct LimitReports {
    OdUInt64 nestingCuts = 0;
    bool budgetExhausted = false;
    bool timeSpent = false;  // the conversion's time budget was spent while measuring
  };

  OdGiFastExtCalc();
  ~OdGiFastExtCalc() override;
  OdGiFastExtCalc(const OdGiFastExtCalc&) = delete;
  OdGiFastExtCalc& operator=(const OdGiFastExtCalc&) = delete;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
  OdRxClass* isA() const override;
  OdRxObject* queryX(const OdRxClass* cls) const override;

  // The drawing context texts are measured with; null for the default context.
  void attachContext(OdGiContext* context);
  OdUInt8 flags() const { return m_flags; }
  void setFlags(OdUInt8 flags) { m_flags = flags; }
  // The world box measured so far (empty: minimum above maximum).
  const OdGeExtents3d& rootBox() const { return m_root; }
  // False while nothing was measured.
  bool getExtents(OdGeExtents3d& extents) const;

  void setNestingLimit(int depth) { m_nestingLimit = depth; }
  int nestingLimit() const { return m_nestingLimit; }
  void setPrimitiveBudget(OdUInt64 budget) { m_budget = budget; }
  OdUInt64 primitiveBudget() const { return m_budget; }
  const LimitReports& limitReports() const { return m_reports; }
  // True once text was handed in: its measuring is what makes a drawable costly to measure.
  bool measuredText() const { return m_measuredText; }
  // How much the measure went through: the primitives and drawables it took, and the points of
  // the lists among them (polylines' vertices and segments, shells' and meshes' vertices, a
  // sampled curve's samples).
  OdUInt64 primitivesMeasured() const { return m_sent; }
  OdUInt64 pointsMeasured() const { return m_points; }
  // Wide polylines bounded by their outline, as a picture draws them and as the graphics
  // system's extents accumulator measures them, rather than by their centre line alone.
  void setWidthsAsDrawn(bool asDrawn) { m_widthsAsDrawn = asDrawn; }

  // ---- draw objects ----
  OdGiRegenType regenerationKind() const override { return kOdGiForExtents; }
  bool regenAborted() const override;
  OdGiSubEntityTraits& entityTraits() const override;
  OdGiGeometry& plainGeometry() const override;
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 isolineCount() const override;
  OdGiContext* drawContext() const override { return m_context; }
  OdGiWorldGeometry& worldGeometry() const override;
  OdGiViewport& viewportInfo() const override;
  OdGiViewportGeometry& viewportGeometry() const override;
  OdUInt32 drawSequence() const override { return 0; }
  bool idStillValid(OdUInt32) const override { return false; }
  OdDbStub* viewportEntityId() const override { return nullptr; }

  // ---- geometry ----
  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  // Also opens a box for the level, in the level's coordinates.
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  // Maps the level's box to world and unites it into the root box.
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
  void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                        const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                        const OdGiTextStyle* textStyle, const OdGePoint3d box[2]) override;
  // The plane worked out once and the flat boxes united into the current box at once.
  void drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction, bool raw,
                         const OdGiTextStyle* textStyle, const OdGiMeasuredText* texts,
                         OdUInt32 count) override;
  // The box of the shape's glyph, measured as the one character of its number in its style.
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                 const OdGeVector3d& direction, int shapeNumber,
                 const OdGiTextStyle* textStyle) override;
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double width, double oblique,
                      const OdString& msg) override;
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType) override;
  void drawNested(const OdGiDrawable* drawable) override;
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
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
  void declareExtents(const OdGePoint3d* newExtents) override;
  // Eye and device coordinates have no place in world extents.
  void drawPolylineEye(OdUInt32, const OdGePoint3d*) override {}
  void drawPolygonEye(OdUInt32, const OdGePoint3d*) override {}
  void drawPolylineDc(OdUInt32, const OdGePoint3d*) override {}
  void drawPolygonDc(OdUInt32, const OdGePoint3d*) override {}
  void drawRasterImageDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                         const OdGiRasterImage*, const OdGePoint2d*, OdUInt32, bool, double, double,
                         double) override {}
  void drawMetafileDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                      const OdGiMetafile*, bool, bool) override {}

 private:
  struct Level {
    OdGeMatrix3d modelToWorld;
    OdGeMatrix3d worldToModel;
    bool inverseKnown = false;
    OdGeExtents3d box;
  };

  // False while geometry is to be ignored; counts the primitive against the budget.
  bool measuring();
  OdGeExtents3d& currentBox() { return m_levels.empty() ? m_root : m_levels.back().box; }
  // The thickness extrusion along `normal`, or the zero vector.
  OdGeVector3d thicknessAlong(const OdGeVector3d& normal) const;
  void addPoint(const OdGePoint3d& point);
  void addPoints(OdInt32 count, const OdGePoint3d* points);
  // The box of a wide polyline's outline in its own coordinates; empty when it cannot be had.
  static OdGeExtents3d outlineBox(const OdGiPolyline& polyline, OdUInt32 fromIndex,
                                  OdUInt32 numSegs);
  // Sweeps `box` by `sweep` and unites it into the current box; empty or non-finite boxes add
  // nothing.
  void addBox(OdGeExtents3d box, const OdGeVector3d& sweep = OdGeVector3d());
  // The measured box of text (`low`, `high`) placed in its plane at `position`.
  void addTextBox(const OdGePoint3d& position, const OdGeVector3d& normal,
                  const OdGeVector3d& direction, const OdGiTextStyle& textStyle, OdGePoint3d low,
                  OdGePoint3d high);

  // Extents depend on no material, mapper or plot style: entities are told not to look them
  // up (an entity's material is a dictionary search when it has none of its own).
  class ExtentsTraits : public OdGiTraitsRecordSink {
   public:
    int traitsModeValue() const override { return 0; }
  };

  OdGiContext* m_context;
  mutable OdStaticRxObject<ExtentsTraits> m_traits;
  std::vector<Level> m_levels;
  OdGeExtents3d m_root;
  OdUInt8 m_flags = kMeasureInvisible | kMeasureInvisibleNested;
  int m_depth = 0;
  int m_nestingLimit = 64;
  OdUInt64 m_budget = 50'000'000;
  OdUInt64 m_sent = 0;
  OdUInt64 m_points = 0;
  OdUInt64 m_nextClockRead = 0;  // the steps at which the clock is read next for the time budget
  LimitReports m_reports;
  bool m_measuredText = false;
  bool m_widthsAsDrawn = false;
  // The plane of the text placed last, kept for its normal and direction exactly as given: the
  // texts of one entity share them, and each would normalize them again.
  struct TextPlane {
    OdGeVector3d normal, direction;
    OdGeVector3d x, y, z;
    bool known = false;
    // False for a normal or direction of no length, or the two parallel.
    bool exists = false;
    // The world's own axes, every zero of them +0: boxes map by adding the position.
    bool planView = false;
  };
  const TextPlane& textPlane(const OdGeVector3d& normal, const OdGeVector3d& direction);
  // Unites the mapped box into `into` (the current box, or the boxes of drawMeasuredTexts).
  void addFlatTextBox(const OdGePoint3d& position, const TextPlane& plane, const OdGePoint3d& low,
                      const OdGePoint3d& high, OdGeExtents3d& into);
  // A text box in which nothing was measured: it adds nothing.
  static bool nothingMeasured(const OdGePoint3d& low, const OdGePoint3d& high);
  TextPlane m_textPlane;
};
