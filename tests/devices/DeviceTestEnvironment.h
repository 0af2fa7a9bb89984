// The kernel, the pipeline's and the graphics system's classes for each test, and a picture
// device of 200 by 100 pixels (y up) with one view looking down at a 20 by 10 field centred on
// the origin: world (x, y) lands on device pixel (10x + 100, 10y + 50).
#pragma once

#include <gtest/gtest.h>
#include "RecordingConverter.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiModule.h"
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "platform/kernel/OdRxVariant.h"
#include "tests/support/GiTestDrawables.h"

class DeviceTestEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgsRegisterInterfaceClasses();
    odgiRegisterDrawableClasses();
    odLoadGiModule();
  }
  void TearDown() override {
    m_device.release();
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odgsUnregisterInterfaceClasses();
    odUninitialize();
  }

  // The device as the converter sets it up: the metafile context, background, palette, size.
  ExGDIVectorizeViewPDF& makeDevice(kx::gdi::HDC dc) {
    m_device = OdRxObjectImpl<ExGsScreenDevicePDF>::createObject();
    m_device->setUserGiContext(&m_drawing.context);
    OdGsViewPtr made = m_device->createView();
    auto& view = static_cast<ExGDIVectorizeViewPDF&>(*made);
    m_device->addView(&view);
    view.attachConverter(&m_converter);
    OdRxDictionaryPtr props(m_device->properties());
    props->putAt(u"WindowHDC1", OdRxVariantValue(static_cast<OdInt64>(dc)));
    placeAsTheConverterDoes(*m_device, view);
    return view;
  }
  // White background, eight colours, 200 x 100 pixels, the view on the 20 x 10 field.
  static void placeAsTheConverterDoes(OdGsDevice& device, OdGsView& view) {
    device.setBackgroundColor(0xFFFFFF);
    device.setLogicalPalette(kEightColours, 8);
    OdGsDCRect rect;
    rect.right = 200;
    rect.top = 100;
    device.onSize(rect);
    view.setView(OdGePoint3d(0, 0, 10), OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0), 20, 10);
  }
  static constexpr OdUInt32 kEightColours[8] = {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00,
                                                0xFFFF00, 0xFF0000, 0xFF00FF, 0x000000};

  KxTestEntity& entity(OdInt16 colorIndex, const std::function<void(OdGiWorldDraw&)>& draw) {
    KxTestEntity& e = m_drawing.entity();
    e.color.setColorIndex(colorIndex);
    e.draw = draw;
    return e;
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  KxTestDrawing m_drawing;
  RecordingConverter m_converter;
  OdSmartPtr<ExGsScreenDevicePDF> m_device;
};
