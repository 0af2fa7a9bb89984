/*
 * Turns a drawing's items, each a kind with its numbers and texts, into the header variables and
 * records of an OdDxfFileContents. The builder's add checks an item against the shape table, then
 * passes it to setting, which writes header variables, or to entity, which writes records. Items
 * must come in file order, because BLOCK and ENDBLK switch the list that the entities between them
 * go to. Layers used, layer colours, the text size and shape files are gathered on the way, and
 * finish makes the LAYER and STYLE tables from them, so it comes last.
 */
#include "platform/dxf/OdDxfR1Items.h"
#include <algorithm>
#include <string>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRowText.h"

namespace {

// The exact count of numbers and texts an item of this kind carries, and whether it is a setting
// or an entity.
struct R1Shape {
  OdRowText<10> kind;
  std::size_t numbers;
  std::size_t texts;
  bool setting;
};

// Every item of the format. The settings come first in both forms.
constexpr R1Shape kR1Shapes[] = {
    {u"EXTENTS", 4, 0, true},   {u"LIMITS", 4, 0, true},   {u"BASE", 2, 0, true},
    {u"DWGVIEW", 3, 0, true},   {u"MODERES", 2, 0, true},  {u"MODEGRID", 2, 0, true},
    {u"MODEORTHO", 1, 0, true}, {u"MODEFILL", 1, 0, true}, {u"TXTSIZE", 1, 0, true},
    {u"TRACEWID", 1, 0, true},  {u"LAYER", 1, 0, true},    {u"LAYERC", 128, 0, true},
    {u"LINE", 4, 0, false},     {u"POINT", 2, 0, false},   {u"CIRCLE", 3, 0, false},
    {u"ARC", 5, 0, false},      {u"TEXT", 4, 1, false},    {u"TRACE", 8, 0, false},
    {u"SOLID", 8, 0, false},    {u"SHAPE", 5, 0, false},   {u"BLOCK", 2, 1, false},
    {u"ENDBLK", 0, 0, false},   {u"INSERT", 5, 1, false},  {u"LOAD", 0, 1, false},
    {u"REPEAT", 0, 0, false},   {u"ENDREP", 4, 0, false},
};

// A colour the table holds for a layer no one made.
constexpr int kR1UnusedLayerColor = 255;
// Written for a layer whose stored colour is 0 or the unused mark.
constexpr int kR1DefaultLayerColor = 7;

void r1Variable(OdDxfFileContents& out, const char16_t* name, std::vector<OdDxfGroup> groups) {
  OdDxfHeaderVariable v;
  v.name = OdString(name);
  v.groups = std::move(groups);
  out.header.push_back(std::move(v));
}

// A point of two coordinates, as header variables take it here: code 10 gives groups 10 and 20,
// with no z.
std::vector<OdDxfGroup> r1Point(int code, double x, double y) {
  return {OdDxfGroup(code, x), OdDxfGroup(code + 10, y)};
}

// A point of three groups with z fixed at 0: code 11 gives 11, 21 and 31.
void r1AppendPoint(OdDxfRecord& r, int code, double x, double y) {
  r.groups.emplace_back(code, x);
  r.groups.emplace_back(code + 10, y);
  r.groups.emplace_back(code + 20, 0.0);
}

}  // namespace

// Looks the kind up by its exact name. For an unknown kind the three results are left as they
// were.
bool odDxfR1ItemShape(const OdString& kind, std::size_t& numbers, std::size_t& texts,
                      bool& setting) {
  for (const R1Shape& s : kR1Shapes) {
    if (kind != s.kind) continue;
    numbers = s.numbers;
    texts = s.texts;
    setting = s.setting;
    return true;
  }
  return false;
}

// The header starts with the version and the text style; the variables made from settings follow
// in the order of their items.
OdDxfR1Builder::OdDxfR1Builder(const OdString& acadVer, int version) {
  m_contents.version = version;
  m_contents.acadVer = acadVer;
  m_contents.sectionNames = {OdString(u"HEADER"), OdString(u"TABLES"), OdString(u"BLOCKS"),
                             OdString(u"ENTITIES")};
  m_contents.endOfFileFound = true;
  r1Variable(m_contents, u"$ACADVER", {OdDxfGroup(1, acadVer)});
  r1Variable(m_contents, u"$TEXTSTYLE", {OdDxfGroup(7, OdString(u"STANDARD"))});
}

OdString OdDxfR1Builder::layerName(int layer) { return OdString(std::to_string(layer).c_str()); }

