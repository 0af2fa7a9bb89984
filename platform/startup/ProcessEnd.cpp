/*
 * Tells whether the process takes itself apart at its end, and ends it at once.
 */
#include "platform/startup/ProcessEnd.h"
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include "platform/startup/OdHugePagesChoice.h"
#include "platform/startup/OdStartupSwitch.h"

bool odTearsDownAtExit() {
#ifdef KESTRIX_SANITIZE
  return true;
#else
  return !odStartupPieceOn(kOdQuickExit);
#endif
}

void endProcessNow(int status) {
  std::cout.flush();
  std::cerr.flush();
  // Null flushes every open C output stream, which _Exit may leave unwritten.
  std::fflush(nullptr);
  odNoteRunEnded();
  std::_Exit(status);
}
