// The drawings of a batch converted on several threads at once. Each thread has a converter of
// its own; they start the drawings in the order given (those of the most work first, so that no
// big drawing is left to run alone at the end), and the batch takes their outcomes in input order,
// so its log is the log of a serial batch, only sooner.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "app/BatchThreadsAhead.h"
#include "app/ConsoleCapture.h"
#include "app/DrawingConverter.h"
#include "app/ThreadShare.h"

// What converting one drawing of a batch gave, for its lines in the log.
struct DrawingOutcome {
  bool converted = false;
  bool raised = false;  // the converter threw: nothing more was asked of it
  std::string reason;   // why it failed
  std::string took;     // "0.42 s"
  std::string outputName;
  std::vector<WrittenPicture> pictures;
  std::vector<std::string> pictureRenames;  // log lines, before the pictures'
  std::string notDrawn;
  bool picturesLack = false;     // what notDrawn names is missing from the pictures
  std::string recovered;         // why the drawing was read in recover mode
  std::string fontsSubstituted;  // the fonts drawn through a substitute
  std::vector<std::string> refusedFiles;
  std::string missingFonts;
  ConsoleText console;  // what it printed, when it ran on a worker thread
};

// Converts one drawing into outputName (folder + base + postfix) through the converter, whatever
// it throws, and asks it what it wrote and what it left out. batchBases: the picture bases of
// the batch's drawings (DrawingConverter::setBatchPictureBases).
DrawingOutcome convertDrawing(DrawingConverter& converter, const std::string& inputPath,
                              const std::string& pictureBase, std::string outputName,
                              const std::set<std::string>* batchBases = nullptr);

// The same, started before the batch has named the drawing's pictures: `names` and outputName
// are there once `names.given` opens. A converter that can read meanwhile
// (DrawingConverter::takesLateNames) waits for them only once the drawing is read; another
// waits before it starts. Names that are not whole fail the drawing. outputName comes back
// completed as convertFile completes it.
DrawingOutcome convertDrawingNamedLate(DrawingConverter& converter, const std::string& inputPath,
                                       const LateNames& names, std::string& outputName);

// The batch's drawings, those of the most work first: by their files' sizes, a DWG file's bytes
// counted three times (a file that cannot be measured counts as empty); drawings of as much
// work keep their order.
std::vector<std::size_t> mostWorkFirst(const std::vector<std::string>& inputPaths);

// How many drawings a batch of `drawings` converts at once: KESTRIX_JOBS when it is a whole
// number from 1 up (at most 64), otherwise as many as the machine has cores, at most 8; never
// more than there are drawings, nor more than the memory of all conversions holds at the least
// budget each (OdMemoryBudget::conversionsThatFit).
std::size_t batchJobs(std::size_t drawings);

class BatchWorkers {
 public:
  using Convert = std::function<DrawingOutcome(DrawingConverter& converter, std::size_t index)>;

  using MakeConverter = std::function<std::unique_ptr<DrawingConverter>()>;

  // What a worker does once no drawing is left for it to start: end its thread, or, when the
  // process ends right after the batch, wait for that (or for the destructor). A thread that
  // ends gives back its caches, its picture's mapping and its stack, which changes the process's
  // memory map under the conversions still running and, for the last worker, held up the
  // batch's end while it was joined.
  enum class WhenIdle { kEndThread, kWaitForProcessEnd };

  // `jobs` threads, each with a converter of its own (`first`, then what `makeConverter` makes
  // on this thread, as long as it makes one), convert the drawings (indexes into the batch) in
  // the order of `startOrder` through `convert`; once *stop is true no further drawing starts
  // (those under way are finished). The threads are taken from `ahead` while it has any, and
  // made here after that.
  BatchWorkers(std::unique_ptr<DrawingConverter> first, std::size_t jobs,
               const MakeConverter& makeConverter, std::vector<std::size_t> startOrder,
               const std::atomic<bool>* stop, Convert convert,
               WhenIdle whenIdle = WhenIdle::kEndThread, BatchThreadsAhead* ahead = nullptr);
  // Lets no further drawing start, waits for those under way and ends every worker.
  ~BatchWorkers();

  // Opens what most drawings with text need at first use (the text libraries, the usual code
  // page, the system's font configuration), on this thread while the workers read their first
  // drawings, which needs none of it. (The loader holds its lock while it opens a library; the
  // caches a worker keeps per thread are made without that lock, see OdThreadLocal.h, so a
  // worker waits only when it needs a library still being opened.) Nothing when fewer than two
  // workers started.
  void openWhatDrawingsShare();
  BatchWorkers(const BatchWorkers&) = delete;
  BatchWorkers& operator=(const BatchWorkers&) = delete;

  // The outcome of drawing `index`, once it is there; nothing when it will never start (the
  // batch was stopped before it).
  std::optional<DrawingOutcome> take(std::size_t index);
  // Whether take(index) answers at once: the drawing's outcome is there, or it will never start.
  bool done(std::size_t index);

 private:
  void work(DrawingConverter& converter, std::size_t thread);

  std::vector<std::unique_ptr<DrawingConverter>> converters_;
  ThreadShare threadShare_;  // the cores, shared among the conversions under way
  const std::atomic<bool>* stop_;
  Convert convert_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // The kernel is told that these threads draw (the ids under which they registered, 0 for one
  // not yet registered) while they run: its layers take their locks, and each thread gets a
  // text cache of its own. It counts one thread ahead of them (countedAhead_) while they start.
  std::vector<unsigned> threadIds_;
  bool countedAhead_ = false;

  std::vector<std::size_t> startOrder_;
  std::vector<std::optional<DrawingOutcome>> outcomes_;  // by index
  std::vector<bool> started_;                            // by index
  std::size_t next_ = 0;  // the position in startOrder_ of the next drawing to start
  bool closed_ = false;   // no further drawing starts
  WhenIdle whenIdle_;
  bool ending_ = false;  // the destructor ends the idle workers
  std::vector<std::thread> threads_;
};
