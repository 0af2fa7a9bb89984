// Annotative objects saved for a version without annotation scaling, and built back when such a
// file is read. A save either puts the object onto the per-scale layer of one scale or, with
// SAVEFIDELITY on and several scales, replaces it by a reference of an anonymous block that
// holds one copy a scale, each on its scale's layer ("<layer> @ <n>"), and lists what it
// decomposed in the database's recompose list ("ACDB_RECOMPOSE_DATA" once saved).
//
// The per-scale records that travel are the filed ones (the extension dictionary's
// "AcDbContextDataManager" / "ACDB_ANNOTATIONSCALES" entries): they are what a file holds, and an
// object takes them into memory when it is drawn.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/entities/OdDbContextDataRecord.h"

class OdDbBlockReference;
class OdDbDictionary;
class OdDbEntity;

// The filed records' dictionary of the object ("ACDB_ANNOTATIONSCALES" under its extension
// dictionary's "AcDbContextDataManager"), or null.
OdSmartPtr<OdDbDictionary> odDbFiledScaleRecordsDictionary(const OdDbObject* object,
                                                           OdDb::OpenMode mode);
// Takes the entity's filed records into its in-memory records when it holds no annotation-scale
// records in memory yet (records that stand for no scale of the drawing are passed over).
void odDbTakeFiledRecordsIntoMemory(OdDbEntity* entity);
// Leaves the entity with the one record of that scale list entry, marked default, in memory and
// among its filed records (the others are erased).
void odDbKeepOnlyScaleRecord(OdDbEntity* entity, const OdDbObjectId& scaleEntryId);

// A per-scale copy of a reference keeps its attributes as they are at that scale: each takes
// its record of the scale (from its default record's size), which becomes its only record; a
// multi-line attribute is marked "AcadMAttdefInAnnoBlockDecomposition" and listed for
// recomposition.
void odDecomposeAttributesForScale(OdDbBlockReference* copy, const OdDbObjectId& scaleEntryId);

// The scale list entry a per-scale layer stands for (its "ASDK_XREC_ANNO_SCALE_INFO" xrecord),
// and in `formerLayer`, when asked, the layer its objects had before; null when the layer holds
// none. An entry that is no xrecord raises OdError_NotThatKindOfClass; a layer whose scale is
// null is un-erased.
OdDbObjectId odReadAnnoScaleInfo(const OdDbObjectId& layerId, OdDbObjectId* formerLayer);

void odDbAttachAnnotativeSave();
void odDbDetachAnnotativeSave();
