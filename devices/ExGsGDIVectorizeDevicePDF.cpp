/*
 * Paints the device's views with GDI. The screen pass, updateScreen, makes the drawing context if
 * none has been made since the target handle last changed, attaches the geometry output to it,
 * lets the base class draw the views and detaches again. The drawing context is either the target
 * itself or a memory context holding a back buffer; m_ownsDrawDc tells which, so that only the
 * memory one is deleted. endPaint copies a back buffer to the target.
 */
#include "devices/ExGsGDIVectorizeDevicePDF.h"
#include <algorithm>
#include <vector>
#include "devices/ExDevicePixels.h"
#include "devices/ExGDIVectorizeViewPDF.h"
#include "gi/OdGiContext.h"
#include "platform/kernel/OdRxObjectImpl.h"

using namespace kx::gdi;

ExGsGDIVectorizeDevicePDF::ExGsGDIVectorizeDevicePDF()
    : ExGsGDIVectorizeDevicePDF(OdRxObjectImpl<ExGsWin32DevicePDF>::createObject(),
                                std::make_unique<ExGiGDIGeometryPDF>()) {}

ExGsGDIVectorizeDevicePDF::ExGsGDIVectorizeDevicePDF(ExGsWin32DevicePDFPtr props,
                                                     std::unique_ptr<ExGiGDIGeometryPDF> output)
    : m_props(std::move(props)), m_output(std::move(output)) {
  // From here on a new handle in the properties reaches onContextChanged. The properties are
  // reference counted and may outlive the device, so the destructor takes this pointer back.
  m_props->setClient(this);
  setDeviceFlag(kSortsOverlays | kCapabilityBit, true);
  // Two passes for every update: the views record or regenerate, then paint.
  setCompositeClient(true);
  // Half a pixel of deviation for the curves it widens, as the geometry output uses.
  m_plotGenerator.useFixedDeviations({0.5, 0.5, 0.5, 0.5, 0.5});
}

ExGsGDIVectorizeDevicePDF::~ExGsGDIVectorizeDevicePDF() {
  // Views first: they still hold the geometry output while they go.
  eraseAllViews();
  // The output is attached to m_drawDc, which dropBackBuffer may delete, so it lets go first.
  m_output->detachDc();
  dropBackBuffer();
  m_props->setClient(nullptr);
}

OdGsViewImplPtr ExGsGDIVectorizeDevicePDF::makeView() {
  if (module()) return OdGsBaseVectorizeDevice::makeView();
  return OdGsViewImplPtr(OdRxObjectImpl<ExGDIVectorizeViewPDF>::createObject().get());
}

// Only drops what belonged to the old target. The cleared mark makes the next updateScreen call
// createContext, so several handles set in a row cost one set-up.
void ExGsGDIVectorizeDevicePDF::onContextChanged() {
  m_contextCreated = false;
  dropBackBuffer();
}

bool ExGsGDIVectorizeDevicePDF::setBackgroundColor(OdUInt32 backgroundColor) {
  return OdGsBaseVectorizeDevice::setBackgroundColor(backgroundColor & 0xFFFFFF);
}

void ExGsGDIVectorizeDevicePDF::setLogicalPalette(const OdUInt32* palette, int numColors) {
  std::vector<OdUInt32> masked;
  if (palette && numColors > 0) {
    masked.assign(palette, palette + numColors);
    for (OdUInt32& c : masked) c &= 0xFFFFFF;
  }
  OdGsBaseVectorizeDevice::setLogicalPalette(masked.data(), static_cast<int>(masked.size()));
  const std::vector<OdUInt32>& stored = logicalPalette();
  // The output gets the base class's stored array, since the masked copy dies on return. The count
  // is capped because 65536 would become 0 in 16 bits.
  m_output->setPalette(stored.data(),
                       static_cast<std::uint16_t>(std::min<std::size_t>(stored.size(), 0xFFFF)));
}

