// What the database core asks of the containers of other subsystems.
//
// The core makes and looks up the standard tables, records and dictionaries of a drawing, but
// their classes live in the libraries above it (symbol tables, dictionaries, records). Those
// classes implement these small interfaces as well, so the core reaches them through an opened
// object without knowing the concrete class: odDbRecordTable(object) and friends answer the
// interface of an object, or null.
#pragma once

#include <utility>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdString.h"

// A symbol table: records by caseless name.
class OdDbRecordTable {
 public:
  // Records that a table holds apart from its named ones.
  enum Special { kModelSpace = 0, kPaperSpace = 1, kByLayer = 2, kByBlock = 3 };

  virtual ~OdDbRecordTable() = default;
  // The record of that name, or the null id (erased records only when asked).
  virtual OdDbObjectId recordId(const OdString& name, bool includeErased = false) const = 0;
  // True when `id` is one of the table's records.
  virtual bool hasRecord(const OdDbObjectId& id) const = 0;
  // Makes the record resident with the table as owner and enters it under its name; needs the
  // table open for write.
  virtual OdDbObjectId addRecord(OdDbObject* record) = 0;
  // The records in table order.
  virtual std::vector<OdDbObjectId> recordIds(bool skipErased = true) const = 0;
  // The records (erased ones too) from the table's place `from` on, in table order, and in `from`
  // the place after the last: a reader that took the records before `from` takes only those
  // added since. Where the table holds fewer places than `from` (read afresh), all of them.
  virtual std::vector<OdDbObjectId> recordIdsFrom(std::size_t& from) const {
    std::vector<OdDbObjectId> ids = recordIds(false);
    if (from > ids.size()) from = 0;
    ids.erase(ids.begin(), ids.begin() + std::ptrdiff_t(from));
    from += ids.size();
    return ids;
  }
  // A record held apart (model and paper space of the block table, ByLayer and ByBlock of the
  // linetype table); the null id for tables without one.
  virtual OdDbObjectId specialRecordId(Special /*which*/) const { return OdDbObjectId(); }
};

// A symbol-table record: its name.
class OdDbNamedRecord {
 public:
  virtual ~OdDbNamedRecord() = default;
  virtual OdString recordName() const = 0;
  virtual void setRecordName(const OdString& name) = 0;
  // Whether the record comes from an external reference (read check), and its change (write
  // check); records that cannot be dependent answer false and ignore the change.
  virtual bool isXrefDependentRecord() const { return false; }
  virtual void setXrefDependentRecord(bool /*dependent*/) {}
};

// A block record: the entities it owns.
class OdDbEntityBlock {
 public:
  virtual ~OdDbEntityBlock() = default;
  // Makes `entity` resident with the block as owner and appends it (write check).
  virtual OdDbObjectId appendEntity(OdDbObject* entity) = 0;
};

// A dictionary: entries by name, in the order they were added.
class OdDbEntryDictionary {
 public:
  virtual ~OdDbEntryDictionary() = default;
  virtual OdUInt32 numEntries() const = 0;
  // The entry's id, or the null id.
  virtual OdDbObjectId findIdByName(const OdString& name) const = 0;
  // The name under which `id` is held, or an empty text.
  virtual OdString nameOfId(const OdDbObjectId& id) const = 0;
  virtual bool hasEntry(const OdDbObjectId& id) const = 0;
  // Makes `object` resident with the dictionary as owner when it has no id (138 when the
  // dictionary has no database) and enters it under the name, replacing an entry of that name.
  virtual OdDbObjectId storeEntry(const OdString& name, OdDbObject* object) = 0;
  // The entries in the order they were added.
  virtual std::vector<std::pair<OdString, OdDbObjectId>> entries() const = 0;
  // The same without those whose objects are erased, as the dictionary's own walk gives them.
  std::vector<std::pair<OdString, OdDbObjectId>> entriesNotErased() const {
    std::vector<std::pair<OdString, OdDbObjectId>> kept = entries();
    std::erase_if(kept, [](const auto& entry) { return entry.second.isErased(); });
    return kept;
  }
  // Dictionaries with a default entry store it here (no write check); others ignore it.
  virtual void setDefaultEntryId(const OdDbObjectId& /*id*/) {}
  virtual OdDbObjectId defaultEntryId() const { return OdDbObjectId(); }
  // Removes the entry holding `id` (write check); nothing when none does.
  virtual void removeEntry(const OdDbObjectId& id) = 0;
  // Whether the dictionary owns its entries hard (write check).
  virtual void setOwnsEntriesHard(bool hard) = 0;
};

