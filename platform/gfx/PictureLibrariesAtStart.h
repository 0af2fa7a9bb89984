// The system libraries of pictures (FreeImage, the metafile players, the system's shared Cairo)
// opened now rather than at first use: for a start that opens every library at once
// (platform/startup/OdStartupSwitch.h, the piece "lazy-libraries"). A library that cannot be
// opened is left to say so where a drawing first needs it, as it would have.
#pragma once

namespace kx::gfx {

void openPictureLibrariesNow();

}  // namespace kx::gfx
