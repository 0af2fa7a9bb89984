// The start-up switch: which pieces a value of KESTRIX_PLAIN_START turns off.
#include <gtest/gtest.h>
#include "platform/startup/OdStartupSwitch.h"

TEST(StartupSwitch, AValueTurnsOffTheNamedPiecesOrAll) {
  constexpr int kAll = kOdKeptFontAnswers | kOdHugePages | kOdLazyLibraries | kOdQuickExit;
  const struct {
    const char* value;
    int off;
  } cases[] = {
      {nullptr, 0},
      {"", 0},
      {"0", 0},
      {"1", kAll},
      {"yes", kAll},
      {"huge-pages", kOdHugePages},
      {"kept-font-answers,quick-exit", kOdKeptFontAnswers | kOdQuickExit},
      {"lazy-libraries,lazy-libraries", kOdLazyLibraries},
      // A word that names no piece is never taken for fewer pieces than asked.
      {"huge-pages,hugepages", kAll},
      {"huge-pages,", kAll},
      {"Huge-Pages", kAll},
  };
  for (const auto& c : cases)
    EXPECT_EQ(odStartupPiecesOffBy(c.value), c.off) << (c.value ? c.value : "(unset)");
}
