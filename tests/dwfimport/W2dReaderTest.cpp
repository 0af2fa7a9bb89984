// The W2D reader: each opcode family in its binary and ASCII forms reaches the sink with the
// rendition in force, and a malformed stream stops with an error that names the fault.
#include <gtest/gtest.h>
#include <sstream>
#include "W2dFixture.h"
#include "dwfimport/W2dReader.h"
#include "dwfimport/XamlClip.h"

using namespace TD_DWF_IMPORT;

namespace {

// Each point gets a leading space, so the result can follow a kind word directly: two points after
// "polyline" give "polyline 10,20 30,40". An empty span gives an empty string.
std::string pointsText(std::span<const W2dPoint> pts) {
  std::ostringstream out;
  for (const W2dPoint& p : pts) out << " " << p.x << "," << p.y;
  return out.str();
}

// Every object as one line: its kind, its points and the colour, layer and fill in force.
class RecordingSink : public W2dSink {
 public:
  // Lines are kept in the order of the sink calls. Tests compare the whole vector, so a missing,
  // extra or reordered call fails as surely as a wrong value.
  std::vector<std::string> lines;
  // Shared tail for the drawn objects. The map index follows the colour after a slash and is -1
  // when the colour was given directly; "hidden" is written only for invisible objects, so a
  // visible one reads "|cff112233/-1 l3 w40".
  void add(const std::string& what, const W2dRendition& r) {
    std::ostringstream out;
    // std::hex stays in force on a stream until changed; without std::dec the map index, layer and
    // line weight would print in hexadecimal too.
    out << what << " |c" << std::hex << r.color.bgra << std::dec << "/" << r.color.mapIndex
        << " l" << r.layerNumber << " w" << r.lineWeight << (r.visible ? "" : " hidden");
    lines.push_back(out.str());
  }
  void polyline(std::span<const W2dPoint> p, const W2dRendition& r) override { add("polyline" + pointsText(p), r); }
  void polymarker(std::span<const W2dPoint> p, const W2dRendition& r) override { add("marker" + pointsText(p), r); }
  void polygon(std::span<const W2dPoint> p, const W2dRendition& r) override { add("polygon" + pointsText(p), r); }
  void polytriangle(std::span<const W2dPoint> p, const W2dRendition& r) override { add("triangles" + pointsText(p), r); }
  // The number is how many contours there are, not how many points; the points of all contours
  // follow as one run.
  void contourSet(std::span<const W2dPoint> p, std::span<const std::int32_t> c, const W2dRendition& r) override {
    add("contours " + std::to_string(c.size()) + pointsText(p), r);
  }
  // A single centre is viewed as a one-element span so that pointsText can format it. Start, end
  // and tilt are written as the raw integers the reader delivers, with no conversion to degrees.
  void outlineEllipse(const W2dEllipse& e, const W2dRendition& r) override {
    add("ellipse" + pointsText(std::span(&e.centre, 1)) + " " + std::to_string(e.major) + "/" +
            std::to_string(e.minor) + " " + std::to_string(e.start) + "-" + std::to_string(e.end) +
            " t" + std::to_string(e.tilt),
        r);
  }
  void filledEllipse(const W2dEllipse& e, const W2dRendition& r) override {
    add("filled ellipse" + pointsText(std::span(&e.centre, 1)) + " " + std::to_string(e.major), r);
  }
  // Only the number of vertex colours is written, which should match the number of points; the
  // colour after "|c" is still that of the rendition.
  void gouraudPolytriangle(std::span<const W2dPoint> p, std::span<const std::uint32_t> c, const W2dRendition& r) override {
    add("gouraud" + pointsText(p) + " " + std::to_string(c.size()), r);
  }
  // The font comes from the rendition, and this is the one line that shows it. bounds may be null,
  // in which case nothing is written for it; otherwise it holds four corner points.
  void text(const W2dPoint& at, const std::string& s, const W2dRendition& r,
            const W2dTextBounds* bounds) override {
    add("text" + pointsText(std::span(&at, 1)) + " '" + s + "' font " + r.font.name + " " +
            std::to_string(r.font.height) +
            (bounds ? " bounds" + pointsText(std::span(bounds->data(), 4)) : ""),
        r);
  }
  // The kind is written as its number and the payload as its byte count, so the image bytes
  // themselves are not compared.
  void image(const W2dImage& img, const W2dRendition& r) override {
    add("image " + std::to_string(img.kind) + " " + std::to_string(img.columns) + "x" +
            std::to_string(img.rows) + pointsText(std::span(&img.minCorner, 1)) +
            pointsText(std::span(&img.maxCorner, 1)) + " " + std::to_string(img.data.size()),
        r);
  }
  void layer(std::int32_t n, const std::string& name, const W2dRendition&) override {
    lines.push_back("layer " + std::to_string(n) + " " + name);
  }
  // The matrix is flat with its rows one after another, so m[0] is the first scale and m[12] opens
  // the fourth row, the x translation. std::to_string prints floating values with six decimals,
  // hence "2.000000" in the expected text.
  void units(const W2dMatrix& m, const std::string& name) override {
    lines.push_back("units '" + name + "' " + std::to_string(m[0]) + " " + std::to_string(m[12]));
  }
  void plotInfo(const W2dPlotInfo& p) override {
    lines.push_back("plot " + std::to_string(p.width) + " " + std::to_string(p.height) + (p.millimetres ? " mm" : " in"));
  }
  void viewport(const std::string& name, std::span<const W2dPoint> c,
                std::span<const std::int32_t> counts) override {
    lines.push_back("viewport '" + name + "' " + std::to_string(counts.size()) + pointsText(c));
  }
  void metadata(const std::string& name, const std::string& value) override {
    lines.push_back(name + "=" + value);
  }
  // The opcode is written in decimal, so 0x0123 appears as "skipped 291".
  void opcodeSkipped(int opcode) override { lines.push_back("skipped " + std::to_string(opcode)); }
};

// The bytes have a name and outlive the reader, which matters if it only views them. A format
// error is not caught here, so a stream meant to be valid fails its test by throwing.
std::vector<std::string> readAll(const W2dFixture& fixture) {
  RecordingSink sink;
  const std::vector<std::uint8_t> bytes = fixture.bytes();
  W2dReader(bytes, sink).read();
  return sink.lines;
}

// Only W2dFormatError is turned into text; another exception type escapes and fails the test. "no
// error" contains none of the expected fault texts, so a stream that is wrongly accepted fails the
// search as well.
std::string readError(const W2dFixture& fixture) {
  RecordingSink sink;
  const std::vector<std::uint8_t> bytes = fixture.bytes();
  try {
    W2dReader(bytes, sink).read();
  } catch (const W2dFormatError& e) {
    return e.what();
  }
  return "no error";
}

// The version is major times 100 plus minor, so "V05.50" gives 550. A bad digit or an unknown kind
// gives version 0 instead of an exception.
TEST(W2dHeaderTest, VersionAndKindFromTheTwelveBytes) {
  const auto parse = [](const char* text) {
    // Exactly 12 bytes are passed, without the terminating zero, so each literal must have at
    // least 12 characters.
    return parseW2dHeader(std::span(reinterpret_cast<const std::uint8_t*>(text), 12));
  };
  EXPECT_EQ(parse("(W2D V06.00)").version, 600);
  EXPECT_TRUE(parse("(W2D V06.00)").isW2d);
  EXPECT_EQ(parse("(DWF V05.50)").version, 550);
  EXPECT_FALSE(parse("(DWF V05.50)").isW2d);
  EXPECT_EQ(parse("(DWF V0x.00)").version, 0);
  EXPECT_EQ(parse("(XYZ V06.00)").version, 0);
}

// The flag given to the fixture must agree with the opcode: false for the 16-bit forms, true for
// the 32-bit ones. The expected lines hold absolute coordinates, so the reader must add up the
// relative steps, also from one object to the next.
TEST(W2dReaderTest, BinaryStrokedFamiliesWithRelativePointsInBothWidths) {
  W2dFixture line;  // a line opcode has no count
  line.op(kW2dLine16).point({10, 20}, false).point({30, 40}, false);
  // 100000 does not fit in 16 bits, so this polyline shows that the wide form is really read as
  // such.
  line.points(kW2dPolyline32, {{100000, -5}, {100010, -5}, {100010, 7}}, true);
  line.points(kW2dPolymarker32, {{1, 1}, {2, 2}}, true);
  // A circle reaches the sink as an ellipse with equal axes and start and end both 0: radius 25
  // becomes "25/25 0-0 t0".
  line.op(kW2dCircle16).point({50, 50}, false).u16(25);
  // After the centre come major axis, minor axis, start, end and tilt, the last three as 16-bit
  // values: 0, 16384 and 8192 give "0-16384 t8192".
  line.op(kW2dEllipse32).point({60, 60}, true).u32(30).u32(10).u16(0).u16(16384).u16(8192);
  EXPECT_EQ(readAll(line.end()), (std::vector<std::string>{
                                     "polyline 10,20 30,40 |cffffffff/-1 l0 w0",
                                     "polyline 100000,-5 100010,-5 100010,7 |cffffffff/-1 l0 w0",
                                     "marker 1,1 2,2 |cffffffff/-1 l0 w0",
                                     "ellipse 50,50 25/25 0-0 t0 |cffffffff/-1 l0 w0",
                                     "ellipse 60,60 30/10 0-16384 t8192 |cffffffff/-1 l0 w0",
                                 }));
}

TEST(W2dReaderTest, AttributesTravelWithTheObjectsThatFollowThem) {
  W2dFixture w;
  // Layer, colour and weight are set once here. Layer 3 and weight 40 must still hold for the last
  // polyline, since nothing later changes them.
  w.raw("(Layer 3 'Walls')").op(kW2dSetColorRgba).u32(0xFF112233).op(kW2dSetLineWeight).u32(40);
  w.points(kW2dPolyline16, {{0, 0}, {5, 5}}, false);
  // Choosing index 1 replaces the direct colour and records the index, giving "cffff0000/1". An
  // invisible object is still delivered, only marked hidden.
  w.op(kW2dSetColorIndex).op(1).op(kW2dVisibleOff);
  w.points(kW2dPolyline16, {{1, 1}, {2, 2}}, false);
  // Four numbers are red, green, blue and alpha: 10, 20, 30, 255 become ff0a141e, and the map
  // index returns to -1. The trailing space parts the text operands from the binary opcode after
  // it.
  w.op(kW2dVisibleOn).raw("C 10,20,30,255 ");
  w.points(kW2dPolyline16, {{3, 3}, {4, 4}}, false);
  EXPECT_EQ(readAll(w.end()), (std::vector<std::string>{
                                  "layer 3 Walls",
                                  "polyline 0,0 5,5 |cff112233/-1 l3 w40",
                                  "polyline 1,1 2,2 |cffff0000/1 l3 w40 hidden",
                                  "polyline 3,3 4,4 |cff0a141e/-1 l3 w40",
                              }));
}

// An index names the default map's colour (truncated channels: the last grey is white, not a
// channel spilt into the next) until the stream gives a map of its own, whose entries it then
// names; indices beyond the stream's map keep the default colours.
TEST(W2dReaderTest, ColourIndicesNameTheDefaultMapOrTheStreamsOwn) {
  W2dFixture w;
  for (const std::uint8_t index : {255, 251, 11, 13, 33})
    w.op(kW2dSetColorIndex).op(index).points(kW2dPolyline16, {{0, 0}, {1, 1}}, false);
  // Entries are red, green, blue, alpha and are numbered from 0, so index 2 is 255,0,255,128,
  // which the sink shows as 80ff00ff.
  w.raw("(ColorMap 3 0,0,0,255 0,255,0,255 255,0,255,128)");
  w.op(kW2dSetColorIndex).op(2).points(kW2dPolyline16, {{0, 0}, {1, 1}}, false);
  // With a single number the ASCII form names a map index, not a colour: entry 1 is opaque green,
  // ff00ff00.
  w.raw("C 1 ").points(kW2dPolyline16, {{0, 0}, {1, 1}}, false);
  // The stream's map has only entries 0 to 2, so index 5 falls back to the default colour
  // ff0000ff.
  w.op(kW2dSetColorIndex).op(5).points(kW2dPolyline16, {{0, 0}, {1, 1}}, false);
  EXPECT_EQ(readAll(w.end()), (std::vector<std::string>{
                                  "polyline 0,0 1,1 |cffffffff/255 l0 w0",
                                  "polyline 0,0 1,1 |cff5b5b5b/251 l0 w0",
                                  "polyline 0,0 1,1 |cffff7f7f/11 l0 w0",
                                  "polyline 0,0 1,1 |cffa55252/13 l0 w0",
                                  "polyline 0,0 1,1 |cffa57c52/33 l0 w0",
                                  "polyline 0,0 1,1 |c80ff00ff/2 l0 w0",
                                  "polyline 0,0 1,1 |cff00ff00/1 l0 w0",
                                  "polyline 0,0 1,1 |cff0000ff/5 l0 w0",
                              }));
  // The second entry stops after its first channel, so the reader meets the closing parenthesis
  // where a comma must stand.
  EXPECT_NE(readError(W2dFixture().raw("(ColorMap 2 1,2,3,4 7)")).find("',' expected"),
            std::string::npos);
  // No entries follow the size, yet the fault is about the size: it is checked before an entry is
  // read.
  EXPECT_NE(readError(W2dFixture().raw("(ColorMap 9999)")).find("bad colour map size"),
            std::string::npos);
}

TEST(W2dReaderTest, FillsContoursTrianglesAndGouraud) {
  W2dFixture w;
  // Neither attribute makes a line of its own. With fill on, the circle below arrives through
  // filledEllipse, where without it a circle is an outline.
  w.op(kW2dFillOn).raw("(FillPattern Solid)");
  w.points(kW2dPolygon16, {{0, 0}, {10, 0}, {10, 10}}, false);
  w.op(kW2dCircle32).point({5, 5}, true).u32(3);
  // The number of contours comes first, then the point count of each, then the points of all: 2,
  // 3, 3 announce six points.
  w.op(kW2dContourSet16).count(2).count(3).count(3);
  // Naming the type of the first element lets the type of the braced list be deduced; the later
  // elements can then be bare pairs.
  for (W2dPoint p : {W2dPoint{0, 0}, {9, 0}, {9, 9}, {2, 2}, {4, 2}, {4, 4}}) w.point(p, false);
  w.points(kW2dPolytriangle16, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false);
  w.op(kW2dGouraudPolytriangle32).count(3);
  // In the stream each point is followed at once by its colour; the reader separates them into two
  // spans of three.
  for (W2dPoint p : {W2dPoint{0, 0}, {8, 0}, {0, 8}}) w.point(p, true).u32(0xFF0000FF);
  EXPECT_EQ(readAll(w.end()), (std::vector<std::string>{
                                  "polygon 0,0 10,0 10,10 |cffffffff/-1 l0 w0",
                                  "filled ellipse 5,5 3 |cffffffff/-1 l0 w0",
                                  "contours 2 0,0 9,0 9,9 2,2 4,2 4,4 |cffffffff/-1 l0 w0",
                                  "triangles 0,0 1,0 0,1 1,1 |cffffffff/-1 l0 w0",
                                  "gouraud 0,0 8,0 0,8 3 |cffffffff/-1 l0 w0",
                              }));
}

TEST(W2dReaderTest, AsciiForms) {
  W2dFixture w;
  // L has two points and no count, while P, M and T begin with one. E gives centre, axes, start
  // and end, then tilt, so the 100 appears as "t100". Line ends, with or without a carriage
  // return, separate opcodes like spaces.
  w.raw("L 1,2 3,4 P 3 0,0 5,0 5,5\r\nR 7,7 2 E 9,9 4,2 0,0 100 M 1 6,6 T 3 0,0 1,0 0,1\n");
  // The font gives no line itself but shows in the text after it. This text carries no bounds, so
  // the sink gets a null pointer for them.
  w.raw("(Polygon 3 0,0 4,0 4,4)(Font 'Arial' (Height 120) (Style bold))(Text 10,20 'Hi there')");
  w.raw("(Units 'Millimeters' ((2 0 0 0)(0 2 0 0)(0 0 1 0)(7 8 0 1)))");
  w.raw("(PlotInfo show 0 mm 297 210 0 0 297 210 ((1 0 0)(0 1 0)(0 0 1)))");
  // "1 4" means one contour of four points. The units nested in the viewport belong to it and must
  // not cause a units call of their own.
  w.raw("(Viewport 'vp' (Contour 1 4 0,0 100,0 100,50 0,50) (Units '' ((1 0 0 0)(0 1 0 0)(0 0 1 0)(0 0 0 1))))");
  // Created reports its quoted date, not the number before it. The unknown opcode is passed over
  // to its matching parenthesis without a skipped line, unlike an unknown binary one.
  w.raw("(Author 'someone')(Created 1459663000 '03.04.2016')(Unknown (nested (deeper 'x)')))");
  EXPECT_EQ(readAll(w.end()), (std::vector<std::string>{
                                  "polyline 1,2 3,4 |cffffffff/-1 l0 w0",
                                  "polyline 0,0 5,0 5,5 |cffffffff/-1 l0 w0",
                                  "ellipse 7,7 2/2 0-0 t0 |cffffffff/-1 l0 w0",
                                  "ellipse 9,9 4/2 0-0 t100 |cffffffff/-1 l0 w0",
                                  "marker 6,6 |cffffffff/-1 l0 w0",
                                  "triangles 0,0 1,0 0,1 |cffffffff/-1 l0 w0",
                                  "polygon 0,0 4,0 4,4 |cffffffff/-1 l0 w0",
                                  "text 10,20 'Hi there' font Arial 120 |cffffffff/-1 l0 w0",
                                  "units 'Millimeters' 2.000000 7.000000",
                                  "plot 297.000000 210.000000 mm",
                                  "viewport 'vp' 1 0,0 100,0 100,50 0,50",
                                  "Author=someone",
                                  "Created=03.04.2016",
                              }));
}

TEST(W2dReaderTest, EmbeddedImageAndUnknownExtendedOpcodesAreSizedBySizeField) {
  W2dFixture w;
  // An opcode the reader does not know, skipped by its size.
  w.op('{').u32(2 + 3 + 1).u16(0x0123).raw("abc}");
  // These 8 bytes are no complete picture; the reader hands image data on without decoding it.
  const std::string png = "\x89PNG....";
  // The size adds opcode 2, columns 2, rows 2, two 32-bit corners 16, two 32-bit fields 8, data 8
  // and brace 1, making 39. The last of the 32-bit fields is the length of the data.
  w.op('{').u32(static_cast<std::uint32_t>(2 + 2 + 2 + 16 + 8 + png.size() + 1)).u16(kW2dImagePng);
  w.u16(80).u16(60).point({1000, 2000}, true).point({1800, 2600}, true).u32(0).u32(static_cast<std::uint32_t>(png.size()));
  w.raw(png).raw("}");
  // A dash pattern whose payload its count does not fill is passed over too.
  w.op('{').u32(2 + 4 + 2 + 1 + 1).u16(kW2dSetDashPattern).u32(40).u16(3).raw("x}");
  // This line is read correctly only if each sized opcode before it ended at exactly the right
  // byte.
  w.op(kW2dLine16).point({1, 1}, false).point({2, 2}, false);
  EXPECT_EQ(readAll(w.end()),
            (std::vector<std::string>{"skipped 291",
                                      "image 12 80x60 1000,2000 1800,2600 8 |cffffffff/-1 l0 w0",
                                      "skipped 273", "polyline 1,1 2,2 |cffffffff/-1 l0 w0"}));
}

// The binary line pattern's count and the binary dash pattern set what their ASCII forms set.
TEST(W2dReaderTest, BinaryLineAndDashPatterns) {
  const struct {
    const char* name;
    W2dFixture stream;
    int linePattern;
    // -1 means that no dash pattern is in force, both before one is set and after it is cleared.
    std::int32_t dashPattern;
    std::size_t dashes;
  } cases[] = {
      {"predefined", W2dFixture().op(kW2dSetLinePattern).count(31), 31, -1, 0},
      {"beyond the predefined: solid", W2dFixture().op(kW2dSetLinePattern).count(300), 1, -1, 0},
      {"user dashes", W2dFixture().dashPattern(36, {4, 2}), 1, 36, 2},
      {"cleared", W2dFixture().dashPattern(36, {4, 2}).dashPattern(-1, {}), 1, -1, 0},
      // A payload its count does not fill is another opcode's: skipped whole.
      {"misshapen", W2dFixture().op('{').u32(2 + 4 + 2 + 1 + 1).u16(kW2dSetDashPattern).u32(40).u16(3).raw("x}"), 1, -1, 0},
  };
  // The recorded lines show neither line nor dash pattern, so the reader's final rendition is
  // inspected directly.
  for (const auto& c : cases) {
    RecordingSink sink;
    const auto bytes = c.stream.bytes();
    W2dReader reader(bytes, sink);
    // ASSERT leaves the whole test at the first stream that throws, because its rendition would
    // mean nothing; the EXPECT checks let the remaining cases run.
    ASSERT_NO_THROW(reader.read()) << c.name;
    EXPECT_EQ(reader.rendition().linePattern, c.linePattern) << c.name;
    EXPECT_EQ(reader.rendition().dashPattern, c.dashPattern) << c.name;
    EXPECT_EQ(reader.rendition().dashLengths.size(), c.dashes) << c.name;
  }
}

TEST(W2dReaderTest, MalformedStreamsStopWithTheirFault) {
  // fault is a part of the message, not all of it. In the count cases a nonzero byte is the count
  // itself, and a zero byte announces a 16-bit one. The image case has 28 bytes of fields and then
  // claims 500 bytes of data that its own size leaves no room for.
  const struct {
    const char* name;
    W2dFixture stream;
    const char* fault;
  } cases[] = {
      {"no header", W2dFixture("(XYZ V06.00)"), "no W2D header"},
      {"count past the end", W2dFixture().op(kW2dPolyline32).op(200).u32(1), "past the end"},
      {"16-bit count past the end", W2dFixture().op(kW2dPolyline16).op(0).u16(65000), "past the end"},
      {"extended size too large", W2dFixture().op('{').u32(0x7FFFFFFF).u16(12), "bad size"},
      {"extended not closed", W2dFixture().op('{').u32(4).u16(12).raw("xy"), "not closed"},
      {"endless nesting", W2dFixture().raw(std::string(100000, '(')), "nested too deep"},
      {"ascii not closed", W2dFixture().raw("(Layer 1 'a"), "not closed"},
      {"unknown opcode", W2dFixture().op(0xEE), "unknown opcode 0xee"},
      // A letter followed by binary bytes is no ASCII opcode: its operands are unknown.
      {"unknown letter before binary bytes", W2dFixture().op('Q').op(0x01), "unknown opcode 0x51"},
      {"bad number", W2dFixture().raw("(LineWeight x)"), "number expected"},
      // An ASCII opcode the stream ends inside is named as a cut, as a binary one is.
      {"ascii cut before a number", W2dFixture().raw("L 10,20 "), "past the end"},
      {"ascii cut inside a point", W2dFixture().raw("(Polygon 2 1000,1000 3000"), "past the end"},
      {"ascii cut inside a colour", W2dFixture().raw("C 255,0"), "past the end"},
      {"dash pattern numbered as a predefined one", W2dFixture().dashPattern(5, {1, 2}),
       "bad dash pattern number"},
      {"line pattern count past the end", W2dFixture().op(kW2dSetLinePattern).op(0).op(1),
       "past the end"},
      {"image bigger than its opcode",
       W2dFixture().op('{').u32(2 + 28 + 1).u16(kW2dImagePng).u16(1).u16(1).u32(0).u32(0).u32(0).u32(0).u32(0).u32(500).raw("}"),
       "runs past its opcode"},
  };
  // On failure the stream is read a second time, so that the message shows the fault actually
  // reported.
  for (const auto& c : cases)
    EXPECT_NE(readError(c.stream).find(c.fault), std::string::npos) << c.name << ": " << readError(c.stream);
}

TEST(W2dReaderTest, ObjectsBeforeAFaultReachTheSink) {
  W2dFixture w;
  w.points(kW2dPolyline16, {{0, 0}, {1, 1}}, false).op(0xEE);
  // The sink is held here because readAll would lose its lines when the exception passes through.
  RecordingSink sink;
  const auto bytes = w.bytes();
  EXPECT_THROW(W2dReader(bytes, sink).read(), W2dFormatError);
  EXPECT_EQ(sink.lines.size(), 1u);
}

}  // namespace

