// OdDbModelerGeometryImpl: what 3D solids, regions and bodies hold behind their public class:
// the modeler object (an on-demand holder until its model is needed), the wires DWG files keep
// for fast display, the cached edge model, the material map, the change GUID and the
// modification counter; the modeler-geometry part of their DWG and DXF fields.
#pragma once

#include <array>
#include <memory>
#include <vector>
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/sections/wrSilhouetteCache.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerWires.h"

class OdDbDwgFiler;
class OdDbEntity;
class OdDbDxfFiler;
struct OdModelerStraightOutline;
struct OdDxfRecordPlace;
enum class OdModelerRecordKind : OdUInt8;

struct OdDbModelerChangeGuid {
  OdUInt32 data1 = 0;
  OdUInt16 data2 = 0;
  OdUInt16 data3 = 0;
  std::array<OdUInt8, 8> data4{};
};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; parsing any other shape raises 5 "Invalid input".
OdString odFormatChangeGuid(const OdDbModelerChangeGuid& guid);
OdDbModelerChangeGuid odParseChangeGuid(const OdString& text);

class OdDbModelerGeometryImpl : public OdDbEntityImpl {
 public:
  struct MaterialKey {
    OdUInt64 key = 0;
    OdDbObjectId material;
  };

  OdDbModelerGeometryImpl();

  // The modeler object, an on-demand holder made when there is none; the caller holds a
  // reference (the holder may put the real object into the slot in its own place meanwhile).
  OdModelerGeometryPtr modeler();
  // Whether the entity holds a model (fetching one the data storage keeps for it).
  bool hasModeler();
  void setModeler(const OdModelerGeometryPtr& modeler);
  void invalidateDrawCaches();
  OdUInt32 modificationCount() const { return m_modificationCount; }
  void countModification() { ++m_modificationCount; }
  // The model's bytes in the kind and version asked; false when there is nothing to write.
  bool modelerBytes(OdUInt32 typeVersion, std::vector<OdUInt8>& bytes);
  // Reads model bytes into the entity as a file would (the drawn caches dropped first); bytes
  // no modeler reads are kept as they came.
  void loadModelerBytes(const std::vector<OdUInt8>& bytes);
  // Moves the model and its cached wires: 144 for degenerate axes, 137 for a matrix that does
  // not scale uniformly.
  OdResult transformModeler(const OdGeMatrix3d& xform);
  // The plane of a planar body: 144 without a model.
  OdResult planeOfRegion(OdGePlane& plane);
  OdResult totalEdgeLength(double& length);
  // Without a model 4 "Not applicable"; a modeler that cannot split the body 153. The pieces
  // take the entity's common properties and are appended to `entities`.
  OdResult explodeModeler(const OdDbEntity& entity, OdRxObjectPtrArray& entities);
  OdResult subentityPathsFromMarker(OdDb::SubentType type, OdGsMarker marker,
                                    const OdGePoint3d& pickPoint, const OdGeMatrix3d& viewXform,
                                    const OdArray<OdDbObjectId>& ids,
                                    OdDbFullSubentPathArray& paths);
  // Union (0), intersection (1) or subtraction (2) with the other entity's model; the other
  // entity gives its model up when the operation succeeds. 5 for another operation.
  OdResult booleanWith(int operation, OdDbModelerGeometryImpl& other);
  // Intersections with another planar entity are not made yet (3).
  OdResult intersectWith() const { return eNotImplementedYet; }
  // Attributes of one face or edge, as the modeler answers them. A face's new colour also
  // recolours the isolines kept for that face; a new face material first writes the material
  // map back onto the faces and drops it (the map stands for the faces' old materials).
  OdResult assignSubentityColor(const OdDbSubentId& id, const OdCmEntityColor& color);
  OdResult subentityColor(const OdDbSubentId& id, OdCmEntityColor& color);
  OdResult assignSubentityMaterial(const OdDbSubentId& id, const OdDbObjectId& material);
  // The face's material key; one the material map knows becomes the mapped material's handle.
  OdResult subentityMaterial(const OdDbSubentId& id, OdUInt64& material);
  OdResult assignSubentityMaterialMapper(const OdDbSubentId& id,
                                         const OdModelerMaterialMapper& mapper);
  OdResult subentityMaterialMapper(const OdDbSubentId& id, OdModelerMaterialMapper& mapper);
  // 1 here; surfaces draw isolines (16).
  virtual OdUInt32 isolineDrawFlags() const { return 1; }
  // The entity's own isoline counts; none here (surfaces have theirs).
  virtual const OdModelerIsolines* isolineCounts() const { return nullptr; }
  // Whether the standard display draws all the model's edges and its isolines (regions draw
  // their faces' edges alone).
  virtual bool displaysAllEdges() const { return true; }
  // The edges a body of planes and straight edges draws, kept in place of its model while the
  // model stays let go (OdModelerStraightOutline.h); null otherwise.
  const OdModelerStraightOutline* straightOutline() const;

