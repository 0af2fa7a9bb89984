#include "app/BatchWorkers.h"
#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include "fonts/FontLibraries.h"
#include "fonts/OdTrueTypeFaceLookup.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

std::string secondsText(std::chrono::steady_clock::duration elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", std::chrono::duration<double>(elapsed).count());
  return text;
}

// A group of threads that draw, as the kernel's thread counter calls it: the geometry layer gives
// each of them a text cache of its own.
constexpr unsigned kDrawingThreadGroup = 0x2;
constexpr std::size_t kMostJobs = 64;

// The libraries opened at first use that most drawings with text need, opened by the batch's
// own thread while its workers read their first drawings. Opened by the first drawing that
// needed them, they held that drawing up for the milliseconds each takes, with every other
// drawing needing one waiting on the loader's lock meanwhile. A library that cannot be opened
// says so to the drawing that needs it, as before.
void openLibrariesDrawingsShare() {
  (void)odTextLibraries();
  // The code page of most drawings, whose tables come from the C library's converters.
  (void)odCodePageToUtf16("A", CP_ANSI_1252);
}

// The work a byte of the drawing takes, against a byte of a DXF file: a DWG file's bytes are
// packed (bit fields, compressed sections in later versions), and converting one took about
// three times as long as a DXF file of its size (the 40 largest corpus drawings converted one
// after another, times fitted to their sizes). Ranked by plain size, the second, third and
// fourth slowest of them started 10th, 6th and 37th, the last ending with the batch.
std::uintmax_t workPerByte(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".dwg" ? 3 : 1;
}

}  // namespace

namespace {

// What convertDrawing and convertDrawingNamedLate share: `convert` converts the drawing into
// outputName, which it may name first; the outcome is what the converter tells of it.
template <typename Convert>
DrawingOutcome convertAndAsk(DrawingConverter& converter, std::string& outputName,
                             const Convert& convert) {
  DrawingOutcome outcome;
  const auto started = std::chrono::steady_clock::now();
  // One bad drawing must never end the batch, whatever it throws.
  try {
    converter.clearMissingFonts();
    outcome.converted = convert();
    if (!outcome.converted) outcome.reason = converter.failureReason();
  } catch (const std::bad_alloc&) {
    outcome.raised = true;
    outcome.reason = odOutOfMemoryError("the drawing").what();
  } catch (const std::exception& error) {
    outcome.raised = true;
    outcome.reason = error.what();
  } catch (...) {
    outcome.raised = true;
  }
  outcome.took = secondsText(std::chrono::steady_clock::now() - started);
  outcome.outputName = outputName;
  if (outcome.raised) return outcome;
  // Only the pictures actually written are named; a converter that does not say wrote the one
  // its output name names when it succeeded.
  outcome.pictures = converter.picturesWritten().value_or(
      outcome.converted ? std::vector<WrittenPicture>{{outputName, false}}
                        : std::vector<WrittenPicture>{});
  outcome.pictureRenames = converter.pictureRenames();
  outcome.notDrawn = converter.notDrawn();
  outcome.picturesLack = !outcome.notDrawn.empty() && converter.notDrawnChangesPictures();
  outcome.recovered = converter.recoveredBecause();
  outcome.fontsSubstituted = converter.fontsSubstituted();
  outcome.refusedFiles = converter.refusedFiles();
  outcome.missingFonts = converter.missingFonts();
  return outcome;
}

}  // namespace

DrawingOutcome convertDrawing(DrawingConverter& converter, const std::string& inputPath,
                              const std::string& pictureBase, std::string outputName,
                              const std::set<std::string>* batchBases) {
  return convertAndAsk(converter, outputName, [&] {
    converter.setPictureBaseName(pictureBase);
    converter.setBatchPictureBases(batchBases);
    return converter.convertFile(inputPath, outputName);
  });
}

DrawingOutcome convertDrawingNamedLate(DrawingConverter& converter, const std::string& inputPath,
                                       const LateNames& names, std::string& outputName) {
  // Whatever the conversion did, the outcome names its pictures: the names are waited for
  // before the converter is asked about them, also when it failed before it needed them.
  struct NamesAwaited {
    const std::latch& given;
    ~NamesAwaited() { given.wait(); }
  };
  return convertAndAsk(converter, outputName, [&] {
    const NamesAwaited awaited{*names.given};
    if (!converter.takesLateNames(names)) {
      names.given->wait();
      if (!*names.whole)
        throw std::runtime_error("the batch could not name the drawing's pictures");
      converter.setPictureBaseName(*names.pictureBase);
      converter.setBatchPictureBases(names.batchBases);
    }
    return converter.convertFile(inputPath, outputName);
  });
}

std::size_t batchJobs(std::size_t drawings) {
  std::size_t jobs = ThreadShare::machineCores();
  if (const char* chosen = std::getenv("KESTRIX_JOBS"); chosen != nullptr) {
    const std::string_view text(chosen);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && value >= 1)
      jobs = std::min(value, kMostJobs);
  }
  return OdMemoryBudget::conversionsThatFit(std::min(jobs, drawings));
}

std::vector<std::size_t> mostWorkFirst(const std::vector<std::string>& inputPaths) {
  std::vector<std::uintmax_t> work;
  for (const std::string& path : inputPaths) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    work.push_back(error ? 0 : size * workPerByte(path));
  }
  std::vector<std::size_t> order(inputPaths.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return work[a] > work[b]; });
  return order;
}

