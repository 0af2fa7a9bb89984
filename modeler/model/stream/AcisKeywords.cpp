/*
 * Turns keywords into flag or enumeration values and back. A logical finds its pair of words in
 * one shared table by its kind, so the classes differ in data and not in code. An enumeration
 * supplies a table of names and a count, and the shared base searches it for reading and writing.
 * A logical answers false or 0 for a word it does not know and keeps its value, while a table
 * enumeration throws ABException 2. Unknown has no table and keeps the word itself.
 */
#include "modeler/model/stream/AcisKeywords.h"
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include "modeler/model/stream/AcisByteSource.h"
#include "modeler/model/stream/AcisException.h"

namespace ACIS {

// The view carries its own length and the literal ends at its zero, so the zero is tested before
// each comparison. "Forward" against "forward" holds; "for" against "forward" runs out of letters
// at 'w' and fails in the last test.
bool keywordEqualsNoCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    const char cb = b[i];
    if (cb == '\0') return false;
    char ca = a[i];
    if (ca >= 'A' && ca <= 'Z') ca = char(ca - 'A' + 'a');
    const char lb = (cb >= 'A' && cb <= 'Z') ? char(cb - 'A' + 'a') : cb;
    if (ca != lb) return false;
  }
  return b[i] == '\0';
}

namespace {

// The same as keywordEqualsNoCase for a keyword of known length: the lengths, which nearly
// every wrong keyword fails, are compared first, and the letters as written before their case.
bool sameKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  if (word == keyword) return true;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char a = word[i];
    char b = keyword[i];
    if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

// Which word counts as true is up to the row, not to its meaning: "no_z" is the true word of
// AUXLogicalHasZ, and "F" is true for AUXLogicalFiniteInterval but false for AUXLogicalTF.
struct LogicalWords {
  std::string_view trueWord;
  std::string_view falseWord;
};

// By AUXLogicalKind.
constexpr LogicalWords kLogicalWords[] = {
    {"True", "False"},
#define ACIS_LOGICAL_WORDS_ENTRY(Name, TrueWord, FalseWord) {TrueWord, FalseWord},
    ACIS_LOGICAL_KINDS(ACIS_LOGICAL_WORDS_ENTRY)
#undef ACIS_LOGICAL_WORDS_ENTRY
        {"reverse_v", "forward_v"},
};
// The table is indexed by the kind without a bounds check, so it needs a row for each enumerator,
// with the plain kind first and kVDir last. The rows between come from the same list as the
// enumerators and so keep their order.
static_assert(std::size(kLogicalWords) == std::size_t(AUXLogicalKind::kVDir) + 1);

}  // namespace

// The kind's own words are tried before the digits, and m_value is written only on a match.
bool AUXLogical::parseKeywords(std::string_view word, std::string_view trueWord,
                               std::string_view falseWord) {
  if (sameKeyword(word, trueWord)) {
    m_value = true;
    return true;
  }
  if (sameKeyword(word, falseWord)) {
    m_value = false;
    return true;
  }
  if (word == "1") {
    m_value = true;
    return true;
  }
  if (word == "0") {
    m_value = false;
    return true;
  }
  return false;
}

// The keywords are literals, so their views end where the literal's zero is.
const char* AUXLogical::trueKeyword() const {
  return kLogicalWords[std::size_t(m_kind)].trueWord.data();
}

const char* AUXLogical::falseKeyword() const {
  return kLogicalWords[std::size_t(m_kind)].falseWord.data();
}

