#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace kx::gfx {

// Every failure of the graphics layer (a refused size, an encoder that could not write, a file
// that could not be renamed into place) is thrown as this, with a message fit for a log line.
class GfxError : public std::runtime_error {
 public:
  explicit GfxError(const std::string& message) : std::runtime_error(message) {}
};

// The message of a file write that the system refused with `error` (an errno value). A full
// disk is said in so many words: the system's own text for it names no disk.
inline std::string systemError(const std::string& what, const std::string& path, int error) {
  const std::string reason = error == ENOSPC ? "the disk is full" : std::strerror(error);
  return "cannot write " + what + " \"" + path + "\": " + reason;
}

}  // namespace kx::gfx
