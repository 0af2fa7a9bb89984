// The leaders' step after a drawing is read, once every style, block and note is in place.
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbStubSet;

// Every leader of the drawing read from a file of `version` completes its read
// (OdDbLeaderImpl::restoreAfterRead): a file up to R14 names the leader's arrowhead in its
// DIMBLK or DIMBLK1 override, which becomes its DIMLDRBLK; and the note's box is measured again
// from the bound note, since files from R2010 on do not keep it. A recover read (`audit` given)
// audits each bound note first. With `among`, the stubs of every leader of the database, the
// entities of the blocks are looked at only there. A leader whose step fails stays as read.
void odDbLeadersRestoreAfterRead(OdDbDatabase* db, int version, OdDbAuditInfo* audit = nullptr,
                                 const OdDbStubSet* among = nullptr);
