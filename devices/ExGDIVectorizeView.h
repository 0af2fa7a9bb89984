// The view of the bitmap device module "WinGDI.txv": the picture device's view, drawing
// through its device's own routines instead of a converter the program attaches.
#pragma once

#include "devices/ExGDIVectorizeViewPDF.h"

class ExGDIVectorizeView : public ExGDIVectorizeViewPDF {
 public:
  // Takes the device's routines as its converter when it has none, then the picture view's pass.
  void beginViewVectorization() override;
};
