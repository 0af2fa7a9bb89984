/*
 * Font answers move through a tab-separated text file and an in-memory copy held for the life of
 * the process. The first lookup or keep parses that file, and its answers serve only if the key
 * built from the environment and the recorded state of each watched path both still match. A
 * lookup that returns nothing sends the caller to fontconfig, and the matching keep function then
 * stores the result, starting a fresh set first if the current one does not serve, and rewrites
 * the whole file. The process-wide copy is shared state without a lock of its own, so callers must
 * already hold the fontconfig lock.
 */
#include "fonts/OdKeptFontAnswers.h"
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <set>
#include "fonts/FontLibraries.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/startup/OdStartupSwitch.h"

namespace {

// Compared exactly with the first line when reading, so changing this text makes files written
// with the former header unreadable, as a change of line layout requires.
constexpr const char* kKeptAnswersHeader = "kestrix font answers 1";

// Tab separates fields and a newline ends a record, so a text holding either would be read back as
// different fields. Keep functions test their texts with this before storing them.
bool keepableText(const std::string& text) {
  return text.find_first_of("\t\n\r") == std::string::npos;
}

// Empty fields are preserved and the result has at least one part: "a\t\tb" gives "a", "", "b",
// and an empty line gives one empty part. The reader relies on this when it takes parts[0] and
// when a last field is empty.
std::vector<std::string> splitAtTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    parts.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return parts;
    from = tab + 1;
  }
}

// The whole file when it is a regular one of at most `most` bytes.
std::optional<std::string> readSmallRegularFile(const std::string& path, std::size_t most) {
  const int fd = odOpenRegularFileForReading(path);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // The error test comes first, so a negative count is never converted to an unsigned size. The
    // limit is tested before appending, which bounds the memory used even if the file grows while
    // being read; a file of exactly `most` bytes still passes.
    if (got < 0 || bytes.size() + std::size_t(got) > most) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, std::size_t(got));
  }
  ::close(fd);
  return bytes;
}

bool writeWholeFile(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write may take fewer bytes than asked, hence the loop; an error or a write of nothing ends
    // it, and the caller then discards the temporary file.
    if (wrote <= 0) return false;
    done += std::size_t(wrote);
  }
  return true;
}

// A number written in decimal digits alone, at most `most`.
std::optional<unsigned> decimalUpTo(const std::string& text, unsigned most) {
  // The length limit bounds the sum before it is compared with `most`. With a limit of 65535,
  // "65535" is accepted, while "70000", "-1" and "" give nothing.
  if (text.empty() || text.size() > 10) return std::nullopt;
  unsigned long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + unsigned(c - '0');
  }
  if (value > most) return std::nullopt;
  return unsigned(value);
}

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives an empty string, which
// callers must treat as no folder.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string OdKeptFontAnswers::pathState(const std::string& path) {
  struct stat st {};
  // stat follows symbolic links, so the state is that of the target. Any failure, not just a
  // missing file, is recorded as "-".
  if (::stat(path.c_str(), &st) != 0) return "-";
  // The change time is recorded beside the modification time because a file can be rewritten with
  // its size and modification time restored, and the change time still moves. The comparison is on
  // the whole text, so altering the order or format here invalidates kept files.
  return std::to_string(st.st_dev) + ':' + std::to_string(st.st_ino) + ':' +
         std::to_string(st.st_mode) + ':' + std::to_string(st.st_size) + ':' +
         std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ':' +
         std::to_string(st.st_ctim.tv_sec) + '.' + std::to_string(st.st_ctim.tv_nsec);
}

void OdKeptFontAnswers::restart(const std::string& key, const std::vector<std::string>& watched) {
  *this = OdKeptFontAnswers();
  m_key = key;
  std::set<std::string> seen;
  // Paths that are empty, repeated or not storable on one line are skipped, so callers may pass
  // lists that overlap. First occurrences keep their order.
  for (const std::string& path : watched)
    if (!path.empty() && keepableText(path) && seen.insert(path).second)
      m_watched.emplace_back(path, pathState(path));
}