void OdDxfR1Builder::add(const OdDxfR1Item& item) {
  std::size_t numbers = 0, texts = 0;
  bool isSetting = false;
  // The counts must match exactly, since setting and entity index the numbers and texts without
  // checking again. A LINE with three numbers stops here instead of reading past the end.
  if (!odDxfR1ItemShape(item.kind, numbers, texts, isSetting) || item.numbers.size() != numbers ||
      item.texts.size() != texts)
    throw OdError(eDwgNeedsRecovery, OdString("item " + item.kind.toUtf8() + " at " +
                                              std::to_string(item.where) + " is malformed"));
  if (isSetting)
    setting(item);
  else
    entity(item);
}

void OdDxfR1Builder::setting(const OdDxfR1Item& item) {
  const std::vector<double>& n = item.numbers;
  OdDxfFileContents& out = m_contents;
  const OdString& kind = item.kind;
  if (kind == u"EXTENTS") {
    // Extents and limits as the exchange form writes them: the x range, then the y range.
    // Extents saved empty (minimum above maximum) are left to be computed.
    if (n[0] <= n[1] && n[2] <= n[3]) {
      // The numbers 0, 12, 0, 9 give the minimum (0, 0) and the maximum (12, 9): positions 0 and 2
      // are the lower corner, 1 and 3 the upper.
      r1Variable(out, u"$EXTMIN", r1Point(10, n[0], n[2]));
      r1Variable(out, u"$EXTMAX", r1Point(10, n[1], n[3]));
    }
  } else if (kind == u"LIMITS") {
    r1Variable(out, u"$LIMMIN", r1Point(10, n[0], n[2]));
    r1Variable(out, u"$LIMMAX", r1Point(10, n[1], n[3]));
  } else if (kind == u"BASE") {
    r1Variable(out, u"$INSBASE", r1Point(10, n[0], n[1]));
  } else if (kind == u"DWGVIEW") {
    r1Variable(out, u"$VIEWCTR", r1Point(10, n[0], n[1]));
    r1Variable(out, u"$VIEWSIZE", {OdDxfGroup(40, n[2])});
  } else if (kind == u"MODERES") {
    r1Variable(out, u"$SNAPMODE", {OdDxfGroup(70, OdInt64(n[0] != 0))});
    // One number serves as the spacing in both x and y.
    r1Variable(out, u"$SNAPUNIT", r1Point(10, n[1], n[1]));
  } else if (kind == u"MODEGRID") {
    r1Variable(out, u"$GRIDMODE", {OdDxfGroup(70, OdInt64(n[0] != 0))});
    r1Variable(out, u"$GRIDUNIT", r1Point(10, n[1], n[1]));
  } else if (kind == u"MODEORTHO") {
    r1Variable(out, u"$ORTHOMODE", {OdDxfGroup(70, OdInt64(n[0] != 0))});
  } else if (kind == u"MODEFILL") {
    r1Variable(out, u"$FILLMODE", {OdDxfGroup(70, OdInt64(n[0] != 0))});
  } else if (kind == u"TXTSIZE") {
    r1Variable(out, u"$TEXTSIZE", {OdDxfGroup(40, n[0])});
    // Kept as well for group 42 of the STANDARD style that finish writes.
    m_textSize = n[0];
  } else if (kind == u"TRACEWID") {
    r1Variable(out, u"$TRACEWID", {OdDxfGroup(40, n[0])});
  } else if (kind == u"LAYER") {
    const int layer = int(n[0]);
    // A current layer outside 0 to 32767 is passed over without an error, whereas an entity on
    // such a layer raises one.
    if (layer >= 0 && layer <= 0x7FFF) {
      r1Variable(out, u"$CLAYER", {OdDxfGroup(8, layerName(layer))});
      if (m_layerUsed.size() <= std::size_t(layer)) m_layerUsed.resize(std::size_t(layer) + 1);
      m_layerUsed[std::size_t(layer)] = true;
    }
  } else if (kind == u"LAYERC") {
    m_layerColors.clear();
    // Position in the list is the layer number. A value outside 0 to 255 becomes the unused mark,
    // so it cannot reach a layer record.
    for (double c : n) m_layerColors.push_back(c >= 0 && c <= 255 ? int(c) : kR1UnusedLayerColor);
  }
}

