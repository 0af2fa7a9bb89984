/*
 * Draws a B-rep face by face, or replays an earlier drawing from the render cache. After the cache
 * check, the face table and the edge samples are built once for the whole body, and then each face
 * goes through loop preparation, triangulation and shell output. The node and edge pools are
 * shared by the faces and rewound between them, while the sampled points stay for the whole
 * drawing. Faces that fail are collected in the result, and that result also decides whether the
 * cache content is kept.
 */
#include "modeler/render/wrRenderBrep.h"
#include <cmath>
#include <vector>
#include "gi/OdGiGeometry.h"
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrCellGrid.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrEdgeSampleTable.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrFaceShell.h"
#include "modeler/render/wrFaceTable.h"
#include "modeler/render/wrParamBox.h"
#include "modeler/render/wrParamGrid.h"
#include "modeler/render/wrPlanarFaces.h"
#include "modeler/render/wrTraitsGuards.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

namespace {

// Closed in one direction is enough: such a surface has a seam, and its loops must be cut there
// before regions can be formed.
bool closedEitherWay(const OdGeSurface& surface) {
  const OdGeTol tol(1e-10, 1e-10);
  return surface.isClosedInU(tol) || surface.isClosedInV(tol);
}

// The face's material value mapped by the resolver; false when there is none.
bool resolvedMaterial(OdMaterialResolver* resolver, const OdBrFace& face, OdDbStub*& material) {
  OdUInt64 value = 0;
  if (!resolver || !face.getMaterial(value)) return false;
  // Reset first, so that the resolver starts from null; only its eOk makes the face's material
  // count.
  material = nullptr;
  return resolver->resolve(value, material) == eOk;
}

void assignFaceMapper(const OdBrFace& face, OdGiSubEntityTraits& traits) {
  OdGeMatrix3d transform;
  OdUInt8 projection = 0, tiling = 0, autoTransform = 0;
  // A face without a mapper leaves the traits as they are. The single tiling value serves both u
  // and v.
  if (!face.getMaterialMapper(transform, projection, tiling, autoTransform)) return;
  OdGiMapper mapper;
  mapper.setProjection(OdGiMapper::Projection(projection));
  mapper.setUTiling(OdGiMapper::Tiling(tiling));
  mapper.setVTiling(OdGiMapper::Tiling(tiling));
  mapper.setAutoTransform(OdGiMapper::AutoTransform(autoTransform));
  mapper.setTransform(transform);
  traits.assignMapper(&mapper);
}

// A plane whose adapter sets no grid step needs no grid.
bool triangulatesAsPlane(wrSurface& adapter) {
  // Stricter than the plane test in the loop preparation, which looks at the surface type alone: a
  // plane with a grid step in either direction has its loops ordered as planar but is triangulated
  // over the grid.
  return adapter.geSurface().type() == OdGe::kPlane &&
         std::fabs(adapter.uStep(false, nullptr)) <= 1e-10 &&
         std::fabs(adapter.vStep(false, nullptr)) <= 1e-10;
}

}  // namespace

bool wrPrepareFaceLoops(wrFaceLoops& loops, const OdBrFace& face, const wrEdgeSampleTable& table) {
  wrSurface& adapter = loops.adapter();
  bool flip = paramOrientationFlip(adapter);
  if (!loops.buildLoops(face, table)) return false;
  loops.normaliseLoops(flip, false, false);
  loops.closeAllLoops();
  const OdGeSurface& surface = adapter.geSurface();
  const bool planar = surface.type() == OdGe::kPlane;
  if (closedEitherWay(surface)) {
    // Seam path: the loops are split at the parameter box, the box corners are added, and the
    // regions are assembled from the pieces. The sides are sorted before the corners go in and
    // again afterwards, so that the assembly starts from sorted sides.
    wrParamBox box(adapter, loops.points(), loops.edgePool(), loops.nodePool());
    wrLoneLoopOrientation(loops, flip);
    box.splitLoops(loops);
    if (planar) {
      // On a plane the kinds are settled by the largest loop, not by the orientation flag; if they
      // had to be swapped, the face runs the other way and its winding is turned.
      if (wrOrderPlanarLoops(loops)) adapter.setWindingFlipped(true);
    } else if (flip) {
      // The box and the loops both hold kinds, so both are flipped; flipping one alone would leave
      // them contradicting each other.
      box.flipKinds();
      loops.flipLoopKinds();
    }
    box.sortSides();
    if (!box.addCorners(loops)) return false;
    box.sortSides();
    loops.addBoundaryEdges();
    if (!box.assembleRegions(loops, true)) return false;
    loops.fuseCoincidentNodes();
    loops.removeDegenerateLoops();
    return !loops.loops().empty();
  }
  // Success with no loops left: the face has no area, which the caller treats as nothing to shade
  // and not as a failure.
  if (loops.removeDegenerateLoops()) return true;
  if (planar) {
    if (wrOrderPlanarLoops(loops)) adapter.setWindingFlipped(true);
  } else {
    if (flip) loops.flipLoopKinds();
    // Checked after the flip: a curved face bounded by one loop of kind 1 has its winding turned.
    if (loops.loops().size() == 1 && loops.loops().front().kind == 1)
      adapter.setWindingFlipped(true);
  }
  loops.addBoundaryEdges();
  loops.fuseCoincidentNodes();
  loops.removeDegenerateLoops();
  // Fusing nodes can collapse further loops, hence the second removal. A face that loses its last
  // loop here counts as failed, unlike the early return above.
  return !loops.loops().empty();
}

