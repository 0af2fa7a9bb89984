#include "app/PdfPageProcess.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include "app/PdfPageHelper.h"

extern char** environ;

namespace {

constexpr char kPdfPageHelperSwitch[] = "--kestrix-internal-pdf-page";

// The helper's mode, entered as the program starts, before main: the C library calls each entry
// of .init_array with the program's arguments. A program started with this switch
// (only this file starts one) renders its page and ends without running anything else.
void enterPdfPageHelperMode(int argc, char** argv, char**) {
  if (argc == 6 && std::strcmp(argv[1], kPdfPageHelperSwitch) == 0)
    ::_exit(runPdfPageHelper(argv + 2));
}
using PdfPageHelperModeEntry = void (*)(int, char**, char**);
[[gnu::used, gnu::section(".init_array")]] PdfPageHelperModeEntry pdfPageHelperModeEntry =
    enterPdfPageHelperMode;

bool writeAllOfSource(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(descriptor, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= std::size_t(put);
  }
  return true;
}

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&m_actions); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
  posix_spawn_file_actions_t* get() { return &m_actions; }

 private:
  posix_spawn_file_actions_t m_actions;
};

// The helper starts with no signal blocked and SIGXCPU and SIGPIPE at their defaults, whatever
// the thread that starts it blocks or the program ignores: its CPU limit must end it.
class SpawnSignals {
 public:
  SpawnSignals() {
    ::posix_spawnattr_init(&m_attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXCPU);
    sigaddset(&defaults, SIGPIPE);
    ::posix_spawnattr_setsigmask(&m_attributes, &none);
    ::posix_spawnattr_setsigdefault(&m_attributes, &defaults);
    ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSignals() { ::posix_spawnattr_destroy(&m_attributes); }
  const posix_spawnattr_t* get() const { return &m_attributes; }

 private:
  posix_spawnattr_t m_attributes;
};

// Waits for the helper to end, at most until `deadline`; kills it then. Its status.
int collectPdfPageHelper(pid_t helper, std::chrono::steady_clock::time_point deadline,
                         bool& killed) {
  int status = 0;
  while (true) {
    const pid_t ended = ::waitpid(helper, &status, killed ? 0 : WNOHANG);
    if (ended == helper) return status;
    if (ended < 0 && errno != EINTR) return -1;
    if (!killed && std::chrono::steady_clock::now() >= deadline) {
      ::kill(helper, SIGKILL);
      killed = true;
    } else if (!killed) {
      ::usleep(1000);
    }
  }
}

PdfPageOutcome pdfPageHelperOutcome(int status, bool killed) {
  if (killed) return PdfPageOutcome::kTooCostly;
  if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))
    return PdfPageOutcome::kTooCostly;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kPdfPageHelperOutOfMemory)
    return PdfPageOutcome::kTooCostly;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return PdfPageOutcome::kRendered;
  return PdfPageOutcome::kFailed;
}

}  // namespace

std::shared_ptr<const PdfPageSource> PdfPageSource::create(const std::string& pdf,
                                                           const std::string& password) {
  const int descriptor = ::memfd_create("kestrix-pdf", MFD_CLOEXEC);
  if (descriptor < 0) return nullptr;
  std::shared_ptr<const PdfPageSource> source(new PdfPageSource(descriptor));
  const std::uint32_t length = std::uint32_t(password.size());
  char head[4];
  std::memcpy(head, &length, 4);
  if (!writeAllOfSource(descriptor, head, 4) ||
      !writeAllOfSource(descriptor, password.data(), password.size()) ||
      !writeAllOfSource(descriptor, pdf.data(), pdf.size()))
    return nullptr;
  return source;
}

PdfPageSource::~PdfPageSource() { ::close(m_descriptor); }

PdfPagePixels renderPdfPageInHelper(const PdfPageSource& source, int pageIndex, int width,
                                    int height, long long memoryBytes) {
  PdfPagePixels result;
  if (pageIndex < 0 || width < 1 || height < 1 || width > 8192 || height > 8192) return result;
  if (memoryBytes < kPdfPageLeastMemoryBytes) {
    result.outcome = PdfPageOutcome::kTooCostly;
    return result;
  }
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
  SpawnActions actions;
  // The source as standard input (the helper reads it by offset, so helpers of one file never
  // share a position), the pipe as standard output, and standard error discarded: what poppler
  // says of a damaged file would bypass the drawing's own console lines.
  ::posix_spawn_file_actions_adddup2(actions.get(), source.descriptor(), 0);
  ::posix_spawn_file_actions_adddup2(actions.get(), pipeEnds[1], 1);
  ::posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
  std::string arguments[] = {"kestrix-pdf-page",        kPdfPageHelperSwitch,
                             std::to_string(pageIndex), std::to_string(width),
                             std::to_string(height),    std::to_string(memoryBytes)};
  char* argv[] = {arguments[0].data(),
                  arguments[1].data(),
                  arguments[2].data(),
                  arguments[3].data(),
                  arguments[4].data(),
                  arguments[5].data(),
                  nullptr};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPdfPageSeconds);
  const SpawnSignals signals;
  pid_t helper = 0;
  const int spawned =
      ::posix_spawn(&helper, "/proc/self/exe", actions.get(), signals.get(), argv, environ);
  ::close(pipeEnds[1]);
  if (spawned != 0) {
    ::close(pipeEnds[0]);
    return result;
  }
  result.pixels.resize(std::size_t(width) * std::size_t(height));
  char* const into = reinterpret_cast<char*>(result.pixels.data());
  const std::size_t wanted = result.pixels.size() * 4;
  std::size_t got = 0;
  bool killed = false, extra = false;
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(helper, SIGKILL);
      killed = true;
      break;
    }
    pollfd ready{pipeEnds[0], POLLIN, 0};
    const int polled = ::poll(&ready, 1, int(left.count()));
    if (polled <= 0) continue;  // interrupted, or the time is up: asked again above
    char spare[256];
    const ssize_t n = got < wanted ? ::read(pipeEnds[0], into + got, wanted - got)
                                   : ::read(pipeEnds[0], spare, sizeof spare);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the helper closed its end: it wrote all it will
    if (got < wanted)
      got += std::size_t(n);
    else
      extra = true;
  }
  ::close(pipeEnds[0]);
  const int status = collectPdfPageHelper(helper, deadline, killed);
  result.outcome = pdfPageHelperOutcome(status, killed);
  if (result.outcome == PdfPageOutcome::kRendered && (got != wanted || extra))
    result.outcome = PdfPageOutcome::kFailed;
  if (result.outcome != PdfPageOutcome::kRendered) result.pixels.clear();
  return result;
}
