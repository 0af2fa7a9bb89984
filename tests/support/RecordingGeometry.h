// Test doubles of the drawing interfaces that write every call they receive, in order, into one
// shared log of text lines, so that a test can check exactly what a drawable applied and drew.
//
//   KxDrawLog log;
//   KxRecordingWorldDraw draw(log);
//   entity->applyTraits(&draw.traits());     // "assignLayer ..." lines
//   entity->drawInWorld(&draw);              // "drawPolyline ..." lines
//
// Ids print as "id:<handle>" when the test names them (log.nameId), else as "id:null" or the
// pointer. Nested drawables are drawn for real (traits, world draw, and the viewport draw when a
// viewport draw is attached) between "drawNested begin" and "drawNested end". The objects are
// not reference counted: make them on the stack.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gi/OdGiClipBoundary.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Draw calls are turned into text here: the traits sink, the geometries and the draw objects hold
// a reference to one KxDrawLog, which must outlive them. A draw object registers itself with its
// geometry as the nested drawer, so drawNested on the geometry calls back into the draw object,
// which applies the drawable's traits to the shared sink and lets it draw into the same geometry.
// The sink also remembers most values it is given, and nothing puts the outer values back after a
// nested drawable. Points are logged as passed; the transform stack affects just the matrix
// getters.
struct KxDrawLog {
  std::vector<std::string> lines;
  // Looked up when a line is built, so ids have to be named before the drawing starts; lines
  // already in the log keep their old text.
  std::map<const OdDbStub*, std::string> idNames;

  void add(const std::string& line) { lines.push_back(line); }
  void nameId(const OdDbStub* id, const std::string& name) { idNames[id] = name; }
  // Null is tested first, so a name registered for a null id is not used. An unnamed id prints as
  // its address, which may change from run to run, so name each id whose line a test compares.
  std::string id(const OdDbStub* stub) const {
    if (!stub) return "null";
    auto found = idNames.find(stub);
    if (found != idNames.end()) return found->second;
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<const void*>(stub));
    return text;
  }
  // Six significant digits without trailing zeros: 1.0 gives "1", 0.1234567 gives "0.123457" and
  // 1234567.0 gives "1.23457e+06". Values that differ only past the sixth digit log the same, and
  // negative zero prints as "-0".
  static std::string num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
  }
  // Upper case without padding: 255 gives "0xFF". The longest result, "0xFFFFFFFF", needs eleven
  // bytes with its terminator, so sixteen are enough.
  static std::string hex(OdUInt32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(value));
    return text;
  }
  // There are no spaces inside the brackets, so a point stays one word of its line, as in
  // "(1,2.5,0)".
  static std::string point(const OdGePoint3d& p) { return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")"; }
  static std::string vector(const OdGeVector3d& v) { return "(" + num(v.x) + "," + num(v.y) + "," + num(v.z) + ")"; }
  // Only the lines whose first word is one of `names`.
  std::vector<std::string> only(const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
      // A line without a space, such as "endModelTransform", makes find return npos, and substr
      // then takes the whole line.
      const std::string first = line.substr(0, line.find(' '));
      // The loop goes on after a match, so a word listed twice in `names` returns its line twice.
      for (const std::string& name : names)
        if (first == name) out.push_back(line);
    }
    return out;
  }
  // The first word of every line.
  std::vector<std::string> names() const {
    // Repeats are kept, so the result can be compared with an expected sequence of calls when
    // their arguments do not matter.
    std::vector<std::string> out;
    for (const std::string& line : lines) out.push_back(line.substr(0, line.find(' ')));
    return out;
  }
};

// A traits sink that logs every setter and answers what was set last.
class KxRecordingTraits : public OdStaticRxObject<OdGiSubEntityTraits> {
 public:
  // traitsMode is only handed back by traitsModeValue; the setters log and store the same way for
  // each mode.
  explicit KxRecordingTraits(KxDrawLog& log, int traitsMode = 3) : m_log(log), m_traitsMode(traitsMode) {}

