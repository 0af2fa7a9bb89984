// The database's undo entry points. Undo is recorded from the first step, mark or group on:
// each step keeps the objects it changes as they were before, to be put back by an undo.
// Steps, marks and groups are taken outside transactions only.
#pragma once

class OdDbDatabase;

void odDbBeginUndoStep(OdDbDatabase* database);
// Marks set outside groups (0 before any undo step).
int odDbUndoMarkCount(const OdDbDatabase* database);
// Puts back the newest step that changed something; nothing inside a transaction. Raises 290
// "Undo operation is not available" when there is nothing to undo.
void odDbUndoLastStep(OdDbDatabase* database);
// Puts back what the last undo replaced; nothing inside a transaction or without an undo.
void odDbRedoLastStep(OdDbDatabase* database);
// The changes between opening and closing a group are one step.
void odDbSetUndoGroup(OdDbDatabase* database, bool open);
void odDbSetUndoMark(OdDbDatabase* database);