void ExGsGDIVectorizeDevicePDF::onSize(const OdGsDCRect& outputRect) {
  const OdGsDCRect r = odgsNormalised(outputRect);
  m_output->setDeviceRect(int(r.left), int(r.bottom), int(r.right), int(r.top));
  OdGsBaseVectorizeDevice::onSize(outputRect);
  if (!m_backBuffer || !m_ownsDrawDc) return;
  const HBITMAP fresh = makeBackBuffer(win32().hdc());
  if (!fresh) {
    // No bitmap for the new size: draw straight into the target.
    dropBackBuffer();
    // dropBackBuffer has zeroed m_drawDc, and the created mark stays set, so no later set-up would
    // point it at the target.
    m_drawDc = win32().hdc();
    return;
  }
  // The new bitmap goes in first, because GDI does not delete a bitmap that is still selected into
  // a context. m_replacedBitmap keeps the context's original one.
  SelectObject(m_drawDc, fresh);
  DeleteObject(m_backBuffer);
  m_backBuffer = fresh;
  setMemoryOrigin(m_drawDc);
}

bool ExGsGDIVectorizeDevicePDF::hasConverter() { return m_output->converter() != nullptr; }

void ExGsGDIVectorizeDevicePDF::update(OdGsDCRect* updatedRect) {
  // One thread regenerates: the views of this device never share their work.
  setUpdateModeFlag(kParallelRegen, false);
  // Inserts are cached as block reference nodes only while the property asks for it.
  setBlocksCache(win32().blocksCache());
  OdGsBaseVectorizeDevice::update(updatedRect);
}

void ExGsGDIVectorizeDevicePDF::updateScreen() {
  if (!hasConverter())
    throw OdError(eNotInitializedYet,
                  OdString(u"the picture device has no converter to draw with"));
  if (!m_contextCreated) createContext();
  if (!win32().doubleBufferEnabled()) invalidate();
  beginPaint();
  // A guard, so that the clip is popped and the output detached even when drawing a view throws.
  struct EndPaint {
    ExGsGDIVectorizeDevicePDF& device;
    ~EndPaint() { device.endPaint(); }
  } end{*this};
  OdGsBaseVectorizeDevice::updateScreen();
}

// ---- context set-up ----

void ExGsGDIVectorizeDevicePDF::setupContext() {
  ExGsWin32DevicePDF& props = win32();
  // Needs the colour depth that createContext has just set: 8 bits ask for a palette, 24 bits do
  // not.
  props.setPaletteBased(props.colorDepth() < 16);
  const std::vector<OdUInt32>& palette = logicalPalette();
  props.createPalette(palette.data(), static_cast<int>(palette.size()));
  setupDrawingContext();
  m_contextCreated = true;
}

// Returns 0 when no bitmap can be made, and callers then draw into the target. A metafile context
// has depth 0, so it takes the first branch, has no selected bitmap to measure and ends there.
HBITMAP ExGsGDIVectorizeDevicePDF::makeBackBuffer(HDC target) const {
  if (win32().colorDepth() <= 8) {
    // A palette device copies the bitmap of the target; a target without one has none to copy.
    BITMAP selected;
    if (!GetObject(GetCurrentObject(target, OBJ_BITMAP), selected)) return 0;
    return CreateBitmap(selected.width, selected.height,
                        static_cast<std::uint32_t>(GetDeviceCaps(target, PLANES)),
                        static_cast<std::uint32_t>(GetDeviceCaps(target, BITSPIXEL)));
  }
  return CreateCompatibleBitmap(target, deviceWidth(), deviceHeight());
}

// Moves the window origin to the device's smallest corner, so that device coordinates fall inside
// the bitmap: with a smallest x of 100, a point at x 100 lands in column 0.
void ExGsGDIVectorizeDevicePDF::setMemoryOrigin(HDC memory) const {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  deviceRectReal(minX, minY, maxX, maxY);
  SetWindowOrgEx(memory, roundedPixel(std::min(minX, maxX)), roundedPixel(std::min(minY, maxY)),
                 nullptr);
}