  // Index and true color share m_color, so the later of the two setters decides what both color
  // getters answer. The log shows the index as passed, before the cast to a signed 16-bit value.
  void assignColorIndex(OdUInt16 index) override {
    m_color.assignColorIndex(OdInt16(index));
    m_log.add("assignColorIndex " + std::to_string(index));
  }
  void assignTrueColor(const OdCmEntityColor& color) override {
    m_color = color;
    m_log.add("assignTrueColor " + KxDrawLog::hex(color.color()));
  }
  void assignLayer(OdDbStub* id) override {
    m_layer = id;
    m_log.add("assignLayer " + m_log.id(id));
  }
  void assignLineType(OdDbStub* id) override {
    m_linetype = id;
    m_log.add("assignLineType " + m_log.id(id));
  }
  // Logged but not stored, like the draw flags and the line style modifiers below: the log line is
  // the one trace of the call.
  void assignSelectionMarker(OdInt32 marker) override { m_log.add("assignSelectionMarker " + std::to_string(marker)); }
  void assignFillType(OdGiFillType type) override {
    m_fillType = type;
    m_log.add("assignFillType " + std::to_string(int(type)));
  }
  void assignLineWeight(OdInt32 lineweight) override {
    m_lineweight = lineweight;
    m_log.add("assignLineWeight " + std::to_string(lineweight));
  }
  void assignLineTypeScale(double scale) override {
    m_linetypeScale = scale;
    m_log.add("assignLineTypeScale " + KxDrawLog::num(scale));
  }
  void assignThickness(double thickness) override {
    m_thickness = thickness;
    m_log.add("assignThickness " + KxDrawLog::num(thickness));
  }
  // Kind and id are stored together, so the two getters answer for the same call. The id is logged
  // whatever the kind is.
  void assignPlotStyleName(int kind, OdDbStub* id) override {
    m_plotStyleKind = kind;
    m_plotStyleId = id;
    m_log.add("assignPlotStyleName " + std::to_string(kind) + " " + m_log.id(id));
  }
  void assignMaterial(OdDbStub* id) override {
    m_material = id;
    m_log.add("assignMaterial " + m_log.id(id));
  }
  // The pointer is kept, not a copy of the mapper, so the mapper must live as long as
  // currentMapper may be used. The line tells set from null and says nothing about the contents.
  void assignMapper(const OdGiMapper* mapper) override {
    m_mapper = mapper;
    m_log.add(std::string("assignMapper ") + (mapper ? "set" : "null"));
  }
  void assignVisualStyle(OdDbStub* id) override {
    m_visualStyle = id;
    m_log.add("assignVisualStyle " + m_log.id(id));
  }
  void assignTransparency(OdUInt32 transparency) override {
    m_transparency = transparency;
    m_log.add("assignTransparency " + KxDrawLog::hex(transparency));
  }
  void assignShadowFlags(OdUInt32 flags) override {
    m_shadowFlags = flags;
    m_log.add("assignShadowFlags " + std::to_string(flags));
  }
  void assignDrawFlags(OdUInt32 flags) override { m_log.add("assignDrawFlags " + KxDrawLog::hex(flags)); }
  void assignLineStyleModifiers(const OdGiLineStyleModifiers* modifiers) override {
    m_log.add(std::string("assignLineStyleModifiers ") + (modifiers ? "set" : "null"));
  }

  // Derived from the stored color on each call, so after assignTrueColor it is whatever
  // toColorIndex makes of that color.
  OdUInt16 currentColorIndex() const override { return OdUInt16(m_color.toColorIndex()); }
  OdCmEntityColor currentTrueColor() const override { return m_color; }
  OdDbStub* currentLayer() const override { return m_layer; }
  OdDbStub* currentLineType() const override { return m_linetype; }
  OdGiFillType currentFillType() const override { return m_fillType; }
  OdInt32 currentLineWeight() const override { return m_lineweight; }
  double currentLineTypeScale() const override { return m_linetypeScale; }
  double currentThickness() const override { return m_thickness; }
  int currentPlotStyleNameType() const override { return m_plotStyleKind; }
  OdDbStub* currentPlotStyleNameId() const override { return m_plotStyleId; }
  OdDbStub* currentMaterial() const override { return m_material; }
  const OdGiMapper* currentMapper() const override { return m_mapper; }
  OdDbStub* currentVisualStyle() const override { return m_visualStyle; }
  OdUInt32 currentTransparency() const override { return m_transparency; }
  OdUInt32 currentShadowFlags() const override { return m_shadowFlags; }
  int traitsModeValue() const override { return m_traitsMode; }

