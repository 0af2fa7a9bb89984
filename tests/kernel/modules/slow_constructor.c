/* A library whose constructor runs, inside the dynamic loader and holding its lock, until the
   test says so: it writes a byte to the descriptor KX_TEST_ENTERED_FD names, then waits for a
   byte on KX_TEST_LEAVE_FD. Without them it does nothing. */
#include <stdlib.h>
#include <unistd.h>

static int descriptor(const char* name) {
  const char* text = getenv(name);
  return text != NULL ? atoi(text) : -1;
}

__attribute__((constructor)) static void holdTheLoader(void) {
  const int entered = descriptor("KX_TEST_ENTERED_FD");
  const int leave = descriptor("KX_TEST_LEAVE_FD");
  if (entered < 0 || leave < 0) return;
  char byte = 1;
  if (write(entered, &byte, 1) != 1) return;
  if (read(leave, &byte, 1) < 0) return;
}
