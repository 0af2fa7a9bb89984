// Joining the line fields of a split multi-line attribute into the field of its multiline text.
// The split save gave each line the fields of its stretch of text, renumbered from 0, and kept
// the whole field aside under "MATT_ATTR_FIELDS". Joined again with the markers renumbered, the
// line fields either make up the kept field (no older program touched them: the kept one, with
// its evaluation state, comes back) or differ from it (an older program edited a line: the
// joined field wins, and the kept one is dropped).
#include "db/annotation/text/OdDbAttributeLoadFields.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kTextField = u"TEXT";
const OdChar* const kParkedFieldsKey = u"MATT_ATTR_FIELDS";

bool holdsField(const OdDbObject* object, const OdChar* name) {
  return object->ownsFieldDictionary() && object->fieldByName(name).isValid();
}

// The field stored under the name, open in the mode; null when there is none, and
// OdError_NotThatKindOfClass when the entry holds something else.
OdDbFieldPtr openField(const OdDbObject* object, const OdChar* name, OdDb::OpenMode mode) {
  if (!holdsField(object, name)) return OdDbFieldPtr();
  OdDbObjectPtr entry = object->openFieldByName(name, mode);
  if (entry.isNull()) return OdDbFieldPtr();
  OdDbFieldPtr field = OdDbField::cast(entry.get());
  if (field.isNull()) throw OdError_NotThatKindOfClass();
  return field;
}

OdString fieldIndexMarker(int index) {
  OdString marker;
  marker.format(u"%%<\\_FldIdx %d>%%", index);
  return marker;
}

// A line's code with its child markers moved up by `offset`; the highest first, so a marker
// already moved is never moved twice.
OdString renumbered(const OdString& code, int children, int offset) {
  OdString out = code;
  for (int k = children - 1; k >= 0; --k) out.replace(fieldIndexMarker(k), fieldIndexMarker(k + offset));
  return out;
}

// A split save writes the paragraph breaks of the kept field's code with a blank before them
// where the line ended in one; the lines joined again carry none.
OdString withoutBlankBeforeBreaks(OdString code) {
  while (code.replace(OdString(u" \\P"), OdString(u"\\P")) > 0) {
  }
  return code;
}
}  // namespace

void odDbAttributeRejoinLineFields(OdDbEntity* object, OdDbMText* mtext,
                                   const std::vector<OdDbObjectId>& secondaries,
                                   const OdString& firstLineText) {
  OdDbFieldPtr parked = openField(object, kParkedFieldsKey, OdDb::kForWrite);
  if (parked.isNull()) return;
  OdDbDictionaryPtr fields =
      OdDbDictionary::cast(object->openFieldDictionary(OdDb::kForWrite).get());
  if (fields.isNull()) throw OdError_NotThatKindOfClass();

  OdDbFieldPtr own = openField(object, kTextField, OdDb::kForWrite);
  OdDbFieldPtr joined = own;
  OdString code = joined.isNull() ? firstLineText : joined->fieldCode();
  int offset = joined.isNull() ? 0 : joined->countChildFields();
  for (const OdDbObjectId& id : secondaries) {
    OdDbObjectPtr lineObject = id.openObject(OdDb::kForRead);
    const OdDbText* line = OdDbText::cast(lineObject.get()).get();
    if (!line) throw OdError_NotThatKindOfClass();
    OdDbFieldPtr lineField = openField(line, kTextField, OdDb::kForWrite);
    code += u"\\P";
    if (lineField.isNull()) {
      code += line->fetchTextString();
      continue;
    }
    const int children = lineField->countChildFields();
    if (joined.isNull()) {
      code += lineField->fieldCode();
      joined = lineField;
    } else {
      code += renumbered(lineField->fieldCode(), children, offset);
      for (int i = 0; i < children; ++i)
        if (OdDbFieldPtr child = lineField->openChildAt(i, OdDb::kForWrite); !child.isNull())
          joined->setField(OdString(), child.get());
    }
    offset += children;
  }

  fields->removeEntryByName(kParkedFieldsKey);
  if (withoutBlankBeforeBreaks(parked->fieldCode()) != code) {
    // An older program changed a line: the joined field is what the drawing now says, and the
    // kept one goes.
    odFieldSetOptionRecursive(parked.get(), 63);
    parked->setErasedState(true);
    if (joined.isNull()) return;  // every line's field was typed over
    joined->assignFieldCode(code, 0x180);
    mtext->setField(kTextField, joined.get());
    if (own.isNull()) fields->storeEntry(kTextField, joined.get());
    return;
  }
  // Unchanged: the whole field comes back in place of the first line's, evaluated as that was.
  const OdInt32 options = own.isNull() ? 63 : own->evaluationOptions();
  own.release();
  joined.release();
  odFieldSetOptionRecursive(parked.get(), options);
  fields->storeEntry(kTextField, parked.get());
  mtext->setField(kTextField, parked.get());
}