 private:
  KxDrawLog& m_log;
  int m_traitsMode;
  // The values from here on are what the getters answer until the first matching setter call. They
  // are set without a log line, so a new sink leaves the log empty.
  OdCmEntityColor m_color;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_linetype = nullptr;
  OdGiFillType m_fillType = kOdGiFillNever;
  OdInt32 m_lineweight = -3;
  double m_linetypeScale = 1.0;
  double m_thickness = 0.0;
  int m_plotStyleKind = 0;
  OdDbStub* m_plotStyleId = nullptr;
  OdDbStub* m_material = nullptr;
  const OdGiMapper* m_mapper = nullptr;
  OdDbStub* m_visualStyle = nullptr;
  OdUInt32 m_transparency = 0;
  OdUInt32 m_shadowFlags = 0;
};

// Where nested drawables are drawn; set by the draw objects below.
class KxNestedDrawer {
 public:
  virtual ~KxNestedDrawer() = default;
  // Callers must not pass null: drawNested checks the pointer first, and the implementations below
  // use it unchecked.
  virtual void drawNestedDrawable(const OdGiDrawable* drawable) = 0;
};

// The primitives of OdGiGeometry, logged, with a model transform stack.
template <class Base>
class KxRecordingGeometryT : public OdStaticRxObject<Base> {
 public:
  explicit KxRecordingGeometryT(KxDrawLog& log) : m_log(log) {}
  // The drawer is not owned. Without one, drawNested still logs its begin and end lines with
  // nothing between them.
  void setNestedDrawer(KxNestedDrawer* drawer) { m_drawer = drawer; }

