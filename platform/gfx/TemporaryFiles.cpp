#include "platform/gfx/TemporaryFiles.h"
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdThreadLocal.h"

namespace kx::gfx {
namespace {

constexpr std::string_view kMarker = ".kxtmp-";
constexpr std::size_t kUniqueLength = 6;
constexpr std::size_t kFileNameMax = NAME_MAX;  // 255 bytes on every Linux file system we meet
constexpr std::time_t kQuietSeconds = 2 * 60;
constexpr std::time_t kForgottenSeconds = 24 * 60 * 60;

std::string hashHex(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) hex[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return hex;
}

bool isLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool processAlive(long pid) {
  if (pid == static_cast<long>(::getpid())) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// ---- The temporaries the signal handler removes ----
//
// The handler may run on any thread at any moment, so what it reads is a fixed table made
// before it is needed: a slot is claimed (Filling), its path copied in, the file or folder
// made, then Armed; only Armed slots are read. No allocation or lock is involved.
//
// A temporary is made with the termination signals held off on its thread, so the handler
// never runs in the middle of making one on that thread; on another thread it first marks the
// process as stopping, then waits for every slot still Filling, then removes every Armed one. A
// thread that claims a slot after the mark sees it (both sides order their steps sequentially)
// and makes nothing: no temporary is made after the handler's clean-up has begun.

enum SlotState : int { kFree = 0, kFilling = 1, kArmed = 2 };
enum SlotKind : int { kFileSlot = 0, kFolderSlot = 1 };

struct Slot {
  std::atomic<int> state{kFree};
  int kind = kFileSlot;
  char path[PATH_MAX]{};
};
static_assert(std::atomic<int>::is_always_lock_free);

// As many as the batch ever keeps at once: a picture at a time per conversion thread (a batch
// runs at most 64), a folder per DWF import and per DWF underlay sheet. A temporary that finds no
// slot is still made, only not removed on a signal. Pages of the table never used are never
// touched: the table is zero at load (constinit, no code writing each state at start-up, which
// cost a page fault per slot).
constinit Slot slots[256];
constinit std::atomic<bool> stopping{false};

// The termination signals held off on this thread while a temporary is made.
class TerminationSignalsHeld {
 public:
  TerminationSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~TerminationSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
  TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The program is being ended by a signal: the thread waits for that end, making nothing.
[[noreturn]] void awaitTheEnd() {
  sigset_t termination;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigaddset(&termination, SIGINT);
  ::pthread_sigmask(SIG_UNBLOCK, &termination, nullptr);
  for (;;) ::pause();
}

// Claims a slot for the path and calls `make(slot's path buffer)`, which makes the temporary
// there (a folder template is filled in place) and answers whether it did; the slot is Armed
// when it did. Answers the slot, or -1 when the table is full or nothing was made (`made`
// tells which). Signals are held off by the caller.
template <typename Make>
int makeListed(const std::string& path, SlotKind kind, bool& made, const Make& make) {
  int claimed = -1;
  if (path.size() < sizeof(Slot::path)) {
    for (int i = 0; i < static_cast<int>(std::size(slots)) && claimed < 0; ++i) {
      int expected = kFree;
      if (slots[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_seq_cst))
        claimed = i;
    }
  }
  if (stopping.load(std::memory_order_seq_cst)) {
    if (claimed >= 0) slots[claimed].state.store(kFree, std::memory_order_seq_cst);
    awaitTheEnd();
  }
  if (claimed < 0) {
    std::string unlisted = path;
    made = make(unlisted.data());
    return -1;
  }
  Slot& slot = slots[claimed];
  slot.kind = kind;
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  made = make(slot.path);
  slot.state.store(made ? kArmed : kFree, std::memory_order_release);
  return made ? claimed : -1;
}

void releaseSlot(int slot) {
  if (slot >= 0) slots[slot].state.store(kFree, std::memory_order_release);
}

// Empties the folder (its files, and folders in it that are empty) and removes it. A file
// another thread writes into it meanwhile keeps it from going, so it is emptied again until
// it goes; once it is gone nothing more can be made in it. Async-signal-safe.
void removeFolderFromHandler(const char* path) {
  for (int pass = 0; pass < 100; ++pass) {
    if (::rmdir(path) == 0 || (errno != ENOTEMPTY && errno != EEXIST)) return;
    const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    alignas(dirent64) char entries[4096];
    for (ssize_t length; (length = ::getdents64(folder, entries, sizeof entries)) > 0;) {
      for (ssize_t at = 0; at < length;) {
        const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        if (::unlinkat(folder, name, 0) != 0 && errno == EISDIR)
          ::unlinkat(folder, name, AT_REMOVEDIR);
      }
    }
    ::close(folder);
  }
}

extern "C" void removeTemporariesAndEnd(int signal) {
  const int savedErrno = errno;
  stopping.store(true, std::memory_order_seq_cst);
  // The temporaries being made on other threads are waited for (each takes a system call or
  // two; a file system that hangs does not hold the end for more than two seconds).
  for (int waited = 0; waited < 2000; ++waited) {
    bool filling = false;
    for (const Slot& slot : slots) filling = filling || slot.state.load() == kFilling;
    if (!filling) break;
    const timespec millisecond{0, 1000000};
    ::nanosleep(&millisecond, nullptr);
  }
  // Files first: a temporary picture may lie in a temporary folder.
  for (const int kind : {kFileSlot, kFolderSlot}) {
    for (Slot& slot : slots) {
      if (slot.state.load(std::memory_order_acquire) != kArmed || slot.kind != kind) continue;
      if (kind == kFileSlot)
        ::unlink(slot.path);
      else
        removeFolderFromHandler(slot.path);
    }
  }
  errno = savedErrno;
  // The default action again, and the same signal: the program ends as it would have, and its
  // exit status says by what. The signal is blocked in here, so it arrives on return.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
  ::raise(signal);
}

void sweepFolderOnce(const std::filesystem::path& folder) {
  static std::mutex lock;
  static std::set<std::string> swept;
  std::error_code error;
  const std::string key = std::filesystem::absolute(folder, error).lexically_normal().string();
  {
    const std::lock_guard<std::mutex> guard(lock);
    if (!swept.insert(key).second) return;
  }
  removeStaleTemporaryFiles(folder.string());
}

// What renameat2 answers where the two names cannot be exchanged (a file system or kernel
// without it) or where the target went away since it was looked at: rename then does as ever.
bool exchangeOutOfReach(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP ||
         error == ENOENT;
}

// Removes the entry `name` of the folder open as `folderFd`, and all it holds when it is a
// folder, never following a link (a link is removed as itself). Folders nested deeper than
// any of ours are left, and so is then the entry. True when the entry is gone.
bool removeTreeAt(int folderFd, const char* name, int depth) {
  if (::unlinkat(folderFd, name, 0) == 0) return true;
  if (errno != EISDIR && errno != EPERM) return false;
  constexpr int kDeepest = 8;
  if (depth >= kDeepest) return false;
  const int inner = ::openat(folderFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (inner < 0) return false;
  DIR* entries = ::fdopendir(inner);
  if (entries == nullptr) {
    ::close(inner);
    return false;
  }
  while (const dirent* entry = ::readdir(entries)) {
    const char* inside = entry->d_name;
    if (inside[0] == '.' && (inside[1] == 0 || (inside[1] == '.' && inside[2] == 0))) continue;
    removeTreeAt(inner, inside, depth + 1);
  }
  ::closedir(entries);
  return ::unlinkat(folderFd, name, AT_REMOVEDIR) == 0;
}

// A thread's generator of unique letters, made at its first temporary: its 5 KB in the thread's
// static storage were zeroed at every thread's start, the process's first among them.
struct UniqueLetterGenerator {
  std::mt19937 engine{std::random_device{}()};
};

std::string randomUnique() {
  static constexpr char kAlphabet[] =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  thread_local OdThreadLocal<UniqueLetterGenerator> t_generator;
  std::mt19937& generator = t_generator.get().engine;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string unique(kUniqueLength, '0');
  for (char& c : unique) c = kAlphabet[pick(generator)];
  return unique;
}

// The owner named by "<pid>-<unique letters>", the tail every temporary name of ours ends in.
std::optional<long> ownerOfPidAndUniqueTail(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 10) return std::nullopt;
  const std::string_view unique = rest.substr(dash + 1);
  if (unique.size() != kUniqueLength) return std::nullopt;
  for (const char c : unique) {
    if (!isLetterOrDigit(c)) return std::nullopt;
  }
  long pid = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
  if (error != std::errc() || end != rest.data() + dash) return std::nullopt;
  if (pid <= 0 || pid > INT_MAX) return std::nullopt;  // 0 and -1 would name process groups
  return pid;
}

}  // namespace

std::string temporaryFileName(std::string_view pictureName, long pid, std::string_view unique) {
  const std::string tail = std::string(kMarker) + std::to_string(pid) + "-" + std::string(unique);
  if (1 + pictureName.size() + tail.size() <= kFileNameMax)
    return std::string(1, '.').append(pictureName).append(tail);
  const std::string hash = "~" + hashHex(pictureName);
  std::size_t keep = kFileNameMax - 1 - tail.size() - hash.size();
  // Never end inside a UTF-8 sequence: back up to the start of the character cut through.
  while (keep > 0 && (static_cast<unsigned char>(pictureName[keep]) & 0xC0) == 0x80) --keep;
  return std::string(1, '.').append(pictureName.substr(0, keep)).append(hash).append(tail);
}

std::optional<long> temporaryFileWriter(std::string_view fileName) {
  if (fileName.size() < 2 || fileName[0] != '.') return std::nullopt;
  const std::size_t marker = fileName.rfind(kMarker);
  if (marker == std::string_view::npos || marker < 2) return std::nullopt;
  return ownerOfPidAndUniqueTail(fileName.substr(marker + kMarker.size()));
}

int removeStaleTemporaryFiles(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return 0;
  DIR* entries = ::fdopendir(folderFd);
  if (entries == nullptr) {
    ::close(folderFd);
    return 0;
  }
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<long> writer = temporaryFileWriter(entry->d_name);
    if (!writer) continue;
    struct stat facts {};
    if (::fstatat(folderFd, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(facts.st_mode)) continue;  // we only ever make regular files
    const std::time_t idle = now - facts.st_mtime;
    const bool stale =
        idle >= kForgottenSeconds || (idle >= kQuietSeconds && !processAlive(*writer));
    if (stale && ::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
  }
  ::closedir(entries);
  return removed;
}

void removeTemporaryFilesOnTermination() {
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) continue;
    // Ignored (a background job's SIGINT) or already handled by someone: left as it is.
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndEnd;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
  }
}

TemporaryFile::TemporaryFile(const std::string& targetPath, const std::string& what) {
  const std::filesystem::path target(targetPath);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  sweepFolderOnce(folder);
  const std::string pictureName = target.filename().string();
  int error = EEXIST;
  // The name is armed for the signal handler as the file is made (see makeListed), so no moment
  // is left in which the file exists unlisted; the pid in the name makes it ours.
  for (int attempt = 0; attempt < 100 && fd_ < 0 && error == EEXIST; ++attempt) {
    path_ = (folder / temporaryFileName(pictureName, ::getpid(), randomUnique())).string();
    const TerminationSignalsHeld held;
    bool made = false;
    slot_ = makeListed(path_, kFileSlot, made, [this](const char* path) {
      fd_ = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      return fd_ >= 0;
    });
    if (!made) error = errno;
  }
  if (fd_ < 0) throw GfxError(systemError(what, targetPath, error));
  ::fchmod(fd_, 0644);  // a picture is for others to read, whatever the umask
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!renamed_) ::unlink(path_.c_str());
  releaseSlot(slot_);
}

bool TemporaryFile::renameTo(const std::string& targetPath) {
  const auto inPlace = [this] {
    renamed_ = true;
    releaseSlot(slot_);
    slot_ = -1;
    return true;
  };
  // Over an existing picture, rename would free the old picture's blocks while it holds the
  // folder's lock, and where freed blocks are discarded at once every thread of the batch
  // writing into that folder waits for the device. So the two names are exchanged and the old
  // picture unlinked after, which frees its blocks outside the lock; a reader still finds the old
  // picture or the new one, never none. A directory or a link there is left to rename, as ever.
  struct stat target {};
  if (::lstat(targetPath.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) == 0) {
      // Until it is unlinked, the temporary name holds the old picture and stays listed for the
      // signal handler, which may remove it as well.
      if (::unlink(path_.c_str()) != 0 && errno == EISDIR &&
          ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, targetPath.c_str(), RENAME_EXCHANGE) ==
              0) {
        // A directory took the picture's place since it was looked at: it is given its name
        // back and the write fails, as rename over it would have.
        errno = EISDIR;
        return false;
      }
      // The new picture is in place. An old picture the unlink could not remove keeps the
      // temporary's name, for a later run's sweep of the folder to remove (a directory that
      // could not be given its name back stays there, hidden; the sweep leaves it alone).
      return inPlace();
    }
    if (!exchangeOutOfReach(errno)) return false;
  }
  if (::rename(path_.c_str(), targetPath.c_str()) != 0) return false;
  return inPlace();
}

