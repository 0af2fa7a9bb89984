#include "platform/startup/OdHugePagesChoice.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "platform/startup/OdStartupSwitch.h"

namespace {

// Memory a run frees is taken to be warm for this share of the system's delay, which counts
// from when the memory was freed to when it is given back at the earliest.
constexpr double kWarmShareOfDelay = 0.75;

// The system's delay before it gives free memory back, in seconds; negative when it gives none
// back (no free page reporting).
double memoryReturnDelaySeconds() {
  const int file = ::open("/sys/module/page_reporting/parameters/page_reporting_delay_ms",
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return -1.0;
  char text[32] = {};
  const ssize_t got = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return -1.0;
  char* end = nullptr;
  const long milliseconds = std::strtol(text, &end, 10);
  if (end == text || milliseconds < 0) return -1.0;
  return double(milliseconds) / 1000.0;
}

// Written into a buffer of the caller's: the choice is made before any static object of the
// program is, and before the general heap hands out memory.
bool runEndNotePath(char* path, std::size_t size) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  int written = 0;
  if (cache && cache[0] == '/') {
    written = std::snprintf(path, size, "%s/kestrix/last-run", cache);
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return false;
    written = std::snprintf(path, size, "%s/.cache/kestrix/last-run", home);
  }
  return written > 0 && std::size_t(written) < size;
}

double secondsSinceLastRun() {
  char path[4096];
  if (!runEndNotePath(path, sizeof path)) return -1.0;
  struct stat note {};
  if (::stat(path, &note) != 0 || !S_ISREG(note.st_mode)) return -1.0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return double(now.tv_sec - note.st_mtim.tv_sec) +
         double(now.tv_nsec - note.st_mtim.tv_nsec) / 1e9;
}

int decideOnce() {
#if KX_HUGE_PAGES
  // A plain start reads no note and asks for none.
  if (!odStartupPieceOn(kOdHugePages)) return 0;
  return odHugePagesWorthAskingAfter(secondsSinceLastRun(), memoryReturnDelaySeconds()) ? 1 : 0;
#else
  return 0;
#endif
}

}  // namespace

bool odHugePagesWorthAskingAfter(double secondsSinceLastRun, double returnDelaySeconds) {
  if (returnDelaySeconds < 0.0) return true;
  // A note from the future (a clock set back) tells nothing.
  return secondsSinceLastRun >= 0.0 && secondsSinceLastRun < kWarmShareOfDelay * returnDelaySeconds;
}

std::string odRunEndNotePath() {
  char path[4096];
  return runEndNotePath(path, sizeof path) ? std::string(path) : std::string();
}

extern "C" int odHugePagesWorthAsking(void) {
  static const int worth = decideOnce();
  return worth;
}

// The program's own file defines it where its heap is mimalloc in huge pages; elsewhere
// nothing is to be done.
extern "C" __attribute__((weak)) void odLaterThreadsCommitFirstSpansAsTouched(void) {}

extern "C" void odNoteRunEnded(void) {
  if (!odStartupPieceOn(kOdHugePages)) return;
  char path[4096];
  if (!runEndNotePath(path, sizeof path)) return;
  // The note is only its time of change: made where missing (its folder too), never followed
  // through a link.
  int file = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (file < 0) {
    char folder[sizeof path];
    std::strcpy(folder, path);  // shorter than the buffer: runEndNotePath checked
    char* slash = std::strrchr(folder, '/');
    if (!slash) return;
    *slash = '\0';
    if (::mkdir(folder, 0700) != 0) return;
    file = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (file < 0) return;
  }
  struct stat note {};
  if (::fstat(file, &note) == 0 && S_ISREG(note.st_mode)) (void)::futimens(file, nullptr);
  ::close(file);
}