  // Each stack entry is already the product of all levels up to it, so the top one is the whole
  // transform. An empty stack means identity.
  OdGeMatrix3d modelToWorldMatrix() const override { return m_stack.empty() ? OdGeMatrix3d() : m_stack.back(); }
  OdGeMatrix3d worldToModelMatrix() const override { return modelToWorldMatrix().inverse(); }
  void beginModelTransform(const OdGeMatrix3d& xform) override {
    // The new transform goes on the right and therefore acts on a point before the outer ones.
    // With a move by (10,0,0) outside and a scale by 2 inside, the model point (1,0,0) becomes
    // (2,0,0) and then (12,0,0).
    m_stack.push_back(modelToWorldMatrix() * xform);
    m_log.add("beginModelTransform");
  }
  void beginModelTransformByNormal(const OdGeVector3d& normal) override {
    OdGeMatrix3d planeToWorld;
    planeToWorld.setToPlaneToWorld(normal);
    // Pushed as one entry, just like an explicit matrix, so the same endModelTransform closes
    // either kind of begin.
    m_stack.push_back(modelToWorldMatrix() * planeToWorld);
    m_log.add("beginModelTransformByNormal " + KxDrawLog::vector(normal));
  }
  void endModelTransform() override {
    // pop_back on an empty vector is undefined, hence the check. An end without a begin is still
    // logged, so a test can see the imbalance in the lines.
    if (!m_stack.empty()) m_stack.pop_back();
    m_log.add("endModelTransform");
  }
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override {
    m_log.add("drawCircle3pt " + KxDrawLog::point(p1) + " " + KxDrawLog::point(p2) + " " + KxDrawLog::point(p3));
  }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    m_log.add("drawCircle " + KxDrawLog::point(center) + " " + KxDrawLog::num(radius) + " " + KxDrawLog::vector(normal));
  }
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                          OdGiArcType type) override {
    m_log.add("drawCircularArc3pt " + KxDrawLog::point(start) + " " + KxDrawLog::point(point) + " " +
              KxDrawLog::point(end) + " " + std::to_string(int(type)));
  }
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweep, OdGiArcType type) override {
    m_log.add("drawCircularArc " + KxDrawLog::point(center) + " " + KxDrawLog::num(radius) + " " +
              KxDrawLog::vector(normal) + " " + KxDrawLog::vector(startVector) + " " + KxDrawLog::num(sweep) + " " +
              std::to_string(int(type)));
  }
  // Two points with no normal and marker -1 give "drawPolyline 2 (0,0,0) (1,0,0) n- m-1". With a
  // count of zero, `points` is not read and may be null.
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal, OdInt32 marker) override {
    std::string line = "drawPolyline " + std::to_string(count);
    for (OdInt32 i = 0; i < count; ++i) line += " " + KxDrawLog::point(points[i]);
    line += normal ? " n" + KxDrawLog::vector(*normal) : std::string(" n-");
    line += " m" + std::to_string(marker);
    m_log.add(line);
  }
  void drawPolygon(OdInt32 count, const OdGePoint3d* points) override {
    std::string line = "drawPolygon " + std::to_string(count);
    for (OdInt32 i = 0; i < count; ++i) line += " " + KxDrawLog::point(points[i]);
    m_log.add(line);
  }
  // The line holds just the range asked for; the polyline itself reaches a test through onPline.
  // The line is added first, so anything the callback logs comes after it.
  void drawPline(const OdGiPolyline& pline, OdUInt32 from, OdUInt32 count) override {
    m_log.add("drawPline " + std::to_string(from) + " " + std::to_string(count));
    // The callback is optional, and calling an empty std::function would throw
    // std::bad_function_call. The mesh and shell callbacks are tested for the same reason.
    if (onPline) onPline(pline);
  }
  // The vertex data is neither logged nor passed to onMesh.
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
                const OdGiFaceData* faces, const OdGiVertexData*) override {
    m_log.add("drawMesh " + std::to_string(rows) + " " + std::to_string(columns));
    if (onMesh) onMesh(rows, columns, points, edges, faces);
  }
  // faceListSize is the length of the list, not the number of faces: a single quad listed as 4, 0,
  // 1, 2, 3 logs "drawShell 4 5". When both callbacks are set, onShell runs before
  // onShellVertexData.
  void drawShell(OdInt32 vertices, const OdGePoint3d* points, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edges, const OdGiFaceData* faces,
                 const OdGiVertexData* vertexData) override {
    m_log.add("drawShell " + std::to_string(vertices) + " " + std::to_string(faceListSize));
    if (onShell) onShell(vertices, points, faceListSize, faceList, edges, faces);
    if (onShellVertexData) onShellVertexData(vertexData);
  }
  // Tests that look past the log line receive the primitive's data here.
  std::function<void(const OdGiPolyline&)> onPline;
  // Pointers are handed on as they came, null included, so a callback has to check the optional
  // ones and copy what it wants to keep after the call.
  std::function<void(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*)> onMesh;
  std::function<void(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                     const OdGiFaceData*)>
      onShell;
  std::function<void(const OdGiVertexData*)> onShellVertexData;
  void drawText(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, const OdChar* msg,
                OdInt32 length, bool raw, const OdGiTextStyle* style) override {
    // A negative length means the text ends at its terminator; otherwise exactly `length`
    // characters are taken, so "abcdef" with length 3 logs "abc".
    const OdString text = length < 0 ? OdString(msg) : OdString(msg, length);
    m_log.add("drawText " + KxDrawLog::point(position) + " \"" + std::string(text.toUtf8().c_str()) + "\" " +
              (raw ? "raw" : "cooked") + " " + (style ? KxDrawLog::num(style->textSize()) : std::string("-")));
  }
  // Logged as text; the texts handed over with a box are counted.
  void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                        const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                        const OdGePoint3d box[2]) override {
    if (box) ++textsWithBoxes;
    // The resulting line starts with "drawText", so a search of the log for "drawMeasuredText"
    // finds nothing; textsWithBoxes is what tells the two calls apart.
    drawText(position, normal, direction, msg, length, raw, style);
  }
  int textsWithBoxes = 0;
  // The directions and the two numbers after the height are left out of the line, so a change in
  // them does not show in a test.
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d&, const OdGeVector3d&, double height,
                      double, double, const OdString& msg) override {
    m_log.add("drawSimpleText " + KxDrawLog::point(position) + " " + KxDrawLog::num(height) + " \"" +
              std::string(msg.toUtf8().c_str()) + "\"");
  }
  void drawXline(const OdGePoint3d& p1, const OdGePoint3d& p2) override {
    m_log.add("drawXline " + KxDrawLog::point(p1) + " " + KxDrawLog::point(p2));
  }
  void drawRay(const OdGePoint3d& p1, const OdGePoint3d& p2) override {
    m_log.add("drawRay " + KxDrawLog::point(p1) + " " + KxDrawLog::point(p2));
  }
  void drawNurbs(const OdGeNurbCurve3d&) override { m_log.add("drawNurbs"); }
  // The curve itself is not logged. The word "ends" appears only when end points were passed, and
  // the arc type follows as its number.
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d* ends, OdGiArcType type) override {
    m_log.add(std::string("drawEllipArc ") + (ends ? "ends " : "") + std::to_string(int(type)));
  }
  // Both lines are written even for a null drawable or a missing drawer, so begin and end pair up
  // like brackets. Deeper drawables come back through this method and nest their own pair inside.
  void drawNested(const OdGiDrawable* drawable) override {
    m_log.add("drawNested begin");
    if (m_drawer && drawable) m_drawer->drawNestedDrawable(drawable);
    m_log.add("drawNested end");
  }
  // A null boundary and one without points both log 0.
  void beginClipBoundary(OdGiClipBoundary* boundary) override {
    m_log.add("beginClipBoundary " + std::to_string(boundary ? boundary->m_Points.size() : 0));
  }
  void endClipBoundary() override { m_log.add("endClipBoundary"); }
  void drawWorldLine(const OdGePoint3d points[2]) override {
    m_log.add("drawWorldLine " + KxDrawLog::point(points[0]) + " " + KxDrawLog::point(points[1]));
  }
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d& origin, const OdGeVector3d&, const OdGeVector3d&,
                 int) override {
    m_log.add("drawImage " + KxDrawLog::point(origin));
  }
  void drawEdge(const OdArray<OdGeCurve2d*>& edges) override { m_log.add("drawEdge " + std::to_string(edges.size())); }

 protected:
  KxDrawLog& m_log;
  KxNestedDrawer* m_drawer = nullptr;
  std::vector<OdGeMatrix3d> m_stack;
};

