/*
 * Each factory method creates a reference-counted device or view and hands it back through a
 * base-class smart pointer; screen and bitmap devices differ in class but share one view class,
 * since newBitmapViewObject forwards to newViewObject.
 */
#include "devices/WinGDIModule.h"
#include "devices/ExGDIVectorizeView.h"
#include "devices/ExGsGDIVectorizeDevice.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdGsBaseVectorizeDevice> WinGDIModule::newDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>(
      OdRxObjectImpl<ExGsScreenDevice>::createObject().get());
}

OdSmartPtr<OdGsViewImpl> WinGDIModule::newViewObject() {
  return OdSmartPtr<OdGsViewImpl>(OdRxObjectImpl<ExGDIVectorizeView>::createObject().get());
}

OdSmartPtr<OdGsBaseVectorizeDevice> WinGDIModule::newBitmapDeviceObject() {
  return OdSmartPtr<OdGsBaseVectorizeDevice>(
      OdRxObjectImpl<ExGsGDIBitmapVectorizeDevice>::createObject().get());
}

OdSmartPtr<OdGsViewImpl> WinGDIModule::newBitmapViewObject() { return newViewObject(); }
