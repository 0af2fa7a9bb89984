// How many threads one picture's save may use. A PNG's pieces are compressed on several threads
// at once (ZlibPieceStream.h), which for a single drawing took most of the save off the wall
// clock; a batch that already converts a drawing on every core gives each conversion its share
// of the cores, so that the threads never outnumber them.
#pragma once

namespace kx::gfx {

// The threads a save on this thread may use, its own included: what the innermost
// PictureSaveThreadLimit of this thread allows, else as many as the machine has cores, at most 8.
unsigned pictureSaveThreads();

// While one lives, saves on the thread that made it use at most `threads` threads (at least 1).
class PictureSaveThreadLimit {
 public:
  explicit PictureSaveThreadLimit(unsigned threads);
  ~PictureSaveThreadLimit();
  PictureSaveThreadLimit(const PictureSaveThreadLimit&) = delete;
  PictureSaveThreadLimit& operator=(const PictureSaveThreadLimit&) = delete;

 private:
  unsigned previous_;
};

}  // namespace kx::gfx
