// How the program ends. A process about to end leaves its memory to the system instead of
// taking its objects apart one by one (for a big drawing that teardown is a good part of the
// run), except in sanitizer builds (KESTRIX_SANITIZE), whose leak checks must see everything
// freed.
#pragma once

#ifdef KESTRIX_SANITIZE
inline constexpr bool kTearDownAtExit = true;
#else
inline constexpr bool kTearDownAtExit = false;
#endif

// Ends the process at once with the status, after flushing standard output and standard error
// (the C++ streams and the C ones): no destructors, no exit handlers.
[[noreturn]] void endProcessNow(int status);
