// OdModelerGeometry: the one way the rest of the system reaches the solid model of a 3D solid,
// region or body. The entities hold one such object each; the real kind lives in the modeler
// module ("ModelerGeometry"), the placeholder and the on-demand holder in this library.
//
// Type/version words: the high byte is the data kind (0x01 SAT text, 0x02 SAB binary), the low
// 24 bits the ACIS version; 0 in either part of a request keeps the data's own value.
//
// Operations a kind does not provide answer 3 "Not implemented yet" and change nothing.
#pragma once

#include <memory>
#include <vector>
#include "db/core/entity/OdDbEntityEditTypes.h"
#include "gi/traits/OdCmEntityColor.h"
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdSubentityPath.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdStreamBuf.h"

class OdGiWorldDraw;
class OdGiViewportDraw;
class OdMaterialResolver;

constexpr OdUInt32 kOdModelerSatKind = 0x1000000;
constexpr OdUInt32 kOdModelerSabKind = 0x2000000;
constexpr OdUInt32 kOdModelerKindMask = 0xFF000000;
constexpr OdUInt32 kOdModelerVersionMask = 0x00FFFFFF;

// The two isoline counts a drawing may ask for.
struct OdModelerIsolines {
  int u = 0;
  int v = 0;
};

// The material mapper a face carries: the mapping transform and its projection, tiling and
// automatic-transform settings (one byte each, in that order).
struct OdModelerMaterialMapper {
  OdGeMatrix3d transform;
  OdUInt8 projection = 0;
  OdUInt8 tiling = 0;
  OdUInt8 autoTransform = 0;
};

// The colours and materials of single faces of a mesh handed to `bodyFromMeshData`: one
// colour per entry of the coloured-face list, one material handle per entry of the
// material-face list, in the same order.
struct OdModelerMeshFaceProperties {
  std::vector<OdCmEntityColor> colors;
  std::vector<OdUInt64> materials;
};

class OdDbEntity;
class OdDbSection;
class OdDbSectionSettings;
class OdIBrepBuilder;

// What a section asks of one entity's model: the section and its settings, the section type,
// the kinds of geometry wanted (1 intersection boundary, 2 intersection fill, 4 background,
// 8 foreground, as the settings number them), a cut forced whatever the section's state, and
// the lists the geometry goes into (the entities collected from the cut, `intersections`,
// become boundaries and fills).
struct OdModelerSectionContext {
  const OdDbSection* section = nullptr;
  const OdDbSectionSettings* settings = nullptr;
  OdInt32 sectionType = 1;
  OdUInt32 wanted = 0;
  bool forcedCut = false;
  OdRxObjectPtrArray boundaries, fills, background, foreground, intersections;
};
struct OdModelerSectionRequest {
  OdModelerSectionContext* context = nullptr;
  OdDbEntity* owner = nullptr;
  // Set when the entity was cut or lies behind the section's plane; may be null.
  bool* cut = nullptr;
};
class OdModelerGeometry;
using OdModelerGeometryPtr = OdSmartPtr<OdModelerGeometry>;

