// Page setups changed through the validator: the device "None" and its paper sizes, the
// standard scales, the refusals that leave a page setup as it was, and the plot geometry that
// follows from a change (scale to fit, paper image origin, centring).
#include <functional>
#include "DbGraphicsTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

namespace {

// Gives each test its own drawing and the validator, plus helpers that return a layout open for
// write, ready to be changed. Results read back from the layout depend on three things the helpers
// set up: the view (its field in drawing units), the paper (size and margins in millimetres) and
// the plot units.
class PlotSettingsValidatorTest : public DbGraphicsTest {
 protected:
  void SetUp() override {
    DbGraphicsTest::SetUp();
    db = newDatabase();
    validator = odDbPlotSettingsValidator();
  }
  void TearDown() override {
    // Goes before the base teardown, the reverse of SetUp, where the base is ready before the
    // drawing is made.
    db.release();
    DbGraphicsTest::TearDown();
  }
  OdDbLayoutPtr openLayoutOf(const OdDbObjectId& blockId) {
    // The block is opened for read by a temporary that ends with this statement, so only the
    // layout stays open afterwards.
    const OdDbObjectId layoutId = OdDbBlockTableRecordPtr(blockId.openObject())->getLayoutId();
    return OdDbLayoutPtr(layoutId.openObject(OdDb::kForWrite));
  }
  // The model layout looking at a field of the given size through the "*Active" record.
  OdDbLayoutPtr modelLayoutShowing(double width, double height) {
    OdDbObjectId activeId =
        OdDbViewportTablePtr(db->idOfViewportTable().openObject())->activeRecordId();
    OdDbViewportTableRecordPtr record =
        OdDbViewportTableRecordPtr(activeId.openObject(OdDb::kForWrite));
    record->setHeight(height);
    record->setWidth(width);
    // Closes the record before the layout is handed out, so that later code looking up the view
    // does not meet it still open for write.
    record.release();
    OdDbLayoutPtr layout = openLayoutOf(db->idOfModelSpaceBlock());
    layout->setModelType(true);
    return layout;
  }
  // The paper layout with its overall viewport, which shows a sheet of the given field.
  OdDbLayoutPtr paperLayoutWithSheet(double width = 100.0, double height = 50.0) {
    OdDbViewportPtr overall = OdDbViewport::createObject();
    overall->setWidth(width);
    overall->setHeight(height);
    // View height equals paper height, so the viewport shows the sheet at 1:1: the default sheet
    // has a field of 100 x 50 units.
    overall->setViewHeight(height);
    OdDbBlockTableRecordPtr(db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(overall.get());
    return openLayoutOf(db->idOfPaperSpaceBlock());
  }
  // Paper in the given units, without margins.
  static void setPaper(OdDbPlotSettings* settings, double width, double height, OdInt16 units) {
    // Writes the fields directly, past the validator, so nothing is recomputed here: scale and
    // origins follow only with the next validator change. Width and height are millimetres
    // whatever the units say: 254 with units 0 (inches) counts as 10 inches, with units 1 as 254
    // mm.
    OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
    impl->m_paperWidth = width;
    impl->m_paperHeight = height;
    impl->m_leftMargin = impl->m_rightMargin = impl->m_topMargin = impl->m_bottomMargin = 0.0;
    impl->m_plotPaperUnits = units;
  }

  OdDbDatabasePtr db;
  // Not owned: the fixture fetches it in SetUp and does not delete it.
  OdDbPlotSettingsValidatorImpl* validator = nullptr;
};

TEST_F(PlotSettingsValidatorTest, WithoutConfigurationsTheOnlyDeviceIsNoneWithTheBuiltInPapers) {
  std::vector<OdString> devices;
  validator->appendDeviceNames(devices);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0], OdString(u"None"));

  OdDbLayoutPtr layout = paperLayoutWithSheet();
  std::vector<OdString> media;
  ASSERT_EQ(validator->appendMediaNames(layout.get(), media), eOk);
  ASSERT_EQ(media.size(), 46u);
  EXPECT_EQ(media.front(), OdString(u"Letter_(8.50_x_11.00_Inches)"));
  EXPECT_EQ(media.back(), OdString(u"Sun_Standard_(900.00_x_1152.00_Pixels)"));
  // The lookup ignores case: an all lower case canonical name still finds the paper, and the
  // answer is the display form with its own capitals and spaces for underscores.
  EXPECT_EQ(validator->mediaDisplayNameOf(layout.get(), u"iso_a4_(210.00_x_297.00_mm)"),
            OdString(u"ISO A4 (210.00 x 297.00 MM)"));
  // With 46 media the valid indexes are 0 to 45; one past the end answers an empty string.
  EXPECT_EQ(validator->mediaDisplayNameAt(layout.get(), 46), OdString());
}

