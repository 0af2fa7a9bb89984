/*
 * Copies a drawing's property xrecord into the database's summary information in one forward walk
 * over the record's chain. The entry function checks the marker, then handles codes 1 and 90
 * itself and passes the other text items to a helper that picks the setter by group code.
 * Everything gathers in a local object, assigned to the database only at the end.
 */
#include "db/io/OdDbDrawingPropertiesReader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {

const OdString* textOf(const OdResBuf* item) {
  return item ? std::get_if<OdString>(&item->value()) : nullptr;
}

// "key=value"; a slot without a key holds nothing.
void addKeyValueEntry(OdDbDatabaseSummaryInfo& info, const OdString& entry) {
  // Splits at the first equals sign, so "a=b=c" gives key "a" and value "b=c"; text without one
  // becomes a key with an empty value.
  const int equals = entry.find(u'=');
  const OdString key = equals < 0 ? entry : entry.left(equals);
  if (key.isEmpty()) return;
  info.addCustomEntry(key, equals < 0 ? OdString() : entry.mid(equals + 1));
}

void setByCode(OdDbDatabaseSummaryInfo& info, int code, const OdString& text) {
  switch (code) {
    case 2:
      info.setTitle(text);
      break;
    case 3:
      info.setSubject(text);
      break;
    case 4:
      info.setAuthor(text);
      break;
    case 6:
      info.setComments(text);
      break;
    case 7:
      info.setKeywords(text);
      break;
    case 8:
      info.setLastSavedBy(text);
      break;
    case 9:
      info.setRevisionNumber(text);
      break;
    default:
      if (code >= 300 && code <= 309) addKeyValueEntry(info, text);
      break;
  }
}

}  // namespace

void odReadDrawingProperties(OdDbDatabase* db) {
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  const auto* root = dynamic_cast<const OdDbDictionary*>(rootObject.get());
  if (!root) return;
  OdDbObjectPtr object = root->getAt(OdString(u"DWGPROPS")).openObject(OdDb::kForRead);
  // The cast of a null pointer is null, so a failed open and an object of another class both leave
  // here.
  const auto* record = dynamic_cast<const OdDbXrecord*>(object.get());
  if (!record) return;
  const OdResBufPtr chain = record->rbChain();
  const OdResBuf* item = chain.get();
  const OdString* cookie = textOf(item);
  if (!cookie || item->restype() != 1 || *cookie != OdString(u"DWGPROPS COOKIE")) return;
  OdDbDatabaseSummaryInfo info;
  for (item = item->next(); item; item = item->next()) {
    const int code = item->restype();
    if (code == 1) {
      if (const OdString* text = textOf(item)) info.setHyperlinkBase(*text);
      continue;
    }
    if (code == 90) {
      // A count not held as OdInt64 is taken as 0.
      const auto* count = std::get_if<OdInt64>(&item->value());
      // The pairs that follow, as many as the count says and the record holds.
      for (OdInt64 left = count ? *count : 0; left > 0 && item->next(); --left) {
        const OdResBuf* key = item->next();
        const OdResBuf* value = key->next();
        const OdString* keyText = textOf(key);
        // With a count of 3 but five items left, two pairs are added; the third key has no value,
        // so the loop stops.
        if (!keyText || !textOf(value)) break;
        info.addCustomEntry(*keyText, *textOf(value));
        // Stepping to the value makes the next item the following key.
        item = value;
      }
      break;  // the counted pairs end the record
    }
    if (const OdString* text = textOf(item)) setByCode(info, code, *text);
  }
  db->summaryInfo() = info;
}
