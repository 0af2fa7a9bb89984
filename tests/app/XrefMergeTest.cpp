// External references merged into the drawing that attaches them: the referenced drawing's
// layers become the host's "<block>|<layer>" records, whose colour and on/off state (kept by
// the host under VISRETAIN 1) decide how the reference draws; the zoom to extents frames the
// references' content, nested ones too. The drawings are written by the test, one folder each.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "platform/dwg/DwgFile.h"
#include "platform/gfx/Image.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ConverterFixture.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kXrefRed = 0xFFFF0000u;
constexpr std::uint32_t kXrefGreen = 0xFF00FF00u;
constexpr std::uint32_t kXrefBlue = 0xFF0000FFu;
constexpr std::uint32_t kXrefYellow = 0xFFFFFF00u;
constexpr std::uint32_t kXrefCyan = 0xFF00FFFFu;
constexpr std::uint32_t kXrefMagenta = 0xFFFF00FFu;

std::string xrefGroups(const std::vector<std::pair<int, std::string>>& items) {
  std::string text;
  for (const auto& [code, value] : items) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A layer record: flags 48 make it a resolved dependent one; a negative colour is off.
std::string xrefLayer(const std::string& name, int flags, int colour) {
  return xrefGroups({{0, "LAYER"},
                     {2, name},
                     {70, std::to_string(flags)},
                     {62, std::to_string(colour)},
                     {6, "CONTINUOUS"}});
}

struct XrefReference {
  std::string name, flags, path;  // flags 4 attached, 12 overlaid
};

// A DXF drawing: VISRETAIN (when given), layer "0" and the given layer records, the external
// reference blocks and the entities.
std::string xrefDrawing(const std::string& entities, const std::vector<std::string>& layers = {},
                        const std::vector<XrefReference>& references = {}, int visretain = -1) {
  std::string text = xrefGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}});
  if (visretain >= 0) text += xrefGroups({{9, "$VISRETAIN"}, {70, std::to_string(visretain)}});
  text += xrefGroups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}});
  text += xrefGroups({{70, std::to_string(layers.size() + 1)}}) + xrefLayer("0", 0, 7);
  for (const std::string& layer : layers) text += layer;
  text += xrefGroups({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
  for (const XrefReference& reference : references)
    text += xrefGroups({{0, "BLOCK"},
                        {8, "0"},
                        {2, reference.name},
                        {70, reference.flags},
                        {10, "0"},
                        {20, "0"},
                        {30, "0"},
                        {3, reference.name},
                        {1, reference.path},
                        {0, "ENDBLK"},
                        {8, "0"}});
  return text + xrefGroups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities +
         xrefGroups({{0, "ENDSEC"}, {0, "EOF"}});
}

std::string xrefLine(const std::string& layer, double x1, double y1, double x2, double y2) {
  return xrefGroups({{0, "LINE"},
                     {8, layer},
                     {10, std::to_string(x1)},
                     {20, std::to_string(y1)},
                     {11, std::to_string(x2)},
                     {21, std::to_string(y2)}});
}

std::string xrefSquare(const std::string& layer, double x, double y, double side) {
  return xrefLine(layer, x, y, x + side, y) + xrefLine(layer, x + side, y, x + side, y + side) +
         xrefLine(layer, x + side, y + side, x, y + side) + xrefLine(layer, x, y + side, x, y);
}

std::string xrefInsert(const std::string& name, double x, double y) {
  return xrefGroups(
      {{0, "INSERT"}, {8, "0"}, {2, name}, {10, std::to_string(x)}, {20, std::to_string(y)}});
}

// The child: red walls (a square) and a blue door (its diagonal), each on its own layer.
std::string xrefChildDrawing(const std::string& more = {},
                             const std::vector<XrefReference>& references = {}) {
  return xrefDrawing(xrefSquare("WALLS", 0, 0, 40) + xrefLine("DOORS", 5, 5, 35, 35) + more,
                     {xrefLayer("WALLS", 0, 1), xrefLayer("DOORS", 0, 5)}, references);
}

int countXrefPixels(const kx::gfx::Image& picture, std::uint32_t colour) {
  return static_cast<int>(std::count(picture.pixels().begin(), picture.pixels().end(), colour));
}

// The columns and rows a colour's pixels reach across, as parts of the picture's size.
struct XrefSpan {
  double width = 0, height = 0;
};
XrefSpan xrefSpanOf(const kx::gfx::Image& picture, std::uint32_t colour) {
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == colour) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  return {double(right - left + 1) / picture.width(), double(bottom - top + 1) / picture.height()};
}

