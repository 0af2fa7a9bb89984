#include "platform/dxf/OdDxfFileScanner.h"
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include "platform/dxf/OdDxfMessageText.h"
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfRecordChannel.h"
#include "platform/dxf/OdDxfVersion.h"

namespace {

enum class State { kOutside, kSectionName, kHeader, kClasses, kRecords, kDataStorage, kSkip, kDone };

// A record of more bytes than this (or of unknown length) gives up its values once the sink had
// it: a batch keeps the room of its places, not long texts.
constexpr OdUInt64 kLargeRecordBytes = 4 * 1024;

bool holdsLongValues(const OdDxfRecord& record) {
  return record.length == 0 || record.length > kLargeRecordBytes;
}

void giveUpLongValues(OdDxfRecord* records, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (holdsLongValues(records[i])) records[i].groups.clear();
}

// Read ahead, a record of long texts gives them up when the scan takes its batch back, on the
// thread that made them. One of more bytes than this gives them up as soon as the sink is done
// with it: its room is not left waiting for the ring to come round, and the cost of a free from
// another thread is little beside its reading.
constexpr OdUInt64 kVeryLargeRecordBytes = 64 * 1024;

bool holdsVeryLongValues(const OdDxfRecord& record) {
  return record.length == 0 || record.length > kVeryLargeRecordBytes;
}

// What a sink sees of the contents besides their lists.
void copyScalars(const OdDxfFileContents& from, OdDxfFileContents& to) {
  to.binary = from.binary;
  to.version = from.version;
  to.acadVer = from.acadVer;
  to.maintenanceVersion = from.maintenanceVersion;
  to.codePage = from.codePage;
  to.textCodePage = from.textCodePage;
  to.endOfFileFound = from.endOfFileFound;
  to.issueCount = from.issueCount;
}
// Asks for the lines of [from, from + bytes) to be brought here for writing. A hint: a processor
// without it runs it as no instruction.
void claimLines(const void* from, std::size_t bytes) {
#if defined(__x86_64__)
  const auto begin = reinterpret_cast<std::uintptr_t>(from) & ~std::uintptr_t(63);
  const auto end = reinterpret_cast<std::uintptr_t>(from) + bytes;
  for (std::uintptr_t at = begin; at < end; at += 64) asm volatile("prefetchw (%0)" ::"r"(at));
#else
  (void)from;
  (void)bytes;
#endif
}

// The batches between a scan on a thread of its own and its sink. A sink quicker than the scan
// waits for half the ring again and again, each wait a wake the scan pays for: with a ring of
// 8 the read of 1M dense lines woke the sink about 3,700 times.
constexpr std::size_t kChannelBatches = 32;

// The variables of a whole header: about 200 in files of AC1015, 250 from AC1021 on.
constexpr std::size_t kHeaderVariables = 256;

class Scanner {
 public:
  // With a channel, the sink's records go into it (the sink itself takes them on another thread).
  Scanner(OdDxfGroupReader& reader, const OdDxfScanOptions& options, OdDxfRecordSink* sink,
          OdDxfRecordChannel* channel = nullptr)
      : m_reader(reader),
        m_options(options),
        m_sink(sink),
        m_channel(channel),
        m_batchRecords(channel ? kChannelRecords : kWaitingRecords),
        m_batchBytes(channel ? kChannelBytes : kWaitingBytes) {}

