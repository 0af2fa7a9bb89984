// What the drawing of the old-style polylines and meshes reads from the drawing they belong to.
#pragma once

class OdDbDatabase;
class OdDbObject;
class OdGiCommonDraw;

// The drawing of the entity itself, else the draw context's drawing database; null for neither
// (a free-standing entity drawn without a drawing).
OdDbDatabase* odDbOldPolylineDrawDatabase(const OdDbObject* entity, const OdGiCommonDraw* draw);
// The header's SPLFRAME (off without a drawing).
bool odDbSplineFrameShown(const OdDbDatabase* db);
// The header's SPLINESEGS (8 without a drawing).
int odDbSplineSegments(const OdDbDatabase* db);
// Draws the following primitives with the drawing's "Continuous" linetype: the frames and
// meshes carry no pattern of their own.
void odDbUseContinuousLinetype(const OdDbDatabase* db, const OdGiCommonDraw* draw);
