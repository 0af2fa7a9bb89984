// OdDbSubDMesh ("MESH"): a control mesh of vertices and polygon faces with its edges, a crease
// per edge, a smoothing level (0 the control mesh, 1 to 4 that many smoothing passes), colour,
// material and transparency overrides of single faces, edges or vertices, and optional
// per-vertex texture coordinates, normals and colours (kept in extension-dictionary xrecords in
// files). It draws as wires (the control edges, smoothed at its level) or, in hidden-line and
// shaded views, as one shell.
//
// Subentities: type 1 face, 2 edge, 3 vertex, indices from 0 in face-list, edge and vertex
// order; the selection marker of one is 8 * index + type.
#pragma once

#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "modeler/entities/meshes/OdMeshSubdivision.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiWorldDraw;

class OdDbSubDMeshImpl : public OdDbEntityImpl {
 public:
  // One property of a subentity override: 0 colour, 1 material, 2 transparency, 3 a material
  // mapper (only its kind is kept); a kind a file brings beyond these keeps no value.
  struct Property {
    OdInt32 kind = 0;
    OdCmColor color;
    OdDbObjectId material;
    OdUInt32 transparency = 0;
  };
  struct Override {
    OdInt32 marker = 0;
    std::vector<Property> properties;
  };

  // The largest number of faces a smoothed display mesh may have: a higher level is smoothed
  // only as far as stays within it (a mesh of 4 096 quads reaches level 3, one of 64 quads
  // level 4), so a drawing cannot ask one draw for memory and work without end.
  static constexpr std::uint64_t kMaxSmoothedFaces = std::uint64_t(1) << 18;

  void clear();
  OdResult readDwgData(OdDbDwgFiler* filer);
  void writeDwgData(OdDbDwgFiler* filer) const;
  OdResult readDxfData(OdDbDxfFiler* filer);
  void writeDxfData(OdDbDxfFiler* filer) const;
  // With no edges read: the sides of the faces, each once in order of first appearance as
  // (smaller, larger) index, with creases of 0.
  void buildEdgesFromFaces();

  // The colour override of the subentity; 26 "Key not found" without one, 225 "Invalid context
  // of execution" for a mesh without vertices.
  OdResult subentOverrideColor(int type, OdInt32 index, OdCmColor& color) const;

  // What one draw shows; answers whether the mesh was drawn (false: broken data).
  enum class DrawOutcome { kDrawn, kNothing, kBroken, kAboveLevel4, kSmoothedLess };
  DrawOutcome draw(const OdDbEntity& entity, OdGiWorldDraw& draw) const;

  // Saving a file of a version above 16 puts the per-vertex arrays into their xrecords (only
  // for a mesh in a database); reading one takes them back.
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  void restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) override;

  // Kept and written back; nothing else reads it.
  bool m_blendCrease = false;
  OdUInt8 m_smoothLevel = 0;
  std::vector<OdGePoint3d> m_vertices;
  std::vector<OdInt32> m_faceList;
  std::vector<OdInt32> m_edges;
  std::vector<double> m_creases;
  std::vector<Override> m_overrides;
  std::vector<OdGePoint3d> m_vertexTexCoords;
  std::vector<OdGeVector3d> m_vertexNormals;
  std::vector<OdCmEntityColor> m_vertexColors;
};

class OdDbSubDMesh : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSubDMesh);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdInt32 smoothLevel() const;
  const std::vector<OdGePoint3d>& vertices() const;
  const std::vector<OdInt32>& faceList() const;
  const std::vector<OdInt32>& edges() const;
  const std::vector<double>& creases() const;
  // The number of faces and the sum of their vertex counts; 225 without vertices.
  OdResult faceCount(OdInt32& count) const;
  OdResult faceListVertexTotal(OdInt32& total) const;

  // 225 "Invalid context of execution" without vertices.
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;

 protected:
  explicit OdDbSubDMesh(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbSubDMeshImpl* meshImpl() const {
    return static_cast<OdDbSubDMeshImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // Every vertex; normals and texture coordinates stay. 225 without vertices.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
};
using OdDbSubDMeshPtr = OdSmartPtr<OdDbSubDMesh>;
