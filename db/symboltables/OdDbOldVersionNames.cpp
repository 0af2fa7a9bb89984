/*
 * Renames symbol table records and dictionary keys to the rules of old file versions before a
 * save, and puts the previous names back after a load. The save side first marks xref blocks
 * across the tables, then renames records, then dictionary keys, and can store short/long name
 * pairs at the head of an object's round-trip xrecord. The load side finds those pairs, cuts them
 * out of the xrecord and applies them. Both sides use the same table list and dictionary walk. A
 * load error is caught per object and reported, while a save error passes to the caller.
 */
#include "db/symboltables/OdDbOldVersionNames.h"
#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <unordered_set>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "db/symboltables/SymbolNameCursor.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace OdDbOldNames {
namespace {
constexpr int kMaxCounterLength = 7;
constexpr OdChar kCounterDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

OdString upper(OdString text) {
  text.makeUpper();
  return text;
}

// The host's setting decides when the object's database has a host; only without a database or
// host does the general round-trip switch answer.
bool saveRoundTripOn(const OdDbObject* object) {
  OdDbDatabase* db = object->hostDatabase();
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  return host ? host->getSAVEROUNDTRIP() != 0 : OdDbRoundTrip::enabled(object);
}

bool isExtNames(const OdResBuf& item) {
  return item.restype() == 102 && item.getString().compare(kExtNames) == 0;
}

// The xrecord's data becomes `head` followed by what it held before.
void prependRoundTripItems(OdDbObject* object, const OdResBufPtr& head) {
  // The new group goes in front, so a search for the first EXTNAMES marker meets the newest names
  // before any older data. Without an xrecord to write to, nothing is stored and the caller is not
  // told.
  OdDbXrecordPtr xrecord;
  object->xdictEntryForWrite(xrecord, OdDbRoundTrip::kXrecordName);
  if (xrecord.isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(head.get());
  for (OdResBufPtr& old : OdDbRoundTrip::toList(xrecord->rbChain().get())) items.push_back(old);
  xrecord->setFromRbChain(OdDbRoundTrip::fromList(items).get());
}

// Stores what remains of the round-trip data (erasing the xrecord and an empty extension
// dictionary when nothing does).
void storeRemaining(OdDbObject* object, std::vector<OdResBufPtr>& items) {
  OdResBufPtr rest = items.empty() ? OdResBufPtr() : OdDbRoundTrip::fromList(items);
  OdDbRoundTrip::storeOrErase(object, rest.get());
}

// Each try starts again from `name`, so counters do not pile up: with "WALL" taken it tries
// "WALL0", then "WALL1". A null table leaves the name as it is. The search ends with the exception
// of counterText if all counters are used up.
OdString makeUniqueInTable(const OdDbSymbolTable* table, const OdString& name) {
  OdString candidate = name;
  for (OdUInt64 n = 0; table && table->containsName(candidate); ++n)
    candidate = withCounter(name, counterText(n));
  return candidate;
}

// Null when the owner cannot be opened or is not a symbol table; callers have to test for it.
OdDbSymbolTablePtr ownerTable(const OdDbObject* record, OdDb::OpenMode mode) {
  OdDbObjectPtr owner = record->owningObjectId().openObject(mode);
  return OdDbSymbolTable::cast(owner.get());
}

// The block and viewport tables are in the list too; callers that must leave them out compare ids
// themselves.
std::vector<OdDbObjectId> tableIds(OdDbDatabase* db) {
  return {db->idOfBlockTable(),    db->idOfLayerTable(),  db->idOfTextStyleTable(),
          db->idOfLinetypeTable(), db->idOfViewTable(),   db->idOfUCSTable(),
          db->idOfViewportTable(), db->idOfRegAppTable(), db->idOfDimStyleTable()};
}

// What the walks below learn of an object they only look at: whether the id names one (not
// erased), whether it is a dictionary, and its extension dictionary.
struct Look {
  bool named = false;
  bool dictionary = false;
  OdDbObjectId xdictionary;
};

// The look at an object in memory that stands for itself is taken where it lies, as an open
// for read would see it: the walks meet every table record and dictionary entry of a drawing,
// hundreds, and an open and close of each costs more than the look. Any other is opened.
Look lookAt(const OdDbObjectId& id) {
  Look look;
  const OdDbStub* stub = id.stub();
  // A placeholder or redirected stub does not stand for its own object, so its raw pointer is not
  // used and the id is opened instead.
  if (stub && !stub->hasFlag(OdDbStubFlags::kPlaceholderMask | OdDbStubFlags::kRedirected)) {
    if (const auto* object = static_cast<const OdDbObject*>(stub->objectRaw())) {
      if (id.isNullOrErased()) return look;
      look.named = true;
      look.dictionary = object->isKindOf(OdDbDictionary::desc());
      const OdDbObjectId& xdictionary = OdDbObjectImpl::getImpl(object)->rare().m_xDictionaryId;
      // An erased extension dictionary is left out here, while the opened path below hands on
      // whatever id the object has. Both are fine for dictionaryIds, which drops null and erased
      // ids when it takes them up.
      if (!xdictionary.isNullOrErased()) look.xdictionary = xdictionary;
      return look;
    }
  }
  OdDbObjectPtr opened = id.openObject();
  if (opened.isNull()) return look;
  look.named = true;
  look.dictionary = !OdDbDictionary::cast(opened.get()).isNull();
  look.xdictionary = opened->xdictionaryId();
  return look;
}

// Every dictionary reached from the named objects dictionary (entries that are dictionaries)
// and from the extension dictionaries of the records and of those dictionaries; each once.
std::vector<OdDbObjectId> dictionaryIds(OdDbDatabase* db) {
  std::vector<OdDbObjectId> found;
  std::set<OdDbObjectId> seen;
  // Works as a stack. Null, erased and repeated ids may be pushed freely, because they are
  // filtered when popped.
  std::vector<OdDbObjectId> pending{db->idOfNamedObjectsDictionary()};
  for (const OdDbObjectId& tableId : tableIds(db)) {
    OdDbObjectPtr tableObject = tableId.openObject();
    const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
    if (!table) continue;
    pending.push_back(table->xdictionaryId());
    for (const OdDbObjectId& id : table->recordIds(true))
      if (const Look record = lookAt(id); record.named) pending.push_back(record.xdictionary);
  }
  while (!pending.empty()) {
    const OdDbObjectId id = pending.back();
    pending.pop_back();
    // The `seen` set also ends the walk where dictionaries refer to each other in a circle.
    if (id.isNullOrErased() || !seen.insert(id).second) continue;
    OdDbObjectPtr opened = id.openObject();
    const OdDbDictionary* dictionary = OdDbDictionary::cast(opened.get()).get();
    if (!dictionary) continue;
    found.push_back(id);
    pending.push_back(dictionary->xdictionaryId());
    for (const auto& entry : dictionary->entries()) {
      const Look child = lookAt(entry.second);
      if (!child.named) continue;
      // A child dictionary is pushed itself and its extension dictionary follows on its own turn.
      // For any other object only the extension dictionary matters, and a null one is dropped when
      // popped.
      pending.push_back(child.dictionary ? entry.second : child.xdictionary);
    }
  }
  return found;
}

// With an audit the error becomes an audit line marked "Skipped"; otherwise the host is warned
// with "name: description". With neither an audit nor a host the error is dropped silently.
void report(OdDbDatabase* db, OdDbAuditInfo* audit, const OdDbObject* object,
            const OdError& error) {
  const OdString name = odDbGetObjectName(object);
  if (audit) {
    audit->printError(name, OdString(OdDbRoundTrip::kXrecordName), error.description(),
                      OdString(u"Skipped"));
    return;
  }
  if (OdDbHostAppServices* host = db->appServices()) {
    OdString text = name;
    text += u": ";
    text += error.description();
    host->warning(text);
  }
}
}  // namespace

OdString counterText(OdUInt64 n) {
  // `first` is the number of the first text of the current length and `span` how many texts have
  // that length. Thus 35 gives "Z"; 36 is the first of length two and gives "00"; 50 leaves 14
  // after subtracting 36 and gives "0E"; 1332 gives "000".
  OdUInt64 first = 0;
  OdUInt64 span = 36;
  for (int length = 1; length <= kMaxCounterLength; ++length, first += span, span *= 36) {
    if (n >= first + span) continue;
    OdUInt64 value = n - first;
    OdString text(u'0', length);
    for (int i = length - 1; i >= 0; --i, value /= 36) text.setAt(i, kCounterDigits[value % 36]);
    return text;
  }
  throw OdError(eOutOfRange);
}

OdString withCounter(const OdString& name, const OdString& counter) {
  // A name of 24 characters with "0" grows to 25, while one of 25 keeps its length and loses its
  // last character. A name longer than its counter therefore never grows past 25 characters, nor
  // past its own length if that is greater, so the limits set by shortenedName survive the
  // uniqueness search.
  if (name.length() + counter.length() < 26) return name + counter;
  if (name.length() <= counter.length()) return counter;
  return name.left(name.length() - counter.length()) + counter;
}

OdString shortenedName(const OdString& name, bool ownMark, const OdString* xrefBlockName,
                       bool xrefBlockMark) {
  const int bar = name.find(u'|');
  // No bar (-1) and a leading bar (0) both count as a plain name without an xref prefix.
  if (bar < 1) return name.left(ownMark ? 4 : 26);
  // A prefix of one to four characters is already as short as a marked one, so only the whole name
  // is cut.
  if (bar <= 4) return name.left(31);
  const OdString prefix =
      xrefBlockName ? xrefBlockName->left(xrefBlockMark ? 4 : 26) : name.left(4);
  // Prefix, bar and tail together stay within 31 characters. A prefix of 4 leaves room for 26 (4 +
  // 1 + 26 = 31) and one of 26 leaves 4. A prefix under 4 would leave more than 26, but the tail
  // is capped there.
  const int room = 30 - prefix.length();
  const OdString tail = name.mid(bar + 1).left(room <= 25 ? room : 26);
  return prefix + u"|" + tail;
}

OdString oldRulesName(const OdString& name, int codePage) {
  SymbolNameCursor cursor;
  cursor.init(name, codePage);
  return cursor.oldStyleName();
}

OdString oldDictionaryKey(const OdString& key) {
  // Keys of 27 to 31 characters keep their length; only a key of 32 or more drops to 26.
  OdString candidate = key.length() > 31 ? key.left(26) : key;
  candidate.makeUpper();
  candidate.replace(u' ', u'_');
  return candidate;
}

std::vector<std::pair<OdString, OdString>> oldDictionaryKeyPairs(
    const std::vector<OdString>& keys) {
  std::vector<std::pair<OdString, OdString>> pairs;
  std::set<std::u16string> chosen;
  for (const OdString& key : keys) {
    const OdString base = oldDictionaryKey(key);
    // The counter is decimal here, unlike counterText, and always overwrites. If "Wall type" comes
    // first it takes "WALL_TYPE"; a later "WALL_TYPE" then clashes and becomes "WALL_TYP0", and
    // after ten clashes the ending is "10". So a key already in the old form can still change, and
    // the order of `keys` decides who keeps the plain form.
    OdString candidate = base;
    for (int n = 0; chosen.count(std::u16string(candidate.view())) != 0; ++n) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%i", n);
      const OdString counter(digits);
      candidate = base.left(std::max(0, base.length() - counter.length())) + counter;
    }
    chosen.insert(std::u16string(candidate.view()));
    if (candidate.compare(key) != 0) pairs.emplace_back(candidate, key);
  }
  return pairs;
}

