// The paper sizes of the device "None" and the standard scale table of page setups.
#include <cmath>
#include <limits>
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include "platform/kernel/OdRowText.h"

PlotMediaRecord::PlotMediaRecord()
    : leftMargin(-std::numeric_limits<double>::infinity()),
      topMargin(-std::numeric_limits<double>::infinity()),
      rightMargin(-std::numeric_limits<double>::infinity()),
      bottomMargin(-std::numeric_limits<double>::infinity()) {}

namespace {
struct BuiltInMedia {
  OdRowText<40> name;
  double width, height;
  int units;
  double left, bottom, right, top;
};

// Sizes and margins in the units of each row (0 inches, 1 millimetres, 2 pixels).
constexpr BuiltInMedia kBuiltInMedia[] = {
    {u"Letter_(8.50_x_11.00_Inches)", 8.5, 11, 0, 0.25, 0.25, 0.2500002, 0.2500002},
    {u"Legal_(8.50_x_14.0_Inches)", 8.5, 14, 0, 0.25, 0.25, 0.2500002, 0.2500002},
    {u"ANSI_A_(8.50_x_11.00_Inches)", 8.5, 11, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {u"ANSI_A_(11.00_x_8.50_Inches)", 11, 8.5, 0, 0.25, 0.75, 0.2500002, 0.7500001},
    {u"ANSI_B_(11.00_x_17.00_Inches)", 11, 17, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {u"ANSI_B_(17.00_x_11.00_Inches)", 17, 11, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {u"ANSI_C_(17.00_x_22.00_Inches)", 17, 22, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {u"ANSI_C_(22.00_x_17.00_Inches)", 22, 17, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ANSI_D_(22.00_x_34.00_Inches)", 22, 34, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ANSI_D_(34.00_x_22.00_Inches)", 34, 22, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ANSI_E_(34.00_x_44.00_Inches)", 34, 44, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {u"ANSI_E_(44.00_x_34.00_Inches)", 44, 34, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ARCH_C_(18.00_x_24.00_Inches)", 18, 24, 0, 0.25, 0.75, 0.2500002, 0.7499995},
    {u"ARCH_C_(24.00_x_18.00_Inches)", 24, 18, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ARCH_D_(24.00_x_36.00_Inches)", 24, 36, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ARCH_D_(36.00_x_24.00_Inches)", 36, 24, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ARCH_E_(36.00_x_48.00_Inches)", 36, 48, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {u"ARCH_E_(48.00_x_36.00_Inches)", 48, 36, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ARCH_E1_(30.00_x_42.00_Inches)", 30, 42, 0, 0.25, 0.75, 0.249999, 0.7500019},
    {u"ARCH_E1_(42.00_x_30.00_Inches)", 42, 30, 0, 0.25, 0.75, 0.249999, 0.7499995},
    {u"ISO_A4_(210.00_x_297.00_MM)", 210, 297, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A4_(297.00_x_210.00_MM)", 297, 210, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A3_(297.00_x_420.00_MM)", 297, 420, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A3_(420.00_x_297.00_MM)", 420, 297, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A2_(420.00_x_594.00_MM)", 420, 594, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A2_(594.00_x_420.00_MM)", 594, 420, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A1_(594.00_x_841.00_MM)", 594, 841, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A1_(841.00_x_594.00_MM)", 841, 594, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A0_(841.00_x_1189.00_MM)", 841, 1189, 1, 7.5, 20, 7.5, 20},
    {u"ISO_A0_(1189.00_x_841.00_MM)", 1189, 841, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B5_(182.00_x_237.00_MM)", 182, 237, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B5_(237.00_x_182.00_MM)", 237, 182, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B4_(250.00_x_354.00_MM)", 250, 354, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B4_(354.00_x_250.00_MM)", 354, 250, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B2_(500.00_x_707.00_MM)", 500, 707, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B2_(707.00_x_500.00_MM)", 707, 500, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B1_(707.00_x_1000.00_MM)", 707, 1000, 1, 7.5, 20, 7.5, 20},
    {u"ISO_B1_(1000.00_x_707.00_MM)", 1000, 707, 1, 7.5, 20, 7.5, 20},
    {u"ISO_C5_(229.00_x_162.00_MM)", 229, 162, 1, 7.5, 20, 7.5, 20},
    {u"700mm_(700.00_x_1000.00_MM)", 700, 1000, 1, 7.5, 20, 7.5, 20},
    {u"VGA_(480.00_x_640.00_Pixels)", 480, 640, 2, 0, 0, 0, 0},
    {u"XGA_(768.00_x_1024.00_Pixels)", 768, 1024, 2, 0, 0, 0, 0},
    {u"Super_VGA_(600.00_x_800.00_Pixels)", 600, 800, 2, 0, 0, 0, 0},
    {u"XGA_Hi-Res_(1200.00_x_1600.00_Pixels)", 1200, 1600, 2, 0, 0, 0, 0},
    {u"Sun_Hi-Res_(1280.00_x_1600.00_Pixels)", 1280, 1600, 2, 0, 0, 0, 0},
    {u"Sun_Standard_(900.00_x_1152.00_Pixels)", 900, 1152, 2, 0, 0, 0, 0},
};

std::vector<PlotMediaRecord> makeBuiltInMedia() {
  std::vector<PlotMediaRecord> media;
  for (const BuiltInMedia& row : kBuiltInMedia) {
    PlotMediaRecord record;
    record.canonicalName = OdString(row.name.c_str(), row.name.length);
    // People see the canonical name with its underscores as spaces.
    OdString display = record.canonicalName;
    display.replace(u'_', u' ');
    record.displayName = display;
    record.width = row.width;
    record.height = row.height;
    record.units = row.units;
    record.leftMargin = row.left;
    record.bottomMargin = row.bottom;
    record.rightMargin = row.right;
    record.topMargin = row.top;
    media.push_back(record);
  }
  return media;
}

// Rows 1 to 15 are the inch-to-foot ratios; row 0 (scale to fit) starts as 1:1.
const PlotStandardScale kStandardScales[kPlotStandardScaleCount] = {
    {1, 1, 1.0},
    {1, 1536, 0.0006510416666667},
    {1, 768, 0.0013020833333333},
    {1, 384, 0.0026041666666667},
    {1, 192, 0.0052083333333333},
    {1, 128, 0.0078125},
    {1, 96, 0.0104166666666667},
    {1, 64, 0.015625},
    {1, 48, 0.0208333333333333},
    {1, 32, 0.03125},
    {1, 24, 0.0416666666666667},
    {1, 16, 0.0625},
    {1, 12, 0.0833333333333333},
    {1, 4, 0.25},
    {1, 2, 0.5},
    {1, 1, 1.0},
    {1, 1, 1.0},
    {1, 2, 0.5},
    {1, 4, 0.25},
    {1, 5, 0.2},
    {1, 8, 0.125},
    {1, 10, 0.1},
    {1, 16, 0.0625},
    {1, 20, 0.05},
    {1, 30, 0.03333333333333},
    {1, 40, 0.025},
    {1, 50, 0.02},
    {1, 100, 0.01},
    {2, 1, 2.0},
    {4, 1, 4.0},
    {8, 1, 8.0},
    {10, 1, 10.0},
    {100, 1, 100.0},
    {1000, 1, 1000.0},
    {1, 8, 0.125},
};
}  // namespace

const std::vector<PlotMediaRecord>& odBuiltInPlotMedia() {
  static const std::vector<PlotMediaRecord> media = makeBuiltInMedia();
  return media;
}

const PlotStandardScale& odPlotStandardScale(int index) { return kStandardScales[index]; }

int odStandardScaleIndexOfFactor(double factor) {
  for (int index = kPlotStandardScaleCount - 1; index >= 0; --index)
    if (std::abs(kStandardScales[index].factor - factor) <= 1e-5) return index;
  return -1;
}
