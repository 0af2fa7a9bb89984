#include "app/Omissions.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace {

struct NamedKind {
  std::string_view name;
  const char* singular;
  const char* plural;
};

// The classes whose entities the program reads but cannot draw yet, or cannot read yet, under
// both the names a file gives them; what they are called in the log.
constexpr std::array kKnownKinds{
    NamedKind{"AcDb3dSolid", "3D solid", "3D solids"},
    NamedKind{"3DSOLID", "3D solid", "3D solids"},
    NamedKind{"AcDbRegion", "region", "regions"},
    NamedKind{"REGION", "region", "regions"},
    NamedKind{"AcDbBody", "body", "bodies"},
    NamedKind{"BODY", "body", "bodies"},
    NamedKind{"AcAsSurfBody", "surface", "surfaces"},
    NamedKind{"AcDbProxyEntity", "proxy entity", "proxy entities"},
    NamedKind{"ACAD_PROXY_ENTITY", "proxy entity", "proxy entities"},
    NamedKind{"AcDbLeader", "leader", "leaders"},
    NamedKind{"LEADER", "leader", "leaders"},
    NamedKind{"AcDbMLeader", "multileader", "multileaders"},
    NamedKind{"MULTILEADER", "multileader", "multileaders"},
    NamedKind{"AcDbTable", "table", "tables"},
    NamedKind{"ACAD_TABLE", "table", "tables"},
    NamedKind{"DIMENSION", "dimension", "dimensions"},
    NamedKind{"ARC_DIMENSION", "dimension", "dimensions"},
    NamedKind{"LARGE_RADIAL_DIMENSION", "dimension", "dimensions"},
    NamedKind{"AcDbPdfReference", "underlay", "underlays"},
    NamedKind{"AcDbDwfReference", "underlay", "underlays"},
    NamedKind{"AcDbDgnReference", "underlay", "underlays"},
    // A DGN v8 file, which no library at hand reads: its frame and name are drawn.
    NamedKind{"AcDbDgnReference version", "underlay (DGN v8)", "underlays (DGN v8)"},
    NamedKind{"AcDbUnderlayReference", "underlay", "underlays"},
    NamedKind{"PDFUNDERLAY", "underlay", "underlays"},
    NamedKind{"DWFUNDERLAY", "underlay", "underlays"},
    NamedKind{"DGNUNDERLAY", "underlay", "underlays"},
    NamedKind{"AcDbHelix", "helix", "helixes"},
    NamedKind{"HELIX", "helix", "helixes"},
    NamedKind{"AcDbOleFrame", "OLE object", "OLE objects"},
    NamedKind{"AcDbOle2Frame", "OLE object", "OLE objects"},
    NamedKind{"OLEFRAME", "OLE object", "OLE objects"},
    NamedKind{"OLE2FRAME", "OLE object", "OLE objects"},
    NamedKind{"AcDbRasterImage", "raster image", "raster images"},
    NamedKind{"IMAGE", "raster image", "raster images"},
    NamedKind{"AcDbFcf", "geometric tolerance", "geometric tolerances"},
    NamedKind{"TOLERANCE", "geometric tolerance", "geometric tolerances"},
    // A camera shown (CAMERADISPLAY on) that names a view it cannot reach: it has no place.
    NamedKind{"AcDbCamera", "camera", "cameras"},
    NamedKind{"AcDbSection", "section plane", "section planes"},
    NamedKind{"SECTIONOBJECT", "section plane", "section planes"},
    NamedKind{"AcDbWipeout", "wipeout", "wipeouts"},
    NamedKind{"WIPEOUT", "wipeout", "wipeouts"},
    // A shape whose name no shape file of the drawing resolves.
    NamedKind{"AcDbShape", "shape", "shapes"},
    NamedKind{"SHAPE", "shape", "shapes"},
    NamedKind{"AcDbMText", "multiline text", "multiline texts"},
    NamedKind{"MTEXT", "multiline text", "multiline texts"},
    NamedKind{"AcDbMline", "multiline", "multilines"},
    NamedKind{"MLINE", "multiline", "multilines"},
    // A spline whose definition the read refused has no curve to draw.
    NamedKind{"AcDbSpline", "spline", "splines"},
    NamedKind{"SPLINE", "spline", "splines"},
    // A mesh draws unless its faces or edges name vertices it lacks; one smoothed above level 4
    // draws nothing, and one whose smoothing would pass the face budget is smoothed less.
    NamedKind{"AcDbSubDMesh", "mesh", "meshes"},
    NamedKind{"MESH", "mesh", "meshes"},
    NamedKind{"AcDbSubDMesh above level 4", "mesh smoothed above level 4",
              "meshes smoothed above level 4"},
    NamedKind{"AcDbSubDMesh smoothed less", "mesh smoothed below its level",
              "meshes smoothed below their level"},
    NamedKind{"AcDbPointCloud", "point cloud", "point clouds"},
    NamedKind{"AcDbPointCloudEx", "point cloud", "point clouds"},
    NamedKind{"ACDBPOINTCLOUD", "point cloud", "point clouds"},
    NamedKind{"ACDBPOINTCLOUDEX", "point cloud", "point clouds"},
    // A marker whose record breaks its fixed order stays a proxy.
    NamedKind{"AcDbGeoPositionMarker", "geographic marker", "geographic markers"},
    NamedKind{"POSITIONMARKER", "geographic marker", "geographic markers"},
    // A reference whose block the drawing lacks draws nothing.
    NamedKind{"AcDbBlockReference", "block reference", "block references"},
    NamedKind{"AcDbMInsertBlock", "block reference", "block references"},
    NamedKind{"INSERT", "block reference", "block references"},
    // A block that is an external reference draws the drawing it names; loading that drawing
    // is not built, so the block reports itself.
    NamedKind{"AcDbBlockTableRecord", "external reference", "external references"},
};

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool isSurfaceClass(std::string_view name) {
  // AcDbPlaneSurface, AcDbExtrudedSurface, ...; PLANESURFACE, EXTRUDEDSURFACE, ...
  return (name.starts_with("AcDb") && endsWith(name, "Surface")) || endsWith(name, "SURFACE");
}

