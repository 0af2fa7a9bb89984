#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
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

}  // namespace
