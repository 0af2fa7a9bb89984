// The display of a dimensional constraint (a dimension on the layer "*ADSK_CONSTRAINTS"): drawn
// per viewport in RGB 186,186,186 with text 12 pixels high whatever its own colour and size
// while the drawing's DYNCONSTRAINTDISPLAY is on, and not at all while it is off.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "platform/gfx/Image.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/app/AppTestSupport.h"

namespace fs = std::filesystem;

namespace {

// A red rotated dimension of (0, 0)-(40, 0) with 2.5 high text on the constraint layer, its
// text a name, the "\U+" code of the degree sign and the measurement; a green line under it
// and a short one above (a display sized for the screen has no extents of its own).
const char* const kConstraintDimensionDrawing =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\n*ADSK_"
    "CONSTRAINTS\n70\n0\n62\n7\n"
    "6\nContinuous\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nDIMENSION\n100\nAcDbEntity\n8\n*ADSK_CONSTRAINTS\n62\n1\n100\nAcDbDimension\n"
    "10\n40\n20\n10\n30\n0\n11\n20\n21\n10\n31\n0\n70\n0\n1\nd1=<>\\U+00B0\n3\nStandard\n"
    "100\nAcDbAlignedDimension\n13\n0\n23\n0\n33\n0\n14\n40\n24\n0\n34\n0\n50\n0\n"
    "100\nAcDbRotatedDimension\n"
    "0\nLINE\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbLine\n10\n0\n20\n-5\n30\n0\n11\n40\n21\n-5\n"
    "31\n0\n"
    "0\nLINE\n100\nAcDbEntity\n8\n0\n62\n3\n100\nAcDbLine\n10\n0\n20\n30\n30\n0\n11\n1\n21\n30\n"
    "31\n0\n0\nENDSEC\n0\nEOF\n";

class ConstraintDimensionDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    app.InitInstance({"/?"});
    app.converter.setOutputFormat(2, 3, 100, 0, 0, 1, 400, 300);
    app.converter.createBatchMetafile();
  }
  void TearDown() override {
    app.converter.deleteBatchMetafile();
    app.ExitInstance();
  }

  // The drawing drawn as a conversion draws it, DYNCONSTRAINTDISPLAY set as given.
  kx::gfx::Image render(bool display) {
    const fs::path input = dir.path() / "constraint.dxf";
    std::ofstream(input, std::ios::binary) << kConstraintDimensionDrawing;
    OdStreamBufPtr stream = odrxSystemServices()->createFile(
        OdString::fromUtf8(input.string()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = app.converter.services.readDrawingStream(stream.get());
    EXPECT_FALSE(db.isNull());
    if (db.isNull()) return {};
    // A setting of the program, not of the file: set as a DXF header would.
    EXPECT_EQ(odDbSetHeaderVariableFromDxf(db.get(), OdString(u"$DYNCONSTRAINTDISPLAY"),
                                           {OdDxfGroup(290, OdDxfGroup::Value(display))}),
              eOk);
    app.converter.giveModelView(db.get());
    app.converter.chooseLayout(db.get());
    OutputSurface surface = app.converter.makeOutputSurface();
    OdStaticRxObject<OdGiContextForDbDatabase> context;
    context.bindDatabase(db.get(), true);
    app.converter.renderDrawing(db.get(), context);
    context.bindDatabase(nullptr, false);
    std::string output = (dir.path() / (display ? "shown" : "hidden")).string();
    app.converter.savePicture(surface, output);
    return kx::gfx::loadImage(output);
  }

  std::ostringstream out, err;
  CKestrixApp app{out, err};
  kxtest::TempDir dir;
};

// How many pixels have the colour; the rows the colour spans above the row it fills most.
struct ConstraintColourSpread {
  int pixels = 0;
  int textRows = 0;
};
ConstraintColourSpread constraintColourSpread(const kx::gfx::Image& picture, std::uint32_t colour) {
  ConstraintColourSpread spread;
  int lineRow = -1, longest = 0;
  for (int y = 0; y < picture.height(); ++y) {
    int count = 0;
    for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == colour;
    spread.pixels += count;
    if (count > longest) longest = count, lineRow = y;
  }
  int top = -1, bottom = -1;
  for (int y = 0; y + 1 < lineRow; ++y)
    for (int x = picture.width() / 3; x < 2 * picture.width() / 3; ++x)
      if (picture.pixel(x, y) == colour) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  spread.textRows = top < 0 ? 0 : bottom - top + 1;
  return spread;
}

constexpr std::uint32_t kConstraintGrey = 0xFFBABABA;
constexpr std::uint32_t kConstraintOwnRed = 0xFFFF0000;
constexpr std::uint32_t kConstraintLineGreen = 0xFF00FF00;

TEST_F(ConstraintDimensionDisplay, IsGreyAndTwelvePixelsHighWhileShownAndAbsentWhileNot) {
  const kx::gfx::Image shown = render(true);
  ASSERT_FALSE(shown.empty());
  const ConstraintColourSpread grey = constraintColourSpread(shown, kConstraintGrey);
  EXPECT_GT(grey.pixels, 100);
  // Only the three definition points keep the dimension's own colour (they are by block).
  EXPECT_LE(constraintColourSpread(shown, kConstraintOwnRed).pixels, 3);
  // The text's ink is about its height (the degree sign stands a little above it).
  EXPECT_GE(grey.textRows, 10);
  EXPECT_LE(grey.textRows, 16);

  const kx::gfx::Image hidden = render(false);
  ASSERT_FALSE(hidden.empty());
  EXPECT_EQ(constraintColourSpread(hidden, kConstraintGrey).pixels, 0);
  EXPECT_EQ(constraintColourSpread(hidden, kConstraintOwnRed).pixels, 0);
  EXPECT_GT(constraintColourSpread(hidden, kConstraintLineGreen).pixels, 100)
      << "the rest of the drawing";
}

}  // namespace
