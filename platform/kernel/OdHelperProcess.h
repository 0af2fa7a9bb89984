// Helper processes: this program started again (/proc/self/exe, so a test or fuzzer that links
// a library serves as its own helper) in a mode no user switch reaches, for work on a
// stranger's bytes by code that can crash, hang or allocate without bound (the PDF renderer, the
// picture library's readers). The helper's mode is entered before main: a library that starts
// helpers puts an entry in .init_array (OD_STARTUP_ENTRY, platform/startup/OdStartupEntry.h)
// that calls odInHelperMode() and, in its mode, runs the work and ends with _exit. A fault there
// ends the helper alone; the program waits for it on the wall clock and kills it when the time
// is up, and the helper bounds its own processor time and address space (odLimitHelper). A
// helper never outlives the program: it is killed when the thread that started it ends, however
// the program ends (SIGKILL too), so a helper is kept and used only by the thread that started
// it.
#pragma once

#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The exit status of a helper whose memory ran out (the new handler odLimitHelper sets).
inline constexpr int kOdHelperOutOfMemory = 3;

// A descriptor of the caller's (`from`) that the helper has as `as`.
struct OdHelperDescriptor {
  int from;
  int as;
};

enum class OdHelperEnd {
  kDone,       // exited with status 0
  kTooCostly,  // ran out of its processor time or memory, or was killed when its time was up
  kFailed,     // exited with another status, or could not be started
  kCrashed,    // ended by a fault (any other signal)
};

struct OdHelperEnding {
  OdHelperEnd end = OdHelperEnd::kFailed;
  int signal = 0;  // the signal that ended it, when one did
};

class OdHelperProcess {
 public:
  OdHelperProcess() = default;
  // Starts the helper with the arguments {`name`, `modeSwitch`, `arguments`...}, the environment
  // of this process and `descriptors`, none of this process's other descriptors (standard input
  // and output, when not given, and standard error on /dev/null: what a damaged file makes a
  // library say would bypass the drawing's own console lines), no signal blocked and SIGXCPU and
  // SIGPIPE at their defaults whatever this thread blocks or the program ignores: its limits
  // must end it.
  // started() is false when it cannot be started.
  OdHelperProcess(const char* name, const char* modeSwitch,
                  const std::vector<std::string>& arguments,
                  std::span<const OdHelperDescriptor> descriptors);
  ~OdHelperProcess() { stop(); }
  OdHelperProcess(OdHelperProcess&& other) noexcept;
  OdHelperProcess& operator=(OdHelperProcess&& other) noexcept;
  OdHelperProcess(const OdHelperProcess&) = delete;
  OdHelperProcess& operator=(const OdHelperProcess&) = delete;

  bool started() const { return m_pid > 0; }
  // Waits for the helper to end, at most until `deadline`, kills it then, and collects it. A
  // helper that was killed for its time is kTooCostly.
  OdHelperEnding waitForEnd(std::chrono::steady_clock::time_point deadline);
  // Kills the helper if it runs and collects it.
  void stop();

 private:
  pid_t m_pid = -1;
  int m_ended = -1;  // a descriptor that becomes readable when the helper ends (-1: none)
};

// Writes all of `size` bytes to `descriptor` / reads them from its offset `at`, whatever the
// pieces the system takes or gives; false when it ends first or fails. The work's bytes and
// answers go through memory files.
bool odWriteAll(int descriptor, const void* data, std::size_t size);
bool odReadAllAt(int descriptor, void* into, std::size_t size, std::size_t at);

// A descriptor closed when its owner goes (-1: none), for the channels and memory files of
// helpers' work.
class OdOwnedDescriptor {
 public:
  explicit OdOwnedDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
  OdOwnedDescriptor(OdOwnedDescriptor&& other) noexcept
      : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
  OdOwnedDescriptor& operator=(OdOwnedDescriptor&& other) noexcept {
    if (this != &other) reset(std::exchange(other.m_descriptor, -1));
    return *this;
  }
  ~OdOwnedDescriptor() { reset(); }
  int get() const { return m_descriptor; }
  void reset(int descriptor = -1);

 private:
  int m_descriptor;
};

// A new memory file (close-on-exec) named `name`, for a helper's work or answer; none when the
// system cannot make one.
OdOwnedDescriptor odMemoryFile(const char* name);

// In a helper: whether this process was started as the helper of `modeSwitch` with `count`
// arguments after the switch (from argv[2]). For the .init_array entry, which the C library
// calls with the program's arguments. A helper so started dies with the thread of the program
// that started it (SIGKILL), and ends at once when that program ended before it got here.
bool odInHelperMode(int argc, char** argv, const char* modeSwitch, int count);

// In a helper: limits it to `cpuSeconds` of processor time from now (SIGXCPU ends it), and its
// address space to `memoryBytes` beyond what it maps now (none under the sanitizers, which
// reserve terabytes for their shadow), writes no core file, and ends it with
// kOdHelperOutOfMemory when an allocation fails. May be called again for each piece of work of a
// helper that serves several.
void odLimitHelper(int cpuSeconds, long long memoryBytes);