  OdDxfFileContents run() {
    m_reader.setLineCap(m_options.lineCap);
    m_reader.setCodePage(m_options.defaultCodePage);
    m_contents.binary = m_reader.isBinary();
    // Recovering, a bad pair of lines is noted and passed without an exception thrown for it
    // (lines out of step make hundreds of them).
    struct HeldPairErrors {
      HeldPairErrors(OdDxfGroupReader& reader, bool hold) : m_reader(reader) {
        m_reader.setHoldPairErrors(hold);
      }
      ~HeldPairErrors() {
        m_reader.setHoldPairErrors(false);
        m_reader.dropHeldError();
      }
      OdDxfGroupReader& m_reader;
    } heldPairErrors(m_reader, m_options.recover);
    OdDxfGroup scratch;
    while (m_state != State::kDone) {
      bool more = false;
      try {
        if (m_state == State::kRecords && m_inRecord) {
          more = readIntoRecord(scratch);
        } else {
          handOver();
          more = m_reader.next(scratch);
        }
      } catch (const OdDxfReadError& e) {
        // The records read before the error reach the sink before the error is noted.
        handOver();
        // Every failed read has consumed input, so going on always makes progress.
        if (!m_options.recover) throw;
        note(e);
        if (e.code() == eEndOfFile) {
          flushRecord();  // keep what was read before the early end
          handOver();
          break;
        }
        continue;
      }
      if (const OdDxfReadError* held = m_reader.heldError()) [[unlikely]] {
        // As an error raised above, the records read before it reaching the sink first.
        handOver();
        note(*held);
        m_reader.dropHeldError();
        continue;
      }
      if (!more) {
        flushRecord();
        handOver();
        endOfData();
        break;
      }
      try {
        take(scratch);
      } catch (const OdDxfReadError& e) {
        handOver();
        if (!m_options.recover) throw;
        note(e);
      }
    }
    handOver();
    m_contents.version = m_reader.version();
    return std::move(m_contents);
  }

 private:
  // Reads the groups of the open record straight into its next places (nearly every group of a
  // file stays there) up to the first that is none of its own: the next record's group 0 or a
  // comment, left in `next`. False at the end of the data; a read that fails adds nothing.
  // While records wait for the sink, the reader stays in the bytes it has read ahead, so that
  // what the sink sees of the source is as if each record had gone at once.
  bool readIntoRecord(OdDxfGroup& next) {
    for (;;) {
      unsigned limits = OdDxfGroupReader::kNoLimit;
      if (m_waiting > 0 && !m_channel) limits |= OdDxfGroupReader::kStayInWindow;
      if (m_current != &m_large) limits |= OdDxfGroupReader::kStayInRoom;
      switch (m_reader.readRecordGroups(m_current->groups, m_count, next, limits)) {
        case OdDxfGroupReader::RecordEnd::kStop:
          return true;
        case OdDxfGroupReader::RecordEnd::kEndOfData:
          return false;
        case OdDxfGroupReader::RecordEnd::kNotInPlace:
          handOver();
          break;
        case OdDxfGroupReader::RecordEnd::kRoomFull:
          if (m_current->groups.capacity() < kSlotGroups) {
            growRoom(m_current->groups);
            break;
          }
          handOver();
          moveToLarge();
          break;
        case OdDxfGroupReader::RecordEnd::kBadPair:
          return true;  // its error held, for run to note
      }
    }
  }

  // A group out of its place: the strict scan raises the error; a recovering one notes it
  // without a throw (a garbled file has hundreds), its detail made only while details are
  // kept. Either way the caller takes nothing more of the group.
  template <class MakeDetail>
  void sequenceError(MakeDetail&& makeDetail) {
    if (!m_options.recover) m_reader.fail(eBadDxfSequence, makeDetail());
    // As for an error raised, the records read before it reach the sink first.
    handOver();
    note(eBadDxfSequence, m_reader.groupStart(), m_reader.isBinary(),
         keepsDetails() ? makeDetail() : OdString());
  }

  // Whether the next issue keeps its detail: the first `issueDetails` of those kept do.
  bool keepsDetails() const {
    return m_contents.issues.size() <
           std::min(m_options.issueDetails, OdDxfFileContents::kMaxIssues);
  }

  void note(const OdDxfReadError& e) { note(e.code(), e.where(), e.binary(), e.detail()); }
  void note(OdResult code, OdUInt64 where, bool binary, const OdString& detail) {
    ++m_contents.issueCount;
    if (m_contents.issues.size() < OdDxfFileContents::kMaxIssues) {
      const bool inSection =
          m_state != State::kOutside && m_state != State::kSectionName && m_state != State::kDone;
      m_contents.issues.push_back({code, where, keepsDetails() ? detail : OdString(),
                                   inSection ? m_section : OdString(), binary});
    }
    // Past the issues whose details are kept, the reader makes none for its bad pairs.
    if (!keepsDetails()) m_reader.setHeldErrorDetails(false);
  }

  void endOfData() {
    OdString detail;
    if (m_state == State::kOutside) {
      detail = OdString("the data ends without group 0 \"EOF\"");
    } else {
      detail = OdString("the data ends inside section ") + m_section;
    }
    const OdDxfReadError error(eEndOfFile, m_reader.position(), m_reader.isBinary(), detail);
    if (!m_options.recover) throw error;
    note(error);
  }

