// The view information a view-like object keeps in the xrecord "ADSK_XREC_VTRVIEWINFO" of its
// extension dictionary: four flags and, before the third of them, the object it is linked to.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXrecord.h"

// The xrecord, opened for write when `create` asks, else for read; null when it is missing (and
// not made), when the object is outside a database, or when the entry holds another class. A
// new one (with the extension dictionary when that is missing too) holds the four flags 290,
// 292, 293 and 294, each false.
OdDbXrecordPtr odGetViewInfoXrecord(OdDbObject* object, bool create);
// The id of the first 330 group of that xrecord before its 293 group; null when there is none,
// no such xrecord, or no database.
OdDbObjectId odViewInfoLinkedId(const OdDbObject* object);
