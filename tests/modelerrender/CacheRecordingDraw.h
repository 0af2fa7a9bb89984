// A viewport draw object for the render cache tests: its geometry keeps every shell with copies
// of the arrays it was handed and the traits in force, and every polyline in world coordinates
// (through the model transforms pushed at the time), so that a test can check what a replay or
// a silhouette pass drew without trusting the matrices it pushed.
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "gi/materials/OdGiMapper.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace rendertest {

// Stands in for a real viewport so that tests can look at what was drawn once the drawing is over.
// CacheRecordingDraw hands out one traits object, one geometry and one viewport, and the geometry
// keeps a reference to those same traits, so a shell or line is stored with the marker and colour
// set just before it. Shell vertices stay in model coordinates next to the matrix in force, while
// line ends are transformed at once. Records pile up in call order and nothing here clears them,
// so a test takes a new draw object or empties the vectors itself.
struct ShellRecord {
  std::vector<OdGePoint3d> vertices;
  std::vector<OdInt32> faceList;
  std::vector<OdUInt8> edgeVisibility;  // empty: no edge visibilities
  std::vector<OdGeVector3d> faceNormals;
  std::vector<OdUInt8> faceVisibility;
  // Tells face data that came without arrays from no face data at all, which the empty vectors
  // alone could not show.
  bool faceData = false;
  std::vector<OdGeVector3d> vertexNormals;
  bool vertexData = false;
  OdInt32 orientation = 0;
  OdInt32 marker = -1;
  OdUInt32 color = 0;
  OdDbStub* material = nullptr;
  // A copy, so later changes to the traits do not reach it; unset when the traits had no mapper at
  // the time.
  std::optional<OdGiMapper> mapper;
  OdGeMatrix3d modelToWorld;
};

struct LineRecord {
  OdGePoint3d from, to;  // world
  OdInt32 marker = -1;
  OdUInt32 color = 0;
};

class CacheRecordingGeometry : public OdGiViewportGeometry {
 public:
  explicit CacheRecordingGeometry(CountingTraits& traits) : m_traits(traits) {}

  std::vector<ShellRecord> shells;
  std::vector<LineRecord> lines;
  // Used as a stack, outermost transform first. Empty after a drawing means that the pushes were
  // matched by pops.
  std::vector<OdGeMatrix3d> transforms;
  // A pop does not lower it, so a test can still tell that a transform was used when the stack is
  // empty again.
  int transformsBegun = 0;
  // Makes drawShell throw, to see the guards put everything back.
  bool throwOnShell = false;

  OdGeMatrix3d modelToWorldMatrix() const override {
    OdGeMatrix3d all;
    // Multiplying on the right lets the latest push act first on a point. With a move by (5, 0, 0)
    // pushed before a scaling by 2, the point (1, 0, 0) becomes (2, 0, 0) and then (7, 0, 0). An
    // empty stack leaves the identity.
    for (const OdGeMatrix3d& m : transforms) all = all * m;
    return all;
  }
  OdGeMatrix3d worldToModelMatrix() const override { return modelToWorldMatrix().inverse(); }
  void beginModelTransform(const OdGeMatrix3d& xform) override {
    transforms.push_back(xform);
    ++transformsBegun;
  }
  void beginModelTransformByNormal(const OdGeVector3d&) override {}
  // Needs a matrix pushed by beginModelTransform to be still on the stack, because pop_back on an
  // empty vector is undefined.
  void endModelTransform() override { transforms.pop_back(); }

  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override {
    // Leaves before anything is recorded, with the caller's transforms and traits still set, so
    // only the caller's own guards can restore them.
    if (throwOnShell) throw std::runtime_error("shell refused");
    ShellRecord s;
    s.vertices.assign(vertexList, vertexList + numVertices);
    s.faceList.assign(faceList, faceList + faceListSize);
    OdInt32 edges = 0, faces = 0;
    // Edge and face data hand over bare pointers without lengths, so the lengths to copy are
    // counted from the face list.
    odGiFaceListCounts(faceListSize, faceList, edges, faces);
    // Either the data object or its array may be null; the record's vector then stays empty.
    if (edgeData && edgeData->visibility())
      s.edgeVisibility.assign(edgeData->visibility(), edgeData->visibility() + edges);
    if (faceData) {
      s.faceData = true;
      if (faceData->normals())
        s.faceNormals.assign(faceData->normals(), faceData->normals() + faces);
      if (faceData->visibility())
        s.faceVisibility.assign(faceData->visibility(), faceData->visibility() + faces);
    }
    if (vertexData) {
      s.vertexData = true;
      // Without vertex data the record keeps its 0, so a test has to look at vertexData before it
      // reads a meaning into this value.
      s.orientation = vertexData->orientationFlag();
      if (vertexData->normals())
        s.vertexNormals.assign(vertexData->normals(), vertexData->normals() + numVertices);
    }
    // The traits are read during the call, since they may change again before the next primitive.
    s.marker = m_traits.lastMarker;
    s.color = m_traits.data.color.color();
    s.material = m_traits.data.material;
    if (const OdGiMapper* mapper = m_traits.currentMapper()) s.mapper = *mapper;
    s.modelToWorld = modelToWorldMatrix();
    shells.push_back(std::move(s));
  }
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d*,
                    OdInt32) override {
    // A LineRecord has room for two ends, so any other count stops here instead of being cut
    // short, and points[1] is known to exist below.
    if (count != 2) throw std::logic_error("a silhouette segment has two points");
    const OdGeMatrix3d world = modelToWorldMatrix();
    LineRecord l;
    // transformBy changes the point it is called on, so it works on a copy of the caller's const
    // point.
    l.from = OdGePoint3d(points[0]).transformBy(world);
    l.to = OdGePoint3d(points[1]).transformBy(world);
    l.marker = m_traits.lastMarker;
    l.color = m_traits.data.color.color();
    lines.push_back(l);
  }

  // The primitives from here on leave no record: empty shells and lines do not prove that none of
  // these was called.
  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&,
                          OdGiArcType) override {}
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType) override {}
  void drawPolygon(OdInt32, const OdGePoint3d*) override {}
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {}
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*,
                OdInt32, bool, const OdGiTextStyle*) override {}
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double,
                      double, const OdString&) override {}
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawNurbs(const OdGeNurbCurve3d&) override {}
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
  void drawNested(const OdGiDrawable*) override {}
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d[2]) override {}
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&,
                 const OdGeVector3d&, int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}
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
  // Not owned: the traits must live as long as the geometry draws.
  CountingTraits& m_traits;
};