  // The group out of its place and where it stood, as a sequence error's detail.
  static OdString shown(const OdDxfGroup& g, std::string_view where,
                        std::u16string_view section = {}) {
    const OdString value = odDxfValueText(g.value);
    return (OdDxfMessageText() << std::string_view("group ") << g.code << std::string_view(" \"")
                               << value.view().substr(0, 40) << std::string_view("\"") << where
                               << section)
        .text();
  }

  void take(OdDxfGroup& g) {
    if (g.code == 999) return;  // comments may stand anywhere
    switch (m_state) {
      case State::kOutside:
        if (g.code == 0 && g.text() == u"SECTION") {
          m_state = State::kSectionName;
        } else if (g.code == 0 && g.text() == u"EOF") {
          m_contents.endOfFileFound = true;
          m_state = State::kDone;
        } else {
          sequenceError([&] { return shown(g, " outside a section"); });
        }
        return;
      case State::kSectionName:
        if (g.code != 2) {
          // A recovering scan skips the unnamed section; an ENDSEC here closes it at once.
          m_state = g.code == 0 && g.text() == u"ENDSEC" ? State::kOutside : State::kSkip;
          m_section = OdString("(unnamed)");
          sequenceError([] { return OdString("a section without a name"); });
          return;
        }
        openSection(g.text());
        return;
      default:
        break;
    }
    if (g.code == 0) {
      if (m_inRecord) m_current->length = m_reader.groupStartByte() - m_current->offset;
      flushRecord();
      m_reader.setWideCountCode(-1);
      m_reader.setNameCode(-1);
      // Compared as views, and only a type that starts as one of these at all: every record
      // comes here.
      const std::u16string_view type = g.text().view();
      const bool mayEndSection = !type.empty() && (type.front() == u'E' || type.front() == u'S');
      if (mayEndSection) [[unlikely]] {
        if (type == u"ENDSEC") {
          if (m_state == State::kDataStorage) endDataStorageRecord();
          m_state = State::kOutside;
          return;
        }
        if (type == u"EOF") {
          m_state = State::kDone;
          m_contents.endOfFileFound = true;
          sequenceError([&] { return OdString("group 0 \"EOF\" inside section ") + m_section; });
          return;
        }
        if (type == u"SECTION") {
          m_state = State::kSectionName;
          sequenceError(
              [&] { return OdString("section ") + m_section + OdString(" has no ENDSEC"); });
          return;
        }
      }
    }
    switch (m_state) {
      case State::kHeader:
        takeHeader(g);
        return;
      case State::kClasses:
        takeClass(g);
        return;
      case State::kRecords:
        takeRecord(g);
        return;
      case State::kDataStorage:
        takeDataStorage(g);
        return;
      default:
        return;  // kSkip
    }
  }

  void openSection(const OdString& name) {
    flushRecord();
    m_section = name;
    m_contents.sectionNames.push_back(name);
    m_variable = nullptr;
    m_class = nullptr;
    m_records = nullptr;
    m_inRecord = false;
    if (name.iCompare(u"HEADER") == 0) {
      m_state = State::kHeader;
    } else if (name.iCompare(u"CLASSES") == 0) {
      m_state = State::kClasses;
    } else if (auto* records = const_cast<std::vector<OdDxfRecord>*>(m_contents.records(name))) {
      m_records = records;
      m_recordSection = sectionOf(records);
      m_state = State::kRecords;
    } else if (name.iCompare(u"ACDSDATA") == 0) {
      m_state = State::kDataStorage;
      m_storageRecord = nullptr;
    } else {
      m_state = State::kSkip;  // THUMBNAILIMAGE and sections unknown to this reader
    }
  }