class KxRecordingGeometry : public KxRecordingGeometryT<OdGiWorldGeometry> {
 public:
  using KxRecordingGeometryT<OdGiWorldGeometry>::KxRecordingGeometryT;
  // Reads extents[0] and extents[1] unchecked, so the caller must pass an array of at least two
  // points.
  void declareExtents(const OdGePoint3d* extents) override {
    m_log.add("declareExtents " + KxDrawLog::point(extents[0]) + " " + KxDrawLog::point(extents[1]));
  }
};

class KxRecordingViewportGeometry : public KxRecordingGeometryT<OdGiViewportGeometry> {
 public:
  using KxRecordingGeometryT<OdGiViewportGeometry>::KxRecordingGeometryT;
  // For this and the next three calls only the number of points is logged, and the array is not
  // read.
  void drawPolylineEye(OdUInt32 count, const OdGePoint3d*) override { m_log.add("drawPolylineEye " + std::to_string(count)); }
  void drawPolygonEye(OdUInt32 count, const OdGePoint3d*) override { m_log.add("drawPolygonEye " + std::to_string(count)); }
  void drawPolylineDc(OdUInt32 count, const OdGePoint3d*) override { m_log.add("drawPolylineDc " + std::to_string(count)); }
  void drawPolygonDc(OdUInt32 count, const OdGePoint3d*) override { m_log.add("drawPolygonDc " + std::to_string(count)); }
  void drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                         const OdGiRasterImage*, const OdGePoint2d* boundary, OdUInt32 count,
                         bool transparent, double brightness, double, double) override {
    std::string clip;
    // Testing `boundary` in the loop condition lets a null boundary come with a nonzero count. Two
    // corners give "clip (0,0) (5,5)", no boundary just "clip".
    for (OdUInt32 i = 0; boundary && i < count; ++i)
      clip += " (" + KxDrawLog::num(boundary[i].x) + "," + KxDrawLog::num(boundary[i].y) + ")";
    // Left out by default, so the origin is followed directly by "clip" unless a test sets
    // logsPixelVectors.
    const std::string vectors = logsPixelVectors
                                    ? " u " + KxDrawLog::vector(u) + " v " + KxDrawLog::vector(v)
                                    : std::string();
    m_log.add("drawRasterImageDc " + KxDrawLog::point(origin) + vectors + " clip" + clip +
              (transparent ? " transparent" : "") + " brightness " + KxDrawLog::num(brightness));
  }
  // Pictures are logged with the vectors one of their pixels spans.
  bool logsPixelVectors = false;
  void drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d&, const OdGeVector3d&, const OdGiMetafile*, bool,
                      bool) override {
    m_log.add("drawMetafileDc " + KxDrawLog::point(origin));
  }
};