// ---- save half ----

void collectLongNamedXrefBlocks(const OdDbObject* tableObject, ShortenMarks& marks) {
  const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject).get();
  if (!table) return;
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr record = id.openObject();
    if (record.isNull()) continue;
    const OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(record.get());
    // The length is that of the whole name, prefix and bar included; 32 is the first length that
    // does not fit into 31 characters.
    if ((impl->flags() & OdDbSymbolTableRecordImpl::kXrefDependent) != 0 &&
        impl->name().length() >= 32 && !impl->m_xrefBlockId.isNull())
      marks.insert(impl->m_xrefBlockId);
  }
}

bool convertRecordForSaveVersion(OdDbObject* recordObject, int format, int version,
                                 const ShortenMarks& marks) {
  if (version > kLastOldNameVersion) return false;
  OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(recordObject).get();
  if (!record) return false;
  OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(record);
  const OdString longName = impl->name();

  // If the block cannot be opened, shortenedName gets a null name and takes the prefix from the
  // first four characters of the record's own name.
  OdString xrefName;
  bool haveXrefName = false;
  if (OdDbObjectPtr block = impl->m_xrefBlockId.openObject()) {
    if (const OdDbSymbolTableRecord* blockRecord = OdDbSymbolTableRecord::cast(block.get()).get()) {
      xrefName = OdDbSymbolTableRecordImpl::getImpl(blockRecord)->name();
      haveXrefName = true;
    }
  }
  OdDbDatabase* db = record->hostDatabase();
  const int codePage = db ? int(db->getDWGCODEPAGE()) : int(kOdSystemCodePage);
  // Shortening comes first and the character rules second, so "Site plan|Wall layer" of the
  // unmarked block "Site plan" passes the first step unchanged and then becomes
  // "SITE_PLAN|WALL_LAYER".
  OdString shortName = oldRulesName(
      shortenedName(longName, marks.count(record->selfId()) != 0,
                    haveXrefName ? &xrefName : nullptr, marks.count(impl->m_xrefBlockId) != 0),
      codePage);

  OdDbSymbolTablePtr table = ownerTable(record, OdDb::kForRead);
  // Where only the case changes, the search is skipped: a lookup that ignores case would find the
  // record itself and add a needless counter.
  if (shortName.compare(upper(longName)) != 0)
    shortName = makeUniqueInTable(table.get(), shortName);
  if (shortName.compare(longName) == 0) return false;
  try {
    record->setName(shortName);
  } catch (const OdError& error) {
    // The table may still refuse a name that skipped the search above, so a duplicate gets one
    // more search and one more try. Any other error, or a second refusal, goes to the caller.
    if (error.code() != eDuplicateRecordName) throw;
    shortName = makeUniqueInTable(table.get(), shortName);
    record->setName(shortName);
  }
  // The pair is written after the rename, because the short name may have changed in the retry.
  // The load side compares this stored name with the record's name and restores nothing if they
  // differ.
  if (format == OdDbRoundTrip::kDwg && version > 16 && saveRoundTripOn(record)) {
    OdResBufPtr head = OdResBuf::newRb(102, OdString(kExtNames));
    OdDbRoundTrip::append(head, OdResBuf::newRb(1, shortName));
    OdDbRoundTrip::append(head, OdResBuf::newRb(2, longName));
    prependRoundTripItems(record, head);
  }
  return true;
}

