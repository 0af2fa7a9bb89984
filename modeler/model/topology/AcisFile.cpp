// The model file: its record table, and the drivers that read and write whole models.
#include "modeler/model/topology/AcisFile.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/model/topology/MeshConverter.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace ACIS {
namespace {

constexpr std::size_t kMagicLength = 15;

bool fileNameEqualsNoCase(const std::string& a, const char* b) {
  const std::size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'A' && ca <= 'Z') ca = char(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = char(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

std::string fileDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[40];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[local.tm_wday % 7],
                kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, local.tm_year + 1900);
  return text;
}

// Whether a record of a known kind follows where the header's record count ended the reading;
// blanks, end markers and what cannot be read as a record name do not count.
bool recordFollows(AUXStreamIn& in) {
  if (in.nothingFollows()) return false;
  try {
    int number = -1;
    in.readRecordNumber(number);
    std::string name;
    in.readIdentifier(name);
    return acisKnowsRecordName(name);
  } catch (const ABException&) {
  } catch (const OdError&) {
  }
  return false;
}

}  // namespace

bool acisVersionSupported(int version) {
  if (version >= 105 && version <= 1100) return true;
  switch (version) {
    case 20800:
    case 21200:
    case 21500:
    case 21600:
    case 21700:
    case 21800:
    case 22300:
      return true;
    default:
      return false;
  }
}

File::File() { clear(); }

File::~File() {
  destroyStepTable();
  m_records.clear();
  m_subtypes.reset();
}

void File::makeStepTable() {
  if (m_stepTable || m_recordBlocks.size() != 1 || m_records.empty()) return;
  std::byte* const base = m_recordBlocks.front().get();
  const std::size_t count = m_records.size();
  auto table =
      std::make_unique_for_overwrite<std::byte[]>(sizeof(StepTableHead) + count * sizeof(Step));
  ::new (table.get()) StepTableHead{base, count};
  auto* const steps = ::new (table.get() + sizeof(StepTableHead)) Step[count];
  for (std::size_t i = 0; i < count; ++i) {
    const ENTITY* record = m_records[i].get();
    if (!record || !record->inRecordBlock()) return;
    const std::size_t offset = std::size_t(reinterpret_cast<const std::byte*>(record) - base);
    // A record beyond the steps' reach (a block of more than 512 KiB) keeps the pointers.
    if (offset % ENTITY::kHomeStep || offset / ENTITY::kHomeStep > std::numeric_limits<Step>::max())
      return;
    steps[i] = Step(offset / ENTITY::kHomeStep);
  }
  m_stepTable = std::move(table);
  for (auto& record : m_records) static_cast<void>(record.release());
  std::vector<std::unique_ptr<ENTITY>>().swap(m_records);
}

void File::widenTable() {
  const std::size_t count = stepTableHead().count;
  std::vector<std::unique_ptr<ENTITY>> wide;
  wide.reserve(count);
  for (std::size_t i = 0; i < count; ++i) wide.emplace_back(recordInSlot(int(i)));
  m_stepTable.reset();
  m_records = std::move(wide);
}

void File::destroyStepTable() {
  if (!m_stepTable) return;
  // In table order, as m_records is cleared; no record's destructor follows a link, so the
  // steps may stay while their records go.
  const std::size_t count = stepTableHead().count;
  for (std::size_t i = 0; i < count; ++i) delete recordInSlot(int(i));
  m_stepTable.reset();
}

int File::addRecord(std::unique_ptr<ENTITY> record) {
  auto& table = records();
  record->setSlot(int(table.size()));
  table.push_back(std::move(record));
  if (m_numbers) m_numbers->push_back(std::int32_t(table.size()) - 1);
  return int(table.size()) - 1;
}

void File::setNumberOfSlot(int slot, int number) {
  if (slot < 0 || std::size_t(slot) >= tableSize()) return;
  if (!m_numbers) {
    if (number == slot) return;
    m_numbers = std::make_unique<std::vector<std::int32_t>>();
  }
  for (std::size_t i = m_numbers->size(); i < tableSize(); ++i)
    m_numbers->push_back(std::int32_t(i));
  (*m_numbers)[std::size_t(slot)] = number;
}

