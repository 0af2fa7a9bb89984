// The sheet a paper layout shows behind its entities: the paper filled in the paper colour, its
// border and the printable area inside the margins, both in colour 7.
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutPaperPE.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutPaperPE, OdRxObject)

void odDbLayoutPaperPEInitClass() { OdDbLayoutPaperPE::rxInitClass(); }

void odDbLayoutPaperPEUninitClass() { OdDbLayoutPaperPE::rxUninitClass(); }

namespace {
// The sheet is not plotted through a plot style, and it is filled whatever the fill mode says.
constexpr OdUInt32 kSheetDrawFlags = 0x80 | 0x2000000;
// The plot types up to the layout's own (5) show the sheet; a plot of a view or a window does
// not.
constexpr OdInt16 kLastSheetPlotType = 5;

std::array<OdGePoint3d, 4> sheetCorners(const std::array<OdGePoint2d, 4>& corners) {
  std::array<OdGePoint3d, 4> points;
  for (std::size_t i = 0; i < corners.size(); ++i)
    points[i] = OdGePoint3d(corners[i].x, corners[i].y, 0.0);
  return points;
}
}  // namespace

OdUInt32 OdDbLayout::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  return OdDbPlotSettings::applyTraitsImpl(traits) | kDrawableIsAnEntity;
}

bool OdDbLayout::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (worldDraw->regenerationKind() == kOdGiForExtents) return true;
  const auto* context = dynamic_cast<const OdGiContextForDbDatabase*>(worldDraw->drawContext());
  if (!context || context->flag0x01() || plotType() > kLastSheetPlotType) return true;

  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdUInt32 drawFlags = traits.currentDrawFlags();
  if ((drawFlags | kSheetDrawFlags) != drawFlags)
    traits.assignDrawFlags(drawFlags | kSheetDrawFlags);
  traits.assignSelectionFlags(1);

  const OdDbPaperGeometry sheet = odPlotSettingsPaperGeometry(this);
  const std::array<OdGePoint3d, 4> paper = sheetCorners(sheet.paper);
  const std::array<OdGePoint3d, 4> printable = sheetCorners(sheet.printable);
  OdRxObjectPtr extension =
      OdDbLayoutPaperPE::desc() ? isA()->getX(OdDbLayoutPaperPE::desc()) : OdRxObjectPtr();
  auto* painter = dynamic_cast<OdDbLayoutPaperPE*>(extension.get());
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();

  traits.assignLineWeight(0);
  traits.assignFillType(kOdGiFillAlways);
  const OdUInt32 paperColour = context->paletteBackground();
  traits.assignTrueColor(OdCmEntityColor(OdUInt8(paperColour & 0xFF),
                                         OdUInt8((paperColour >> 8) & 0xFF),
                                         OdUInt8((paperColour >> 16) & 0xFF)));
  traits.assignLineType(nullptr);
  if (!painter || !painter->drawPaper(this, worldDraw, paper.data()))
    geometry.drawPolygon(4, paper.data());

  traits.assignFillType(kOdGiFillNever);
  traits.assignColorIndex(7);
  if (!painter || !painter->drawBorder(this, worldDraw, paper.data()))
    geometry.drawPolygon(4, paper.data());
  if (!painter || !painter->drawMargins(this, worldDraw, printable.data()))
    geometry.drawPolygon(4, printable.data());

  traits.assignSelectionFlags(0);
  if (traits.currentDrawFlags() != drawFlags) traits.assignDrawFlags(drawFlags);
  return true;
}