void convertDictionaryForSaveVersion(OdDbObject* dictionaryObject, int format, int version) {
  if (version < 17) return;
  OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject).get();
  if (!dictionary) return;
  OdDbDictionaryImpl* impl = OdDbDictionaryImpl::getImpl(dictionary);
  if (version <= kLastOldNameVersion) {
    // The index must be in name order before it is walked, since that order decides which of two
    // clashing keys keeps its plain form. The keys are copied out, so the renames below do not
    // disturb the loop.
    impl->ensureSorted();
    std::vector<OdString> keys;
    for (OdUInt32 item : impl->m_sortedIndex)
      if (item < impl->m_items.size() && !impl->m_items[item].id.isErased())
        keys.push_back(impl->m_items[item].key);
    const auto pairs = oldDictionaryKeyPairs(keys);
    if (!pairs.empty() && format == OdDbRoundTrip::kDwg && saveRoundTripOn(dictionary)) {
      OdResBufPtr head = OdResBuf::newRb(102, OdString(kExtNames));
      for (const auto& pair : pairs) {
        OdDbRoundTrip::append(head, OdResBuf::newRb(1, pair.first));
        OdDbRoundTrip::append(head, OdResBuf::newRb(2, pair.second));
      }
      prependRoundTripItems(dictionary, head);
    }
    // The renames happen also when no round-trip data was stored; then the previous keys are not
    // kept in the file.
    for (const auto& pair : pairs) dictionary->renameEntry(pair.second, pair.first);
  }
  if (version <= 19) {
    std::vector<OdResBufPtr> items =
        OdDbRoundTrip::toList(dictionary->xdataForApplication(u"ACAD").get());
    const bool present = std::any_of(items.begin(), items.end(), [](const OdResBufPtr& item) {
      return item->restype() == 1000 && item->getString().compare(kTreatAsHard) == 0;
    });
    // A flag that is already there is left untouched. Otherwise a hard owner without such data
    // gets 1001 "ACAD", 1000 "TREAT_AS_HARD", 1070 1; existing data only gets the last two added
    // at its end.
    if (!present) {
      if (items.empty()) items.push_back(OdResBuf::newRb(1001, OdString(u"ACAD")));
      items.push_back(OdResBuf::newRb(1000, OdString(kTreatAsHard)));
      items.push_back(OdResBuf::newRb(1070, OdInt64(impl->isHardOwner() ? 1 : 0)));
      dictionary->setXData(OdDbRoundTrip::fromList(items).get());
    }
  }
}