bool OdKeptFontAnswers::read(const std::string& file, const std::string& key) {
  *this = OdKeptFontAnswers();
  const std::optional<std::string> bytes = readSmallRegularFile(file, kMostBytes);
  if (!bytes) return false;
  // Parsing fills a separate object that replaces this one only at the very end, so a failure
  // halfway leaves no partial answers behind.
  OdKeptFontAnswers made;
  // These enforce the order of lines: the header first, then the key, then everything else. A key
  // mismatch therefore ends the read before any watched path is examined on disk.
  bool headed = false, keyed = false;
  std::size_t from = 0;
  while (from < bytes->size()) {
    std::size_t end = bytes->find('\n', from);
    if (end == std::string::npos) return false;  // cut short
    const std::string line = bytes->substr(from, end - from);
    from = end + 1;
    if (!headed) {
      if (line != kKeptAnswersHeader) return false;
      headed = true;
      continue;
    }
    const std::vector<std::string> parts = splitAtTabs(line);
    const std::string& kind = parts[0];
    if (kind == "key" && parts.size() == 2) {
      if (parts[1] != key) return false;
      made.m_key = key;
      keyed = true;
    } else if (!keyed) {
      return false;
    } else if (kind == "watch" && parts.size() == 3) {
      // A path recorded as missing has the state "-", which matches only while it still cannot be
      // examined; creating it later makes the whole file stale.
      if (pathState(parts[1]) != parts[2]) return false;
      made.m_watched.emplace_back(parts[1], parts[2]);
    } else if (kind == "folders" && parts.size() == 1) {
      // The bare "folders" line creates the list, so a known but empty list differs from one never
      // asked for. A "folder" line before it is refused.
      made.m_fontFolders.emplace();
    } else if (kind == "folder" && parts.size() == 2 && made.m_fontFolders) {
      made.m_fontFolders->push_back(parts[1]);
    } else if (kind == "face" && parts.size() == 5 && !made.full()) {
      // The flags are stored as "1" or "0": "face", "Arial", "1", "0", "/f.ttf" becomes the file
      // for bold, non-italic Arial. A repeated question takes the later line. Once the set is
      // full, a further answer line falls through to the refusal below.
      made.m_faceFiles[{parts[1], parts[2] == "1", parts[3] == "1"}] = parts[4];
    } else if (kind == "alias" && parts.size() == 4 && !made.full()) {
      made.m_standIns[{parts[1], parts[2]}] = parts[3] == "1";
    } else if (kind == "fallback" && parts.size() == 5 && !made.full()) {
      const auto character = decimalUpTo(parts[1], 0xFFFF);
      const auto index = decimalUpTo(parts[3], 0xFFFF);
      if (!character || !index) return false;
      made.m_fallbacks[*character] = Fallback{parts[2], int(*index), parts[4]};
    } else {
      return false;
    }
  }
  // An empty file or one with a header alone reaches this point without a key and is refused.
  if (!keyed) return false;
  *this = std::move(made);
  return true;
}

