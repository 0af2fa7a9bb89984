#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace kx::gfx {

// Writes a file all or nothing: the writer fills a temporary file made beside the target
// (same folder, hidden name, see TemporaryFile); when the writer returns true and every byte was written the
// temporary file is renamed over the target, otherwise it is removed. Throws GfxError with
// `what` in the message when anything fails, including the writer returning false.
void writeFileAtomically(const std::string& utf8Path, const std::string& what,
                         const std::function<bool(std::FILE*)>& writer);

}  // namespace kx::gfx
