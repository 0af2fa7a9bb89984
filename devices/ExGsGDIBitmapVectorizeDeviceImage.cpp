/*
 * Runs the picture device against a bitmap of its own. An update first makes the bitmap ready,
 * points the drawing routines at its surface and hands them to the views and the geometry output,
 * and only then lets the base device draw. The image and the property part share the same bitmap,
 * so both see each update's result.
 */
#include "devices/ExGsGDIBitmapVectorizeDeviceImage.h"
#include "devices/ExDevicePropDescs.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "platform/kernel/OdRxObjectImpl.h"

// ---- the property part ----

void ExGsWin32BitmapDevicePDF::fillPropertyMap(OdRxDictionary& map) {
  ExGsWin32DevicePDF::fillPropertyMap(map);
  addBitmapFields<ExGsWin32BitmapDevicePDF>(map);
}

// The map is built on the first call and then shared by every object of the class.
OdRxDictionaryPtr ExGsWin32BitmapDevicePDF::propertiesMap() const {
  static const OdRxDictionaryPtr map = [] {
    OdRxDictionaryPtr made = odrxCreateRxDictionary();
    fillPropertyMap(*made);
    return made;
  }();
  return map;
}

// ---- the device ----

ExGsGDIBitmapVectorizeDeviceImage::ExGsGDIBitmapVectorizeDeviceImage()
    : ExGsGDIVectorizeDevicePDF(OdRxObjectImpl<ExGsWin32BitmapDevicePDF>::createObject(),
                                std::make_unique<ExGiGDIGeometryPDF>()),
      m_bitmap(std::make_shared<GsDIBSection>()),
      m_image(OdRxObjectImpl<ExGsDIBRasterImage>::createObject()) {
  m_image->setBitmap(m_bitmap);
  bitmapProperties().attachBitmap(m_bitmap, m_image.get());
  // One pass an update: nothing is recorded for a second pass to paint.
  setCompositeClient(false);
}

ExGsGDIBitmapVectorizeDeviceImage::~ExGsGDIBitmapVectorizeDeviceImage() {
  // The views and the geometry output must not outlive the routines they draw through.
  eraseAllViews();
  // The output belongs to the base class and lives on after m_routines is destroyed, so its
  // pointer is cut here.
  geometryOutput().setConverter(nullptr);
  m_routines.setSurface(nullptr);
  deleteContext();
}

void ExGsGDIBitmapVectorizeDeviceImage::createContext() {
  deleteContext();
  // The handle must be in the properties before setupContext runs.
  win32().setHdc(m_bitmap->memoryContext());
  setupContext();
}

void ExGsGDIBitmapVectorizeDeviceImage::update(OdGsDCRect* updatedRect) {
  m_bitmap->create(deviceWidth(), deviceHeight(), win32().colorDepth());
  if (win32().paletteBased()) m_bitmap->setColorTable(logicalPalette());
  kx::gfx::RasterSurface* surface = m_bitmap->surface();
  // The surface is passed on only when it differs from the one the routines hold.
  if (surface != m_routines.surface()) m_routines.setSurface(surface);
  m_routines.setPalette(logicalPalette());
  m_routines.setBackground(getBackgroundColor());
  m_routines.setResolution(win32().resolution());
  // Done at each update, so views added since the last one are served too; a view that already has
  // a converter keeps it.
  for (int i = 0; i < numViews(); ++i)
    if (auto* view = dynamic_cast<ExGDIVectorizeViewPDF*>(viewAt(i)); view && !view->converter())
      view->attachConverter(&m_routines);
  if (!geometryOutput().converter()) geometryOutput().setConverter(&m_routines);
  // A partly invalid device keeps its old pixels outside the redrawn area.
  if (surface && clearScreen() && isWhollyInvalid()) {
    surface->resetClip();
    surface->clear(kx::gfx::opaqueFromColorRef(getBackgroundColor()));
  }
  // The context first: the pens take the resolution of the bitmap's memory context.
  if (!contextCreated()) createContext();
  // Packing sits in a destructor so that it runs after the base update, even when that throws.
  struct PackImageRows {
    GsDIBSection& bitmap;
    ~PackImageRows() { bitmap.syncBits(); }
  } pack{*m_bitmap};
  ExGsGDIVectorizeDevicePDF::update(updatedRect);
}
