// ASCII opcodes of the W2D reader: "(Name ...)" extended opcodes, nested up to
// W2dReader::kMaxNesting, and the single-letter forms.
#include "dwfimport/W2dAsciiOpcodes.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include "dwfimport/W2dOpcodes.h"

namespace TD_DWF_IMPORT {

using A = W2dAsciiOpcodes;

// These letters must match the cases of singleLetterAscii, whose default returns without reading
// an operand: a letter listed only here would leave its operands in the stream.
bool W2dAsciiOpcodes::isSingleLetter(char letter) {
  switch (letter) {
    case 'C': case 'L': case 'P': case 'R': case 'E': case 'T': case 'M':
      return true;
    default:
      return false;
  }
}

// Reaching the end is no fault here; the caller decides whether more input was needed.
void W2dAsciiOpcodes::skipBlanks(W2dReader& r) {
  while (!r.atEnd()) {
    const std::uint8_t c = r.m_bytes[r.m_pos];
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
    ++r.m_pos;
  }
}

// Moves past blanks even when the answer is false, but never past `c` itself, so callers step over
// it with ++m_pos. At the end of the stream the answer is false: a loop that runs until ')' is
// seen needs another way out there.
bool W2dAsciiOpcodes::peekIs(W2dReader& r, char c) {
  skipBlanks(r);
  return !r.atEnd() && r.m_bytes[r.m_pos] == static_cast<std::uint8_t>(c);
}

double W2dAsciiOpcodes::real(W2dReader& r) {
  skipBlanks(r);
  // A number is at most a few dozen characters; copying a bounded run keeps strtod inside it.
  std::string text;
  // The run stops at the first character no number holds: "1.5e3,2" yields 1500 and leaves the
  // comma for the caller.
  while (!r.atEnd() && text.size() < 64) {
    const char c = static_cast<char>(r.m_bytes[r.m_pos]);
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      break;
    text.push_back(c);
    ++r.m_pos;
  }
  // A stream cut inside an opcode says so, as a binary one does.
  if (text.empty()) r.fail(r.atEnd() ? kW2dPastTheEnd : "number expected");
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The run is gathered by character, not by grammar, so "1-2" arrives whole; strtod stops after
  // the 1 and the end test refuses it. "1e999" overflows to infinity and is refused too. As
  // elsewhere in this reader, the code after a check relies on fail not returning.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) r.fail("bad number");
  return value;
}

// One reader for signed and unsigned 32-bit operands, hence a range from the lowest int32 to the
// highest uint32. A fraction is cut toward zero, 2.9 to 2 and -2.9 to -2. The result is 64 bits
// wide; callers narrow it to their field.
std::int64_t W2dAsciiOpcodes::integer(W2dReader& r) {
  const double value = real(r);
  if (value < -2147483648.0 || value > 4294967295.0) r.fail("integer out of range");
  return static_cast<std::int64_t>(value);
}

// Also moves m_current, the point that relative coordinates start from. A caller whose points draw
// nothing has to save it and put it back.
W2dPoint W2dAsciiOpcodes::point(W2dReader& r) {
  const std::int64_t x = integer(r);
  if (!peekIs(r, ',')) r.fail(r.atEnd() ? kW2dPastTheEnd : "',' expected in a point");
  ++r.m_pos;
  const std::int64_t y = integer(r);
  r.m_current = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
  return r.m_current;
}

// Returns an empty string, with nothing consumed but blanks, at the end of the stream or before a
// parenthesis. A loop that reads words must therefore treat an empty one as a stop or a fault, or
// it would never advance.
std::string W2dAsciiOpcodes::word(W2dReader& r) {
  skipBlanks(r);
  std::string text;
  if (r.atEnd()) return text;
  const char quote = static_cast<char>(r.m_bytes[r.m_pos]);
  // A quoted string ends at the same quote that opened it and has no escapes here; the other
  // quote, blanks and parentheses are plain content.
  if (quote == '\'' || quote == '"') {
    ++r.m_pos;
    while (true) {
      if (r.atEnd()) r.fail("string not closed");
      const char c = static_cast<char>(r.m_bytes[r.m_pos++]);
      if (c == quote) break;
      text.push_back(c);
    }
    return text;
  }
  // A bare word leaves its delimiter unread: "Solid)" gives "Solid" and the ')' remains for
  // expectClose.
  while (!r.atEnd()) {
    const char c = static_cast<char>(r.m_bytes[r.m_pos]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')') break;
    text.push_back(c);
    ++r.m_pos;
  }
  return text;
}

// Expects the opening '(' to be consumed already, so the count starts at 1 and the position ends
// just past the matching ')'. `depth` is the nesting of the opcode being closed: at depth 1 an
// inner '(' makes level 2 and is checked as 1 + 2 - 1 = 2.
void W2dAsciiOpcodes::skipToClose(W2dReader& r, int depth) {
  int level = 1;
  while (level > 0) {
    if (r.atEnd()) r.fail("opcode not closed by ')'");
    const char c = static_cast<char>(r.m_bytes[r.m_pos]);
    // The quote is still unread, so word() takes the whole string, and a parenthesis inside it
    // does not change the level.
    if (c == '\'' || c == '"') {
      word(r);
      continue;
    }
    ++r.m_pos;
    if (c == '(') {
      ++level;
      if (depth + level - 1 > W2dReader::kMaxNesting) r.fail("opcodes nested too deep");
    } else if (c == ')') {
      --level;
    } else if (c == '{') {
      // A binary payload inside an ASCII opcode: its size says how far to skip.
      const std::uint32_t size = r.u32();
      // Checked before the position moves, so a bad size cannot carry it past the end.
      if (size > r.remaining()) r.fail("extended binary opcode with a bad size");
      r.m_pos += size;
    }
  }
}

// The ')' need not come next: operands still unread are passed over, so an opcode with more fields
// than its branch reads is still accepted.
void W2dAsciiOpcodes::expectClose(W2dReader& r, int depth) { skipToClose(r, depth); }

// Two forms: a lone number is an index into the current colour map, while a comma after it makes
// it the red of "r,g,b" or "r,g,b,a". Only the index form sets mapIndex, which is how ColorMap
// tells them apart.
W2dColor W2dAsciiOpcodes::color(W2dReader& r) {
  W2dColor color;
  color.setByStream = true;
  const std::int64_t first = integer(r);
  if (!peekIs(r, ',')) {
    // Masked to 0..255, so 300 becomes 44 and -1 becomes 255. The colour is looked up now; a map
    // read later does not change it.
    color.mapIndex = static_cast<int>(first & 255);
    color.bgra = r.indexedColor(color.mapIndex);
    return color;
  }
  // Steps over one character unseen, so it may be called only after peekIs has found the comma.
  const auto next = [&r] {
    ++r.m_pos;
    return static_cast<std::uint32_t>(integer(r) & 255);
  };
  const std::uint32_t g = next();
  if (!peekIs(r, ',')) r.fail(r.atEnd() ? kW2dPastTheEnd : "',' expected in a colour");
  const std::uint32_t b = next();
  const std::uint32_t a = peekIs(r, ',') ? next() : 255u;
  // Alpha is 255 when left out: "255,128,0" gives 0xFFFF8000.
  color.bgra = (a << 24) | (static_cast<std::uint32_t>(first & 255) << 16) | (g << 8) | b;
  return color;
}

// The name may be missing: "(Layer 3)" gives 3 and an empty name. The closing ')' is consumed
// here, so callers must not look for it again.
std::pair<std::int32_t, std::string> W2dAsciiOpcodes::numberAndName(W2dReader& r, int depth) {
  const std::int64_t number = integer(r);
  std::string name;
  if (!peekIs(r, ')')) name = word(r);
  expectClose(r, depth);
  return {static_cast<std::int32_t>(number), name};
}

namespace {

// The fill pattern names in their number order, from 1.
int w2dFillPatternNumber(const std::string& name) {
  static const char* const names[] = {"Solid",           "Checkerboard", "Crosshatch",
                                      "Diamonds",        "Horizontal_Bars", "Slant_Left",
                                      "Slant_Right",     "Square_Dots",  "Vertical_Bars",
                                      "User_Defined"};
  // Blanks are turned into underscores before the comparison: "Slant Left" matches "Slant_Left" at
  // index 5 and gives 6.
  std::string key = name;
  for (char& c : key)
    if (c == ' ') c = '_';
  for (int i = 0; i < 10; ++i)
    if (key == names[i]) return i + 1;
  // An unknown or missing name gets the number after the last entry. This 11 and the loop's 10
  // both depend on the table's length.
  return 11;
}

// The line pattern names in their number order, from 1.
const char* const kW2dLinePatternNames[] = {
    "Solid", "Dashed", "Dotted", "Dash_Dot", "Short_Dash", "Medium_Dash", "Long_Dash",
    "Short_Dash_X2", "Medium_Dash_X2", "Long_Dash_X2", "Medium_Long_Dash",
    "Medium_Dash_Short_Dash_Short_Dash", "Long_Dash_Short_Dash", "Long_Dash_Dot_Dot",
    "Long_Dash_Dot", "Medium_Dash_Dot_Short_Dash_Dot", "Sparse_Dot", "ISO_Dash",
    "ISO_Dash_Space", "ISO_Long_Dash_Dot", "ISO_Long_Dash_Double_Dot", "ISO_Long_Dash_Triple_Dot",
    "ISO_Dot", "ISO_Long_Dash_Short_Dash", "ISO_Long_Dash_Double_Short_Dash", "ISO_Dash_Dot",
    "ISO_Double_Dash_Dot", "ISO_Dash_Double_Dot", "ISO_Double_Dash_Double_Dot",
    "ISO_Dash_Triple_Dot", "ISO_Double_Dash_Triple_Dot"};

// 0 for a name the format does not have (taken as "Solid").
int w2dLinePatternNumber(const std::string& name) {
  // The number is the position in the table plus 1 ("Dash_Dot" at index 3 gives 4), so moving an
  // entry renumbers those around it.
  for (int i = 0; i < static_cast<int>(std::size(kW2dLinePatternNames)); ++i)
    if (name == kW2dLinePatternNames[i]) return i + 1;
  return 0;
}

bool w2dIsMetadataName(const std::string& name) {
  static const char* const names[] = {"Author",      "Creator",        "Title",
                                      "Subject",     "Keywords",       "Comments",
                                      "Description", "Copyright",      "Created",
                                      "Modified",    "SourceFilename", "SourceCreated",
                                      "SourceModified"};
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

}  // namespace

// Runs one opcode from just after its '(' to just after its ')'. Attribute branches change
// m_rendition, which applies to the objects that follow; drawing branches pass their geometry to
// m_sink together with it. A branch has to consume its own ')' exactly once, or the next opcode
// would be read from the wrong place.
void W2dReader::extendedAscii(int depth) {
  if (depth > kMaxNesting) fail("opcodes nested too deep");
  const std::string name = A::word(*this);
  W2dRendition& r = m_rendition;
  if (name == "EndOfDWF") {
    m_ended = true;
    A::expectClose(*this, depth);
    return;
  }
  if (name == "Layer") {
    const auto [number, layerName] = A::numberAndName(*this, depth);
    // Stored before the sink is called, so the rendition it receives already names the new layer.
    r.layerNumber = number;
    r.layerAnnounced = true;
    m_sink.layer(r.layerNumber, layerName, r);
    return;
  }
  if (name == "LineWeight") {
    r.lineWeight = static_cast<std::int32_t>(A::integer(*this));
    A::expectClose(*this, depth);
    return;
  }
  if (name == "Color" || name == "Background") {
    const W2dColor color = A::color(*this);
    A::expectClose(*this, depth);
    if (name == "Color") r.color = color;
    else m_sink.background(color);
    return;
  }
  if (name == "ColorMap") {
    // "(ColorMap count r,g,b,a ...)": the colours that indices of the following objects name.
    const std::int64_t count = A::integer(*this);
    // Bounded before the reserve, so a false count cannot ask for a huge allocation.
    if (count < 0 || count > 256) fail("bad colour map size");
    std::vector<std::uint32_t> map;
    map.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      const W2dColor entry = A::color(*this);
      // A number with no comma was read as an index into the old map, which is no entry for the
      // new one.
      if (entry.mapIndex >= 0) fail("',' expected in a colour");
      map.push_back(entry.bgra);
    }
    A::expectClose(*this, depth);
    // Replaced only once the opcode is complete; a fault halfway leaves the old map in place.
    m_colorMap = std::move(map);
    return;
  }
  if (name == "FillPattern") {
    r.fillPattern = w2dFillPatternNumber(A::word(*this));
    A::expectClose(*this, depth);
    return;
  }
  if (name == "LinePattern") {
    setLinePattern(w2dLinePatternNumber(A::word(*this)));
    A::expectClose(*this, depth);
    return;
  }
  if (name == "DashPattern") {
    // "(DashPattern number length,length,...)": lengths alternate dash and gap; -1 ends it.
    const std::int64_t number = A::integer(*this);
    std::vector<std::uint16_t> lengths;
    // Commas are optional between lengths: "(DashPattern 200 10,5 2)" gives number 200 and lengths
    // 10, 5, 2. In a cut stream peekIs stays false, and integer() ends the loop by failing.
    while (!A::peekIs(*this, ')')) {
      const std::int64_t length = A::integer(*this);
      if (length < 0 || length > 65535 || lengths.size() >= kMaxDashes) fail("bad dash pattern");
      lengths.push_back(static_cast<std::uint16_t>(length));
      if (A::peekIs(*this, ',')) ++m_pos;
    }
    A::expectClose(*this, depth);
    setDashPattern(number, std::move(lengths));
    return;
  }
  if (name == "LineStyle") {
    // Only PatternScale is kept. Other options are skipped at depth + 1, because their '(' was
    // consumed here.
    while (A::peekIs(*this, '(')) {
      ++m_pos;
      if (depth + 1 > kMaxNesting) fail("opcodes nested too deep");
      if (A::word(*this) == "PatternScale") r.patternScale = A::real(*this);
      A::skipToClose(*this, depth + 1);
    }
    A::expectClose(*this, depth);
    return;
  }
  if (name == "Node") {
    const auto [number, nodeName] = A::numberAndName(*this, depth);
    m_lastNode = number;
    m_sink.objectNode(number, nodeName);
    return;
  }
  if (name == "Font") {
    // Starts from the defaults, not from the font in force: an option left out does not inherit
    // the earlier font's value.
    W2dFont font;
    if (!A::peekIs(*this, '(') && !A::peekIs(*this, ')')) font.name = A::word(*this);
    while (A::peekIs(*this, '(')) {
      ++m_pos;
      if (depth + 1 > kMaxNesting) fail("opcodes nested too deep");
      const std::string option = A::word(*this);
      if (option == "Name") {
        font.name = A::word(*this);
      } else if (option == "Style") {
        while (!A::peekIs(*this, ')')) {
          const std::string style = A::word(*this);
          // word() consumes nothing before a '(' or at the end, so without this test the loop
          // would spin there.
          if (style.empty()) fail("font style expected");
          font.bold |= style == "bold";
          font.italic |= style == "italic";
          font.underline |= style == "underline";
        }
      } else if (option == "Height") {
        font.height = static_cast<std::int32_t>(A::integer(*this));
      } else if (option == "Rotation") {
        font.rotation = static_cast<std::uint16_t>(A::integer(*this));
      } else if (option == "Width") {
        font.widthScale = static_cast<std::uint16_t>(A::integer(*this));
      } else if (option == "Oblique") {
        font.oblique = static_cast<std::uint16_t>(A::integer(*this));
      } else if (option == "Spacing") {
        font.spacing = static_cast<std::uint16_t>(A::integer(*this));
      } else if (option == "Flags") {
        font.flags = static_cast<std::uint32_t>(A::integer(*this));
      } else if (option == "Charset") {
        font.charset = static_cast<std::uint8_t>(A::integer(*this));
      } else if (option == "Pitch") {
        font.pitch = static_cast<std::uint8_t>(A::integer(*this));
      } else if (option == "Family") {
        font.family = static_cast<std::uint8_t>(A::integer(*this));
      }
      A::skipToClose(*this, depth + 1);
    }
    A::expectClose(*this, depth);
    r.font = font;
    m_sink.font(r);
    return;
  }
  if (name == "Text") {
    const W2dPoint at = A::point(*this);
    const std::string text = A::word(*this);
    // "(Bounds x,y x,y x,y x,y)" gives the text's four corners; other options are passed over.
    W2dTextBounds bounds{};
    bool hasBounds = false;
    while (A::peekIs(*this, '(')) {
      ++m_pos;
      if (depth + 1 > kMaxNesting) fail("opcodes nested too deep");
      if (A::word(*this) == "Bounds") {
        for (W2dPoint& corner : bounds) corner = A::point(*this);
        hasBounds = true;
      }
      A::skipToClose(*this, depth + 1);
    }
    A::expectClose(*this, depth);
    // Null tells the sink that no corners were given, since zeros could be real coordinates. The
    // pointer is to a local and good only during the call.
    m_sink.text(at, text, r, hasBounds ? &bounds : nullptr);
    return;
  }
  if (name == "Polygon" || name == "Polyline") {
    const std::int64_t count = A::integer(*this);
    // A point takes at least four bytes, as in " 1,2", so the bytes left limit the count: with 40
    // left, at most 10 points. This stops a false count before the loop.
    if (count < 0 || static_cast<std::uint64_t>(count) > remaining() / 4) fail("bad point count");
    m_points.clear();
    for (std::int64_t i = 0; i < count; ++i) m_points.push_back(A::point(*this));
    A::expectClose(*this, depth);
    if (name == "Polygon") m_sink.polygon(m_points, r);
    else m_sink.polyline(m_points, r);
    return;
  }
  if (name == "Units") {
    const std::string unitsName = A::word(*this);
    W2dMatrix m{};
    bool complete = false;
    if (A::peekIs(*this, '(')) {
      ++m_pos;
      complete = true;
      for (int row = 0; row < 4; ++row) {
        // Rows are stored one after another, so row 2, column 3 lands at index 11. Each row has
        // its own parentheses inside the matrix's, hence depth + 2 for a row and depth + 1 for the
        // matrix.
        if (!A::peekIs(*this, '(')) fail("matrix row expected");
        ++m_pos;
        for (int col = 0; col < 4; ++col) m[static_cast<std::size_t>(row * 4 + col)] = A::real(*this);
        A::skipToClose(*this, depth + 2);
      }
      A::skipToClose(*this, depth + 1);
    }
    A::expectClose(*this, depth);
    // A unit name without a matrix is read but not reported.
    if (complete) m_sink.units(m, unitsName);
    return;
  }
  if (name == "PlotInfo") {
    A::word(*this);  // show or hide
    A::real(*this);  // rotation
    W2dPlotInfo info;
    info.millimetres = A::word(*this) == "mm";
    info.width = A::real(*this);
    info.height = A::real(*this);
    A::expectClose(*this, depth);
    m_sink.plotInfo(info);
    return;
  }
  // A view or a viewport's contour bounds what is drawn and draws nothing: the point that
  // relative coordinates start from stays where the drawing left it.
  if (name == "View") {
    const W2dPoint kept = m_current;
    const W2dPoint a = A::point(*this);
    const W2dPoint b = A::point(*this);
    m_current = kept;
    A::expectClose(*this, depth);
    m_sink.view(a, b);
    return;
  }
  if (name == "NamedView") {
    const W2dPoint kept = m_current;
    const W2dPoint a = A::point(*this);
    const W2dPoint b = A::point(*this);
    m_current = kept;
    const std::string viewName = A::peekIs(*this, ')') ? std::string() : A::word(*this);
    A::expectClose(*this, depth);
    m_sink.namedView(a, b, viewName);
    return;
  }
  if (name == "Viewport") {
    std::string viewportName;
    if (!A::peekIs(*this, '(') && !A::peekIs(*this, ')')) viewportName = A::word(*this);
    std::vector<W2dPoint> contour;
    std::vector<std::int32_t> counts;
    while (A::peekIs(*this, '(')) {
      ++m_pos;
      if (depth + 1 > kMaxNesting) fail("opcodes nested too deep");
      const std::string option = A::word(*this);
      // Once a contour has yielded points, later ones are skipped by skipToClose. The counts come
      // first, then the points of all contours in one run: "2 4 3" is followed by seven points,
      // split by counts {4, 3}.
      if (option == "Contour" && contour.empty()) {
        const std::int64_t contours = A::integer(*this);
        if (contours < 1 || contours > 1024) fail("bad contour count");
        std::int64_t total = 0;
        for (std::int64_t i = 0; i < contours; ++i) {
          const std::int64_t count = A::integer(*this);
          if (count < 0 || static_cast<std::uint64_t>(count) > remaining() / 4) fail("bad point count");
          counts.push_back(static_cast<std::int32_t>(count));
          total += count;
        }
        // Each count passed on its own, but together they may not fit: with 100 bytes left, two
        // counts of 20 are each under 25 while their total of 40 is refused.
        if (static_cast<std::uint64_t>(total) > remaining() / 4) fail("bad point count");
        const W2dPoint kept = m_current;
        for (std::int64_t i = 0; i < total; ++i) contour.push_back(A::point(*this));
        m_current = kept;
      }
      A::skipToClose(*this, depth + 1);
    }
    A::expectClose(*this, depth);
    m_sink.viewport(viewportName, contour, counts);
    return;
  }
  if (name == "URL") {
    urlList(depth);
    return;
  }
  if (w2dIsMetadataName(name)) {
    std::string value;
    if (!A::peekIs(*this, ')')) value = A::word(*this);
    // Times carry a number before their text.
    if (!A::peekIs(*this, ')') && (name == "Created" || name == "Modified" ||
                                  name == "SourceCreated" || name == "SourceModified"))
      value = A::word(*this);
    A::expectClose(*this, depth);
    m_sink.metadata(name, value);
    return;
  }
  // A name no branch knows is skipped with everything nested in it, and reading goes on after its
  // ')'.
  A::skipToClose(*this, depth);
}

// "(URL (index 'address' 'friendly name') ...)" sets the links of the objects that follow; a
// bare "(URL 'address')" sets one link; "(URL)" clears them.
void W2dReader::urlList(int depth) {
  std::vector<W2dUrl> urls;
  while (!A::peekIs(*this, ')')) {
    // Needed because peekIs is false at the end of the stream as well as before another link.
    if (atEnd()) fail("opcode not closed by ')'");
    if (urls.size() >= kMaxUrls) fail("too many links");
    W2dUrl url;
    if (A::peekIs(*this, '(')) {
      ++m_pos;
      if (depth + 1 > kMaxNesting) fail("opcodes nested too deep");
      A::integer(*this);  // the link's index
      if (!A::peekIs(*this, ')')) url.address = A::word(*this);
      if (!A::peekIs(*this, ')')) url.friendlyName = A::word(*this);
      A::skipToClose(*this, depth + 1);
    } else {
      url.address = A::word(*this);
      // A bare link must have an address, so '' is refused; in the grouped form the address may be
      // missing.
      if (url.address.empty()) fail("link expected");
    }
    urls.push_back(std::move(url));
  }
  A::expectClose(*this, depth);
  // The new list replaces the old one whole, which is why an empty "(URL)" clears the links.
  m_rendition.urls = std::move(urls);
}

// Drops the operands of a letter the reader does not know, up to the first character that cannot
// belong to them: after "12,-3 L" is skipped the position is at the L. Letters are never taken as
// operands, not even the 'e' of an exponent, since a letter may start the next opcode.
void W2dReader::skipUnknownAsciiLetter() {
  while (!atEnd()) {
    const char c = static_cast<char>(m_bytes[m_pos]);
    const bool operand = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' ||
                         c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!operand) return;
    ++m_pos;
  }
}

