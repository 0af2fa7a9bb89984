#pragma once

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

// The message of a file write that the system refused with `error` (an errno value).
inline std::string systemError(const std::string& what, const std::string& path, int error) {
  return "cannot write " + what + " \"" + path + "\": " + std::strerror(error);
}

}  // namespace kx::gfx
