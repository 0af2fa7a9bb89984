// The after-load step of one object, as the file loaders run it.
#pragma once

class OdDbAuditInfo;
class OdDbObject;

// Runs the object's after-load step (OdDbObjectImpl::composeForLoad): the loaders call it once
// for every object, right after it has read its fields. Format 0 is DWG, any other DXF. A step
// that fails is reported (audit line or host warning) and the read goes on.
void odDbComposeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit);