  // The records of ACDSDATA with a handle and the bytes of a piece the drawing takes back (a
  // solid's "ASM_Data", a layout's preview in "Thumbnail_Data"); schemas and the rest pass.
  void takeDataStorage(const OdDxfGroup& g) {
    if (g.code == 0) {
      endDataStorageRecord();
      if (g.text() == u"ACDSRECORD") {
        m_storageRecord = &m_contents.dataStorage.emplace_back();
        m_storageRecord->offset = m_reader.groupStartByte();
      }
      m_storagePiece = OdString();
      return;
    }
    if (!m_storageRecord) return;
    if (g.code == 320) {
      if (const auto* handle = std::get_if<OdDbHandle>(&g.value))
        m_storageRecord->handle = OdUInt64(*handle);
      else if (!g.text().isEmpty())
        m_storageRecord->handle = OdUInt64(OdDbHandle(g.text()));
    } else if (g.code == 2) {
      m_storagePiece = g.text();
    } else if (g.code == 310 &&
               (m_storagePiece == u"ASM_Data" || m_storagePiece == u"Thumbnail_Data")) {
      const auto* bytes = std::get_if<std::vector<OdUInt8>>(&g.value);
      if (!bytes || bytes->empty()) return;
      if (m_options.dataStoragePlaces && m_storagePiece == u"ASM_Data")
        m_storageRecord->bytesInFile = true;
      else
        m_storageRecord->bytes.insert(m_storageRecord->bytes.end(), bytes->begin(), bytes->end());
    }
  }

  // The record read so far ends (at the next record, or at the section's end): one without a
  // handle or bytes is dropped.
  void endDataStorageRecord() {
    if (!m_storageRecord) return;
    OdDxfDataStorageRecord& record = *m_storageRecord;
    m_storageRecord = nullptr;
    record.length = m_reader.groupStartByte() - record.offset;
    if (record.handle == 0 || (record.bytes.empty() && !record.bytesInFile)) {
      m_contents.dataStorage.pop_back();
      return;
    }
    // Its pieces came 127 bytes at a time: the room they grew to is let go (a model is kept
    // until its solid asks for it).
    record.bytes.shrink_to_fit();
  }

  OdDxfRecordSection sectionOf(const std::vector<OdDxfRecord>* records) const {
    if (records == &m_contents.tables) return OdDxfRecordSection::kTables;
    if (records == &m_contents.blocks) return OdDxfRecordSection::kBlocks;
    if (records == &m_contents.entities) return OdDxfRecordSection::kEntities;
    return OdDxfRecordSection::kObjects;
  }

  // Ends the record read so far: it waits for the sink with the records before it, or is kept
  // in its section's list.
  void flushRecord() {
    if (!m_inRecord) return;
    m_inRecord = false;
    OdDxfRecord& record = *m_current;
    if (record.groups.size() != m_count) record.groups.resize(m_count);  // an earlier record's
    if (!m_sink) {
      m_records->push_back(std::move(record));
      record = OdDxfRecord();
      return;
    }
    if (m_current == &m_large) {
      // Too large to wait: it goes at once, after the records read before it.
      handOver();
      if (m_channel)
        sendLarge();
      else
        deliver(m_large);
      m_large.groups.clear();  // its room serves the next large record
      return;
    }
    ++m_waiting;
    // A record of long texts gives up its values once it is handed over.
    const bool holdsMuch = holdsLongValues(record);
    if (holdsMuch) m_waitingMuch = true;
    m_waitingBytes += record.length;
    if (holdsMuch || m_waiting == m_batchRecords || m_waitingBytes > m_batchBytes) handOver();
  }

  void deliver(const OdDxfRecord& record) {
    m_contents.version = m_reader.version();
    m_contents.textCodePage = m_reader.codePage();
    m_sink->record(m_recordSection, record, m_contents);
  }

  // Hands the waiting records to the sink in file order. The record being read, if any, takes
  // the first place.
  void handOver() {
    if (m_waiting == 0) return;
    if (m_channel) return sendWaiting();
    const std::size_t waiting = std::exchange(m_waiting, 0);
    m_waitingBytes = 0;
    for (std::size_t i = 0; i < waiting; ++i) deliver(m_slots[i]);
    if (std::exchange(m_waitingMuch, false)) giveUpLongValues(m_slots.data(), waiting);
    if (waiting < m_slots.size() && m_current == &m_slots[waiting]) {
      std::swap(m_slots[0], m_slots[waiting]);
      m_current = &m_slots[0];
    }
  }

