// OdModelerGeometryNRImpl: the modeler object over one solid model (ACIS::File) without
// drawing: reading and writing SAT and SAB, placement, primitive solids, the model's scale and
// classification. Made only inside the modeler module; OdModelerGeometryImpl adds the drawing.
#pragma once

#include <memory>
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/ge/OdGeNurbSurface.h"

class OdModelerGeometryNRImpl : public OdModelerGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryNRImpl);
  ~OdModelerGeometryNRImpl() override;

  // A rejected stream gives 5 and keeps the model held; an exception 144.
  OdResult readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion, int option) override;
  // Nothing without a model; 144 when the writer fails.
  OdResult writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  bool bodyTransform(OdGeMatrix3d& xform) override;
  void applyTransform(const OdGeMatrix3d& xform) override;
  void buildBoxSolid(double x, double y, double z) override;
  void buildFrustumSolid(double height, double xRadius, double yRadius, double topXRadius) override;
  void buildSphereSolid(double radius) override;
  void buildTorusSolid(double majorRadius, double minorRadius) override;
  void buildWedgeSolid(double x, double y, double z) override;
  int hasMaterialAttributes() override;
  // Body-wide colour, material and mapper (OdModelerBodyAttributes.cpp).
  OdResult setBodyColor(const OdCmEntityColor& color) override;
  OdResult setBodyMaterial(const OdDbObjectId& material) override;
  OdResult setBodyMaterialMapper(const OdModelerMaterialMapper& mapper) override;
  // Subentity attributes (OdModelerGeometrySubentities.cpp).
  void removeColorAttributes() override;
  void removeMaterialAttributes() override;
  void removeMaterialMapperAttributes() override;
  bool hasColoredSubentities() override;
  OdResult assignSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color) override;
  OdResult subentityColor(const OdDbSubentId& id, OdCmEntityColor& color) override;
  OdResult assignSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material) override;
  OdResult subentityMaterial(const OdDbSubentId& id, OdUInt64& material) override;
  OdResult assignSubentityMaterialMapper(const OdDbSubentId& id,
                                         const OdModelerMaterialMapper& mapper) override;
  OdResult subentityMaterialMapper(const OdDbSubentId& id,
                                   OdModelerMaterialMapper& mapper) override;
  bool setModelScale(double scale) override;
  bool getModelScale(double& scale) override;
  int classifyBody() override;
  OdResult clear() override;
  OdResult setMaterialResolver(OdMaterialResolver* resolver) override;
  bool getBrep(OdBrBrep& brep) override;
  OdResult initBrEntityFromSubentPath(OdBrEntity& target, const OdSubentityPath& path) override;
  OdResult setAllFacesDoubleSided(bool doubleSided) override;

  // Single-face NURBS queries (OdModelerGeometryNurbsQueries.cpp).
  OdResult surfaceDegreeU(int& degree) override;
  OdResult surfaceDegreeV(int& degree) override;
  OdResult surfaceControlPointCountU(int& count) override;
  OdResult surfaceControlPointCountV(int& count) override;
  OdResult surfaceKnotCountU(int& count) override;
  OdResult surfaceKnotCountV(int& count) override;
  OdResult surfaceKnotsU(OdGeKnotVector& knots) override;
  OdResult surfaceKnotsV(OdGeKnotVector& knots) override;
  OdResult isSurfaceClosedInU(bool& closed) override;
  OdResult isSurfaceClosedInV(bool& closed) override;
  OdResult isSurfacePeriodicInU(bool& periodic) override;
  OdResult isSurfacePeriodicInV(bool& periodic) override;
  OdResult surfacePeriodU(double& period) override;
  OdResult surfacePeriodV(double& period) override;
  OdResult surfaceControlPoints(int& uCount, int& vCount, OdGePoint3dArray& points) override;
  OdResult surfaceControlPointAt(int i, int j, OdGePoint3d& point, double& weight,
                                 bool& closedInU) override;
  OdResult nurbSurfaceData(int& degreeU, int& degreeV, bool& rational, int& uCount, int& vCount,
                           OdGePoint3dArray& points, OdGeDoubleArray& weights,
                           OdGeKnotVector& uKnots, OdGeKnotVector& vKnots) override;
  // The first face's plane, through the start of its first loop and facing the face's way,
  // placed by the body's transform; 147 when that face is not planar, 144 on a model error.
  OdResult planeOfRegion(OdGePlane& plane) override;
  // Always 0: a model without bounded edges measures 0.
  OdResult totalEdgeLength(double& length) override;
  bool collectEdgeCurves(std::vector<std::shared_ptr<OdGeCurve3d>>& curves) override;
  // Explode and single subentities as entities (OdModelerGeometryExplode.cpp).
  OdResult explodeToEntities(OdRxObjectPtrArray& entities) override;
  OdResult subentityAsEntity(const OdDbSubentId& id, OdSmartPtr<OdDbEntity>& entity) override;
  // Markers and paths (OdModelerGeometrySubentityPaths.cpp).
  OdResult markersFromSubentityPath(const OdDbFullSubentPath& path,
                                    OdGsMarkerArray& markers) override;
  OdResult subentityPathsFromMarker(OdDb::SubentType type, OdGsMarker marker,
                                    const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                    const OdArray<OdDbObjectId>& ids,
                                    OdDbFullSubentPathArray& paths) override;
  // The section's plane cut, boundaries and look (OdModelerGeometrySection.cpp).
  OdResult generateSectionGeometry(const OdModelerSectionRequest& request) override;
  // Whether the body lies behind the plane: the first of its vertices, edge points and face
  // middles off the plane decides (false when all lie on it).
  bool liesBehindPlane(const OdGePlane& plane);
  OdResult bodyFromMeshData(const std::vector<OdGePoint3d>& vertices,
                            const std::vector<OdInt32>& edges, const std::vector<OdInt32>& faces,
                            const OdModelerMeshFaceProperties& properties,
                            const std::vector<OdInt32>& colorFaces,
                            const std::vector<OdInt32>& materialFaces, OdDbEntity* target) override;

  // Operations of the module's own objects (the placeholder and the holder have none).
  // A per-subentity history attribute of the value on every face, edge and vertex, numbered
  // from 1: 5 without a model.
  OdResult addSubentityHistory(int historyId);
  virtual void clearCaches() {}
  // The renderer's cache switch; without a renderer there is none (false).
  virtual void enableRenderCache() {}
  virtual void disableRenderCache(bool /*deleteCache*/) {}
  virtual bool isRenderCacheEnabled() const { return false; }
  int hasNoBody() const { return !m_file || !m_file->firstBody() ? 1 : 0; }
  int hasNoFile() const { return m_file ? 0 : 1; }
  // Takes the model (may be null); the one held is dropped.
  void setFile(std::unique_ptr<ACIS::File> file);
  ACIS::File* file() const { return m_file.get(); }
  OdMaterialResolver* materialResolver() const { return m_materialResolver; }

 protected:
  OdModelerGeometryNRImpl() = default;

 private:
  template <class Build>
  void rebuild(Build build);
  // The spline surface of the model's only face: 5 without a model, without that one face or
  // when its surface is no spline surface.
  OdResult singleFaceSurface(OdGeNurbSurface& surface) const;

  std::unique_ptr<ACIS::File> m_file;
  OdMaterialResolver* m_materialResolver = nullptr;
  OdUInt32 readKind() const { return m_readAsSab ? kOdModelerSabKind : kOdModelerSatKind; }

  // The kind the model was read in (SAT or SAB): what a request that keeps the kind writes. A
  // byte, so that the modeler object's own small fields fit in the padding after it.
  bool m_readAsSab = false;
};
