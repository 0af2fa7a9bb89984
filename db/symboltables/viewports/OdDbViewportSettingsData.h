// The viewport classes' settings data (OdDbAbstractViewportData): a viewport entity answers
// from its fields and status bits, a viewport record through its accessors. The entity's
// setters open it for write for the call when it is open for read only; the record's store
// directly, so the caller opens it for write.
#pragma once

void odDbAttachViewportSettingsData();
void odDbDetachViewportSettingsData();