  // handOver with a channel: the waiting records go into it as one batch, whose places the scan
  // takes in exchange (those of a batch the sink gave back). The record being read, if any,
  // takes the first of them.
  void sendWaiting() {
    OdDxfRecordBatch& batch = takeEmptyBatch();
    const std::size_t waiting = std::exchange(m_waiting, 0);
    m_waitingBytes = 0;
    std::swap(batch.records, m_slots);  // the places keep their addresses
    batch.count = waiting;
    batch.holdsMuch = std::exchange(m_waitingMuch, false);
    if (m_slots.size() < m_batchRecords) makePlaces();
    if (waiting < batch.records.size() && m_current == &batch.records[waiting]) {
      std::swap(m_slots[0], batch.records[waiting]);
      m_current = &m_slots[0];
    }
    send(batch);
    for (std::size_t at = 0; at < kClaimAhead; ++at) claimPlace(at);
  }

  // A record too large to wait goes into the channel alone.
  void sendLarge() {
    OdDxfRecordBatch& batch = takeEmptyBatch();
    if (batch.records.empty()) batch.records.emplace_back();
    std::swap(batch.records[0], m_large);
    batch.count = 1;
    batch.holdsMuch = true;
    send(batch);
  }

  // A batch the sink gave back. Its long texts are let go of here, on the thread that made them:
  // freed on the sink's thread, each went back to this thread's heap as a free from another
  // thread, which this thread's next allocations had to collect (the 2,000-box drawing's scan
  // spent as long in the allocator as in its own code).
  OdDxfRecordBatch& takeEmptyBatch() {
    OdDxfRecordBatch& batch = m_channel->emptyBatch();
    if (std::exchange(batch.holdsMuch, false)) giveUpLongValues(batch.records.data(), batch.count);
    return batch;
  }

  // The batch goes with the scan as the sink would have seen it when its records went.
  void send(OdDxfRecordBatch& batch) {
    batch.section = m_recordSection;
    copyScalars(m_contents, batch.scalars);
    batch.scalars.version = m_reader.version();
    batch.scalars.textCodePage = m_reader.codePage();
    // The lists only grow, and an entry is whole before any batch follows it (header variables
    // and classes come in sections of their own, where no batch is sent): what is new since
    // the batch before goes, each entry once.
    appendNew(batch.newIssues, m_contents.issues, m_sent.issues);
    appendNew(batch.newSectionNames, m_contents.sectionNames, m_sent.sectionNames);
    appendNew(batch.newHeader, m_contents.header, m_sent.header);
    appendNew(batch.newClasses, m_contents.classes, m_sent.classes);
    m_channel->send(batch);
  }

  template <class T>
  static void appendNew(std::vector<T>& to, const std::vector<T>& from, std::size_t& sent) {
    to.assign(from.begin() + std::ptrdiff_t(sent), from.end());
    sent = from.size();
  }

  // The places take their room as records need it, up to kSlotGroups: a batch's places kept
  // in full from the start made a small file's read ahead take megabytes it never used.
  void makePlaces() { m_slots.resize(m_batchRecords); }

  static void growRoom(std::vector<OdDxfGroup>& groups) {
    groups.reserve(std::min(kSlotGroups, std::max(kFirstRoomGroups, 2 * groups.capacity())));
  }

  // The record being read outgrows a place of the batch: it goes on in the large one.
  void moveToLarge() {
    OdDxfRecord& from = *m_current;
    m_large.groups.clear();
    m_large.groups.insert(m_large.groups.end(), std::make_move_iterator(from.groups.begin()),
                          std::make_move_iterator(from.groups.begin() + std::ptrdiff_t(m_count)));
    m_large.where = from.where;
    m_large.offset = from.offset;
    m_large.length = 0;
    from.groups.resize(0);
    m_current = &m_large;
  }

  // The place of the record that starts now.
  void startRecord() {
    if (!m_sink) {
      m_current = &m_large;
    } else {
      if (m_slots.size() < m_batchRecords) makePlaces();
      m_current = &m_slots[m_waiting];
      if (m_channel) claimPlace(m_waiting + kClaimAhead);
    }
    m_count = 0;
  }

  // Through a channel, each place was last read by the sink on its core: a write to one of its
  // lines waits for the line to be taken back, and the reference counts of the texts the scan
  // shares, written with a locked instruction that waits for every write before it, put those
  // waits one after another. The lines of a place a few records ahead are asked for, for
  // writing, before the scan comes to them, so that their waits overlap the reading between.
  static constexpr std::size_t kClaimAhead = 4;
  void claimPlace(std::size_t at) const {
    if (at >= m_slots.size()) return;
    const OdDxfRecord& place = m_slots[at];
    claimLines(&place, sizeof place);
    claimLines(place.groups.data(), place.groups.size() * sizeof(OdDxfGroup));
  }

