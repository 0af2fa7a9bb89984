#include "platform/dxf/OdDxfFileScanner.h"
#include <string>
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfVersion.h"

namespace {

enum class State { kOutside, kSectionName, kHeader, kClasses, kRecords, kSkip, kDone };

class Scanner {
 public:
  Scanner(OdDxfGroupReader& reader, const OdDxfScanOptions& options, OdDxfRecordSink* sink)
      : m_reader(reader), m_options(options), m_sink(sink) {}

  OdDxfFileContents run() {
    m_reader.setLineCap(m_options.lineCap);
    m_reader.setCodePage(m_options.defaultCodePage);
    m_contents.binary = m_reader.isBinary();
    OdDxfGroup scratch;
    while (m_state != State::kDone) {
      bool more = false;
      try {
        more = m_state == State::kRecords && m_inRecord ? readIntoRecord(scratch)
                                                        : m_reader.next(scratch);
      } catch (const OdDxfReadError& e) {
        // Every failed read has consumed input, so going on always makes progress.
        if (!m_options.recover) throw;
        note(e);
        if (e.code() == eEndOfFile) {
          flushRecord();  // keep what was read before the early end
          break;
        }
        continue;
      }
      if (!more) {
        flushRecord();
        endOfData();
        break;
      }
      try {
        take(scratch);
      } catch (const OdDxfReadError& e) {
        if (!m_options.recover) throw;
        note(e);
      }
    }
    m_contents.version = m_reader.version();
    return std::move(m_contents);
  }

 private:
  // Reads the groups of the open record straight into its next places (nearly every group of a
  // file stays there) up to the first that is none of its own: the next record's group 0 or a
  // comment, left in `next`. False at the end of the data; a read that fails adds nothing.
  bool readIntoRecord(OdDxfGroup& next) {
    return m_reader.readRecordGroups(m_current.groups, next);
  }

  [[noreturn]] void sequenceError(const OdString& detail) {
    m_reader.fail(eBadDxfSequence, detail);
  }

  void note(const OdDxfReadError& e) {
    ++m_contents.issueCount;
    if (m_contents.issues.size() < OdDxfFileContents::kMaxIssues) {
      m_contents.issues.push_back({e.code(), e.where(), e.detail(), e.description()});
    }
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

  static OdString shown(const OdDxfGroup& g) {
    return OdString("group ") + OdString(std::to_string(g.code)) + OdString(" \"") +
           odDxfValueText(g.value).left(40) + OdString("\"");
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
          sequenceError(shown(g) + OdString(" outside a section"));
        }
        return;
      case State::kSectionName:
        if (g.code != 2) {
          // A recovering scan skips the unnamed section; an ENDSEC here closes it at once.
          m_state = g.code == 0 && g.text() == u"ENDSEC" ? State::kOutside : State::kSkip;
          m_section = OdString("(unnamed)");
          sequenceError(OdString("a section without a name"));
        }
        openSection(g.text());
        return;
      default:
        break;
    }
    if (g.code == 0) {
      if (m_inRecord) m_current.length = m_reader.groupStartByte() - m_current.offset;
      flushRecord();
      m_reader.setWideCountCode(-1);
      // Compared as views: a record type of another length is passed over at once.
      const std::u16string_view type = g.text().view();
      if (type == u"ENDSEC") {
        m_state = State::kOutside;
        return;
      }
      if (type == u"EOF") {
        m_state = State::kDone;
        m_contents.endOfFileFound = true;
        sequenceError(OdString("group 0 \"EOF\" inside section ") + m_section);
      }
      if (type == u"SECTION") {
        m_state = State::kSectionName;
        sequenceError(OdString("section ") + m_section + OdString(" has no ENDSEC"));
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
    } else {
      m_state = State::kSkip;  // THUMBNAILIMAGE, ACDSDATA and sections unknown to this reader
    }
  }

  OdDxfRecordSection sectionOf(const std::vector<OdDxfRecord>* records) const {
    if (records == &m_contents.tables) return OdDxfRecordSection::kTables;
    if (records == &m_contents.blocks) return OdDxfRecordSection::kBlocks;
    if (records == &m_contents.entities) return OdDxfRecordSection::kEntities;
    return OdDxfRecordSection::kObjects;
  }

  // Hands the record read so far to the sink, or keeps it in its section's list.
  void flushRecord() {
    if (!m_inRecord) return;
    m_inRecord = false;
    if (!m_sink) {
      m_records->push_back(std::move(m_current));
      m_current = OdDxfRecord();
      return;
    }
    m_contents.version = m_reader.version();
    m_sink->record(m_recordSection, m_current, m_contents);
    m_current.groups.clear();  // its room serves the next record
  }

  void takeHeader(OdDxfGroup& g) {
    if (g.code == 9) {
      m_contents.header.push_back({g.text(), {}});
      m_variable = &m_contents.header.back();
      return;
    }
    if (!m_variable) sequenceError(shown(g) + OdString(" before the first header variable"));
    if (g.code == 0) sequenceError(shown(g) + OdString(" in the header"));
    odDxfApplyHeaderVariable(m_reader, m_variable->name, g);
    if (m_variable->name == u"$ACADVER" && g.code == 1) {
      m_contents.acadVer = g.text();
    } else if (m_variable->name == u"$ACADMAINTVER" && std::holds_alternative<OdInt64>(g.value)) {
      m_contents.maintenanceVersion = int(std::get<OdInt64>(g.value));
    } else if (m_variable->name == u"$DWGCODEPAGE" && g.code == 3) {
      m_contents.codePage = odCodePageFromName(g.text().toUtf8());
    }
    m_variable->groups.push_back(std::move(g));
  }

  void takeClass(OdDxfGroup& g) {
    if (g.code == 0) {
      if (g.text() != u"CLASS") {
        m_class = nullptr;
        sequenceError(shown(g) + OdString(" in the CLASSES section"));
      }
      m_contents.classes.emplace_back();
      m_class = &m_contents.classes.back();
      return;
    }
    if (!m_class) sequenceError(shown(g) + OdString(" outside a class record"));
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
      m_reader.setWideCountCode(
          m_recordSection == OdDxfRecordSection::kTables && g.text().view() == u"TABLE" ? 70 : -1);
      m_current.where = m_reader.groupStart();
      m_current.offset = m_reader.groupStartByte();
      m_current.length = 0;
      m_current.groups.push_back(std::move(g));
      m_inRecord = true;
      return;
    }
    if (!m_inRecord) sequenceError(shown(g) + OdString(" before the first record of ") + m_section);
    m_current.groups.push_back(std::move(g));
  }

  OdDxfGroupReader& m_reader;
  const OdDxfScanOptions& m_options;
  OdDxfFileContents m_contents;
  State m_state = State::kOutside;
  OdString m_section;
  OdDxfHeaderVariable* m_variable = nullptr;
  OdDxfClassRecord* m_class = nullptr;
  OdDxfRecordSink* m_sink;
  std::vector<OdDxfRecord>* m_records = nullptr;
  OdDxfRecordSection m_recordSection = OdDxfRecordSection::kTables;
  OdDxfRecord m_current;  // the record being read
  bool m_inRecord = false;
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

OdDxfFileContents odDxfScan(OdDxfGroupReader& reader, const OdDxfScanOptions& options,
                            OdDxfRecordSink* sink) {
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
