// What the database asks of the libraries above it: reading a drawing and the default content
// of a new drawing. Both need the concrete classes of tables, entities and objects, which the
// core does not know; the read-path library attaches one implementation of each to the
// database class at module start. A database asked for them while none is attached raises
// 255 "Not initialized yet": a program without the read path cannot pretend to have read.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdRxObject.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdStreamBuf;

class OdDbDatabaseReadPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbDatabaseReadPE);

 public:
  virtual void readFromStream(OdDbDatabase* db, OdStreamBuf* stream, bool partialLoad,
                              OdDbAuditInfo* auditInfo, const OdString& password,
                              bool allowCodePageConversion) = 0;
  // 0, and nothing done, when no loader is attached to the database.
  virtual OdResult readDwgFileContents(OdDbDatabase* db) = 0;
};

class OdDbDefaultContentPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbDefaultContentPE);

 public:
  // Tables, standard records, dictionaries, layouts and scales of a new (or loading) drawing.
  virtual void createDefaultContent(OdDbDatabase* db, int measurement) = 0;
  // A new, non-resident multiline style "Standard" with its two elements.
  virtual OdDbObjectPtr createStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId) = 0;
  // Fills an empty "ACAD_SCALELIST" with the default scales (made when missing).
  virtual void fillDefaultScaleList(OdDbDatabase* db) = 0;
  virtual void createDefaultMaterials(OdDbDatabase* db) = 0;
  virtual void ensureVisualStyleDictionary(OdDbDatabase* db) = 0;
  // The description text of a linetype record.
  virtual void setLinetypeComments(OdDbObject* record, const OdString& text) = 0;
  // The object context manager of a new database with its annotation-scale collections.
  virtual OdRxObjectPtr createObjectContextManager(OdDbDatabase* db) = 0;
  // The scale of "ACDB_ANNOTATIONSCALES" named `name`, else "1:1", else the first; it becomes
  // the collection's current scale. Null when none.
  virtual OdRxObjectPtr pickAnnotationScale(OdDbDatabase* db, const OdString& name) = 0;
};

// A layout switch put back by undo (the database's record of it is replayed in the core; the
// layouts and the sheet block it changes are the layout library's, which attaches this at module
// start).
class OdDbLayoutSwitchPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbLayoutSwitchPE);

 public:
  // Makes `layout` current again through the layout switch, which records the switch it undoes
  // (the redo); a `sheetBlock` that is not null becomes the sheet again when `layout` is the model
  // layout. `switchedTo` is the layout the undone switch made current: when the objects put back
  // before this (the block table's sheet block) made `layout` current already, the way back to
  // `switchedTo` is recorded all the same, or a redo would leave that switch out.
  virtual void restoreLayout(OdDbDatabase* db, const OdDbObjectId& layout,
                             const OdDbObjectId& sheetBlock, const OdDbObjectId& switchedTo) = 0;
  // Tells the layout manager's reactors that `layout` is current (the replay of the bracket a
  // switch records around itself).
  virtual void notifyCurrentLayoutChanged(OdDbDatabase* db, const OdDbObjectId& layout) = 0;
};

// The external-reference state of a block record that undo puts back (the records are the
// symbol-table library's, which attaches this at module start): its record flags, its second
// flag word and the external drawing it holds (reference counted by the record).
class OdDbXrefBlockStatePE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbXrefBlockStatePE);

 public:
  // False for an object that is no block record.
  virtual bool readState(const OdDbObject* block, OdUInt8& flags, OdUInt16& state,
                         OdDbDatabase*& external) = 0;
  // The block opened for write: what of the state the block's own undo does not put back.
  virtual void writeState(OdDbObject* block, OdUInt8 flags, OdUInt16 state,
                          OdDbDatabase* external) = 0;
};

// What header setters ask of records the core does not know (the symbol-table library attaches
// it at module start): the multileader style CMLEADERSTYLE names sets MLEADERSCALE and bounds
// it, and CANNOSCALE set while a floating viewport is current goes to that viewport.
class OdDbHeaderRecordsPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbHeaderRecordsPE);

 public:
  // False for an object that is not a multileader style; else its annotative flag and overall
  // scale.
  virtual bool mleaderStyleScale(const OdDbObject* style, bool& annotative,
                                 double& overallScale) = 0;
  // Gives a viewport entity the annotation scale; false for an object that is not one.
  virtual bool storeViewportAnnotationScale(OdDbObject* viewport, OdRxObject* scale) = 0;
  // The current viewport of a paper layout; null for an object that is not one.
  virtual OdDbObjectId currentViewportOfLayout(const OdDbObject* layout) = 0;
};

// The attached implementations; 255 "Not initialized yet" when none is attached.
OdDbDatabaseReadPE& odDbReadPath();
OdDbDefaultContentPE& odDbDefaultContent();
// Null when none is attached: for callers that can tell a database nothing was attached to.
OdDbDefaultContentPE* odDbDefaultContentIfAttached();
OdDbLayoutSwitchPE* odDbLayoutSwitchIfAttached();
OdDbHeaderRecordsPE* odDbHeaderRecordsIfAttached();
OdDbXrefBlockStatePE& odDbXrefBlockState();

void odDbRegisterDatabaseExtensionClasses();
void odDbUnregisterDatabaseExtensionClasses();
