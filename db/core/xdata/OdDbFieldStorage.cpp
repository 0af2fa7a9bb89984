// Fields stored with an object: in the dictionary "ACAD_FIELD" of its extension dictionary once
// the object has an id, in memory before. A field object keeps its child fields in its own list.
#include <utility>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Attaches fields to an object, finds them by name and removes them, choosing the storage by the
// object's state. With m_pStub set, the fields are entries of a dictionary inside the extension
// dictionary; without it, they sit in an InMemoryFields object held by the record. An object that
// has a child field list takes fields into that list instead, and the name is not used. When an
// object gets its id, moveFieldsIntoDatabase carries the in-memory entries over into the
// dictionary.
const OdChar kFieldDictionaryName[] = u"ACAD_FIELD";

// One field of an object without id: the field's id when it has one, else the field itself.
struct FieldContainer {
  OdDbObjectId id;
  OdDbObjectPtr field;

  // The mode matters only for a field known by id; a field held directly is returned as it is.
  OdDbObjectPtr open(OdDb::OpenMode mode) const {
    return id.isNull() ? field : id.openObject(mode);
  }
  // A field held directly is asked for its id at each call, so an id it received after being
  // stored is seen. The answer is null while it has none.
  OdDbObjectId fieldId() const {
    if (!id.isNull()) return id;
    return field ? field->impl()->objectId() : OdDbObjectId();
  }
};

// The in-memory dictionary of an object without id. Its only entry is "ACAD_FIELD", made with
// the first field; the field entries keep the order in which they came.
class InMemoryFields : public OdRxObject {
 public:
  // Set by setField and cleared when the last field goes; ownsFieldDictionary and
  // moveFieldsIntoDatabase go by this flag.
  bool hasFieldDictionary = false;
  // Names are unique because setField looks for an existing entry before it appends.
  std::vector<std::pair<OdString, FieldContainer>> fields;

  // The pointer leads into the vector, so it must not be kept across an insertion or removal.
  FieldContainer* find(const OdString& name) {
    for (auto& [key, container] : fields)
      if (key == name) return &container;
    return nullptr;
  }
};

// Null when the record holds no in-memory fields, as the cast passes a null pointer through.
InMemoryFields* inMemoryFields(const OdDbObjectImpl* record) {
  return dynamic_cast<InMemoryFields*>(record->rare().m_pFieldsDictionary.get());
}

// The field dictionary of a resident object, made (with the extension dictionary) when asked.
OdDbObjectId fieldDictionaryOf(OdDbObject* object, bool create) {
  OdDbObjectImpl* record = object->impl();
  // An erased extension dictionary counts as missing: a lookup ends with a null id, while a store
  // makes a new one.
  if (record->rare().m_xDictionaryId.isErased()) {
    if (!create) return OdDbObjectId();
    record->createExtensionDictionary(object);
  }
  // The id is read again because the extension dictionary may just have been made. Only the
  // creating path needs write access, as it may add an entry.
  OdDbObjectPtr xdict =
      record->rare().m_xDictionaryId.openObject(create ? OdDb::kForWrite : OdDb::kForRead);
  OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get());
  if (!entries) return OdDbObjectId();
  const OdDbObjectId existing = entries->findIdByName(kFieldDictionaryName);
  // An erased field dictionary is not handed out either; when creating, a new one is stored under
  // the same name.
  if (!existing.isErased() || !create) return existing.isErased() ? OdDbObjectId() : existing;
  // The field dictionary owns its fields hard: they go with it.
  OdDbObjectPtr dictionary = OdDbCore::newObjectOfClass(u"AcDbDictionary");
  OdDbCore::asDictionary(dictionary.get())->setOwnsEntriesHard(true);
  return entries->storeEntry(kFieldDictionaryName, dictionary.get());
}

// Makes both dictionaries when they are missing, so the first field needs no preparation by the
// caller.
void storeInFieldDictionary(OdDbObject* object, const OdString& name, OdDbObject* field) {
  OdDbObjectPtr dictionary = fieldDictionaryOf(object, true).openObject(OdDb::kForWrite);
  OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  if (!entries) throw OdError(eNotInitializedYet);
  entries->storeEntry(name, field);
}
}  // namespace

