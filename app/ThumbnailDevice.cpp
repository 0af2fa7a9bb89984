/*
 * Produces a preview picture from a snapshot, on top of a device wrapper that mostly stores what
 * it is given. The order of calls matters: setSnapshot and onSize come first, then optionally the
 * "BitPerPixel" property, then update, after which the picture is read from "RasterImage". The
 * size comes from the rectangle kept by onSize and the background from setBackgroundColor.
 * thumbnailSquare stands apart: it only computes the centred square of a rectangle.
 */
#include "app/ThumbnailDevice.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "app/ColorTable.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxVariant.h"

OdGsDeviceWrapperMinimalImpl::OdGsDeviceWrapperMinimalImpl(OdGsDevice* underlying)
    : m_underlying(underlying) {}

// The context is held as a plain pointer and not owned, so it must outlive its use here. It is
// kept even without an underlying device.
void OdGsDeviceWrapperMinimalImpl::setUserGiContext(OdGiContext* context) {
  m_context = context;
  if (!m_underlying.isNull()) m_underlying->setUserGiContext(context);
}

void OdGsDeviceWrapperMinimalImpl::invalidate() {
  if (!m_underlying.isNull()) m_underlying->invalidate();
}

void OdGsDeviceWrapperMinimalImpl::update(OdGsDCRect* updatedRect) {
  if (!m_underlying.isNull()) m_underlying->update(updatedRect);
}

// The edges are stored as given, without sorting: a rectangle with bottom 200 and top 0 gives
// m_minY 200 and m_maxY 0. Code that needs a size must take the absolute difference, as the
// thumbnail's update does.
void OdGsDeviceWrapperMinimalImpl::onSize(const OdGsDCRect& outputRect) {
  m_minX = static_cast<double>(outputRect.left);
  m_maxX = static_cast<double>(outputRect.right);
  m_minY = static_cast<double>(outputRect.bottom);
  m_maxY = static_cast<double>(outputRect.top);
}

void OdGsDeviceWrapperMinimalImpl::outputRect(double& minX, double& minY, double& maxX,
                                              double& maxY) const {
  minX = m_minX, minY = m_minY, maxX = m_maxX, maxY = m_maxY;
}

// The new view knows this device but is not in its list; it counts in numViews only after addView.
OdGsViewPtr OdGsDeviceWrapperMinimalImpl::createView() {
  return OdGsViewPtr(OdRxObjectImpl<OdGsViewWrapperMinimalImpl>::createObject(this).get());
}

void OdGsDeviceWrapperMinimalImpl::addView(OdGsView* view) {
  // Null is dropped here, so the list holds no null views.
  if (view != nullptr) m_views.emplace_back(view);
}

OdGsModel* OdGsDeviceWrapperMinimalImpl::createModel() {
  return m_underlying.isNull() ? nullptr : m_underlying->createModel();
}

OdGsView* OdGsDeviceWrapperMinimalImpl::viewAt(int index) {
  if (index < 0 || index >= numViews()) throw OdError(eInvalidIndex);
  return m_views[static_cast<std::size_t>(index)].get();
}

bool OdGsDeviceWrapperMinimalImpl::eraseView(OdGsView* view) {
  // Views are matched by identity, not by their parameters. An unknown view gives false and leaves
  // the list as it was.
  const auto found = std::find_if(m_views.begin(), m_views.end(),
                                  [view](const OdGsViewPtr& held) { return held.get() == view; });
  if (found == m_views.end()) return false;
  // Later views move down by one, so indexes taken before the call no longer fit.
  m_views.erase(found);
  return true;
}

bool OdGsDeviceWrapperMinimalImpl::setBackgroundColor(OdUInt32 backgroundColor) {
  m_background = backgroundColor;
  return true;
}

void OdGsDeviceWrapperMinimalImpl::setLogicalPalette(const OdUInt32* palette, int numColors) {
  // The entries are copied, so the caller's array may go afterwards; a count of zero or less
  // empties the palette.
  m_palette.assign(palette, palette + std::max(numColors, 0));
}

void OdGsViewWrapperMinimalImpl::setViewport(const OdGePoint2d& lowerLeft,
                                             const OdGePoint2d& upperRight) {
  m_lowerLeft = lowerLeft;
  m_upperRight = upperRight;
}

void OdGsViewWrapperMinimalImpl::viewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const {
  lowerLeft = m_lowerLeft;
  upperRight = m_upperRight;
}

void OdGsViewWrapperMinimalImpl::setView(const OdGePoint3d& position, const OdGePoint3d& target,
                                         const OdGeVector3d& upVector, double fieldWidth,
                                         double fieldHeight, Projection projection) {
  m_position = position;
  m_target = target;
  m_up = upVector;
  m_fieldWidth = fieldWidth;
  m_fieldHeight = fieldHeight;
  m_projection = projection;
}