void convertDatabaseForSaveVersion(OdDbDatabase* db, int format, int version) {
  if (!db) return;
  // The marks of all tables must be complete before the first rename: a renamed record no longer
  // has its long name, and its block would go unmarked for records converted later.
  ShortenMarks marks;
  for (const OdDbObjectId& tableId : tableIds(db))
    if (OdDbObjectPtr table = tableId.openObject()) collectLongNamedXrefBlocks(table.get(), marks);
  for (const OdDbObjectId& tableId : tableIds(db)) {
    // Blocks and viewports follow their own rules for old files.
    if (tableId == db->idOfBlockTable() || tableId == db->idOfViewportTable()) continue;
    OdDbObjectPtr tableObject = tableId.openObject();
    const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
    if (!table) continue;
    for (const OdDbObjectId& id : table->recordIds(true)) {
      // An id whose stub belongs to another database is passed over, so that only records of `db`
      // are renamed.
      if (id.databaseOfStub() != db) continue;
      if (OdDbObjectPtr record = id.openObject(OdDb::kForWrite))
        convertRecordForSaveVersion(record.get(), format, version, marks);
    }
  }
  // The walk starts after the records are converted, so it sees their extension dictionaries as
  // those conversions left them. The list is complete before the first dictionary key changes.
  for (const OdDbObjectId& id : dictionaryIds(db))
    if (OdDbObjectPtr dictionary = id.openObject(OdDb::kForWrite))
      convertDictionaryForSaveVersion(dictionary.get(), format, version);
}

