#include "app/OleItemHandlerModule.h"

#include <algorithm>
#include "gi/OdGiRasterImages.h"
#include "platform/gfx/CompoundDocument.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/OleItemPicture.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// A picture of the object's own pixels: 32-bit premultiplied BGRA, rows bottom-up.
class OleItemRasterImage : public OdGiRasterImageBGRA32 {
 public:
  explicit OleItemRasterImage(const kx::gfx::Image& image)
      : OdGiRasterImageBGRA32(&m_frame, 0), m_pixels(image.pixels().size()) {
    const std::size_t width = std::size_t(image.width());
    const std::size_t height = std::size_t(image.height());
    for (std::size_t row = 0; row < height; ++row)
      std::copy_n(image.pixels().begin() + std::ptrdiff_t((height - 1 - row) * width), width,
                  m_pixels.begin() + std::ptrdiff_t(row * width));
    m_frame.pixels = m_pixels.data();
    m_frame.width = OdUInt32(width);
    m_frame.height = OdUInt32(height);
  }

 private:
  std::vector<OdUInt32> m_pixels;
  OdGiBgraImageData m_frame;
};

OdRxObjectPtr makeModuleOleItemHandler() {
  return OdRxObjectPtr(static_cast<OdRxObject*>(static_cast<OdOleItemHandler*>(
                           new OdRxObjectImpl<OdOleItemHandlerImpl>())),
                       kOdRxObjAttach);
}

}  // namespace

void OdOleItemHandlerImpl::readData(OdUInt32 size, OdOleBytesReader& reader) {
  OdOleItemSimplestHandler::readData(size, reader);
  m_documentRead = false;
  m_kind = kNoKind;
  m_userType.empty();
  m_picture.release();
}

void OdOleItemHandlerImpl::readDocument() const {
  if (m_documentRead) return;
  m_documentRead = true;
  if (m_data.empty()) return;
  try {
    const kx::gfx::CompoundDocument document(m_data);
    m_kind = kx::gfx::oleItemKind(document);
    m_userType = OdString::fromUtf8(kx::gfx::oleItemUserType(document).c_str());
    if (const std::optional<kx::gfx::Image> image = kx::gfx::oleItemPicture(document)) {
      m_picture = OdGiRasterImagePtr(
          static_cast<OdGiRasterImage*>(new OdRxObjectImpl<OleItemRasterImage>(*image)),
          kOdRxObjAttach);
    }
  } catch (const kx::gfx::GfxError&) {
    // A damaged document shows nothing; what was read of it before the damage stays.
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

void OdOleItemHandlerModule::initApp() {
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  if (!handlerClass) return;
  m_previousMaker = handlerClass->constructor();
  handlerClass->setConstructor(&makeModuleOleItemHandler);
}

void OdOleItemHandlerModule::uninitApp() {
  OdRxClass* handlerClass = OdOleItemHandler::desc();
  if (handlerClass && handlerClass->constructor() == &makeModuleOleItemHandler)
    handlerClass->setConstructor(m_previousMaker);
}
