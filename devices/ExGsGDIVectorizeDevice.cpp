/*
 * Drives GDI drawing for two devices, one painting into a given device context and one into its
 * own bitmap. Their common base copies properties, palette and background to the geometry output
 * and routines at each update, then lets its own base draw. It also serves the font cache: glyphs
 * are recorded once into metafiles and later played through a placement transform into the output.
 */
#include "devices/ExGsGDIVectorizeDevice.h"
#include "devices/ExGDIVectorizeView.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The output is created here as an ExGiGDIGeometry, which is what makes the static_cast below
// valid.
ExGsGDIVectorizeDevice::ExGsGDIVectorizeDevice(ExGsWin32DevicePtr props)
    : ExGsGDIVectorizeDevicePDF(props, std::make_unique<ExGiGDIGeometry>()),
      m_gdiProps(*props),
      m_gdiOutput(static_cast<ExGiGDIGeometry&>(geometryOutput())) {
  m_gdiOutput.setDIBRoutines(&m_routines);
  // Fixed half of the playback path: entry, then placement transform. The output is attached for
  // each glyph in playGlyph.
  m_glyphPlacement.inputSide().attachSource(m_glyphEntry);
}

ExGsGDIVectorizeDevice::~ExGsGDIVectorizeDevice() {
  // The views and the output must not outlive the routines they draw through.
  eraseAllViews();
  m_gdiOutput.setDIBRoutines(nullptr);
  // The output lets go of the cache before the cache is released, so it is not left with a
  // dangling pointer.
  m_gdiOutput.setGlyphCache(nullptr);
  m_textCache.release();
}

OdGsViewImplPtr ExGsGDIVectorizeDevice::makeView() {
  // With a module the base class makes the view; only without one is the device's own view type
  // used.
  if (module()) return OdGsBaseVectorizeDevice::makeView();
  return OdGsViewImplPtr(OdRxObjectImpl<ExGDIVectorizeView>::createObject().get());
}

void ExGsGDIVectorizeDevice::update(OdGsDCRect* updatedRect) {
  // Copied at every update, so a changed property takes effect at the next one.
  m_gdiOutput.setGradientsAsBitmap(m_gdiProps.gradientsAsBitmap);
  m_gdiOutput.setGradientsAsPolys(m_gdiProps.gradientsAsPolys);
  m_gdiOutput.setGradientsAsPolysThreshold(m_gdiProps.gradientsAsPolysThreshold);
  m_routines.setPalette(logicalPalette());
  m_routines.setBackground(getBackgroundColor());
  m_routines.setResolution(m_gdiProps.resolution());
  // The cache is made at the first update that wants it, kept while the property stays on and
  // dropped when it is turned off.
  if (m_gdiProps.useTTFCache && m_textCache.isNull())
    m_textCache = OdTtfFontsCache::createObject(*this);
  else if (!m_gdiProps.useTTFCache)
    m_textCache.release();
  // After both branches, so the output gets either the live cache or null before drawing starts.
  m_gdiOutput.setGlyphCache(m_textCache.get());
  ExGsGDIVectorizeDevicePDF::update(updatedRect);
}

OdGiGeometryMetafilePtr ExGsGDIVectorizeDevice::createGlyphMetafile(void*) {
  return OdGiGeometryMetafilePtr(OdRxObjectImpl<OdGiRecordListMetafile>::createObject().get());
}

OdGiConveyorGeometry& ExGsGDIVectorizeDevice::beginGlyphRecording(OdGiGeometryMetafile& metafile,
                                                                  void*) {
  // Glyphs are recorded in the font's units, without traits: they take the text's at playback.
  if (m_glyphRecorder.isNull()) m_glyphRecorder = OdGiMetafilerImpl::createObject();
  auto& recorder = static_cast<OdGiMetafilerImpl&>(*m_glyphRecorder);
  // One recorder serves all glyphs, so each start must be closed by endGlyphRecording before the
  // next glyph begins.
  recorder.startMetafile(&metafile);
  return static_cast<OdGiGeometrySimplifier&>(recorder);
}

void ExGsGDIVectorizeDevice::endGlyphRecording(OdGiGeometryMetafile&, void*) {
  // Flushed while the metafile is still attached, so that buffered geometry can still go into it.
  m_glyphRecorder->flushBuffers(true);
  m_glyphRecorder->startMetafile(nullptr);
}

void ExGsGDIVectorizeDevice::playGlyph(const OdGeMatrix3d& transform,
                                       const OdGiGeometryMetafile& metafile, void* data) {
  // The cast from void* is unchecked: the caller must pass exactly an ExGiGDIGeometry pointer, or
  // null to draw nothing.
  auto* output = static_cast<ExGiGDIGeometry*>(data);
  if (!output || !output->conveyorContext()) return;
  m_glyphPlacement.assignTransform(transform);
  // Attached anew each time, as the output comes with the call.
  m_glyphPlacement.outputSide().attachDestination(*output);
  metafile.playAll(m_glyphEntry.geometry(), *output->conveyorContext());
}

// ---- the screen device ----

ExGsScreenDevice::ExGsScreenDevice()
    : ExGsGDIVectorizeDevice(OdRxObjectImpl<ExGsWin32Device>::createObject()) {}

ExGsScreenDevice::~ExGsScreenDevice() { deleteContext(); }

void ExGsScreenDevice::createContext() {
  ExGsWin32DevicePDF& props = win32();
  // The context comes from outside, so a missing one is an error here rather than something to
  // create.
  if (!props.hdc())
    throw OdError(eNotInitializedYet,
                  OdString(u"the bitmap module's screen device has no device context "
                           u"(\"WindowHDC\")"));
  // The depth follows the given context and is stored before the set-up.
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
  // The routines live in the base class and outlast m_bitmap, so they must drop its surface here.
  routines().setSurface(nullptr);
  deleteContext();
}

void ExGsGDIBitmapVectorizeDevice::createContext() {
  deleteContext();
  win32().setHdc(m_bitmap->memoryContext());
  setupContext();
}

void ExGsGDIBitmapVectorizeDevice::update(OdGsDCRect* updatedRect) {
  // Comes first because the colour table, surface and memory context used below all belong to this
  // bitmap.
  m_bitmap->create(deviceWidth(), deviceHeight(), win32().colorDepth());
  if (win32().paletteBased()) m_bitmap->setColorTable(logicalPalette());
  kx::gfx::RasterSurface* surface = m_bitmap->surface();
  if (surface != routines().surface()) routines().setSurface(surface);
  // Cleared only when everything is to be redrawn; otherwise the earlier pixels stay.
  if (surface && clearScreen() && isWhollyInvalid()) {
    surface->resetClip();
    surface->clear(kx::gfx::opaqueFromColorRef(getBackgroundColor()));
  }
  // The context first: the pens take the resolution of the bitmap's memory context.
  if (!contextCreated()) createContext();
  // Its destructor packs the rows once the update below ends, whether normally or by an exception.
  struct PackRows {
    GsDIBSection& bitmap;
    ~PackRows() { bitmap.syncBits(); }
  } pack{*m_bitmap};
  // Palette, background and resolution reach the routines in this call, before any drawing.
  ExGsGDIVectorizeDevice::update(updatedRect);
}
