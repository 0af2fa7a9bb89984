// OdDbVertex: the base of the vertices of the old polylines and meshes.
#pragma once

#include "db/core/entity/OdDbEntity.h"

class OdDbVertex : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVertex);

 protected:
  explicit OdDbVertex(OdDbObjectImpl* impl) : OdDbEntity(impl) {}

  // Every VERTEX record shares one frame: the entity's groups, then (after R12) "AcDbVertex" and
  // the marker of the vertex kind. The kind's own groups follow.
  void writeDxfVertexFrame(OdDbDxfFiler* filer, const OdChar* kindMarker) const;
  // Reads the entity's groups and "AcDbVertex". `atKindData` tells whether the marker of a vertex
  // kind followed: a VERTEX record carries the kind's groups only after it.
  OdResult readDxfVertexFrame(OdDbDxfFiler* filer, bool& atKindData);
};
using OdDbVertexPtr = OdSmartPtr<OdDbVertex>;

// What the DXF loader does with a record that follows a complex entity (an insert's attributes,
// a polyline's vertices, the SEQEND): the entities module installs it when it starts.
void odDbAppendLoadedSubEntity(OdDbObject* complexEntity, OdDbObject* subEntity);
