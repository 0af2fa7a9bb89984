#include "app/UnderlayContentModules.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include "app/DwfUnderlayContent.h"
#include "app/PixelRasterImage.h"
#include "app/PopplerLibrary.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbFileSearchPlaces.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/gfx/CairoLibrary.h"
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr double kPdfPointsPerInch = 72.0;

// Only reached once the library is loaded: every PDF object comes from it.
const PopplerApi& loadedPoppler() { return *popplerLibrary(); }

struct GObjectUnref {
  void operator()(gpointer object) const { loadedPoppler().objectUnref(object); }
};

class PdfUnderlayPage : public OdDbUnderlayItem {
 public:
  void setPage(std::shared_ptr<PopplerDocument> document, PopplerPage* page) {
    m_document = std::move(document);
    m_page.reset(page);
    loadedPoppler().pageSize(page, &m_widthPoints, &m_heightPoints);
  }

  bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    if (!(m_widthPoints > 0.0 && m_heightPoints > 0.0)) return false;
    lowerLeft = OdGePoint2d(0.0, 0.0);
    upperRight = OdGePoint2d(m_widthPoints / kPdfPointsPerInch, m_heightPoints / kPdfPointsPerInch);
    return true;
  }

  bool drawItemInWorld(OdGiWorldDraw*, const OdUnderlayDrawRecord&) const override { return false; }

  void drawItemInViewport(OdGiViewportDraw* viewportDraw, const OdUnderlayDrawRecord&) const override {
    const OdGiRasterImagePtr picture = renderedPage();
    if (picture.isNull()) return;
    const OdGeVector3d u(m_widthPoints / kPdfPointsPerInch / picture->widthInPixels(), 0.0, 0.0);
    const OdGeVector3d v(0.0, m_heightPoints / kPdfPointsPerInch / picture->heightInPixels(), 0.0);
    viewportDraw->viewportGeometry().drawRasterImageDc(OdGePoint3d::kOrigin, u, v, picture.get(),
                                                       nullptr, 0);
  }

 private:
  // The page rendered once, on white, at kPdfPageDpi or smaller to fit kPdfPageMaxPixels.
  OdGiRasterImagePtr renderedPage() const {
    if (m_rendered) return m_picture;
    m_rendered = true;
    if (!(m_widthPoints > 0.0 && m_heightPoints > 0.0) || !std::isfinite(m_widthPoints) ||
        !std::isfinite(m_heightPoints))
      return m_picture;
    double scale = kPdfPageDpi / kPdfPointsPerInch;
    const double longest = std::max(m_widthPoints, m_heightPoints) * scale;
    if (longest > kPdfPageMaxPixels) scale *= kPdfPageMaxPixels / longest;
    const int width = std::max(1, int(std::lround(m_widthPoints * scale)));
    const int height = std::max(1, int(std::lround(m_heightPoints * scale)));
    // Poppler brought Cairo in: this finds it loaded.
    const kx::gfx::CairoApi* cairo = nullptr;
    try {
      cairo = &kx::gfx::cairoLibrary();
    } catch (const kx::gfx::GfxError&) {
      return m_picture;  // not drawn, as a page that cannot be rendered
    }
    const kx::gfx::CairoApi& c = *cairo;
    cairo_surface_t* surface = c.image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (c.surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      cairo_t* cr = c.create(surface);
      c.set_source_rgb(cr, 1.0, 1.0, 1.0);
      c.paint(cr);
      c.scale(cr, double(width) / m_widthPoints, double(height) / m_heightPoints);
      loadedPoppler().pageRender(m_page.get(), cr);
      c.destroy(cr);
      c.surface_flush(surface);
      const auto* pixels =
          reinterpret_cast<const std::uint32_t*>(c.image_surface_get_data(surface));
      const int stride = c.image_surface_get_stride(surface);
      m_picture = OdGiRasterImagePtr(
          static_cast<OdGiRasterImage*>(new OdRxObjectImpl<PixelRasterImage>(
              pixels, std::uint32_t(width), std::uint32_t(height), std::size_t(stride / 4))),
          kOdRxObjAttach);
    }
    c.surface_destroy(surface);
    return m_picture;
  }

  std::shared_ptr<PopplerDocument> m_document;
  std::unique_ptr<PopplerPage, GObjectUnref> m_page;
  double m_widthPoints = 0.0;
  double m_heightPoints = 0.0;
  mutable bool m_rendered = false;
  mutable OdGiRasterImagePtr m_picture;
};

class PdfUnderlayFile : public OdDbUnderlayFile {
 public:
  void setDocument(PopplerDocument* document) {
    m_document = std::shared_ptr<PopplerDocument>(document, GObjectUnref());
  }