// A field: the object whose own fields are its child fields, kept in its list rather than in a
// field dictionary (write check).
class OdDbChildFieldList {
 public:
  virtual ~OdDbChildFieldList() = default;
  virtual void appendChildField(const OdDbObjectId& id) = 0;
  virtual bool removeChildField(const OdDbObjectId& id) = 0;
};

// A header variable kept as a named entry of "AcDbVariableDictionary": its value as text.
class OdDbVariableEntry {
 public:
  virtual ~OdDbVariableEntry() = default;
  virtual OdString variableText() const = 0;
};

class OdDbDatabase;
// The text of the header variable `name` kept in the database's "AcDbVariableDictionary"
// ("OLEFRAME", "POLYDISPLAY", ...); empty when the dictionary or the entry is missing.
OdString odDbVariableDictionaryText(OdDbDatabase* db, const OdString& name);

// A block record that a layout draws (model and paper space): the layout's id, or null.
class OdDbLayoutBlock {
 public:
  virtual ~OdDbLayoutBlock() = default;
  virtual OdDbObjectId layoutObjectId() const = 0;
};

// An entry of the scale list ("ACAD_SCALELIST"): the name its annotation scale goes by.
class OdDbScaleEntry {
 public:
  virtual ~OdDbScaleEntry() = default;
  virtual OdString scaleEntryName() const = 0;
};

// A layout: the overall viewport of its paper space (the first of its viewports), or null.
class OdDbLayoutViewports {
 public:
  virtual ~OdDbLayoutViewports() = default;
  virtual OdDbObjectId overallViewportObjectId() const = 0;
};

// A text style record: the height text last took with it (DXF group 42), which TEXTSIZE and
// TEXTSTYLE keep in step with the header. The getter checks read access, the setter write access
// (recording the record's undo).
class OdDbTextHeightRecord {
 public:
  virtual ~OdDbTextHeightRecord() = default;
  virtual double lastHeightUsed() const = 0;
  virtual void setLastHeightUsed(double height) = 0;
};

// Asked for on every table, record and dictionary lookup: cross casts remembered per class.
inline OdDbRecordTable* odDbRecordTable(OdDbObject* object) {
  return odCachedCrossCast<OdDbRecordTable>(object);
}
inline OdDbNamedRecord* odDbNamedRecord(OdDbObject* object) {
  return odCachedCrossCast<OdDbNamedRecord>(object);
}
inline OdDbEntryDictionary* odDbEntryDictionary(OdDbObject* object) {
  return odCachedCrossCast<OdDbEntryDictionary>(object);
}
inline OdDbEntityBlock* odDbEntityBlock(OdDbObject* object) {
  return dynamic_cast<OdDbEntityBlock*>(object);
}
inline OdDbChildFieldList* odDbChildFieldList(OdDbObject* object) {
  return dynamic_cast<OdDbChildFieldList*>(object);
}
inline const OdDbVariableEntry* odDbVariableEntry(const OdDbObject* object) {
  return dynamic_cast<const OdDbVariableEntry*>(object);
}
inline const OdDbLayoutBlock* odDbLayoutBlock(const OdDbObject* object) {
  return dynamic_cast<const OdDbLayoutBlock*>(object);
}
inline const OdDbScaleEntry* odDbScaleEntry(const OdDbObject* object) {
  return dynamic_cast<const OdDbScaleEntry*>(object);
}
inline OdDbTextHeightRecord* odDbTextHeightRecord(OdDbObject* object) {
  return dynamic_cast<OdDbTextHeightRecord*>(object);
}
inline const OdDbLayoutViewports* odDbLayoutViewports(const OdDbObject* object) {
  return dynamic_cast<const OdDbLayoutViewports*>(object);
}
