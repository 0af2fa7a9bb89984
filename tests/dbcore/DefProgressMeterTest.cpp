// The do-nothing progress meter stands in wherever a meter must be handed on.
#include <gtest/gtest.h>
#include "db/core/database/DefProgressMeter.h"

TEST(DefProgressMeterTest, RunsAWholeTaskThroughTheHostInterface) {
  DefProgressMeter quiet;
  OdDbHostAppProgressMeter& meter = quiet;
  meter.start(OdString(u"Loading"));
  meter.setLimit(3);
  for (int step = 0; step < 5; ++step) meter.advance();  // past the limit as well
  meter.stop();
  SUCCEED();
}