  // The variables the scan reads itself, told apart once when their group 9 comes: every group
  // of the header would otherwise compare its variable's name with each of them.
  enum class Variable : std::uint8_t { kOther, kAcadVer, kAcadMaintVer, kDwgCodePage };
  static Variable variableNamed(std::u16string_view name) {
    if (name == u"$ACADVER") return Variable::kAcadVer;
    if (name == u"$ACADMAINTVER") return Variable::kAcadMaintVer;
    if (name == u"$DWGCODEPAGE") return Variable::kDwgCodePage;
    return Variable::kOther;
  }

  void takeHeader(OdDxfGroup& g) {
    if (g.code == 9) {
      // A whole header holds a few hundred variables: its list grows once to that, not by
      // doubling from one, each step an allocation and a move of every variable before.
      if (m_contents.header.empty()) m_contents.header.reserve(kHeaderVariables);
      m_contents.header.push_back({g.text(), {}});
      m_variable = &m_contents.header.back();
      m_variableKind = variableNamed(m_variable->name.view());
      return;
    }
    if (!m_variable) {
      sequenceError([&] { return shown(g, " before the first header variable"); });
      return;
    }
    if (g.code == 0) {
      sequenceError([&] { return shown(g, " in the header"); });
      return;
    }
    switch (m_variableKind) {
      case Variable::kAcadVer:
        odDxfApplyHeaderVariable(m_reader, m_variable->name, g);
        if (g.code == 1) m_contents.acadVer = g.text();
        break;
      case Variable::kAcadMaintVer:
        if (std::holds_alternative<OdInt64>(g.value))
          m_contents.maintenanceVersion = int(std::get<OdInt64>(g.value));
        break;
      case Variable::kDwgCodePage:
        odDxfApplyHeaderVariable(m_reader, m_variable->name, g);
        if (g.code == 3) m_contents.codePage = odCodePageFromName(g.text().toUtf8());
        break;
      case Variable::kOther:
        break;
    }
    // A point's first coordinate brings the room of all three: a header is mostly points and
    // single values, and each step of a vector's growth is an allocation.
    if (m_variable->groups.empty() && g.code >= 10 && g.code <= 18) m_variable->groups.reserve(3);
    m_variable->groups.push_back(std::move(g));
  }

  void takeClass(OdDxfGroup& g) {
    if (g.code == 0) {
      if (g.text() != u"CLASS") {
        m_class = nullptr;
        sequenceError([&] { return shown(g, " in the CLASSES section"); });
        return;
      }
      m_contents.classes.emplace_back();
      m_class = &m_contents.classes.back();
      return;
    }
    if (!m_class) {
      sequenceError([&] { return shown(g, " outside a class record"); });
      return;
    }
    const auto* i = std::get_if<OdInt64>(&g.value);
    const auto* b = std::get_if<bool>(&g.value);
    switch (g.code) {
      case 1:
        m_class->dxfName = g.text();
        break;
      case 2:
        m_class->cppName = g.text();
        break;
      case 3:
        m_class->appName = g.text();
        break;
      case 90:
        if (i) m_class->proxyFlags = OdInt32(*i);
        break;
      case 91:
        if (i) m_class->instanceCount = OdInt32(*i);
        break;
      case 280:
        if (i)
          m_class->wasAProxy = *i != 0;
        else if (b)
          m_class->wasAProxy = *b;
        break;
      case 281:
        if (i)
          m_class->isAnEntity = *i != 0;
        else if (b)
          m_class->isAnEntity = *b;
        break;
      default:
        break;  // fields of later releases
    }
  }

  void takeRecord(OdDxfGroup& g) {
    if (g.code == 0) {
      // A table's record count is a hint only: it may pass what its 16-bit group holds.
      const bool inTables = m_recordSection == OdDxfRecordSection::kTables;
      m_reader.setWideCountCode(inTables && g.text().view() == u"TABLE" ? 70 : -1);
      m_reader.setNameCode(inTables && g.text().view() == u"DIMSTYLE" ? 5 : -1);
      startRecord();
      m_current->where = m_reader.groupStart();
      m_current->offset = m_reader.groupStartByte();
      m_current->length = 0;
      putGroup(std::move(g));
      m_inRecord = true;
      return;
    }
    if (!m_inRecord) {
      sequenceError([&] { return shown(g, " before the first record of ", m_section.view()); });
      return;
    }
    putGroup(std::move(g));
  }