TEST_F(PlotSettingsValidatorTest, DeviceNoneWithoutMediaTakesLetterInMillimetres) {
  OdDbLayoutPtr layout = paperLayoutWithSheet();
  // The device is matched without regard to case and stored under another name than the one
  // listed: "none" goes in, "none_device" is kept. The empty media name asks for the default
  // paper.
  ASSERT_EQ(validator->selectDeviceAndMedia(layout.get(), u"none", OdString()), eOk);
  EXPECT_EQ(layout->getPlotCfgName(), OdString(u"none_device"));
  EXPECT_EQ(layout->getCanonicalMediaName(), OdString(u"Letter_(8.50_x_11.00_Inches)"));
  double width = 0, height = 0, left = 0, bottom = 0, right = 0, top = 0;
  layout->paperSizeValues(width, height);
  layout->getPlotPaperMargins(left, bottom, right, top);
  // The name gives inches but the layout holds millimetres: 8.5 * 25.4 = 215.9 and 11 * 25.4 =
  // 279.4.
  EXPECT_DOUBLE_EQ(width, 215.9);
  EXPECT_DOUBLE_EQ(height, 279.4);
  EXPECT_DOUBLE_EQ(left, 6.35);
  EXPECT_DOUBLE_EQ(bottom, 6.35);
  EXPECT_NEAR(right, 6.35, 1e-5);
  EXPECT_NEAR(top, 6.35, 1e-5);
}

TEST_F(PlotSettingsValidatorTest, MediaFoundByDisplayNameIsStoredAsPassed) {
  OdDbLayoutPtr layout = paperLayoutWithSheet();
  // Differs from the display name in case and from the canonical name in its spaces as well, so
  // finding it needs a match on display names that ignores case.
  const OdString asTyped(u"iso a4 (210.00 x 297.00 mm)");
  ASSERT_EQ(validator->selectMedia(layout.get(), asTyped), eOk);
  EXPECT_EQ(layout->getCanonicalMediaName(), asTyped);
  double width = 0, height = 0;
  layout->paperSizeValues(width, height);
  EXPECT_DOUBLE_EQ(width, 210.0);
  EXPECT_DOUBLE_EQ(height, 297.0);
  // A pixel paper turns the units to pixels; paper again brings back the drawing's measure.
  ASSERT_EQ(validator->selectMedia(layout.get(), u"VGA_(480.00_x_640.00_Pixels)"), eOk);
  EXPECT_EQ(layout->plotPaperUnits(), 2);
  ASSERT_EQ(validator->selectMedia(layout.get(), asTyped), eOk);
  EXPECT_EQ(layout->plotPaperUnits(), 0);
  EXPECT_EQ(validator->selectMedia(layout.get(), u"No such paper"), eInvalidInput);
}

TEST_F(PlotSettingsValidatorTest, ClosestMediaPrefersTheStraightMatch) {
  OdDbLayoutPtr layout = paperLayoutWithSheet();
  // A4 is listed both ways round. The 297 x 210 sheet fits the request without turning, so it wins
  // over 210 x 297 with a quarter turn, and the rotation stays 0.
  ASSERT_EQ(validator->selectClosestMedia(layout.get(), 297.0, 210.0, 1, false), eOk);
  EXPECT_EQ(layout->getCanonicalMediaName(), OdString(u"ISO_A4_(297.00_x_210.00_MM)"));
  EXPECT_EQ(layout->plotRotation(), 0);
  // Only pixel media are considered for a size in pixels.
  ASSERT_EQ(validator->selectClosestMedia(layout.get(), 640.0, 480.0, 2, false), eOk);
  // The 480 x 640 sheet serves a request for 640 x 480 when turned, which is why the rotation
  // becomes 1.
  EXPECT_EQ(layout->getCanonicalMediaName(), OdString(u"VGA_(480.00_x_640.00_Pixels)"));
  EXPECT_EQ(layout->plotRotation(), 1);
  // Units run from 0 to 2 (inches, millimetres, pixels), so 3 is refused before size matters.
  EXPECT_EQ(validator->selectClosestMedia(layout.get(), 1.0, 1.0, 3, false), eInvalidInput);
}