wrRenderBrep::wrRenderBrep(const wrRenderSettings& settings, OdMaterialResolver* materialResolver,
                           std::unique_ptr<wrRenderCache>* cacheSlot)
    : m_settings(settings), m_cacheSlot(cacheSlot), m_materialResolver(materialResolver) {
  if (m_cacheSlot && !*m_cacheSlot) *m_cacheSlot = std::make_unique<wrRenderCache>();
}

wrShadedFacesResult wrRenderBrep::renderFaces(const OdBrBrep& brep, OdGiCommonDraw* drawObject) {
  wrShadedFacesResult result;
  // Whatever breaks stops the faces where it happened; the guards have put the traits back.
  try {
    // The result is filled in place, so the faces noted before an error still reach the caller.
    renderAll(brep, drawObject, result);
  } catch (...) {
  }
  return result;
}

bool wrRenderBrep::shadeFace(wrFaceLoops& loops, const OdBrFace& face,
                             const OdGePoint3dArray& points, stEdgePool& edgePool,
                             OdGiCommonDraw* drawObject, wrRenderCache* cache,
                             std::int32_t marker) {
  wrSurface& adapter = loops.adapter();
  std::vector<stTriangle> triangles;
  std::vector<wrGridVertex> records;
  std::vector<std::int32_t> faceList;
  const bool planar = triangulatesAsPlane(adapter);
  // The cell grid needs both a NURBS surface and the setting; other curved faces take the general
  // grid.
  const bool nurbsGrid =
      !planar && adapter.geSurface().type() == OdGe::kNurbSurface && m_settings.nurbsGridFaces;
  double areaTol = 0.0;
  // A face whose triangulation breaks is left to its edges and isolines; nothing of it has
  // been drawn or cached yet.
  try {
    // The boundary is subdivided before the path is chosen, so all three paths work on the same
    // refined loops, and the area tolerance is read from them afterwards.
    if (!loops.subdivideToLattice(adapter, true, nullptr, m_boundarySegment)) return false;
    areaTol = loops.areaTolerance();
    if (planar) {
      wrTriangulatePlanarFace(loops, triangles, edgePool);
    } else if (nurbsGrid) {
      wrTriangulateNurbsCells(loops, m_settings, records, faceList);
      if (faceList.empty()) return false;
    } else if (!wrTriangulateOverGrid(loops, triangles) || triangles.empty()) {
      return false;
    }
  } catch (const OdError&) {
    return false;
  }
  // Output lies outside the try block: an error while writing a shell is not turned into an
  // unshaded face but leaves this method and ends the drawing in renderFaces.
  if (nurbsGrid)
    writeGridShell(drawObject, std::move(records), std::move(faceList), face, adapter, cache,
                   marker, areaTol);
  else
    writeFaceShell(drawObject, triangles, face, adapter, points, cache, marker, areaTol);
  return true;
}