  void putGroup(OdDxfGroup&& g) {
    std::vector<OdDxfGroup>& groups = m_current->groups;
    if (m_count < groups.size()) {
      // A record type like the last one's in this place keeps its text, without the traffic
      // of a reference given up and taken again.
      OdDxfGroup& place = groups[m_count];
      place.code = g.code;
      OdString* text = std::get_if<OdString>(&place.value);
      const OdString* newText = std::get_if<OdString>(&g.value);
      if (text && newText)
        *text = *newText;
      else
        place.value = std::move(g.value);
    } else
      groups.push_back(std::move(g));
    ++m_count;
  }

  OdDxfGroupReader& m_reader;
  const OdDxfScanOptions& m_options;
  OdDxfFileContents m_contents;
  State m_state = State::kOutside;
  // The ACDSDATA record being read and the name of its piece.
  OdDxfDataStorageRecord* m_storageRecord = nullptr;
  OdString m_storagePiece;
  OdString m_section;
  OdDxfHeaderVariable* m_variable = nullptr;
  Variable m_variableKind = Variable::kOther;
  OdDxfClassRecord* m_class = nullptr;
  OdDxfRecordSink* m_sink;
  OdDxfRecordChannel* m_channel;
  // How much of each list of the contents the channel's batches have carried.
  struct Sent {
    std::size_t issues = 0;
    std::size_t sectionNames = 0;
    std::size_t header = 0;
    std::size_t classes = 0;
  } m_sent;
  std::vector<OdDxfRecord>* m_records = nullptr;
  OdDxfRecordSection m_recordSection = OdDxfRecordSection::kTables;
  bool m_inRecord = false;

  // A sink's records wait in a batch and go to it together: the reader's code and the sink's
  // each run for many records in a row instead of taking turns for every record. The batch is
  // bounded in records, groups (the room of each place) and bytes; a larger record goes alone.
  static constexpr std::size_t kWaitingRecords = 16;
  static constexpr std::size_t kSlotGroups = 128;
  static constexpr std::size_t kFirstRoomGroups = 16;
  static constexpr OdUInt64 kWaitingBytes = 16 * 1024;
  // Through a channel the batches are larger: the two threads meet once per batch.
  static constexpr std::size_t kChannelRecords = 64;
  static constexpr OdUInt64 kChannelBytes = 64 * 1024;
  const std::size_t m_batchRecords;
  const OdUInt64 m_batchBytes;
  std::vector<OdDxfRecord> m_slots;  // [0, m_waiting) wait; the next one is read into
  std::size_t m_waiting = 0;
  OdUInt64 m_waitingBytes = 0;
  bool m_waitingMuch = false;  // a waiting record gives up its values once handed over
  OdDxfRecord m_large;         // a record larger than a place, or every record without a sink
  OdDxfRecord* m_current = &m_large;  // the record being read
  std::size_t m_count = 0;            // the groups of m_current that are its own
};

}  // namespace

void odDxfApplyHeaderVariable(OdDxfGroupReader& reader, const OdString& name,
                              const OdDxfGroup& group) {
  if (name == u"$ACADVER" && group.code == 1) {
    const int version = odDxfVersionFromAcadVer(group.text());
    if (version >= 0) reader.setVersion(version);
  } else if (name == u"$DWGCODEPAGE" && group.code == 3) {
    const int page = odCodePageFromName(group.text().toUtf8());
    if (page != CP_UNDEFINED) reader.setCodePage(page);
  }
}