// A top view with identity transforms, one pixel per unit and 100 by 100 pixels unless a test
// sets other numbers (or a block's transform between the model and the eye).
class KxIdentityViewport : public OdStaticRxObject<OdGiViewport> {
 public:
  OdGePoint2d pixelsPerUnit{1.0, 1.0};
  OdGePoint2d dcUpperRight{100.0, 100.0};
  OdGeMatrix3d eyeToModel;  // the inverse of a block's transform, for drawing inside one
  // Computed from eyeToModel on each call, so the two matrices always match, provided eyeToModel
  // can be inverted. For a block moved by (10,0,0), set eyeToModel to a move by (-10,0,0); this
  // then returns the move by (10,0,0). The world matrices stay identity.
  OdGeMatrix3d modelToEyeMatrix() const override { return eyeToModel.inverse(); }
  OdGeMatrix3d eyeToModelMatrix() const override { return eyeToModel; }
  OdGeMatrix3d worldToEyeMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d eyeToWorldMatrix() const override { return OdGeMatrix3d(); }
  bool isPerspective() const override { return false; }
  bool doPerspective(OdGePoint3d&) const override { return false; }
  bool doInversePerspective(OdGePoint3d&) const override { return false; }
  // The point and the flag are ignored: without perspective the density is the same everywhere.
  void numPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& area, bool) const override {
    area = pixelsPerUnit;
  }
  // The camera answers must agree with each other: location minus target is (0,0,1), the same as
  // viewDirection, and the up vector is perpendicular to it.
  OdGePoint3d cameraLocation() const override { return OdGePoint3d(0, 0, 1); }
  OdGePoint3d cameraTarget() const override { return OdGePoint3d(); }
  OdGeVector3d cameraUpVector() const override { return OdGeVector3d(0, 1, 0); }
  OdGeVector3d viewDirection() const override { return OdGeVector3d(0, 0, 1); }
  OdUInt32 viewportId() const override { return 1; }
  OdInt16 acadWindowId() const override { return 1; }
  // The lower left corner is fixed at the origin, so dcUpperRight is also the size in pixels.
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft.set(0, 0);
    upperRight = dcUpperRight;
  }
  // Both flags are cleared, but the two distances are left as the caller set them and mean nothing
  // here.
  bool frontAndBackClipValues(bool& front, bool& back, double&, double&) const override {
    front = back = false;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linePatternCriterion() const override { return 0.0; }
  bool layerVisible(OdDbStub*) const override { return true; }
};

// The draw objects: a world draw and a viewport draw over one log, sharing one traits sink.
// Nested drawables get traits, then the world draw, then (when the world draw answers false)
// the viewport draw.
template <class Base, class Geometry>
class KxRecordingDrawT : public OdStaticRxObject<Base>, public KxNestedDrawer {
 public:
  KxRecordingDrawT(KxDrawLog& log, KxRecordingTraits& traits) : m_log(log), m_traits(traits), m_geometry(log) {
    // The geometry keeps this object's raw address, so the object has to stay where it was built
    // for as long as drawables use its geometry.
    m_geometry.setNestedDrawer(this);
  }
  OdGiRegenType regenerationKind() const override { return m_regenType; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return m_traits; }
  // The interface hands out a changeable geometry from a const method. m_geometry is a plain
  // member and so const here, which needs the cast; m_traits is a reference and does not.
  OdGiGeometry& plainGeometry() const override { return const_cast<Geometry&>(m_geometry); }
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  // A context, once set, decides the count; 4 is the answer without one.
  OdUInt32 isolineCount() const override { return m_context ? m_context->isolineCount() : 4; }
  OdGiContext* drawContext() const override { return m_context; }

