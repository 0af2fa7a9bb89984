// A draw object for the renderer tests: its geometry keeps every primitive with the selection
// marker, colour and model-transform depth in force when it was drawn, and its traits count
// how often the colour was read and written.
#pragma once

#include <string>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/metafile/OdGiTraitsRecordSink.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace rendertest {

// Coordinates are kept as they were passed, without the model transforms applied. The kinds listed
// below fill in the geometry that belongs to them; others, such as mesh or text, leave points,
// center, radius and normal at their defaults.
struct Primitive {
  std::string kind;  // "polyline", "circle", "arc3pt", "ellipse", "elliparc", "nurbs"
  std::vector<OdGePoint3d> points;
  OdGePoint3d center;
  double radius = 0.0;
  OdGeVector3d normal;
  OdInt32 marker = -1;
  OdUInt32 color = 0;
  int transformDepth = 0;
};

// Both overrides count first and then forward to the base class, so the recorded colour stays what
// it would be without the counting.
class CountingTraits : public OdGiTraitsRecordSink {
 public:
  void assignTrueColor(const OdCmEntityColor& color) override {
    ++colorWrites;
    OdGiTraitsRecordSink::assignTrueColor(color);
  }
  OdCmEntityColor currentTrueColor() const override {
    ++colorReads;
    return OdGiTraitsRecordSink::currentTrueColor();
  }
  // Mutable because reading the colour is a const call that still has to be counted.
  mutable int colorReads = 0;
  int colorWrites = 0;
};

class RecordingGeometry : public OdGiGeometry {
 public:
  explicit RecordingGeometry(CountingTraits& traits) : m_traits(traits) {}

  std::vector<Primitive> drawn;
  std::vector<OdGeMatrix3d> transforms;  // the model transforms in force
  // Only ever goes up, so a test can tell that a transform was used after the stack is empty
  // again.
  int transformsBegun = 0;

  // Multiplies from the outermost transform to the innermost: with A begun before B the result is
  // A * B, which applies B to a point first. With no transform in force it is the identity.
  OdGeMatrix3d modelToWorldMatrix() const override {
    OdGeMatrix3d all;
    for (const OdGeMatrix3d& m : transforms) all = all * m;
    return all;
  }
  OdGeMatrix3d worldToModelMatrix() const override { return modelToWorldMatrix().inverse(); }
  void beginModelTransform(const OdGeMatrix3d& xform) override {
    transforms.push_back(xform);
    ++transformsBegun;
  }
  void beginModelTransformByNormal(const OdGeVector3d&) override {}
  void endModelTransform() override { transforms.pop_back(); }

  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {
    add("circle3pt");
  }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    Primitive& p = add("circle");
    p.center = center;
    p.radius = radius;
    p.normal = normal;
  }
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& middle,
                          const OdGePoint3d& end, OdGiArcType) override {
    add("arc3pt").points = {start, middle, end};
  }
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType) override {
    add("arc");
  }
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                    OdInt32) override {
    // Copies the points, since the caller's array need not live longer than the call.
    add("polyline").points.assign(points, points + count);
  }
  void drawPolygon(OdInt32, const OdGePoint3d*) override { add("polygon"); }
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override { add("pline"); }
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {
    add("mesh");
  }
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*,
                 const OdGiFaceData*, const OdGiVertexData*) override {
    add("shell");
  }
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*) override {
    add("text");
  }
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double,
                      double, const OdString&) override {
    add("text");
  }
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override { add("xline"); }
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override { add("ray"); }
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    // Only the two ends are kept, so a test on this kind cannot see the shape between them.
    add("nurbs").points = {curve.startPoint(), curve.endPoint()};
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType) override {
    // Null ends mean a whole ellipse, which is recorded without points. For both kinds the radius
    // is the major one; the minor radius is not kept.
    Primitive& p = add(ends ? "elliparc" : "ellipse");
    p.center = arc.center();
    p.radius = arc.majorRadius();
    p.normal = arc.normal();
    if (ends) p.points = {ends[0], ends[1]};
  }
  // Nested drawables leave no trace in drawn and are not drawn in turn.
  void drawNested(const OdGiDrawable*) override {}
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d[2]) override { add("worldline"); }
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}

  // The kinds drawn, in order.
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const Primitive& p : drawn) out.push_back(p.kind);
    return out;
  }
  std::vector<OdInt32> markers() const {
    std::vector<OdInt32> out;
    for (const Primitive& p : drawn) out.push_back(p.marker);
    return out;
  }

 private:
  // Every recorded primitive passes through here, which takes the marker, colour and transform
  // depth at the moment of the call; later changes to the traits do not alter it. The returned
  // reference points into drawn, so the caller has to fill in the geometry before the next add,
  // which may move the elements.
  Primitive& add(const char* kind) {
    Primitive p;
    p.kind = kind;
    p.marker = m_traits.lastMarker;
    // Reads the stored data directly rather than through currentTrueColor, so recording does not
    // raise colorReads.
    p.color = m_traits.data.color.color();
    p.transformDepth = int(transforms.size());
    drawn.push_back(p);
    return drawn.back();
  }
  CountingTraits& m_traits;
};

class RecordingDraw : public OdGiCommonDraw {
 public:
  OdGiRegenType regenerationKind() const override { return kOdGiStandardDisplay; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return traits; }
  OdGiGeometry& plainGeometry() const override { return geometry; }
  bool draggingNow() const override { return false; }
  // Records where deviations were asked for.
  double deviationFor(OdGiDeviationType type, const OdGePoint3d& point) const override {
    // Each request is listed in order, whatever its type, and all get the same answer, which a
    // test can change through deviation.
    deviationsAsked.push_back({type, point});
    return deviation;
  }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return nullptr; }

  double deviation = 0.01;
  mutable std::vector<std::pair<OdGiDeviationType, OdGePoint3d>> deviationsAsked;
  // The const accessors hand out non-const references to these two, hence mutable. traits has to
  // stay ahead of geometry, which is constructed with a reference to it and reads it on each
  // primitive.
  mutable OdStaticRxObject<CountingTraits> traits;
  mutable OdStaticRxObject<RecordingGeometry> geometry{traits};
};

}  // namespace rendertest
