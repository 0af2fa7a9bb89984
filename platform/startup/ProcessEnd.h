// How the program ends. A process about to end leaves its memory to the system instead of
// taking its objects apart one by one (for a big drawing that teardown is a good part of the
// run), except in sanitizer builds (KESTRIX_SANITIZE), whose leak checks must see everything
// freed, and with the piece "quick-exit" of the start-up switch off (OdStartupSwitch.h).
#pragma once

// Whether this process takes everything apart before it ends rather than ending at once.
bool odTearsDownAtExit();

// Ends the process at once with the status, after flushing standard output and standard error
// (the C++ streams and the C ones) and noting the run's end (OdHugePagesChoice.h): no
// destructors, no exit handlers.
[[noreturn]] void endProcessNow(int status);
