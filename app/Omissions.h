// What one drawing's conversion left out, counted by kind: entities whose class cannot draw
// yet (told by the drawing context), objects the read left out (told by the host services) and
// picture files not found; beside them, why the drawing had to be recovered and the fonts drawn
// through a substitute. The one place that counts: the batch prints it on the drawing's line
// ("(recovered: ...) (not drawn: 58 3D solids, 1 table) (fonts substituted: txt.shx)").
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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
  // The read went past damage (a recover read): what it found, in plain words ("the file ends
  // before its ENTITIES section does"). The first reason told stays.
  void readRecovered(const std::string& reason);
  // Why the drawing was recovered; empty when it read whole.
  const std::string& recoveredBecause() const { return recovered_; }
  // A font the drawing names that was not found, so another was drawn in its place. Its text is
  // drawn, so it is named apart from what was not drawn, by the name the drawing asks for.
  void fontSubstituted(const std::string& fontName);
  // The fonts substituted, each once whatever its letter case (as first named), in the order of
  // their names: "romans.shx, txt.shx".
  std::string substitutedFonts() const;
  // A picture file the drawing names that is missing, or that could not be read (once a file),
  // named after its count: "1 image not found: ../img/site.jpg".
  void imageNotFound(const std::string& fileName);
  void imageNotReadable(const std::string& fileName);
  // The file of a PDF or DWF underlay that was not found, or `found` but could not be read
  // (once a file), named as images are: "1 underlay file not found: plan.pdf".
  void underlayFileNotUsed(const std::string& fileName, bool found);
  // An object the drawing names that it does not hold, of a kind named in the singular ("arrow
  // block"), once a name: "1 arrow block not found".
  void referenceNotFound(const std::string& kind, const std::string& name);
  // A file the drawing names, of a kind named in the singular ("photometric web file"), that was
  // found but could not be read, once a name: "1 photometric web file not readable".
  void fileNotReadable(const std::string& kind, const std::string& name);
  // A shape not drawn because its shape file was not found, once an `identity`: "1 shape (font
  // es.shx not found)", the file by its name without its folder.
  void shapeFontNotFound(const void* identity, const std::string& fontName);
  // An entity drawn without its linetype's shapes because their shape file was not found, once
  // an `identity`: "2 entities without their linetype shapes (font es.shx not found)".
  void linetypeShapesNotDrawn(const void* identity, const std::string& fontName);
  // An underlay whose file loaded but whose content was not drawn, once an `identity`: it ran
  // out of its time or memory, or the memory budget refused to load it ("underlays too
  // costly"), or it failed (counted as an underlay whose file cannot be read).
  void underlayContentNotDrawn(const void* identity, bool tooCostly);
  // Edges of a solid model that were not drawn because their curves cannot be made yet
  // ("2 solid edges"), counted once an entity (`identity`) however often it is drawn.
  void solidEdgesNotDrawn(const void* identity, std::size_t count);
  // Faces of a solid model that were not shaded ("2 solid faces not shaded"), counted once an
  // entity (`identity`) however often it is drawn.
  void solidFacesNotShaded(const void* identity, std::size_t count);
  // Faces of a solid model drawn without their isolines ("2 solid faces without isolines"),
  // counted once an entity (`identity`) however often it is drawn.
  void solidFacesWithoutIsolines(const void* identity, std::size_t count);
  // A solid under a live section whose cut could not be made, drawn whole ("2 solids drawn
  // uncut by their live section"), counted once an entity (`identity`).
  void solidNotSectioned(const void* identity);
  // A primitive the picture device's 2D drawing lost ("3 primitives").
  void primitiveNotDrawn();
  // A fill drawn as its outline because its pieces would have passed the conversion's memory
  // budget (once an entity, however often it is drawn).
  void fillOverMemoryBudget(const void* identity);
  // A hatch whose pattern was too dense for its area, drawn as its outline (once an entity,
  // however often it is drawn).
  void patternTooDense(const void* identity);
  // Whether the fill of the entity (not null) was counted above.
  bool fillFoundOverMemoryBudget(const void* identity) const {
    return identity != nullptr && seenOverBudget_.count(identity) != 0;
  }

  void clear();
  // Nothing was left out (the recovery and the fonts substituted aside).
  bool empty() const;
  // Whether anything the picture would show was left out: anything but objects that are not
  // entities (styles, settings, history and the like, which the read may leave out without the
  // picture changing).
  bool picturesLackSomething() const;
  // Every kind with its count, entity kinds first in the order of their names, then objects not
  // read and files: "58 3D solids, 1 table, 1 image not found". Empty when nothing was left out.
  std::string text() const;

 private:
  // Ranks keep the text's groups in a fixed order whatever order the drawing met them in.
  enum Rank { kEntityKind, kNotRead, kFile };
  using Key = std::pair<Rank, OmissionKind>;
  static bool isObjectsNotRead(const Key& key);
  void add(Rank rank, const OmissionKind& kind);
  void addNamedFile(const OmissionKind& kind, const std::string& fileName);

  std::map<Key, std::size_t> drawCounts_;
  std::map<Key, std::size_t> readCounts_;
  std::set<const void*> seenEntities_;
  std::set<const void*> seenLinetypeShapes_;
  std::set<const void*> seenOverBudget_;
  std::set<const void*> seenTooDense_;
  std::set<const void*> seenSolidEdges_;
  std::set<const void*> seenUnshadedSolids_;
  std::set<const void*> seenSolidsWithoutIsolines_;
  std::set<const void*> seenUncutSolids_;
  std::set<std::string> seenNames_;                      // files, each with its kind in front
  std::map<Key, std::vector<std::string>> fileNames_;    // the files counted, in order met
  std::map<std::string, std::string> substitutedFonts_;  // by the lower-cased name
  std::string recovered_;
};
