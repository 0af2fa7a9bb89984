#pragma once

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbDimension;
class OdDbStubSet;

// The dimensions' step after a drawing of `version` (format 0 DWG, else DXF) is read, once every
// style, block and layer is in place: each takes back what older versions keep elsewhere
// (OdDbDimensionVersions.h), gets its block built through the dimension recompute extension when
// it came without one (nothing while that module is not loaded: a dimension whose rebuild fails
// keeps no block, and the drawing counts it as not drawn), and, when annotative, leaves its scale
// to its per-scale records. A recover read (`audit` given) audits each one's "DSTYLE" overrides
// first. With `among`, the stubs of every dimension of the database, the entities of the blocks
// are looked at only there. Dimensions a DXF load left in their file are passed over: their
// read settles each (odDbDimensionSettleAfterLoad), as this step would have.
void odDbDimensionsAfterLoad(OdDbDatabase* db, int format, int version,
                             OdDbAuditInfo* audit = nullptr, const OdDbStubSet* among = nullptr);
// What the step does for one dimension, open for write (no audit).
void odDbDimensionSettleAfterLoad(OdDbDimension* dimension, int format, int version);
// The block of a dimension being read, given by its record rather than by its name: a record
// a load kept knows its block by handle (open for write).
void odDbDimensionSetBlockRead(OdDbDimension* dimension, const OdDbObjectId& block);
