// Fuzzes the PDF underlay path: the file opened in the program (the document, its page count,
// the page and its size, as the underlay module reads them) and its page rendered by a helper
// process under the page's budgets. Whatever the file holds, the page comes back within the time
// bound, rendered whole or not at all.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include "app/PdfPageProcess.h"
#include "app/PopplerLibrary.h"
#include "fuzz/FuzzReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PopplerApi* poppler = popplerLibrary();
  fuzzing::require(poppler != nullptr);
  const std::string pdf(reinterpret_cast<const char*>(data), size);
  GBytes* bytes = poppler->bytesNew(pdf.data(), pdf.size());
  GError* error = nullptr;
  PopplerDocument* document = poppler->documentNewFromBytes(bytes, nullptr, &error);
  poppler->bytesUnref(bytes);
  if (error != nullptr) poppler->errorFree(error);
  if (document == nullptr) return 0;
  const int pages = poppler->documentPageCount(document);
  PopplerPage* page = pages > 0 ? poppler->documentPage(document, 0) : nullptr;
  if (page != nullptr) {
    double width = 0.0, height = 0.0;
    poppler->pageSize(page, &width, &height);
    poppler->objectUnref(page);
  }
  poppler->objectUnref(document);
  if (page == nullptr) return 0;
  const std::shared_ptr<const PdfPageSource> source = PdfPageSource::create(pdf, "");
  fuzzing::require(source != nullptr);
  const auto start = std::chrono::steady_clock::now();
  const PdfPagePixels rendered = renderPdfPageInHelper(*source, 0, 48, 64);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fuzzing::require(seconds < kPdfPageSeconds + 2.0);
  fuzzing::require(rendered.outcome == PdfPageOutcome::kRendered
                       ? rendered.pixels.size() == 48u * 64u
                       : rendered.pixels.empty());
  return 0;
}
