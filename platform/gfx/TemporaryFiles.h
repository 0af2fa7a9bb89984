// Temporaries: the hidden name a picture is written under before it is renamed into place, the
// folders a conversion keeps its temporary files in, their removal when the program is ended by
// SIGTERM or SIGINT, and the removal of the pictures a run killed outright left behind.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kx::gfx {

// ".NAME.kxtmp-PID-XXXXXX" for the picture NAME, XXXXXX being `unique`. When that would pass
// the 255 bytes a file name may have, NAME is cut (at a character boundary) and a hash of the
// whole name added, so the temporary name always fits and stays distinct.
std::string temporaryFileName(std::string_view pictureName, long pid, std::string_view unique);

// The writer's pid in a name of exactly that pattern (six letters or digits at the end);
// nothing for any other name.
std::optional<long> temporaryFileWriter(std::string_view fileName);

// Removes the temporary pictures a run left behind in the folder: regular files named by the
// pattern above, untouched for two minutes and whose writer is no live process here, or
// untouched for a day (pids come round again). The pid alone would do on one machine; the quiet
// time keeps a folder shared with another machine safe, where that pid means nothing. Nothing
// else is touched, and a folder that cannot be read is left alone. Answers how many were removed.
int removeStaleTemporaryFiles(const std::string& folder);

// The maker's pid in the name of a temporary folder made with `prefix` (see TemporaryFolder);
// nothing for any other name.
std::optional<long> temporaryFolderOwner(std::string_view folderName, std::string_view prefix);

// Removes the temporary folders made with any of `prefixes` in `temporaryFolder()` whose maker is
// no live process here (a run killed outright, which no signal handler could clean up after),
// with all they hold, in one reading of the folder. Only this user's folders are touched, no link
// is followed, and a live process's folder is never removed. Answers how many were removed.
int removeStaleTemporaryFolders(std::span<const std::string_view> prefixes);

// Makes SIGTERM and SIGINT remove the temporary pictures being written and the temporary
// folders there are, then end the program by that signal as before. From the signal on, a
// thread that would make a temporary waits for the end instead. A signal the program was
// started ignoring stays ignored.
void removeTemporaryFilesOnTermination();

// The system's temporary folder: TMPDIR when it names a folder, else "/tmp".
std::string temporaryFolder();

// A temporary file made beside a target file (same folder), removed on termination by the
// signals above while it lives. The destructor removes it unless it was renamed into place.
class TemporaryFile {
 public:
  // Throws GfxError (naming `what` and the target) when it cannot be made.
  TemporaryFile(const std::string& targetPath, const std::string& what);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  // The descriptor is now closed by someone else (fclose of a FILE made from it).
  void releaseDescriptor() { fd_ = -1; }
  // Puts the file in the target's place, whole; false with errno set when that fails. An
  // existing regular file there has its name exchanged with this one and is then unlinked, so its
  // blocks are freed outside the folder's lock; anything else there is left to rename.
  bool renameTo(const std::string& targetPath);

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;  // its place in the list the signal handler reads, or -1 when it has none
  bool renamed_ = false;
};

// A folder for temporary files, prefix + the maker's pid + "-" + six random characters in
// `temporaryFolder()`, removed with what it holds by the destructor, or by the signals above
// while it lives.
class TemporaryFolder {
 public:
  // The path is empty when the folder could not be made.
  explicit TemporaryFolder(const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  // Why the folder could not be made (an errno value; 0 when it was).
  int error() const { return error_; }

 private:
  std::string path_;
  int slot_ = -1;
  int error_ = 0;
};

}  // namespace kx::gfx