// These forms have no closing ')': each case reads exactly its own operands and leaves the
// position after the last one.
void W2dReader::singleLetterAscii(char letter) {
  W2dRendition& r = m_rendition;
  switch (letter) {
    case 'C':
      r.color = A::color(*this);
      return;
    case 'L':
      m_points.clear();
      m_points.push_back(A::point(*this));
      m_points.push_back(A::point(*this));
      m_sink.polyline(m_points, r);
      return;
    case 'P': case 'T': case 'M': {
      const std::int64_t count = A::integer(*this);
      if (count < 0 || static_cast<std::uint64_t>(count) > remaining() / 4) fail("bad point count");
      m_points.clear();
      for (std::int64_t i = 0; i < count; ++i) m_points.push_back(A::point(*this));
      if (letter == 'P') m_sink.polyline(m_points, r);
      else if (letter == 'T') m_sink.polytriangle(m_points, r);
      else m_sink.polymarker(m_points, r);
      return;
    }
    case 'R': case 'E': {
      W2dEllipse e;
      e.centre = A::point(*this);
      if (letter == 'R') {
        e.major = e.minor = static_cast<std::uint32_t>(A::integer(*this));
      } else {
        // Radii and angles are "a,b" pairs, so point() reads them, though they are no positions.
        const W2dPoint radii = A::point(*this);
        const W2dPoint angles = A::point(*this);
        e.major = static_cast<std::uint32_t>(radii.x);
        e.minor = static_cast<std::uint32_t>(radii.y);
        e.start = static_cast<std::uint16_t>(angles.x);
        e.end = static_cast<std::uint16_t>(angles.y);
        e.tilt = static_cast<std::uint16_t>(A::integer(*this));
        // Those pairs moved m_current: after "E 10,10 50,20 0,90 0" it would be 0,90, and relative
        // coordinates would start there and not at the centre 10,10. A circle needs no such step,
        // its centre being the only point read.
        m_current = e.centre;
      }
      if (r.fill) m_sink.filledEllipse(e, r);
      else m_sink.outlineEllipse(e, r);
      return;
    }
    default:
      return;
  }
}

}  // namespace TD_DWF_IMPORT
