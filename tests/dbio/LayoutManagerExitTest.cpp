// The end of a process that made the shared layout manager during its work.
#include <gtest/gtest.h>
#include <cstdlib>
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "tests/support/QuietDatabaseHost.h"

// The manager is first made after the host registered its exit handler that stops the modules
// (as a conversion makes it): it must still be there when that handler's uninit releases it,
// and the process ends cleanly (under the sanitizers a second release of freed memory fails it).
TEST(LayoutManagerExit, AManagerMadeAfterTheHostStartedIsReleasedOnceAtExit) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        kxsupport::host();
        if (!odDbLayoutManager()) std::abort();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}
