#include "modeler/model/records/AcisRecordFactory.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace ACIS {
namespace {

// The known kinds by name. A model names a dozen kinds a hundred times each, so a name is first
// looked for in a direct table by its length and three of its letters, where each slot holds the
// two kinds at most that fall there (a compare of lengths and names, no hash of the bytes); the
// kinds of a slot that three or more share are found by the hash instead.
class KindIndex {
 public:
  KindIndex() {
    m_hashed.reserve(kRecordKindCount * 2);
    for (std::size_t i = 0; i < kRecordKindCount; ++i) {
      const std::string_view name = kRecordKinds[i].name;
      m_hashed.emplace(name, &kRecordKinds[i]);
      Slot& slot = m_slots[slotOf(name)];
      if (slot.kinds[0] == kShared) continue;
      const int free = slot.kinds[0] == 0 ? 0 : slot.kinds[1] == 0 ? 1 : -1;
      if (free < 0 || i + 1 >= kShared || name.size() > UINT16_MAX) {
        slot = {{kShared, 0}, {0, 0}};
        continue;
      }
      slot.kinds[free] = std::uint16_t(i + 1);
      slot.lengths[free] = std::uint16_t(name.size());
    }
  }

  const RecordKind* find(std::string_view name) const {
    if (name.empty()) return nullptr;
    const Slot& slot = m_slots[slotOf(name)];
    if (slot.kinds[0] != kShared) {
      for (int i = 0; i < 2 && slot.kinds[i] != 0; ++i) {
        const RecordKind& kind = kRecordKinds[slot.kinds[i] - 1];
        if (slot.lengths[i] == name.size() && std::memcmp(kind.name, name.data(), name.size()) == 0)
          return &kind;
      }
      return nullptr;
    }
    const auto found = m_hashed.find(name);
    return found == m_hashed.end() ? nullptr : found->second;
  }

 private:
  // Each kind as its row's place plus one (0 none) and its name's length.
  struct Slot {
    std::uint16_t kinds[2] = {0, 0};
    std::uint16_t lengths[2] = {0, 0};
  };
  static constexpr std::uint16_t kShared = UINT16_MAX;
  static constexpr std::size_t kSlotCount = 1024;
  static_assert(kSlotCount <= UINT16_MAX);

  static std::size_t slotOf(std::string_view name) {
    const auto letter = [&](std::size_t at) { return std::size_t(std::uint8_t(name[at])); };
    return (name.size() * 97 + letter(0) * 31 + letter(name.size() / 2) * 7 +
            letter(name.size() - 1)) %
           kSlotCount;
  }

  Slot m_slots[kSlotCount];
  std::unordered_map<std::string_view, const RecordKind*> m_hashed;
};

const KindIndex& kindIndex() {
  static const KindIndex index;
  return index;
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
  const RecordKind* kind = kindIndex().find(name);
  return kind ? kind->create : nullptr;
}

std::size_t findRecordSize(std::string_view name) {
  const RecordKind* kind = kindIndex().find(name);
  return kind ? kind->size : 0;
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
  std::string held;
  const std::string_view raw = in.readIdentifierInPlace(held);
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
    if (raw != own && recordNameEqualsNoCase(raw, own)) made->setReadName(std::string(raw));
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