class OdModelerGeometry : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometry);

  // Reads the model from `stream` (null: only reports the held model's type/version word into
  // `typeVersion`); `option` is the entity's stream option.
  virtual OdResult readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion, int option) = 0;
  // Writes the model in the kind and version asked (0 parts keep the model's own).
  virtual OdResult writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion, int option) = 0;

  // Binds `brep` to the model (to nothing without one); false on a failure.
  virtual bool getBrep(OdBrBrep& /*brep*/) { return false; }
  // Binds a B-rep, face, edge or vertex to the part of the model the path names: 4 for another
  // kind of target, 21 without ids, 5 when the last id opens no entity, 28 for index 0, 189 for
  // a subentity of another kind, 5 when the model has no such part.
  virtual OdResult initBrEntityFromSubentPath(OdBrEntity& /*target*/,
                                              const OdSubentityPath& /*path*/) {
    return eNotImplementedYet;
  }
  virtual bool setFacetResolution(double /*resolution*/) { return false; }
  // Draw flags: 4 shaded, 0x10 isolines with the given counts, 1 wireframe, 8 and 2 edge modes.
  virtual bool drawInWorld(OdGiWorldDraw* /*draw*/, OdUInt32 /*flags*/,
                           const OdModelerIsolines* /*isolines*/) {
    return true;
  }
  virtual bool drawInViewport(OdGiViewportDraw* /*draw*/) { return false; }
  // Edges the last drawInWorld left undrawn because their curves cannot be made yet.
  virtual int lastUndrawnEdges() const { return 0; }
  // Faces the last shaded drawInWorld could not shade; their edges were drawn instead.
  virtual int lastUnshadedFaces() const { return 0; }
  // Faces the last drawing left without isolines (broken data, tracing past its budget).
  virtual int lastFacesWithoutIsolines() const { return 0; }
  virtual bool bodyTransform(OdGeMatrix3d& /*xform*/) { return false; }
  virtual void applyTransform(const OdGeMatrix3d& /*xform*/) {}
  virtual void buildBoxSolid(double /*x*/, double /*y*/, double /*z*/) {}
  virtual void buildFrustumSolid(double /*height*/, double /*xRadius*/, double /*yRadius*/,
                                 double /*topXRadius*/) {}
  virtual void buildSphereSolid(double /*radius*/) {}
  virtual void buildTorusSolid(double /*majorRadius*/, double /*minorRadius*/) {}
  virtual void buildWedgeSolid(double /*x*/, double /*y*/, double /*z*/) {}
  // One colour, material or material mapper for every face and edge of the body (the
  // mapper and the material to faces only); 5 without a model.
  virtual OdResult setBodyColor(const OdCmEntityColor& /*color*/) { return eNotImplementedYet; }
  virtual OdResult setBodyMaterial(const OdDbObjectId& /*material*/) { return eNotImplementedYet; }
  virtual OdResult setBodyMaterialMapper(const OdModelerMaterialMapper& /*mapper*/) {
    return eNotImplementedYet;
  }
  virtual void removeColorAttributes() {}
  virtual void removeMaterialAttributes() {}
  virtual void removeMaterialMapperAttributes() {}
  // 1 when a record of the model is a material attribute, 0 when none, 2 without a model.
  virtual int hasMaterialAttributes() { return 2; }
  // Whether a face or an edge carries a true (RGB) colour of its own: wires kept in the
  // entity's colour then cannot stand for the model.
  virtual bool hasColoredSubentities() { return false; }

  // Attributes of one face or edge, named {kind, 1-based index} (kind 1 face, 2 edge). 5 without
  // a model or for a subentity the model does not have. A face's colour goes to its edges too.
  virtual OdResult assignSubentityColor(const OdDbSubentId& /*id*/,
                                        const OdCmEntityColor& /*color*/) {
    return eNotImplementedYet;
  }
  // 4 when the subentity carries no colour of its own.
  virtual OdResult subentityColor(const OdDbSubentId& /*id*/, OdCmEntityColor& /*color*/) {
    return eNotImplementedYet;
  }
  // Faces only; the material is kept as its handle.
  virtual OdResult assignSubentityMaterial(const OdDbSubentId& /*id*/,
                                           const OdDbObjectId& /*material*/) {
    return eNotImplementedYet;
  }
  // The face's material handle: 26 when the face has none, 145 for a face the model lacks.
  virtual OdResult subentityMaterial(const OdDbSubentId& /*id*/, OdUInt64& /*material*/) {
    return eNotImplementedYet;
  }
  virtual OdResult assignSubentityMaterialMapper(const OdDbSubentId& /*id*/,
                                                 const OdModelerMaterialMapper& /*mapper*/) {
    return eNotImplementedYet;
  }
  // 33 when the face has no mapper or the model lacks the face.
  virtual OdResult subentityMaterialMapper(const OdDbSubentId& /*id*/,
                                           OdModelerMaterialMapper& /*mapper*/) {
    return eNotImplementedYet;
  }
  virtual bool setModelScale(double /*scale*/) { return false; }
  virtual bool getModelScale(double& /*scale*/) { return false; }
  // 0 no body, 1 a body without faces, 2 a solid, 3 a region, 4 a sheet.
  virtual int classifyBody() { return 0; }
  virtual OdResult clear() { return eNotImplementedYet; }
  // 0, or 144 without a model.
  virtual OdResult setAllFacesDoubleSided(bool /*doubleSided*/) { return eNotImplementedYet; }

  // The NURBS definition of a body of exactly one face on a spline surface (a NURBS surface
  // entity's data): 5 without a model, for no face or a second one, and for a face on any
  // other surface; the outs are then left as they were.
  virtual OdResult surfaceDegreeU(int& /*degree*/) { return eNotImplementedYet; }
  virtual OdResult surfaceDegreeV(int& /*degree*/) { return eNotImplementedYet; }
  virtual OdResult surfaceControlPointCountU(int& /*count*/) { return eNotImplementedYet; }
  virtual OdResult surfaceControlPointCountV(int& /*count*/) { return eNotImplementedYet; }
  virtual OdResult surfaceKnotCountU(int& /*count*/) { return eNotImplementedYet; }
  virtual OdResult surfaceKnotCountV(int& /*count*/) { return eNotImplementedYet; }
  virtual OdResult surfaceKnotsU(OdGeKnotVector& /*knots*/) { return eNotImplementedYet; }
  virtual OdResult surfaceKnotsV(OdGeKnotVector& /*knots*/) { return eNotImplementedYet; }
  virtual OdResult isSurfaceClosedInU(bool& /*closed*/) { return eNotImplementedYet; }
  virtual OdResult isSurfaceClosedInV(bool& /*closed*/) { return eNotImplementedYet; }
  virtual OdResult isSurfacePeriodicInU(bool& /*periodic*/) { return eNotImplementedYet; }
  virtual OdResult isSurfacePeriodicInV(bool& /*periodic*/) { return eNotImplementedYet; }
  // Last knot minus first knot of the direction; 0 when the surface is not periodic in it.
  virtual OdResult surfacePeriodU(double& /*period*/) { return eNotImplementedYet; }
  virtual OdResult surfacePeriodV(double& /*period*/) { return eNotImplementedYet; }
  // The control points U-major: point (i, j) at i × V count + j.
  virtual OdResult surfaceControlPoints(int& /*uCount*/, int& /*vCount*/,
                                        OdGePoint3dArray& /*points*/) {
    return eNotImplementedYet;
  }
  // The point (i, j), its weight (0 when the surface has none for it) and whether the surface
  // closes in U (the result is that query's). A position beyond the points throws
  // OdError(eInvalidIndex).
  virtual OdResult surfaceControlPointAt(int /*i*/, int /*j*/, OdGePoint3d& /*point*/,
                                         double& /*weight*/, bool& /*closedInU*/) {
    return eNotImplementedYet;
  }
  // Rational only when the surface is rational in both directions; `weights` is left alone.
  virtual OdResult nurbSurfaceData(int& /*degreeU*/, int& /*degreeV*/, bool& /*rational*/,
                                   int& /*uCount*/, int& /*vCount*/, OdGePoint3dArray& /*points*/,
                                   OdGeDoubleArray& /*weights*/, OdGeKnotVector& /*uKnots*/,
                                   OdGeKnotVector& /*vKnots*/) {
    return eNotImplementedYet;
  }
  // The database's material resolver for the drawing calls that follow (not owned; null ends
  // it), handed to the renderer's shaded path.
  virtual OdResult setMaterialResolver(OdMaterialResolver* /*resolver*/) {
    return eNotImplementedYet;
  }

  // The plane of a planar region: 147 with a default plane when the first face is not planar.
  virtual OdResult planeOfRegion(OdGePlane& plane) {
    plane = OdGePlane();
    return eNotImplementedYet;
  }
  // The summed lengths of the bounded edge curves (the body's placement not applied).
  virtual OdResult totalEdgeLength(double& length) {
    length = 0.0;
    return eNotImplementedYet;
  }
  // Appends the curve of every edge in edge order (a null handle for an edge without one; the
  // body's placement not applied). True without a model; false when the model cannot be
  // walked. Wires of edge curves index the array.
  virtual bool collectEdgeCurves(std::vector<std::shared_ptr<OdGeCurve3d>>& /*curves*/) {
    return false;
  }
  // Appends the entities the body falls apart into, placed by the body's transform: one per
  // face (a region for a planar face, else a surface or body) and a curve per wire edge; a
  // one-face body with loops gives its boundary curves (a point for an edge without a curve).
  // 5 without a model or when it cannot be split (what was appended before stays).
  virtual OdResult explodeToEntities(OdRxObjectPtrArray& /*entities*/) {
    return eNotImplementedYet;
  }
  // One face (as a region, surface or body), edge (as its curve) or vertex (as a point) as an
  // entity of its own, placed by the body's transform: 5 for another kind, without a model or
  // when nothing could be made, 28 for an edge or vertex the model lacks.
  virtual OdResult subentityAsEntity(const OdDbSubentId& /*id*/,
                                     OdSmartPtr<OdDbEntity>& /*entity*/) {
    return eNotImplementedYet;
  }
  // The selection markers (4 × index + kind) of a face, its own first and then its edges' loop
  // by loop, or of an edge: 189 for another kind, 28 for a subentity the model lacks.
  virtual OdResult markersFromSubentityPath(const OdDbFullSubentPath& /*path*/,
                                            OdGsMarkerArray& /*markers*/) {
    return eNotImplementedYet;
  }
  // The subentity paths a selection marker stands for, below the entity path `ids`.
  virtual OdResult subentityPathsFromMarker(OdDb::SubentType /*type*/, OdGsMarker /*marker*/,
                                            const OdGePoint3d& /*pickPoint*/,
                                            const OdGeMatrix3d& /*viewXform*/,
                                            const OdArray<OdDbObjectId>& /*ids*/,
                                            OdDbFullSubentPathArray& /*paths*/) {
    return eNotImplementedYet;
  }
  // Replaces the model by the body of a polygon mesh (vertices, edges as vertex-index pairs,
  // the face list of counts and indices, the numbers of the faces with a colour and with a
  // material) and gives a copy to the target: a 3D solid (the mesh must be closed: 225 when
  // it is not) or a surface (open meshes too, faces double-sided); 5 for another target,
  // broken data or a face that cannot be made of planar pieces.
  virtual OdResult bodyFromMeshData(const std::vector<OdGePoint3d>& /*vertices*/,
                                    const std::vector<OdInt32>& /*edges*/,
                                    const std::vector<OdInt32>& /*faces*/,
                                    const OdModelerMeshFaceProperties& /*properties*/,
                                    const std::vector<OdInt32>& /*colorFaces*/,
                                    const std::vector<OdInt32>& /*materialFaces*/,
                                    OdDbEntity* /*target*/) {
    return eNotImplementedYet;
  }
  // The plane operations of a section: the section of the body by the plane (and entities
  // beside it), the part on one side, the two parts. No modeler here provides them (3).
  virtual OdResult sectionWithPlane(const OdGePlane& /*plane*/, OdSmartPtr<OdDbEntity>& /*section*/,
                                    OdRxObjectPtrArray& /*entities*/) {
    return eNotImplementedYet;
  }
  virtual OdResult sliceWithPlane(const OdGePlane& /*plane*/, bool /*keepFront*/,
                                  OdSmartPtr<OdDbEntity>& /*part*/) {
    return eNotImplementedYet;
  }
  virtual OdResult splitWithPlane(const OdGePlane& /*plane*/, OdSmartPtr<OdDbEntity>& /*front*/,
                                  OdSmartPtr<OdDbEntity>& /*back*/) {
    return eNotImplementedYet;
  }
  // The geometry a section makes of the body (the plane cut while the section is a plane of
  // two vertices or the cut is forced), the collected entities made boundaries, the lists given
  // the section's look. A cut that wants background or foreground geometry gives the plane
  // operations' answer (3 here); one that wants neither sets the cut flag from the side of the
  // plane the body lies on.
  virtual OdResult generateSectionGeometry(const OdModelerSectionRequest& /*request*/) {
    return eNotImplementedYet;
  }
  // Union (0), intersection (1) or subtraction (2) with another body.
  virtual OdResult booleanOperation(int /*operation*/, const OdModelerGeometryPtr& /*other*/) {
    return eNotImplementedYet;
  }

 protected:
  OdModelerGeometry() = default;
};

