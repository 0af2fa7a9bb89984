// What a DXF file holds, at the level of groups: the header variables, the class records and
// the records of TABLES, BLOCKS, ENTITIES and OBJECTS, each record being its groups from its
// group 0 on. The loader builds database objects from these; tests compare them with the file.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/dxf/OdDxfGroup.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdString.h"

// A header variable ("$ACADVER") with the groups after its group 9.
struct OdDxfHeaderVariable {
  OdString name;
  std::vector<OdDxfGroup> groups;
  // The first group with the code, or null.
  const OdDxfGroup* find(int code) const;
};

// One record of the CLASSES section.
struct OdDxfClassRecord {
  OdString dxfName;      // 1
  OdString cppName;      // 2
  OdString appName;      // 3
  OdInt32 proxyFlags = 0;     // 90
  OdInt32 instanceCount = 0;  // 91 (files before R2004 have none)
  bool wasAProxy = false;     // 280
  bool isAnEntity = false;    // 281
};

// One object of a records section: groups[0] is its group 0.
struct OdDxfRecord {
  std::vector<OdDxfGroup> groups;
  OdUInt64 where = 0;  // line (ASCII) or byte offset (binary) of its group 0
  // Where its bytes lie, from where the scan started: the offset of its group 0 and, when the
  // next record's group 0 ended it, the length up to there (0 otherwise).
  OdUInt64 offset = 0;
  OdUInt64 length = 0;

  const OdString& type() const { return groups.empty() ? OdString::kEmpty : groups.front().text(); }
  // Inline: the loader asks every record for its handle and owner, and a copy of the loop at
  // each place it is asked learns where that place's group usually lies.
  const OdDxfGroup* find(int code) const {
    for (const OdDxfGroup& g : groups)
      if (g.code == code) return &g;
    return nullptr;
  }
  // The text of the first group 2 (table record and block names), empty when none.
  const OdString& name() const;
};

// A problem found by a recovering scan: what a strict scan would have thrown.
struct OdDxfIssue {
  OdResult code = eOk;
  OdUInt64 where = 0;
  OdString detail;
  OdString section;  // the section the scan was in ("ENTITIES"); empty outside every section
  bool binary = false;  // `where` is a byte offset, not a line
  // The full text of the error, as the strict read's error says it: made when asked for, since
  // a garbled file has hundreds of issues whose texts no report takes.
  OdString message() const;
};

// The special blocks of model and paper space: "$MODEL_SPACE" and "$PAPER_SPACE" in R12 files,
// "*Model_Space" and "*Paper_Space" from R13 on. Names compare without regard to case.
enum class OdDxfBlockSpace { kNone, kModelSpace, kPaperSpace };
OdDxfBlockSpace odDxfBlockSpace(const OdString& blockName);

// One record of the ACDSDATA section that carries data: the handle of the object it belongs to
// (group 320) and the bytes of its "ASM_Data" or "Thumbnail_Data" piece (groups 310).
struct OdDxfDataStorageRecord {
  OdUInt64 handle = 0;
  std::vector<OdUInt8> bytes;
  // A scan that leaves a model's bytes in the file (OdDxfScanOptions::dataStoragePlaces) keeps
  // where the record lies instead, from where the scan started: its "ASM_Data" piece had bytes.
  OdUInt64 offset = 0;
  OdUInt64 length = 0;
  bool bytesInFile = false;
};

class OdDxfFileContents {
 public:
  bool binary = false;
  int version = -1;            // from $ACADVER; -1 when the file does not say
  OdString acadVer;
  int maintenanceVersion = 0;  // $ACADMAINTVER
  int codePage = 0;            // from $DWGCODEPAGE; 0 when the file does not say
  // The code page the reader took 8-bit text in when the last record was read (the file's
  // or the scan's default); handed to a sink with each record.
  int textCodePage = 0;
  bool endOfFileFound = false; // the file ends with group 0 "EOF"

  // The name of every section in file order, the skipped ones included.
  std::vector<OdString> sectionNames;
  std::vector<OdDxfHeaderVariable> header;
  std::vector<OdDxfClassRecord> classes;
  std::vector<OdDxfRecord> tables;
  std::vector<OdDxfRecord> blocks;
  std::vector<OdDxfRecord> entities;
  std::vector<OdDxfRecord> objects;
  // The binary records of ACDSDATA (files from AC1027 on): a solid's model or a layout's
  // preview by its owner's handle.
  std::vector<OdDxfDataStorageRecord> dataStorage;

  // Problems a recovering scan went past (at most kMaxIssues kept; issueCount counts all).
  static constexpr std::size_t kMaxIssues = 1000;
  std::vector<OdDxfIssue> issues;
  std::size_t issueCount = 0;

  bool hasSection(const OdString& name) const;
  // The last definition of a header variable ("$ACADVER"), or null.
  const OdDxfHeaderVariable* headerVariable(const OdString& name) const;
  // The records of TABLES, BLOCKS, ENTITIES or OBJECTS; null for another name.
  const std::vector<OdDxfRecord>* records(const OdString& sectionName) const;
  // The names (group 2) of the records of one table ("LAYER", "LTYPE", "STYLE", "BLOCK_RECORD"),
  // in file order.
  std::vector<OdString> tableRecordNames(const OdString& tableName) const;
  // The names of the blocks of the BLOCKS section, in file order.
  std::vector<OdString> blockNames() const;
  // No subclass markers, optional handles.
  bool isR12OrOlder() const;
};
