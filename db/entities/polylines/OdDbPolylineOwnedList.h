// The owned entities of the old-style polylines and meshes (2D and 3D polylines, polygon and
// polyface meshes): their vertices (and face records) in order, closed by a SEQEND.
//
// DWG files up to R2000 do not list them: the polyline names only the first and the last, and
// each vertex links to the next. Such a list stays pending until something asks for it, because
// the vertices are read after their polyline.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>
#include "db/entities/polylines/OdEntitySeqEndContainer.h"

class OdDbDwgFiler;
class OdDbEntity;

// The owned list of a polyline or mesh; null for any other object.
OdEntitySeqEndContainer* odDbPolylineOwnedList(const OdDbObject* polyline);

// The owned ids in order (erased ones included); a pending chain is turned into the list first.
std::vector<OdDbObjectId> odDbPolylineOwnedIds(const OdDbObject* polyline);

// The owned entities that are not erased, in order, opened for read: those of a database-resident
// polyline through their ids, those a free-standing polyline holds itself.
std::vector<OdDbObjectPtr> odDbPolylineLiveEntities(const OdDbObject* polyline);
// An object to read its record, not through its public interface: where it lies in memory when
// it is resident (opening and closing each vertex of a long polyline costs more than reading
// it), else opened for read and held in `opened`. Null when erased.
const OdDbObject* odDbObjectForRead(const OdDbObjectId& id, OdDbObjectPtr& opened);
// The live owned entities one at a time, for reading their records only (as odDbObjectForRead
// gives them): a walk over a million vertices holds no list of them.
void odDbForEachLiveEntity(const OdDbObject* polyline,
                           const std::function<void(const OdDbObject*)>& visit);
// The number of owned entries, erased ones included (a pending chain is turned into the list
// first): a bound on the live entities.
std::size_t odDbPolylineOwnedCount(const OdDbObject* polyline);

// Builds the list from a pending chain: from the first id along the next-entity links up to the
// last id. A broken chain ends the walk where it breaks, and so does a link to an entity that
// another object owns or one already taken (a damaged file can neither loop nor move entities
// of other containers); the SEQEND id is kept.
void odDbPolylineLoadChain(const OdDbObject* polyline, OdEntitySeqEndContainer& list);

// The owned ids and the SEQEND through a DWG filer, for the polylines' own fields: writing turns
// a pending chain into the list first, so that a copy of a polyline read from an older file
// keeps its vertices.
void odDbPolylineWriteOwnedIds(const OdDbObject* polyline, OdEntitySeqEndContainer& list,
                               OdDbDwgFiler* filer);

// A vertex, face record or SEQEND that follows its polyline in a DXF file joins the polyline's
// list. Answers false when `complexEntity` is not a polyline or mesh.
bool odDbPolylineAppendLoaded(OdDbObject* complexEntity, OdDbEntity* subEntity);
