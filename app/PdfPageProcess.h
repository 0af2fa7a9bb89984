// A PDF page rendered in a helper process of its own, which the program can stop: poppler's
// rendering calls take no abort callback, and a page of nested forms or a content bomb would
// otherwise hold its drawing (and the batch after it) for minutes or for ever. The helper
// (OdHelperProcess.h) reads the PDF from the memory file it is handed, renders the one page on
// Cairo and writes its pixels to a memory file of its own. It runs under a CPU time and an
// address-space limit of its own; the program waits for it on the wall clock and kills it when
// that runs out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "platform/kernel/OdHelperProcess.h"
#include "platform/kernel/OdMemoryBudget.h"

// The budgets of one page: wall-clock and CPU seconds, and the address space the helper may map
// beyond what it has mapped when it starts (the program and the libraries it starts with): at
// most kPdfPageMemoryBytes, less when the conversion's memory budget leaves less, and never
// below kPdfPageLeastMemoryBytes (a page with less room left is too costly unrendered).
inline constexpr int kPdfPageSeconds = 5;
inline constexpr long long kPdfPageMemoryBytes = 1024LL * 1024 * 1024;
inline constexpr long long kPdfPageLeastMemoryBytes = 128LL * 1024 * 1024;

// The address space a helper may map for one page now (what the conversion's memory budget
// leaves, at most kPdfPageMemoryBytes), asked of the budget through `claim` for as long as the
// claim lives; 0, nothing claimed, when less than kPdfPageLeastMemoryBytes is left or the budget
// refuses it.
long long claimPdfPageHelperMemory(OdMemoryClaim& claim);

// The bytes of one PDF file (and its password) in an anonymous memory file, written once and read
// by every helper that renders one of its pages.
class PdfPageSource {
 public:
  // Null when no memory file can be made or written.
  static std::shared_ptr<const PdfPageSource> create(const std::string& pdf,
                                                     const std::string& password);
  PdfPageSource(const PdfPageSource&) = delete;
  PdfPageSource& operator=(const PdfPageSource&) = delete;
  int descriptor() const { return m_descriptor.get(); }

 private:
  explicit PdfPageSource(OdOwnedDescriptor descriptor) : m_descriptor(std::move(descriptor)) {}
  OdOwnedDescriptor m_descriptor;
};

enum class PdfPageOutcome {
  kRendered,
  kTooCostly,  // the helper ran out of its time or memory
  kFailed,     // it could not start, or ended otherwise without the page
};

struct PdfPagePixels {
  PdfPageOutcome outcome = PdfPageOutcome::kFailed;
  // Cairo's premultiplied ARGB words, `width` a row, top row first; empty unless rendered.
  std::vector<std::uint32_t> pixels;
};

// The page (`pageIndex` from 0) on white, scaled to `width` x `height` pixels (each at most
// 8192), rendered by a helper within the budgets, its address space `memoryBytes` beyond what it
// starts with. Never waits longer than kPdfPageSeconds and a moment to collect the helper.
PdfPagePixels renderPdfPageInHelper(const PdfPageSource& source, int pageIndex, int width,
                                    int height, long long memoryBytes = kPdfPageMemoryBytes);
