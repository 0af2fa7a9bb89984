// The test programs' precompiled header: the standard headers and the test framework, whose
// headers take longer to parse than most test files take to compile.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "cmake/pch/StdHeaders.h"
