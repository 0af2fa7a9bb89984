// The bitmap device module "WinGDI.txv" (listed in the program's static module table): its
// screen device draws into the context given as "WindowHDC", its bitmap device into a bitmap of
// its own that it shows as the raster image "RasterImage". Preview pictures of a drawing are
// drawn through its bitmap device.
#pragma once

#include "gs/OdGsBaseModule.h"

class WinGDIModule : public OdGsBaseModule {
 public:
  static const OdChar* staticName() { return u"WinGDI.txv"; }

 protected:
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override;
  OdSmartPtr<OdGsViewImpl> newViewObject() override;
  OdSmartPtr<OdGsBaseVectorizeDevice> newBitmapDeviceObject() override;
  OdSmartPtr<OdGsViewImpl> newBitmapViewObject() override;
};
