/*
 * Serves what a drawing's OLE frame asks of its embedded object, and swaps this handler in for the
 * class's own while the module is loaded. The getters share one lazy parse of m_data, whose
 * results stay cached in mutable members. Whatever replaces m_data must call forgetDocument()
 * afterwards, or the getters go on answering for the old bytes.
 */
#include "app/OleItemHandlerModule.h"
#include <algorithm>
#include <cstdint>
#include "app/PixelRasterImage.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/OleItemPicture.h"
#include "platform/gfx/OlePaintbrushDocument.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

OdRxObjectPtr makeModuleOleItemHandler() {
  return OdRxObjectPtr(static_cast<OdRxObject*>(static_cast<OdOleItemHandler*>(
                           new OdRxObjectImpl<OdOleItemHandlerImpl>())),
                       kOdRxObjAttach);
}

}  // namespace

void OdOleItemHandlerImpl::readData(OdUInt32 size, OdOleBytesReader& reader) {
  OdOleItemSimplestHandler::readData(size, reader);
  forgetDocument();
}

void OdOleItemHandlerImpl::setCompoundDocument(OdUInt32 size, OdStreamBuf& stream) {
  OdOleItemSimplestHandler::setCompoundDocument(size, stream);
  forgetDocument();
}

// Each failure returns before m_data is assigned, so a refused embedding leaves the previous
// object and its cached picture as they were.
bool OdOleItemHandlerImpl::embedRasterImage(const OdGiRasterImage* image) {
  const OdRxModulePtr module = OdRxDynamicLinker::loadModule(u"RxRasterServices", true);
  if (image == nullptr || module.isNull()) return false;
  const OdSmartPtr<OdRxRasterServices> services(module);  // NotThatKindOfClass for another
  constexpr OdUInt32 kBmpFormat = 0x20504D42;             // "BMP "
  const std::vector<OdUInt8> bmp = services->convertRasterImage(*image, kBmpFormat);
  if (bmp.empty()) return false;
  const std::optional<std::vector<std::uint8_t>> document = kx::gfx::paintbrushDocument(bmp);
  if (!document) return false;
  m_data = *document;
  forgetDocument();
  setViewAspect(1);  // the content
  return true;
}

// OdString's empty() clears the text rather than testing it. The picture is let go before its
// memory claim.
void OdOleItemHandlerImpl::forgetDocument() {
  m_documentRead = false;
  m_kind = kNoKind;
  m_userType.empty();
  m_picture.release();
  m_pictureMemory.release();
  m_pictureRefusal.empty();
}

void OdOleItemHandlerImpl::readDocument() const {
  if (m_documentRead) return;
  // Set before parsing, so an empty or damaged document is not parsed again at each getter call.
  m_documentRead = true;
  if (m_data.empty()) return;
  try {
    const kx::gfx::CompoundDocument document(m_data);
    m_kind = kx::gfx::oleItemKind(document);
    m_userType = OdString::fromUtf8(kx::gfx::oleItemUserType(document).c_str());
    if (const std::optional<kx::gfx::Image> image = kx::gfx::oleItemPicture(document)) {
      OdMemoryClaim pixels;
      // Four bytes a pixel, widened to 64 bits before multiplying: 40000 x 30000 needs
      // 4,800,000,000, which 32 bits cannot hold. The claim comes first, so m_picture is set only
      // once its memory is granted.
      if (pixels.grow(std::uint64_t(image->width()) * std::uint64_t(image->height()) * 4)) {
        m_picture = PixelRasterImage::fromImage(*image);
        m_pictureMemory = std::move(pixels);
      }
    }
  } catch (const kx::gfx::GfxError& error) {
    // A damaged document shows nothing; what was read of it before the damage stays.
    m_pictureRefusal = OdString::fromUtf8(error.what());
  }
}

int OdOleItemHandlerImpl::itemKind() const {
  readDocument();
  return m_kind;
}

OdString OdOleItemHandlerImpl::userTypeName() const {
  readDocument();
  return m_userType;
}

OdGiRasterImagePtr OdOleItemHandlerImpl::picture() const {
  readDocument();
  return m_picture;
}

OdString OdOleItemHandlerImpl::pictureRefusal() const {
  readDocument();
  return m_pictureRefusal;
}

void OdOleItemHandlerModule::initApp() {
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  if (!handlerClass) return;
  m_previousMaker = handlerClass->constructor();
  handlerClass->setConstructor(&makeModuleOleItemHandler);
}

void OdOleItemHandlerModule::uninitApp() {
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  // Restores the saved maker only while ours is still installed; one set later by other code is
  // left in place.
  if (handlerClass && handlerClass->constructor() == &makeModuleOleItemHandler)
    handlerClass->setConstructor(m_previousMaker);
}