bool OdKeptFontAnswers::write(const std::string& file) const {
  // The header and key must come first, in this order, because read() rejects any other line that
  // arrives before them.
  std::string bytes = std::string(kKeptAnswersHeader) + "\nkey\t" + m_key + '\n';
  for (const auto& [path, state] : m_watched) bytes += "watch\t" + path + '\t' + state + '\n';
  if (m_fontFolders) {
    bytes += "folders\n";
    for (const std::string& folder : *m_fontFolders) bytes += "folder\t" + folder + '\n';
  }
  for (const auto& [question, path] : m_faceFiles)
    bytes += "face\t" + std::get<0>(question) + '\t' + (std::get<1>(question) ? "1\t" : "0\t") +
             (std::get<2>(question) ? "1\t" : "0\t") + path + '\n';
  for (const auto& [question, standsIn] : m_standIns)
    bytes += "alias\t" + question.first + '\t' + question.second + (standsIn ? "\t1\n" : "\t0\n");
  for (const auto& [character, fallback] : m_fallbacks)
    bytes += "fallback\t" + std::to_string(character) + '\t' + fallback.file + '\t' +
             std::to_string(fallback.index) + '\t' + fallback.family + '\n';
  // read() refuses a larger file, so writing one would only replace a usable file with an unusable
  // one.
  if (bytes.size() > kMostBytes) return false;
  const std::string folder = folderOf(file);
  if (folder.empty()) return false;
  // Made for this user alone; a parent that cannot be made leaves the answers unwritten.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    // At most two levels are created, the folder and its parent. An existing folder counts as
    // success, also when another process made it in the meantime.
    if (::mkdir(folderOf(folder).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // The temporary file sits in the same folder as the final one because rename replaces a file in
  // one step only within a single file system. mkostemp fills in the X's in place, giving each
  // writer its own name.
  std::string temporary = file + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = writeWholeFile(fd, bytes);
  // The close comes first so that the descriptor is released whatever the write returned, and a
  // late error reported by close also counts. The rename happens only after both succeeded;
  // otherwise the old file stays untouched and the temporary one is removed.
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), file.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> OdKeptFontAnswers::faceFile(const std::string& family, bool bold,
                                                       bool italic) const {
  // Nothing returned means the question has not been kept, whereas a kept empty string is returned
  // as an answer.
  const auto found = m_faceFiles.find({family, bold, italic});
  if (found == m_faceFiles.end()) return std::nullopt;
  return found->second;
}

std::optional<bool> OdKeptFontAnswers::standsInFor(const std::string& requested,
                                                   const std::string& face) const {
  const auto found = m_standIns.find({requested, face});
  if (found == m_standIns.end()) return std::nullopt;
  return found->second;
}

std::optional<OdKeptFontAnswers::Fallback> OdKeptFontAnswers::fallbackFor(
    unsigned character) const {
  const auto found = m_fallbacks.find(character);
  if (found == m_fallbacks.end()) return std::nullopt;
  return found->second;
}

bool OdKeptFontAnswers::keepFontFolders(const std::vector<std::string>& folders) {
  // One unstorable folder refuses the whole list, since a partial list would pass for the complete
  // one. The answer limit is not consulted: there is a single list and a new one replaces it.
  if (!std::all_of(folders.begin(), folders.end(), keepableText)) return false;
  m_fontFolders = folders;
  return true;
}

bool OdKeptFontAnswers::keepFaceFile(const std::string& family, bool bold, bool italic,
                                     const std::string& file) {
  // The limit is tested before the question is looked up, so a full set also refuses to replace an
  // answer it already holds.
  if (full() || !keepableText(family) || !keepableText(file)) return false;
  m_faceFiles[{family, bold, italic}] = file;
  return true;
}

bool OdKeptFontAnswers::keepStandsInFor(const std::string& requested, const std::string& face,
                                        bool standsIn) {
  if (full() || !keepableText(requested) || !keepableText(face)) return false;
  m_standIns[{requested, face}] = standsIn;
  return true;
}

bool OdKeptFontAnswers::keepFallback(unsigned character, const Fallback& fallback) {
  // These ranges mirror the ones read() accepts. A value outside them would be written without
  // trouble, but would make the next process reject the entire file, not just that line.
  if (full() || character > 0xFFFF || fallback.index < 0 || fallback.index > 0xFFFF ||
      !keepableText(fallback.file) || !keepableText(fallback.family))
    return false;
  m_fallbacks[character] = fallback;
  return true;
}

std::vector<std::string> odKeptAnswersWatchedPaths(const std::vector<std::string>& library,
                                                   const std::vector<std::string>& configuration,
                                                   const std::vector<std::string>& fontFolders,
                                                   const std::string& home,
                                                   const std::string& configHome) {
  // Duplicates and empty paths may enter this list; restart() drops them when it records the
  // states. For example, "/etc/fonts/fonts.conf" also adds "/etc/fonts", which fontconfig may have
  // listed already.
  std::vector<std::string> watched = library;
  watched.insert(watched.end(), configuration.begin(), configuration.end());
  watched.insert(watched.end(), fontFolders.begin(), fontFolders.end());
  const std::string config =
      !configHome.empty() ? configHome : home.empty() ? std::string() : home + "/.config";
  // A file added beside a configuration file may be one an include names as optional; beside a
  // user's own (~/.fonts.conf) only the places below are read, each watched by its name.
  for (const std::string& path : configuration)
    if (const std::string folder = folderOf(path); folder != home && folder != config)
      watched.push_back(folder);
  // The user's own configuration, at the places fontconfig would read it from.
  if (!config.empty())
    for (const char* place : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
      watched.push_back(config + place);
  if (!home.empty())
    for (const char* place : {"/.fonts.conf", "/.fonts.conf.d"}) watched.push_back(home + place);
  return watched;
}

// ---- the process's kept answers ------------------------------------------------------------

namespace {

// Unset and empty variables both come back as an empty string. The key needs to tell them apart
// and so calls getenv itself.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Where the answers are kept: the user's cache folder ($XDG_CACHE_HOME, else ~/.cache); none
// without either, or with the piece "kept-font-answers" of the start-up switch off, when every
// question goes to fontconfig and nothing is read or written.
std::string keptAnswersFile() {
  if (!odStartupPieceOn(kOdKeptFontAnswers)) return std::string();
  std::string cache = environmentValue("XDG_CACHE_HOME");
  // A relative path is ignored as if unset, since it would depend on the working directory. With
  // HOME=/home/u and no usable cache variable, the result is /home/u/.cache/kestrix/font-answers.
  if (cache.empty() || cache[0] != '/') {
    const std::string home = environmentValue("HOME");
    if (home.empty() || home[0] != '/') return std::string();
    cache = home + "/.cache";
  }
  return cache + "/kestrix/font-answers";
}

// The environment fontconfig reads its configuration and language by, and the one the loader
// finds its library by. The library itself is one of the watched paths (watchedPaths): the key
// is made without loading it, so that a process whose answers are all kept never does.
std::string keptAnswersKey() {
  std::string key = "fontconfig";
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG",
                           "LC_ALL", "LC_CTYPE", "LANG", "LANGUAGE", "HOME", "XDG_CONFIG_HOME",
                           "XDG_DATA_HOME", "XDG_CACHE_HOME", "LD_LIBRARY_PATH", "LD_PRELOAD"}) {
    const char* value = std::getenv(name);
    // An unset variable is marked with "!" and a set one with "=" and its value, so LANG unset
    // gives " LANG!" and LANG set but empty gives " LANG=". Going from one to the other changes
    // the key.
    key += std::string(" ") + name + (value ? "=" + std::string(value) : std::string("!"));
  }
  // The key occupies one field of one line, so a value with a tab or line break yields an empty
  // key, which callers take as a reason neither to read nor to keep answers.
  return keepableText(key) ? key : std::string();
}

// The file the loader took fontconfig from, and the loader's cache that led it there: another
// library installed (a new version, or one in another folder) changes one of them. Empty when
// the library's file cannot be told.
std::vector<std::string> fontconfigLibraryPaths(const OdTextLibrariesApi& fc) {
  Dl_info info{};
  // The address of a function inside the library leads dladdr to the file it was loaded from. A
  // name that is not absolute is refused because it could not be examined reliably later.
  if (!fc.FcGetVersion || ::dladdr(reinterpret_cast<void*>(fc.FcGetVersion), &info) == 0 ||
      !info.dli_fname || info.dli_fname[0] != '/')
    return {};
  return {info.dli_fname, "/etc/ld.so.cache"};
}

// Takes over the list: its strings are copied into `to` before FcStrListDone frees it. A null list
// adds nothing.
void appendList(const OdTextLibrariesApi& fc, FcStrList* list, std::vector<std::string>& to) {
  if (!list) return;
  while (FcChar8* item = fc.FcStrListNext(list)) to.emplace_back(reinterpret_cast<char*>(item));
  fc.FcStrListDone(list);
}

// What the answers rest on, asked of fontconfig (which reads its configuration for it).
std::vector<std::string> watchedPaths(const OdTextLibrariesApi& fc) {
  const std::vector<std::string> library = fontconfigLibraryPaths(fc);
  // Checked before the configuration is queried, so that an unknown library ends here and the
  // caller keeps nothing.
  if (library.empty()) return {};
  std::vector<std::string> configuration, fontFolders;
  // A null configuration means fontconfig's current one, the same that answers ordinary queries.
  appendList(fc, fc.FcConfigGetConfigFiles(nullptr), configuration);
  appendList(fc, fc.FcConfigGetConfigDirs(nullptr), configuration);
  appendList(fc, fc.FcConfigGetFontDirs(nullptr), fontFolders);
  return odKeptAnswersWatchedPaths(library, configuration, fontFolders, environmentValue("HOME"),
                                   environmentValue("XDG_CONFIG_HOME"));
}

struct ProcessKeptAnswers {
  bool looked = false;  // the file was read (or found missing)
  bool serves = false;  // its answers are this configuration's
  std::string file;
  OdKeptFontAnswers answers;
};

// Guarded by the fontconfig lock. Reading them loads no library.
ProcessKeptAnswers& processKeptAnswers() {
  static ProcessKeptAnswers kept;
  if (!kept.looked) {
    // Set before the attempt and whatever its outcome, so a missing or stale file is tried once
    // per process. After that, `serves` can become true only through keepAndWrite.
    kept.looked = true;
    kept.file = keptAnswersFile();
    const std::string key = keptAnswersKey();
    kept.serves = !kept.file.empty() && !key.empty() && kept.answers.read(kept.file, key);
  }
  return kept;
}

// Makes the answers this configuration's when they are not, then keeps one more and writes.
template <class Keep>
void keepAndWrite(const OdTextLibrariesApi& fc, const Keep& keep) {
  ProcessKeptAnswers& kept = processKeptAnswers();
  // No file means that keeping is off or has no place to go, so fontconfig is not asked for its
  // paths either.
  if (kept.file.empty()) return;
  if (!kept.serves) {
    const std::string key = keptAnswersKey();
    // Answers whose library cannot be watched are not kept: a new one would not be seen.
    std::vector<std::string> watched = watchedPaths(fc);
    if (key.empty() || watched.empty()) return;
    // Discards whatever was held and records the paths as they stand now. Later keeps in this
    // process add to the same set without examining the paths again.
    kept.answers.restart(key, watched);
    kept.serves = true;
  }
  // A refused answer causes no write. The result of the write is not used: if it fails, the
  // answers still serve this process from memory, and the next keep tries again with the full set.
  if (keep(kept.answers)) kept.answers.write(kept.file);
}

}  // namespace

bool odKeptSystemAnswersServe() { return processKeptAnswers().serves; }

std::optional<std::vector<std::string>> odKeptSystemFontFolders() {
  const ProcessKeptAnswers& kept = processKeptAnswers();
  // Nothing comes back both when the set does not serve and when it serves but lacks this answer;
  // the caller treats the two alike and asks fontconfig.
  return kept.serves ? kept.answers.fontFolders() : std::nullopt;
}

std::optional<std::string> odKeptSystemFaceFile(const std::string& family, bool bold, bool italic) {
  const ProcessKeptAnswers& kept = processKeptAnswers();
  return kept.serves ? kept.answers.faceFile(family, bold, italic) : std::nullopt;
}

std::optional<bool> odKeptSystemStandIn(const std::string& requested, const std::string& face) {
  const ProcessKeptAnswers& kept = processKeptAnswers();
  return kept.serves ? kept.answers.standsInFor(requested, face) : std::nullopt;
}

void odKeepSystemFontFolders(const OdTextLibrariesApi& fc,
                             const std::vector<std::string>& folders) {
  // The lambda runs before keepAndWrite returns, so capturing the arguments by reference is
  // sufficient.
  keepAndWrite(fc, [&](OdKeptFontAnswers& answers) { return answers.keepFontFolders(folders); });
}

void odKeepSystemFaceFile(const OdTextLibrariesApi& fc, const std::string& family, bool bold,
                          bool italic, const std::string& file) {
  keepAndWrite(fc, [&](OdKeptFontAnswers& answers) {
    return answers.keepFaceFile(family, bold, italic, file);
  });
}

void odKeepSystemStandIn(const OdTextLibrariesApi& fc, const std::string& requested,
                         const std::string& face, bool standsIn) {
  keepAndWrite(fc, [&](OdKeptFontAnswers& answers) {
    return answers.keepStandsInFor(requested, face, standsIn);
  });
}

std::optional<OdKeptFontAnswers::Fallback> odKeptSystemFallback(unsigned character) {
  const ProcessKeptAnswers& kept = processKeptAnswers();
  // A returned Fallback with an empty file is a kept negative answer and spares another search;
  // nothing returned means the character has not been looked up.
  return kept.serves ? kept.answers.fallbackFor(character) : std::nullopt;
}

void odKeepSystemFallback(const OdTextLibrariesApi& fc, unsigned character,
                          const OdKeptFontAnswers::Fallback& fallback) {
  keepAndWrite(
      fc, [&](OdKeptFontAnswers& answers) { return answers.keepFallback(character, fallback); });
}
