// A NURBS surface in files that know none (up to AC1024): saving puts a plain surface with the
// same model in its place, whose "ACAD_XREC_ROUNDTRIP" xrecord marks it as a decomposed NURBS
// surface; loading such a file makes the NURBS surface again.
//
// The xrecord's data: 102 "AcadNurbSurfaceData", 90 the length of the round-trip block, 310 the
// block, 102 "AcadModlrDecomposedType", 90 1, and 102 "AcadModlrDecomposedChecksum" with 1 the
// checksum text when there is one.
#pragma once

class OdDbNurbSurface;
class OdDbSurface;

// The last file version that keeps a NURBS surface as a plain surface.
inline constexpr int kOdDbLastVersionWithoutNurbSurfaces = 29;

// Before a save to `version`: the surface hands its identity to a plain surface carrying its
// entity fields, model and isoline counts and, when `saveRoundTrip`, the round-trip xrecord.
// Nothing changes when the model cannot be written.
void odNurbSurfaceToPlainForSave(OdDbNurbSurface* surface, int version, bool saveRoundTrip);

// After a load of a file of `version`: a plain surface whose round-trip xrecord says it stands
// for a NURBS surface hands its identity to a new NURBS surface with its fields, model and
// isoline counts and the round-trip data. The xrecord stays.
void odRestoreNurbSurfaceFromRoundTrip(OdDbSurface* surface, int version);
