// The message table. Codes below 459 are result codes, the rest message ids used by audits,
// conversions and font substitution. Texts are part of the system's visible behaviour (logs,
// audit reports): keep them exactly as they are. Codes without a text of their own read
// "Error <n>" (results) or "Message <n>" (message ids), so that no lookup is ever empty.
#include "platform/kernel/OdMessageTable.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

// One source row: a code and its literal. The checks and the packing below read the rows during
// compilation, while a lookup at run time searches kPlacedTexts instead. Codes may not repeat but
// texts may: 524 and 668 both read "Set to Null". A code needs no row, as a neutral text then
// stands in for it.
struct Entry {
  int code;
  // Must be a zero-terminated literal without a zero inside: both the length count and the copy
  // loop stop at the first zero unit, so the rest of such a text would be lost.
  const char16_t* text;
};

// Sorted by code.
constexpr Entry kEntries[] = {
    {0, u"No error"},
    {1, u"Make me proxy"},
    {2, u"Invalid Drawing"},
    {3, u"Not implemented yet"},
    {4, u"Not applicable"},
    {5, u"Invalid input"},
    {7, u"Ambiguous input"},
    {9, u"Out of memory"},
    {10, u"No interface"},
    {12, u"Invalid open state"},
    {13, u"Unsupported method"},
    {15, u"Handle already exists"},
    {16, u"Null handle"},
    {20, u"Null object pointer"},
    {21, u"Null object Id"},
    {24, u"Null entity pointer"},
    {25, u"Illegal entity type"},
    {26, u"Key not found"},
    {27, u"Duplicate key"},
    {28, u"Invalid index"},
    {29, u"Character not found"},
    {31, u"Already in Database"},
    {33, u"Deleted entry"},
    {35, u"Invalid extents"},
    {37, u"Invalid Symbol Table name"},
    {38, u"Invalid key"},
    {39, u"Wrong object type"},
    {40, u"Wrong Database"},
    {41, u"Object to be deleted"},
    {42, u"Invalid file version"},
    {44, u"Illegal replacement"},
    {46, u"Unexpected end of file"},
    {48, u"Can't open file"},
    {50, u"File write error"},
    {51, u"No filename"},
    {53, u"File access error"},
    {55, u"File internal error"},
    {57, u"File not found"},
    {58, u"Unknown file type"},
    {61, u"Not opened for read"},
    {62, u"Not opened for write"},
    {63, u"Not that kind of class"},
    {64, u"Invalid Block name"},
    {67, u"Invalid group code"},
    {68, u"Invalid ResBuf"},
    {69, u"Bad Dxf sequence"},
    {70, u"Invalid RoundTripR14 data"},
    {71, u"Polyface Mesh vertex after face"},
    {72, u"Invalid vertex index"},
    {74, u"The invoked BlockTableRecord is not database-resident yet"},
    {83, u"Object improperly read"},
    {88, u"Object was erased"},
    {89, u"Object was permanently erased"},
    {91, u"Was open for write"},
    {92, u"Was open for undo"},
    {93, u"Was notifying"},
    {99, u"Is write protected"},
    {101, u"An object in entitiesToMove is not an entity"},
    {103, u"Invalid BlockTableRecord name"},
    {104, u"Duplicate Record name"},
    {106, u"Empty Record name"},
    {108, u"Entity references itself"},
    {116, u"Object can't be erased"},
    {121, u"Unrecoverable errors"},
    {122, u"No Database"},
    {123, u"XData size exceeded"},
    {124, u"Cannot save Hatch roundtrip data due to format limitations (they are too large)"},
    {125,
     u"Hatch is gradient, but either solid fill flag not set or pattern type is not pre-defined"},
    {126, u"Invalid RegApp"},
    {128, u"Record not in Table"},
    {131, u"Not in Block"},
    {132, u"Owner not in Database"},
    {135, u"Explode before transform"},
    {136, u"Cannot transform by non-ortho matrix"},
    {137, u"Cannot transform by non-uniform scaling matrix"},
    {138, u"Object not in Database"},
    {144, u"General modeling failure"},
    {145, u"Out of range"},
    {146, u"Non coplanar geometry"},
    {147, u"Degenerate geometry"},
    {148, u"Invalid axis"},
    {152, u"Non planar entity"},
    {153, u"Can not explode entity"},
    {154, u"String too long"},
    {156, u"Undefined LineType"},
    {162, u"Bad UCS"},
    {168, u"MLineStyle is invalid"},
    {169, u".dwg file needs recovery"},
    {187, u"Invalid owner Object"},
    {188, u"Owner not set"},
    {189, u"Wrong subentity type"},
    {192, u"No active transactions"},
    {193, u"Transaction is active"},
    {200, u"Entity already in group"},
    {207, u"Empty ACIS not allowed"},
    {209, u"Not allowed for this proxy"},
    {212, u"Null extents"},
    {225, u"Invalid context of execution"},
    {228, u"Setting active Layout failed"},
    {230, u"Model Space Layout can't be deleted"},
    {231, u"Last Paper Space Layout can't be deleted"},
    {235, u"Model Space Layout can't be renamed"},
    {236, u"Invalid Layout name"},
    {237, u"Layout already exists"},
    {255, u"Not initialized yet"},
    {287, u"PlotStyle is in color dependent mode"},
    {289, u"No ClassId"},
    {290, u"Undo operation is not available"},
    {292, u"Hatch is too dense - ignoring"},
    {300, u"Internal error in Freetype font library"},
    {302, u"Object has wrong type"},
    {303, u"Protocol extension object is bad"},
    {304, u"Bad name for Hatch pattern"},
    {307, u"The password is incorrect"},
    {309, u"An arithmetic overflow"},
    {312, u"Invalid ResBuf with DimensionStyle data"},
    {313, u"Extended error"},
    {398, u"Invalid object Id"},
    {401, u"Invalid View"},
    {417, u"Null Ptr"},
    {435, u"Load failed"},
    {436, u"SubSelectionSet empty"},
    {447, u"Tx application error"},
    {448, u"Hidden Layer not allowed"},
    {451, u"The number of curves does not match with the number of parameter-space curves"},
    {452, u"Trimming loop is undefined"},
    {453, u"Edges are not ordered"},
    {454, u"Trimming loop must be closed"},
    {455, u"Trimming loop is not placed on the face"},
    {456, u"Self-intersecting trimming loop"},
    {457, u"Intervals of 3d curves differ from their parameter-space curves intervals"},
    // Message ids.
    {459, u"Layout%d"},
    {461, u"Database"},
    {462, u"Database header"},
    {476, u"MLineStyle Standard missing"},
    {482, u"Named objects Dictionary missing"},
    {483, u"%ls dictionary missing"},
    {487, u"System Variable \"%ls\""},
    {494, u"$TD_AUDIT_GENERATED"},
    {498, u"Not >0"},
    {503, u"Not %d..%d"},
    {506, u"Not >= %d"},
    {507, u"Not <= %d"},
    {508, u"Invalid"},
    {510, u"Not %d or %d"},
    {512, u"Disparity"},
    {513, u"Set to %g"},
    {514, u"Set to %d"},
    {520, u"Set to (0 0 1)"},
    {522, u"Set to False"},
    {523, u"Set to True"},
    {524, u"Set to Null"},
    {525, u"Set to Default"},
    {526, u"Created"},
    {527, u"Removed"},
    {528, u"Updated"},
    {529, u"Repaired"},
    {530, u"UnErased"},
    {537, u"%ls"},
    {546, u"Reactor Id %ls"},
    {547, u"Extension dictionary Id %ls"},
    {550, u"XData item RegApp \"%ls\""},
    {551, u"XData handle %ls"},
    {552, u"XData contains invalid groupcode (%d)"},
    {553, u"XData size (%d) exceeded"},
    {554, u"XData %d (%g,%g,%g)"},
    {555, u"XData %d (%g)"},
    {556, u"XData contains unpaired \"{\" \"}\" brackets"},
    {564, u"Duplicate keys were found"},
    {576, u"Line spacing style (%d)"},
    {577, u"Attachment point (%d)"},
    {578, u"Drawing direction (%d)"},
    {581, u"Extension dictionary entry \"%ls\" %ls"},
    {619, u"BlockBegin Id"},
    {620, u"BlockBegin Id is erased"},
    {621, u"BlockBegin owner Id is invalid %ls"},
    {622, u"BlockEnd Id"},
    {623, u"BlockEnd Id is erased"},
    {624, u"BlockEnd owner Id is invalid %ls"},
    {625, u"Object Id %ls is not an OdDbSortentsTable object"},
    {626, u"Duplicate entry of \"%ls\" in BlockRecord Table"},
    {627, u"\"%ls\" record name \"%ls\""},
    {628, u"Record name is empty"},
    {629, u"Character(s) in record name"},
    {637, u"Breaking circular reference from "},
    {642, u"hasAttributeDefinitions flag is false, but record has AttributeDefinitions"},
    {643, u"hasAttributeDefinitions flag is true, but record has no AttributeDefinitions"},
    {655, u"Unknown System Variable %ls"},
    {657, u"Ignored"},
    {665, u"Annotation enabled but Id is Null"},
    {666, u"Annotation disabled but Id is Not Null"},
    {667, u"Disable annotation"},
    {668, u"Set to Null"},
    {669, u"Annotation Id %ls"},
    {670, u"DimensionStyle %ls"},
    {671, u"Arrow head block"},
    {675, u"TextStyle (%ls)"},
    {679, u"Has only %d vertices"},
    {680, u"%d vertices added"},
    {696, u"Entry object %ls"},
    {697, u"Entity %ls in group does not have group as persistent reactor"},
    {698, u"Multiple entries of reference %ls"},
    {699, u"Last entity %ls does not match to last reference %ls in container"},
    {700, u"Add persistent reactor"},
    {701, u"Invalid subentity type %ls"},
    {702, u"Invalid vertex index"},
    {703, u"Polyface Mesh has no valid faces"},
    {704, u"Polyface Mesh vertex after face"},
    {705, u"Polyface Mesh vertex's number"},
    {706, u"Polyface Mesh face's number"},
    {707, u"BlockTableRecord %ls is erased"},
    {708, u"BlockTableRecord %ls"},
    {709, u"BlockTableRecord %ls is missing"},
    {710, u"Scale has zero component (%g %g %g)"},
    {711, u"Scale must have no zero components"},
    {712, u"Can't resolve Shape name \"%ls\""},
    {713, u"Shape Style (font file) is not set"},
    {714, u"Shape number is not set"},
    {715, u"Can't get Shape name without \"%ls\""},
    {716, u"Normal direction (%g %g %g)"},
    {727, u"Number of rows (%d)"},
    {728, u"Number of columns (%d)"},
    {729, u"Normalized"},
    {743, u"Audit recovered Database."},
    {813, u"Code page conversion is impossible because conversion table for \"%ls\" is missing."},
    {814, u"TableStyle (%ls)"},
    {818, u"Requires an integer between %d and %d."},
    {819, u"Requires a real between %g and %g."},
    {820, u"Requires %d or %d only."},
    {836, u"Resolving header round trip..."},
    {838, u"Database conversion : "},
    {839, u"Cannot set %s to that value."},
    {840, u"Duplicate ownership of reference %ls"},
    {844, u"Substituting font \"%ls\" by font \"%ls\""},
    {845, u"  (font path: \"%ls\")"},
    {846, u"Substituting font \"%ls\" by default font."},
    {847, u"Substituting font \"%ls\" by default gdt font."},
    {848, u"Modeling operation error:\n%ls"},
};

