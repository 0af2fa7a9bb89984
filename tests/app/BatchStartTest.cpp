// A folder batch's start: the workers' threads made ahead while the program starts, and the
// drawings started before the batch has named their pictures.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include "app/BatchThreadsAhead.h"
#include "app/BatchWorkers.h"
#include "tests/app/AppTestSupport.h"

namespace {

// A thread of the set running `work`, waited for while the set's maker is still making them
// (a thread of its own makes them): not joinable when none came within two seconds.
std::thread threadAhead(BatchThreadsAhead& ahead, const std::function<void()>& work) {
  for (int tries = 0; tries < 2000; ++tries) {
    std::thread thread = ahead.start(work);
    if (thread.joinable()) return thread;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return {};
}

TEST(BatchThreadsAhead, EachThreadMadeRunsOneWorkThenNoneIsLeft) {
  std::mutex lock;
  std::multiset<std::thread::id> ran;
  const auto work = [&] {
    const std::lock_guard guard(lock);
    ran.insert(std::this_thread::get_id());
  };
  BatchThreadsAhead ahead(3);
  std::vector<std::thread> taken;
  for (int k = 0; k < 3; ++k) {
    taken.push_back(threadAhead(ahead, work));
    ASSERT_TRUE(taken.back().joinable()) << "thread " << k << " was not made ahead";
  }
  for (std::thread& thread : taken) thread.join();
  EXPECT_FALSE(ahead.start(work).joinable()) << "the caller makes its own once none is left";
  EXPECT_EQ(ran.size(), 3u);
  EXPECT_EQ(std::set<std::thread::id>(ran.begin(), ran.end()).size(), 3u);
  EXPECT_EQ(ran.count(std::this_thread::get_id()), 0u);
}

TEST(BatchThreadsAhead, ThreadsNeverTakenEndWithTheSet) {
  // Whether the maker is still making them or they are parked, the set ends them.
  { BatchThreadsAhead ahead(8); }
  BatchThreadsAhead ahead(4);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A converter that says whether it was handed its names before it started or while it read.
class LateNamesConverter : public kxtest::FakeConverter {
 public:
  explicit LateNamesConverter(bool readsBeforeNames) : readsBeforeNames_(readsBeforeNames) {}
  bool takesLateNames(const LateNames& names) override {
    late_ = names;
    return readsBeforeNames_;
  }
  bool convertFile(const std::string& inputPath, std::string& outputName) override {
    if (failing.count(inputPath)) return false;  // before it reads, let alone needs its names
    startedBeforeNames = late_.given != nullptr && !late_.given->try_wait();
    if (readsBeforeNames_) {
      // Read, then wait for the names, as the real converter does.
      late_.given->wait();
      pictureBase = *late_.pictureBase;
    }
    return kxtest::FakeConverter::convertFile(inputPath, outputName);
  }
  bool startedBeforeNames = false;

 private:
  bool readsBeforeNames_;
  LateNames late_;
};

// Converts `input` while another thread gives its names (`base`, written to /out) a little
// after the conversion starts, as the batch names its drawings while the first are read.
DrawingOutcome convertNamedLater(LateNamesConverter& converter, const std::string& input,
                                 const std::string& base, const std::set<std::string>& bases) {
  std::latch given(1);
  std::string givenBase;
  std::string outputName;
  std::thread naming([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    givenBase = base;
    outputName = "/out/" + base;
    given.count_down();
  });
  const bool whole = true;
  const DrawingOutcome outcome = convertDrawingNamedLate(
      converter, input, LateNames{&given, &whole, &givenBase, &bases}, outputName);
  naming.join();
  return outcome;
}

// The drawing starts at once; its names, given a little later, are those it writes and logs.
TEST(BatchNamesLate, AConverterThatCanReadFirstStartsBeforeItsNames) {
  for (const bool readsFirst : {true, false}) {
    SCOPED_TRACE(readsFirst ? "reads before its names" : "waits for its names first");
    LateNamesConverter converter(readsFirst);
    const DrawingOutcome outcome =
        convertNamedLater(converter, "/in/plan.dxf", "plan_dxf", {"plan_dxf"});
    EXPECT_EQ(converter.startedBeforeNames, readsFirst);
    EXPECT_TRUE(outcome.converted);
    EXPECT_EQ(outcome.outputName, "/out/plan_dxf.gif");
    ASSERT_EQ(outcome.pictures.size(), 1u);
    EXPECT_EQ(outcome.pictures.front().file, "/out/plan_dxf.gif");
    EXPECT_EQ(converter.pictureBase, "plan_dxf");
    ASSERT_EQ(converter.calls.size(), 1u);
    EXPECT_EQ(converter.calls.front().second, "/out/plan_dxf");
  }
}

// A drawing that fails before it needed its names still waits for them: its outcome names
// the picture it would have written, as it does when the names come first.
TEST(BatchNamesLate, ADrawingThatFailsEarlyWaitsForItsNames) {
  LateNamesConverter converter(true);
  converter.failing.insert("/in/broken.dxf");
  const DrawingOutcome outcome = convertNamedLater(converter, "/in/broken.dxf", "broken", {});
  EXPECT_FALSE(outcome.converted);
  EXPECT_EQ(outcome.reason, "fake failure");
  EXPECT_EQ(outcome.outputName, "/out/broken");
}

// A batch that could not name every picture (it ran out of memory meanwhile) fails the drawings
// waiting for their names: none is written under a name it was never given.
TEST(BatchNamesLate, NamesNotWholeFailTheDrawing) {
  LateNamesConverter converter(false);
  std::latch given(1);
  const bool whole = false;
  const std::string base;
  std::string outputName;
  const std::set<std::string> bases;
  given.count_down();
  const DrawingOutcome outcome = convertDrawingNamedLate(
      converter, "/in/plan.dxf", LateNames{&given, &whole, &base, &bases}, outputName);
  EXPECT_FALSE(outcome.converted);
  EXPECT_EQ(outcome.reason, "the batch could not name the drawing's pictures");
  EXPECT_TRUE(converter.calls.empty());
}

}  // namespace
