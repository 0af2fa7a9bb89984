// A folder batch converted on several threads: the same pictures, the same log in the same
// order as a serial batch, and a stop request that lets no further drawing start.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "app/BatchWorkers.h"
#include "app/FinishPage.h"
#include "app/IMGOpenDwg.h"
#include "app/LogSink.h"
#include "gi/OdGiConversion.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdThreadsCounter.h"
#include "platform/kernel/OdUsableCores.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// KESTRIX_JOBS set while it lives.
class JobsVariable {
 public:
  explicit JobsVariable(const char* value) { ::setenv("KESTRIX_JOBS", value, 1); }
  ~JobsVariable() { ::unsetenv("KESTRIX_JOBS"); }
};

TEST(ParallelBatch, JobsComeFromTheVariableOrTheCores) {
  const std::size_t cores = std::clamp<std::size_t>(odUsableCores(), 1, 8);
  // The most a value may ask for, unless the machine's memory holds fewer conversions.
  const std::size_t most = std::min<std::size_t>(64, OdMemoryBudget::conversionsThatFit(64));
  const struct {
    const char* value;  // null: unset
    std::size_t drawings;
    std::size_t jobs;
  } cases[] = {
      {nullptr, 100, cores}, {"1", 100, 1},     {"3", 100, 3},       {"3", 2, 2},
      {"500", 100, most},    {"0", 100, cores}, {"two", 100, cores}, {"4x", 100, cores},
      {"", 100, cores},      {nullptr, 0, 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<JobsVariable> variable;
    if (c.value != nullptr) variable = std::make_unique<JobsVariable>(c.value);
    EXPECT_EQ(batchJobs(c.drawings), c.jobs)
        << (c.value ? c.value : "(unset)") << " for " << c.drawings << " drawings";
  }
  // Where the least budget for each would pass the memory of all conversions, fewer run.
  const JobsVariable eight("8");
  OdMemoryBudget::setForAll(3 * OdMemoryBudget::kLeast);
  EXPECT_EQ(batchJobs(100), 3u);
  OdMemoryBudget::setForAll(OdMemoryBudget::kLeast / 4);
  EXPECT_EQ(batchJobs(100), 1u);
  OdMemoryBudget::setForAll(0);
  EXPECT_EQ(batchJobs(100), std::min<std::size_t>(8, OdMemoryBudget::conversionsThatFit(8)));
}

// Converts by name after a wait that is longest for the first drawings, so that later drawings
// finish first; copies of it convert on other threads. Raises *stop when `stopAt` starts.
class SlowConverter : public DrawingConverter {
 public:
  struct Shared {
    std::mutex mutex;
    std::vector<std::string> started;
    std::condition_variable allStarted;
    std::size_t startTogether = 0;  // this many drawings start before any of them goes on
    std::atomic<bool> stop{false};
    std::string stopAt;
  };
  explicit SlowConverter(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  bool convertFile(const std::string& inputPath, std::string& outputName) override {
    std::size_t number = 0;
    {
      std::unique_lock lock(shared_->mutex);
      shared_->started.push_back(inputPath);
      number = shared_->started.size();
      shared_->allStarted.notify_all();
      shared_->allStarted.wait(lock,
                               [&] { return shared_->started.size() >= shared_->startTogether; });
    }
    if (inputPath == shared_->stopAt) shared_->stop = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(number < 4 ? 60 / number : 1));
    last_ = inputPath;
    outputName += ".gif";
    return !inputPath.ends_with("bad.dwg");
  }
  std::string failureReason() const override { return "bad drawing " + last_; }
  std::string pictureExtension() const override { return ".gif"; }
  void setPictureBaseName(const std::string&) override {}
  void clearMissingFonts() override {}
  std::string missingFonts() const override {
    return last_.ends_with("c.dwg") ? "font-of-c.shx," : "";
  }
  std::unique_ptr<DrawingConverter> workerConverter() const override {
    return std::make_unique<SlowConverter>(shared_);
  }

 private:
  std::shared_ptr<Shared> shared_;
  std::string last_;
};

class ParallelBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.dwg", "b.dwg", "bad.dwg", "c.dwg", "d.dwg", "e.dwg", "f.dwg"})
      dir.write(name);
    settings.ConverFolder = dir.str();
    settings.ConvertType = 0;
    settings.OutputFolder = "/pictures/";
  }
  std::vector<std::string> run(const char* jobs, ListLogSink& log) {
    JobsVariable variable(jobs);
    CFinishPage page(settings, converter, log, [](const std::string&) {});
    page.setStopRequest(&shared->stop);
    page.OnConvertNow();
    // Each drawing's time varies from run to run.
    std::vector<std::string> lines;
    for (const std::string& line : log.lines)
      lines.push_back(std::regex_replace(line, std::regex(R"(\d+\.\d\d s)"), "T"));
    return lines;
  }

  kxtest::TempDir dir;
  CIMGOpenDwg settings;
  std::shared_ptr<SlowConverter::Shared> shared = std::make_shared<SlowConverter::Shared>();
  SlowConverter converter{shared};
};

