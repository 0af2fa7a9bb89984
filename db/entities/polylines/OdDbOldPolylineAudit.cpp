// Audits of the old-style polylines and the polyface mesh: polylines of fewer than two vertices
// get the missing ones, a polyface mesh loses the vertices and faces its indices cannot use and
// takes its counts from what it owns.
#include <algorithm>
#include <cstdlib>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbAuditInfo.h"

namespace {
OdString formatted(const char16_t* format, int value) {
  OdString text;
  text.format(format, value);
  return text;
}

// A polyline needs two vertices: with fewer, the missing ones are added at the one it has (or
// at the origin) when the audit fixes. `makeVertex` makes a vertex at a position.
template <class MakeVertex>
void repairTooFewVertices(OdDbEntity* polyline, OdDbAuditInfo* auditInfo, MakeVertex makeVertex) {
  // One loop serves both polyline classes: a 3D vertex is known by its record, a 2D vertex by its
  // class. Other entries do not count.
  std::vector<OdGePoint3d> positions;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    if (const OdDb3dPolylineVertexImpl* record = odDb3dVertexRecord(object.get()))
      positions.push_back(record->m_position);
    else if (const auto* vertex = dynamic_cast<const OdDb2dVertex*>(object.get()))
      positions.push_back(vertex->position());
    // Two vertices are enough, so the rest of the list need not be examined.
    if (positions.size() >= 2) return;
  }
  const int count = int(positions.size());
  auditInfo->addErrorsFound(1);
  auditInfo->printError(odDbGetObjectName(polyline), formatted(u"Has only %d vertices", count),
                        formatted(u"Not >= %d", 2), formatted(u"%d vertices added", 2 - count));
  // The finding has been counted and printed by now, so an audit that does not fix still reports
  // it but leaves the list unchanged.
  if (!auditInfo->wantsFixes()) return;
  OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline);
  // Example: a polyline with one vertex at (3,4,0) gets one more at the same point; an empty one
  // runs the loop twice and gets two at the origin.
  for (int i = count; i < 2; ++i) {
    OdDbEntityPtr vertex = makeVertex(count == 1 ? positions.front() : OdGePoint3d::kOrigin);
    vertex->setPropertiesFrom(polyline, false);
    list->addOwnedEntity(polyline, vertex.get());
  }
  auditInfo->addErrorsFixed(1);
}

// Prints and counts a finding but repairs nothing. It counts the finding as fixed whenever fixes
// are wanted, so each caller has to make the repair under that same condition.
void report(OdDbAuditInfo* auditInfo, const OdDbObject* object, const OdString& value,
            const char16_t* validation, const char16_t* fix) {
  auditInfo->printError(odDbGetObjectName(object), value, OdString(validation), OdString(fix));
  auditInfo->addErrorsFound(1);
  if (auditInfo->wantsFixes()) auditInfo->addErrorsFixed(1);
}
}  // namespace

void OdDb2dPolyline::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  // The shared repair finds and reports the shortage; the function passed in decides the class of
  // the new vertices, which must suit this polyline.
  repairTooFewVertices(this, auditInfo, [](const OdGePoint3d& position) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(position);
    return OdDbEntityPtr(vertex.get());
  });
}

void OdDb3dPolyline::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  repairTooFewVertices(this, auditInfo, [](const OdGePoint3d& position) {
    OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
    vertex->setPosition(position);
    return OdDbEntityPtr(vertex.get());
  });
}

// Goes through the owned list once, counting usable vertices and faces, then compares the totals
// with the stored counts. The order of the list matters: vertices come first, and a face is judged
// by the number of vertices counted before it.
void OdDbPolyFaceMesh::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  const bool fix = auditInfo->wantsFixes();
  OdUInt32 vertices = 0;
  OdUInt32 faces = 0;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(this)) {
    const auto* face = dynamic_cast<const OdDbFaceRecord*>(object.get());
    OdString entry;
    entry.format(u"Entry object %ls", odDbGetObjectName(object.get()).c_str());
    if (!face) {
      if (!dynamic_cast<const OdDbPolyFaceMeshVertex*>(object.get())) continue;
      // The counter holds valid faces, so a vertex that follows nothing but rejected faces is
      // still accepted.
      if (faces == 0) {
        ++vertices;
        continue;
      }
      report(auditInfo, this, entry, u"Polyface Mesh vertex after face", u"Removed");
    } else {
      bool valid = true;
      // The sign of an index is ignored and 0 passes. With 4 vertices the indices 1, -2, 3, 0 are
      // valid, while a single 5 or -5 rejects the face.
      for (int i = 0; i < 4; ++i)
        valid = valid && OdUInt32(std::abs(int(face->vertexAt(i)))) <= vertices;
      if (valid) {
        ++faces;
        continue;
      }
      report(auditInfo, this, entry, u"Invalid vertex index", u"Removed");
    }
    // Accepted entries have already gone on to the next turn of the loop, so what arrives here was
    // rejected and is erased when fixing.
    if (fix) {
      object->upgradeToWrite();
      object->setErasedState(true);
    }
  }
  // A mesh without a valid face is erased as a whole. The return skips the count checks, which
  // would have nothing left to describe.
  if (faces == 0) {
    report(auditInfo, this, OdString(u"Polyface Mesh has no valid faces"), u"Invalid", u"Removed");
    if (fix) setErasedState(true);
    return;
  }
  auto* record = static_cast<OdDbPolyFaceMeshImpl*>(impl());
  // The totals leave out the rejected entries even when nothing is fixed, so one bad entry can
  // also lead to a finding about the counts.
  if (vertices != record->m_vertexCount) {
    report(auditInfo, this, OdString(u"Polyface Mesh vertex's number"), u"Invalid", u"Updated");
    // Counting is done in 32 bits but the field has 16, so the value is capped: 70000 vertices are
    // stored as 65535, where a plain cast would give 4464.
    if (fix) record->m_vertexCount = OdUInt16(std::min<OdUInt32>(vertices, 0xFFFF));
  }
  if (faces != record->m_faceCount) {
    report(auditInfo, this, OdString(u"Polyface Mesh face's number"), u"Invalid", u"Updated");
    if (fix) record->m_faceCount = OdUInt16(std::min<OdUInt32>(faces, 0xFFFF));
  }
}
