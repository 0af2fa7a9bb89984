/*
 * Loads real shared libraries by name and checks that a lookup either fills a typed function
 * pointer or leaves it null and adds to the failure text. An empty text means that nothing has
 * failed so far. The table loader builds on this: a callback resolves the members, and the table
 * is handed out only if the text stayed empty.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "platform/startup/OdSystemLibrary.h"

namespace {

TEST(SystemLibraryTest, ResolvesTheFunctionsOfALibraryAndOfTheLibrariesItNeeds) {
  OdSystemLibrary library("libstdc++.so.6", "the C++ library");
  // strlen is the C library's, which libstdc++ needs.
  std::size_t (*length)(const char*) = nullptr;
  library.resolve("strlen", length);
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("kestrix"), 7u);
  EXPECT_EQ(library.failure(), "");
}

TEST(SystemLibraryTest, NamesWhatIsMissing) {
  OdSystemLibrary absent("libkestrix-no-such-library.so.1", "the test library");
  void (*function)() = nullptr;
  // A library that did not load can still be asked: the pointer stays null and the load failure is
  // kept for later.
  absent.resolve("anything", function);
  EXPECT_EQ(function, nullptr);
  EXPECT_EQ(absent.failure().rfind("cannot load the test library (", 0), 0u) << absent.failure();
  EXPECT_NE(absent.failure().find("libkestrix-no-such-library.so.1"), std::string::npos);

  OdSystemLibrary partial("libstdc++.so.6", "the C++ library");
  void (*first)() = nullptr;
  void (*second)() = nullptr;
  void (*found)() = nullptr;
  partial.resolve("kestrixNoSuchFunction", first);
  // A miss does not stop later lookups, and the missing names are gathered in the order they were
  // asked for.
  partial.resolve("strlen", found);
  partial.resolve("kestrixNoOtherFunction", second);
  EXPECT_NE(found, nullptr);
  EXPECT_EQ(partial.failure(),
            "the C++ library libstdc++.so.6 lacks kestrixNoSuchFunction, kestrixNoOtherFunction");
}

}  // namespace

namespace {

struct LengthApi {
  std::size_t (*length)(const char*) = nullptr;
  void (*absent)() = nullptr;
};

}  // namespace

TEST(SystemLibraryTest, ATableIsMadeByItsResolverWithTheLibrarysFailure) {
  const OdLoadedLibraryApi<LengthApi> found = odLoadLibraryApi<LengthApi>(
      "libstdc++.so.6", "the C++ library",
      [](OdSystemLibrary& library, LengthApi& api) { library.resolve("strlen", api.length); });
  ASSERT_NE(found.usable(), nullptr) << found.failure;
  EXPECT_EQ(found.usable()->length("plain"), 5u);

  // One missing function withholds the whole table, even though length was found.
  const OdLoadedLibraryApi<LengthApi> lacking = odLoadLibraryApi<LengthApi>(
      "libstdc++.so.6", "the C++ library", [](OdSystemLibrary& library, LengthApi& api) {
        library.resolve("strlen", api.length);
        library.resolve("kestrixNoSuchFunction", api.absent);
      });
  EXPECT_EQ(lacking.usable(), nullptr);
  EXPECT_EQ(lacking.failure, "the C++ library libstdc++.so.6 lacks kestrixNoSuchFunction");
}
