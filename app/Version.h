#pragma once

namespace kx {

// The program's version, as "major.minor.patch".
const char* programVersion();

}  // namespace kx
