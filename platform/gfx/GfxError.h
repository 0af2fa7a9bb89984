#pragma once

#include <stdexcept>
#include <string>

namespace kx::gfx {

// Every failure of the graphics layer (a refused size, an encoder that could not write, a file
// that could not be renamed into place) is thrown as this, with a message fit for a log line.
class GfxError : public std::runtime_error {
 public:
  explicit GfxError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kx::gfx
