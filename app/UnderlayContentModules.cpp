#include "app/UnderlayContentModules.h"
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include "app/DgnUnderlayContent.h"
#include "app/DwfUnderlayContent.h"
#include "app/PdfPageProcess.h"
#include "app/PixelRasterImage.h"
#include "app/PopplerLibrary.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbFileSearchPlaces.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

constexpr double kPdfPointsPerInch = 72.0;
// The lines naming a page that was not drawn: 0.2 inch high (as the lines of a file not found),
// smaller on a page too small for them, so that they stay inside its outline.
constexpr double kPdfNotDrawnTextHeight = 0.2;
constexpr double kPdfNotDrawnWidthInTextHeights = 20.0;
constexpr double kPdfNotDrawnHeightInTextHeights = 8.0;
constexpr double kPdfNotDrawnLineStep = 1.6;  // in text heights

// The file's own name, without its folders: what a page not drawn is named by (its folder, the
// one the file was found in, may be anywhere).
OdString pdfFileName(const OdString& path) {
  const std::string text = path.toUtf8();
  const std::size_t slash = text.find_last_of("/\\");
  return slash == std::string::npos ? path : OdString::fromUtf8(text.substr(slash + 1).c_str());
}

// Only reached once the library is loaded: every PDF object comes from it.
const PopplerApi& loadedPoppler() { return *popplerLibrary(); }

struct GObjectUnref {
  void operator()(gpointer object) const { loadedPoppler().objectUnref(object); }
};

class PdfUnderlayPage : public OdDbUnderlayItem {
 public:
  void setPage(std::shared_ptr<PopplerDocument> document, PopplerPage* page, int pageIndex,
               std::shared_ptr<const PdfPageSource> source, const OdString& path) {
    m_document = std::move(document);
    m_page.reset(page);
    m_pageIndex = pageIndex;
    m_source = std::move(source);
    m_path = path;
    loadedPoppler().pageSize(page, &m_widthPoints, &m_heightPoints);
  }

  bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override {
    if (!(m_widthPoints > 0.0 && m_heightPoints > 0.0)) return false;
    lowerLeft = OdGePoint2d(0.0, 0.0);
    upperRight = OdGePoint2d(m_widthPoints / kPdfPointsPerInch, m_heightPoints / kPdfPointsPerInch);
    return true;
  }

  bool drawItemInWorld(OdGiWorldDraw*, const OdUnderlayDrawRecord&) const override { return false; }

  void drawItemInViewport(OdGiViewportDraw* viewportDraw,
                          const OdUnderlayDrawRecord&) const override {
    const OdGiRasterImagePtr picture = renderedPage();
    if (picture.isNull()) {
      if (m_outcome != PdfPageOutcome::kRendered) drawPageNotDrawn(viewportDraw);
      return;
    }
    const OdGeVector3d u(m_widthPoints / kPdfPointsPerInch / picture->widthInPixels(), 0.0, 0.0);
    const OdGeVector3d v(0.0, m_heightPoints / kPdfPointsPerInch / picture->heightInPixels(), 0.0);
    viewportDraw->viewportGeometry().drawRasterImageDc(OdGePoint3d::kOrigin, u, v, picture.get(),
                                                       nullptr, 0);
  }

 private:
  // The page rendered once, on white, at kPdfPageDpi or smaller to fit kPdfPageMaxPixels, by a
  // helper process within the page's budgets (PdfPageProcess).
  OdGiRasterImagePtr renderedPage() const {
    if (m_rendered) return m_picture;
    m_rendered = true;
    if (!(m_widthPoints > 0.0 && m_heightPoints > 0.0) || !std::isfinite(m_widthPoints) ||
        !std::isfinite(m_heightPoints) || !m_source)
      return m_picture;
    double scale = kPdfPageDpi / kPdfPointsPerInch;
    const double longest = std::max(m_widthPoints, m_heightPoints) * scale;
    if (longest > kPdfPageMaxPixels) scale *= kPdfPageMaxPixels / longest;
    const int width = std::max(1, int(std::lround(m_widthPoints * scale)));
    const int height = std::max(1, int(std::lround(m_heightPoints * scale)));
    // The page's pixels are asked of the conversion's memory budget before the helper starts,
    // and held while the page lives; the helper's own address space is what the budget leaves
    // beside them, at most the page's limit, given back when it ends. A page that does not
    // fit is too costly, as one that runs out of its time is.
    const std::uint64_t pageBytes = std::uint64_t(width) * std::uint64_t(height) * 4;
    OdMemoryClaim pixels;
    if (!pixels.grow(pageBytes)) {
      m_outcome = PdfPageOutcome::kTooCostly;
      return m_picture;
    }
    OdMemoryClaim helper;
    const long long helperBytes = claimPdfPageHelperMemory(helper);
    if (helperBytes == 0) {
      m_outcome = PdfPageOutcome::kTooCostly;
      return m_picture;
    }
    const PdfPagePixels page =
        renderPdfPageInHelper(*m_source, m_pageIndex, width, height, helperBytes);
    helper.release();
    m_outcome = page.outcome;
    if (page.outcome != PdfPageOutcome::kRendered) return m_picture;
    m_pixelsMemory = std::move(pixels);
    m_picture = OdGiRasterImagePtr(
        static_cast<OdGiRasterImage*>(new OdRxObjectImpl<PixelRasterImage>(
            page.pixels.data(), std::uint32_t(width), std::uint32_t(height), std::size_t(width))),
        kOdRxObjAttach);
    return m_picture;
  }