TEST_F(ParallelBatchTest, TheLogKeepsTheInputOrderWhateverFinishesFirst) {
  // Later drawings are larger: the workers start them first, and those take longest.
  const char* names[] = {"a.dwg", "b.dwg", "bad.dwg", "c.dwg", "d.dwg", "e.dwg", "f.dwg"};
  for (std::size_t i = 0; i < std::size(names); ++i) dir.write(names[i], std::string(i + 1, 'x'));
  ListLogSink serialLog, parallelLog;
  const std::vector<std::string> serial = run("1", serialLog);
  shared->started.clear();
  // The four workers' first drawings are the four largest, whichever thread records first.
  shared->startTogether = 4;
  const std::vector<std::string> parallel = run("4", parallelLog);
  ASSERT_EQ(shared->started.size(), 7u);
  const std::set<std::string> firstFour(shared->started.begin(), shared->started.begin() + 4);
  EXPECT_EQ(firstFour, (std::set<std::string>{dir.str() + "/c.dwg", dir.str() + "/d.dwg",
                                              dir.str() + "/e.dwg", dir.str() + "/f.dwg"}));
  EXPECT_EQ(parallel, serial);
  ASSERT_EQ(parallelLog.done.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_TRUE(parallelLog.done[i].starts_with("[" + std::to_string(i + 1) + "/7] "))
        << parallelLog.done[i];
  EXPECT_EQ(parallelLog.summary, serialLog.summary);
  EXPECT_EQ(serialLog.summary,
            std::vector<std::string>{
                "Summary: 6 converted, 0 converted with omissions, 0 empty, 1 failed"});
}

TEST_F(ParallelBatchTest, AStopLetsNoFurtherDrawingStart) {
  shared->stopAt = dir.str() + "/c.dwg";
  ListLogSink log;
  const std::vector<std::string> lines = run("3", log);
  // The drawings logged are those that started, from the first on, and the rest are named.
  const std::size_t started = shared->started.size();
  ASSERT_GE(started, 4u);  // up to c.dwg, the fourth
  ASSERT_LT(started, 7u);
  EXPECT_EQ(log.done.size(), started);
  for (std::size_t i = 0; i < started; ++i)
    EXPECT_TRUE(log.done[i].starts_with("[" + std::to_string(i + 1) + "/7] ")) << log.done[i];
  EXPECT_EQ(log.summary, std::vector<std::string>{"Summary: " + std::to_string(started - 1) +
                                                  " converted, 0 converted with omissions, 0 "
                                                  "empty, 1 failed"});
  EXPECT_EQ(lines.back(),
            "Conversion stopped: " + std::to_string(7 - started) + " drawing(s) not converted.");
}

TEST(ParallelBatch, ConversionsUnderWayShareTheCores) {
  ThreadShare share(8);
  const struct {
    std::size_t running;
    std::size_t threads;
  } cases[] = {{0, 8}, {1, 8}, {2, 4}, {3, 2}, {5, 1}, {8, 1}, {9, 1}, {3, 2}, {1, 8}};
  std::size_t running = 0;
  for (const auto& c : cases) {
    for (; running < c.running; ++running) share.conversionStarted();
    for (; running > c.running; --running) share.conversionEnded();
    EXPECT_EQ(share.threadsForOneConversion(), c.threads) << c.running << " running";
  }
  EXPECT_EQ(ThreadShare(0).threadsForOneConversion(), 1u);

  // While drawings are left to start, the workers about to take them count as busy already.
  share.expectBusyWorkers(8);
  EXPECT_EQ(share.threadsForOneConversion(), 1u);
  share.conversionStarted();
  share.conversionStarted();
  EXPECT_EQ(share.threadsForOneConversion(), 1u);
  share.expectBusyWorkers(0);
  EXPECT_EQ(share.threadsForOneConversion(), 2u);  // three under way share eight cores
}

// A conversion under way on a thread of its own until it ends, asking the share on that thread.
class ConversionOnThread {
 public:
  explicit ConversionOnThread(ThreadShare& share) : thread_([this, &share] { run(share); }) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
  }
  ~ConversionOnThread() { end(); }
  ConversionOnThread(const ConversionOnThread&) = delete;
  ConversionOnThread& operator=(const ConversionOnThread&) = delete;

  std::size_t threads() {
    std::unique_lock lock(mutex_);
    asking_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !asking_; });
    return answer_;
  }

  void end() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void run(ThreadShare& share) {
    const ThreadShare::Conversion conversion(share);
    std::unique_lock lock(mutex_);
    started_ = true;
    changed_.notify_all();
    for (;;) {
      changed_.wait(lock, [&] { return asking_ || ending_; });
      if (ending_) return;
      answer_ = share.threadsForOneConversion();
      asking_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false, asking_ = false, ending_ = false;
  std::size_t answer_ = 0;
  std::thread thread_;
};

// What the even shares leave over goes to the conversion that started first of those under way,
// asking on its own thread; once it ends, to the next. No more threads are asked for than there
// are cores, and no conversion has more than eight.
TEST(ParallelBatch, TheFirstConversionUnderWayHasTheCoresLeftOver) {
  const struct {
    std::size_t cores;
    std::size_t running;
    std::size_t first;   // what the first of them may use
    std::size_t others;  // what each of the others may use
  } cases[] = {{15, 8, 8, 1}, {8, 8, 1, 1}, {8, 3, 4, 2}, {15, 2, 8, 7},
               {20, 2, 8, 8}, {4, 6, 1, 1}, {15, 1, 8, 8}};
  for (const auto& c : cases) {
    ThreadShare share(c.cores);
    std::vector<std::unique_ptr<ConversionOnThread>> conversions;
    for (std::size_t i = 0; i < c.running; ++i)
      conversions.push_back(std::make_unique<ConversionOnThread>(share));
    const std::string what = std::to_string(c.running) + " on " + std::to_string(c.cores);
    std::size_t total = 0;
    for (std::size_t i = 0; i < c.running; ++i) {
      const std::size_t threads = conversions[i]->threads();
      EXPECT_EQ(threads, i == 0 ? c.first : c.others) << what << ", conversion " << i;
      total += threads;
    }
    if (c.cores >= c.running) {
      EXPECT_LE(total, c.cores) << what;
    }
    // Asked from no conversion of the share: an even share.
    EXPECT_EQ(share.threadsForOneConversion(), c.running == 1 ? std::min<std::size_t>(c.cores, 8)
                                                              : c.others)
        << what;
  }

  // Three under way on seven cores: two each, the first one more. Once it ends, two share
  // them: three each, the next one four.
  ThreadShare share(7);
  ConversionOnThread first(share), second(share), third(share);
  EXPECT_EQ(first.threads(), 3u);
  EXPECT_EQ(second.threads(), 2u);
  first.end();
  EXPECT_EQ(second.threads(), 4u);
  EXPECT_EQ(third.threads(), 3u);
  // A conversion of another share on this thread does not lead this one.
  ThreadShare elsewhere(7);
  const ThreadShare::Conversion own(elsewhere);
  EXPECT_EQ(share.threadsForOneConversion(), 3u);
  EXPECT_EQ(elsewhere.threadsForOneConversion(), 7u);
}

// As long as drawings are left to start, a conversion counts every worker as busy, those not
// yet under way too: the first drawings of a batch once took the cores of the workers about to
// start.
TEST(ParallelBatch, WorkersAboutToStartCountAsBusy) {
  const std::size_t cores = ThreadShare::usableCores();
  if (cores < 2) GTEST_SKIP() << "one core: every conversion has one thread whatever runs";
  class ShareReader : public DrawingConverter {
   public:
    bool convertFile(const std::string&, std::string&) override { return true; }
    std::string failureReason() const override { return {}; }
    std::string pictureExtension() const override { return ".gif"; }
    void setPictureBaseName(const std::string&) override {}
    void clearMissingFonts() override {}
    std::string missingFonts() const override { return {}; }
    void setThreadShare(ThreadShare* share) override { share_ = share; }
    ThreadShare* share_ = nullptr;
  };
  constexpr std::size_t kDrawings = 6;
  std::vector<std::size_t> shares(kDrawings, 0);
  // A drawing ends only once those started before it have read their shares, so that the last
  // one, whose start ends the expectation, starts after all of them: on a loaded machine a worker
  // could be held between starting a drawing and reading its share while the other ran through
  // the rest.
  std::mutex sharesMutex;
  std::condition_variable sharesRead;
  std::vector<bool> read(kDrawings, false);
  {
    BatchWorkers workers(
        std::make_unique<ShareReader>(), 2, [] { return std::make_unique<ShareReader>(); },
        {0, 1, 2, 3, 4, 5}, nullptr,
        [&](DrawingConverter& converter, std::size_t index) {
          const std::size_t share =
              static_cast<ShareReader&>(converter).share_->threadsForOneConversion();
          std::unique_lock lock(sharesMutex);
          shares[index] = share;
          read[index] = true;
          sharesRead.notify_all();
          sharesRead.wait(lock, [&] {
            return std::all_of(read.begin(), read.begin() + index, [](bool r) { return r; });
          });
          return DrawingOutcome{};
        });
    for (std::size_t index = 0; index < kDrawings; ++index) ASSERT_TRUE(workers.take(index));
  }
  // Two conversions under way share the cores, the first of them having what is left over
  // (on an odd number of cores, one more). The last drawing may find the other worker done: it
  // then has every core.
  const std::size_t even = std::min<std::size_t>(cores / 2, 8);
  const std::size_t first = std::min<std::size_t>(cores - cores / 2, 8);
  for (std::size_t index = 0; index + 1 < kDrawings; ++index)
    EXPECT_TRUE(shares[index] == even || shares[index] == first)
        << "drawing " << index << ": " << shares[index] << " threads";
}

TEST(ParallelBatch, DrawingsStartMostWorkFirstAndEqualOnesInTheirOrder) {
  kxtest::TempDir dir;
  const struct {
    const char* name;
    std::size_t bytes;  // 0: no such file
  } files[] = {{"small.dxf", 1},  {"large.dxf", 30}, {"missing.dwg", 0}, {"middle.dxf", 10},
               {"twin.dxf", 10},  {"packed.dwg", 8}, {"PACKED.DWG", 12}, {"three.dxf", 24}};
  std::vector<std::string> paths;
  for (const auto& file : files) {
    paths.push_back(dir.str() + "/" + file.name);
    if (file.bytes > 0) dir.write(file.name, std::string(file.bytes, 'x'));
  }
  // A DWG file's bytes count three times: 12 of them before 30 of a DXF, 8 of them as 24.
  EXPECT_EQ(mostWorkFirst(paths), (std::vector<std::size_t>{6, 1, 5, 7, 3, 4, 0, 2}));
  EXPECT_TRUE(mostWorkFirst({}).empty());
}

// Text measures are kept by the address of their drawing's database, which a later drawing may
// be given again: each drawing's conversion starts without those of the drawings its thread
// converted before.
TEST(ParallelBatch, EachDrawingStartsWithoutTheTextMeasuresOfEarlierOnes) {
  class MeasuringConverter : public SlowConverter {
   public:
    using SlowConverter::SlowConverter;
    bool convertFile(const std::string&, std::string& outputName) override {
      const OdGiConversion conversion;  // as every conversion holds one
      OdGiTextStyle style;
      style.assignFontFileName(OdString(u"txt.shx"));
      const TextExtentsKey key(style, u"same text", -1, 0);
      TextExtents extents;
      foundEarlier.push_back(odLookupTextExtents(key, extents));
      odStoreTextExtents(key, extents);
      outputName += ".gif";
      return true;
    }
    std::vector<bool> foundEarlier;
  };
  MeasuringConverter converter(std::make_shared<SlowConverter::Shared>());
  for (const char* drawing : {"/drawings/a.dwg", "/drawings/b.dwg"})
    EXPECT_TRUE(convertDrawing(converter, drawing, "a", "/pictures/a").converted);
  EXPECT_EQ(converter.foundEarlier, (std::vector<bool>{false, false}));
}

// Every drawing of a parallel batch, the first included, runs while the kernel counts more than
// one thread (its layers take their locks), each on a thread with a text cache of its own; once
// the batch is over the count is back to the main thread alone.
TEST(ParallelBatch, EveryDrawingRunsWhileTheKernelCountsItsThreads) {
  const unsigned before = odThreadsCounter().count();
  std::mutex mutex;
  std::vector<unsigned> counts;
  {
    const auto make = [] {
      return std::make_unique<SlowConverter>(std::make_shared<SlowConverter::Shared>());
    };
    BatchWorkers workers(make(), 3, make, {0, 1, 2, 3, 4, 5}, nullptr,
                         [&](DrawingConverter&, std::size_t) {
                           std::lock_guard lock(mutex);
                           counts.push_back(odThreadsCounter().count());
                           return DrawingOutcome{};
                         });
    for (std::size_t index = 0; index < 6; ++index) EXPECT_TRUE(workers.take(index).has_value());
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const unsigned count : counts) EXPECT_GE(count, 2u);
  EXPECT_EQ(odThreadsCounter().count(), before);
}

// The first drawing to start (the largest) is under way before the other workers' converters
// are made: the batch waits for that drawing, and making the others need not delay it. A
// converter made without it would wait here for as long as the test allows.
TEST(ParallelBatch, TheFirstDrawingStartsBeforeTheOtherConvertersAreMade) {
  std::mutex mutex;
  std::condition_variable firstStarted;
  bool started = false;
  std::vector<bool> startedBeforeMade;
  const auto make = [&] {
    std::unique_lock lock(mutex);
    startedBeforeMade.push_back(
        firstStarted.wait_for(lock, std::chrono::seconds(20), [&] { return started; }));
    return std::make_unique<SlowConverter>(std::make_shared<SlowConverter::Shared>());
  };
  BatchWorkers workers(std::make_unique<SlowConverter>(std::make_shared<SlowConverter::Shared>()),
                       3, make, {2, 0, 1}, nullptr, [&](DrawingConverter&, std::size_t index) {
                         if (index == 2) {
                           std::lock_guard lock(mutex);
                           started = true;
                           firstStarted.notify_all();
                         }
                         return DrawingOutcome{};
                       });
  for (std::size_t index = 0; index < 3; ++index) EXPECT_TRUE(workers.take(index).has_value());
  EXPECT_EQ(startedBeforeMade, (std::vector<bool>{true, true}));
}

// The workers of a batch after which the process ends wait for that end once no drawing is
// left, rather than end their threads one by one while the last drawings convert; either way
// every thread has ended once the workers are gone.
TEST(ParallelBatch, IdleWorkersWaitForTheProcessEndWhenAsked) {
  static std::atomic<int> made{0};
  static std::atomic<int> ended{0};
  // Made by a worker's first drawing, taken apart as its thread ends.
  struct ThreadEndMarker {
    ThreadEndMarker() { ++made; }
    ~ThreadEndMarker() { ++ended; }
  };
  for (const auto whenIdle :
       {BatchWorkers::WhenIdle::kEndThread, BatchWorkers::WhenIdle::kWaitForProcessEnd}) {
    made = 0;
    ended = 0;
    const auto make = [] {
      return std::make_unique<SlowConverter>(std::make_shared<SlowConverter::Shared>());
    };
    {
      BatchWorkers workers(
          make(), 3, make, {0, 1, 2, 3, 4, 5}, nullptr,
          [](DrawingConverter&, std::size_t) {
            thread_local ThreadEndMarker marker;
            return DrawingOutcome{};
          },
          whenIdle);
      for (std::size_t index = 0; index < 6; ++index) ASSERT_TRUE(workers.take(index));
      const auto deadline =
          std::chrono::steady_clock::now() + (whenIdle == BatchWorkers::WhenIdle::kEndThread
                                                  ? std::chrono::milliseconds(20000)
                                                  : std::chrono::milliseconds(200));
      while (ended < made && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (whenIdle == BatchWorkers::WhenIdle::kEndThread)
        EXPECT_EQ(ended.load(), made.load()) << "the idle workers' threads end by themselves";
      else
        EXPECT_EQ(ended.load(), 0) << "the idle workers wait for the end";
    }
    EXPECT_GE(made.load(), 1);
    EXPECT_EQ(ended.load(), made.load());
  }
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real program on a small folder: drawings that convert, one with a font it lacks, one
// that fails, two of one name; every picture and both streams the same byte for byte with one
// worker and with four, but for the times.
TEST(ParallelBatchProgram, FourWorkersWriteWhatOneWrites) {
  kxtest::TempDir dir;
  const fs::path drawings = dir.path() / "drawings";
  fs::create_directories(drawings / "more");
  for (const fs::path& file : fs::directory_iterator(KX_TEST_DATA_DIR))
    if (file.extension() == ".dxf") fs::copy_file(file, drawings / file.filename());
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", drawings / "sample.dxf");
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", drawings / "more" / "hatches.dxf");
  dir.write("drawings/broken.dxf", "no drawing here\n");
  dir.write("png.kxc",
            "Begin InPutPage\nSubFolder :1\nDWG :1\nDXF :1\nEnd InPutPage\n"
            "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :300\n"
            "OutPixHeight :200\nEnd OutputFormatSetPage\n");
  const auto run = [&](const std::string& jobs) {
    kxtest::ProgramRun result =
        kxtest::runProgram("/D drawings /O out /C png.kxc", dir.str(), "KESTRIX_JOBS=" + jobs);
    fs::rename(dir.path() / "out", dir.path() / ("out" + jobs));
    const std::regex times(R"(\d+\.\d\d s)");
    result.output = std::regex_replace(result.output, times, "T");
    result.errors = std::regex_replace(result.errors, times, "T");
    return result;
  };
  const kxtest::ProgramRun serial = run("1");
  const kxtest::ProgramRun parallel = run("4");
  EXPECT_EQ(serial.exitStatus, 1) << serial.errors;  // broken.dxf fails
  EXPECT_EQ(parallel.exitStatus, serial.exitStatus);
  EXPECT_EQ(parallel.output, serial.output);
  EXPECT_EQ(parallel.errors, serial.errors);
  EXPECT_NE(serial.output.find("Can not find font"), std::string::npos) << serial.output;
  EXPECT_NE(serial.output.find("hatches_dxf"), std::string::npos) << serial.output;
  std::size_t pictures = 0;
  for (const fs::path& picture : fs::directory_iterator(dir.path() / "out1")) {
    ++pictures;
    EXPECT_EQ(fileText(dir.path() / "out4" / picture.filename()), fileText(picture))
        << picture.filename();
  }
  EXPECT_EQ(pictures, static_cast<std::size_t>(std::distance(
                          fs::directory_iterator(dir.path() / "out4"), fs::directory_iterator())));
  EXPECT_GE(pictures, 7u);
}

// Both streams into one file, as a shell's 2>&1 gives them: each drawing's log lines, its
// failure lines and its line of the batch come in the batch's order, whatever is held in a
// stream's buffer meanwhile, with one worker and with four.
TEST(ParallelBatchProgram, BothStreamsInOneFileKeepTheirOrder) {
  kxtest::TempDir dir;
  fs::create_directories(dir.path() / "in");
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "in" / "a.dxf");
  dir.write("in/b.dxf", "no drawing here\n");
  fs::copy_file(KX_EXAMPLES_DIR "/sample.dxf", dir.path() / "in" / "c.dxf");
  dir.write("png.kxc",
            "Begin InPutPage\nDXF :1\nEnd InPutPage\nBegin OutputFormatSetPage\nOutputType :3\n"
            "OutPutPx :1\nOutPixWidth :120\nOutPixHeight :80\nEnd OutputFormatSetPage\n");
  for (const std::string jobs : {"1", "4"}) {
    SCOPED_TRACE(jobs + " workers");
    const std::string command = "cd '" + dir.str() + "' && KESTRIX_JOBS=" + jobs + " '" +
                                KX_KESTRIX_PROGRAM "' /D in /O out /C png.kxc 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string both;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      both.append(buffer, n);
    ::pclose(pipe);
    std::size_t at = 0;
    for (const std::string line :
         {"Convert file in/a.dxf => ...", " \tconverted in ", "[1/3] in/a.dxf: converted",
          "Convert file in/b.dxf => ...", "Convert file in/b.dxf failed!", " \tfailed in ",
          "[2/3] in/b.dxf: failed", "Convert file in/c.dxf => ...", "[3/3] in/c.dxf: converted",
          "Summary: 2 converted, 0 converted with omissions, 0 empty, 1 failed\n",
          "Summary: 2 converted"}) {
      const std::size_t found = both.find(line, at);
      ASSERT_NE(found, std::string::npos) << "\"" << line << "\" after " << at << " in\n" << both;
      at = found + line.size();
    }
  }
}

}  // namespace