void File::setSlotsInTableOrder(std::size_t first, bool fromThisTable) {
  auto& table = records();
  if (m_numbers) {
    std::vector<std::int32_t> numbers(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      const ENTITY* record = table[i].get();
      const bool kept = i < first || (fromThisTable && record);
      const std::size_t was = i < first ? i : record ? std::size_t(record->slot()) : i;
      numbers[i] = kept && was < m_numbers->size() ? (*m_numbers)[was] : std::int32_t(i);
    }
    *m_numbers = std::move(numbers);
  }
  for (std::size_t i = first; i < table.size(); ++i)
    if (table[i]) table[i]->setSlot(int(i));
}

ENTITY* File::recordAt(int number) const {
  int shift = 0;
  if (m_linkWork) {
    if (const auto* byNumber = m_linkWork->byNumber) {
      const auto found = std::lower_bound(
          byNumber->begin(), byNumber->end(), number,
          [](const std::pair<int, ENTITY*>& entry, int n) { return entry.first < n; });
      return found != byNumber->end() && found->first == number ? found->second : nullptr;
    }
    if (const auto* readOrder = m_linkWork->readOrder) {
      if (number < 0 || number >= int(readOrder->size())) return nullptr;
      return (*readOrder)[std::size_t(number)];
    }
    shift = m_linkWork->readShift;
  }
  if (number < 0 || number >= int(tableSize()) - shift) return nullptr;
  return recordInSlot(number + shift);
}

std::unique_ptr<ENTITY> File::removeRecord(ENTITY* record, bool rebuild) {
  if (!record) return nullptr;
  auto& table = records();
  auto found =
      std::find_if(table.begin(), table.end(),
                   [record](const std::unique_ptr<ENTITY>& slot) { return slot.get() == record; });
  if (found == table.end()) return nullptr;
  std::unique_ptr<ENTITY> taken = std::move(*found);
  const std::size_t tableBefore = table.size();
  table.erase(found);
  // The links to the record taken out name none now; its own name the others' new slots.
  relinkSlots(tableBefore, taken.get());
  taken->setSlot(-1);
  renumber(rebuild);
  return taken;
}

void File::relinkSlots(std::size_t tableBefore, ENTITY* takenOut) {
  auto& table = records();
  bool unmoved = table.size() == tableBefore;
  for (std::size_t i = 0; unmoved && i < table.size(); ++i)
    unmoved = table[i] && table[i]->slot() == int(i);
  if (unmoved) return;
  std::vector<std::int32_t> newSlots(tableBefore, -1);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] && std::size_t(table[i]->slot()) < tableBefore)
      newSlots[std::size_t(table[i]->slot())] = std::int32_t(i);
  LinkWork work;
  work.newSlots = &newSlots;
  {
    // Ended on every exit: a throw from a record's links must not leave the table relinking.
    const LinkWorkScope relinking(*this, work);
    for (auto& record : table)
      if (record) record->resolvePointers(false);
    if (takenOut) takenOut->resolvePointers(false);
  }
  setSlotsInTableOrder(0, true);
}

void File::relinkSlotsFrom(std::size_t first, std::size_t tableBefore) {
  auto& table = records();
  std::vector<std::int32_t> newSlots(tableBefore, -1);
  for (std::size_t i = first; i < table.size(); ++i)
    if (table[i] && std::size_t(table[i]->slot()) < tableBefore)
      newSlots[std::size_t(table[i]->slot())] = std::int32_t(i);
  LinkWork work;
  work.newSlots = &newSlots;
  {
    const LinkWorkScope relinking(*this, work);
    for (std::size_t i = first; i < table.size(); ++i)
      if (table[i]) table[i]->resolvePointers(false);
  }
  setSlotsInTableOrder(first, false);
}

void File::destroyRecord(ENTITY* record) { removeRecord(record, false); }

RecordAsRead& File::recordAsRead(const ENTITY* record) {
  if (!m_recordsAsRead)
    m_recordsAsRead = std::make_unique<std::unordered_map<const ENTITY*, RecordAsRead>>();
  return (*m_recordsAsRead)[record];
}

RecordAsRead File::takeRecordAsRead(const ENTITY* record) {
  RecordAsRead entry;
  if (RecordAsRead* kept = findRecordAsRead(record)) {
    entry = std::move(*kept);
    m_recordsAsRead->erase(record);
  }
  return entry;
}

