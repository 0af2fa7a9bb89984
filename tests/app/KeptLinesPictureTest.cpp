// Lines a large DXF file leaves unread until they are drawn draw as the same picture as the
// lines a whole read makes: those of one layer draw in the place of the first one opened, which
// must not change a pixel, whatever the order of their layers, the lines of other forms among
// them, or the layers switched off.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include "db/io/OdDbDxfLoader.h"
#include "platform/gfx/Image.h"
#include "tests/app/KeptValuesConversion.h"

namespace kept_lines {

namespace fs = std::filesystem;

constexpr int kLayers = 5;
constexpr unsigned kModelSpace = 0x1F;

class DxfText {
 public:
  void group(int code, const std::string& value) {
    text += std::to_string(code) + "\n" + value + "\n";
  }
  void handle(int code, unsigned value) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", value);
    group(code, hex);
  }
  void real(int code, double value) {
    char number[32];
    std::snprintf(number, sizeof number, "%.16g", value);
    group(code, number);
  }
  std::string text;
};

// An R2010 drawing of `count` lines crossing each other, on layers "L0".."L4" (colours 1 to 5)
// in the turn `layerOf` gives, each line of the plainest form (handle, owner, the markers, the
// layer, six coordinates) but every `otherFormEvery`-th, which carries a colour of its own, and
// a circle every `circleEvery`-th entity.
std::string crossingLines(int count, int (*layerOf)(int), int otherFormEvery, int circleEvery) {
  DxfText d;
  d.group(0, "SECTION");
  d.group(2, "HEADER");
  d.group(9, "$ACADVER");
  d.group(1, "AC1024");
  d.group(9, "$HANDSEED");
  d.handle(5, 0x100000);
  d.group(0, "ENDSEC");
  d.group(0, "SECTION");
  d.group(2, "TABLES");
  unsigned next = 0x100;
  const auto table = [&](const char* name, unsigned h, int records) {
    d.group(0, "TABLE");
    d.group(2, name);
    d.handle(5, h);
    d.handle(330, 0);
    d.group(100, "AcDbSymbolTable");
    d.group(70, std::to_string(records));
  };
  table("LTYPE", 5, 3);
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    d.group(0, "LTYPE");
    d.handle(5, next++);
    d.handle(330, 5);
    d.group(100, "AcDbSymbolTableRecord");
    d.group(100, "AcDbLinetypeTableRecord");
    d.group(2, name);
    d.group(70, "0");
    d.group(3, "");
    d.group(72, "65");
    d.group(73, "0");
    d.group(40, "0.0");
  }
  d.group(0, "ENDTAB");
  table("LAYER", 2, kLayers + 1);
  for (int i = -1; i < kLayers; ++i) {
    d.group(0, "LAYER");
    d.handle(5, next++);
    d.handle(330, 2);
    d.group(100, "AcDbSymbolTableRecord");
    d.group(100, "AcDbLayerTableRecord");
    d.group(2, i < 0 ? "0" : "L" + std::to_string(i));
    d.group(70, "0");
    d.group(62, std::to_string(i < 0 ? 7 : 1 + i));
    d.group(6, "Continuous");
  }
  d.group(0, "ENDTAB");
  table("BLOCK_RECORD", 1, 2);
  for (const auto& [h, name] :
       {std::pair{kModelSpace, "*Model_Space"}, std::pair{0x1Bu, "*Paper_Space"}}) {
    d.group(0, "BLOCK_RECORD");
    d.handle(5, h);
    d.handle(330, 1);
    d.group(100, "AcDbSymbolTableRecord");
    d.group(100, "AcDbBlockTableRecord");
    d.group(2, name);
  }
  d.group(0, "ENDTAB");
  d.group(0, "ENDSEC");
  d.group(0, "SECTION");
  d.group(2, "ENTITIES");
  for (int i = 0; i < count; ++i) {
    const std::string layer = "L" + std::to_string(layerOf(i));
    // Lines fanning about the centre at many angles, so that later ones paint over earlier ones.
    const double t = i * 0.7853981633974483 / 7.0;
    const double x = 50.0 + 45.0 * (i % 2 ? 1.0 : -1.0) * (0.3 + (i % 13) / 20.0);
    const double y = 25.0 + 20.0 * ((i * 7) % 11 - 5) / 5.0;
    if (circleEvery && i % circleEvery == circleEvery - 1) {
      d.group(0, "CIRCLE");
      d.handle(5, next++);
      d.handle(330, kModelSpace);
      d.group(100, "AcDbEntity");
      d.group(8, layer);
      d.group(100, "AcDbCircle");
      d.real(10, x);
      d.real(20, y);
      d.real(30, 0.0);
      d.real(40, 3.0 + i % 5);
      continue;
    }
    d.group(0, "LINE");
    d.handle(5, next++);
    d.handle(330, kModelSpace);
    d.group(100, "AcDbEntity");
    d.group(8, layer);
    if (otherFormEvery && i % otherFormEvery == otherFormEvery - 1) d.group(62, "6");
    d.group(100, "AcDbLine");
    d.real(10, x);
    d.real(20, y);
    d.real(30, 0.0);
    d.real(11, x + 30.0 * (t - static_cast<int>(t)) - 15.0);
    d.real(21, 50.0 - y);
    d.real(31, 0.0);
  }
  d.group(0, "ENDSEC");
  d.group(0, "EOF");
  return d.text;
}

int inTurn(int i) { return i % kLayers; }
int inRuns(int i) { return (i / 9) % kLayers; }
// Each layer's lines longer than the runs a block's lines are handed down in.
int inLongRuns(int i) { return (i / 80) % kLayers; }
int scattered(int i) { return (i * 7 + i / 3) % kLayers; }

using KeptLinesPictureTest = kxtest::KeptValuesFixture;

TEST_F(KeptLinesPictureTest, LinesLeftInTheFileDrawAsTheLinesOfAWholeRead) {
  struct Case {
    const char* name;
    int (*layerOf)(int);
    int otherFormEvery, circleEvery;
    std::vector<std::string> offLayers;
  };
  const Case cases[] = {
      {"layers in turn", inTurn, 0, 0, {}},
      {"layers in runs", inRuns, 0, 0, {}},
      {"layers in runs longer than a run handed down", inLongRuns, 0, 0, {}},
      {"layers scattered, other forms and circles among them", scattered, 4, 7, {}},
      {"a layer switched off", inTurn, 3, 0, {"L2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    converter().offLayers = c.offLayers;
    const std::string input =
        dir.write("lines.dxf", crossingLines(400, c.layerOf, c.otherFormEvery, c.circleEvery));
    const auto whole = convert(input, false);
    const auto kept = convert(input, true);
    ASSERT_TRUE(whole.made && kept.made) << whole.failure << kept.failure;
    EXPECT_TRUE(kept.pixels == whole.pixels);
    // Every layer's colour is in the picture but the one switched off.
    const std::uint32_t colours[kLayers] = {0xFFFF0000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FFFFu,
                                            0xFF0000FFu};
    for (int layer = 0; layer < kLayers; ++layer) {
      const bool off = !c.offLayers.empty() && c.offLayers[0] == "L" + std::to_string(layer);
      EXPECT_EQ(std::count(kept.pixels.begin(), kept.pixels.end(), colours[layer]) > 0, !off)
          << layer;
    }
  }
}

}  // namespace kept_lines
