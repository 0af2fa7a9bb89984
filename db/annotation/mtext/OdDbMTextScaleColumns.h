// Annotative multiline text and its per-scale records: a file of the newest versions keeps the
// column settings of the text in its default per-scale record, not in the text itself.
#pragma once

class OdDbObject;

// After a read: the per-scale records are put in order (one default record for the current
// scale; a DXF file, `format` 1, or a duplicate makes the text take that record's values), then
// the text takes its column settings from its default record. Nothing without records.
void odMTextSyncScaleRecordsAfterLoad(OdDbObject* object, int format);

// Before a save: an annotative text's column settings go into its default per-scale record.
void odMTextStoreColumnsInDefaultRecord(OdDbObject* object);
