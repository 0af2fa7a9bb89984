/*
 * Flushes buffered output before std::_Exit, which need not write it out itself.
 */
#include "app/ProcessEnd.h"
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include "platform/kernel/OdHugePagesChoice.h"

void endProcessNow(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  odNoteRunEnded();
  std::_Exit(status);
}