void wrRenderBrep::renderAll(const OdBrBrep& brep, OdGiCommonDraw* drawObject,
                             wrShadedFacesResult& result) {
  wrRenderCache* cache = m_cacheSlot ? m_cacheSlot->get() : nullptr;
  // A cache can remember that edge sampling failed for these settings. Sampling is then not tried
  // again, and every face in the table is reported as unshaded.
  const bool samplingFailedBefore = cache && cache->edgeSamplingFailedFor(m_settings);
  if (cache && !samplingFailedBefore) {
    if (cache->isValidFor(m_settings) && !cache->empty()) {
      // Without a draw object a valid cache is simply kept, and the result still says replayed.
      if (drawObject) cache->replay(*drawObject);
      result.replayed = true;
      return;
    }
    cache->reset();
  }
  if (brep.isNull()) return;
  // Lives until the end of the method, so the placement covers every face drawn below.
  AutoModelTransform placement(brep, drawObject ? &drawObject->plainGeometry() : nullptr);
  wrFaceTable faceTable;
  faceTable.build(brep, &m_settings);
  if (faceTable.size() == 0) return;
  auto noFaceShaded = [&] {
    for (const auto& [key, entry] : faceTable) result.unshadedFaces.insert(key);
  };
  if (samplingFailedBefore) {
    noFaceShaded();
    return;
  }
  OdGePoint3dArray points;
  wrEdgeSampleTable samples(points);
  if (!samples.build(brep, faceTable, m_settings, nullptr)) {
    noFaceShaded();
    if (cache) cache->markEdgeSamplingFailed(m_settings);
    return;
  }
  stEdgePool edgePool;
  stNodePool nodePool;

  OdBrBrepComplexTraverser complexes;
  if (complexes.setBrep(brep) == odbrOK) {
    for (; !complexes.done(); complexes.next()) {
      OdBrComplexShellTraverser shells;
      if (shells.setComplex(complexes.getComplex()) != odbrOK) continue;
      for (; !shells.done(); shells.next()) {
        OdBrShellFaceTraverser faces;
        if (faces.setShell(shells.getShell()) != odbrOK) continue;
        for (; !faces.done(); faces.next()) {
          if (drawObject && drawObject->regenAborted()) break;
          const OdBrFace face = faces.getFace();
          // A face missing from the table has no adapter or index, so it is skipped without being
          // reported.
          const auto found = faceTable.find(face);
          if (found == faceTable.end()) continue;
          const wrFaceEntry& entry = found->second;
          wrSurface& adapter = *entry.adapter;
          // One guard per face, created before the material is assigned, so that a material set
          // for this face does not carry over to the next.
          AutoMaterial material(drawObject);
          OdDbStub* materialId = nullptr;
          if (resolvedMaterial(m_materialResolver, face, materialId) && drawObject)
            drawObject->entityTraits().assignMaterial(materialId);
          // Index 0 gives marker 5, index 1 gives 9, index 2 gives 13.
          const std::int32_t marker = 4 * (entry.index + 1) + 1;
          if (drawObject) {
            drawObject->entityTraits().assignSelectionMarker(marker);
            assignFaceMapper(face, drawObject->entityTraits());
          }
          wrFaceLoops loops(adapter, points, &edgePool, nodePool);
          bool prepared = false;
          try {
            prepared = wrPrepareFaceLoops(loops, face, samples);
          } catch (const OdError&) {
            prepared = false;
          }
          if (!prepared) {
            result.unshadedFaces.insert(found->first);
            continue;
          }
          // Prepared but without loops: neither drawn nor listed as unshaded.
          if (!loops.loops().empty()) {
            if (!shadeFace(loops, face, points, edgePool, drawObject, cache, marker))
              result.unshadedFaces.insert(found->first);
            if (drawObject) drawObject->entityTraits().assignFill(nullptr);
          }
          // The next face reuses the pools, so no node or edge pointer may be kept beyond this
          // point.
          nodePool.rewind();
          edgePool.rewind();
        }
      }
    }
  }
  if (cache) {
    // A replay would bring back the shaded faces without the edges drawn for the others.
    if (!result.unshadedFaces.empty()) cache->reset();
    // Stamped even after the reset: the replay test also asks for a cache that is not empty, so an
    // emptied one leads to a new tessellation.
    cache->stampSettings(m_settings);
    OdGeMatrix3d placementMatrix;
    // A replay returns before the placement guard is set up, so the cached geometry has to carry
    // the body's transformation itself.
    if (brep.getTransformation(placementMatrix)) cache->transform(placementMatrix, true);
  }
}
