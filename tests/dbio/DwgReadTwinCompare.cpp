/*
 * Parses the text dump of a drawing into a Dump and lists where two such dumps, one from a DWG and
 * one from a DXF, disagree. compareDumps first runs a Matcher, which pairs objects and follows the
 * references of each new pair until no more can be paired. Only then are the DWG lines translated
 * to DXF handles and aligned with their partners' lines, because an earlier translation would
 * still meet handles without a partner. Field lines and variables are compared through
 * sameUpToRounding, whose tolerance rests on a file-wide setting that compareDumps sets and
 * clears, so two comparisons must not run at the same time.
 */
#include "DwgReadTwinCompare.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <sstream>
#include "tests/support/Corpus.h"

namespace twin {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The point counts as part of a word, so the digits after a decimal point never start a number of
// their own. The cast is needed because isalnum is undefined for negative char values, which bytes
// above 127 can give.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// The hexadecimal handles a line names ("#1F").
std::vector<std::string> references(const std::string& line) {
  std::vector<std::string> found;
  for (std::size_t pos = line.find('#'); pos != std::string::npos; pos = line.find('#', pos + 1)) {
    std::size_t end = pos + 1;
    while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
    // A '#' with no hexadecimal digit behind it names nothing and is skipped.
    if (end > pos + 1) found.push_back(line.substr(pos + 1, end - pos - 1));
  }
  return found;
}

// A line without a blank is returned whole, because find then gives npos.
std::string groupCode(const std::string& line) { return line.substr(0, line.find(' ')); }

}  // namespace

namespace {
// Decimals the DXF twins of one comparison keep (0: 16 significant digits); compareDumps sets it
// from its options for the length of the comparison.
int g_twinDxfDecimals = 0;
}  // namespace

// Walks both texts with a cursor each. Where both cursors stand at the start of a number the
// values are compared and the cursors jump past them, perhaps by different lengths; everywhere
// else the characters must be identical.
bool sameUpToRounding(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Digits inside a word are text: the 12 in "ab12" follows a letter and is compared character
    // by character. In "#1A" the 1 does start a number, but the A behind it is then compared as
    // text, so "#1A" and "#1B" differ.
    const bool tokenStart = i == 0 || !isWordChar(a[i - 1]);
    const bool numberA = std::isdigit(static_cast<unsigned char>(a[i])) ||
                         (a[i] == '-' && i + 1 < a.size() && std::isdigit(static_cast<unsigned char>(a[i + 1])));
    const bool numberB = std::isdigit(static_cast<unsigned char>(b[j])) ||
                         (b[j] == '-' && j + 1 < b.size() && std::isdigit(static_cast<unsigned char>(b[j + 1])));
    if (tokenStart && numberA && numberB && (j == 0 || !isWordChar(b[j - 1]))) {
      char* endA = nullptr;
      char* endB = nullptr;
      // Both cursors stand on a digit, or on a minus before one, so strtod consumes at least one
      // character and the loop advances.
      const double x = std::strtod(a.c_str() + i, &endA);
      const double y = std::strtod(b.c_str() + j, &endB);
      // 16 significant digits, or 16 decimals for small values, whichever the writer kept.
      // Older DXF files keep a fixed number of decimals instead.
      const double kept = g_twinDxfDecimals > 0 ? 0.5000001 * std::pow(10.0, -g_twinDxfDecimals) : 0.0;
      // The widest of three tolerances applies. For 2.42 the relative one is about 2.4e-15; near
      // zero 1e-16 takes over, so 1e-20 equals 0; with 6 decimals kept, 0.1234567 equals 0.123457,
      // being 3e-7 apart where about 5e-7 is allowed.
      if (std::fabs(x - y) > std::max({1e-15 * std::max(std::fabs(x), std::fabs(y)), 1e-16, kept})) return false;
      i = std::size_t(endA - a.c_str());
      j = std::size_t(endB - b.c_str());
      continue;
    }
    if (a[i] != b[j]) return false;
    ++i;
    ++j;
  }
  // Both texts must be used up, otherwise one would pass as equal to a longer text that begins
  // with it.
  return i == a.size() && j == b.size();
}

