/*
 * Reads and writes the nested subtype blocks, turning repeats into "ref n" back-references.
 * Reading finds a creator by the lowered name, falls back to SubUnknown, and then has the object
 * read its fields in version-dependent steps. Writing mirrors this, with the object's index
 * deciding between a full block and a reference. Both directions take numbers from the file's
 * nextSubtypeIndex, so an index must be back at -1 before a new write starts.
 */
#include "modeler/model/records/AcisSubtype.h"
#include <string_view>
#include <unordered_map>
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {
namespace {

constexpr std::size_t kLongestSubtypeName = 64;

// The subtype kinds by their lower-case name, the first of a name kept as the table's order
// would find it.
const std::unordered_map<std::string_view, SubtypeCreator>& subtypeCreatorTable() {
  static const std::unordered_map<std::string_view, SubtypeCreator> table = [] {
    std::unordered_map<std::string_view, SubtypeCreator> built;
    built.reserve(kSubtypeKindCount * 2);
    for (std::size_t i = 0; i < kSubtypeKindCount; ++i)
      built.emplace(kSubtypeKinds[i].name, kSubtypeKinds[i].create);
    return built;
  }();
  return table;
}

// The kind a name read makes, in any letter case; null when none (no table name is longer than
// kLongestSubtypeName).
SubtypeCreator findSubtypeCreator(const std::string& name) {
  // This check also guards the fixed buffer below: 64 characters just fit, 65 are answered as
  // unknown.
  if (name.size() > kLongestSubtypeName) return nullptr;
  char lower[kLongestSubtypeName];
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  }
  const auto& table = subtypeCreatorTable();
  const auto found = table.find(std::string_view(lower, name.size()));
  return found == table.end() ? nullptr : found->second;
}

}  // namespace

SUBTYPE_OBJECT* readSubtype(File* file, AUXStreamIn& in) {
  in.openSubtype();
  std::string name;
  in.readIdentifier(name);
  // A reference makes no object and takes no number, so it doesn't shift the numbering of full
  // blocks.
  if (keywordEqualsNoCase(name, "ref")) {
    std::int32_t number = 0;
    in.readInt32(number);
    in.closeSubtype();
    return file->subtypeByIndex(number);
  }
  SUBTYPE_OBJECT* made = nullptr;
  if (SubtypeCreator create = findSubtypeCreator(name)) made = create(file, name);
  if (!made) made = file->createSubtype<SubUnknown>(name);
  // The number is taken before the fields are read, so a block nested in them gets a later one.
  // writeSubtype keeps the same order, and references would point at the wrong block if either
  // changed.
  made->setIndex(file->nextSubtypeIndex());
  if (in.version() >= 21200)
    made->readLeadingFields(in);
  else
    made->defaultLeadingFields();
  made->readFields(in);
  if (in.version() >= 21500) made->readTrailingFields(in);
  in.closeSubtype();
  return made;
}

AUXStreamOut& writeSubtype(SUBTYPE_OBJECT& subtype, AUXStreamOut& out) {
  out.openSubtype();
  if (subtype.index() == -1) {
    out.writeIdentifier(subtype.typeName(out.version()));
    File* file = subtype.file();
    // Set before the fields are written, so meeting this object again inside them gives a "ref"
    // and not endless nesting.
    subtype.setIndex(file ? file->nextSubtypeIndex() : 0);
    subtype.writeLeadingFields(out);
    subtype.writeFields(out);
    if (out.version() >= 21500) subtype.writeTrailingFields(out);
  } else {
    out.writeIdentifier("ref");
    out.writeInt32(subtype.index());
  }
  return out.closeSubtype();
}

}  // namespace ACIS
