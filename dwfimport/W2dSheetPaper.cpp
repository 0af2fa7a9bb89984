// The sheet's paper on its layout, through the plot settings validator.
#include "dwfimport/W2dSheetPaper.h"
#include <cmath>
#include <vector>
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"

namespace TD_DWF_IMPORT {

namespace {
// Puts a sheet's paper on its layout through the plot settings validator. applyPaperToLayout()
// gives the size to the mapper, works on with the size the mapper returns, and sets device,
// rotation, media, measurement, paper units and limits in that order. The device is
// kW2dSheetDevice, matched without regard to case, else the first one listed, else an empty name.
OdString w2dSheetDeviceOf(OdDbPlotSettingsValidatorImpl& validator) {
  std::vector<OdString> devices;
  validator.appendDeviceNames(devices);
  for (const OdString& device : devices)
    if (device.iCompare(OdString(kW2dSheetDevice)) == 0) return device;
  return devices.empty() ? OdString() : devices.front();
}
}  // namespace

void applyPaperToLayout(OdDbDatabase* db, const OdDbObjectId& blockId, W2dCoordinateMapper& mapper,
                        double width, double height, bool millimetres) {
  mapper.setPaper(width, height, millimetres);
  width = mapper.paperWidth();
  height = mapper.paperHeight();
  const OdInt16 units = mapper.paperInMillimetres() ? 1 : 0;
  OdDbObjectPtr blockObject = blockId.openObject(OdDb::kForRead);
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  OdDbObjectPtr layoutObject =
      block ? block->getLayoutId().openObject(OdDb::kForWrite) : OdDbObjectPtr();
  OdDbLayout* layout = OdDbLayout::cast(layoutObject.get()).get();
  // Without a layout or a finite positive size, layout and database stay untouched, though the
  // mapper has already taken the paper.
  if (!layout || !(width > 0.0) || !(height > 0.0) || !std::isfinite(width) ||
      !std::isfinite(height))
    return;
  OdDbPlotSettingsValidatorImpl& validator = *odDbPlotSettingsValidator();
  validator.selectDeviceAndMedia(layout, w2dSheetDeviceOf(validator), OdString());
  validator.changePlotRotation(layout, 0);
  validator.selectClosestMedia(layout, width, height, units, false);
  // The layout's paper is in millimetres; a media that fits only turned is taken turned.
  const double toMm = units == 1 ? 1.0 : 25.4;
  double paperWidth = 0.0, paperHeight = 0.0;
  layout->paperSizeValues(paperWidth, paperHeight);
  // Both sides must differ: a 297 x 210 sheet given 210 x 297 media is turned, while one matching
  // side keeps it upright.
  if (std::fabs(paperWidth - width * toMm) > 1e-10 &&
      std::fabs(paperHeight - height * toMm) > 1e-10) {
    validator.changePlotRotation(layout, 1);
    validator.selectClosestMedia(layout, height, width, units, false);
  }
  // Set before the paper units, which are chosen from the measurement read back.
  db->setMEASUREMENT(units == 1 ? 1 : 0);
  validator.changePaperUnits(layout, db->getMEASUREMENT() == 1 ? 1 : 0);
  // The limits keep the sheet's own units and its unswapped sides, even when the media was turned.
  layout->setLimits(OdGePoint2d(0.0, 0.0), OdGePoint2d(width, height));
}

}  // namespace TD_DWF_IMPORT
