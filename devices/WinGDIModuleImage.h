// The picture device module "WinGDIIMG": the converter loads it by name and asks it for its
// device, the screen device that draws into the context given as "WindowHDC1", and the device's
// views. Its bitmap device is the same device painting into a bitmap of its own.
#pragma once

#include "gs/OdGsBaseModule.h"

class WinGDIModuleImage : public OdGsBaseModule {
 public:
  static const OdChar* staticName() { return u"WinGDIIMG"; }

 protected:
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override;
  OdSmartPtr<OdGsViewImpl> newViewObject() override;
  OdSmartPtr<OdGsBaseVectorizeDevice> newBitmapDeviceObject() override;
  OdSmartPtr<OdGsViewImpl> newBitmapViewObject() override;
};
