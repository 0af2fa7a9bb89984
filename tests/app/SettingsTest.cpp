/*
 * Checks how CIMGOpenDwg keeps its settings: the defaults of a fresh record, what its setters make
 * of the raw option values, and what they do with input out of range. The resolution comes in
 * through setColorOptions and setOutputFormat multiplies a size in millimetres by it, so the first
 * has to be called before the second. The tests build fresh records and read the public fields
 * back; the fixture itself holds no state. The colour table is read by index and holds red in the
 * low byte, while a background holds it in the third.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/IMGOpenDwg.h"
#include "app/ProcessSettings.h"
#include "tests/app/AppTestSupport.h"

namespace {

class SettingsTest : public ::testing::Test {
 protected:
};

TEST_F(SettingsTest, DefaultsOfTheRecord) {
  CIMGOpenDwg record;
  EXPECT_EQ(record.ConvertType, 0);
  EXPECT_EQ(record.SubFolder, 1);
  EXPECT_EQ(record.DWG, 1);
  EXPECT_EQ(record.DXF, 0);
  EXPECT_EQ(record.DWF, 0);
  EXPECT_EQ(record.OutputType, 2);  // GIF
  EXPECT_EQ(record.OutOptions, 2);
  EXPECT_EQ(record.DPI, 100);
  EXPECT_DOUBLE_EQ(record.AreaWidth, 297.0);
  EXPECT_DOUBLE_EQ(record.AreaHeight, 210.0);
  EXPECT_EQ(record.ArcQuality, 10);
  EXPECT_EQ(record.BoundaryQuality, 10);
  EXPECT_EQ(record.OutputFileType, 0);
  EXPECT_EQ(record.backgroundColor, 0xFF000000u);
  EXPECT_DOUBLE_EQ(record.pixelsPerMm, 0.0);
  for (double width : record.penWidthTable) EXPECT_DOUBLE_EQ(width, 0.02);
}

TEST_F(SettingsTest, ColorTableHoldsTheProgramsOwnValues) {
  // 0x00BBGGRR words: red in the low byte.
  EXPECT_EQ(colorTable[0], 0x000000u);
  EXPECT_EQ(colorTable[1], 0x0000FFu);  // red
  EXPECT_EQ(colorTable[2], 0x00FFFFu);  // yellow
  EXPECT_EQ(colorTable[5], 0xFF0000u);  // blue
  EXPECT_EQ(colorTable[7], 0xFFFFFFu);
  EXPECT_EQ(colorTable[8], 0x989898u);  // not the 808080 of other palettes
  EXPECT_EQ(colorTable[9], 0xC0C0C0u);
  EXPECT_EQ(colorTable[10], 0x0000FFu);  // hue 0, full
  EXPECT_EQ(colorTable[11], 0x8080FFu);  // hue 0, mixed with white
  EXPECT_EQ(colorTable[130], 0xFFFF00u);  // hue 180: cyan
  EXPECT_EQ(colorTable[250], 0x545454u);
  EXPECT_EQ(colorTable[255], 0xFFFFFFu);
}

TEST_F(SettingsTest, PixelSizeFromMillimetresIsTruncated) {
  CIMGOpenDwg record;
  // The sixth argument of setOutputFormat picks the source of the size: 0 takes millimetres times
  // this resolution and ignores the 5 by 5, 1 takes the pixels as given. The expected pair depends
  // on kMillimetresPerInch: with exactly 25.4 the width would be 29700 / 25.4 = 1169.29, so 1169.
  record.setColorOptions(0, 0, 100 / kMillimetresPerInch);
  record.setOutputFormat(2, 2, 100, 297.0, 210.0, 0, 5, 5);
  int width = 0;
  int height = 0;
  record.pixelSize(width, height);
  EXPECT_EQ(width, 1168);
  EXPECT_EQ(height, 826);

  record.setOutputFormat(2, 2, 100, 297.0, 210.0, 1, 640, 480);
  record.pixelSize(width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
}

TEST_F(SettingsTest, PixelSizeBeforeAnyResolutionIsZero) {
  CIMGOpenDwg record;
  // Without setColorOptions pixelsPerMm is still its default of 0, and 297 times 0 gives no
  // pixels.
  record.setOutputFormat(2, 2, 100, 297.0, 210.0, 0, 0, 0);
  EXPECT_EQ(record.OutPixWidth, 0);
  EXPECT_EQ(record.OutPixHeight, 0);
}

TEST_F(SettingsTest, HugeMillimetreSizeSaturatesInsteadOfOverflowing) {
  CIMGOpenDwg record;
  record.setColorOptions(0, 0, 1e6);
  // 1e300 mm times 1e6 is a finite double but far beyond an int, and converting it directly would
  // be undefined behaviour.
  record.setOutputFormat(2, 2, 100, 1e300, 210.0, 0, 0, 0);
  EXPECT_EQ(record.OutPixWidth, std::numeric_limits<int>::max());
  EXPECT_EQ(truncatedPixels(std::nan("")), 0);
  EXPECT_EQ(truncatedPixels(-3.9), -3);
}

TEST_F(SettingsTest, BackgroundColourIsTheOpaqueTableEntry) {
  CIMGOpenDwg record;
  record.setBackColor(7);
  EXPECT_EQ(record.backgroundColor, 0xFFFFFFFFu);
  // Entry 1 is 0x0000FF in the table; red and blue trade places and the alpha byte is filled,
  // giving 0xFFFF0000.
  record.setBackColor(1);
  EXPECT_EQ(record.backgroundColor, 0xFFFF0000u);  // ARGB red
  record.setBackColor(0);
  EXPECT_EQ(record.backgroundColor, 0xFF000000u);
}

// The wizard's background list offers every table entry, the numbered ones after the eight
// named colours: each is the background as chosen.
TEST_F(SettingsTest, EveryTableEntryIsABackground) {
  const struct {
    int index;
    std::uint32_t argb;
  } cases[] = {{8, 0xFF989898u}, {100, 0xFF00FF40u}, {250, 0xFF545454u}, {255, 0xFFFFFFFFu}};
  for (const auto& c : cases) {
    CIMGOpenDwg record;
    record.setColorOptions(c.index, 0, 2.0);
    EXPECT_EQ(record.BackColor, c.index);
    EXPECT_EQ(record.backgroundColor, c.argb) << c.index;
  }
}

TEST_F(SettingsTest, BackColorOutsideTheListTakesTheNearestEntry) {
  CIMGOpenDwg record;
  record.setBackColor(300);
  // 300 becomes 7 rather than 255. Both entries are white, so only BackColor tells the two apart.
  EXPECT_EQ(record.BackColor, 7);
  EXPECT_EQ(record.backgroundColor, 0xFFFFFFFFu);
  record.setColorOptions(-4, 1, 2.0);
  EXPECT_EQ(record.BackColor, 0);
  EXPECT_EQ(record.BackMode, 1);
  EXPECT_DOUBLE_EQ(record.pixelsPerMm, 2.0);
}

// Every setting lives in its record: changing one record leaves another as it was.
TEST_F(SettingsTest, RecordsShareNoSettings) {
  CIMGOpenDwg changed;
  changed.setColorOptions(7, 2, 2.0);
  changed.setOutputFormat(2, 2, 100, 297.0, 210.0, 1, 640, 480);
  changed.setPenWidth(5, 1.5);
  changed.setFontSettings({"/fonts"}, 1);
  // Built after the changes, so a setting kept in storage common to the records would show up
  // here.
  const CIMGOpenDwg other;
  EXPECT_EQ(other.BackColor, 0);
  EXPECT_EQ(other.BackMode, 0);
  EXPECT_EQ(other.OutPixWidth, 0);
  EXPECT_DOUBLE_EQ(other.penWidth(5), 0.02);
  EXPECT_TRUE(other.fontFolders.empty());
  EXPECT_EQ(changed.OutPixWidth, 640);
}

TEST_F(SettingsTest, PenWidthsOutsideTheTableAreIgnored) {
  CIMGOpenDwg record;
  record.setPenWidth(3, 0.5);
  record.setPenWidth(256, 9.0);
  record.setPenWidth(-1, 9.0);
  EXPECT_DOUBLE_EQ(record.penWidth(3), 0.5);
  // Reading past the table gives 0, not the default of 0.02. The end entries are checked next to
  // show that the refused writes at 256 and -1 did not land on them.
  EXPECT_DOUBLE_EQ(record.penWidth(256), 0.0);
  EXPECT_DOUBLE_EQ(record.penWidthTable[255], 0.02);
  EXPECT_DOUBLE_EQ(record.penWidthTable[0], 0.02);
}

TEST_F(SettingsTest, OffLayersKeepBlanksAndSkipEmptyLines) {
  kxtest::TempDir dir;
  const std::string path = dir.write("OffLayers.txt", "walls\r\n\r\n layer two\nwalls\n");
  CIMGOpenDwg record;
  record.readOffLayersFrom(path);
  // Carriage returns go, the leading blank stays, and the repeated name is kept twice in file
  // order.
  EXPECT_EQ(record.offLayers, (std::vector<std::string>{"walls", " layer two", "walls"}));
  record.readOffLayersFrom((dir.path() / "none.txt").string());
  // A file that is not there empties the list instead of leaving the earlier names in it.
  EXPECT_TRUE(record.offLayers.empty());
}

}  // namespace
