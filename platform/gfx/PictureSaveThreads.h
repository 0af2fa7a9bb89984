// How many threads one picture's save may use. A PNG's pieces are compressed on several threads
// at once (ZlibPieceStream.h), which for a single drawing took most of the save off the wall
// clock; a batch that already converts a drawing on every core gives each conversion its share
// of the cores (OdWorkThreadLimit), so that the threads never outnumber them.
#pragma once

namespace kx::gfx {

// The threads a save on this thread may use, its own included: odWorkThreads(), at most 8.
unsigned pictureSaveThreads();

}  // namespace kx::gfx