  OdResult readDwgModelerFields(OdDbDwgFiler* filer);
  void writeDwgModelerFields(OdDbDwgFiler* filer);
  OdResult readDxfModelerFields(OdDbDxfFiler* filer);
  void writeDxfModelerFields(OdDbDxfFiler* filer);

  // From AC1027 on the model is filed in the drawing's data storage, by the entity's handle.
  void beforeDxfOut(OdDbDxfFiler* filer) override;
  // Files from version 19 to 29 keep the change GUID as "ACAD_OBJECT_CHANGE_GUID" xdata:
  // saving puts it there, loading takes it back and removes the xdata.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  void restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit, int version) override;
  // A new entity colour recolours the kept wires instead of dropping them (they stand for the
  // drawing again). A new colour index or colour object, or a colour given to the subentities
  // too, first takes the faces' and edges' own colours off the model.
  void colorChanged(ColorSetter setter, bool doSubentities) override;
  // The faces' and edges' own materials give way to the entity's, and the kept map of the
  // model's materials is built again.
  void materialChanged() override;
  // After the entity's own audit: a model that writes nothing in either form is reported
  // ("Data stream is empty") and, when the audit fixes, the entity is erased.
  void auditModeler(OdDbEntity* entity, OdDbAuditInfo* audit);

  const wrIsolines& isolines() const { return m_isolines; }
  const std::vector<wrSilhouette>& silhouettes() const { return m_silhouettes.records(); }
  // The wire caches as drawing fills and replays them (OdModelerWireDrawing.h).
  wrIsolines& cachedIsolines() { return m_isolines; }
  wrSilhouetteCache<wrSilhouette>& cachedSilhouettes() { return m_silhouettes; }
  // The curves of the cached edge model that edge-curve wires (kind 4) index, collected on the
  // first need; empty without an edge model or when it cannot be walked.
  const std::vector<std::shared_ptr<OdGeCurve3d>>& edgeCurves();
  // The cached edge model ("EDGES CACHED DATA"); null without one.
  const OdModelerGeometryPtr& edgesModeler() const { return m_edgesModeler; }
  const std::vector<MaterialKey>& materialMap() const { return m_materialMap; }
  const OdDbModelerChangeGuid& changeGuid() const { return m_changeGuid; }
  bool hasChangeGuid() const { return m_hasChangeGuid; }
  void setChangeGuid(const OdDbModelerChangeGuid& guid, bool has) {
    m_changeGuid = guid;
    m_hasChangeGuid = has;
  }
  void setAsmEmbedded(bool embedded) { m_asmEmbedded = embedded; }
  bool asmEmbedded() const { return m_asmEmbedded; }

 private:
  // Reads model bytes into the slot: the holder keeps them as they came, also when they are
  // damaged.
  void readModelerBytes(OdModelerGeometryPtr& slot, const std::vector<OdUInt8>& bytes);
  bool acisInline(const OdDbFiler* filer) const;
  // A DXF file from AC1027 on names the model of its solids after their records: it is taken
  // from the data storage by the entity's handle at the first need.
  void fetchStoredModel();
  void reportUnreadableModel(OdDbFiler* filer);
  // A model whose bytes its DXF file can give again from `place` (its `bytes` as read), of a
  // body the standard display draws as its edges alone: its edges are kept and the model let
  // go, to be read back from the file at the first other need.
  void keepOutlineInPlaceOfModel(const OdDxfRecordPlace& place, OdModelerRecordKind kind,
                                 const std::vector<OdUInt8>& bytes, int version);
  // Gives every face whose material key the map knows the mapped material.
  void applyMaterialMapToFaces();

  OdModelerGeometryPtr m_modeler;
  bool m_modelInDataStorage = false;
  bool m_hasWirePoint = false;
  OdGePoint3d m_wirePoint;
  wrSilhouetteCache<wrSilhouette> m_silhouettes;
  wrIsolines m_isolines;
  OdModelerGeometryPtr m_edgesModeler;
  std::vector<std::shared_ptr<OdGeCurve3d>> m_edgeCurves;
  OdInt32 m_guidTail = 0;
  bool m_hasChangeGuid = false;
  bool m_asmEmbedded = false;
  OdDbModelerChangeGuid m_changeGuid;
  bool m_materialMapBuilt = true;
  std::vector<MaterialKey> m_materialMap;
  int m_streamOption = 1;
  OdUInt32 m_modificationCount = 0;
};