// ---- load half ----

void restoreRecordLongName(OdDbObject* recordObject) {
  OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(recordObject).get();
  if (!record || record->xdictionaryId().isNull()) return;
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(record).get());
  const auto start = std::find_if(items.begin(), items.end(),
                                  [](const OdResBufPtr& item) { return isExtNames(*item); });
  if (start == items.end()) return;
  const std::size_t at = std::size_t(start - items.begin());
  // The marker must be followed by one short name (1) and one long name (2). The size test comes
  // first, so a marker at the end of the data is malformed rather than read past.
  const bool wellFormed =
      at + 2 < items.size() && items[at + 1]->restype() == 1 && items[at + 2]->restype() == 2;
  if (!wellFormed) {
    // The marker and a lone short name go; the rest of the data stays.
    const std::size_t count = (at + 1 < items.size() && items[at + 1]->restype() == 1) ? 2 : 1;
    // The bad groups are stored away before the throw, so a later load of the saved object does
    // not meet them again. For 102, 1, 70 two items go and the 70 stays; for 102, 70 only the
    // marker goes.
    items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at + count));
    storeRemaining(record, items);
    throw OdError(eInvalidResBuf);
  }
  const OdString shortName = items[at + 1]->getString();
  const OdString longName = items[at + 2]->getString();
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at + 3));
  storeRemaining(record, items);

  OdDbSymbolTableRecordImpl* impl = OdDbSymbolTableRecordImpl::getImpl(record);
  // A name that no longer equals the stored short one was changed after the save, and the current
  // name wins. The pair has been removed by now in either case.
  if (impl->name().compare(shortName) != 0 || longName.isEmpty()) return;
  if (OdDbBlockTableRecord::cast(record))
    record->setName(longName);
  else
    impl->assignName(longName);
  // The table's order was made with the short name; clearing the flag marks it as no longer valid.
  if (OdDbSymbolTablePtr table = ownerTable(record, OdDb::kForWrite))
    OdDbSymbolTableImpl::getImpl(table.get())->m_sorted = false;
}

