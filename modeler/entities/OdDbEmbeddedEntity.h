// The source entities (profiles, paths, guides) a procedural surface keeps inside its own
// record: a type code (the entity's fixed DWG type, 501 a helix) and either a block of the
// entity's fields as DWG bits or, for polylines, regions, solids and bodies, modeler data. The
// record is kept as read and written back unchanged.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "platform/kernel/OdTypes.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// The type codes of the entities a record can stand for.
enum OdDbEmbeddedTypeCode : OdInt32 {
  kEmbeddedNone = 0,
  kEmbeddedPolyline2d = 15,
  kEmbeddedPolyline3d = 16,
  kEmbeddedArc = 17,
  kEmbeddedCircle = 18,
  kEmbeddedLine = 19,
  kEmbeddedPoint = 27,
  kEmbeddedEllipse = 35,
  kEmbeddedSpline = 36,
  kEmbeddedRegion = 37,
  kEmbeddedSolid = 38,
  kEmbeddedBody = 39,
  kEmbeddedLightweightPolyline = 77,
  kEmbeddedHelix = 501,
};

struct OdDbEmbeddedEntity {
  // 0: no entity.
  OdInt32 typeCode = 0;
  // The field block and its length in bits (the block is rounded up to whole 16-bit words).
  OdUInt32 fieldBits = 0;
  std::vector<OdUInt8> fieldBytes;
  // The modeler data of the codes that travel as a model.
  OdModelerGeometryPtr modeler;

  bool isEmpty() const { return typeCode == 0; }
  // 2D and 3D polylines, regions, 3D solids and bodies.
  static bool travelsAsModel(OdInt32 typeCode);
};

// DWG: the type code as a 32-bit value, then the model or the bit count and the field bytes.
// A record of a model kind whose model writes nothing raises 207 "Empty ACIS not allowed" for a
// file filer unless the host allows saving empty models (the DXF writer alike).
OdResult odReadEmbeddedDwg(OdDbDwgFiler* filer, OdDbEmbeddedEntity& entity);
void odWriteEmbeddedDwg(OdDbDwgFiler* filer, const OdDbEmbeddedEntity& entity);
// DXF: the caller has read the record's group (90, 91 or 92) holding the type code; a field
// block follows as a group 90 with the bit count and groups 310 of at most 127 bytes. A block
// without its 90 is 69 "Bad Dxf sequence".
OdResult odReadEmbeddedDxf(OdDbDxfFiler* filer, OdDbEmbeddedEntity& entity);
void odWriteEmbeddedDxf(OdDbDxfFiler* filer, int groupCode, const OdDbEmbeddedEntity& entity);

// The entity the record stands for, made anew (in no database): arcs, circles, lines, points,
// ellipses, splines, lightweight polylines and helixes (parameters only, no curve) from their
// field block read at the DWG version `dwgVersion`; 2D and 3D polylines from their wire body.
// Regions, 3D solids and bodies take the record's model (parsed at their first need). Null for
// no entity, for a block that does not read or a model that writes nothing, and for other type
// codes.
OdDbEntityPtr odEmbeddedEntityObject(const OdDbEmbeddedEntity& record, int dwgVersion);

// The inverse: the record of an entity in its stored form (odStoreSourceEntity), its field
// block written at the DWG version `dwgVersion` (bit count in whole 16-bit words, the filling
// bytes 0xCC) or its model copied (a 3D polyline's wire body). An empty record for no entity;
// the type code with nothing kept for a kind no record holds.
OdDbEmbeddedEntity odEmbeddedRecordOf(const OdDbEntity* stored, int dwgVersion);
