#include "devices/WinGDIModuleImage.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdGsBaseVectorizeDevice> WinGDIModuleImage::newDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>(
      OdRxObjectImpl<ExGsScreenDevicePDF>::createObject().get());
}

OdSmartPtr<OdGsViewImpl> WinGDIModuleImage::newViewObject() {
  return OdSmartPtr<OdGsViewImpl>(OdRxObjectImpl<ExGDIVectorizeViewPDF>::createObject().get());
}