bool isDimensionClass(std::string_view name) {
  // AcDbRotatedDimension, AcDbArcDimension, AcDbRadialDimensionLarge, ...
  return name.starts_with("AcDb") &&
         (endsWith(name, "Dimension") || name == "AcDbRadialDimensionLarge");
}

}  // namespace

OmissionKind omissionKindOfClass(const std::string& className, bool entity) {
  if (!entity) return {"object not read", "objects not read"};
  if (className.empty()) return {"entity not read", "entities not read"};
  for (const NamedKind& known : kKnownKinds)
    if (known.name == className) return {known.singular, known.plural};
  if (isSurfaceClass(className)) return {"surface", "surfaces"};
  if (isDimensionClass(className)) return {"dimension", "dimensions"};
  std::string name = className;
  if (name.starts_with("AcDb") && name.size() > 4) name.erase(0, 4);
  return {name + " entity", name + " entities"};
}

void Omissions::add(Rank rank, const OmissionKind& kind) { ++drawCounts_[{rank, kind}]; }

void Omissions::entityNotDrawn(const std::string& className, const void* identity) {
  if (identity != nullptr && !seenEntities_.insert(identity).second) return;
  add(kEntityKind, omissionKindOfClass(className, true));
}

void Omissions::objectNotRead(const std::string& className, bool entity) {
  const OmissionKind kind = omissionKindOfClass(className, entity);
  // Entities left out by the read are named as those the draw leaves out: the reader says what
  // the picture lacks. Entities of no stated class and other objects are counted apart.
  const bool namedEntity = entity && !className.empty();
  ++readCounts_[{namedEntity ? kEntityKind : kNotRead, kind}];
}

void Omissions::notImported(const OmissionKind& kind, std::size_t count) {
  if (count > 0) readCounts_[{kEntityKind, kind}] += count;
}

void Omissions::forgetRead() {
  readCounts_.clear();
  recovered_.clear();
}

void Omissions::readRecovered(const std::string& reason) {
  if (recovered_.empty()) recovered_ = reason;
}

void Omissions::fontSubstituted(const std::string& fontName) {
  std::string key = fontName;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  substitutedFonts_.emplace(key, fontName);
}

std::string Omissions::substitutedFonts() const {
  std::string names;
  for (const auto& [key, name] : substitutedFonts_) names += (names.empty() ? "" : ", ") + name;
  return names;
}

void Omissions::underlayContentNotDrawn(const void* identity, bool tooCostly) {
  if (!seenEntities_.insert(identity).second) return;
  add(kEntityKind, tooCostly ? OmissionKind{"underlay too costly", "underlays too costly"}
                             : omissionKindOfClass("AcDbPdfReference", true));
}

namespace {
// " (font es.shx not found)": the file by its name without its folder.
std::string shapeFontReason(const std::string& fontName) {
  std::string name = fontName;
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
    name.erase(0, slash + 1);
  // A shape file named without its extension, as old drawings name them.
  if (!name.empty() && name.find('.') == std::string::npos) name += ".shx";
  return " (font " + name + " not found)";
}
}  // namespace

void Omissions::shapeFontNotFound(const void* identity, const std::string& fontName) {
  if (identity != nullptr && !seenEntities_.insert(identity).second) return;
  const std::string reason = shapeFontReason(fontName);
  add(kEntityKind, {"shape" + reason, "shapes" + reason});
}

void Omissions::linetypeShapesNotDrawn(const void* identity, const std::string& fontName) {
  if (identity != nullptr && !seenLinetypeShapes_.insert(identity).second) return;
  const std::string reason = shapeFontReason(fontName);
  add(kEntityKind, {"entity without its linetype shapes" + reason,
                    "entities without their linetype shapes" + reason});
}

void Omissions::solidEdgesNotDrawn(const void* identity, std::size_t count) {
  if (count == 0 || (identity != nullptr && !seenSolidEdges_.insert(identity).second)) return;
  drawCounts_[{kEntityKind, {"solid edge", "solid edges"}}] += count;
}

