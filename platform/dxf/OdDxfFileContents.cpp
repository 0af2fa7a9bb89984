/*
 * Answers lookups over the groups a scan has collected, by walking the lists in file order without
 * any index. Section, table, block and variable names compare without regard to case, while the
 * record types "TABLE", "ENDTAB" and "BLOCK" must match exactly. Pointers returned lead into the
 * lists themselves and hold only while those are not changed.
 */
#include "platform/dxf/OdDxfFileContents.h"
#include <cstddef>
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfVersion.h"

namespace {

const OdDxfGroup* findIn(const std::vector<OdDxfGroup>& groups, int code) {
  for (const auto& g : groups) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

}  // namespace

const OdDxfGroup* OdDxfHeaderVariable::find(int code) const { return findIn(groups, code); }

const OdString& OdDxfRecord::name() const {
  // Starts at 1 because groups[0] is the record's group 0, which carries its type.
  for (std::size_t i = 1; i < groups.size(); ++i) {
    if (groups[i].code == 2) return groups[i].text();
  }
  return OdString::kEmpty;
}

OdDxfBlockSpace odDxfBlockSpace(const OdString& blockName) {
  // Every block is asked about: the names of the spaces all start with "$" or "*".
  const std::u16string_view text = blockName.view();
  // Only whole names match below, so a numbered one such as "*Paper_Space0" is kNone.
  if (text.empty() || (text.front() != u'$' && text.front() != u'*')) return OdDxfBlockSpace::kNone;
  if (blockName.iCompare(u"$MODEL_SPACE") == 0 || blockName.iCompare(u"*MODEL_SPACE") == 0) {
    return OdDxfBlockSpace::kModelSpace;
  }
  if (blockName.iCompare(u"$PAPER_SPACE") == 0 || blockName.iCompare(u"*PAPER_SPACE") == 0) {
    return OdDxfBlockSpace::kPaperSpace;
  }
  return OdDxfBlockSpace::kNone;
}

bool OdDxfFileContents::hasSection(const OdString& name) const {
  for (const auto& s : sectionNames) {
    if (s.iCompare(name) == 0) return true;
  }
  return false;
}

const OdDxfHeaderVariable* OdDxfFileContents::headerVariable(const OdString& name) const {
  // Names equal without case are of one length: most of a header's hundreds are passed over on
  // that alone.
  const std::size_t length = name.view().size();
  // Walks backwards so that the last definition wins when a variable occurs twice.
  for (auto it = header.rbegin(); it != header.rend(); ++it) {
    if (it->name.view().size() == length && it->name.iCompare(name) == 0) return &*it;
  }
  return nullptr;
}

// The scanner also asks this which list a section fills, so a name added here is read as records.
// Its sectionOf must then learn the new list too, since it reports any list it does not know as
// kObjects.
const std::vector<OdDxfRecord>* OdDxfFileContents::records(const OdString& sectionName) const {
  if (sectionName.iCompare(u"TABLES") == 0) return &tables;
  if (sectionName.iCompare(u"BLOCKS") == 0) return &blocks;
  if (sectionName.iCompare(u"ENTITIES") == 0) return &entities;
  if (sectionName.iCompare(u"OBJECTS") == 0) return &objects;
  return nullptr;
}

std::vector<OdString> OdDxfFileContents::tableRecordNames(const OdString& tableName) const {
  std::vector<OdString> names;
  bool inTable = false;
  for (const auto& r : tables) {
    if (r.type() == u"TABLE") {
      // The TABLE record opens a table by its group 2, and ENDTAB closes it. In between, only
      // records whose type is the table's name count, so for "LAYER" the TABLE record itself adds
      // no name.
      inTable = r.name().iCompare(tableName) == 0;
    } else if (r.type() == u"ENDTAB") {
      inTable = false;
    } else if (inTable && r.type().iCompare(tableName) == 0) {
      names.push_back(r.name());
    }
  }
  return names;
}

std::vector<OdString> OdDxfFileContents::blockNames() const {
  std::vector<OdString> names;
  for (const auto& r : blocks) {
    if (r.type() == u"BLOCK") names.push_back(r.name());
  }
  return names;
}

// A file without a known version (-1) is treated as R12, the form that demands least of its
// records.
bool OdDxfFileContents::isR12OrOlder() const { return version < 0 || odDxfVersionIsR12OrOlder(version); }

OdString OdDxfIssue::message() const { return odDxfReadErrorText(code, where, binary, detail); }
