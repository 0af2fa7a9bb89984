// A text made of child fields keeps its shown text and checksum current when it is closed after
// a change, and tells the object that shows it, which then takes the new text on its own close.
#include <algorithm>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/fields/OdDbFieldList.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kChecksumKey = u"ACFD_FIELDTEXT_CHECKSUM";
const OdChar* const kFieldListKey = u"ACAD_FIELDLIST";

// The object that holds the field's "ACAD_FIELD" dictionary: the owner of the extension
// dictionary above it, or the extension dictionary itself when that has no owner.
OdDbObjectPtr fieldHolderFor(const OdDbObjectId& fieldOwner) {
  const OdDbObjectPtr owner = fieldOwner.openObject(OdDb::kForRead);
  if (OdDbDictionary::cast(owner.get()).isNull()) return OdDbObjectPtr();
  const OdDbObjectId extensionId = owner->owningObjectId();
  const OdDbObjectPtr extension = extensionId.openObject(OdDb::kForRead);
  if (extension.isNull()) return OdDbObjectPtr();
  const OdDbObjectId holderId = extension->owningObjectId();
  return (holderId.isNull() ? extensionId : holderId).openObject(OdDb::kForWrite);
}

// The drawing's field list (made when missing) takes the id of a field new to the drawing.
void addToFieldList(OdDbDatabase* database, const OdDbObjectId& fieldId) {
  OdDbObjectPtr root = database->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
  OdDbDictionary* dictionary = OdDbDictionary::cast(root.get()).get();
  if (!dictionary) return;
  OdDbObjectId listId = dictionary->getAt(kFieldListKey);
  if (listId.isNullOrErased()) {
    OdDbFieldListPtr created = OdDbFieldList::createObject();
    listId = dictionary->setAt(kFieldListKey, created.get());
  }
  OdDbObjectPtr listObject = listId.openObject(OdDb::kForWrite);
  if (OdDbFieldList* list = OdDbFieldList::cast(listObject.get()).get()) list->addFieldId(fieldId);
}
}  // namespace

double odFieldTextChecksum(const OdString& text) {
  double sum = 0.0;
  for (int i = 0; i < text.getLength(); ++i) sum += double(i + 1) * double(text[i]);
  return sum;
}

void OdDbField::closeHook() {
  OdDbObject::closeHook();
  const OdDbDatabase* database = hostDatabase();
  if ((database && database->isBeingLoaded()) || isUndoing() || !isModified() || isMarkedErased())
    return;
  // A close runs where nothing may throw (the last reference going): a field whose children
  // cannot be read keeps the text it had.
  try {
    if (database && isNewObject()) addToFieldList(const_cast<OdDbDatabase*>(database), selfId());
    if (!isTextFieldWithChildren()) return;
    const OdString shown = composeFieldCode(2);
    OdDbFieldImpl* impl = static_cast<OdDbFieldImpl*>(OdDbObjectImpl::getImpl(this));
    impl->m_valueString = shown;
    impl->m_value = OdValue(shown);
    impl->m_fieldState = 8;
    const OdValue checksum(odFieldTextChecksum(shown));
    auto& data = impl->m_data;
    const auto entry = std::find_if(data.begin(), data.end(),
                                    [](const auto& item) { return item.first == kChecksumKey; });
    if (entry != data.end())
      entry->second = checksum;
    else
      data.emplace_back(OdString(kChecksumKey), checksum);
    const OdDbObjectPtr holder = fieldHolderFor(owningObjectId());
    if (!holder.isNull() && OdString(holder->isA()->name()) != OdString(u"AcDbMLeader"))
      holder->assertWriteEnabled();
  } catch (const OdError&) {
  }
}
