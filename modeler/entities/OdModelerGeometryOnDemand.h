// OdModelerGeometryOnDemand: the modeler object an entity holds until its model is needed. It
// keeps the bytes as the placeholder does and writes them back unchanged when the kind and
// version asked allow it; any other operation obtains the real modeler object (through the
// creator, loading the modeler module), puts it into the entity's slot in its own place and
// passes the operation on. Without a modeler it answers as the placeholder, and tries again at
// the next operation.
//
// A holder may also stand for a model it let go: it keeps where the model's record lies in the
// drawing's file (a DXF file still open) and reads the bytes back from there before anything
// asks them. Bytes that cannot be read back (the file changed) leave a holder without a model.
#pragma once

#include <memory>
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdDummyModelerGeometry.h"
#include "modeler/entities/OdModelerStraightOutline.h"
#include "platform/dxf/OdDxfRecordSource.h"

class OdModelerGeometryOnDemand : public OdDummyModelerGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryOnDemand);
  // A holder bound to the owner's slot, which it replaces itself in.
  static OdSmartPtr<OdModelerGeometryOnDemand> createForOwner(OdModelerGeometryPtr* owner);
  // Where the bytes of a model let go lie: the record, of which kind, of the entity of
  // `handle` in a file of `version`, and the fingerprint (odModelerBytesFingerprint) of the
  // bytes as they were read.
  struct RecordOfBytes {
    OdDxfRecordPlace place;
    OdModelerRecordKind kind = OdModelerRecordKind::kDxfSatText;
    OdUInt64 handle = 0;
    int version = 0;
    OdUInt64 fingerprint = 0;
  };
  // A holder bound to the owner's slot whose bytes lie in `record`, for the stream option
  // `option`, their header's type and version word being `typeVersion`. It keeps the model's
  // outline, which stands for the model while the holder stands in the entity's slot.
  static OdSmartPtr<OdModelerGeometryOnDemand> createForRecord(
      OdModelerGeometryPtr* owner, RecordOfBytes record, OdUInt32 typeVersion, int option,
      std::unique_ptr<const OdModelerStraightOutline> outline);
  // The outline of the model it stands for (OdModelerStraightOutline.h); null when none.
  const OdModelerStraightOutline* outline() const { return m_outline.get(); }
  // Whether the bytes are still in the file only.
  bool bytesInFile() const { return bool(m_record.place); }

  // Obtains the real object (its only effect: the replacement in the owner's slot).
  void loadNow();
  // The real modeler object made from the stored bytes, put into the owner's slot; null when
  // none can be had.
  OdModelerGeometryPtr realObject();
  // Whether a write of this kind and version gives the stored bytes as they are, and they are
  // not empty: a model that can be written back, told without writing it.
  bool writesStoredBytes(OdUInt32 typeVersion, int option) const {
    return option == m_readFlag && odModelerTypeVersionMeets(storedTypeVersion(), typeVersion) &&
           (!storedBytes().empty() || bytesInFile());
  }

  OdResult readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion, int option) override;
  OdResult writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  int hasMaterialAttributes() override;

  bool setFacetResolution(double resolution) override;
  bool drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags, const OdModelerIsolines* isolines) override;
  bool drawInViewport(OdGiViewportDraw* draw) override;
  bool bodyTransform(OdGeMatrix3d& xform) override;
  void applyTransform(const OdGeMatrix3d& xform) override;
  void buildBoxSolid(double x, double y, double z) override;
  void buildFrustumSolid(double height, double xRadius, double yRadius, double topXRadius) override;
  void buildSphereSolid(double radius) override;
  void buildTorusSolid(double majorRadius, double minorRadius) override;
  void buildWedgeSolid(double x, double y, double z) override;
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
  OdResult setMaterialResolver(OdMaterialResolver* resolver) override;
  bool getBrep(OdBrBrep& brep) override;
  OdResult initBrEntityFromSubentPath(OdBrEntity& target, const OdSubentityPath& path) override;
  OdResult setAllFacesDoubleSided(bool doubleSided) override;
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
  OdResult planeOfRegion(OdGePlane& plane) override;
  OdResult totalEdgeLength(double& length) override;
  bool collectEdgeCurves(std::vector<std::shared_ptr<OdGeCurve3d>>& curves) override;
  OdResult explodeToEntities(OdRxObjectPtrArray& entities) override;
  OdResult subentityAsEntity(const OdDbSubentId& id, OdSmartPtr<OdDbEntity>& entity) override;
  OdResult markersFromSubentityPath(const OdDbFullSubentPath& path,
                                    OdGsMarkerArray& markers) override;
  OdResult generateSectionGeometry(const OdModelerSectionRequest& request) override;
  OdResult setBodyColor(const OdCmEntityColor& color) override;
  OdResult setBodyMaterial(const OdDbObjectId& material) override;
  OdResult setBodyMaterialMapper(const OdModelerMaterialMapper& mapper) override;
  OdResult subentityPathsFromMarker(OdDb::SubentType type, OdGsMarker marker,
                                    const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                    const OdArray<OdDbObjectId>& ids,
                                    OdDbFullSubentPathArray& paths) override;
  OdResult booleanOperation(int operation, const OdModelerGeometryPtr& other) override;
  // `clear` is never passed on: a holder keeps its bytes.

 protected:
  OdModelerGeometryOnDemand() = default;

 private:
  // Reads the bytes back from the file, once; they stay empty when they cannot be.
  void bringBytesBack();

  OdModelerGeometryPtr* m_owner = nullptr;
  int m_readFlag = 0;
  RecordOfBytes m_record;
  // The bytes read back were not the model let go (the file changed or was cut short since).
  bool m_lost = false;
  std::unique_ptr<const OdModelerStraightOutline> m_outline;
};
using OdModelerGeometryOnDemandPtr = OdSmartPtr<OdModelerGeometryOnDemand>;