void OdDxfR1Builder::entity(const OdDxfR1Item& item) {
  const std::vector<double>& n = item.numbers;
  const OdString& kind = item.kind;
  // The number becomes an index into m_layerUsed below, so it is bounded first; this also keeps
  // that list to 32,768 entries at most.
  if (item.layer < 0 || item.layer > 0x7FFF)
    throw OdError(eDwgNeedsRecovery,
                  OdString("entity " + kind.toUtf8() + " at " + std::to_string(item.where) +
                           " names layer " + std::to_string(item.layer)));
  if (m_layerUsed.size() <= std::size_t(item.layer))
    m_layerUsed.resize(std::size_t(item.layer) + 1);
  // Marked before the kind is looked at, so the layer of a marker, a LOAD or a BLOCK item gets its
  // record too, though no entity may be written on it.
  m_layerUsed[std::size_t(item.layer)] = true;

  if (kind == u"REPEAT" || kind == u"ENDREP") {
    // Arrays of the entities between the markers: their first copy is kept.
    for (auto& [name, count] : m_omitted)
      if (name == kind) {
        ++count;
        return;
      }
    // One entry for each marker kind, with its count; finish hands the list to the caller.
    m_omitted.emplace_back(kind, 1);
    return;
  }
  if (kind == u"LOAD") {
    // The shape file the drawing's shapes come from: a style record marked as a shape file, as
    // the later releases keep it.
    OdDxfRecord style;
    style.where = item.where;
    style.groups = {OdDxfGroup(0, OdString(u"STYLE")),
                    OdDxfGroup(2, OdString()),
                    OdDxfGroup(70, OdInt64(1)),
                    OdDxfGroup(40, 0.0),
                    OdDxfGroup(41, 1.0),
                    OdDxfGroup(50, 0.0),
                    OdDxfGroup(71, OdInt64(0)),
                    OdDxfGroup(42, 0.0),
                    OdDxfGroup(3, item.texts[0])};
    // Held back until finish, because the STYLE table must begin with STANDARD.
    m_shapeFiles.push_back(std::move(style));
    return;
  }

  // Chosen by the state before this item. BLOCK and ENDBLK change that state, so they add their
  // records to the blocks themselves and return early.
  std::vector<OdDxfRecord>& out = m_inBlock ? m_contents.blocks : m_contents.entities;
  OdDxfRecord r;
  r.where = item.where;
  r.groups = {OdDxfGroup(0, kind), OdDxfGroup(8, layerName(item.layer))};
  if (kind == u"LINE") {
    r1AppendPoint(r, 10, n[0], n[1]);
    r1AppendPoint(r, 11, n[2], n[3]);
  } else if (kind == u"POINT") {
    r1AppendPoint(r, 10, n[0], n[1]);
  } else if (kind == u"CIRCLE" || kind == u"ARC") {
    r1AppendPoint(r, 10, n[0], n[1]);
    r.groups.emplace_back(40, n[2]);
    if (kind == u"ARC") {
      r.groups.emplace_back(50, n[3]);
      r.groups.emplace_back(51, n[4]);
    }
  } else if (kind == u"TEXT") {
    r1AppendPoint(r, 10, n[0], n[1]);
    r.groups.emplace_back(40, n[2]);
    r.groups.emplace_back(1, item.texts[0]);
    r.groups.emplace_back(7, OdString(u"STANDARD"));
    // A rotation of zero is left out, as for SHAPE and INSERT below.
    if (n[3] != 0) r.groups.emplace_back(50, n[3]);
  } else if (kind == u"TRACE" || kind == u"SOLID") {
    // Corner i takes codes 10 + i, 20 + i and 30 + i: the third (i = 2) puts n[4] and n[5] in
    // groups 12 and 22, and 0 in 32.
    for (int i = 0; i < 4; ++i) r1AppendPoint(r, 10 + i, n[2 * i], n[2 * i + 1]);
  } else if (kind == u"SHAPE") {
    // The shape's number in the loaded shape file: its name comes from the file when found.
    r1AppendPoint(r, 10, n[0], n[1]);
    r.groups.emplace_back(40, n[2]);
    if (n[3] != 0) r.groups.emplace_back(50, n[3]);
    // Clamped before the conversion to an integer, so the number fits a 16-bit group: -3 gives 0
    // and 40000 gives 32767.
    r.groups.emplace_back(70, OdInt64(std::clamp(n[4], 0.0, 32767.0)));
  } else if (kind == u"INSERT") {
    r.groups.emplace_back(2, item.texts[0]);
    r1AppendPoint(r, 10, n[0], n[1]);
    // The x and y scale factors; no z scale is written.
    r.groups.emplace_back(41, n[2]);
    r.groups.emplace_back(42, n[3]);
    if (n[4] != 0) r.groups.emplace_back(50, n[4]);
  } else if (kind == u"BLOCK") {
    if (m_inBlock)
      throw OdError(eDwgNeedsRecovery,
                    OdString("block begun inside a block at " + std::to_string(item.where)));
    m_inBlock = true;
    // Replaces the groups set above: the block goes on layer 0 whatever layer the item names. Its
    // name is written twice, in groups 2 and 3.
    r.groups = {OdDxfGroup(0, kind), OdDxfGroup(8, OdString(u"0")), OdDxfGroup(2, item.texts[0]),
                OdDxfGroup(70, OdInt64(0))};
    r1AppendPoint(r, 10, n[0], n[1]);
    r.groups.emplace_back(3, item.texts[0]);
    m_contents.blocks.push_back(std::move(r));
    return;
  } else if (kind == u"ENDBLK") {
    // Blocks do not nest, so one flag is enough to pair each ENDBLK with its BLOCK.
    if (!m_inBlock)
      throw OdError(eDwgNeedsRecovery,
                    OdString("end of a block not begun at " + std::to_string(item.where)));
    m_inBlock = false;
    r.groups = {OdDxfGroup(0, kind), OdDxfGroup(8, OdString(u"0"))};
    m_contents.blocks.push_back(std::move(r));
    return;
  }
  out.push_back(std::move(r));
}

