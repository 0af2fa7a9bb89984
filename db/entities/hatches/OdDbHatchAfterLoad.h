// The read's closing pass over the hatches of a drawing from an older file version.
#pragma once

class OdDbAuditInfo;
class OdDbDatabase;

// Gives every hatch of every block what a file before R2004 could only keep beside it (the
// gradient in the round-trip xrecord), and in files before R14, with the host's
// RestoreHatchFromBlkRef on, turns the block references that stand for hatches back into them. A
// hatch whose data is damaged is reported (audit line, or host warning without a report) and left
// as read; the other hatches are still converted.
void odDbHatchesConvertAfterLoad(OdDbDatabase* database, int version, OdDbAuditInfo* audit);