// The factory of modeler objects: every body of a SAT/SAB stream read into one of its own.
class OdModelerGeometryCreator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryCreator);

  // Appends one modeler object per body the stream holds (the list is not cleared first).
  virtual OdResult readBodiesFromStream(std::vector<OdModelerGeometryPtr>& models,
                                        OdStreamBuf* stream, int option) = 0;
  // A new, empty modeler object of the module.
  virtual OdModelerGeometryPtr createModelerObject() = 0;
  // Appends one region modeler object per closed planar loop the curve entities (lines, arcs,
  // circles, ellipses, splines and polylines, given head to tail) form; a scan stops at the
  // first curve that does not continue the loop begun. 5 for a closed loop that is not
  // planar or gives no region (the regions made before it stay appended).
  virtual OdResult createRegionsFromCurves(const OdRxObjectPtrArray& /*curves*/,
                                           std::vector<OdModelerGeometryPtr>& /*regions*/) {
    return eNotImplementedYet;
  }
  // Writes the models of the solids, bodies and regions of the list (other entities and those
  // whose model cannot be written are left out) as one model of several bodies, each body's
  // faces and edges given its entity's colour as RGB; the unit scale 1 for a metric drawing,
  // 25.4 for another. 5 without a stream, 313 when a model cannot be read back or merged.
  virtual OdResult writeEntitiesToStream(const OdArray<OdSmartPtr<OdDbEntity>>& /*entities*/,
                                         OdStreamBuf* /*stream*/, OdUInt32 /*typeVersion*/,
                                         int /*option*/) {
    return eNotImplementedYet;
  }
  // Writes the models of the list, up to its first null entry, as one model of several bodies:
  // 5 without a stream, a model's own write error, 313 as above.
  virtual OdResult writeModelersToStream(const std::vector<OdModelerGeometryPtr>& /*models*/,
                                         OdStreamBuf* /*stream*/, OdUInt32 /*typeVersion*/,
                                         int /*option*/) {
    return eNotImplementedYet;
  }
  // A new B-rep builder of the kind, owned by the holder.
  virtual OdResult createBrepBuilder(std::unique_ptr<OdIBrepBuilder>& /*builder*/,
                                     int /*brepKind*/) {
    return eNotImplementedYet;
  }

 protected:
  OdModelerGeometryCreator() = default;
};
using OdModelerGeometryCreatorPtr = OdSmartPtr<OdModelerGeometryCreator>;

// The name the creator's class is published under in the service dictionary, and the name of
// the static module that publishes it.
inline constexpr const OdChar* kOdModelerGeometryCreatorService = u"OdModelerGeometryCreator";
inline constexpr const OdChar* kOdModelerGeometryModuleName = u"ModelerGeometry";
