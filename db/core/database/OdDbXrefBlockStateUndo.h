// The external-reference state of a block record put back by undo (opcode 5): its record flags,
// its second flag word and the external drawing it holds; with a drawing, the host block that
// references it and the drawing's id map (OdDbXrefMapUndo.h).
#pragma once

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbObjectId;

// Records the present state of block record `block` of `db` (5). The drawing it holds is kept
// alive by the undo step for as long as the record names it.
void odRecordBlockXrefStateUndo(OdDbDatabase* db, const OdDbObjectId& block);
// The replay of 5 (after the opcode is read): the present state recorded for redo, then the
// recorded one stored back.
void odDbReplayBlockXrefStateUndo(OdDbDatabase* db, OdDbDwgFiler* record);