namespace {

// Cutting to a clip box: a polyline leaves the box and comes back (two runs, cut at the edges),
// one wholly outside leaves nothing; a contour is cut to the box, one outside leaves nothing.
TEST(XamlClipTest, PolylinesAndContoursAreCutToTheBox) {
  using TD_DWF_IMPORT::W2dPoint;
  const TD_DWF_IMPORT::XamlClipBox box{0, 0, 10, 10};
  // The path enters at (0,5), leaves at (5,10), runs outside along y = 20, comes back in at (8,10)
  // and ends inside at (9,5). The stretch outside must split the result, not be bridged by a
  // segment along the edge.
  const std::vector<W2dPoint> zigzag{{-5, 5}, {5, 5}, {5, 20}, {8, 20}, {8, 5}, {9, 5}};
  EXPECT_EQ(TD_DWF_IMPORT::xamlClipPolyline(zigzag, box),
            (std::vector<std::vector<W2dPoint>>{{{0, 5}, {5, 5}, {5, 10}}, {{8, 10}, {8, 5}, {9, 5}}}));
  // Nothing visible means an empty list of runs, not a list holding an empty run.
  EXPECT_TRUE(TD_DWF_IMPORT::xamlClipPolyline(std::vector<W2dPoint>{{20, 0}, {30, 30}}, box).empty());
  const std::vector<W2dPoint> square{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  // A contour stays one closed ring, so the box corner (10,10) is added although no edge of the
  // square passes through it. The first point is not repeated at the end.
  EXPECT_EQ(TD_DWF_IMPORT::xamlClipContour(square, box),
            (std::vector<W2dPoint>{{5, 5}, {10, 5}, {10, 10}, {5, 10}}));
  EXPECT_TRUE(TD_DWF_IMPORT::xamlClipContour(std::vector<W2dPoint>{{20, 20}, {30, 20}, {30, 30}}, box).empty());
  EXPECT_FALSE(box.unbounded());
}

}  // namespace
