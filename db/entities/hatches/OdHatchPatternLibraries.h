// The two standard pattern libraries built in, so that predefined hatches draw without the
// pattern files installed.
#pragma once

#include <string_view>

// The imperial library, in the text form of a pattern file.
std::string_view odBuiltInImperialPatterns();
// The metric library: the imperial patterns with lengths in millimetres plus the JIS patterns.
std::string_view odBuiltInMetricPatterns();
