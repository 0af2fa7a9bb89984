// The picture device module "WinGDIIMG": the converter loads it by name and asks it for its
// device, the screen device that draws into the context given as "WindowHDC1", and the device's
// views. The bitmap device of the module is not offered: no conversion asks for one.
#pragma once

#include "gs/OdGsBaseModule.h"

class WinGDIModuleImage : public OdGsBaseModule {
 public:
  static const OdChar* staticName() { return u"WinGDIIMG"; }

 protected:
  OdSmartPtr<OdGsBaseVectorizeDevice> newDeviceObject() override;
  OdSmartPtr<OdGsViewImpl> newViewObject() override;
};
