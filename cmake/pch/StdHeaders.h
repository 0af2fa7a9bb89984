// The standard headers nearly every file includes, compiled once per build as a precompiled
// header (cmake/Kestrix.cmake). Parsing them was most of the time of compiling a typical file.
// Every file still includes what it uses: a build without precompiled headers
// (-DKESTRIX_PCH=OFF) must compile too.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