// Compares letters exactly as the kind spells them, so another case, or a digit that is not the
// kind's keyword, gives 0 and is left to parse.
std::size_t AUXLogical::parseAhead(std::string_view text) {
  const LogicalWords& words = kLogicalWords[std::size_t(m_kind)];
  const auto spelt = [&](std::string_view keyword) {
    if (text.size() < keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
      if (text[i] != keyword[i]) return false;
    // The keyword must end where the word does. For AUXLogicalContainment "in 5" answers 2,
    // leaving the blank unread, while "inner" answers 0.
    return text.size() == keyword.size() || acisIsBlankByte(std::uint8_t(text[keyword.size()]));
  };
  if (spelt(words.trueWord)) {
    m_value = true;
    return words.trueWord.size();
  }
  if (spelt(words.falseWord)) {
    m_value = false;
    return words.falseWord.size();
  }
  return 0;
}

bool AUXLogical::parse(std::string_view word) {
  const LogicalWords& words = kLogicalWords[std::size_t(m_kind)];
  if (parseKeywords(word, words.trueWord, words.falseWord)) return true;
  // The first call has already tried "1" and "0", so this one adds just the two shorter words for
  // kVDir.
  return m_kind == AUXLogicalKind::kVDir && parseKeywords(word, "reverse", "forward");
}

namespace Enum {

// Relies on the table's values never decreasing. With RadiusCount, 0 gives "single_radius", the
// first of two names for it; with Bs_Form, 9 lies past the last entry and gives "unknown".
std::string Base::name() const {
  const Entry* entries = table();
  const int n = count();
  for (int i = 0; i < n; ++i)
    if (entries[i].value >= m_value) return entries[i].name;
  return n > 0 ? entries[n - 1].name : std::string();
}

// Names are tried before numbers, and m_value stays as it was when the word is refused.
void Base::parse(std::string_view word) {
  const Entry* entries = table();
  const int n = count();
  for (int i = 0; i < n; ++i)
    if (keywordEqualsNoCase(word, entries[i].name)) {
      m_value = entries[i].value;
      return;
    }
  // Eleven characters hold any 32-bit decimal with its sign. The copy gives strtol the closing
  // zero that a view lacks.
  if (!word.empty() && word.size() < 12) {
    const std::string text(word);
    const long number = std::strtol(text.c_str(), nullptr, 10);
    char printed[24];
    std::snprintf(printed, sizeof printed, "%ld", number);
    // Printing the number back and comparing refuses what strtol lets through: "+1", "01" and "1x"
    // all read as 1 but print as "1". The number is stored as the value itself, not used as a
    // position in the table.
    if (number >= 0 && number < n && text == printed) {
      m_value = std::int32_t(number);
      return;
    }
  }
  throw ABException(2);
}

// The text follows the value, since name() answers the text and would otherwise give the word
// parsed before.
void Unknown::setValue(std::int32_t value) {
  m_value = value;
  m_text = std::to_string(value);
}

// Does not refuse a word that is no number: "7abc" keeps its text with the value 7, and "abc" has
// the value 0.
void Unknown::parse(std::string_view word) {
  m_text = std::string(word.substr(0, 20));
  m_value = std::int32_t(std::strtol(m_text.c_str(), nullptr, 10));
}

// Defines both overrides of one enumeration from a single list, so count() cannot drift from the
// table.
#define ACIS_ENUM_TABLE(Name, ...)                              \
  namespace {                                                   \
  const Entry k##Name##Entries[] = {__VA_ARGS__};               \
  }                                                             \
  const Entry* Name::table() const { return k##Name##Entries; } \
  int Name::count() const { return int(std::size(k##Name##Entries)); }

// Keep the values of a table in rising order. Names may share a value, as "rotated_ellipse" and
// "rot_ellipse" do: both are parsed, and the first is the one name() gives. Letter case matters
// just for the name given back, as parsing ignores it.
ACIS_ENUM_TABLE(Bs_Form, {"open", 0}, {"closed", 1}, {"periodic", 2}, {"unknown", 3})
ACIS_ENUM_TABLE(Bs_Sing, {"none", 0}, {"low", 1}, {"high", 2}, {"both", 3})
ACIS_ENUM_TABLE(Bs_BigForm, {"OPEN", 0}, {"CLOSED", 1}, {"PERIODIC", 2}, {"CLOSURE_UNSET", 3})
ACIS_ENUM_TABLE(Bs_BigSing, {"NON_SINGULAR", 0}, {"SINGULAR_LOW", 1}, {"SINGULAR_HIGH", 2},
                {"SINGULAR_BOTH", 3}, {"SINGULARITY_UNKNOWN", 4})
ACIS_ENUM_TABLE(ExactSplSurExtendType, {"UNEXTENDED", 0}, {"EXTENDED_G1", 1}, {"VERSION_212_G2", 2})
ACIS_ENUM_TABLE(IntCurveExtendType, {"EXTEND_213", 0}, {"EXTEND_213_G2", 1}, {"EXTEND_214_G2", 2},
                {"EXTEND_G1", 3}, {"UNEXTENDED", 4})
ACIS_ENUM_TABLE(CurveExtensionType, {"curvature", 0}, {"tangent", 1})
ACIS_ENUM_TABLE(RadiusCount, {"no_radius", -1}, {"single_radius", 0}, {"one_radius", 0},
                {"two_radii", 1})
ACIS_ENUM_TABLE(LeftRightEdge, {"left", 0}, {"middle", 1}, {"right", 2})
ACIS_ENUM_TABLE(Split_Action, {"lose", 0}, {"keep", 1}, {"copy", 2}, {"custom", 3})
ACIS_ENUM_TABLE(Copy_Action, {"lose", 0}, {"keep", 1}, {"copy", 2}, {"custom", 3})
ACIS_ENUM_TABLE(Merge_Action, {"lose", 0}, {"keep_kept", 1}, {"keep_lost", 2}, {"keep_one", 3},
                {"keep_all", 4}, {"custom", 5})
ACIS_ENUM_TABLE(Trans_Action, {"lose", 0}, {"ignore", 1}, {"apply", 2}, {"custom", 3})
ACIS_ENUM_TABLE(Continuity, {"unset_continuity", 0}, {"position_continuous", 1},
                {"slope_continuous", 2}, {"curvature_continuous", 3})
ACIS_ENUM_TABLE(Vblend_Auto, {"bl_v_auto_unset", 0}, {"bl_v_auto_linear", 1})
ACIS_ENUM_TABLE(FFblend_Convexity, {"undefined", 0}, {"convex", 1}, {"concave", 2},
                {"convex_smooth", 3}, {"concave_smooth", 4}, {"smooth", 5}, {"convex_cusp", 6},
                {"concave_cusp", 7}, {"cusp", 8})
ACIS_ENUM_TABLE(BlendHow, {"default", 0}, {"cap", 1}, {"roll_on", 2}, {"error", 3})
ACIS_ENUM_TABLE(Save_Approx_Level, {"full", 0}, {"summary", 1}, {"none", 2}, {"historical", 3},
                {"optimal", 4})
ACIS_ENUM_TABLE(SfType, {"cylinder", 0}, {"torus", 1}, {"pipe", 2}, {"given_twist", 3})
ACIS_ENUM_TABLE(Cross_Section_Form, {"circular", 0}, {"thumbweights", 1}, {"rotated_ellipse", 2},
                {"rot_ellipse", 2}, {"rounded_chamfer", 3}, {"rnd_chamfer", 3},
                {"g2_continuous", 4})

#undef ACIS_ENUM_TABLE

}  // namespace Enum
}  // namespace ACIS
