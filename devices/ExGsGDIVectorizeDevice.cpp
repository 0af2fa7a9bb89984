#include "devices/ExGsGDIVectorizeDevice.h"
#include "devices/ExGDIVectorizeView.h"
#include "platform/kernel/OdRxObjectImpl.h"

ExGsGDIVectorizeDevice::ExGsGDIVectorizeDevice(ExGsWin32DevicePtr props)
    : ExGsGDIVectorizeDevicePDF(props, std::make_unique<ExGiGDIGeometry>()),
      m_gdiProps(*props),
      m_gdiOutput(static_cast<ExGiGDIGeometry&>(geometryOutput())) {
  m_gdiOutput.setDIBRoutines(&m_routines);
}

ExGsGDIVectorizeDevice::~ExGsGDIVectorizeDevice() {
  // The views and the output must not outlive the routines they draw through.
  eraseAllViews();
  m_gdiOutput.setDIBRoutines(nullptr);
}

OdGsViewImplPtr ExGsGDIVectorizeDevice::makeView() {
  if (module()) return OdGsBaseVectorizeDevice::makeView();
  return OdGsViewImplPtr(OdRxObjectImpl<ExGDIVectorizeView>::createObject().get());
}

void ExGsGDIVectorizeDevice::update(OdGsDCRect* updatedRect) {
  m_gdiOutput.setGradientsAsBitmap(m_gdiProps.gradientsAsBitmap);
  m_gdiOutput.setGradientsAsPolys(m_gdiProps.gradientsAsPolys);
  m_gdiOutput.setGradientsAsPolysThreshold(m_gdiProps.gradientsAsPolysThreshold);
  m_routines.setPalette(logicalPalette());
  m_routines.setBackground(getBackgroundColor());
  m_routines.setResolution(m_gdiProps.resolution());
  ExGsGDIVectorizeDevicePDF::update(updatedRect);
}

// ---- the screen device ----

ExGsScreenDevice::ExGsScreenDevice()
    : ExGsGDIVectorizeDevice(OdRxObjectImpl<ExGsWin32Device>::createObject()) {}

ExGsScreenDevice::~ExGsScreenDevice() { deleteContext(); }

void ExGsScreenDevice::createContext() {
  ExGsWin32DevicePDF& props = win32();
  if (!props.hdc())
    throw OdError(eNotInitializedYet,
                  OdString(u"the bitmap module's screen device has no device context "
                           u"(\"WindowHDC\")"));
  props.setColorDepth(props.contextColorDepth());
  setupContext();
}

// ---- the bitmap device ----

ExGsGDIBitmapVectorizeDevice::ExGsGDIBitmapVectorizeDevice()
    : ExGsGDIVectorizeDevice(OdRxObjectImpl<ExGsWin32BitmapDevice>::createObject()),
      m_bitmap(std::make_shared<GsDIBSection>()),
      m_image(OdRxObjectImpl<ExGsDIBRasterImage>::createObject()) {
  m_image->setBitmap(m_bitmap);
  static_cast<ExGsWin32BitmapDevice&>(gdiProperties()).attachBitmap(m_bitmap, m_image.get());
}

ExGsGDIBitmapVectorizeDevice::~ExGsGDIBitmapVectorizeDevice() {
  eraseAllViews();
  routines().setSurface(nullptr);
  deleteContext();
}

void ExGsGDIBitmapVectorizeDevice::createContext() {
  deleteContext();
  win32().setHdc(m_bitmap->memoryContext());
  setupContext();
}

void ExGsGDIBitmapVectorizeDevice::update(OdGsDCRect* updatedRect) {
  m_bitmap->create(deviceWidth(), deviceHeight(), win32().colorDepth());
  if (win32().paletteBased()) m_bitmap->setColorTable(logicalPalette());
  kx::gfx::RasterSurface* surface = m_bitmap->surface();
  if (surface != routines().surface()) routines().setSurface(surface);
  if (surface && clearScreen() && isWhollyInvalid()) {
    surface->resetClip();
    surface->clear(kx::gfx::opaqueFromColorRef(getBackgroundColor()));
  }
  // The context first: the pens take the resolution of the bitmap's memory context.
  if (!contextCreated()) createContext();
  struct PackRows {
    GsDIBSection& bitmap;
    ~PackRows() { bitmap.syncBits(); }
  } pack{*m_bitmap};
  ExGsGDIVectorizeDevice::update(updatedRect);
}