BatchWorkers::BatchWorkers(std::unique_ptr<DrawingConverter> first, std::size_t jobs,
                           const MakeConverter& makeConverter, std::vector<std::size_t> startOrder,
                           const std::atomic<bool>* stop, Convert convert, WhenIdle whenIdle,
                           BatchThreadsAhead* ahead)
    : stop_(stop),
      convert_(std::move(convert)),
      startOrder_(std::move(startOrder)),
      outcomes_(startOrder_.size()),
      started_(startOrder_.size(), false),
      whenIdle_(whenIdle) {
  jobs = std::max<std::size_t>(jobs, 1);
  converters_.reserve(jobs);
  threadIds_.assign(jobs, 0);
  // The kernel counts one thread more than the main one before any worker starts, so that every
  // layer takes its locks from the first drawing on; each worker then registers itself and starts
  // at once, without waiting for the others to be made.
  if (jobs > 1) {
    odThreadsCounter().increase(1);
    countedAhead_ = true;
  }
  threadShare_.expectBusyWorkers(std::min(jobs, startOrder_.size()));
  // Every worker starts before anything else is done: the first takes the largest drawing,
  // which the whole batch waits for.
  for (std::size_t thread = 0; thread < jobs; ++thread) {
    std::unique_ptr<DrawingConverter> converter = thread == 0 ? std::move(first) : makeConverter();
    if (!converter) break;
    converter->setThreadShare(&threadShare_);
    DrawingConverter& own = *converter;
    converters_.push_back(std::move(converter));
    try {
      std::function<void()> body = [this, &own, thread] { work(own, thread); };
      std::thread worker = ahead != nullptr ? ahead->start(body) : std::thread();
      if (!worker.joinable()) worker = std::thread(std::move(body));
      threads_.push_back(std::move(worker));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those that started do the work
    }
  }
  if (threads_.size() < jobs) {
    std::lock_guard lock(mutex_);
    if (next_ < startOrder_.size()) threadShare_.expectBusyWorkers(threads_.size());
  }
}

void BatchWorkers::openWhatDrawingsShare() {
  if (threads_.size() < 2) return;
  openLibrariesDrawingsShare();
  // What the first drawings with text would otherwise all wait for, one of them doing it.
  odPrepareSystemFontLookup();
}

BatchWorkers::~BatchWorkers() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ending_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  for (const unsigned id : threadIds_)
    if (id != 0) odThreadsCounter().decrease(1, &id, kDrawingThreadGroup);
  if (countedAhead_) odThreadsCounter().decrease(1);
}

void BatchWorkers::work(DrawingConverter& converter, std::size_t thread) {
  if (countedAhead_) {
    // A drawing thread of its own: the geometry layer gives it a text cache of its own.
    const unsigned id = odTextCacheThreadId();
    odThreadsCounter().increase(1, &id, kDrawingThreadGroup);
    std::lock_guard lock(mutex_);
    threadIds_[thread] = id;
  }
  for (;;) {
    std::size_t index = 0;
    bool lastToStart = false;
    {
      std::unique_lock lock(mutex_);
      if (stop_ != nullptr && stop_->load()) closed_ = true;
      if (closed_ || next_ == startOrder_.size()) {
        // A stopped batch starts no more drawings: its workers are busy no longer. (Once the
        // last drawing started, the expectation was dropped already.)
        if (closed_) threadShare_.expectBusyWorkers(0);
        changed_.notify_all();
        if (whenIdle_ == WhenIdle::kWaitForProcessEnd)
          changed_.wait(lock, [this] { return ending_; });
        return;
      }
      index = startOrder_[next_++];
      started_[index] = true;
      lastToStart = next_ == startOrder_.size();
    }
    ConsoleText console;
    DrawingOutcome outcome;
    try {
      ConsoleCapture capture(console);
      const ThreadShare::Conversion underWay(threadShare_);
      // The last drawing to start: as workers run out of drawings, the cores they leave go to
      // the conversions still under way. Only now that this one counts as running: dropped when
      // the drawing was taken, a conversion asking in between found one worker fewer busy and
      // took every core.
      if (lastToStart) threadShare_.expectBusyWorkers(0);
      outcome = convert_(converter, index);
    } catch (const std::exception& error) {
      // Nothing may leave the thread; the drawing fails as if its converter had raised.
      outcome.raised = true;
      outcome.reason = error.what();
    }
    if (lastToStart) threadShare_.expectBusyWorkers(0);  // also when it could not be started
    outcome.console = std::move(console);
    std::lock_guard lock(mutex_);
    outcomes_[index] = std::move(outcome);
    changed_.notify_all();
  }
}

bool BatchWorkers::done(std::size_t index) {
  if (index >= outcomes_.size()) return true;
  if (threads_.empty()) return false;  // take converts it
  const std::lock_guard lock(mutex_);
  return outcomes_[index].has_value() || (!started_[index] && closed_);
}

std::optional<DrawingOutcome> BatchWorkers::take(std::size_t index) {
  if (index >= outcomes_.size()) return std::nullopt;
  if (threads_.empty()) {
    // Not one thread could be started: this thread converts, one drawing at a time.
    if (stop_ != nullptr && stop_->load()) return std::nullopt;
    return convert_(*converters_.front(), index);
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock,
                [&] { return outcomes_[index].has_value() || (!started_[index] && closed_); });
  if (!outcomes_[index]) return std::nullopt;
  return std::move(outcomes_[index]);
}
