// How a layout's sheet may be drawn by someone else: an implementation attached to OdDbLayout's
// class draws the paper, its border or its printable area in its own way (a shadow, a texture).
// Each operation answers whether it drew; where it did not, the layout draws the plain
// rectangle itself. No implementation is attached by default.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxObject.h"

class OdDbLayout;
class OdGiWorldDraw;

class OdDbLayoutPaperPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbLayoutPaperPE);

 public:
  // The four corners run lower-left, upper-left, upper-right, lower-right.
  virtual bool drawPaper(const OdDbLayout* layout, OdGiWorldDraw* worldDraw,
                         const OdGePoint3d* corners) = 0;
  virtual bool drawBorder(const OdDbLayout* layout, OdGiWorldDraw* worldDraw,
                          const OdGePoint3d* corners) = 0;
  virtual bool drawMargins(const OdDbLayout* layout, OdGiWorldDraw* worldDraw,
                           const OdGePoint3d* corners) = 0;
};
using OdDbLayoutPaperPEPtr = OdSmartPtr<OdDbLayoutPaperPE>;

// Registers the class (313 "Extended error" when it is registered already); the removal raises
// 255 "Not initialized yet" when it is not.
void odDbLayoutPaperPEInitClass();
void odDbLayoutPaperPEUninitClass();