void restoreDictionaryAfterLoad(OdDbObject* dictionaryObject, int version) {
  OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject).get();
  if (!dictionary) return;
  bool malformed = false;
  std::vector<std::pair<OdString, OdString>> pairs;  // (short, long)
  if (!dictionary->xdictionaryId().isNull()) {
    std::vector<OdResBufPtr> items =
        OdDbRoundTrip::toList(OdDbRoundTrip::readItems(dictionary).get());
    const auto start = std::find_if(items.begin(), items.end(),
                                    [](const OdResBufPtr& item) { return isExtNames(*item); });
    if (start != items.end()) {
      const std::size_t at = std::size_t(start - items.begin());
      std::size_t end = at + 1;
      // Reads pairs until an item that is not a short name, which belongs to other data and stays.
      // With 102, 1, 2, 1 the first pair is taken, the lone short name sets `malformed`, and all
      // four items are removed.
      while (end < items.size() && items[end]->restype() == 1) {
        if (end + 1 >= items.size() || items[end + 1]->restype() != 2) {
          malformed = true;
          ++end;
          break;
        }
        pairs.emplace_back(items[end]->getString(), items[end + 1]->getString());
        end += 2;
      }
      items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(end));
      storeRemaining(dictionary, items);
    }
  }
  // Complete pairs are applied even when a later one was malformed; the error waits until the end,
  // so the ownership flag is restored as well.
  for (const auto& pair : pairs) dictionary->renameEntry(pair.first, pair.second);

  if (version >= 17 && version <= 19) {
    std::vector<OdResBufPtr> xdata =
        OdDbRoundTrip::toList(dictionary->xdataForApplication(u"ACAD").get());
    const auto flag = std::find_if(xdata.begin(), xdata.end(), [](const OdResBufPtr& item) {
      return item->restype() == 1000 && item->getString().compare(kTreatAsHard) == 0;
    });
    if (flag != xdata.end()) {
      const std::size_t at = std::size_t(flag - xdata.begin());
      // The flag's text needs a 1070 value right after it. With one, both items are removed;
      // without one, only the text goes and ownership stays as it was.
      const bool valid = at + 1 < xdata.size() && xdata[at + 1]->restype() == 1070;
      if (valid)
        dictionary->setHardOwnership(xdata[at + 1]->getInt16() != 0);
      else
        malformed = true;
      xdata.erase(xdata.begin() + std::ptrdiff_t(at),
                  xdata.begin() + std::ptrdiff_t(at + (valid ? 2 : 1)));
      dictionary->setXData(OdDbRoundTrip::fromList(xdata).get());
    }
  }
  if (malformed) throw OdError(eInvalidResBuf);
}

