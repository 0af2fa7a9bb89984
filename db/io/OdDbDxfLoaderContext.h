// The state of one DXF load, shared by the loader's files: the database, the mode (normal or
// recover), the classes by record name, the blocks and spaces met so far, and the problem
// reporting that fails a normal read or writes an audit line in a recover read.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/dxf/OdDxfFileContents.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdRxClass.h"

namespace OdDbDxfLoad {

// The registered classes by DXF name, kept while the registration stays the same.
struct RegisteredDxfClasses;

class Context {
 public:
  Context(OdDbDatabase* db, OdDbAuditInfo* audit, int version, int maintenance,
          std::map<OdString, std::size_t>& skipped);
  // One per load: it remembers where its own maps keep their entries.
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  OdDbDatabase* db;
  OdDbDatabaseImpl* rec;
  OdDbAuditInfo* audit;
  int version;
  int maintenance;
  bool r12;
  // The file's VISRETAIN, known before its tables (HEADER comes first): without it, records that
  // depend on an external reference are left out of their tables.
  bool visRetain = true;
  // Names made for block records that came without one ("$TD_AUDIT_GENERATED_0", ...).
  int generatedBlockNames = 0;
  OdDxfLoaderController controller;
  std::map<OdString, std::size_t>& skipped;
  // The records skipped, by name and whether each was an entity: told to the host services
  // once the load ends whole (tellObjectsNotRead), so that a read that fails and is made again
  // recovering does not count them twice.
  std::vector<std::pair<OdString, bool>> notRead;
  // Entities of a file from R13 on were read without subclass markers: the drawing's line says
  // so once the load is done.
  bool readWithoutSubclassMarkers = false;

  // Block table records by name (caseless, OdDbNameIdMemo::folded; R12 space names mapped to the
  // R13 ones). Hashed: a drawing may define tens of thousands of blocks. Only a BLOCK without a
  // usable owner handle asks it, so the records noted wait in `blocksToHash` (in the order
  // noted, the first of a name winning as in the map) until one does.
  std::unordered_map<std::u16string, OdDbObjectId> blocks;
  std::vector<std::pair<OdString, OdDbObjectId>> blocksToHash;
  OdDbObjectId modelSpace;
  OdDbObjectId paperSpace;

  bool recovering() const { return audit != nullptr; }
  // Whether a problem's texts reach anyone: the error of a normal read, or the lines of an
  // audit whose host reads them. Otherwise a problem is only counted.
  bool problemsTold() const { return !audit || audit->wantsErrorLines(); }

  // A structural problem: normal mode throws OdError(code) with the text; recover mode writes
  // an audit line (counted found and fixed) and answers, so the caller repairs and goes on.
  // Cold: the paths that call it are laid out away from those every record takes.
  [[gnu::cold]] void problem(OdResult code, const OdString& object, const OdString& text,
                             const OdString& fix);
  // Something the load went past without harm: an audit line in recover mode, a host warning
  // otherwise. Never fails.
  [[gnu::cold]] void note(const OdString& object, const OdString& text, const OdString& fix);
  // A record name that makes no object (counted; reported once per name, and each time to the
  // host's count of what the read left out; entity: the record was one of a block's entities).
  // why: the note's text.
  [[gnu::cold]] void skip(const OdString& recordName, OdUInt64 where, bool entity,
                          const OdChar* why = u"no class reads this record");

  // The class of a record: by its name and, where one name stands for several classes, by its
  // subclass markers or (R12) its flags. Null when no class with a constructor answers.
  OdRxClass* classOfRecord(const OdDxfRecord& record, const OdString& tableName = OdString(),
                           int parentPolylineFlags = 0) const;
  // Names from the CLASSES section: record name -> class (registered under its C++ name). A
  // class this program does not implement gets a class of its own (its records become proxies).
  void addFileClass(const OdDxfClassRecord& cls);
  // The class a record of a class this program does not implement stands for: the file's class
  // of that record name, else one made for the name (added to the drawing's class list).
  OdRxClass* proxiedClassOfRecord(const OdDxfRecord& record, bool entity);

  // The handle for an object the loader makes itself (a block record an R12 file lacks). While
  // records are still coming it is at or above the file's $HANDSEED, so that no later record's
  // handle is taken; after the last record, 0 (the next free handle).
  OdUInt64 handleForNewObject() const;
  void setHandleSeed(OdUInt64 seed) { m_handleSeed = seed; }
  void endOfRecords() { m_recordsDone = true; }

