// Loading the drawing an external-reference block attaches, when the block is first drawn.
#pragma once

#include <vector>
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdResult.h"

class OdDbDatabase;

// The deepest chain of drawings attached inside one another that is loaded; a reference below
// it is not loaded (load failed, named to the host).
constexpr int kOdDbXrefNestingLimit = 16;

// Finds the block's drawing the way the host finds any file a drawing names (hint "xref
// drawing": "\" read as "/", the host drawing's folder and the search places, names matched
// without case, regular files only), reads it through the host services, merges its symbols
// into the drawing at the top of the chain as that drawing's dependent records (the steps of
// OdDbXrefMerge.h, in one transaction, told to the event object's reactors) and binds it to
// the block, whose entity iteration then walks the drawing's model space. Nested references of
// that drawing load in their turn when drawn, each found from its own drawing's folder.
// Answers 0 when loaded (or bound already), 122 without database, 57 when the file is not
// found ("file not found" set), the read's error when it cannot be read ("load failed" set). A
// file already open further up the chain of attachments is not read again: the block is cut
// as circular and draws nothing. Each reference left undrawn is named to the host once
// (odDbReportXrefNotDrawn).
OdResult odXrefLoad(OdDbBlockTableRecord* record);

// The drawing's external-reference and overlay blocks, opened for read, in table order; none
// without database.
std::vector<OdDbBlockTableRecordPtr> odXrefBlocksOf(OdDbDatabase* database);

// Loads every external reference that a block reference of the drawing inserts and, in turn,
// those of each drawing loaded, as drawing them would: the records they merge into the host
// are all there before anything is drawn (a layer to switch off by name, say).
void odXrefLoadInserted(OdDbDatabase* database);

// Attaches (detaches) the block record's external-reference state for undo
// (OdDbXrefBlockStatePE, OdDbXrefBlockStateRestore.cpp).
void odDbAttachXrefBlockStateRestore();
void odDbDetachXrefBlockStateRestore();
