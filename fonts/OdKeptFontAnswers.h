// What the system's font configuration answered, kept in a file between processes. Fontconfig
// reads and parses every file of its configuration at its first question (some 12 ms, more than
// the rest of a small drawing's conversion), and a drawing with text asks it at least for the
// system's font folders and for the standard style's "txt" as a typeface: the answers of the
// processes before serve instead, as long as nothing they rest on has changed.
//
// An answer rests on the library (its file, and the loader's cache that finds it), the
// environment fontconfig and the loader read, and the files and folders of its configuration and
// its font folders. The file records all of these as they stood when the answers were written
// (a path's device, inode, size and change times, or its absence), with the folders that hold
// configuration files and the places where a user's own configuration would be added, so that a
// file added to a configuration or font folder is seen: any difference and the answers are dropped
// and asked again. The file lives in the user's cache folder, is only read when it is a regular
// file of at most kMostBytes, and is replaced whole (written beside it, then renamed), so that
// processes writing it at once leave one complete file. The piece "kept-font-answers" of the
// start-up switch (platform/startup/OdStartupSwitch.h) turns them off: nothing is read or kept.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct OdTextLibrariesApi;

class OdKeptFontAnswers {
 public:
  static constexpr std::size_t kMostBytes = std::size_t(1) << 20;
  // Past this many, further answers are not kept (each is still right, only asked again).
  static constexpr std::size_t kMostAnswers = 4096;

  // What `path` is now, as the file records it: "-" when it cannot be examined.
  static std::string pathState(const std::string& path);

  // Starts anew under `key` over `watched`, each path recorded as it stands now.
  void restart(const std::string& key, const std::vector<std::string>& watched);
  // Takes the answers of `file` when it was written under `key` and every path it watches
  // stands as it did; false (and no answers) otherwise.
  bool read(const std::string& file, const std::string& key);
  // Replaces `file` with these answers, making its folder when missing; false when it cannot.
  bool write(const std::string& file) const;
  const std::string& key() const { return m_key; }

  // The font that draws a character the drawing's font lacks: the first of fontconfig's sorted
  // matches that loads and has it. An empty file: no installed font has the character.
  struct Fallback {
    std::string file;
    int index = 0;
    std::string family;
  };

  std::optional<std::vector<std::string>> fontFolders() const { return m_fontFolders; }
  std::optional<std::string> faceFile(const std::string& family, bool bold, bool italic) const;
  std::optional<bool> standsInFor(const std::string& requested, const std::string& face) const;
  std::optional<Fallback> fallbackFor(unsigned character) const;
  // False when the answer cannot be kept (a text with a tab or line break, or too many).
  bool keepFontFolders(const std::vector<std::string>& folders);
  bool keepFaceFile(const std::string& family, bool bold, bool italic, const std::string& file);
  bool keepStandsInFor(const std::string& requested, const std::string& face, bool standsIn);
  bool keepFallback(unsigned character, const Fallback& fallback);

 private:
  bool full() const {
    return m_faceFiles.size() + m_standIns.size() + m_fallbacks.size() >= kMostAnswers;
  }

  std::string m_key;
  std::vector<std::pair<std::string, std::string>> m_watched;  // path, state
  std::optional<std::vector<std::string>> m_fontFolders;
  std::map<std::tuple<std::string, bool, bool>, std::string> m_faceFiles;
  std::map<std::pair<std::string, std::string>, bool> m_standIns;
  std::map<unsigned, Fallback> m_fallbacks;
};

// The paths kept answers rest on: fontconfig's library file and the loader's cache that led to
// it (`library`), its configuration files and folders and its font folders as fontconfig lists
// them, the folders that hold the configuration (where a file an include names as optional would
// be added) but for the home folder and the configuration home, and the places of a user's own
// configuration, each by its own name, missing or not.
// A missing path is watched as missing and a folder by its changes, so no folder above them is:
// the home folder and the configuration home change whenever anything is made in them.
std::vector<std::string> odKeptAnswersWatchedPaths(const std::vector<std::string>& library,
                                                   const std::vector<std::string>& configuration,
                                                   const std::vector<std::string>& fontFolders,
                                                   const std::string& home,
                                                   const std::string& configHome);

// The process's kept answers, read from the user's cache folder at the first question. Every
// function is called with the fontconfig lock held. A lookup answers only when the file serves
// this configuration, and loads no library to tell: the file watches fontconfig's library file
// with the rest, so a process whose questions are all answered there loads neither fontconfig
// nor FreeType. A keep (after fontconfig was asked; `fc` is the face lookup's libraries) adds
// the answer and writes the file, starting it anew first when it did not serve.
std::optional<std::vector<std::string>> odKeptSystemFontFolders();
std::optional<std::string> odKeptSystemFaceFile(const std::string& family, bool bold, bool italic);
std::optional<bool> odKeptSystemStandIn(const std::string& requested, const std::string& face);
// True when the kept answers serve this configuration (read at the first call).
bool odKeptSystemAnswersServe();
void odKeepSystemFontFolders(const OdTextLibrariesApi& fc, const std::vector<std::string>& folders);
void odKeepSystemFaceFile(const OdTextLibrariesApi& fc, const std::string& family, bool bold,
                          bool italic, const std::string& file);
void odKeepSystemStandIn(const OdTextLibrariesApi& fc, const std::string& requested,
                         const std::string& face, bool standsIn);
std::optional<OdKeptFontAnswers::Fallback> odKeptSystemFallback(unsigned character);
void odKeepSystemFallback(const OdTextLibrariesApi& fc, unsigned character,
                          const OdKeptFontAnswers::Fallback& fallback);
