// Free operations around an entity's graphics: its fast extents and the check of normals read
// from files; and the block append that exploding into an owner block needs.
#pragma once

#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbAuditInfo;
class OdDbEntity;
class OdDbObject;

// Draws the entity into an extents collector and adds what it drew to `extents`; true when the
// result is a valid box.
bool odEntityFastExtents(const OdDbEntity* entity, OdGeExtents3d& extents);

// The unit normal to use for a normal read from a file: a unit vector comes back unchanged; any
// other is divided by its length, and a zero-length (or not finite) one becomes (0, 0, 1). For a
// database-resident object the repair is reported: an audit line with audit information,
// otherwise a warning to the host services.
OdGeVector3d odCheckNormal(const OdGeVector3d& normal, OdDbAuditInfo* auditInfo = nullptr,
                           const OdDbObject* object = nullptr);