const std::vector<int>& File::selection() const {
  static const std::vector<int> kNone;
  return m_selection ? *m_selection : kNone;
}

std::vector<int>& File::selectionList() {
  if (!m_selection) m_selection = std::make_unique<std::vector<int>>();
  return *m_selection;
}

void File::renumber(bool rebuild, int firstNumber) {
  // Nearly always the numbers are the slots, which the file then keeps no table for. A step
  // table has no empty slot.
  bool slots = firstNumber == 0;
  if (slots && m_stepTable) {
    m_numbers.reset();
    if (rebuild) rebuildLists();
    return;
  }
  auto& table = records();
  for (const auto& record : table) slots = slots && record;
  if (slots) {
    m_numbers.reset();
  } else {
    int number = firstNumber;
    for (auto& record : table)
      if (record) record->setIndex(number++);
  }
  if (rebuild) rebuildLists();
}

void File::reserveRecordBlock(std::size_t bytes) {
  if (bytes == 0) return;
  m_recordBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(ENTITY::kHomeStep + bytes));
  std::byte* const start = m_recordBlocks.back().get();
  ::new (start) File*(this);
  m_blockNext = start + ENTITY::kHomeStep;
  m_blockEnd = m_blockNext + bytes;
}

void File::clear() {
  destroyStepTable();
  m_records.clear();
  m_numbers.reset();
  m_subtypes.reset();
  m_recordBlocks.clear();
  m_blockNext = m_blockEnd = nullptr;
  m_header = AcisHeader();
  m_realSpellings.reset();
  m_copyOption = true;
  m_subtypeCounter = 0;
  m_collectMode = 0;
  m_selection.reset();
  // The subentity numbers named records that are gone.
  m_subentities.clear();
  m_faceCount = m_edgeCount = 0;
  m_linkWork = nullptr;
}

void File::dropEmptySlots() {
  if (m_stepTable) return;
  const std::size_t tableBefore = m_records.size();
  m_records.erase(std::remove(m_records.begin(), m_records.end(), nullptr), m_records.end());
  if (m_records.size() != tableBefore) relinkSlots(tableBefore);
}

void File::addSubtype(std::unique_ptr<SUBTYPE_OBJECT> subtype) {
  if (!m_subtypes) m_subtypes = std::make_unique<std::vector<std::unique_ptr<SUBTYPE_OBJECT>>>();
  m_subtypes->push_back(std::move(subtype));
}

SUBTYPE_OBJECT* File::subtypeByIndex(int index) const {
  if (index < 0 || !m_subtypes) return nullptr;
  for (const auto& subtype : *m_subtypes)
    if (subtype->index() == index) return subtype.get();
  return nullptr;
}

void File::resetSubtypeIndices() {
  if (m_subtypes)
    for (auto& subtype : *m_subtypes) subtype->resetIndex();
  m_subtypeCounter = 0;
}

bool File::readStream(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm,
                      bool singleBody) {
  clear();
  if (!stream) {
    if (typeWord) *typeWord = std::uint32_t(m_header.version);
    return true;
  }
  try {
    if (readRecords(*stream, typeWord, standardForm, singleBody)) {
      if (m_realSpellings) {
        m_realSpellings->finish(m_header.absoluteResolution, m_header.realDigits);
        if (m_realSpellings->empty()) m_realSpellings.reset();
      }
      return true;
    }
  } catch (const ABException&) {
  } catch (const OdError&) {
  }
  clear();
  return false;
}