TEST_F(PlotSettingsValidatorTest, StandardScaleByFactorSearchesFromTheLastRow) {
  EXPECT_EQ(odStandardScaleIndexOfFactor(0.125), 34);
  EXPECT_EQ(odStandardScaleIndexOfFactor(1.0), 16);
  // The factor is compared with a tolerance: 5e-6 off 1/1536 still finds row 1, while 0.3 is near
  // no row and gives -1.
  EXPECT_EQ(odStandardScaleIndexOfFactor(1.0 / 1536 + 5e-6), 1);
  EXPECT_EQ(odStandardScaleIndexOfFactor(0.3), -1);

  OdDbLayoutPtr layout = paperLayoutWithSheet();
  // A custom scale clears the standard scale flag, so the flag found set further down must come
  // from the change by factor.
  ASSERT_EQ(validator->changeCustomScale(layout.get(), 1.0, 3.0), eOk);
  EXPECT_FALSE(layout->hasStandardScaleFlag());
  ASSERT_EQ(validator->changeStandardScaleByFactor(layout.get(), 0.125), eOk);
  EXPECT_TRUE(layout->hasStandardScaleFlag());
  EXPECT_EQ(layout->stdScaleType(), 34);
  double numerator = 0, denominator = 0;
  layout->getCustomPrintScale(numerator, denominator);
  EXPECT_EQ(numerator, 1.0);
  // Choosing a row rewrites the custom fraction too: the 1:3 set before is now 1:8, the row for
  // 0.125.
  EXPECT_EQ(denominator, 8.0);
  EXPECT_EQ(validator->changeStandardScaleByFactor(layout.get(), 0.3), eInvalidInput);
}

// Each refused change answers 5 and leaves the page setup as it was.
TEST_F(PlotSettingsValidatorTest, RefusedChangesLeaveThePageSetup) {
  OdDbLayoutPtr paper = paperLayoutWithSheet();
  OdDbLayoutPtr model = modelLayoutShowing(10.0, 10.0);
  // One refused change. The settings are a plain pointer into a layout that the test keeps open,
  // or null for the case without settings; the change receives them as an argument so that null
  // takes the same route.
  struct Case {
    const char* what;
    OdDbPlotSettings* settings;
    std::function<OdResult(OdDbPlotSettings*)> change;
  };
  // Several refusals depend on the state and not on the value alone: plot type 2 is refused on a
  // sheet but accepted for the model layout, type 5 the other way round, and type 4 needs a window
  // set first.
  const Case cases[] = {
      {"zero denominator", paper.get(),
       [&](auto* s) { return validator->changeCustomScale(s, 1.0, 0.0); }},
      {"negative numerator", paper.get(),
       [&](auto* s) { return validator->changeCustomScale(s, -1.0, 1.0); }},
      {"limits on a sheet", paper.get(), [&](auto* s) { return validator->changePlotType(s, 2); }},
      {"layout in model space", model.get(),
       [&](auto* s) { return validator->changePlotType(s, 5); }},
      {"window never set", paper.get(), [&](auto* s) { return validator->changePlotType(s, 4); }},
      {"plot type 6", paper.get(), [&](auto* s) { return validator->changePlotType(s, 6); }},
      {"rotation 4", paper.get(), [&](auto* s) { return validator->changePlotRotation(s, 4); }},
      {"scale row 35", paper.get(),
       [&](auto* s) { return validator->changeStandardScaleType(s, 35); }},
      {"unknown style sheet", paper.get(),
       [&](auto* s) { return validator->changeStyleSheet(s, u"x.ctb"); }},
      {"unknown device", paper.get(),
       [&](auto* s) { return validator->selectDeviceAndMedia(s, u"Plotter", u""); }},
      {"pixels on paper media", paper.get(),
       [&](auto* s) { return validator->changePaperUnits(s, 2); }},
      {"no settings", nullptr, [&](auto* s) { return validator->changeCentered(s, true); }},
  };
  // Must come before the loop: it puts a millimetre paper in place, which is what makes the change
  // to pixel units a mismatch, and gives the media comparison a known name.
  ASSERT_EQ(validator->selectMedia(paper.get(), u"ISO_A3_(420.00_x_297.00_MM)"), eOk);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the change for comparison after it. Without settings there is nothing to read,
    // and the loop moves on once the result is checked.
    const OdInt16 type = c.settings ? c.settings->plotType() : 0;
    const OdInt16 rotation = c.settings ? c.settings->plotRotation() : 0;
    const OdUInt16 flags = c.settings ? c.settings->plotLayoutFlags() : 0;
    const OdString media = c.settings ? c.settings->getCanonicalMediaName() : OdString();
    EXPECT_EQ(c.change(c.settings), eInvalidInput);
    if (!c.settings) continue;
    EXPECT_EQ(c.settings->plotType(), type);
    EXPECT_EQ(c.settings->plotRotation(), rotation);
    EXPECT_EQ(c.settings->plotLayoutFlags(), flags);
    EXPECT_EQ(c.settings->getCanonicalMediaName(), media);
  }
}

