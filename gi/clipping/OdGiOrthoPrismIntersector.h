// The exact clipper behind the spatial filter: keeps the part of each primitive inside a clip
// prism and sends it on. Lines and polylines are cut exactly; curves, text and shapes that reach
// it are broken into lines and faces first (the filter only sends what crosses the prism, so
// uncut primitives stay exact). Faces are cut by the z bounds and by the boundary through the
// clip space's clip polygon. Shells stay shells: each face is cut on its own and keeps its edge,
// face and vertex data, new vertices get data interpolated over their face, and edges made
// along the prism's walls are invisible. Mesh triangles leave as small shells with invisible
// edges (the mesh's edges come as polylines). Raster images are drawn once per piece of their
// outline, each with a pixel boundary.
#pragma once

#include <memory>
#include "gi/OdGiEmptyGeometry.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/clipping/OdGiClipPrism.h"

namespace ExClip {
class ClipSpace;
class ClipPoly;
}  // namespace ExClip

class OdGiOrthoPrismIntersector : public OdGiGeometrySimplifier {
 public:
  OdGiOrthoPrismIntersector();
  ~OdGiOrthoPrismIntersector() override;
  OdGiOrthoPrismIntersector(const OdGiOrthoPrismIntersector&) = delete;
  OdGiOrthoPrismIntersector& operator=(const OdGiOrthoPrismIntersector&) = delete;

  OdGiClipPrism& prism() { return m_prism; }
  const OdGiClipPrism& prism() const { return m_prism; }
  void setDestination(OdGiConveyorGeometry& destination) { m_destination = &destination; }
  OdGiConveyorGeometry& destination() const { return *m_destination; }

  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 marker) override;
  void drawPolygon(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override;
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override;
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override { drawXline2pt(p, p + d); }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override { drawRay2pt(p, p + d); }
  void drawRasterImage(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* img, const OdGePoint2d* bnd, OdUInt32 nb, bool tr,
                       double br, double co, double fa) override;
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* mf, bool dc, bool clip) override;
  void passExtents(const OdGePoint3d* extents, bool valid) override;
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override;
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transp, const OdGeVector3d* normals, const OdGeVector3d* exts,
                     const OdInt32* markers, OdInt32 size) override;
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override;

  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) override;

  // The part of one planar face inside the prism: an outer loop and the holes inside it.
  struct Piece {
    std::vector<OdGePoint3d> outer;
    std::vector<std::vector<OdGePoint3d>> holes;
  };
  // Clips a planar face (its outer loop, then its holes) to the prism. Pieces keep the face's
  // direction (holes the other way); a face whose plane cannot be found gives none.
  // `clipped()` then tells whether anything was cut away.
  void clipPolygonToPrism(const std::vector<std::vector<OdGePoint3d>>& loops,
                          std::vector<Piece>& pieces);
  bool clipped() const { return m_clipped; }

  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                      const OdGeVector3d* normal = nullptr) override;

 private:
  void emitRuns(const OdGePoint3d* points, OdInt32 count, const OdGeVector3d* normal,
                OdInt32 marker);
  // Clips an infinite line (both directions when `bothWays`) to the prism.
  void clipUnbounded(const OdGePoint3d& base, const OdGeVector3d& direction, bool bothWays);

  void clipVerticalFace(const std::vector<std::vector<OdGePoint3d>>& loops,
                        const OdGeVector3d& normal, std::vector<Piece>& pieces);
  void clipByZBounds(std::vector<Piece>& pieces);
  // A shell without hole loops cut by the z bounds alone, each cut point shared by the faces on
  // both sides of its edge. False, having drawn nothing, for a shell with hole loops that
  // straddles a bound.
  bool clipShellToZRange(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                         const OdInt32* faceList, const OdGiEdgeData* edgeData,
                         const OdGiFaceData* faceData, const OdGiVertexData* vertexData);

  // The clip space holding the prism's boundary as a clip polygon, rebuilt when the boundary
  // changed since the last face.
  ExClip::ClipSpace& boundarySpace();

  OdGiClipPrism m_prism;
  std::unique_ptr<ExClip::ClipSpace> m_space;
  std::shared_ptr<ExClip::ClipPoly> m_boundaryShape;
  std::vector<std::vector<OdGePoint2d>> m_spaceLoops;
  bool m_clipped = false;
  OdGiConveyorGeometry* m_destination = &OdGiEmptyGeometry::kind();
  std::vector<OdGiClipPrism::Run> m_runs;
};