// Null for an object without id even if it holds fields in memory; ownsFieldDictionary covers both
// states.
OdDbObjectId OdDbObject::fieldDictionaryId() const {
  assertReadEnabled();
  if (!m_pImpl->m_pStub) return OdDbObjectId();
  // Dropping const is acceptable here because passing false rules out the creating path, the only
  // one that changes the object.
  return fieldDictionaryOf(const_cast<OdDbObject*>(this), false);
}

OdDbObjectPtr OdDbObject::openFieldDictionary(OdDb::OpenMode mode) const {
  const OdDbObjectId id = fieldDictionaryId();
  return id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
}

bool OdDbObject::ownsFieldDictionary() const {
  assertReadEnabled();
  if (m_pImpl->m_pStub) return !fieldDictionaryId().isNull();
  const InMemoryFields* fields = inMemoryFields(m_pImpl);
  return fields && fields->hasFieldDictionary;
}

// A null id does not prove that the field is absent: a field held in memory may have no id yet.
// openFieldByName still returns such a field.
OdDbObjectId OdDbObject::fieldByName(const OdString& name) const {
  assertReadEnabled();
  if (!m_pImpl->m_pStub) {
    InMemoryFields* fields = inMemoryFields(m_pImpl);
    const FieldContainer* container = fields ? fields->find(name) : nullptr;
    return container ? container->fieldId() : OdDbObjectId();
  }
  OdDbObjectPtr dictionary = openFieldDictionary(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  return entries ? entries->findIdByName(name) : OdDbObjectId();
}

OdDbObjectPtr OdDbObject::openFieldByName(const OdString& name, OdDb::OpenMode mode) const {
  assertReadEnabled();
  if (!m_pImpl->m_pStub) {
    // The in-memory entry is opened directly instead of through fieldByName, which could give only
    // a null id for a field not yet in a database.
    InMemoryFields* fields = inMemoryFields(m_pImpl);
    const FieldContainer* container = fields ? fields->find(name) : nullptr;
    return container ? container->open(mode) : OdDbObjectPtr();
  }
  const OdDbObjectId id = fieldByName(name);
  return id.isNull() ? OdDbObjectPtr() : id.openObject(mode);
}

// Stores or replaces the field under the name and returns its id, which is null while the field
// has none. The object must already have a database, even if it has no id itself.
OdDbObjectId OdDbObject::setField(const OdString& name, OdDbObject* field) {
  assertWriteAndRecordUndo(this);
  OdDbDatabase* db = m_pImpl->database();
  if (!db) throw OdError(eNoDatabase);
  if (!field) throw OdError(eInvalidInput);
  OdDbObjectImpl* fieldRecord = field->impl();
  // The field belongs to the database of the object it is attached to.
  if (m_pImpl->m_pStub && !fieldRecord->m_pStub && !fieldRecord->database())
    fieldRecord->setDatabase(db);

  if (OdDbChildFieldList* children = odDbChildFieldList(this)) {
    field->assertReadEnabled();
    // A new field is added to the database before its id is read below, with this object as its
    // owner.
    if (!fieldRecord->m_pStub && m_pImpl->m_pStub) {
      if (OdDbDatabaseLink* services = m_pImpl->link())
        services->addObject(field, m_pImpl->objectId());
    }
    const OdDbObjectId childId = fieldRecord->objectId();
    children->appendChildField(childId);
    if (!childId.isNull()) field->assignOwner(m_pImpl->objectId());
    return childId;
  }

  if (m_pImpl->m_pStub) {
    storeInFieldDictionary(this, name, field);
    // Read after the store, so that an id the field gains by being stored is the one returned.
    return fieldRecord->objectId();
  }

  InMemoryFields* fields = inMemoryFields(m_pImpl);
  if (!fields) {
    OdSmartPtr<InMemoryFields> made = OdRxObjectImpl<InMemoryFields>::createObject();
    // The record shares ownership from here on, which keeps the raw pointer valid after the local
    // smart pointer is gone.
    m_pImpl->rareForWrite().m_pFieldsDictionary = OdRxObjectPtr(made.get());
    fields = made.get();
  }
  fields->hasFieldDictionary = true;
  FieldContainer container;
  // The id is preferred to the pointer, so a field that has one is opened through it with the
  // requested mode.
  if (fieldRecord->m_pStub)
    container.id = fieldRecord->objectId();
  else
    container.field = OdDbObjectPtr(field);
  // Replacing happens in place: with A and B stored, setting A again leaves A first.
  if (FieldContainer* existing = fields->find(name))
    *existing = container;
  else
    fields->fields.emplace_back(name, container);
  return fieldRecord->objectId();
}

// Returns the id of the removed field. For an object without id, null can mean either that the
// name was not found or that the removed field had no id.
OdDbObjectId OdDbObject::removeField(const OdString& name) {
  assertWriteAndRecordUndo(this);
  if (!m_pImpl->m_pStub) {
    // An object without id keeps its fields in memory: the entry simply goes.
    InMemoryFields* fields = inMemoryFields(m_pImpl);
    if (!fields) return OdDbObjectId();
    for (auto it = fields->fields.begin(); it != fields->fields.end(); ++it) {
      if (it->first != name) continue;
      // Taken before the erase, which destroys the container.
      const OdDbObjectId id = it->second.fieldId();
      fields->fields.erase(it);
      // The emptied container stays with the record, and a later setField uses it again.
      if (fields->fields.empty()) fields->hasFieldDictionary = false;
      return id;
    }
    return OdDbObjectId();
  }
  // With an id, the name is only a way to the field id; the other overload does the removal and
  // the clearing up.
  const OdDbObjectId id = fieldByName(name);
  if (!id.isNull()) removeField(id);
  return id;
}

// Nothing to remove is not an error: only a null id is refused, and a missing dictionary gives
// eOk.
OdResult OdDbObject::removeField(const OdDbObjectId& fieldId) {
  assertWriteAndRecordUndo(this);
  if (fieldId.isNull()) return eInvalidInput;
  if (OdDbChildFieldList* children = odDbChildFieldList(this)) {
    OdDbObjectPtr child = fieldId.openObject(OdDb::kForWrite);
    // The child loses its owner before it leaves the list. If it cannot be opened, its id is still
    // taken out.
    if (child) child->assignOwner(OdDbObjectId());
    children->removeChildField(fieldId);
    return eOk;
  }
  const OdDbObjectId dictionaryId = fieldDictionaryId();
  if (dictionaryId.isNull()) return eOk;
  OdDbObjectPtr dictionary = dictionaryId.openObject(OdDb::kForWrite);
  OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  if (!entries) return eOk;
  entries->removeEntry(fieldId);
  // Counted after the removal, so taking out the last field also removes the dictionary's own
  // entry.
  if (entries->numEntries() == 0) {
    // An emptied field dictionary leaves the extension dictionary.
    OdDbObjectPtr xdict = m_pImpl->rare().m_xDictionaryId.openObject(OdDb::kForWrite);
    if (OdDbEntryDictionary* xdictEntries = odDbEntryDictionary(xdict.get()))
      xdictEntries->removeEntry(dictionaryId);
  }
  return eOk;
}

// Call this once the object has its id: the in-memory slot is emptied before m_pStub is tested.
void OdDbObjectImpl::moveFieldsIntoDatabase(OdDbObject* object) {
  // This reference keeps the container alive while its entries are moved, since the record lets go
  // of it on the next line.
  OdRxObjectPtr held = rare().m_pFieldsDictionary;
  if (OdDbObjectRareFields* rare = rareIfAny()) rare->m_pFieldsDictionary.release();
  InMemoryFields* fields = dynamic_cast<InMemoryFields*>(held.get());
  if (!fields || !fields->hasFieldDictionary || !m_pStub) return;
  createExtensionDictionary(object);
  // Made before the loop, so the entries below find the dictionary in place.
  fieldDictionaryOf(object, true);
  // The entries are stored in the order they were added; one whose field does not open is passed
  // over.
  for (const auto& [name, container] : fields->fields) {
    OdDbObjectPtr field = container.open(OdDb::kForWrite);
    if (field) storeInFieldDictionary(object, name, field.get());
  }
}