// Sorts lines by how they begin: a blank marks a field of the object above, '$' a variable, "table
// " and "block \"" their own kinds, and what remains is taken as an object header. A handle that
// appears twice keeps only its last object.
Dump parseDump(const std::string& text) {
  Dump dump;
  std::istringstream in(text);
  std::string line;
  Object* current = nullptr;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == ' ') {
      if (current) current->lines.push_back(line.substr(line.find_first_not_of(' ')));
      continue;
    }
    // Ends the object above, so that indented lines below a variable, table or block line are
    // dropped rather than added to it.
    current = nullptr;
    if (startsWith(line, "version ")) continue;
    if (line[0] == '$') {
      const std::size_t space = line.find(' ');
      dump.variables[line.substr(0, space)] = space == std::string::npos ? std::string() : line.substr(space + 1);
    } else if (startsWith(line, "table ")) {
      dump.tables.push_back(line);
    } else if (startsWith(line, "block \"")) {
      // Searched from the end, so a block name may itself contain quotes. In block "*D1" owns 3
      // the closing quote is at 10: the name is the 3 characters from 7, and the value starts at
      // 12 as "owns 3".
      const std::size_t close = line.rfind("\" owns ");
      if (close != std::string::npos) dump.blocks[line.substr(7, close - 7)] = line.substr(close + 2);
    } else {
      std::istringstream words(line);
      Object object;
      std::string ownerWord;
      words >> object.handle >> object.className >> ownerWord >> object.owner;
      // Keeps everything after the handle, class name included; compareDumps looks here for the
      // word " erased".
      object.headerRest = line.substr(line.find(' ') + 1);
      // The pointer stays valid while more objects are added, because std::map does not move its
      // elements.
      current = &(dump.objects[object.handle] = object);
    }
  }
  return dump;
}

