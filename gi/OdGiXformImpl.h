// The transform node and the translation node behind OdGiXform and OdGiTranslationXform.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "gi/simplifier/OdGiShellData.h"
#include "gi/OdGiXform.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeGbl.h"
#include "platform/ge/OdGeNurbCurve3d.h"

class OdGiXformImpl;

// Every primitive of the conveyor, as both transforming nodes declare them: they map the same
// primitives, each in its own way.
#define ODGI_XFORM_CONVEYOR_PRIMITIVES                                                            \
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 first,         \
                 OdUInt32 num) override;                                                          \
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,                \
                    const OdGeVector3d* extrusion, OdInt32 marker) override;                      \
  void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* pts,                   \
                       const OdGeVector3d* normal, const OdGeVector3d* extrusion, OdInt32 marker) \
      override;                                                                                   \
  bool takesPolylineRuns() const override;                                                        \
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,                 \
                   const OdGeVector3d* extrusion) override;                                       \
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;                         \
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;                           \
  void drawMesh(OdInt32 rows, OdInt32 cols, const OdGePoint3d* pts, const OdGiEdgeData* e,        \
                const OdGiFaceData* f, const OdGiVertexData* v) override;                         \
  void drawShell(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,             \
                 const OdGiEdgeData* e, const OdGiFaceData* f, const OdGiVertexData* v) override; \
  void drawCircle3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,            \
                     const OdGeVector3d* extrusion) override;                                     \
  void drawCircle(const OdGePoint3d& c, double r, const OdGeVector3d& n,                          \
                  const OdGeVector3d* extrusion) override;                                        \
  void drawCircularArc3pt(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c,       \
                          OdGiArcType type, const OdGeVector3d* extrusion) override;              \
  void drawCircularArc(const OdGePoint3d& c, double r, const OdGeVector3d& n,                     \
                       const OdGeVector3d& s, double sweep, OdGiArcType type,                     \
                       const OdGeVector3d* extrusion) override;                                   \
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,         \
                    const OdGeVector3d* extrusion) override;                                      \
  void drawNurbs(const OdGeNurbCurve3d& curve) override;                                          \
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,               \
                const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,             \
                const OdGeVector3d* extrusion) override;                                          \
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,    \
                           const OdChar* msg, OdInt32 len, bool raw, const OdGiTextStyle* style,  \
                           const OdGeVector3d* extrusion, const void* passed) override;           \
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,   \
                 const OdGiTextStyle* style, const OdGeVector3d* extrusion) override;             \
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,        \
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,  \
                       double br, double co, double fa) override;                                 \
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,           \
                    const OdGiMetafile* mf, bool dc, bool clip) override;                         \
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override;                           \
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override;                             \
  void passExtents(const OdGePoint3d* extents, bool valid) override;                              \
  int ttfCharSupportFlags() const override;                                                       \
  bool drawTtfChar(OdChar ch, const OdGePoint3d& p, const OdGeBoundBlock3d* box) override;        \
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 fs, const OdInt32* faces,       \
                       const void* passed, const OdGiFaceData* f) override;                       \
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override;                         \
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,            \
                     const OdUInt32* transp, const OdGeVector3d* normals,                         \
                     const OdGeVector3d* exts, const OdInt32* markers, OdInt32 size) override;    \
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override;     \
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override;          \
                                                                                                  \
 protected:                                                                                       \
  OdGiConveyorGeometry& entryGeometry() override;                                                 \
                                                                                                  \
 private:

class OdGiTranslationXformImpl
    : public OdGiConveyorNodeImpl<OdGiTranslationXformImpl, OdGiTranslationXform>,
      public OdGiConveyorGeometry {
 public:
  // While attached to an owner, the sides forward to the owner's sides.
  void attachSource(OdGiConveyorOutput& source) override;
  void detachSource(OdGiConveyorOutput& source) override;
  void attachDestination(OdGiConveyorGeometry& destination) override;
  OdGiConveyorGeometry& destinationSink() const override;

  void assignTransform(const OdGeMatrix3d& matrix) override;
  void currentTransform(OdGeMatrix3d& matrix) const override;
  void attachToXform(OdGiXform* owner) override;
  OdGiConveyorGeometry& optimizedGeometry() override;
  void setTranslation(const OdGeVector3d& translation) override;
  OdGeVector3d translation() const override { return m_translation; }
  void setDestinationGeometry(OdGiConveyorGeometry& destination) override {
    replaceDestinationPointer(destination);
  }
  void setDrawContext(OdGiConveyorContext* context) override { attachConveyorContext(context); }
  bool isActive() const { return m_active; }

  ODGI_XFORM_CONVEYOR_PRIMITIVES

  OdGiConveyorGeometry& out() const;
  const OdGePoint3d* moved(OdInt32 n, const OdGePoint3d* pts);
  void setActiveTranslation(const OdGeVector3d& translation);

  bool m_active = false;
  OdGeVector3d m_translation;
  OdGiXformImpl* m_owner = nullptr;
  std::vector<OdGePoint3d> m_points;
};

