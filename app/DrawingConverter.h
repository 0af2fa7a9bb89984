// The per-drawing conversion as the batch sees it, so the batch can be driven by the real
// converter or by a stand-in.
#pragma once

#include <latch>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class ThreadShare;

// The names a batch gives a drawing while it is read: they are there once `given` opens, and
// whole when `*whole` is then true (a batch that failed to name its pictures opens it too).
struct LateNames {
  const std::latch* given = nullptr;
  const bool* whole = nullptr;
  const std::string* pictureBase = nullptr;
  const std::set<std::string>* batchBases = nullptr;
};

// A picture a conversion wrote, and whether nothing of its layout reached it.
struct WrittenPicture {
  std::string file;
  bool empty = false;
};

class DrawingConverter {
 public:
  virtual ~DrawingConverter() = default;

  // Converts one drawing into one picture. outputName comes in as the full output path
  // without extension and comes back completed with the extension of the output type.
  // Answers false when no picture was written; failureReason() then says why.
  virtual bool convertFile(const std::string& inputPath, std::string& outputName) = 0;
  virtual std::string failureReason() const = 0;
  // The extension convertFile will append (".png"), so the batch can keep names apart before
  // anything is written.
  virtual std::string pictureExtension() const = 0;
  // The picture base name (no folder, no extension) that "All Layout" pictures start with for
  // the next drawing; empty: the drawing's own base name.
  virtual void setPictureBaseName(const std::string& baseName) = 0;
  // The picture bases of every drawing of the batch (null: none but this drawing's), which
  // "All Layout" pictures keep clear of; they outlive the batch's conversions.
  virtual void setBatchPictureBases(const std::set<std::string>* /*bases*/) {}
  // Whether the next convertFile may start before the batch has named its pictures: a
  // converter that answers true waits for `names.given` before it first uses the output name
  // handed to convertFile, and then takes the picture base and the batch's bases from `names`
  // in place of those set above. One that answers false is given its names first.
  virtual bool takesLateNames(const LateNames& /*names*/) { return false; }

  // The pictures of the last conversion ("All Layout") whose names another picture of the batch
  // has, each as the log line that says what it is named instead.
  virtual std::vector<std::string> pictureRenames() const { return {}; }
  // The pictures the last conversion wrote, in order, whether it succeeded or not (a drawing
  // of several layouts may fail after writing some). No value: the converter does not tell, and
  // a conversion that succeeded wrote the one picture its output name names.
  virtual std::optional<std::vector<WrittenPicture>> picturesWritten() const {
    return std::nullopt;
  }
  // What the last conversion left out, by kind and count ("58 3D solids, 1 table"); empty when
  // nothing was.
  virtual std::string notDrawn() const { return {}; }
  // Whether what notDrawn() names changes the pictures: false when it names only objects that
  // are not entities (styles, settings, history), which the batch counts as converted whole.
  virtual bool notDrawnChangesPictures() const { return !notDrawn().empty(); }
  // Why the last drawing could only be read in recover mode, in plain words ("the file ends
  // before its ENTITIES section does"); empty when it was read whole.
  virtual std::string recoveredBecause() const { return {}; }
  // The fonts the last drawing asks for that were drawn through a substitute, by the names the
  // drawing gives them ("romans.shx, txt.shx"); empty when none was.
  virtual std::string fontsSubstituted() const { return {}; }

  // SHX fonts that the last conversion could not find, each followed by ","; clearing them
  // clears the refused files too.
  virtual void clearMissingFonts() = 0;
  virtual std::string missingFonts() const = 0;
  // A converter of its own for another thread of a batch, converting as this one does, or null
  // when this one cannot be copied: the batch then converts one drawing after another.
  virtual std::unique_ptr<DrawingConverter> workerConverter() const { return nullptr; }
  // The batch's share of the cores, which the converter asks how many threads a conversion may
  // use (null: the conversion runs alone and may use every core), and tells when it begins
  // reading a drawing. It outlives the conversions.
  virtual void setThreadShare(ThreadShare* /*share*/) {}

  // Files the last drawing named that were refused (a FIFO, a device, a name leading out of
  // the search folders), one log line each.
  virtual std::vector<std::string> refusedFiles() const { return {}; }
};