std::string temporaryFolder() {
  const char* named = std::getenv("TMPDIR");
  struct stat facts {};
  if (named != nullptr && *named != 0 && ::stat(named, &facts) == 0 && S_ISDIR(facts.st_mode))
    return named;
  return "/tmp";
}

std::optional<long> temporaryFolderOwner(std::string_view folderName, std::string_view prefix) {
  if (folderName.size() <= prefix.size() || folderName.substr(0, prefix.size()) != prefix)
    return std::nullopt;
  return ownerOfPidAndUniqueTail(folderName.substr(prefix.size()));
}

int removeStaleTemporaryFolders(std::span<const std::string_view> prefixes) {
  const int folderFd = ::open(temporaryFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return 0;
  // Every run that converts reads the whole temporary folder, a thousand entries and more on a
  // busy machine, nearly all of them other programs': read in blocks as the system gives them,
  // and an entry whose first letter begins no prefix passed over before its name is measured.
  std::array<bool, 256> firstLetters{};
  for (const std::string_view prefix : prefixes) {
    if (prefix.empty())
      firstLetters.fill(true);
    else
      firstLetters[static_cast<unsigned char>(prefix.front())] = true;
  }
  constexpr std::size_t kBlockBytes = 32 * 1024;
  const auto block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
  int removed = 0;
  for (ssize_t length; (length = ::getdents64(folderFd, block.get(), kBlockBytes)) > 0;) {
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(block.get() + at);
      at += entry->d_reclen;
      if (!firstLetters[static_cast<unsigned char>(entry->d_name[0])]) continue;
      const std::string_view name(entry->d_name);
      std::optional<long> owner;
      for (const std::string_view prefix : prefixes) {
        owner = temporaryFolderOwner(name, prefix);
        if (owner) break;
      }
      if (!owner || processAlive(*owner)) continue;
      struct stat facts {};
      if (::fstatat(folderFd, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
      // Only a folder, not a link to one, and only one of this user's.
      if (!S_ISDIR(facts.st_mode) || facts.st_uid != ::geteuid()) continue;
      if (removeTreeAt(folderFd, entry->d_name, 0)) ++removed;
    }
  }
  ::close(folderFd);
  return removed;
}

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  // The owner's pid in the name: a run killed outright leaves its folders to a later run's
  // sweep (removeStaleTemporaryFolders).
  const std::string pattern = (std::filesystem::path(temporaryFolder()) / prefix).string() +
                              std::to_string(::getpid()) + "-XXXXXX";
  const TerminationSignalsHeld held;
  bool made = false;
  slot_ = makeListed(pattern, kFolderSlot, made, [this](char* path) {
    if (::mkdtemp(path) == nullptr) {
      error_ = errno;
      return false;
    }
    path_ = path;
    return true;
  });
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  releaseSlot(slot_);
}

}  // namespace kx::gfx
