/*
 * Holds the table of standard visual styles and adds those that a drawing's dictionary lacks.
 * odEnsureVisualStyleDictionary finds or makes the dictionary, turns each live key into a style
 * type through odStandardVisualStyleType and marks that type as present. It then walks the table
 * and has odAddStandardVisualStyle create the unmarked ones. The type links the two passes as an
 * array index, so types in the table must be unique and within the array.
 */
#include "db/objects/styles/OdDbStandardVisualStyles.h"
#include <array>
#include <string_view>
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {
// One table row; the name serves both as dictionary key and as description of the style made from
// it.
struct StandardVisualStyle {
  const OdChar* name;
  int type;
  bool internalUseOnly;
};

// In the order a new drawing gets them.
constexpr std::array<StandardVisualStyle, 24> kStandardVisualStyles = {{
    {u"Flat", 0, true},
    {u"FlatWithEdges", 1, true},
    {u"Gouraud", 2, true},
    {u"GouraudWithEdges", 3, true},
    {u"2dWireframe", 4, false},
    {u"Wireframe", 5, false},
    {u"Hidden", 6, false},
    {u"Basic", 7, true},
    {u"Realistic", 8, false},
    {u"Conceptual", 9, false},
    {u"Dim", 11, true},
    {u"Brighten", 12, true},
    {u"Thicken", 13, true},
    {u"Linepattern", 14, true},
    {u"Facepattern", 15, true},
    {u"ColorChange", 16, true},
    {u"JitterOff", 20, true},
    {u"OverhangOff", 21, true},
    {u"EdgeColorOff", 22, true},
    {u"Shades of Gray", 23, false},
    {u"Sketchy", 24, false},
    {u"X-Ray", 25, false},
    {u"Shaded with edges", 26, false},
    {u"Shaded", 27, false},
}};
// Sizes the presence array: 28 slots for 24 styles, as types 10 and 17 to 19 have no row. A row
// with a higher type needs this raised, or its index falls outside the array.
constexpr int kLastStandardVisualStyleType = 27;
// An upper bound rather than an exact length: the longest name now, "Shaded with edges", has 17
// characters. A name of more than 23 would never be matched.
constexpr int kLongestStandardVisualStyleKey = 23;

OdDbDictionaryPtr openVisualStyleDictionaryForWrite(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openReferencedOrThrow(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  return dictionary;
}

// Whether an ASCII key names `name` with any case of its letters. Every entry of the visual
// styles' dictionary of every read is looked at here: nothing is made of either text.
bool sameKeyIgnoringCase(std::u16string_view key, std::u16string_view name) {
  // Equal lengths are required first, so the loop can index both texts with one counter.
  if (key.size() != name.size()) return false;
  const auto lower = [](OdChar c) { return c >= u'A' && c <= u'Z' ? OdChar(c - u'A' + u'a') : c; };
  for (std::size_t i = 0; i < key.size(); ++i)
    if (key[i] >= 128 || lower(key[i]) != lower(name[i])) return false;
  return true;
}
}  // namespace

bool odStandardVisualStyleType(const OdString& key, int& type) {
  const std::u16string_view text = key.view();
  // Overlong keys are turned away before the table is scanned.
  if (text.size() > std::size_t(kLongestStandardVisualStyleKey)) return false;
  for (const StandardVisualStyle& style : kStandardVisualStyles) {
    if (sameKeyIgnoringCase(text, style.name)) {
      // "REALISTIC" gives 8, for example. Without a match `type` keeps the caller's value.
      type = style.type;
      return true;
    }
  }
  return false;
}

void odAddStandardVisualStyle(OdDbDictionary* dictionary, int type, const OdString& name,
                              bool internalUseOnly) {
  OdDbVisualStylePtr style = OdDbVisualStyle::createObject();
  style->setDescription(name);
  style->setStyleType(type);
  style->setInternalUseOnly(internalUseOnly);
  // Stored last, once description, type and internal flag are set.
  dictionary->setAt(name, style.get());
}

void odEnsureVisualStyleDictionary(OdDbDatabase* db) {
  OdDbDictionaryPtr root = openVisualStyleDictionaryForWrite(db->idOfNamedObjectsDictionary());
  OdDbObjectId id = root->getAt(u"ACAD_VISUALSTYLE");
  if (id.isNullOrErased()) {
    OdDbDictionaryPtr created = OdDbDictionary::createObject();
    id = root->setAt(u"ACAD_VISUALSTYLE", created.get());
  }
  // The root is no longer needed once the id is known, so it is let go before the styles'
  // dictionary is opened.
  root.release();
  OdDbDictionaryPtr styles = openVisualStyleDictionaryForWrite(id);
  std::array<bool, kLastStandardVisualStyleType + 1> present{};
  for (const auto& [key, entry] : styles->entries()) {
    int type = 0;
    // An erased entry does not count as present, so its style is made again.
    if (!entry.isNullOrErased() && odStandardVisualStyleType(key, type))
      present[std::size_t(type)] = true;
  }
  // Walking the table keeps the standard order among the additions: if only "realistic" is
  // present, slot 8 is set and the other 23 are added from "Flat" on.
  for (const StandardVisualStyle& style : kStandardVisualStyles)
    if (!present[std::size_t(style.type)])
      odAddStandardVisualStyle(styles.get(), style.type, style.name, style.internalUseOnly);
}