class XrefMergeTest : public kxtest::ConverterFixture {
 protected:
  // Writes the drawings (name, text) into a folder of their own and converts the first.
  kx::gfx::Image convert(const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string folder = "case" + std::to_string(++cases_);
    for (const auto& [name, text] : files) dir.write(folder + "/" + name, text);
    const fs::path input = dir.path() / folder / files.front().first;
    std::string output = (dir.path() / folder / "picture").string();
    EXPECT_TRUE(converter().convertFile(input.string(), output)) << converter().failureReason();
    return kx::gfx::loadImage(output);
  }

 private:
  int cases_ = 0;
};

// The host turns the child's walls green and its door off. Under VISRETAIN 1 that is what the
// picture shows; under VISRETAIN 0 the child's own layers come back: red walls, blue door.
TEST_F(XrefMergeTest, TheHostsDependentLayersDecideHowTheReferenceDrawsUnderVisretain) {
  for (const int visretain : {1, 0}) {
    SCOPED_TRACE("VISRETAIN " + std::to_string(visretain));
    const kx::gfx::Image picture =
        convert({{"host.dxf",
                  xrefDrawing(xrefInsert("CHILD", 0, 0),
                              {xrefLayer("CHILD|WALLS", 48, 3), xrefLayer("CHILD|DOORS", 48, -5)},
                              {{"CHILD", "4", "child.dxf"}}, visretain)},
                 {"child.dxf", xrefChildDrawing()}});
    if (visretain == 1) {
      EXPECT_GT(countXrefPixels(picture, kXrefGreen), 100);
      EXPECT_EQ(countXrefPixels(picture, kXrefRed), 0);
      EXPECT_EQ(countXrefPixels(picture, kXrefBlue), 0);
    } else {
      EXPECT_GT(countXrefPixels(picture, kXrefRed), 100);
      EXPECT_GT(countXrefPixels(picture, kXrefBlue), 20);
      EXPECT_EQ(countXrefPixels(picture, kXrefGreen), 0);
    }
  }
}

// "OffLayers.txt" names a reference's layer as the host has it: "CHILD|WALLS", in any case,
// whether the host stored that record or the load made it.
TEST_F(XrefMergeTest, TheOffLayersListSwitchesOffAReferencesLayers) {
  converter().offLayers = {"child|walls"};
  const std::vector<std::vector<std::string>> hostLayers = {{}, {xrefLayer("CHILD|WALLS", 48, 1)}};
  for (const std::vector<std::string>& layers : hostLayers) {
    SCOPED_TRACE(layers.empty() ? "made by the load" : "stored by the host");
    const kx::gfx::Image picture =
        convert({{"host.dxf",
                  xrefDrawing(xrefInsert("CHILD", 0, 0), layers, {{"CHILD", "4", "child.dxf"}}, 0)},
                 {"child.dxf", xrefChildDrawing()}});
    EXPECT_EQ(countXrefPixels(picture, kXrefRed), 0);
    EXPECT_GT(countXrefPixels(picture, kXrefBlue), 20);
  }
}