  // The page of the number the name gives (counted from 1); null for any other name.
  OdDbUnderlayItemPtr itemByName(const OdString& name) const override {
    const std::string text = name.toUtf8();
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
      return OdDbUnderlayItemPtr();
    const int number = std::stoi(text);
    const PopplerApi& poppler = loadedPoppler();
    if (number < 1 || number > poppler.documentPageCount(m_document.get()))
      return OdDbUnderlayItemPtr();
    PopplerPage* page = poppler.documentPage(m_document.get(), number - 1);
    if (!page) return OdDbUnderlayItemPtr();
    OdSmartPtr<OdRxObjectImpl<PdfUnderlayPage>> item(new OdRxObjectImpl<PdfUnderlayPage>(),
                                                      kOdRxObjAttach);
    item->setPage(m_document, page);
    return OdDbUnderlayItemPtr(item.get());
  }

 private:
  std::shared_ptr<PopplerDocument> m_document;
};

class PdfUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase* database, const OdString& path,
                            const OdString& password, OdDbUnderlayFilePtr& file) const override {
    OdResult failure = eOk;
    const std::string bytes = readUnderlayFile(path, failure, kMaxPdfUnderlayBytes);
    if (failure != eOk) return failure;
    // A program without its PDF library leaves the underlay out like a file it cannot read:
    // counted in the drawing's line, its frame and name drawn in its place, and the reason
    // logged after the drawing with the other files refused.
    std::string unusable;
    const PopplerApi* poppler = popplerLibrary(&unusable);
    if (poppler == nullptr) {
      odDbReportRefusedFile(database != nullptr ? database->appServices() : nullptr, path,
                            OdString::fromUtf8(unusable));
      return eFileAccessErr;
    }
    GBytes* data = poppler->bytesNew(bytes.data(), bytes.size());
    GError* error = nullptr;
    const std::string passwordText = password.toUtf8();
    PopplerDocument* document = poppler->documentNewFromBytes(
        data, password.isEmpty() ? nullptr : passwordText.c_str(), &error);
    poppler->bytesUnref(data);
    if (!document) {
      const bool locked =
          error && error->domain == poppler->errorQuark() && error->code == POPPLER_ERROR_ENCRYPTED;
      if (error) poppler->errorFree(error);
      return locked ? eInvalidPassword : eFileAccessErr;
    }
    OdSmartPtr<OdRxObjectImpl<PdfUnderlayFile>> opened(new OdRxObjectImpl<PdfUnderlayFile>(),
                                                        kOdRxObjAttach);
    opened->setDocument(document);
    file = OdDbUnderlayFilePtr(opened.get());
    return eOk;
  }
};

// A kind whose content the program does not read: a missing file is missing, any other is
// not readable.
class UnreadUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase*, const OdString& path, const OdString&,
                            OdDbUnderlayFilePtr&) const override {
    if (path.isEmpty() || odRegularFileKind(path) == OdFileKind::kMissing) return eFileNotFound;
    return eNotImplementedYet;
  }
};

template <class Host>
OdSmartPtr<OdDbUnderlayHostPE> newUnderlayHost() {
  return OdSmartPtr<OdDbUnderlayHostPE>(new OdRxObjectImpl<Host>(), kOdRxObjAttach);
}

}  // namespace

std::string readUnderlayFile(const OdString& path, OdResult& failure, long long maxBytes) {
  OdFileKind kind = OdFileKind::kMissing;
  const int descriptor = path.isEmpty() ? -1 : odOpenRegularFileForReading(path.toUtf8(), &kind);
  if (descriptor < 0) {
    failure = kind == OdFileKind::kNotRegular ? eFileAccessErr : eFileNotFound;
    return {};
  }
  std::string bytes;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && status.st_size > 0 && status.st_size <= maxBytes) {
    bytes.resize(std::size_t(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
      if (got <= 0) break;
      done += std::size_t(got);
    }
    bytes.resize(done);
  }
  ::close(descriptor);
  failure = bytes.empty() ? eFileAccessErr : eOk;
  return bytes;
}

void UnderlayContentModule::attach(OdRxClass* definitionClass, OdDbUnderlayHostPE* service) {
  m_definitionClass = OdRxClassPtr(definitionClass);
  if (!m_definitionClass.isNull()) m_definitionClass->addX(OdDbUnderlayHostPE::desc(), service);
}

void UnderlayContentModule::uninitApp() {
  if (!m_definitionClass.isNull() && OdDbUnderlayHostPE::desc())
    m_definitionClass->delX(OdDbUnderlayHostPE::desc());
  m_definitionClass = OdRxClassPtr();
}

void PdfUnderlayModule::initApp() {
  attach(OdDbPdfDefinition::desc(), newUnderlayHost<PdfUnderlayHost>().get());
}

void DwfUnderlayModule::initApp() {
  attach(OdDbDwfDefinition::desc(), newDwfUnderlayHost().get());
}

void DgnUnderlayModule::initApp() {
  attach(OdDbDgnDefinition::desc(), newUnderlayHost<UnreadUnderlayHost>().get());
}
