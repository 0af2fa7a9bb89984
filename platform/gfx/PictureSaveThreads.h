// How many threads one picture's save may use. A PNG's pieces are compressed on several threads
// at once (ZlibPieceStream.h), which for a single drawing took most of the save off the wall
// clock; a batch that already converts a drawing on every core keeps each save on its own
// thread, so that the threads never outnumber the cores.
#pragma once

namespace kx::gfx {

// The threads a save may use, its own included: 1 while any InlinePictureSaves lives, else as
// many as the machine has cores, at most 8.
unsigned pictureSaveThreads();

// While one lives, every picture is saved on the thread that asks for it alone.
class InlinePictureSaves {
 public:
  InlinePictureSaves();
  ~InlinePictureSaves();
  InlinePictureSaves(const InlinePictureSaves&) = delete;
  InlinePictureSaves& operator=(const InlinePictureSaves&) = delete;
};

}  // namespace kx::gfx