  // The id of a handle through the id map (the stub is made when missing and marked
  // referenced); the null id for handle 0.
  OdDbObjectId idOfHandle(OdUInt64 handle);

 private:
  void collectRegisteredClasses();
  // The classes of a DXF name: the file's own list when its CLASSES section named the name,
  // else the registered ones; null when none.
  const std::vector<OdRxClass*>* classesOfDxfName(const OdString& name) const;
  std::shared_ptr<const RegisteredDxfClasses> m_registered;
  std::unordered_map<OdString, std::vector<OdRxClass*>> m_fileByDxfName;
  // What the load found for a record name: its classes (null: none) or that it is a TABLE.
  // The few names met last are kept by the storage of their text: the scan hands every record
  // of one name the same shared text, so a record of a name seen a moment ago (a block's BLOCK,
  // LINEs and ENDBLK, then the next block's) is answered by comparing one pointer. The entry
  // holds the text, so its storage cannot pass to another text while it is kept; the map's
  // lists stay where they are as the map grows.
  struct RecordTypeEntry {
    OdString type;
    const OdChar* units = nullptr;
    const std::vector<OdRxClass*>* candidates = nullptr;
    bool table = false;
  };
  const RecordTypeEntry& recordTypeEntry(const OdString& type) const {
    const OdChar* units = type.c_str();
    for (const RecordTypeEntry& entry : m_recentTypes)
      if (entry.units == units) [[likely]]
        return entry;
    return rememberRecordType(type);
  }
  [[gnu::noinline]] const RecordTypeEntry& rememberRecordType(const OdString& type) const;
  static constexpr std::size_t kRecentTypes = 4;
  mutable std::array<RecordTypeEntry, kRecentTypes> m_recentTypes;
  mutable std::size_t m_nextRecentType = 0;
  // The subclass marker that last chose among several classes of one name, and its choice.
  mutable OdString m_lastMarker;
  mutable OdRxClass* m_lastMarkerClass = nullptr;
  mutable const std::vector<OdRxClass*>* m_lastMarkerCandidates = nullptr;
  std::unordered_map<OdString, OdRxClassPtr> m_proxiedByDxfName;
  std::map<OdString, std::size_t> m_reportedSkips;
  OdUInt64 m_handleSeed = 0;
  // The handle idOfHandle answered last and its stub: an entity's owner is asked by the loader
  // and again by the entity's read of its group 330. A handle keeps its stub while the map lives.
  OdUInt64 m_lastHandle = 0;
  OdDbStub* m_lastStub = nullptr;
  // The text of the last problem's code: a garbled file's problems mostly share one code, and
  // each audit line names it.
  OdResult m_lastProblemCode = eOk;
  OdString m_lastProblemCodeText;
  bool m_recordsDone = false;
};

// Whether two names or markers are the same text: equality only, so the units are compared as
// bytes at once, not one by one in order.
inline bool sameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// Whether a text of a record (its type, a subclass marker) is the literal given: the length
// known at compile time makes the comparison a few loads, not a call (every record asks).
template <std::size_t N>
bool isText(std::u16string_view text, const char16_t (&literal)[N]) {
  return text.size() == N - 1 &&
         std::memcmp(text.data(), literal, (N - 1) * sizeof(char16_t)) == 0;
}

// The handle of a record (group 5, or 105 for dimension styles), 0 when it has none.
OdUInt64 recordHandle(const OdDxfRecord& record);
// Whether the record holds any group 100.
bool recordHasSubclassMarker(const OdDxfRecord& record);
// The owner handle of a record: the first 330 outside the 102 brace groups; 0 when none.
OdUInt64 recordOwnerHandle(const OdDxfRecord& record);
// An integer group of the record (first occurrence), or `fallback`.
OdInt64 recordInt(const OdDxfRecord& record, int code, OdInt64 fallback = 0);
// "TEXT at line 120" for messages.
[[gnu::cold]] OdString recordLabel(const OdDxfRecord& record);

// The R13 name of a block whose R12 file name is "$MODEL_SPACE" or "$PAPER_SPACE".
OdString normalisedBlockName(const OdString& name);

}  // namespace OdDbDxfLoad
