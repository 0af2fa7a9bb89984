/*
 * Holds the program's side of rendering a page in a second process, and the entry through which
 * that process reaches the helper code. A caller makes one PdfPageSource per PDF, claims memory
 * with claimPdfPageHelperMemory and passes the bytes granted to renderPdfPageInHelper, keeping the
 * claim until that returns. Two memory files carry the data, the source going in and the pixels
 * coming out, while the numbers travel as arguments. Pixels are read only after the helper has
 * ended well.
 */
#include "app/PdfPageProcess.h"
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include "app/PdfPageHelper.h"
#include "platform/kernel/OdHelperProcess.h"
#include "platform/startup/OdStartupEntry.h"

namespace {

constexpr char kPdfPageHelperSwitch[] = "--kestrix-internal-pdf-page";

// The helper's mode, entered as the program starts, before main (OdHelperProcess.h): a program
// started with this switch (only this file starts one) renders its page and ends without running
// anything else.
void enterPdfPageHelperMode(int argc, char** argv, char**) {
  // The 4 is the count of numbers renderPdfPageInHelper passes; `argv + 2` skips the program name
  // and the switch, so the page index comes first. _exit runs no exit handlers or static
  // destructors.
  if (odInHelperMode(argc, argv, kPdfPageHelperSwitch, 4)) ::_exit(runPdfPageHelper(argv + 2));
}
OD_STARTUP_ENTRY(pdfPageHelperModeEntry, enterPdfPageHelperMode);

PdfPageOutcome pdfPageOutcome(OdHelperEnd end) {
  switch (end) {
    case OdHelperEnd::kDone:
      return PdfPageOutcome::kRendered;
    case OdHelperEnd::kTooCostly:
      return PdfPageOutcome::kTooCostly;
    default:
      return PdfPageOutcome::kFailed;
  }
}

}  // namespace

std::shared_ptr<const PdfPageSource> PdfPageSource::create(const std::string& pdf,
                                                           const std::string& password) {
  OdOwnedDescriptor held = odMemoryFile("kestrix-pdf");
  // Kept before the descriptor's owner is moved into `source`.
  const int descriptor = held.get();
  if (descriptor < 0) return nullptr;
  std::shared_ptr<const PdfPageSource> source(new PdfPageSource(std::move(held)));
  // The layout readHelperSource takes apart: a password of 3 bytes and a PDF of 1000 make 4 + 3 +
  // 1000 = 1007 bytes. The length is in the machine's own byte order, which serves because the
  // same program reads it.
  const std::uint32_t length = std::uint32_t(password.size());
  char head[4];
  std::memcpy(head, &length, 4);
  if (!odWriteAll(descriptor, head, 4) ||
      !odWriteAll(descriptor, password.data(), password.size()) ||
      !odWriteAll(descriptor, pdf.data(), pdf.size()))
    return nullptr;
  return source;
}

PdfPagePixels renderPdfPageInHelper(const PdfPageSource& source, int pageIndex, int width,
                                    int height, long long memoryBytes) {
  PdfPagePixels result;
  if (pageIndex < 0 || width < 1 || height < 1 || width > 8192 || height > 8192) return result;
  if (memoryBytes < kPdfPageLeastMemoryBytes) {
    result.outcome = PdfPageOutcome::kTooCostly;
    return result;
  }
  // The pixels come back in a memory file of the helper's standard output, read once it ended.
  const OdOwnedDescriptor held = odMemoryFile("kestrix-pdf-page");
  const int output = held.get();
  if (output < 0) return result;
  // The source as standard input (the helper reads it by offset, so helpers of one file never
  // share a position).
  const OdHelperDescriptor descriptors[] = {{source.descriptor(), 0}, {output, 1}};
  // Taken before the helper is started, so its start-up counts against the page's time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPdfPageSeconds);
  OdHelperProcess helper("kestrix-pdf-page", kPdfPageHelperSwitch,
                         {std::to_string(pageIndex), std::to_string(width), std::to_string(height),
                          std::to_string(memoryBytes)},
                         descriptors);
  if (!helper.started()) return result;
  result.outcome = pdfPageOutcome(helper.waitForEnd(deadline).end);
  if (result.outcome != PdfPageOutcome::kRendered) return result;
  const std::size_t wanted = std::size_t(width) * std::size_t(height) * 4;
  struct stat written {};
  // A good end is not enough: the file must hold the whole page, 20000 bytes for 100 x 50 pixels,
  // before the result is filled.
  if (::fstat(output, &written) != 0 || std::size_t(written.st_size) != wanted) {
    result.outcome = PdfPageOutcome::kFailed;
    return result;
  }
  result.pixels.resize(std::size_t(width) * std::size_t(height));
  if (!odReadAllAt(output, result.pixels.data(), wanted, 0)) {
    result.outcome = PdfPageOutcome::kFailed;
    result.pixels.clear();
  }
  return result;
}

// With 300 MiB left in the budget 300 MiB are claimed; with 100 MiB left the answer is 0, which
// renderPdfPageInHelper turns into kTooCostly without starting a helper. The budget is compared
// before it is subtracted, so an overdrawn one counts as nothing left. Without a budget the full
// kPdfPageMemoryBytes is asked for.
long long claimPdfPageHelperMemory(OdMemoryClaim& claim) {
  const std::shared_ptr<OdMemoryBudget> budget = odMemoryBudget();
  long long bytes = kPdfPageMemoryBytes;
  if (budget && budget->taken() < budget->limit())
    bytes = std::min<long long>(bytes, (long long)(budget->limit() - budget->taken()));
  else if (budget)
    bytes = 0;
  if (bytes < kPdfPageLeastMemoryBytes || !claim.grow(std::uint64_t(bytes))) return 0;
  return bytes;
}
