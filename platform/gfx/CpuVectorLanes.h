// Whether the processor running the program has 256-bit integer lanes (AVX2). The picture save
// walks every byte of a picture several times; where the lanes are there, those walks take
// half the instructions. The program is built for any x86-64, so the choice is made at run time.
#pragma once

namespace kx::gfx {

inline bool cpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace kx::gfx