namespace {

template <class T>
void appendTaken(std::vector<T>& to, std::vector<T>& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

// What the sink sees of the scan as a batch comes: the batch's view of it applied.
void takeView(OdDxfRecordBatch& batch, OdDxfFileContents& seen) {
  copyScalars(batch.scalars, seen);
  appendTaken(seen.issues, batch.newIssues);
  appendTaken(seen.sectionNames, batch.newSectionNames);
  appendTaken(seen.header, batch.newHeader);
  appendTaken(seen.classes, batch.newClasses);
}

// The places of a batch the sink is done with go back to the scan, which writes them next: their
// lines are pushed from this core's caches to the shared one, so that each first write of the
// scan does not wait for its line to be taken from this core. A hint: a processor without it
// runs it as no instruction.
void demoteLines(const void* from, std::size_t bytes) {
#if defined(__x86_64__)
  const auto* p = static_cast<const char*>(from);
  for (std::size_t at = 0; at < bytes; at += 64) asm volatile("cldemote (%0)" ::"r"(p + at));
#else
  (void)from;
  (void)bytes;
#endif
}

void demotePlaces(const OdDxfRecordBatch& batch) {
  for (std::size_t i = 0; i < batch.count; ++i) {
    const OdDxfRecord& record = batch.records[i];
    demoteLines(&record, sizeof record);
    demoteLines(record.groups.data(), record.groups.size() * sizeof(OdDxfGroup));
  }
}

// The texts of a record of long values, asked for before the sink reads them. The scan wrote
// them on its own core and the sink reads them one after another, each text's first line a wait
// of its own; asked for together, the waits overlap. A text's length lies in the text itself, so
// the first three lines of each are asked for (a line of a model's text, most of such records,
// takes two or three). A hint: a processor without it runs it as no instruction.
void fetchTexts(const OdDxfRecord& record) {
  for (const OdDxfGroup& group : record.groups)
    if (const auto* text = std::get_if<OdString>(&group.value)) {
      const char* units = reinterpret_cast<const char*>(text->c_str());
      __builtin_prefetch(units);
      __builtin_prefetch(units + 64);
      __builtin_prefetch(units + 128);
    }
}

// The scan on a thread of its own, the sink on this one (OdDxfScanOptions::readAhead).
OdDxfFileContents scanReadingAhead(OdDxfGroupReader& reader, const OdDxfScanOptions& options,
                                   OdDxfRecordSink* sink) {
  OdDxfRecordChannel channel(kChannelBatches);
  OdDxfFileContents contents;
  std::thread scan;
  try {
    scan = std::thread([&] {
      std::exception_ptr error;
      try {
        contents = Scanner(reader, options, sink, &channel).run();
      } catch (const OdDxfRecordChannel::Cancelled&) {
      } catch (...) {
        error = std::current_exception();
      }
      channel.close(std::move(error));
    });
  } catch (const std::system_error&) {
    return Scanner(reader, options, sink).run();  // no thread to be had: the scan reads here
  }
  // However this thread leaves (the sink may throw), the scan stops and is waited for.
  struct Joined {
    OdDxfRecordChannel& channel;
    std::thread& scan;
    void join() {
      if (!scan.joinable()) return;
      channel.cancel();
      scan.join();
    }
    ~Joined() { join(); }
  } joined{channel, scan};
  OdDxfFileContents seen;
  while (OdDxfRecordBatch* batch = channel.nextFull()) {
    takeView(*batch, seen);
    for (std::size_t i = 0; i < batch->count; ++i) {
      const OdDxfRecord& record = batch->records[i];
      const bool veryLong = batch->holdsMuch && holdsVeryLongValues(record);
      if (batch->holdsMuch && !veryLong && holdsLongValues(record)) fetchTexts(record);
      sink->record(batch->section, record, seen);
      if (veryLong) batch->records[i].groups.clear();
    }
    demotePlaces(*batch);
    channel.giveBack(*batch);
  }
  joined.join();
  if (std::exception_ptr error = channel.error()) std::rethrow_exception(error);
  return contents;
}

}  // namespace

OdDxfFileContents odDxfScan(OdDxfGroupReader& reader, const OdDxfScanOptions& options,
                            OdDxfRecordSink* sink) {
  if (options.readAhead && sink) return scanReadingAhead(reader, options, sink);
  return Scanner(reader, options, sink).run();
}

OdDxfFileContents odDxfScanMemory(const void* data, std::size_t size,
                                  const OdDxfScanOptions& options) {
  OdDxfGroupReader reader(data, size);
  return odDxfScan(reader, options);
}

OdDxfFileContents odDxfScanStream(OdStreamBuf* stream, const OdDxfScanOptions& options) {
  OdDxfGroupReader reader(stream);
  return odDxfScan(reader, options);
}