// A viewport looking along a settable direction; nothing else of it is asked for.
class DirectionViewport : public OdGiViewport {
 public:
  // To be set before drawing. It is handed on as it is, without being brought to unit length.
  OdGeVector3d direction{0.0, 0.0, -1.0};

  // The four matrices are identities whatever the direction is, so code that took its view
  // direction from them would not see the one set here.
  OdGeMatrix3d modelToEyeMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d eyeToModelMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d worldToEyeMatrix() const override { return OdGeMatrix3d(); }
  OdGeMatrix3d eyeToWorldMatrix() const override { return OdGeMatrix3d(); }
  bool isPerspective() const override { return false; }
  bool doPerspective(OdGePoint3d&) const override { return false; }
  bool doInversePerspective(OdGePoint3d&) const override { return false; }
  void numPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& area, bool) const override {
    area.set(1.0, 1.0);
  }
  OdGePoint3d cameraLocation() const override { return OdGePoint3d(); }
  // The camera stands at the origin, so target minus location gives the same vector as
  // viewDirection.
  OdGePoint3d cameraTarget() const override { return OdGePoint3d() + direction; }
  OdGeVector3d cameraUpVector() const override { return OdGeVector3d::kYAxis; }
  OdGeVector3d viewDirection() const override { return direction; }
  OdUInt32 viewportId() const override { return 1; }
  OdInt16 acadWindowId() const override { return 1; }
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    lowerLeft.set(0.0, 0.0);
    upperRight.set(1.0, 1.0);
  }
  bool frontAndBackClipValues(bool& front, bool& back, double&, double&) const override {
    // Neither clip plane is on and the two distances stay unwritten, so a caller must look at the
    // flags before reading them.
    front = back = false;
    return false;
  }
  double linetypeScaleMultiplier() const override { return 1.0; }
  double linePatternCriterion() const override { return 0.0; }
  bool layerVisible(OdDbStub*) const override { return true; }
};

// Both geometry accessors return the same object, so shells and lines land in one place whichever
// of them the drawing code uses.
class CacheRecordingDraw : public OdGiViewportDraw {
 public:
  OdGiRegenType regenerationKind() const override { return kOdGiStandardDisplay; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return traits; }
  OdGiGeometry& plainGeometry() const override { return geometry; }
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.01; }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return nullptr; }
  OdGiViewport& viewportInfo() const override { return viewport; }
  OdGiViewportGeometry& viewportGeometry() const override { return geometry; }
  OdUInt32 drawSequence() const override { return 0; }
  bool idStillValid(OdUInt32) const override { return true; }
  OdDbStub* viewportEntityId() const override { return nullptr; }

  // Stands before geometry because members are built in declaration order and destroyed in
  // reverse, which keeps the geometry's reference good for its whole life. Mutable, since the
  // const accessors hand out non-const references.
  mutable OdStaticRxObject<CountingTraits> traits;
  mutable OdStaticRxObject<CacheRecordingGeometry> geometry{traits};
  mutable OdStaticRxObject<DirectionViewport> viewport;
};

}  // namespace rendertest