namespace {

// Shorter handles come first and equal lengths compare as text, which is numeric order for
// hexadecimal without leading zeros: 9, 1F, 20.
void sortByHandle(std::vector<std::string>& handles) {
  std::sort(handles.begin(), handles.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
}

// Builds a one-to-one pairing of DWG and DXF objects. m_toDxf and m_toDwg are each other's inverse
// and change only in pair, which never undoes a pair. The dumps and the options are held by
// reference and must outlive the matcher.
class Matcher {
 public:
  Matcher(const Dump& dwg, const Dump& dxf, const Options& options) : m_dwg(dwg), m_dxf(dxf), m_options(options) {}

  void run() {
    if (!m_options.renumbered)
      for (const auto& [handle, object] : m_dwg.objects) {
        auto other = m_dxf.objects.find(handle);
        if (other != m_dxf.objects.end() && other->second.className == object.className) pair(handle, handle);
      }
    // Certain pairs are followed first, so that the weaker pairing by class and owner below sees
    // only what references could not reach.
    propagate();
    // What no reference reached: the unpaired objects of one class under the same owner, when
    // each side has as many, in handle order (the tables and the root dictionary have owner 0;
    // table records and entities are reached only through their owners).
    for (bool changed = true; changed;) {
      changed = false;
      std::map<std::string, std::vector<std::string>> left, right;
      // The owner is translated, so both maps use DXF handles in their keys. An owner without a
      // partner becomes "?" and its handle, which matches no DXF key; its children wait for a
      // later round.
      for (const auto& [handle, object] : m_dwg.objects)
        if (!m_toDxf.count(handle)) left[object.className + " " + translate(object.owner)].push_back(handle);
      for (const auto& [handle, object] : m_dxf.objects)
        if (!m_toDwg.count(handle)) right[object.className + " " + object.owner].push_back(handle);
      for (auto& [key, handles] : left) {
        auto other = right.find(key);
        if (other == right.end() || other->second.size() != handles.size()) continue;
        sortByHandle(handles);
        sortByHandle(other->second);
        // pair stands before the || so that it runs for every handle; the other way round, the
        // first success would skip the rest.
        for (std::size_t i = 0; i < handles.size(); ++i) changed = pair(handles[i], other->second[i]) || changed;
      }
      // New pairs may give other objects a paired owner, hence another round. Each round that
      // continues has added a pair, so the loop ends.
      if (changed) propagate();
    }
  }

  // A DWG-side handle in the DXF side's numbering: the partner of a paired object, the handle
  // itself for a reference to no object, "?" before it for an object without a partner.
  std::string translate(const std::string& handle) const {
    if (handle == "0") return handle;
    auto found = m_toDxf.find(handle);
    if (found != m_toDxf.end()) return found->second;
    // The "?" makes a reference to an unpaired object differ from whatever the DXF side has at
    // that place.
    return m_dwg.objects.count(handle) ? "?" + handle : handle;
  }

  // Replaces the digits after each '#' and copies the rest unchanged: with 20 paired to 30, "350
  // #20" becomes "350 #30".
  std::string translateLine(const std::string& line) const {
    std::string out;
    std::size_t last = 0;
    for (std::size_t pos = line.find('#'); pos != std::string::npos; pos = line.find('#', pos + 1)) {
      std::size_t end = pos + 1;
      while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) ++end;
      if (end == pos + 1) continue;
      out += line.substr(last, pos + 1 - last) + translate(line.substr(pos + 1, end - pos - 1));
      last = end;
    }
    return out + line.substr(last);
  }

  const std::map<std::string, std::string>& pairs() const { return m_toDxf; }
  bool pairedOnDxfSide(const std::string& handle) const { return m_toDwg.count(handle) != 0; }

 private:
  bool pair(const std::string& left, const std::string& right) {
    // The first pair made for a handle stands, so the order in which pairs are tried matters.
    // Handle 0 means no object.
    if (left == "0" || right == "0" || m_toDxf.count(left) || m_toDwg.count(right)) return false;
    auto a = m_dwg.objects.find(left);
    auto b = m_dxf.objects.find(right);
    if (a == m_dwg.objects.end() || b == m_dxf.objects.end() || a->second.className != b->second.className)
      return false;
    // Unless the files numbered their objects differently, only objects made anew by the save
    // may pair under different handles: a handle the other side gives an object of the same
    // class pairs with that one.
    if (!m_options.renumbered && left != right && (sameClassAt(m_dxf, left, a->second.className) ||
                                                   sameClassAt(m_dwg, right, a->second.className)))
      return false;
    m_toDxf[left] = right;
    m_toDwg[right] = left;
    // Every new pair is queued once, and propagate later reads its references.
    m_queue.push_back(left);
    return true;
  }

  static bool sameClassAt(const Dump& dump, const std::string& handle, const std::string& className) {
    auto found = dump.objects.find(handle);
    return found != dump.objects.end() && found->second.className == className;
  }

  // Pairs what paired objects name at the same place: the n-th reference of the n-th line of
  // each group code, and the owners.
  void propagate() {
    while (!m_queue.empty()) {
      const std::string left = m_queue.front();
      m_queue.pop_front();
      const Object& a = m_dwg.objects.at(left);
      const Object& b = m_dxf.objects.at(m_toDxf.at(left));
      // The result is ignored on purpose: pair refuses what is already paired, missing or of
      // another class.
      pair(a.owner, b.owner);
      // A reference is placed first by its group code under the dictionary key before it (an
      // entry one side adds must not shift the others), else by the count of its group code.
      auto keyed = [](const std::vector<std::string>& lines) {
        std::vector<std::string> places;
        std::string key;
        for (const std::string& line : lines) {
          const std::string code = groupCode(line);
          // The key is set before the line's own place is formed and holds until the next line of
          // code 3. An entry "A" pointing to #20 gets the place 350|3 "A", whatever entries
          // precede it.
          if (code == "3") key = line;
          places.push_back(code + "|" + key);
        }
        return places;
      };
      const std::vector<std::string> placesA = keyed(a.lines), placesB = keyed(b.lines);
      std::map<std::string, std::vector<std::vector<std::string>>> byPlace, byCode;
      for (std::size_t k = 0; k < b.lines.size(); ++k) {
        byPlace[placesB[k]].push_back(references(b.lines[k]));
        byCode[groupCode(b.lines[k])].push_back(references(b.lines[k]));
      }
      std::map<std::string, std::size_t> seenPlace, seenCode;
      for (std::size_t k = 0; k < a.lines.size(); ++k) {
        const std::vector<std::string> mine = references(a.lines[k]);
        // Counted before lines without references are skipped, because byCode has an entry for
        // those lines too.
        const std::size_t byCount = seenCode[groupCode(a.lines[k])]++;
        if (mine.empty()) continue;
        const std::size_t n = seenPlace[placesA[k]]++;
        const std::vector<std::string>* theirs = nullptr;
        auto place = byPlace.find(placesA[k]);
        if (place != byPlace.end() && n < place->second.size()) {
          theirs = &place->second[n];
        } else {
          auto code = byCode.find(groupCode(a.lines[k]));
          if (code != byCode.end() && byCount < code->second.size()) theirs = &code->second[byCount];
        }
        if (!theirs) continue;
        // If one line names more objects than the other, the surplus references are left unpaired.
        for (std::size_t i = 0; i < mine.size() && i < theirs->size(); ++i) pair(mine[i], (*theirs)[i]);
      }
    }
  }

  const Dump& m_dwg;
  const Dump& m_dxf;
  const Options& m_options;
  std::map<std::string, std::string> m_toDxf, m_toDwg;
  std::deque<std::string> m_queue;
};

// The lines of `a` and `b` outside their longest common run (equal up to rounding).
void unmatchedLines(const std::vector<std::string>& a, const std::vector<std::string>& b,
                    std::vector<std::string>& onlyA, std::vector<std::string>& onlyB) {
  const std::size_t n = a.size(), m = b.size();
  // The table below needs one cell for each pair of lines, so its time and memory grow with n * m.
  // By position, one inserted line makes the lines after it count as different.
  if (n * m > 8000000) {  // too large to align: compare by position
    for (std::size_t i = 0; i < std::max(n, m); ++i) {
      if (i < n && i < m && sameUpToRounding(a[i], b[i])) continue;
      if (i < n) onlyA.push_back(a[i]);
      if (i < m) onlyB.push_back(b[i]);
    }
    return;
  }
  std::vector<std::vector<unsigned>> length(n + 1, std::vector<unsigned>(m + 1, 0));
  // length[i][j] is the number of lines the tails a[i..] and b[j..] can share in order, not
  // necessarily adjacent. It is filled from the end, where the extra row and column of zeros serve
  // as the border.
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      length[i][j] = sameUpToRounding(a[i], b[j]) ? length[i + 1][j + 1] + 1
                                                  : std::max(length[i + 1][j], length[i][j + 1]);
  std::size_t i = 0, j = 0;
  while (i < n && j < m) {
    if (sameUpToRounding(a[i], b[j])) {
      ++i;
      ++j;
    } else if (length[i + 1][j] >= length[i][j + 1]) {
      // Leaving out this line of a costs no more shared lines than leaving out one of b; on a tie
      // the line of a goes first.
      onlyA.push_back(a[i++]);
    } else {
      onlyB.push_back(b[j++]);
    }
  }
  while (i < n) onlyA.push_back(a[i++]);
  while (j < m) onlyB.push_back(b[j++]);
}

std::string excerpt(const std::vector<std::string>& onlyA, const std::vector<std::string>& onlyB) {
  std::string text;
  for (std::size_t i = 0; i < onlyA.size() && i < 4; ++i) text += "\n      dwg " + onlyA[i];
  for (std::size_t i = 0; i < onlyB.size() && i < 4; ++i) text += "\n      dxf " + onlyB[i];
  return text;
}

}  // namespace

