// What one drawing's conversion left out, counted by kind: entities whose class cannot draw
// yet (told by the drawing context), objects the read left out (told by the host services),
// fonts substituted and picture files not found. The one place that counts: the batch prints
// its text beside the picture ("58 3D solids, 1 table").
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

// A kind of omission as the log names it: "1 table", "58 3D solids".
struct OmissionKind {
  std::string singular;
  std::string plural;
  auto operator<=>(const OmissionKind&) const = default;
};

// The kind of an entity or object of the named class (a C++ class name such as "AcDb3dSolid"
// or a DXF record name such as "3DSOLID"): the classes the program knows by their own plural
// English name, others as "<name> entities"; objects that are not entities and entities whose
// class the file did not say as "objects not read" and "entities not read".
OmissionKind omissionKindOfClass(const std::string& className, bool entity);

class Omissions {
 public:
  // An entity that reached the draw and drew nothing. `identity` keeps one entity from being
  // counted again when it is drawn more than once (several views or layouts, the extents);
  // null counts every time.
  void entityNotDrawn(const std::string& className, const void* identity);
  // An object of the file that the read left out.
  void objectNotRead(const std::string& className, bool entity);
  // What an import could not carry into the drawing (a DWF sheet's embedded images, a sheet
  // whose stream stopped at a fault), `count` of one kind.
  void notImported(const OmissionKind& kind, std::size_t count);
  // Forgets what a read told, for the read that comes after a failed one.
  void forgetRead();
  // A font the drawing names that was not found, so another was drawn in its place (once a name).
  void fontSubstituted(const std::string& fontName);
  // A picture file the drawing names that is missing, or that could not be read (once a file).
  void imageNotFound(const std::string& fileName);
  void imageNotReadable(const std::string& fileName);
  // A face left unfilled because the tessellator's library could not be loaded.
  void faceNotFilled();

  void clear();
  bool empty() const;
  // Whether anything the picture would show was left out: anything but objects that are not
  // entities (styles, settings, history and the like, which the read may leave out without the
  // picture changing).
  bool picturesLackSomething() const;
  // Every kind with its count, entity kinds first in the order of their names, then objects not
  // read, fonts and files: "58 3D solids, 1 table, 2 fonts substituted". Empty when nothing was
  // left out.
  std::string text() const;

 private:
  // Ranks keep the text's groups in a fixed order whatever order the drawing met them in.
  enum Rank { kEntityKind, kNotRead, kFont, kFile };
  using Key = std::pair<Rank, OmissionKind>;
  static bool isObjectsNotRead(const Key& key);
  void add(Rank rank, const OmissionKind& kind);

  std::map<Key, std::size_t> drawCounts_;
  std::map<Key, std::size_t> readCounts_;
  std::set<const void*> seenEntities_;
  std::set<std::string> seenNames_;  // fonts and files, each with its kind in front
};
