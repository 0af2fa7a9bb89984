#include <dlfcn.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel/OdRxClassKept.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {

// What the values of the test threads did, in order.
std::vector<std::string>& events() {
  static std::vector<std::string> happened;
  return happened;
}

struct Noted {
  std::string name;
  Noted() = default;
  ~Noted() {
    if (!name.empty()) events().push_back("destroyed " + name);
  }
};

struct First : Noted {};
struct Second : Noted {};
thread_local OdThreadLocal<First> t_first;
thread_local OdThreadLocal<Second> t_second;

// Uses the first value as it is destroyed, after the first is gone already.
struct LateUser : Noted {
  ~LateUser() { t_first.get().name = "first again"; }
};
thread_local OdThreadLocal<LateUser> t_lateUser;

TEST(ThreadLocalTest, EachThreadHasItsOwnValueMadeAtFirstUse) {
  First& mine = t_first.get();
  EXPECT_EQ(&mine, &t_first.get());
  mine.name.clear();
  const First* theirs = nullptr;
  bool madeBeforeUse = true;
  std::thread([&] {
    madeBeforeUse = t_first.ifMade() != nullptr;
    theirs = &t_first.get();
    EXPECT_EQ(theirs, t_first.ifMade());
  }).join();
  EXPECT_FALSE(madeBeforeUse);
  EXPECT_NE(theirs, &mine);
  EXPECT_EQ(&mine, t_first.ifMade());
}

TEST(ThreadLocalTest, ValuesGoWithTheirThreadLastMadeFirst) {
  events().clear();
  std::thread([] {
    t_second.get().name = "second";
    t_first.get().name = "first";
    events().push_back("thread ends");
  }).join();
  EXPECT_EQ(events(),
            (std::vector<std::string>{"thread ends", "destroyed first", "destroyed second"}));
}

TEST(ThreadLocalTest, AValueMadeAgainWhileTheThreadEndsIsDestroyedToo) {
  events().clear();
  std::thread([] {
    t_lateUser.get().name = "late user";
    t_first.get().name = "first";
  }).join();
  EXPECT_EQ(events(), (std::vector<std::string>{"destroyed first", "destroyed late user",
                                                "destroyed first again"}));
}

// The point of it: a thread's first value is made while another thread holds the loader's lock
// (a library being opened), where a thread_local object with a destructor waits for that lock.
// So is the first of a thread's kept class lookups, which a batch's workers make in their reads
// while the batch's thread opens the libraries the drawings share.
TEST(ThreadLocalTest, AThreadsFirstValueIsMadeWhileALibraryIsBeingOpened) {
  const struct {
    const char* what;
    void (*firstUse)();
  } cases[] = {
      {"a value", [] { t_second.get().name.clear(); }},
      {"a kept class lookup", [] { (void)odrxFindClassKept(u"AcDbNoClassOfThisName"); }},
  };
  for (const auto& c : cases) {
    int entered[2], leave[2];
    ASSERT_EQ(::pipe(entered), 0);
    ASSERT_EQ(::pipe(leave), 0);
    ::setenv("KX_TEST_ENTERED_FD", std::to_string(entered[1]).c_str(), 1);
    ::setenv("KX_TEST_LEAVE_FD", std::to_string(leave[0]).c_str(), 1);
    std::thread opener([] {
      if (void* library = ::dlopen(KX_SLOW_CONSTRUCTOR_LIBRARY, RTLD_NOW)) ::dlclose(library);
    });
    char byte = 0;
    pollfd ready{entered[0], POLLIN, 0};
    ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the library's constructor never ran";
    ASSERT_EQ(::read(entered[0], &byte, 1), 1);
    // The loader's lock is held now, until a byte is written to `leave`.
    std::packaged_task<void()> firstUse(c.firstUse);
    std::future<void> made = firstUse.get_future();
    std::thread user(std::move(firstUse));
    const bool inTime = made.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ASSERT_EQ(::write(leave[1], &byte, 1), 1);
    user.join();
    opener.join();
    ::unsetenv("KX_TEST_ENTERED_FD");
    ::unsetenv("KX_TEST_LEAVE_FD");
    for (const int end : {entered[0], entered[1], leave[0], leave[1]}) ::close(end);
    EXPECT_TRUE(inTime) << c.what << " waited for the library to be opened";
  }
}

}  // namespace