namespace {

// The bytes the records of SAT text take as objects, from their names: each record is its
// name (after a "-n" record number where the data numbers them) and its fields up to '#'.
// Names of no known kind count nothing (their records go to the heap), and so does a '#'
// inside a string, which only makes the sum a little short; at most `recordLimit` records are
// counted when it is above 0, and none past an end marker. Text that does not begin with a
// header record counts the one the read adds after the others. The sum is at most four times
// the text: a model's records take about twice its text as objects (a box's 1.9 times), and
// names without their fields (which the read refuses at the first) reserve no more than that.
std::size_t satRecordObjectBytes(std::string_view text, int recordLimit) {
  // The names met so far as the data spells them, with their sizes, by their length and end
  // letters: a model has a dozen kinds, so nearly every record's name is found in one compare,
  // without the kind table's hash.
  struct Seen {
    std::string_view name;
    std::size_t size = 0;
  };
  Seen seen[32];
  std::size_t total = 0;
  const char* at = text.data();
  const char* const end = at + text.size();
  const auto blank = [](char c) { return acisIsBlankByte(std::uint8_t(c)); };
  const auto word = [&] {
    while (at < end && blank(*at)) ++at;
    const char* start = at;
    while (at < end && !blank(*at)) ++at;
    return std::string_view(start, std::size_t(at - start));
  };
  for (int counted = 0; at < end && (recordLimit <= 0 || counted < recordLimit); ++counted) {
    std::string_view name = word();
    if (name.size() > 1 && name[0] == '-' && name[1] >= '0' && name[1] <= '9') name = word();
    if (name.empty()) break;
    Seen& slot = seen[(name.size() * 7 + std::uint8_t(name[0]) * 3 + std::uint8_t(name.back())) %
                      std::size(seen)];
    if (slot.name == name) {
      total += slot.size;
    } else {
      char lower[64];
      if (name.size() > sizeof lower) break;
      for (std::size_t i = 0; i < name.size(); ++i)
        lower[i] = name[i] >= 'A' && name[i] <= 'Z' ? char(name[i] - 'A' + 'a') : name[i];
      const std::string_view known(lower, name.size());
      if (known.starts_with("end-of-") || known.starts_with("begin-of-")) break;
      if (counted == 0 && known != "asmheader") total += sizeof(Attrib_Unknown_AsmHeader);
      slot = {name, findRecordSize(known)};
      total += slot.size;
    }
    const void* hash = std::memchr(at, '#', std::size_t(end - at));
    if (!hash) break;
    at = static_cast<const char*>(hash) + 1;
  }
  return std::min(total, 4 * text.size());
}

}  // namespace

