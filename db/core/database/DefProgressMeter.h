// The progress meter for callers that must hand one on but show no progress.
#pragma once

#include "db/core/database/OdDbHostAppServices.h"

class DefProgressMeter : public OdDbHostAppProgressMeter {
 public:
  void start(const OdString& /*displayText*/ = OdString()) override {}
  void stop() override {}
  void advance() override {}
  void setLimit(int /*max*/) override {}
};