class OdGiXformImpl : public OdGiConveyorNodeImpl<OdGiXformImpl, OdGiXform>,
                      public OdGiConveyorGeometry {
 public:
  OdGiXformImpl();
  ~OdGiXformImpl() override;

  void assignTransform(const OdGeMatrix3d& matrix) override;
  // assignTransform for a matrix that differs from the one assigned last at most in its last
  // column (a text pen moved along its line): nothing else is compared or copied again, as
  // assignTransform keeps the kind of such a matrix unless its bottom right entry changed.
  void assignMovedTransform(const OdGeMatrix3d& matrix) {
    if (m_kind < 1 || m_kind > 4 || !(m_matrix.entry[3][3] == matrix.entry[3][3])) {
      assignTransform(matrix);
      return;
    }
    for (int r = 0; r < 4; ++r) m_matrix.entry[r][3] = matrix.entry[r][3];
  }
  void currentTransform(OdGeMatrix3d& matrix) const override { matrix = m_matrix; }
  void setFlatten(bool flatten) override { m_flatten = flatten; }
  bool flatten() const override { return m_flatten; }
  void setDestinationGeometry(OdGiConveyorGeometry& destination) override {
    replaceDestinationPointer(destination);
  }
  void setDrawContext(OdGiConveyorContext* context) override { attachConveyorContext(context); }

  // The classification: 0 identity, 1 similarity, 2 unequal orthogonal axes, 3 skew,
  // 4 degenerate, 5 translation only.
  int kind() const { return m_kind; }
  bool isMirrored() const { return m_mirrored; }
  bool isProjective() const { return m_projective; }
  bool isAxisAligned() const { return m_axisAligned; }
  double scale() const { return m_scale; }
  // What an owned translation node sends to.
  OdGiConveyorGeometry& ownerDestination() { return destination(); }
  OdGiConveyorInput& ownerInput() { return OdGiConveyorNodeImpl::inputSide(); }
  OdGiConveyorOutput& ownerOutput() { return OdGiConveyorNodeImpl::outputSide(); }

  // What drawPolyline hands on when this node draws a polyline itself (kinds 1 to 4), for a
  // caller that gathers polylines in place: the normal as handed on (null when it vanishes),
  // and the `n` points mapped into `out`.
  // The answer normal() keeps for the last normal it was asked is given inline: every stroke of a
  // text asks with the same one.
  const OdGeVector3d* polylineNormal(const OdGeVector3d* n) {
    if (n && m_normalKept && n->x == m_normalKeptFrom.x && n->y == m_normalKeptFrom.y &&
        n->z == m_normalKeptFrom.z && OdGeContext::gTol.equalVector() == m_normalKeptTol)
      return m_normalKeptNull ? nullptr : &m_normal;
    return normal(n);
  }
  void mapPolylinePoints(OdInt32 n, const OdGePoint3d* pts, OdGePoint3d* out) const {
    mapPoints(n, pts, m_flatten, out);
  }
  // mapPolylinePoints in two steps, for points placed again and again under the same first
  // three columns (the glyphs along strings): mapByLinearPart maps by those columns alone, the
  // sums of each row as far as the last column; placePolylinePoints adds the last column to such
  // points. Together they give what mapPolylinePoints gives, to the bit: the sums run left to
  // right, the last column's entry last. Not for a projective matrix.
  void mapByLinearPart(OdInt32 n, const OdGePoint3d* pts, OdGePoint3d* out) const;
  void placePolylinePoints(OdInt32 n, const OdGePoint3d* linear, OdGePoint3d* out) const {
    placePolylinePointsAt(n, linear, m_matrix(0, 3), m_matrix(1, 3), m_matrix(2, 3), out);
  }
  // placePolylinePoints with the last column given (the pen a string's glyph is placed with,
  // before the node is given it), the first three columns the node's.
  void placePolylinePointsAt(OdInt32 n, const OdGePoint3d* linear, double x, double y, double z,
                             OdGePoint3d* out) const;
  // What the two steps read of the matrix (its first three columns, bit for bit, and whether
  // mapPoints reads only their diagonal), as a value: points mapped by the linear part under
  // one key are placed alike under any matrix of the same key.
  struct LinearKey {
    std::array<std::uint64_t, 9> bits{};
    bool diagonal = false;
    bool operator==(const LinearKey&) const = default;
  };
  LinearKey linearKey() const;

  ODGI_XFORM_CONVEYOR_PRIMITIVES

 public:
  void drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                            const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                            const OdGiTextWithExtents* texts, OdUInt32 count) override;

 private:
  OdGePoint3d point(const OdGePoint3d& p) const;
  void mapPoints(OdInt32 n, const OdGePoint3d* pts, bool flattened, OdGePoint3d* out) const;
  OdGeVector3d direction(const OdGeVector3d& v) const;
  const OdGePoint3d* points(OdInt32 n, const OdGePoint3d* pts, bool flattened = false);
  const OdGeVector3d* extrusion(const OdGeVector3d* ext);
  const OdGeVector3d* normal(const OdGeVector3d* n);
  const OdGeVector3d* directions(OdInt32 n, const OdGeVector3d* v, std::vector<OdGeVector3d>& work);
  // The face list with each loop's order reversed (first index kept), for mirrors.
  const OdInt32* mirroredFaces(OdInt32 faceListSize, const OdInt32* faces);
  // The edge attributes in the order of the loops mirroredFaces reversed: a loop's edges run
  // backwards too, so each keeps its own colour, marker and visibility.
  const OdGiEdgeData* mirroredEdges(OdInt32 faceListSize, const OdInt32* faces,
                                    const OdGiEdgeData* edges);
  void sampleCurve(const OdGeCurve3d& curve, double from, double to, const OdGeVector3d* normal,
                   bool close);
  // False when the matrix leaves no ellipse (the curve is then sent as samples).
  bool mapEllipse(const OdGeEllipArc3d& arc, OdGeEllipArc3d& moved) const;
  void sendEllipse(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type,
                   const OdGeVector3d* extrusion);

  OdGeMatrix3d m_matrix;
  double m_scale = 1.0;
  int m_kind = 0;
  bool m_mirrored = false;
  bool m_projective = false;
  bool m_axisAligned = true;
  bool m_flatten = false;
  std::vector<OdGePoint3d> m_points;
  std::vector<OdGeVector3d> m_normals;
  std::vector<OdGeVector3d> m_extrusions;
  std::vector<OdInt32> m_faces;
  // The reordered edge attributes mirroredEdges hands on.
  struct MirroredEdges {
    OdGiEdgeData data;
    std::vector<OdUInt16> colors;
    std::vector<OdCmEntityColor> trueColors;
    std::vector<OdDbStub*> layerIds;
    std::vector<OdDbStub*> linetypeIds;
    std::vector<OdInt32> markers;
    std::vector<OdUInt8> visibility;
  } m_edges;
  OdGeVector3d m_extrusion;
  OdGeVector3d m_normal;
  // The last normal mapped, kept while the linear part of the matrix and the tolerance stay:
  // glyph after glyph of text hands in the same normal.
  bool m_normalKept = false;
  bool m_normalKeptNull = false;
  OdGeVector3d m_normalKeptFrom;
  double m_normalKeptTol = 0.0;
  OdGiXformOptimizerPtr m_translationNode;
  OdGiTranslationXformImpl* m_translation = nullptr;  // the same object as m_translationNode
};
#undef ODGI_XFORM_CONVEYOR_PRIMITIVES