  // The context is not owned and must outlive its use here; null takes it away again.
  void setContext(OdGiContext* context) { m_context = context; }
  void setRegenType(OdGiRegenType type) { m_regenType = type; }
  Geometry& geometry() { return m_geometry; }
  KxRecordingTraits& traits() { return m_traits; }

 protected:
  KxDrawLog& m_log;
  KxRecordingTraits& m_traits;
  Geometry m_geometry;
  OdGiContext* m_context = nullptr;
  OdGiRegenType m_regenType = kOdGiStandardDisplay;
};

class KxRecordingViewportDraw;

class KxRecordingWorldDraw : public KxRecordingDrawT<OdGiWorldDraw, KxRecordingGeometry> {
 public:
  // A world draw with its own traits sink (traitsMode as the sink's traitsModeValue).
  explicit KxRecordingWorldDraw(KxDrawLog& log, int traitsMode = 3)
      : KxRecordingDrawT(log, m_ownTraits), m_ownTraits(log, traitsMode) {}
  // The sink belongs to the caller and must outlive this object. Giving the same sink to a
  // viewport draw lets each see the traits set through the other.
  KxRecordingWorldDraw(KxDrawLog& log, KxRecordingTraits& traits) : KxRecordingDrawT(log, traits), m_ownTraits(log) {}
  OdGiWorldGeometry& worldGeometry() const override { return const_cast<KxRecordingGeometry&>(m_geometry); }
  void setViewportDraw(OdGiViewportDraw* viewportDraw) { m_viewportDraw = viewportDraw; }
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    // applyTraits writes its own lines first, so "nestedFlags" follows the traits of the drawable
    // it belongs to and comes before its geometry.
    const OdUInt32 flags = drawable->applyTraits(&m_traits);
    m_log.add("nestedFlags " + KxDrawLog::hex(flags));
    // With no viewport draw attached, a false answer from drawInWorld ends the matter and leaves
    // no line of its own.
    if (!drawable->drawInWorld(this) && m_viewportDraw) drawable->drawInViewport(m_viewportDraw);
  }

 private:
  // When no sink is passed in, the base is built first and binds its reference to this member
  // before the member is constructed. That works only because the base constructor stores the
  // reference without using it. When a sink is passed in, this one stays idle and logs nothing.
  KxRecordingTraits m_ownTraits;
  OdGiViewportDraw* m_viewportDraw = nullptr;
};

class KxRecordingViewportDraw : public KxRecordingDrawT<OdGiViewportDraw, KxRecordingViewportGeometry> {
 public:
  KxRecordingViewportDraw(KxDrawLog& log, KxRecordingTraits& traits) : KxRecordingDrawT(log, traits) {}
  OdGiViewport& viewportInfo() const override { return const_cast<KxIdentityViewport&>(m_viewport); }
  KxIdentityViewport& viewport() { return m_viewport; }
  OdGiViewportGeometry& viewportGeometry() const override {
    return const_cast<KxRecordingViewportGeometry&>(m_geometry);
  }
  OdUInt32 drawSequence() const override { return 0; }
  bool idStillValid(OdUInt32) const override { return true; }
  // Separate from the viewport's own viewportId, which is fixed at 1; this one is null until a
  // test sets it.
  OdDbStub* viewportEntityId() const override { return m_viewportEntityId; }
  void setViewportEntityId(OdDbStub* id) { m_viewportEntityId = id; }
  // drawInWorld is not called on this path, so a drawable nested in a viewport draw that draws
  // only in the world leaves just its traits and flags lines.
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    const OdUInt32 flags = drawable->applyTraits(&m_traits);
    m_log.add("nestedFlags " + KxDrawLog::hex(flags));
    drawable->drawInViewport(this);
  }

 private:
  KxIdentityViewport m_viewport;
  OdDbStub* m_viewportEntityId = nullptr;
};
