// The one rule for every file a drawing names: pictures, underlays, external references, fonts,
// shapes, patterns, plot styles. Drawings come from strangers, and a name such as "/etc/shadow",
// or a link beside the drawing that leads to "/proc/self/mem", must not pull a file of the
// machine into the picture. A file the search found is resolved through its links, and opened
// only when what it leads to is a regular file inside one of the allowed folders, and then by
// that resolved path, through no link (Oda::kFileNoLinks, odOpenResolvedFileForReading): a
// link swapped in between the check and the open leaves the file unopened. The folders are
// data of the conversion: the drawing's folder and its parent's (sheets and their references
// are kept side by side: "../xrefs/base.dwg"), the folder of a batch, the settings' folders,
// and for fonts the font search places. A top-level folder ("/", "/home", "/tmp") never counts
// as a tree: a drawing kept directly in one may name only the files beside it.
#pragma once

#include <string>
#include <vector>

class OdDbNamedFileFolders {
 public:
  // Adds the tree of `folder`, resolved through its links; a folder that does not exist adds
  // nothing, a top-level one only the files directly in it.
  void allowTree(const std::string& folder);
  // The drawing's folder and its parent folder (a top-level parent is not taken).
  void allowDrawingFolders(const std::string& drawingFolder);
  void add(const OdDbNamedFileFolders& other);

  // Whether `resolved` (absolute, without links) lies in an allowed folder.
  bool contains(const std::string& resolved) const;
  bool empty() const { return m_places.empty(); }

 private:
  struct Place {
    std::string folder;  // resolved, no trailing "/" except for "/" itself
    bool tree = true;    // false: only the files directly in it
  };
  std::vector<Place> m_places;
};

struct OdDbNamedFileVerdict {
  enum Kind { kMissing, kRefused, kAllowed };
  Kind kind = kMissing;
  // kAllowed: the file it leads to, resolved through every link: the path to open it by.
  std::string resolved;
  // kRefused: why, as the refusal line gives it.
  std::string reason;
};

// The verdict on `path`, a file found for a name of a drawing. Nothing but a regular file inside
// `allowed` is ever opened (a FIFO is refused from its status alone, so the check never blocks);
// a path with nothing there is missing, not refused.
OdDbNamedFileVerdict odDbCheckNamedFile(const std::string& path,
                                        const OdDbNamedFileFolders& allowed);

// The reason given for a file outside every allowed folder.
inline constexpr const char* kOdDbOutsideAllowedFolders =
    "outside the folders a drawing may name files in";
