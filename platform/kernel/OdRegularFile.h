// Opening files that drawings name. A drawing from a stranger can name a FIFO (whose open waits
// for a writer that never comes, stopping the whole batch), a device such as /dev/zero (endless
// bytes), or a socket. Only a regular file is ever opened for reading as a support file, and the
// open itself never blocks.
#pragma once

#include <string>
#include "platform/kernel/OdString.h"

enum class OdFileKind {
  kMissing,     // no such file, or it cannot be read
  kNotRegular,  // a folder, FIFO, device or socket: never opened
  kRegular,
};

// What `path` is, found without blocking: the file is examined with stat first (a device is
// never opened), then opened non-blocking and examined again through the descriptor, so a file
// swapped in between is caught as well.
OdFileKind odRegularFileKind(const std::string& utf8Path);
inline OdFileKind odRegularFileKind(const OdString& path) {
  return odRegularFileKind(path.toUtf8());
}

// A read-only descriptor (close-on-exec, blocking again once known to be regular) of `path`
// when it is a regular file; -1 otherwise, with `kind` telling why when given. A file of the
// kernel's own file systems (/proc, /sys) is not regular: its bytes are made as it is read.
int odOpenRegularFileForReading(const std::string& utf8Path, OdFileKind* kind = nullptr);

// The same, but reached without following a link anywhere on the path (a link is refused as
// not regular): for a path the named-file rule resolved and checked, every part of it. A part
// swapped for a link since then leaves the file unopened, so what is opened is the file in the
// place that was checked.
int odOpenResolvedFileForReading(const std::string& utf8Path, OdFileKind* kind = nullptr);

// The path with "." parts dropped and each ".." taking the part before it, "/" separators;
// lexical only (links are not followed: a font folder may well be a link elsewhere). A ".."
// that would climb above the start of a relative path, or above "/", is kept as "..", so the
// result never seems to lie inside a folder it leaves.
std::string odLexicallyNormalPath(const std::string& path);

// True when `path`, made absolute against `base` (the current folder when empty) and normalised,
// is `folder` itself or lies below it (also made absolute and normalised).
bool odPathIsInside(const std::string& path, const std::string& folder,
                    const std::string& base = std::string());
