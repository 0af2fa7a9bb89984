#include "platform/kernel/OdHelperProcess.h"
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

extern char** environ;

namespace {

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&m_actions); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
  posix_spawn_file_actions_t* get() { return &m_actions; }

 private:
  posix_spawn_file_actions_t m_actions;
};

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

OdHelperEnding endingOfStatus(int status, bool killed) {
  OdHelperEnding ending;
  if (WIFSIGNALED(status)) ending.signal = WTERMSIG(status);
  if (killed || ending.signal == SIGXCPU || ending.signal == SIGKILL ||
      (WIFEXITED(status) && WEXITSTATUS(status) == kOdHelperOutOfMemory))
    ending.end = OdHelperEnd::kTooCostly;
  else if (WIFEXITED(status))
    ending.end = WEXITSTATUS(status) == 0 ? OdHelperEnd::kDone : OdHelperEnd::kFailed;
  else
    ending.end = OdHelperEnd::kCrashed;
  return ending;
}

// The environment variable that tells a helper the pid of the process that started it.
constexpr char kParentVariable[] = "KESTRIX_HELPER_PARENT";

// This process's environment with the parent's pid in kParentVariable (one given by whoever
// started this process replaced).
std::vector<std::string> helperEnvironment() {
  std::vector<std::string> entries;
  const std::string own = std::string(kParentVariable) + "=";
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    if (std::strncmp(*entry, own.c_str(), own.size()) != 0) entries.emplace_back(*entry);
  entries.push_back(own + std::to_string(::getpid()));
  return entries;
}

// A helper dies with its parent: killed or not, a program that ended leaves no helper behind
// running on to its processor limit. The parent may have ended before the signal was asked
// for, so the pid it gave is compared with the parent the helper has now.
void dieWithParent() {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  const char* parent = std::getenv(kParentVariable);
  if (parent == nullptr) return;  // started by hand: no parent to compare
  if (std::strtoll(parent, nullptr, 10) != static_cast<long long>(::getppid())) ::_exit(1);
}

#ifndef KESTRIX_SANITIZE
long long mappedBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  long long pages = 0;
  if (std::fscanf(statm, "%lld", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * ::sysconf(_SC_PAGESIZE);
}
#endif

}  // namespace

OdHelperProcess::OdHelperProcess(const char* name, const char* modeSwitch,
                                 const std::vector<std::string>& arguments,
                                 std::span<const OdHelperDescriptor> descriptors) {
  SpawnActions actions;
  int highest = 2;
  bool given[2] = {false, false};
  for (const OdHelperDescriptor& d : descriptors) {
    // A descriptor given as itself loses its close-on-exec too (POSIX, and the C library since
    // 2.29).
    ::posix_spawn_file_actions_adddup2(actions.get(), d.from, d.as);
    highest = std::max(highest, d.as);
    if (d.as == 0 || d.as == 1) given[d.as] = true;
  }
  for (int standard : {0, 1})
    if (!given[standard])
      ::posix_spawn_file_actions_addopen(actions.get(), standard, "/dev/null", O_RDWR, 0);
  ::posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // A descriptor another library left without close-on-exec would stay open in the helper (a
  // pipe's write end, whose reader would then wait for the helper's end too).
  ::posix_spawn_file_actions_addclosefrom_np(actions.get(), highest + 1);
#endif
  std::vector<std::string> words{name, modeSwitch};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = helperEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const SpawnSignals signals;
  pid_t pid = 0;
  if (::posix_spawn(&pid, "/proc/self/exe", actions.get(), signals.get(), argv.data(),
                    envp.data()) != 0)
    return;
  m_pid = pid;
  // A descriptor to wait on with a time bound; without one (an old kernel) the wait polls.
  m_ended = int(::syscall(SYS_pidfd_open, pid, 0));
}

OdHelperProcess::OdHelperProcess(OdHelperProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_ended(std::exchange(other.m_ended, -1)) {}

OdHelperProcess& OdHelperProcess::operator=(OdHelperProcess&& other) noexcept {
  if (this != &other) {
    stop();
    m_pid = std::exchange(other.m_pid, -1);
    m_ended = std::exchange(other.m_ended, -1);
  }
  return *this;
}

OdHelperEnding OdHelperProcess::waitForEnd(std::chrono::steady_clock::time_point deadline) {
  OdHelperEnding ending;
  if (m_pid <= 0) return ending;
  bool killed = false;
  int status = 0;
  while (true) {
    const pid_t ended = ::waitpid(m_pid, &status, killed ? 0 : WNOHANG);
    if (ended == m_pid) break;
    if (ended < 0 && errno != EINTR) {
      status = -1;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (killed || ended < 0) continue;
    if (left.count() <= 0) {
      ::kill(m_pid, SIGKILL);
      killed = true;
    } else if (m_ended >= 0) {
      pollfd ready{m_ended, POLLIN, 0};
      ::poll(&ready, 1, int(left.count()) + 1);
    } else {
      ::usleep(1000);
    }
  }
  m_pid = -1;
  if (m_ended >= 0) ::close(std::exchange(m_ended, -1));
  return status == -1 ? ending : endingOfStatus(status, killed);
}

void OdHelperProcess::stop() {
  if (m_pid <= 0) return;
  ::kill(m_pid, SIGKILL);
  (void)waitForEnd(std::chrono::steady_clock::now());
}

bool odWriteAll(int descriptor, const void* data, std::size_t size) {
  const char* from = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(descriptor, from, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    from += put;
    size -= std::size_t(put);
  }
  return true;
}

bool odReadAllAt(int descriptor, void* into, std::size_t size, std::size_t at) {
  char* to = static_cast<char*>(into);
  for (std::size_t done = 0; done < size;) {
    const ssize_t got = ::pread(descriptor, to + done, size - done, off_t(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += std::size_t(got);
  }
  return true;
}

bool odInHelperMode(int argc, char** argv, const char* modeSwitch, int count) {
  if (argc != count + 2 || std::strcmp(argv[1], modeSwitch) != 0) return false;
  dieWithParent();
  return true;
}

void odLimitHelper(int cpuSeconds, long long memoryBytes) {
  // The soft limit from the processor time spent so far raises SIGXCPU; the hard one stays, so
  // that a helper serving several pieces of work can be given its time again for the next.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  rlimit cpu{};
  ::getrlimit(RLIMIT_CPU, &cpu);
  const rlim_t spent = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1);
  cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY || spent + rlim_t(cpuSeconds) < cpu.rlim_max
                     ? spent + rlim_t(cpuSeconds)
                     : cpu.rlim_max;
  ::setrlimit(RLIMIT_CPU, &cpu);
  const rlimit noCore{0, 0};
  ::setrlimit(RLIMIT_CORE, &noCore);
#ifndef KESTRIX_SANITIZE
  rlimit memory{};
  ::getrlimit(RLIMIT_AS, &memory);
  const rlim_t room = rlim_t(mappedBytes() + memoryBytes);
  memory.rlim_cur =
      memory.rlim_max == RLIM_INFINITY || room < memory.rlim_max ? room : memory.rlim_max;
  ::setrlimit(RLIMIT_AS, &memory);
#else
  (void)memoryBytes;
#endif
  std::set_new_handler([] { ::_exit(kOdHelperOutOfMemory); });
}

void OdOwnedDescriptor::reset(int descriptor) {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = descriptor;
}

OdOwnedDescriptor odMemoryFile(const char* name) {
  return OdOwnedDescriptor(::memfd_create(name, MFD_CLOEXEC));
}
