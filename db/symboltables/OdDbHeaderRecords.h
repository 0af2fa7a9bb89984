// The header setters' questions about this library's records, answered for the core
// (OdDbHeaderRecordsPE), attached to the database class with the layout manager's classes.
#pragma once

void odDbAttachHeaderRecords();
void odDbDetachHeaderRecords();