void ExGsGDIVectorizeDevicePDF::setupDrawingContext() {
  const HDC target = win32().hdc();
  const OdGiContext* context = userGiContext();
  if (win32().doubleBufferEnabled() && !(context && context->plotOutputActive())) {
    const HDC memory = CreateCompatibleDC(target);
    const HBITMAP bitmap = memory ? makeBackBuffer(target) : 0;
    if (bitmap) {
      m_drawDc = memory;
      m_ownsDrawDc = true;
      m_backBuffer = bitmap;
      m_replacedBitmap = SelectObject(memory, bitmap);
      setMemoryOrigin(memory);
      return;
    }
    if (memory) DeleteDC(memory);
  }
  m_drawDc = target;
  m_ownsDrawDc = false;
}

void ExGsGDIVectorizeDevicePDF::releaseDrawingContext() {
  if (m_ownsDrawDc && m_drawDc) DeleteDC(m_drawDc);
  m_drawDc = 0;
  m_ownsDrawDc = false;
}

void ExGsGDIVectorizeDevicePDF::dropBackBuffer() {
  if (m_backBuffer) {
    // The original bitmap goes back before the delete, for GDI keeps a selected bitmap alive; the
    // memory context goes last.
    if (m_ownsDrawDc && m_drawDc) SelectObject(m_drawDc, m_replacedBitmap);
    DeleteObject(m_backBuffer);
    m_backBuffer = 0;
    m_replacedBitmap = 0;
  }
  releaseDrawingContext();
}

// ---- painting ----

void ExGsGDIVectorizeDevicePDF::beginPaint() {
  m_output->setColor(getBackgroundColor());
  m_output->attachDc(m_drawDc);
  m_output->setDrawSelection(win32().drawSelection());
  m_output->setDrawDragging(win32().drawDragging());
  m_pushedRects = false;
  if (const std::vector<OdGsDCRect>* rects = deviceInvalidRects(0); rects && !rects->empty()) {
    std::vector<ExGiGDIGeometryPDF::Rect> clip;
    for (const OdGsDCRect& r : *rects) {
      const OdGsDCRect n = odgsNormalised(r);
      clip.push_back({int(n.left), int(n.bottom), int(n.right), int(n.top)});
    }
    m_output->pushRectsClip(clip);
    m_pushedRects = true;
  }
  if (clearScreen() && isWhollyInvalid()) {
    const OdGsDCRect& r = deviceRect();
    Rectangle(m_drawDc, int(r.left), int(r.top), int(r.right), int(r.bottom));
  }
}

void ExGsGDIVectorizeDevicePDF::endPaint() {
  if (m_pushedRects) m_output->popClip();
  m_pushedRects = false;
  m_output->detachDc();
  const OdGiContext* context = userGiContext();
  // Without a back buffer the drawing is already on the target. After an aborted regeneration the
  // copy is skipped, so the target keeps its earlier picture.
  if (!m_backBuffer || (context && context->regenAborted())) return;
  // BitBlt reads its source in logical coordinates. With an origin of 100 still set, source x 0
  // would mean column -100 of the bitmap.
  SetWindowOrgEx(m_drawDc, 0, 0, nullptr);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  deviceRectReal(minX, minY, maxX, maxY);
  BitBlt(win32().hdc(), roundedPixel(std::min(minX, maxX)), roundedPixel(std::min(minY, maxY)),
         deviceWidth(), deviceHeight(), m_drawDc, 0, 0);
}

// ---- the screen device ----

ExGsScreenDevicePDF::~ExGsScreenDevicePDF() { deleteContext(); }

void ExGsScreenDevicePDF::createContext() {
  ExGsWin32DevicePDF& props = win32();
  if (!props.hdc())
    throw OdError(eNotInitializedYet,
                  OdString(u"the picture device has no device context (\"WindowHDC1\")"));
  // The depth comes first: setupContext chooses the palette and the kind of back buffer by it.
  props.setColorDepth(props.contextColorDepth());
  setupContext();
}