// Call it once, after the last item: the contents, the shape files and the omitted counts are
// moved out of the builder.
OdDxfFileContents OdDxfR1Builder::finish(std::vector<std::pair<OdString, int>>& omitted) {
  if (m_inBlock) {
    // A block the file does not close ends where the entities end.
    OdDxfRecord end;
    end.groups = {OdDxfGroup(0, OdString(u"ENDBLK")), OdDxfGroup(8, OdString(u"0"))};
    m_contents.blocks.push_back(std::move(end));
    m_inBlock = false;
  }
  std::vector<OdDxfRecord>& tables = m_contents.tables;
  // Wraps the records between a TABLE head, which carries the name, and an ENDTAB.
  const auto table = [&](const char16_t* name, std::vector<OdDxfRecord> records) {
    OdDxfRecord head;
    head.groups = {OdDxfGroup(0, OdString(u"TABLE")), OdDxfGroup(2, OdString(name))};
    tables.push_back(std::move(head));
    for (OdDxfRecord& r : records) tables.push_back(std::move(r));
    OdDxfRecord end;
    end.groups = {OdDxfGroup(0, OdString(u"ENDTAB"))};
    tables.push_back(std::move(end));
  };
  // Layers are numbers: every layer the colour table gives a colour, and every layer used.
  std::vector<OdDxfRecord> layers;
  // Either list may be the longer: the colour table has 128 entries at most, while a used layer
  // may have a higher number.
  const std::size_t layerCount = std::max(m_layerColors.size(), m_layerUsed.size());
  for (std::size_t i = 0; i < layerCount; ++i) {
    const int stored = i < m_layerColors.size() ? m_layerColors[i] : kR1UnusedLayerColor;
    // Layer 0 counts as used in any case, since the BLOCK and ENDBLK records name it.
    const bool used = i == 0 || (i < m_layerUsed.size() && m_layerUsed[i]);
    // An unused layer stored as 255 gets no record, while one stored as 3 keeps its record and
    // colour 3. A used layer 200, past the end of the colour table, reads as 255 and is written
    // with colour 7.
    if (!used && stored == kR1UnusedLayerColor) continue;
    // Colour 0 (and the unused mark on a layer in use) stands for the default colour.
    const int color = stored == 0 || stored == kR1UnusedLayerColor ? kR1DefaultLayerColor : stored;
    OdDxfRecord layer;
    layer.groups = {OdDxfGroup(0, OdString(u"LAYER")), OdDxfGroup(2, layerName(int(i))),
                    OdDxfGroup(70, OdInt64(0)), OdDxfGroup(62, OdInt64(color)),
                    OdDxfGroup(6, OdString(u"CONTINUOUS"))};
    layers.push_back(std::move(layer));
  }
  table(u"LAYER", std::move(layers));
  // Text had one style, the built-in font; the shape files follow it.
  OdDxfRecord standard;
  // Group 42 takes the size from the last TXTSIZE item, if there was one.
  standard.groups = {OdDxfGroup(0, OdString(u"STYLE")),
                     OdDxfGroup(2, OdString(u"STANDARD")),
                     OdDxfGroup(70, OdInt64(0)),
                     OdDxfGroup(40, 0.0),
                     OdDxfGroup(41, 1.0),
                     OdDxfGroup(50, 0.0),
                     OdDxfGroup(71, OdInt64(0)),
                     OdDxfGroup(42, m_textSize),
                     OdDxfGroup(3, OdString(u"txt"))};
  m_shapeFiles.insert(m_shapeFiles.begin(), std::move(standard));
  table(u"STYLE", std::move(m_shapeFiles));
  omitted = std::move(m_omitted);
  // The move is spelled out because a member, unlike a local variable, would be copied on return.
  return std::move(m_contents);
}
