#include "devices/ExGDIVectorizeView.h"
#include "devices/ExGsGDIVectorizeDevice.h"

void ExGDIVectorizeView::beginViewVectorization() {
  if (!converter()) {
    if (auto* device = dynamic_cast<ExGsGDIVectorizeDevice*>(baseDevice()))
      attachConverter(&device->routines());
  }
  ExGDIVectorizeViewPDF::beginViewVectorization();
}