// Walks the rows once and compares each code with the one before it. It is constexpr so that the
// static_assert below can run it over the table.
constexpr bool sortedAndInRange() {
  // Starting from -1 lets code 0 pass as the first row and still refuses a negative first code.
  int last = -1;
  for (const Entry& e : kEntries) {
    // The <= refuses equal codes as well as descending ones: lower_bound stops at the first of two
    // equal codes, so the second text could never be returned. The upper bound matters because
    // odMessageTemplate answers null from kOdMessageCount on, before it searches.
    if (e.code <= last || e.code >= kOdMessageCount) return false;
    last = e.code;
  }
  return true;
}
// The binary search in odMessageTemplate relies on this order. A row inserted in the wrong place
// stops the build here instead of making some codes miss their texts at run time.
static_assert(sortedAndInRange(),
              "message table entries must be sorted, unique and inside the table");

// The texts placed one after another in one array of units, each code with the place its text
// starts at: the table the program keeps holds no address, so the loader relocates none of it at
// every start (the rows above, pointers to their literals, are only read by the compiler).
constexpr std::size_t kEntryCount = std::size(kEntries);
// Has to count exactly what the packing below writes, one unit per character and one terminator
// per text, because the result is the size of the array being filled. The first two rows take 8 +
// 1 and 13 + 1 units, 23 together, which is where the text of code 2 starts.
constexpr std::size_t placedUnits() {
  std::size_t units = 0;
  for (const Entry& e : kEntries) units += std::char_traits<char16_t>::length(e.text) + 1;
  return units;
}
constexpr std::size_t kPlacedUnits = placedUnits();
// Each start is smaller than kPlacedUnits, so this bound keeps the cast to 16 bits in the packing
// from wrapping; a wrapped start would lead a code to some other text. The total length of the
// texts counts here, not the number of rows.
static_assert(kPlacedUnits < 65536, "a text's place is kept in 16 bits");