bool File::readRecords(OdStreamBuf& stream, std::uint32_t* typeWord, bool standardForm,
                       bool singleBody) {
  const std::uint64_t position = stream.tell();
  const std::uint64_t length = stream.length();
  if (length <= position || length - position <= kMagicLength) return true;

  char magic[kMagicLength + 1] = {};
  stream.getBytes(magic, OdUInt32(kMagicLength));
  const bool sab = std::memcmp(magic, "ACIS BinaryFile", kMagicLength) == 0 ||
                   std::memcmp(magic, "ASM BinaryFile4", kMagicLength) == 0;
  if (!sab) {
    long sniffed = 16777215;
    std::sscanf(magic, "%ld", &sniffed);
    stream.seek(-OdInt64(kMagicLength), OdStreamBuf::kSeekFromCurrent);
    if (!acisVersionSupported(int(sniffed))) return false;
  }

  AUXStreamBufODInImpl source(stream, sab ? 1 : 0);
  if (!sab) {
    m_realSpellings = std::make_unique<AcisRealSpellings>();
    source.keepRealSpellings(m_realSpellings.get());
  }
  std::unique_ptr<AUXStreamIn> in;
  if (sab)
    in = std::make_unique<AUXStreamInBinaryOD>(source);
  else
    in = std::make_unique<AUXStreamInTextOD>(source);
  in->setStandardForm(standardForm);
  in->readHeaderCounts(m_header);
  in->setVersion(m_header.version);
  if (m_header.version >= 200) in->readHeaderStrings(m_header);
  m_header.stringsRead = true;
  if (!acisVersionSupported(m_header.version)) return false;
  if (!sab) reserveRecordBlock(satRecordObjectBytes(source.rest(), m_header.recordCount));

  // Each record's number: the one it came with, else the position it was made at.
  std::vector<int> numbers;
  bool numbered = false;
  int recordsRead = 0;
  int bodies = 0;
  for (;;) {
    if (m_header.recordCount != 0 && recordsRead >= m_header.recordCount) {
      // A count short of the records leaves the rest unread and their links to nothing: the
      // model would draw in pieces, or not at all, without a word. It is refused instead.
      if (recordFollows(*in)) return false;
      break;
    }
    int number = -1;
    in->readRecordNumber(number);
    ENTITY* record = nullptr;
    std::string name;
    if (acisReadRecord(this, *in, record, name) != kRecordRead) break;
    if (m_header.recordCount != 0 && recordsRead + 1 >= m_header.recordCount)
      m_header.endMarker = !in->nothingFollows();
    ++recordsRead;
    numbers.resize(m_records.size(), 0);
    numbers.back() = number >= 0 ? number : int(m_records.size()) - 1;
    if (number >= 0) numbered = true;
    if (singleBody && recordAs<Body>(record) && ++bodies == 2) return false;
  }
  if (m_records.empty()) {
    if (typeWord)
      *typeWord = (sab ? kTypeWordSab : kTypeWordSat) |
                  (std::uint32_t(m_header.version) & kTypeWordVersionMask);
    return true;
  }

  // What only the read needs goes with it: the model keeps no more than it draws and writes.
  LinkWork reading;
  std::vector<std::pair<int, ENTITY*>> byNumber;
  if (numbered) {
    // "$n" names the record numbered n; the table keeps number order without gaps.
    std::vector<std::size_t> order(m_records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    std::vector<std::unique_ptr<ENTITY>> sorted;
    sorted.reserve(m_records.size());
    for (std::size_t i : order) {
      if (byNumber.empty() || byNumber.back().first != numbers[i])
        byNumber.emplace_back(numbers[i], m_records[i].get());
      sorted.push_back(std::move(m_records[i]));
    }
    m_records = std::move(sorted);
    reading.byNumber = &byNumber;
  }

  // The header record first, then the bodies, then the rest (each group in its order). The
  // table takes that order before the links are resolved, so that they name their records'
  // final slots, while an index read still names the record read at that place: through the
  // read's order kept aside, or, when the bodies lead already (nearly every model), as the
  // table with the header record the read adds in front.
  std::vector<ENTITY*> readOrder;
  auto rest = m_records.begin();
  if (dynamic_cast<Attrib_Unknown_AsmHeader*>(rest->get())) ++rest;
  const auto isBody = [](const std::unique_ptr<ENTITY>& record) {
    return recordAs<Body>(record.get()) != nullptr;
  };
  if (!std::is_partitioned(rest, m_records.end(), isBody)) {
    if (!numbered) {
      readOrder.reserve(m_records.size());
      for (const auto& record : m_records) readOrder.push_back(record.get());
      reading.readOrder = &readOrder;
    }
    std::stable_partition(rest, m_records.end(), isBody);
  }
  if (!fileNameEqualsNoCase(m_records.front()->typeName(m_header.version), "asmheader")) {
    create<Attrib_Unknown_AsmHeader>();
    std::rotate(m_records.begin(), m_records.end() - 1, m_records.end());
    if (!numbered && !reading.readOrder) reading.readShift = 1;
  }
  setSlotsInTableOrder(0, true);
  {
    // The file names the read's tables only while the pointers are resolved, and on no exit
    // after.
    const LinkWorkScope resolving(*this, reading);
    for (auto& record : m_records) record->resolvePointers(false);
  }
  resetSubtypeIndices();
  renumber(false);
  // The table grew by doubling while it was read; the model keeps it as long as it lives.
  m_records.shrink_to_fit();
  for (const auto& record : m_records) record->checkLinks();
  checkAttributeChains(*this);
  rebuildLists();
  makeStepTable();
  if (typeWord)
    *typeWord = (sab ? kTypeWordSab : kTypeWordSat) |
                (std::uint32_t(m_header.version) & kTypeWordVersionMask);
  return true;
}

bool File::in(OdStreamBuf* stream, std::uint32_t* typeWord, bool standardForm) {
  try {
    return readStream(stream, typeWord, standardForm, false);
  } catch (...) {
    return false;
  }
}

bool File::writeStream(OdStreamBuf& stream, std::uint32_t typeWord, bool standardForm) {
  const int version =
      (typeWord & kTypeWordVersionMask) ? int(typeWord & kTypeWordVersionMask) : m_header.version;
  const bool sab = (typeWord & kTypeWordSab) != 0;
  std::unique_ptr<AUXStreamOut> out;
  if (sab) {
    auto binary = std::make_unique<AUXStreamOutBinaryOD>(version, m_header.absoluteResolution);
    binary->writeRaw(AUXStreamOutBinaryOD::magic(version), kMagicLength);
    out = std::move(binary);
  } else {
    out = std::make_unique<AUXStreamOutTextOD>(version, m_header.absoluteResolution);
  }
  out->setStandardForm(standardForm);
  out->setWritesAsRead(writesAsRead(version));
  renumber(false);
  resetSubtypeIndices();
  bool written = false;
  try {
    writeRecords(*out, (typeWord & kTypeWordRecordNumbers) != 0);
    written = true;
  } catch (const ABException&) {
  } catch (const OdError&) {
  }
  renumber(false);
  resetSubtypeIndices();
  if (!written) return false;
  const std::string& bytes = out->bytes();
  if (!bytes.empty()) stream.putBytes(bytes.data(), OdUInt32(bytes.size()));
  return true;
}

void File::writeRecords(AUXStreamOut& out, bool recordNumbers) {
  const int version = out.version();
  int counter = 0;
  int lastBody = -1;
  // By slot, not through m_records: a write keeps a step table as it is.
  const int count = recordCount();
  for (int slot = 0; slot < count; ++slot) {
    ENTITY* const record = recordInSlot(slot);
    if (version < 20800 && dynamic_cast<Attrib_Unknown_AsmHeader*>(record)) {
      record->setIndex(-1);
      continue;
    }
    if (recordAs<Body>(record)) lastBody = counter;
    record->setIndex(counter++);
  }
  AcisHeader header = m_header;
  header.version = version;
  header.recordCount = out.binary() && version != 105 ? 0 : counter;
  header.bodyCount = lastBody >= 0 ? lastBody + 1 : m_header.bodyCount;
  // The strings name the writer: a model written back at the version it was read in is the
  // same data and keeps them; a new model, or one raised or lowered to another version, is ours.
  const bool asRead = m_header.stringsRead && version == m_header.version;
  if (!asRead) {
    header.lineBlanks = AcisHeader().lineBlanks;
    header.stringsMarked = AcisHeader().stringsMarked;
    header.realDigits = AcisHeader().realDigits;
  }
  out.setRealDigits(header.realDigits);
  out.setRealSpellings(asRead ? m_realSpellings.get() : nullptr);
  if (version >= 200 && !asRead) {
    char text[48];
    std::snprintf(text, sizeof text, "ACIS %ld.%02ld NT", long(version / 100), long(version % 100));
    header.texts = std::make_shared<const AcisHeaderTexts>(
        AcisHeaderTexts{"Zozo Zivoro Duvuzori ACIS Builder", text, fileDateText()});
    m_header.texts = header.texts;
    m_header.stringsRead = false;
  }
  out.writeHeaderCounts(header);
  if (!(header.lineBlanks & 1)) out.dropTrailingBlank();
  out.newLine();
  if (version >= 200) out.writeHeaderStrings(header);
  for (int slot = 0; slot < count; ++slot) {
    ENTITY* const record = recordInSlot(slot);
    if (record->index() < 0) continue;
    if (recordNumbers) out.writeRecordNumber(record->index());
    acisWriteRecord(*record, out);
  }
  // SAB is read up to its marker; SAT that had none is written back without one.
  if (out.binary() || !asRead || m_header.endMarker) out.writeEndMarker();
  out.setRealSpellings(nullptr);
}

bool File::out(OdStreamBuf& stream, std::uint32_t typeWord, bool standardForm) {
  try {
    return writeStream(stream, typeWord, standardForm);
  } catch (...) {
    return false;
  }
}

bool File::readTemplate(const std::string& text) {
  OdMemoryStreamPtr stream = odCreateMemoryStream(2048);
  if (!text.empty()) stream->putBytes(text.data(), OdUInt32(text.size()));
  stream->rewind();
  const bool read = readStream(stream.get(), nullptr, true, true);
  m_header.stringsRead = false;
  m_realSpellings.reset();
  return read;
}

int File::meshToBody(const std::vector<OdGePoint3d>& vertices, std::vector<std::int32_t>& edges,
                     const std::vector<std::int32_t>& faces,
                     const std::vector<std::int32_t>& colorFaces,
                     const std::vector<std::int32_t>& materialFaces,
                     const std::vector<FaceAttributeRecord>& records, bool notSolid) {
  clear();
  int result = 5;
  try {
    CSubDMeshConverter converter(*this, vertices, edges, faces, colorFaces, materialFaces, records,
                                 notSolid);
    result = converter.convert();
  } catch (...) {
    result = 5;
  }
  // No part of a body that failed may stay behind.
  if (result != 0) {
    clear();
    return result;
  }
  rebuildLists();
  return 0;
}

}  // namespace ACIS
