// Turning a proxy back into an object of its real class: a drawing written by a program that
// lacked a class keeps that class's objects as proxies; when this program implements the class,
// the object is rebuilt from the proxy's data and takes over the proxy's id, so that it is read,
// drawn and written as itself.
#pragma once

#include <vector>
#include "platform/kernel/OdResult.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbObject;
class OdDbStub;

// Tries to replace the resident `proxy` (open for write) by a new object of its real class.
// eOk when restored or when it stays a proxy (class not implemented, data of an unknown version
// or form, object and entity kinds that do not match); a failed rebuild is reported (audit line,
// else a host warning "Can't restore <class> from Proxy") and leaves the proxy as it was, except
// for the built-in classes, whose proxy is erased: then eObjectToBeDeleted. After a restore the
// entity takes over the transformation kept for it under "ACAD_PROXY_DATA" and the proxy's
// graphics.
OdResult odRestoreRealObject(OdDbObject* proxy, OdDbAuditInfo* audit);

// The read's closing step: every resident proxy of the database whose real class this program
// implements is restored, and the restored object runs its after-load step (format 0 DWG, else
// DXF; the file's version). Answers how many were restored. The proxies are taken in handle
// order; with `among`, a list of stubs that holds every proxy of the database (a read that noted
// them as it looked at its objects), only those are looked at.
int odDbRestoreProxiesAfterLoad(OdDbDatabase* db, int format, int version, OdDbAuditInfo* audit,
                                const std::vector<OdDbStub*>* among = nullptr);