// codes and starts run in parallel: index i means the same row in both, and starts[i] is an index
// into units. The rows keep the order of kEntries, so codes is sorted as the search requires.
struct PlacedTexts {
  std::uint16_t codes[kEntryCount];
  std::uint16_t starts[kEntryCount];
  char16_t units[kPlacedUnits];
};
// Evaluated during compilation, as the variable is constexpr; a write past the end of units would
// therefore be a compile error. The rows are packed in one pass, with `at` as the next free unit.
constexpr PlacedTexts kPlacedTexts = [] {
  PlacedTexts placed{};
  std::size_t at = 0;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    placed.codes[i] = std::uint16_t(kEntries[i].code);
    // Taken before the text is copied, so it names the text's first unit: 0 for code 0, 9 for code
    // 1, 23 for code 2.
    placed.starts[i] = std::uint16_t(at);
    for (const char16_t* unit = kEntries[i].text; *unit; ++unit) placed.units[at++] = *unit;
    // The lookup hands out a bare pointer into units, so each text needs its own terminator.
    // Without this step the text of code 0 would run on into "Make me proxy".
    placed.units[at++] = u'\0';
  }
  return placed;
}();

// Picks the word of a neutral text: 458 reads "Error 458", 460 reads "Message 460".
constexpr int kFirstMessageId = 459;

