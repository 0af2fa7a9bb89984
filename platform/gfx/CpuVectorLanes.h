// Whether the processor running the program has 256-bit integer lanes (AVX2). The picture save
// walks every byte of a picture several times; where the lanes are there, those walks take
// half the instructions. The program is built for any x86-64, so the choice is made at run time.
#pragma once

// A function compiled twice, its 256-bit version chosen by the loader where the processor has
// the lanes. Not under the thread sanitizer: the loader asks a clone's resolver before the
// sanitizer's run-time has started, and the instrumented resolver crashes the program at once.
#if defined(__SANITIZE_THREAD__)
#define KX_CLONED_FOR_AVX2
#else
#define KX_CLONED_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#endif

namespace kx::gfx {

inline bool cpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace kx::gfx