// A host whose own line is one unit long attaches a drawing 20 units away, 200 units large, or
// one that only attaches such a drawing in its turn: the zoom frames the reference too.
TEST_F(XrefMergeTest, ZoomToExtentsFramesTheReferencesContentNestedOnesToo) {
  const std::string far = xrefDrawing(xrefSquare("WALLS", 0, 0, 200), {xrefLayer("WALLS", 0, 1)});
  auto host = [](const char* flags) {
    return xrefDrawing(xrefLine("0", 0, 0, 1, 0) + xrefInsert("CHILD", 20, 0), {},
                       {{"CHILD", flags, "child.dxf"}});
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const Case cases[] = {
      {"attached", {{"host.dxf", host("4")}, {"child.dxf", far}}},
      // A file may store the block as resolved (32): it is loaded all the same.
      {"stored as resolved", {{"host.dxf", host("36")}, {"child.dxf", far}}},
      {"nested",
       {{"host.dxf", host("4")},
        {"child.dxf", xrefDrawing(xrefInsert("GRAND", 0, 0), {}, {{"GRAND", "4", "grand.dxf"}})},
        {"grand.dxf", far}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XrefSpan span = xrefSpanOf(convert(c.files), kXrefRed);
    EXPECT_TRUE(span.width >= 0.9 || span.height >= 0.9) << span.width << " x " << span.height;
  }
}

// Nested references merge into the host as well: the host's "GRAND|X" (magenta) draws the
// grandchild's layer X (cyan); an overlay the child attaches is not brought in (no yellow),
// while one the host attaches is drawn (its layer "0" is the host's: white, no red).
TEST_F(XrefMergeTest, NestedReferencesTakeTheHostsRecordsAndNestedOverlaysAreLeftOut) {
  const kx::gfx::Image picture = convert(
      {{"host.dxf", xrefDrawing(xrefInsert("CHILD", 0, 0) + xrefInsert("OVER", -50, 0),
                                {xrefLayer("CHILD|WALLS", 48, 3), xrefLayer("GRAND|X", 48, 6)},
                                {{"CHILD", "4", "child.dxf"}, {"OVER", "12", "over.dxf"}}, 1)},
       {"child.dxf",
        xrefChildDrawing(xrefInsert("GRAND", 0, 50) + xrefInsert("NESTED", 50, 0),
                         {{"GRAND", "4", "grand.dxf"}, {"NESTED", "12", "nested.dxf"}})},
       {"grand.dxf", xrefDrawing(xrefSquare("X", 0, 0, 20), {xrefLayer("X", 0, 4)})},
       {"nested.dxf", xrefDrawing(xrefSquare("LINES", 0, 0, 20), {xrefLayer("LINES", 0, 2)})},
       {"over.dxf", xrefDrawing(xrefSquare("0", 0, 0, 20))}});
  EXPECT_GT(countXrefPixels(picture, kXrefGreen), 50);
  EXPECT_GT(countXrefPixels(picture, kXrefMagenta), 20);
  EXPECT_EQ(countXrefPixels(picture, kXrefCyan), 0);
  EXPECT_EQ(countXrefPixels(picture, kXrefYellow), 0);
  EXPECT_GT(countXrefPixels(picture, 0xFFFFFFFFu), 20);
}

// Two drawings attach a drawing each under one block name, GRAND, from their own folders: the
// second load of a "GRAND" leaves the first one's layers alone, so both draw (yellow and cyan).
TEST_F(XrefMergeTest, NestedReferencesOfOneNameFromTwoDrawingsBothDraw) {
  auto child = [] {
    return xrefDrawing(xrefInsert("GRAND", 0, 0), {}, {{"GRAND", "4", "grand.dxf"}});
  };
  const kx::gfx::Image picture = convert(
      {{"host.dxf", xrefDrawing(xrefInsert("ONE", 0, 0) + xrefInsert("TWO", 50, 0), {},
                                {{"ONE", "4", "one/child.dxf"}, {"TWO", "4", "two/child.dxf"}}, 1)},
       {"one/child.dxf", child()},
       {"one/grand.dxf", xrefDrawing(xrefSquare("Y", 0, 0, 20), {xrefLayer("Y", 0, 2)})},
       {"two/child.dxf", child()},
       {"two/grand.dxf", xrefDrawing(xrefSquare("Z", 0, 0, 20), {xrefLayer("Z", 0, 4)})}});
  EXPECT_GT(countXrefPixels(picture, kXrefYellow), 20);
  EXPECT_GT(countXrefPixels(picture, kXrefCyan), 20);
}

// Under VISRETAIN 1 the host's dependent layers of the reference that its drawing no longer
// has are purged as it loads; the ones it still has stay, and the missing ones are made.
// (Under VISRETAIN 0 the reader keeps no dependent records at all.)
TEST_F(XrefMergeTest, AVisretainLoadPurgesTheDependentLayersTheReferenceNoLongerHas) {
  const std::string host =
      dir.write("purge/host.dxf",
                xrefDrawing(xrefInsert("CHILD", 0, 0),
                            {xrefLayer("CHILD|WALLS", 48, 3), xrefLayer("CHILD|GONE", 48, 2)},
                            {{"CHILD", "4", "child.dxf"}}, 1));
  dir.write("purge/child.dxf", xrefChildDrawing());
  OdStreamBufPtr stream = odrxSystemServices()->createFile(
      OdString::fromUtf8(host.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
  OdDbDatabasePtr db = converter().services.readDrawingStream(stream.get());
  ASSERT_FALSE(db.isNull());
  auto hasLayer = [&](const char16_t* name) {
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->idOfLayerTable().openObject().get());
    return !layers.isNull() && layers->has(OdString(name));
  };
  ASSERT_TRUE(hasLayer(u"CHILD|GONE"));
  odXrefLoadInserted(db.get());
  EXPECT_TRUE(hasLayer(u"CHILD|WALLS"));
  EXPECT_TRUE(hasLayer(u"CHILD|DOORS"));
  EXPECT_FALSE(hasLayer(u"CHILD|GONE"));
}

// What the event object's reactors hear of each load, in order.
class XrefLoadEventLog : public OdRxEventReactor {
 public:
  void cloneStarting(OdDbDatabase*, OdDbIdMapping&) override { events.push_back("clone"); }
  void cloneTranslationStarting(OdDbIdMapping&) override { events.push_back("translate"); }
  void cloneAborted(OdDbIdMapping&) override { events.push_back("clone aborted"); }
  void cloneEnded(OdDbIdMapping&) override { events.push_back("clone ended"); }
  void attachStarting(OdDbDatabase*, const OdString& path, OdDbDatabase*) override {
    events.push_back("attach " + path.toUtf8());
  }
  void attachOtherDatabase(OdDbDatabase*, OdDbDatabase*) override { events.push_back("other"); }
  void attachAborted(OdDbDatabase*) override { events.push_back("attach aborted"); }
  void attachEnded(OdDbDatabase*) override { events.push_back("attach ended"); }
  std::vector<std::string> events;
};

// A load tells the reactors of its steps; one whose drawing is damaged tells them it aborted,
// and is named in the log.
// A referenced DWG whose viewport table is damaged: its plain read asks for recovery, as a
// drawing converted on its own does, and the reference is read recovering and drawn as the intact
// drawing draws (before, the plain read's failure left the reference out).
TEST_F(XrefMergeTest, AReferenceWhosePlainReadAsksForRecoveryIsReadRecovering) {
  KX_SKIP_WITHOUT_CORPUS();
  std::ifstream in(kxtest::corpusDrawing("2000/Leader.dwg"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), {});
  std::string damaged = whole;
  const auto file = DwgFile::read(std::vector<OdUInt8>(whole.begin(), whole.end()));
  bool flipped = false;
  for (const DwgObjectLocation& location : file->objectMap())
    if (location.handle == 8) {  // the viewport table
      damaged[std::size_t(location.offset + 4)] ^= 0x5A;
      flipped = true;
    }
  ASSERT_TRUE(flipped);
  const auto host = [](const std::string& child) {
    return xrefDrawing(xrefInsert("CHILD", 0, 0), {}, {{"CHILD", "4", child}});
  };
  const kx::gfx::Image intact = convert({{"host.dxf", host("intact.dwg")}, {"intact.dwg", whole}});
  const kx::gfx::Image recovered =
      convert({{"host.dxf", host("damaged.dwg")}, {"damaged.dwg", damaged}});
  EXPECT_GT(countXrefPixels(intact, 0xFFFFFFFFu), 0);
  EXPECT_EQ(recovered.pixels(), intact.pixels());
  // The damaged table is told once, by the recovering read, not by the plain read before it.
  const std::string told = converter().omissions().text();
  EXPECT_NE(told.find("1 object not read"), std::string::npos) << told;
}

// A reference cut short is read recovering, as the drawing would be converted on its own: what
// it holds before the cut is drawn, the host's line says why it was recovered, and a record
// neither read knows is counted once.
TEST_F(XrefMergeTest, AReferenceCutShortIsDrawnAsRecovered) {
  const std::string child = xrefChildDrawing(xrefGroups({{0, "FOOBAR"}, {8, "0"}}));
  const std::string cut = child.substr(0, child.rfind("0\nENDSEC\n"));
  const kx::gfx::Image picture = convert(
      {{"host.dxf", xrefDrawing(xrefInsert("CHILD", 0, 0), {}, {{"CHILD", "4", "child.dxf"}})},
       {"child.dxf", cut}});
  EXPECT_GT(countXrefPixels(picture, kXrefRed), 0);
  EXPECT_TRUE(converter().refusedFiles().empty());
  EXPECT_NE(converter().omissions().recoveredBecause().find("ends before"), std::string::npos)
      << converter().omissions().recoveredBecause();
  const std::string told = converter().omissions().text();
  EXPECT_NE(told.find("1 FOOBAR entity"), std::string::npos) << told;
}

TEST_F(XrefMergeTest, ReactorsHearEachLoadAndEachAbortedOne) {
  OdRxObjectPtr object = OdRxObjectImpl<XrefLoadEventLog>::createObject();
  auto* log = static_cast<XrefLoadEventLog*>(object.get());
  OdRxEventPtr events = odrxEvent();
  ASSERT_FALSE(events.isNull());
  events->addReactor(log);
  convert({{"host.dxf", xrefDrawing(xrefInsert("CHILD", 0, 0) + xrefInsert("BAD", 50, 0), {},
                                    {{"CHILD", "4", "child.dxf"}, {"BAD", "4", "bad.dxf"}})},
           {"child.dxf", xrefChildDrawing()},
           {"bad.dxf", "not a drawing at all\n"}});
  events->removeReactor(log);
  EXPECT_EQ(log->events, (std::vector<std::string>{"attach child.dxf", "clone", "translate",
                                                   "other", "clone ended", "attach ended",
                                                   "clone aborted", "attach aborted"}));
  ASSERT_EQ(converter().refusedFiles().size(), 1u);
  EXPECT_NE(converter().refusedFiles()[0].find("External reference \"BAD\""), std::string::npos);
}

}  // namespace