// The neutral texts of the gaps, made at compile time: the first lookup (a read's progress
// message, say) builds no table of strings.
using NeutralMessageText = std::array<char16_t, 16>;

// Fills a row for every code, also for those with a text of their own, so that a lookup can index
// by code without a search. The longest result, "Message " and three digits, takes 11 of the 16
// units; texts{} zeroes the rest, which supplies the terminator.
constexpr std::array<NeutralMessageText, kOdMessageCount> makeNeutralMessageTexts() {
  std::array<NeutralMessageText, kOdMessageCount> texts{};
  for (int code = 0; code < kOdMessageCount; ++code) {
    NeutralMessageText& text = texts[static_cast<std::size_t>(code)];
    std::size_t length = 0;
    for (const char* word = code < kFirstMessageId ? "Error " : "Message "; *word; ++word)
      text[length++] = char16_t(*word);
    char digits[8] = {};
    int count = 0;
    // Digits come out lowest first, so they are collected here and copied backwards below: 460 is
    // stored as '0', '6', '4'. The end test follows the store, so code 0 still yields one digit.
    for (int rest = code;; rest /= 10) {
      digits[count++] = char('0' + rest % 10);
      if (rest < 10) break;
    }
    while (count > 0) text[length++] = char16_t(digits[--count]);
  }
  return texts;
}

constexpr std::array<NeutralMessageText, kOdMessageCount> kNeutralMessageTexts =
    makeNeutralMessageTexts();

// The answer for a code on which odMessageTemplate gives null. A negative code keeps its sign, as
// in "Unknown message (code: -1)".
OdString unknownMessage(int code) { return OdString().format(u"Unknown message (code: %d)", code); }

}  // namespace

// Tries the packed texts first, then the neutral ones. The pointer leads into constant arrays that
// last as long as the program, so the caller neither frees it nor writes through it. Placeholders
// are still unfilled in the text.
const OdChar* odMessageTemplate(int code) {
  // Has to come before the neutral lookup, which uses the code as an index: -1 cast to size_t
  // would be a huge one. The callers below test for this null to choose the unknown-message text.
  if (code < 0 || code >= kOdMessageCount) return nullptr;
  const auto end = std::end(kPlacedTexts.codes);
  // Finds the first stored code that is not less than the wanted one. For 6 it stops at 7, which
  // differs, so the answer is "Error 6". For 855 it runs to the end, which is why the next line
  // tests `end` before it reads *found.
  const auto found = std::lower_bound(std::begin(kPlacedTexts.codes), end, code);
  if (found != end && *found == code)
    return kPlacedTexts.units + kPlacedTexts.starts[found - std::begin(kPlacedTexts.codes)];
  return kNeutralMessageTexts[static_cast<std::size_t>(code)].data();
}

// Copies the text as it stands, without formatting: code 514 gives "Set to %d". Use
// odFormatMessage when the placeholders are to be filled.
OdString odResultText(int code) {
  const OdChar* text = odMessageTemplate(code);
  return text ? OdString(text) : unknownMessage(code);
}

// Only opens and closes the argument list; the lookup and the formatting happen in
// odFormatMessageV.
OdString odFormatMessage(int code, ...) {
  va_list args;
  va_start(args, code);
  // Declared outside the try block so that the text outlives it and va_end can run before the
  // return.
  OdString result;
  try {
    result = odFormatMessageV(code, args);
  } catch (...) {
    // va_start must be matched by va_end in the same function on every way out, so an exception
    // from the formatting closes the list here before it travels on.
    va_end(args);
    throw;
  }
  va_end(args);
  return result;
}

// Expects a list the caller has already started, and leaves va_end to that caller. Once the
// formatting has read from the list, the caller may not read it again unless it made a va_copy
// first. The arguments must fit the placeholders in number, order and type: 818 takes two
// integers, 819 two reals.
OdString odFormatMessageV(int code, va_list args) {
  const OdChar* text = odMessageTemplate(code);
  if (!text) return unknownMessage(code);
  // A neutral text holds no placeholder, so for a code such as 460 the arguments go unused.
  return OdString().formatV(text, args);
}