std::vector<Difference> compareDumps(const Dump& dwg, const Dump& dxf, const Options& options) {
  // Sets the tolerance for this comparison and puts it back to 0 on every way out, exceptions
  // included, so that later direct calls of sameUpToRounding use 16 digits again.
  struct Decimals {
    explicit Decimals(int n) { g_twinDxfDecimals = n; }
    ~Decimals() { g_twinDxfDecimals = 0; }
  } decimals(options.dxfDecimals);
  std::vector<Difference> differences;
  Matcher matcher(dwg, dxf, options);
  matcher.run();

  for (const auto& [left, right] : matcher.pairs()) {
    const Object& a = dwg.objects.at(left);
    const Object& b = dxf.objects.at(right);
    std::vector<std::string> linesA;
    for (const std::string& line : a.lines) linesA.push_back(matcher.translateLine(line));
    const std::string ownerA = matcher.translate(a.owner);
    // The headers agree when the translated owner matches and both sides, or neither, are marked
    // erased.
    const bool sameHeader = ownerA == b.owner && (a.headerRest.find(" erased") == std::string::npos) ==
                                                     (b.headerRest.find(" erased") == std::string::npos);
    if (sameHeader && linesA.size() == b.lines.size() &&
        std::equal(linesA.begin(), linesA.end(), b.lines.begin(), sameUpToRounding))
      continue;
    std::vector<std::string> onlyA, onlyB;
    unmatchedLines(linesA, b.lines, onlyA, onlyB);
    std::set<std::string> codes;
    // If both the owner and the erased mark differ, only "owner" is put in the key.
    if (!sameHeader) codes.insert(ownerA != b.owner ? "owner" : "erased");
    for (const auto* lines : {&onlyA, &onlyB})
      for (const std::string& line : *lines) codes.insert(groupCode(line));
    // The set gives each code once and in text order, so keys read like "AcDbXrecord 102,70,90",
    // with 102 before 70 and "owner" after the digits. Rows of known differences must spell their
    // codes in this order.
    std::string key = a.className + " ";
    for (const std::string& code : codes) key += (key.back() == ' ' ? "" : ",") + code;
    std::string detail = left == right ? left : left + "/" + right;
    if (!sameHeader) detail += " owner " + ownerA + " / " + b.owner;
    differences.push_back({key, detail + excerpt(onlyA, onlyB)});
  }
  for (const auto& [handle, object] : dwg.objects)
    if (!matcher.pairs().count(handle))
      differences.push_back({"dwg only " + object.className, handle + " owner " + object.owner});
  for (const auto& [handle, object] : dxf.objects)
    if (!matcher.pairedOnDxfSide(handle))
      differences.push_back({"dxf only " + object.className, handle + " owner " + object.owner});

  std::set<std::string> names;
  for (const auto* variables : {&dwg.variables, &dxf.variables})
    for (const auto& entry : *variables) names.insert(entry.first);
  for (const std::string& name : names) {
    // Without the renumbered option the values are compared as they stand. With it, any value that
    // is also a DWG object's handle is translated, even if the variable holds a plain number.
    auto a = dwg.variables.find(name);
    auto b = dxf.variables.find(name);
    // Variables that name objects are compared in the DXF side's numbering.
    const std::string valueA =
        a == dwg.variables.end()                                  ? "(none)"
        : options.renumbered && dwg.objects.count(a->second) ? matcher.translate(a->second)
                                                                   : a->second;
    const std::string valueB = b == dxf.variables.end() ? "(none)" : b->second;
    if (!sameUpToRounding(valueA, valueB)) differences.push_back({name, "dwg " + valueA + " / dxf " + valueB});
  }

  // Table lines are compared by position and as exact text, so a changed record order counts as a
  // difference.
  for (std::size_t i = 0; i < std::max(dwg.tables.size(), dxf.tables.size()); ++i) {
    const std::string a = i < dwg.tables.size() ? dwg.tables[i] : std::string();
    const std::string b = i < dxf.tables.size() ? dxf.tables[i] : std::string();
    if (a == b) continue;
    // The key is the part before the colon, such as "table LAYER", taken from whichever side has
    // the line.
    const std::string& named = a.empty() ? b : a;
    differences.push_back({named.substr(0, named.find(':')), "\n      dwg " + a + "\n      dxf " + b});
  }
  if (dwg.blocks != dxf.blocks) {
    std::string detail;
    for (const auto& [name, owns] : dwg.blocks)
      if (!dxf.blocks.count(name) || dxf.blocks.at(name) != owns) detail += "\n      dwg \"" + name + "\" " + owns;
    for (const auto& [name, owns] : dxf.blocks)
      if (!dwg.blocks.count(name) || dwg.blocks.at(name) != owns) detail += "\n      dxf \"" + name + "\" " + owns;
    // All differing blocks share this one entry under the key "blocks".
    differences.push_back({"blocks", detail});
  }
  return differences;
}

std::vector<Twin> corpusTwins() {
  namespace fs = std::filesystem;
  std::vector<Twin> twins;
  const fs::path root = kxtest::corpusDrawingsDir();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dwg") continue;
    fs::path dxf = entry.path();
    dxf.replace_extension(".dxf");
    if (!fs::exists(dxf)) continue;
    fs::path name = entry.path().lexically_relative(root);
    name.replace_extension();
    twins.push_back({entry.path().string(), dxf.string(), name.string()});
  }
  // Directory iteration has no fixed order; sorting makes the reports repeatable.
  std::sort(twins.begin(), twins.end(),
            [](const Twin& a, const Twin& b) { return a.name < b.name; });
  return twins;
}

// The keys must equal Twin::name exactly. The twin test subtracts the size of this map from the
// number of twins, so an entry whose drawing leaves the corpus makes that test fail.
const std::map<std::string, std::string> kUnrelatedTwins = {
    {"r14/Leader", "converted by a later release before the DXF was written"},
    {"sample_2000", "a different drawing"}};

}  // namespace twin
