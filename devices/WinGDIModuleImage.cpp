/*
 * Creates the picture module's two devices and their view through OdRxObjectImpl and returns each
 * as a smart pointer to its base class. Both devices draw through the same view class, so a change
 * to newViewObject also changes what the bitmap device gets.
 */
#include "devices/WinGDIModuleImage.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "devices/ExGsGDIBitmapVectorizeDeviceImage.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdGsBaseVectorizeDevice> WinGDIModuleImage::newDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>(
      OdRxObjectImpl<ExGsScreenDevicePDF>::createObject().get());
}

OdSmartPtr<OdGsViewImpl> WinGDIModuleImage::newViewObject() {
  return OdSmartPtr<OdGsViewImpl>(OdRxObjectImpl<ExGDIVectorizeViewPDF>::createObject().get());
}

OdSmartPtr<OdGsBaseVectorizeDevice> WinGDIModuleImage::newBitmapDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>(
      OdRxObjectImpl<ExGsGDIBitmapVectorizeDeviceImage>::createObject().get());
}

OdSmartPtr<OdGsViewImpl> WinGDIModuleImage::newBitmapViewObject() { return newViewObject(); }