  // A page the helper could not render: counted (once, however often it is drawn), and drawn as
  // its outline with lines naming it, so that the underlay keeps its place in the picture.
  void drawPageNotDrawn(OdGiViewportDraw* viewportDraw) const {
    const bool tooCostly = m_outcome == PdfPageOutcome::kTooCostly;
    odGiReportUnderlayContentNotDrawn(viewportDraw->drawContext(), this, tooCostly);
    OdGiViewportGeometry& geometry = viewportDraw->viewportGeometry();
    const double w = m_widthPoints / kPdfPointsPerInch, h = m_heightPoints / kPdfPointsPerInch;
    const OdGePoint3d outline[] = {OdGePoint3d(0, 0, 0), OdGePoint3d(w, 0, 0), OdGePoint3d(w, h, 0),
                                   OdGePoint3d(0, h, 0), OdGePoint3d(0, 0, 0)};
    geometry.drawPolyline(5, outline);
    const double textHeight = std::min({kPdfNotDrawnTextHeight, w / kPdfNotDrawnWidthInTextHeights,
                                        h / kPdfNotDrawnHeightInTextHeights});
    OdGiTextStyle style;
    style.setTextSize(textHeight);
    const OdString lines[] = {
        OdString(u"Page: ") + OdString::fromUtf8(std::to_string(m_pageIndex + 1).c_str()),
        OdString(u"File: ") + pdfFileName(m_path),
        OdString(tooCostly ? u"Not drawn: too costly" : u"Not drawn: the page cannot be rendered")};
    for (int i = 0; i < 3; ++i)
      geometry.drawText(OdGePoint3d(textHeight, textHeight * (0.5 + kPdfNotDrawnLineStep * i), 0.0),
                        OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, lines[i].c_str(), -1, false,
                        &style);
  }

  std::shared_ptr<PopplerDocument> m_document;
  std::unique_ptr<PopplerPage, GObjectUnref> m_page;
  std::shared_ptr<const PdfPageSource> m_source;
  OdString m_path;
  int m_pageIndex = 0;
  double m_widthPoints = 0.0;
  double m_heightPoints = 0.0;
  mutable bool m_rendered = false;
  mutable PdfPageOutcome m_outcome = PdfPageOutcome::kRendered;
  mutable OdMemoryClaim m_pixelsMemory;  // the picture's pixels, held from the budget
  mutable OdGiRasterImagePtr m_picture;
};

class PdfUnderlayFile : public OdDbUnderlayFile {
 public:
  void setDocument(PopplerDocument* document, std::shared_ptr<const PdfPageSource> source,
                   const OdString& path) {
    m_document = std::shared_ptr<PopplerDocument>(document, GObjectUnref());
    m_source = std::move(source);
    m_path = path;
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
    item->setPage(m_document, page, number - 1, m_source, m_path);
    return OdDbUnderlayItemPtr(item.get());
  }

 private:
  std::shared_ptr<PopplerDocument> m_document;
  std::shared_ptr<const PdfPageSource> m_source;
  OdString m_path;
};

class PdfUnderlayHost : public OdDbUnderlayHostPE {
 public:
  OdResult openUnderlayFile(OdDbDatabase* database, const OdString& path, const OdString& password,
                            OdDbUnderlayFilePtr& file) const override {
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
    // The pages are rendered by helper processes, which read the file from memory of its own.
    std::shared_ptr<const PdfPageSource> source = PdfPageSource::create(bytes, passwordText);
    if (!source) {
      loadedPoppler().objectUnref(document);
      return eFileAccessErr;
    }
    OdSmartPtr<OdRxObjectImpl<PdfUnderlayFile>> opened(new OdRxObjectImpl<PdfUnderlayFile>(),
                                                       kOdRxObjAttach);
    opened->setDocument(document, std::move(source), path);
    file = OdDbUnderlayFilePtr(opened.get());
    return eOk;
  }
};

template <class Host>
OdSmartPtr<OdDbUnderlayHostPE> newUnderlayHost() {
  return OdSmartPtr<OdDbUnderlayHostPE>(new OdRxObjectImpl<Host>(), kOdRxObjAttach);
}

}  // namespace

std::string readUnderlayFile(const OdString& path, OdResult& failure, long long maxBytes) {
  OdFileKind kind = OdFileKind::kMissing;
  const int descriptor = path.isEmpty() ? -1 : odOpenResolvedFileForReading(path.toUtf8(), &kind);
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

void DwfUnderlayModule::initApp() { attach(OdDbDwfDefinition::desc(), newDwfUnderlayHost().get()); }

void DgnUnderlayModule::initApp() { attach(OdDbDgnDefinition::desc(), newDgnUnderlayHost().get()); }
