// The sun of a viewport or a model viewport record, made when the viewport first becomes the one
// a layout shows current: a new sun for a model viewport record and for the sheet's overall
// viewport; any other paper viewport takes a copy of the sun of the model's current viewport
// record, so that it shows the model lit as model space is.
#pragma once

#include "db/core/object/OdDbObject.h"

// A new sun object of the drawing's sun class; 255 "Not initialized yet" while that class is
// not registered.
OdDbObjectPtr odNewSunObject();

// Gives a VPORT record or a viewport entity without a sun its sun; 1 when it made one, 0 when it
// did nothing: a null object, one outside a database, a database being read or restored by
// undo, an object that has a sun or that is neither. An object open for read is opened for
// write for the change and returned to read.
int odEnsureViewportSun(OdDbObject* object);

// Gives every VIEW record of the database that has no sun a new one, on the same terms as
// odEnsureViewportSun; answers how many it made.
int odEnsureViewRecordSuns(OdDbDatabase* db);