void Omissions::solidFacesNotShaded(const void* identity, std::size_t count) {
  if (count == 0 || (identity != nullptr && !seenUnshadedSolids_.insert(identity).second)) return;
  drawCounts_[{kEntityKind, {"solid face not shaded", "solid faces not shaded"}}] += count;
}

void Omissions::solidFacesWithoutIsolines(const void* identity, std::size_t count) {
  if (count == 0 || (identity != nullptr && !seenSolidsWithoutIsolines_.insert(identity).second))
    return;
  drawCounts_[{kEntityKind, {"solid face without isolines", "solid faces without isolines"}}] +=
      count;
}

void Omissions::solidNotSectioned(const void* identity) {
  if (identity != nullptr && !seenUncutSolids_.insert(identity).second) return;
  add(kEntityKind,
      {"solid drawn uncut by its live section", "solids drawn uncut by their live section"});
}

void Omissions::primitiveNotDrawn() { add(kEntityKind, {"primitive", "primitives"}); }

void Omissions::fillOverMemoryBudget(const void* identity) {
  if (identity != nullptr && !seenOverBudget_.insert(identity).second) return;
  add(kEntityKind, {"fill drawn as its outline for want of memory",
                    "fills drawn as their outlines for want of memory"});
}

void Omissions::patternTooDense(const void* identity) {
  if (identity != nullptr && !seenTooDense_.insert(identity).second) return;
  add(kEntityKind, {"hatch pattern too dense, drawn as its outline",
                    "hatch patterns too dense, drawn as their outlines"});
}

void Omissions::addNamedFile(const OmissionKind& kind, const std::string& fileName) {
  add(kFile, kind);
  // A definition may name no file at all: the line says so rather than end in a bare colon.
  fileNames_[{kFile, kind}].push_back(fileName.empty() ? "(no file name)" : fileName);
}

void Omissions::imageNotFound(const std::string& fileName) {
  if (!seenNames_.insert("missing " + fileName).second) return;
  addNamedFile({"image not found", "images not found"}, fileName);
}

void Omissions::imageNotReadable(const std::string& fileName) {
  if (!seenNames_.insert("unreadable " + fileName).second) return;
  addNamedFile({"image not readable", "images not readable"}, fileName);
}

void Omissions::underlayFileNotUsed(const std::string& fileName, bool found) {
  if (!seenNames_.insert((found ? "unreadable underlay " : "missing underlay ") + fileName).second)
    return;
  addNamedFile(found ? OmissionKind{"underlay file not readable", "underlay files not readable"}
                     : OmissionKind{"underlay file not found", "underlay files not found"},
               fileName);
}

void Omissions::referenceNotFound(const std::string& kind, const std::string& name) {
  if (kind.empty() || !seenNames_.insert(kind + " named " + name).second) return;
  add(kFile, {kind + " not found", kind + "s not found"});
}

void Omissions::fileNotReadable(const std::string& kind, const std::string& name) {
  if (kind.empty() || !seenNames_.insert(kind + " unreadable " + name).second) return;
  add(kFile, {kind + " not readable", kind + "s not readable"});
}

void Omissions::clear() {
  drawCounts_.clear();
  readCounts_.clear();
  seenEntities_.clear();
  seenLinetypeShapes_.clear();
  seenOverBudget_.clear();
  seenTooDense_.clear();
  seenSolidEdges_.clear();
  seenUnshadedSolids_.clear();
  seenSolidsWithoutIsolines_.clear();
  seenUncutSolids_.clear();
  seenNames_.clear();
  fileNames_.clear();
  substitutedFonts_.clear();
  recovered_.clear();
}

bool Omissions::empty() const { return drawCounts_.empty() && readCounts_.empty(); }

bool Omissions::isObjectsNotRead(const Key& key) {
  return key.first == kNotRead && key.second == omissionKindOfClass(std::string(), false);
}

bool Omissions::picturesLackSomething() const {
  const auto lacking = [](const auto& entry) { return !isObjectsNotRead(entry.first); };
  return std::any_of(drawCounts_.begin(), drawCounts_.end(), lacking) ||
         std::any_of(readCounts_.begin(), readCounts_.end(), lacking);
}

std::string Omissions::text() const {
  std::map<Key, std::size_t> all = drawCounts_;
  for (const auto& [key, count] : readCounts_) all[key] += count;
  // Names in the order of the alphabet whatever their case ("1 dimension, 2 GADGET entities").
  const auto lower = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  std::vector<std::pair<Key, std::size_t>> ordered(all.begin(), all.end());
  std::stable_sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
    if (a.first.first != b.first.first) return a.first.first < b.first.first;
    return lower(a.first.second.singular) < lower(b.first.second.singular);
  });
  std::string text;
  for (const auto& [key, count] : ordered) {
    if (!text.empty()) text += ", ";
    text += std::to_string(count) + " " + (count == 1 ? key.second.singular : key.second.plural);
    // The files of the kind, each by the name the drawing gives it.
    if (const auto named = fileNames_.find(key); named != fileNames_.end())
      for (std::size_t i = 0; i < named->second.size(); ++i)
        text += (i == 0 ? ": " : ", ") + named->second[i];
  }
  return text;
}