TEST_F(PlotSettingsValidatorTest, ScaleToFitFitsTheDisplayedFieldOnThePrintableArea) {
  // 100 x 50 drawing units on 254 x 254 mm plotted in inches: 10 inches for 100 units.
  OdDbLayoutPtr model = modelLayoutShowing(100.0, 50.0);
  setPaper(model.get(), 254.0, 254.0, 0);
  ASSERT_EQ(validator->changePlotType(model.get(), 0), eOk);
  // Row 0 is scale to fit. Across, 10 inches / 100 units = 0.1; upward, 10 / 50 = 0.2. The smaller
  // factor wins so that both directions fit, giving 1:10.
  ASSERT_EQ(validator->changeStandardScaleType(model.get(), 0), eOk);
  double numerator = 0, denominator = 0, x = 0, y = 0;
  model->getCustomPrintScale(numerator, denominator);
  EXPECT_DOUBLE_EQ(numerator, 1.0);
  EXPECT_DOUBLE_EQ(denominator, 10.0);
  EXPECT_DOUBLE_EQ(model->getStdScale(), 0.1);
  // The target is the field's centre: half the field from its lower-left corner, in mm.
  model->getPaperImageOrigin(x, y);
  EXPECT_DOUBLE_EQ(x, 50 * 25.4);
  EXPECT_DOUBLE_EQ(y, 25 * 25.4);

  // Margins that take the whole paper leave nothing to fit to: factor 1.
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(model.get());
  impl->m_leftMargin = impl->m_rightMargin = 127.0;
  // The margins were written directly, so row 0 is set again to have the scale recomputed. 127 +
  // 127 = 254 uses up the whole paper width.
  ASSERT_EQ(validator->changeStandardScaleType(model.get(), 0), eOk);
  EXPECT_DOUBLE_EQ(model->getStdScale(), 1.0);
}

TEST_F(PlotSettingsValidatorTest, CentringPlacesThePlotAndAQuarterTurnSwapsTheOffsets) {
  OdDbLayoutPtr model = modelLayoutShowing(100.0, 50.0);
  setPaper(model.get(), 300.0, 200.0, 1);
  ASSERT_EQ(validator->changePlotType(model.get(), 0), eOk);
  // At 1:1 in millimetres the 100 x 50 field covers 100 x 50 mm of the 300 x 200 paper, which
  // leaves the offsets easy to follow.
  ASSERT_EQ(validator->changeCustomScale(model.get(), 1.0, 1.0), eOk);
  ASSERT_EQ(validator->changeCentered(model.get(), true), eOk);
  double x = 0, y = 0;
  model->getPlotOrigin(x, y);
  EXPECT_DOUBLE_EQ(x, 100.0);  // (300 - 100) / 2
  EXPECT_DOUBLE_EQ(y, 75.0);   // (200 - 50) / 2
  // Centring stays in force, so the rotation alone recomputes the offsets without another call to
  // centre.
  ASSERT_EQ(validator->changePlotRotation(model.get(), 1), eOk);
  model->getPlotOrigin(x, y);
  EXPECT_DOUBLE_EQ(x, 125.0);  // (300 - 50) / 2 across the turned paper
  EXPECT_DOUBLE_EQ(y, 50.0);   // (200 - 100) / 2

  // A custom scale of 0 drawing units, as a hostile file may hold it, centres as 1:1.
  odDbPlotSettingsForWrite(model.get())->m_customScaleDenominator = 0.0;
  // The zero had to be written directly because changeCustomScale refuses it. Centring again
  // forces the recomputation, and with the quarter turn still set the offsets match those at 1:1.
  ASSERT_EQ(validator->changeCentered(model.get(), true), eOk);
  model->getPlotOrigin(x, y);
  EXPECT_DOUBLE_EQ(x, 125.0);
  EXPECT_DOUBLE_EQ(y, 50.0);
}

