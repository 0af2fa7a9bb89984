// A proxy's conversions around an older file format: the save step (replaced by its graphics'
// entities below R13, a wrapper with round-trip extended data for R13 and R14 when its data is
// newer) and the read step that undoes the wrapper.
#pragma once

class OdDbObject;

// Before a save to `targetVersion`: only when it is older than both the proxy's data and
// AC1500, the real class, data version and form go into "ACAD" extended data behind
// "AcadProxyRoundTripData" and the proxy becomes a wrapper (both classes join the drawing's
// class list).
void odProxyWriteRoundTripXData(OdDbObject* object, int targetVersion);
// After a read: a wrapper or DXF zombie proxy whose "ACAD" extended data carries the marker with
// a class of the drawing takes back its real class, version and form, and the four items leave
// the extended data. True when it did (the proxy may then be restored to its real class).
bool odProxyReadRoundTripXData(OdDbObject* object);
// The save conversion of a proxy object (format 0 DWG, else DXF): its extension dictionary's,
// then the round-trip data; proxies it owns convert with it.
void odDbProxyObjectConvertForSave(OdDbObject* object, int format, int version, bool saveRoundTrip);
