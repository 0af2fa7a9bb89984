#include "modeler/model/records/AcisRecordFactory.h"
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace ACIS {
namespace {

const std::unordered_map<std::string_view, RecordCreator>& recordCreatorTable() {
  static const std::unordered_map<std::string_view, RecordCreator> table = [] {
    std::unordered_map<std::string_view, RecordCreator> built;
    built.reserve(kRecordKindCount * 2);
    for (std::size_t i = 0; i < kRecordKindCount; ++i)
      built.emplace(kRecordKinds[i].name, kRecordKinds[i].create);
    return built;
  }();
  return table;
}

const std::unordered_map<std::string_view, std::size_t>& recordSizeTable() {
  static const std::unordered_map<std::string_view, std::size_t> table = [] {
    std::unordered_map<std::string_view, std::size_t> built;
    built.reserve(kRecordKindCount * 2);
    for (std::size_t i = 0; i < kRecordKindCount; ++i)
      built.emplace(kRecordKinds[i].name, kRecordKinds[i].size);
    return built;
  }();
  return table;
}

bool recordNameEqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i], cb = b[i];
    if (ca >= 'A' && ca <= 'Z') ca = char(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = char(cb - 'A' + 'a');
    if (ca != cb) return false;
  }
  return true;
}

}  // namespace

RecordCreator findRecordCreator(const std::string& name) {
  const auto& table = recordCreatorTable();
  const auto found = table.find(std::string_view(name));
  return found == table.end() ? nullptr : found->second;
}

std::size_t findRecordSize(std::string_view name) {
  const auto& table = recordSizeTable();
  const auto found = table.find(name);
  return found == table.end() ? 0 : found->second;
}

RecordCreator findBaseRecordCreator(const std::string& name, std::string& prefix) {
  std::size_t cut = name.find('-');
  while (cut != std::string::npos) {
    const std::string rest = name.substr(cut + 1);
    if (RecordCreator creator = findRecordCreator(rest)) {
      prefix = name.substr(0, cut);
      return creator;
    }
    cut = name.find('-', cut + 1);
  }
  prefix = name;
  return nullptr;
}

bool acisKnowsRecordName(const std::string& raw) {
  std::string name = raw;
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  std::string prefix;
  return findRecordCreator(name) || findBaseRecordCreator(name, prefix);
}

int acisReadRecord(File* file, AUXStreamIn& in, ENTITY*& record, std::string& name) {
  const std::uint64_t start = in.binary() ? 0 : in.recordTextStart();
  std::string raw;
  in.readIdentifier(raw);
  name = raw;
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');

  ENTITY* made = nullptr;
  if (RecordCreator creator = findRecordCreator(name)) {
    made = creator(file, name);
    if (!made) throw ABException(1);
    if (made->needsExactName() && raw != made->typeName(file->version())) {
      file->destroyRecord(made);
      made = nullptr;
    }
  }
  if (!made) {
    if (recordNameEqualsNoCase(name, "End-of-ACIS-data")) return kEndOfAcisData;
    if (recordNameEqualsNoCase(name, "End-of-ASM-data")) return kEndOfAsmData;
    if (recordNameEqualsNoCase(name, "Begin-of-ACIS-History-Data")) return kBeginOfHistoryData;
    std::string prefix;
    RecordCreator base = findBaseRecordCreator(name, prefix);
    made = base ? base(file, name) : file->create<UnknownEntity>();
    if (!made) throw ABException(1);
    made->setUnknownPart(std::make_unique<UnknownPart>(file, prefix));
  }
  if (!made->unknownPart()) {
    const std::string own = made->typeName(file->version());
    if (raw != own && recordNameEqualsNoCase(raw, own)) made->setReadName(raw);
  }
  made->readFields(in);
  if (UnknownPart* unknown = made->unknownPart()) unknown->readTokens(in);
  in.skipToRecordEnd();
  if (!in.binary()) {
    // Looked at in place, kept only when the record is laid over several lines.
    const std::string_view text = in.recordTextSince(start);
    // Two scans the C library makes a word at a time, rather than a test a character.
    const auto holds = [&text](char c) {
      return !text.empty() && std::memchr(text.data(), c, text.size()) != nullptr;
    };
    if (holds('\n') || holds('\r')) made->setReadText(std::string(text));
  }
  record = made;
  return kRecordRead;
}

void acisWriteRecord(ENTITY& record, AUXStreamOut& out) {
  std::string own = record.typeName(out.version());
  if (!record.readName().empty() && record.file() && out.version() == record.file()->version() &&
      recordNameEqualsNoCase(record.readName(), own))
    own = record.readName();
  UnknownPart* unknown = record.unknownPart();
  const std::size_t mark = out.textMark();
  out.writeIdentifier(unknown ? composeTypeName(unknown->unknownName(), own) : own);
  record.writeFields(out);
  if (unknown) unknown->writeTokens(out);
  out.endRecord();
  // A model written as it was read keeps the layout of its records' lines.
  const File* file = record.file();
  if (!out.binary() && !record.readText().empty() && file && file->writesAsRead(out.version()))
    out.keepReadText(mark, record.readText());
}

}  // namespace ACIS