TEST_F(PlotSettingsValidatorTest, PlotGeometryLeavesALayoutPlotAndAnEmptySheetAlone) {
  OdDbLayoutPtr paper = openLayoutOf(db->idOfPaperSpaceBlock());
  // The new layout has no overall viewport yet: there is no view to plot.
  EXPECT_EQ(validator->changePlotType(paper.get(), 0), eNullObjectId);

  // Lets go of the layout first, since the helper opens the same one for write again before its
  // result is assigned.
  paper.release();
  paper = paperLayoutWithSheet();
  setPaper(paper.get(), 254.0, 254.0, 1);
  odDbPlotSettingsForWrite(paper.get())->m_paperImageOrigin = OdGePoint2d(3.0, 4.0);
  // The origin (3, 4) is a marker: if either plot type recomputed the geometry, it would be
  // overwritten. Scale to fit then has nothing to measure and stays at a denominator of 1.
  for (OdInt16 type : {5, 1}) {  // the layout itself; the extents of an empty sheet
    SCOPED_TRACE(type);
    ASSERT_EQ(validator->changePlotType(paper.get(), type), eOk);
    ASSERT_EQ(validator->changeStandardScaleType(paper.get(), 0), eOk);
    double x = 0, y = 0, numerator = 0, denominator = 0;
    paper->getPaperImageOrigin(x, y);
    paper->getCustomPrintScale(numerator, denominator);
    EXPECT_EQ(OdGePoint2d(x, y), OdGePoint2d(3.0, 4.0));
    EXPECT_EQ(denominator, 1.0);
  }
  // A display plot of the sheet fits its field: 100 mm across 254 mm of paper.
  ASSERT_EQ(validator->changePlotType(paper.get(), 0), eOk);
  // Scale to fit is still set from the loop, so the change of plot type alone recomputes it: 254 /
  // 100 = 2.54 across is smaller than 254 / 50 = 5.08 upward.
  EXPECT_NEAR(paper->getStdScale(), 2.54, 1e-12);
}

TEST_F(PlotSettingsValidatorTest, LimitsPlotOfAPlanViewTakesTheDrawingLimits) {
  OdDbLayoutPtr model = modelLayoutShowing(100.0, 50.0);
  setPaper(model.get(), 200.0, 200.0, 1);
  // LIMMIN (0, 0) and LIMMAX (12, 9) of a new imperial drawing: 12 units across 200 mm.
  ASSERT_EQ(validator->changePlotType(model.get(), 2), eOk);
  ASSERT_EQ(validator->changeStandardScaleType(model.get(), 0), eOk);
  // Across gives 200 / 12, about 16.7, and upward 200 / 9, about 22.2, so the width decides. The
  // displayed field of 100 units would have given 2, which shows that the limits were used.
  EXPECT_NEAR(model->getStdScale(), 200.0 / 12.0, 1e-12);
}

TEST_F(PlotSettingsValidatorTest, SettingsOutsideADatabaseStoreButCannotRecompute) {
  OdDbPlotSettingsPtr loose = OdDbPlotSettings::createObject();
  // The value is stored before the recomputation fails for lack of a database, so this error,
  // unlike eInvalidInput above, does not mean the settings are unchanged.
  EXPECT_EQ(validator->changePlotRotation(loose.get(), 2), eNoDatabase);
  EXPECT_EQ(loose->plotRotation(), 2);
  // Changing the view name reports the missing database by throwing, not by a result code, so
  // callers need to handle both.
  EXPECT_THROW(validator->changePlotViewName(loose.get(), u"Front"), OdError);
  // Resetting works without a database and also undoes the stored state, down to the device name.
  ASSERT_EQ(validator->resetToDefaults(loose.get()), eOk);
  EXPECT_EQ(loose->plotType(), 0);
  EXPECT_EQ(loose->getPlotCfgName(), OdString(u"none_device"));
}

}  // namespace
