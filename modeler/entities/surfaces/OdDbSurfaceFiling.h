// The file forms the surface kinds share: the end of a subclass's DXF groups, and transforms as
// sixteen reals row by row.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdTypes.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

// True where a subclass's groups end: the end of the object, its extended data or the next
// subclass marker.
bool odDxfAtSubclassEnd(OdDbDxfFiler* filer);

OdGeMatrix3d odReadMatrixDwg(OdDbDwgFiler* filer);
void odWriteMatrixDwg(OdDbDwgFiler* filer, const OdGeMatrix3d& matrix);
// Sixteen groups of `code`, row by row.
void odWriteMatrixDxf(OdDbDxfFiler* filer, int code, const OdGeMatrix3d& matrix);
// The value of the item just read is the first of the sixteen; the others follow with `code`.
// `strict`: an item of another code fails the read with 69 "Bad Dxf sequence"; otherwise the
// matrix keeps what it got so far and that item is given back.
OdResult odReadMatrixDxf(OdDbDxfFiler* filer, int code, OdGeMatrix3d& matrix, bool strict);
