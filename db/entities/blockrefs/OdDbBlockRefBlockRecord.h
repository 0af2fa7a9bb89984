// What a block reference asks of the block table record it inserts. The record's class belongs
// to the tables library; these few calls are the only place the reference reads it, so the
// reference's code does not depend on how the record keeps its data.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbNameIdMemo.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"

namespace OdDbBlockRefRecord {
// The external-reference states a reference distinguishes.
enum XrefStatus { kNotAnXref = 0, kResolved = 1, kUnloaded = 2, kNoEntities = 3, kNotFound = 4, kUnresolved = 5 };

// The record as a block table record, or null (another class, or null).
bool isBlockRecord(const OdDbObject* record);
OdString name(const OdDbObject* record);
// The record is a block table record of that name (compared without case).
bool hasName(const OdDbObject* record, const OdString& name);
// What hasName reads of a block record, in the order it reads it: the record, where it keeps
// its name, the name's text. Nulls for any other object.
void nameAddresses(const OdDbObject* record, const void* (&out)[OdDbNameIdMemo::Hints::kCount]);
// The base point: block coordinates that land on the insertion point.
OdGePoint3d origin(const OdDbObject* record);
int xrefStatus(const OdDbObject* record);
// Loads the drawing of an external reference not loaded yet (nothing for other records), so
// that its status and its entities are those of the loaded drawing.
void loadExternalDrawing(const OdDbObject* record);
bool isExternalReference(const OdDbObject* record);
OdString xrefPath(const OdDbObject* record);
bool isAnnotative(const OdDbObject* record);
bool isExplodable(const OdDbObject* record);
// The block may be inserted only with equal scale factors.
bool scalesUniformly(const OdDbObject* record);
// The entity ids of the block in block order (erased ones included).
std::vector<OdDbObjectId> entityIds(const OdDbObject* record);
// The block's extents relative to its base point: 35 when it has none.
OdResult extents(const OdDbObject* record, OdGeExtents3d& out);
// For the picture the record's drawing serves now: what a reference of the record draws on
// `layer` is not shown, as the layer is frozen. Layer "0" draws on the reference's own layer
// and is shown; outside a picture nothing is left out.
bool leavesLayerOutOfPicture(const OdDbObject* record, const OdDbStub* layer);

// The list of references that insert the block: answers whether the list changed.
bool addReferenceId(OdDbObject* record, const OdDbObjectId& referenceId);
// Appends them all in their order: false when the record is no block record.
bool addReferenceIds(OdDbObject* record, const std::vector<OdDbObjectId>& referenceIds);
bool removeReferenceId(OdDbObject* record, const OdDbObjectId& referenceId);
bool hasReferenceId(const OdDbObject* record, const OdDbObjectId& referenceId);
}  // namespace OdDbBlockRefRecord