void restoreDatabaseAfterLoad(OdDbDatabase* db, int version, OdDbAuditInfo* audit) {
  if (!db) return;
  const int format = db->loadedFromDxf() ? OdDbRoundTrip::kDxf : OdDbRoundTrip::kDwg;
  const bool hardFlagVersion = version >= 17 && version <= 19;
  // Only OdError is caught, and what a step changed before it threw stays changed.
  auto guarded = [&](OdDbObject* object, const std::function<void(OdDbObject*)>& step) {
    try {
      step(object);
    } catch (const OdError& error) {
      report(db, audit, object, error);
    }
  };
  // Each object converts once, also when two dictionaries list it (told by its stub: the walk
  // meets every table record and dictionary entry, hundreds of a drawing).
  std::unordered_set<const OdDbStub*> converted;
  auto convertOnce = [&](const OdDbObjectId& id) {
    // The stub is noted before the object is opened, so an object that fails to open or to convert
    // is not tried again.
    if (id.isNullOrErased() || !converted.insert(id.stub()).second) return;
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (object.isNull()) return;
    guarded(object.get(), [&](OdDbObject* opened) {
      OdDbObjectImpl::getImpl(opened)->convertAfterLoad(opened, format, version);
    });
  };

  for (const OdDbObjectId& tableId : tableIds(db)) {
    // Block records convert in their own after-load step, with the rest of what older versions
    // keep for them.
    if (tableId == db->idOfBlockTable()) continue;
    // The ids are copied and the inner scope closes the table before any record converts, so that
    // a conversion can open its owner for write, as restoreRecordLongName does.
    std::vector<OdDbObjectId> records;
    {
      OdDbObjectPtr tableObject = tableId.openObject();
      const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
      if (!table) continue;
      records = table->recordIds(true);
    }
    for (const OdDbObjectId& id : records) convertOnce(id);
  }
  // The list is fixed before the loop. An extension dictionary that a step has erased in the
  // meantime no longer opens and is passed over by the null test.
  for (const OdDbObjectId& id : dictionaryIds(db)) {
    std::vector<OdDbObjectId> entries;
    {
      OdDbObjectPtr reading = id.openObject();
      const OdDbDictionary* dictionary = OdDbDictionary::cast(reading.get()).get();
      if (!dictionary) continue;
      // Only dictionaries that can hold round-trip data are opened for write here.
      const bool mayHoldData =
          !dictionary->xdictionaryId().isNull() ||
          (hardFlagVersion && !dictionary->xdataForApplication(u"ACAD").isNull());
      if (mayHoldData) {
        // The read open has to end before the write open. Afterwards `dictionary` is fetched anew,
        // since the old pointer is no longer held open and the keys may have changed.
        reading.release();
        if (OdDbObjectPtr writing = id.openObject(OdDb::kForWrite))
          guarded(writing.get(), [version](OdDbObject* dictionary) {
            restoreDictionaryAfterLoad(dictionary, version);
          });
        reading = id.openObject();
        dictionary = OdDbDictionary::cast(reading.get()).get();
        if (!dictionary) continue;
      }
      // Dictionaries among the entries have their own turn in this walk.
      for (const auto& entry : dictionary->entries()) {
        const Look child = lookAt(entry.second);
        if (child.named && !child.dictionary) entries.push_back(entry.second);
      }
    }
    // Runs after the dictionary is closed, so an entry's conversion can open its owner for write.
    for (const OdDbObjectId& entry : entries) convertOnce(entry);
  }
}
}  // namespace OdDbOldNames