OdGeMatrix3d OdGsViewWrapperMinimalImpl::viewingMatrix() const { return OdGeMatrix3d(); }

// A factor of 2 turns a field of 10 by 6 into 5 by 3, showing half as much in each direction. Zero
// and negative factors are ignored, which also avoids dividing by zero.
void OdGsViewWrapperMinimalImpl::zoom(double factor) {
  if (factor <= 0.0) return;
  m_fieldWidth /= factor;
  m_fieldHeight /= factor;
}

ThumbnailExtractionDevice::ThumbnailExtractionDevice() : m_properties(odrxCreateRxDictionary()) {
  // Both names exist from the start with null values; a null "BitPerPixel" means that update takes
  // the snapshot's depth.
  m_properties->putAt(u"BitPerPixel", OdRxObjectPtr());
  m_properties->putAt(u"RasterImage", OdRxObjectPtr());
}

const std::vector<OdUInt8>& thumbnailPalette() {
  // Built on the first call and shared by all later ones; the language makes this initialization
  // happen once even with several threads.
  static const std::vector<OdUInt8> palette = [] {
    std::vector<OdUInt8> bytes;
    for (const ColorRef colour : colorTable) {
      // The source holds red in its lowest byte, so the value 0x0000FF becomes the bytes 0, 0,
      // 255, 0.
      bytes.push_back(static_cast<OdUInt8>(colour >> 16));  // blue
      bytes.push_back(static_cast<OdUInt8>(colour >> 8));   // green
      bytes.push_back(static_cast<OdUInt8>(colour));        // red
      bytes.push_back(0);
    }
    return bytes;
  }();
  return palette;
}

// The rectangle argument is ignored, and the underlying device is not updated: the whole picture
// is converted anew at each call.
void ThumbnailExtractionDevice::update(OdGsDCRect*) {
  if (m_snapshot.isNull()) throw OdError(eNotInitializedYet);
  OdUInt32 depth = m_snapshot->bitsPerPixel();
  if (OdRxObjectPtr asked = m_properties->getAt(u"BitPerPixel"); !asked.isNull()) {
    auto* value = dynamic_cast<OdRxVariant*>(asked.get());
    // Only a 32-bit integer is accepted; another type raises an error instead of falling back to
    // the snapshot's depth.
    if (value == nullptr || value->type() != OdRxVariant::kInt32)
      throw OdError(eNotThatKindOfClass);
    depth = static_cast<OdUInt32>(value->getInt32());
  }
  OdStaticRxObject<OdGiRasterImageDesc> wanted;
  // The snapshot's description is copied first, because the settings below replace parts of it.
  wanted.copyDescriptionFrom(*m_snapshot);
  wanted.setColorDepth(depth);
  // Truncated towards zero, and never negative whichever way up the rectangle was given.
  const double width = std::min(std::fabs(m_maxX - m_minX), 65535.0);
  // The cap, applied to both sides, keeps the conversion to an integer within range for huge
  // rectangles.
  const double height = std::min(std::fabs(m_minY - m_maxY), 65535.0);
  wanted.setSize(static_cast<OdUInt32>(width), static_cast<OdUInt32>(height));
  wanted.setPixelLayout(odGiBgraLayout());
  if (depth <= 8) {
    const std::vector<OdUInt8>& palette = thumbnailPalette();
    // The length passed is in bytes, four per colour, not the number of colours.
    wanted.assignPalette(static_cast<OdUInt32>(palette.size()), palette.data());
  }
  OdGiRasterImagePtr picture = odGiRasterProcessorConvert(
      m_snapshot.get(), true, 50.0, 50.0, 0.0, m_background, false, false, false, &wanted, false);
  m_properties->putAt(u"RasterImage", picture.get());
}

// Keeps the order of the edges: with left 0, right 100, top 0 and bottom 300, the half difference
// is 100, so top becomes 100 and bottom 200. Given top 300 and bottom 0, they become 200 and 100.
OdGsDCRect thumbnailSquare(const OdGsDCRect& rect) {
  OdGsDCRect square = rect;
  const long width = std::labs(rect.right - rect.left);
  const long height = std::labs(rect.bottom - rect.top);
  // Each pair moves towards the other, whichever of the two holds the smaller number.
  const auto moveIn = [](long& a, long& b, long half) {
    if (a <= b) {
      a += half;
      b -= half;
    } else {
      a -= half;
      b += half;
    }
  };
  if (width < height) {
    moveIn(square.top, square.bottom, (height - width) / 2);
  } else {
    // Equal sides come here too, with a shift of 0, so a square is returned unchanged.
    moveIn(square.left, square.right, (width - height) / 2);
  }
  return square;
}
