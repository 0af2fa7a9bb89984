#include "platform/dwg/DwgFilePreR13.h"
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include "platform/dwg/DwgFileR1.h"
#include "platform/dwg/DwgPreR13Cursor.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/ge/OdGe.h"

namespace {

// Release order numbers of the version texts (as the DXF version table has them).
constexpr int kPreR13Release10 = 13;  // "AC1006": 3D points, entity options
constexpr int kPreR13Release11 = 16;  // "AC1009": used counts, CRCs, more tables

// Entity kinds of the old format.
enum PreR13Kind {
  kPreLine = 1,
  kPrePoint = 2,
  kPreCircle = 3,
  kPreShape = 4,
  kPreRepeat = 5,
  kPreEndRepeat = 6,
  kPreText = 7,
  kPreArc = 8,
  kPreTrace = 9,
  kPreLoad = 10,
  kPreSolid = 11,
  kPreBlock = 12,
  kPreEndBlock = 13,
  kPreInsert = 14,
  kPreAttDef = 15,
  kPreAttrib = 16,
  kPreSeqEnd = 17,
  kPreClosedPolyline = 18,
  kPrePolyline = 19,
  kPreVertex = 20,
  kPre3dLine = 21,
  kPre3dFace = 22,
  kPreDimension = 23,
  kPreViewport = 24
};

// Common flags of an entity record.
constexpr int kPreFlagColor = 0x01;
constexpr int kPreFlagLinetype = 0x02;
constexpr int kPreFlagElevation = 0x04;  // an elevation; for 3D-capable kinds: 2D points
constexpr int kPreFlagThickness = 0x08;
constexpr int kPreFlagHandle = 0x20;     // the handle (a length byte, then its bytes)
constexpr int kPreFlagExtra = 0x40;      // an extra byte: extended data, a viewport number
constexpr int kPreFlagFollows = 0x80;    // attributes or vertices follow
constexpr int kPreExtraDropped = 0x01;   // (extra byte) with kPreExtraData: no data follows
constexpr int kPreExtraData = 0x02;      // (extra byte) extended data present
constexpr int kPreExtraViewport = 0x04;  // (extra byte) a viewport number
constexpr OdUInt16 kPaperSpaceViewport = 1;  // the number of paper space's own viewport

struct PreR13Table {
  OdUInt16 itemSize = 0;
  OdUInt16 count = 0;
  OdUInt32 address = 0;
};

class PreR13Reader {
 public:
  PreR13Reader(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options, int release)
      : m_bytes(bytes), m_options(options), m_release(release) {}

  DwgPreR13Result run() {
    m_result.version = m_release;
    OdDxfFileContents& out = m_result.contents;
    out.version = m_release;
    out.acadVer = OdString(std::string(reinterpret_cast<const char*>(m_bytes.data()), 6).c_str());
    out.sectionNames = {OdString(u"HEADER"), OdString(u"TABLES"), OdString(u"BLOCKS"),
                        OdString(u"ENTITIES")};
    out.endOfFileFound = true;
    readHead();
    headerVariable(u"$ACADVER", OdDxfGroup(1, out.acadVer));
    readHeaderVariables();
    readSettings();
    readTables();
    readCurrentProperties();
    readBlocks();
    readEntityRun(m_entitiesStart, m_entitiesEnd, "entity section", out.entities, false);
    for (const auto& [name, count] : m_omitted) m_result.omitted.emplace_back(name, count);
    return std::move(m_result);
  }

 private:
  // ---- file head ----

  void readHead() {
    PreR13Cursor head(m_bytes, 0x14, m_bytes.size(), "file head");
    m_entitiesStart = head.rl();
    m_entitiesEnd = head.rl();
    m_blocksStart = head.rl();
    const OdUInt32 blocksSize = head.rl();
    // The high bits of the block section's size and of the block offsets mark the section.
    m_blocksEnd = std::size_t(m_blocksStart) + (blocksSize & 0x3FFFFFFF);
    head.skip(8);  // the extra section's start and size
    for (PreR13Table* t :
         {&m_blockTable, &m_layerTable, &m_styleTable, &m_linetypeTable, &m_viewTable})
      *t = tableLocator(head);
    if (m_release >= kPreR13Release10) {
      PreR13Cursor viewports(m_bytes, 0x500, m_bytes.size(), "file head");
      m_viewportTable = tableLocator(viewports);
    }
    if (m_release >= kPreR13Release10) {
      PreR13Cursor ucs(m_bytes, 0x3EF, m_bytes.size(), "file head");
      m_ucsTable = tableLocator(ucs);
    }
    if (m_release >= kPreR13Release11) {
      PreR13Cursor appids(m_bytes, 0x512, m_bytes.size(), "file head");
      m_appidTable = tableLocator(appids);
      PreR13Cursor dimStyles(m_bytes, 0x522, m_bytes.size(), "file head");
      m_dimStyleTable = tableLocator(dimStyles);
    }
    clipToFile(m_entitiesStart, m_entitiesEnd, "entity section");
    clipToFile(m_blocksStart, m_blocksEnd, "block section");
    checkRange(m_entitiesStart, m_entitiesEnd, "entity section");
    checkRange(m_blocksStart, m_blocksEnd, "block section");
  }

  // A section that starts inside the file but runs past its end: a truncated file. A recovering
  // read takes the section as far as the file goes and says how much is missing.
  void clipToFile(std::size_t& from, std::size_t& to, const char* what) {
    if (!m_options.recover || from > to || to <= m_bytes.size()) return;
    m_result.issues.push_back({what,
                               "the file ends " + std::to_string(to - m_bytes.size()) +
                                   " bytes before its " + what +
                                   " does: the entities there are lost",
                               what});
    from = std::min(from, m_bytes.size());
    to = m_bytes.size();
  }

  PreR13Table tableLocator(PreR13Cursor& head) {
    PreR13Table t;
    t.itemSize = head.rs();
    t.count = head.rs();
    head.skip(2);
    t.address = head.rl();
    return t;
  }

  void checkRange(std::size_t from, std::size_t to, const char* what) {
    if (from > to || to > m_bytes.size())
      dwgThrowCorrupt(std::string(what) + " lies outside the file");
  }

  // ---- reporting ----

  template <class F>
  bool guarded(const std::string& where, F&& f) {
    if (!m_options.recover) {
      f();
      return true;
    }
    try {
      f();
      return true;
    } catch (const OdError& e) {
      m_result.issues.push_back(dwgIssueOf(where, e));
      return false;
    }
  }

  // ---- text ----

  OdString text(std::string_view bytes) const { return odDxfDecodeText(bytes, false, 0); }
  OdString lengthText(PreR13Cursor& c) {
    const OdUInt16 n = c.rs();
    return text(c.raw(n));
  }

  // ---- header ----

  void headerVariable(const char16_t* name, OdDxfGroup group) {
    OdDxfHeaderVariable v;
    v.name = OdString(name);
    v.groups.push_back(std::move(group));
    m_result.contents.header.push_back(std::move(v));
  }

  // The drawing's insertion base, extents and limits: the first variables of the head, at the
  // same place in every release of this format.
  void readHeaderVariables() {
    PreR13Cursor c(m_bytes, 0x60, m_bytes.size(), "header variables");
    const struct {
      const char16_t* name;
      bool threeD;
    } kPoints[] = {{u"$INSBASE", true},
                   {u"$EXTMIN", true},
                   {u"$EXTMAX", true},
                   {u"$LIMMIN", false},
                   {u"$LIMMAX", false}};
    std::vector<OdDxfHeaderVariable> points;
    for (const auto& p : kPoints) {
      OdDxfHeaderVariable v;
      v.name = OdString(p.name);
      v.groups.emplace_back(10, c.rd());
      v.groups.emplace_back(20, c.rd());
      if (p.threeD) {
        const double z = c.rd();
        // A release before 10 has a flat insertion base: its third place holds other data.
        if (m_release >= kPreR13Release10 || v.name != u"$INSBASE") v.groups.emplace_back(30, z);
      }
      points.push_back(std::move(v));
    }
    // Extents saved empty (minimum above maximum) are left to be computed.
    const auto x = [](const OdDxfHeaderVariable& v) { return std::get<double>(v.groups[0].value); };
    const bool emptyExtents = x(points[1]) > x(points[2]);
    for (OdDxfHeaderVariable& v : points)
      if (!emptyExtents || (v.name != u"$EXTMIN" && v.name != u"$EXTMAX"))
        m_result.contents.header.push_back(std::move(v));
  }

  // The settings of the head after the limits, at the same places in every release of this
  // format; a release whose head ends before a variable's place does not have it.
  void readSettings() {
    enum Kind { kShort, kFlag, kReal, kPoint, kText, kDate };
    static constexpr struct {
      const char16_t* name;
      std::size_t at;
      Kind kind;
    } kSettings[] = {
        {u"$ORTHOMODE", 0x128, kShort},
        {u"$REGENMODE", 0x12A, kShort},
        {u"$FILLMODE", 0x12C, kShort},
        {u"$QTEXTMODE", 0x12E, kShort},
        {u"$DRAGMODE", 0x130, kShort},
        {u"$LTSCALE", 0x132, kReal},
        {u"$TEXTSIZE", 0x13A, kReal},
        {u"$TRACEWID", 0x142, kReal},
        {u"$LUNITS", 0x164, kShort},
        {u"$LUPREC", 0x166, kShort},
        {u"$AXISMODE", 0x168, kShort},
        {u"$AXISUNIT", 0x16A, kPoint},
        {u"$SKETCHINC", 0x17A, kReal},
        {u"$FILLETRAD", 0x182, kReal},
        {u"$AUNITS", 0x18A, kShort},
        {u"$AUPREC", 0x18C, kShort},
        {u"$MENU", 0x194, kText},
        {u"$DIMSCALE", 0x1A3, kReal},
        {u"$DIMASZ", 0x1AB, kReal},
        {u"$DIMEXO", 0x1B3, kReal},
        {u"$DIMDLI", 0x1BB, kReal},
        {u"$DIMEXE", 0x1C3, kReal},
        {u"$DIMTP", 0x1CB, kReal},
        {u"$DIMTM", 0x1D3, kReal},
        {u"$DIMTXT", 0x1DB, kReal},
        {u"$DIMCEN", 0x1E3, kReal},
        {u"$DIMTSZ", 0x1EB, kReal},
        {u"$DIMTOL", 0x1F3, kFlag},
        {u"$DIMLIM", 0x1F4, kFlag},
        {u"$DIMTIH", 0x1F5, kFlag},
        {u"$DIMTOH", 0x1F6, kFlag},
        {u"$DIMSE1", 0x1F7, kFlag},
        {u"$DIMSE2", 0x1F8, kFlag},
        {u"$DIMTAD", 0x1F9, kFlag},
        {u"$TDCREATE", 0x31F, kDate},
        {u"$TDUPDATE", 0x327, kDate},
        {u"$TDINDWG", 0x32F, kDate},
        {u"$TDUSRTIMER", 0x337, kDate},
        {u"$USRTIMER", 0x33F, kShort},
        {u"$DIMALTD", 0x3A2, kFlag},
        {u"$DIMASO", 0x3A3, kFlag},
        {u"$DIMSHO", 0x3A4, kFlag},
        // From R11 on: 0 while paper space is current, its extents and limits just after.
        {u"$TILEMODE", 0x631, kShort},
    };
    constexpr std::size_t kMenuLength = 15;
    for (const auto& v : kSettings) {
      const std::size_t size = v.kind == kShort   ? 2
                               : v.kind == kFlag  ? 1
                               : v.kind == kPoint ? 16
                               : v.kind == kText  ? kMenuLength
                                                  : 8;
      if (v.at + size > std::min(m_entitiesStart, m_bytes.size())) continue;
      PreR13Cursor c(m_bytes, v.at, v.at + size, "header variables");
      switch (v.kind) {
        case kShort:
          headerVariable(v.name, OdDxfGroup(70, OdInt64(OdInt16(c.rs()))));
          break;
        case kFlag:
          headerVariable(v.name, OdDxfGroup(70, OdInt64(c.rc())));
          break;
        case kReal:
          headerVariable(v.name, OdDxfGroup(40, c.rd()));
          break;
        case kText:
          headerVariable(v.name, OdDxfGroup(1, text(c.fixedText(kMenuLength))));
          break;
        case kPoint: {
          const double x = c.rd();
          headerVariable(v.name, OdDxfGroup(10, x));
          m_result.contents.header.back().groups.emplace_back(20, c.rd());
          break;
        }
        case kDate: {
          // A Julian day and the milliseconds into it.
          const OdInt32 day = OdInt32(c.rl());
          const OdInt32 ms = OdInt32(c.rl());
          headerVariable(v.name, OdDxfGroup(40, double(day) + double(ms) / 86400000.0));
          break;
        }
      }
    }
  }

  // The current layer, text style, colour and linetype, by their places in the tables. Before R11
  // the current linetype is 256 for "by layer", as colours are.
  void readCurrentProperties() {
    const std::size_t headEnd = std::min(m_entitiesStart, m_bytes.size());
    constexpr std::size_t kCurrentLayerAt = 0x14A;
    if (kCurrentLayerAt + 2 <= headEnd) {
      const OdString name =
          indexed(m_layers, PreR13Cursor(m_bytes, kCurrentLayerAt, headEnd, "header").rs());
      if (!name.isEmpty()) headerVariable(u"$CLAYER", OdDxfGroup(8, name));
    }
    // The current text style: the twins all name their first style; a drawing without a twin
    // names its second, which its text uses.
    constexpr std::size_t kCurrentStyleAt = 0x156;
    if (kCurrentStyleAt + 2 <= headEnd) {
      const OdString name =
          indexed(m_styles, PreR13Cursor(m_bytes, kCurrentStyleAt, headEnd, "header").rs());
      if (!name.isEmpty()) headerVariable(u"$TEXTSTYLE", OdDxfGroup(7, name));
    }
    constexpr std::size_t kCurrentColorAt = 0x31B;
    if (kCurrentColorAt + 4 > headEnd) return;
    PreR13Cursor c(m_bytes, kCurrentColorAt, headEnd, "header");
    headerVariable(u"$CECOLOR", OdDxfGroup(62, OdInt64(OdInt16(c.rs()))));
    const OdUInt16 linetype = c.rs();
    const OdString name = m_release < kPreR13Release11 && linetype == 256
                              ? OdString(u"BYLAYER")
                              : linetypeName(linetype, OdString());
    if (!name.isEmpty()) headerVariable(u"$CELTYPE", OdDxfGroup(6, name));
  }

  // ---- tables ----

  // Reads the records of one table: each starts with its flags and a 32-byte name.
  template <class Fields>
  void readTable(const PreR13Table& table, const char16_t* name, std::vector<OdString>* names,
                 Fields&& fields) {
    std::vector<OdDxfRecord>& out = m_result.contents.tables;
    OdDxfRecord head;
    head.groups = {OdDxfGroup(0, OdString(u"TABLE")), OdDxfGroup(2, OdString(name))};
    out.push_back(head);
    const std::string where = "table " + OdString(name).toUtf8();
    guarded(where, [&] {
      if (table.count == 0) return;
      if (table.itemSize < 33) dwgThrowCorrupt(where + ": records too small");
      const std::size_t size = std::size_t(table.itemSize) * table.count;
      if (table.address > m_bytes.size() || size > m_bytes.size() - table.address)
        dwgThrowFileEnds(where, where + " lies outside the file", eDwgNeedsRecovery);
      for (std::size_t i = 0; i < table.count; ++i) {
        const std::size_t at = table.address + i * table.itemSize;
        PreR13Cursor c(m_bytes, at, at + table.itemSize, where);
        const OdUInt8 flags = c.rc();
        const OdString recordName = text(c.fixedText(32));
        if (names) names->push_back(recordName);
        if (flags & 0x80) continue;  // erased: kept in the table so that indexes stay
        if (m_release >= kPreR13Release11) c.skip(2);  // how often the record is used
        OdDxfRecord record;
        record.groups = {OdDxfGroup(0, OdString(name)), OdDxfGroup(2, recordName),
                         OdDxfGroup(70, OdInt64(flags & 0x7F))};
        record.where = at;
        fields(c, record);
        out.push_back(std::move(record));
      }
    });
    OdDxfRecord end;
    end.groups = {OdDxfGroup(0, OdString(u"ENDTAB"))};
    out.push_back(end);
  }

  // A table whose records are not read: its TABLE and ENDTAB keep the file's table order.
  // Records the table holds (`stored`, from its locator) are counted as not read.
  void emptyTable(const char16_t* name, const PreR13Table& stored = PreR13Table()) {
    readTable(PreR13Table(), name, nullptr, [](PreR13Cursor&, OdDxfRecord&) {});
    if (stored.count > 0) m_result.omittedRecords.emplace_back(OdString(name), stored.count);
  }

  void readTables() {
    if (m_release >= kPreR13Release10) {
      readTable(m_viewportTable, u"VPORT", nullptr, [&](PreR13Cursor& c, OdDxfRecord& r) {
        const auto point2 = [&](int code) {
          r.groups.emplace_back(code, c.rd());
          r.groups.emplace_back(code + 10, c.rd());
        };
        const auto point3 = [&](int code) {
          point2(code);
          r.groups.emplace_back(code + 20, c.rd());
        };
        point2(10);
        point2(11);
        point3(17);
        point3(16);
        r.groups.emplace_back(51, degrees(c.rd()));
        r.groups.emplace_back(40, c.rd());  // view height, centre, aspect ratio
        point2(12);
        for (int code : {41, 42, 43, 44}) r.groups.emplace_back(code, c.rd());
        for (int code = 71; code <= 78; ++code)
          r.groups.emplace_back(code, OdInt64(OdInt16(c.rs())));
        r.groups.emplace_back(50, degrees(c.rd()));
        point2(13);
        point2(14);
        point2(15);
      });
    }
    readTable(m_linetypeTable, u"LTYPE", &m_linetypes, [&](PreR13Cursor& c, OdDxfRecord& r) {
      r.groups.emplace_back(3, text(c.fixedText(48)));
      r.groups.emplace_back(72, OdInt64(c.rc()));
      const int dashes = std::min<int>(c.rc(), 12);
      r.groups.emplace_back(73, OdInt64(dashes));
      r.groups.emplace_back(40, c.rd());
      for (int i = 0; i < dashes; ++i) r.groups.emplace_back(49, c.rd());
    });
    readTable(m_layerTable, u"LAYER", &m_layers, [&](PreR13Cursor& c, OdDxfRecord& r) {
      const OdInt16 color = OdInt16(c.rs());
      const OdUInt16 linetype = c.rs();
      r.groups.emplace_back(62, OdInt64(color));
      r.groups.emplace_back(6, linetypeName(linetype, OdString(u"CONTINUOUS")));
    });
    readTable(m_styleTable, u"STYLE", &m_styles, [&](PreR13Cursor& c, OdDxfRecord& r) {
      r.groups.emplace_back(40, c.rd());
      r.groups.emplace_back(41, c.rd());
      r.groups.emplace_back(50, c.rd() * 180.0 / OdaPI);
      r.groups.emplace_back(71, OdInt64(c.rc()));
      r.groups.emplace_back(42, c.rd());
      r.groups.emplace_back(3, text(c.fixedText(64)));
      r.groups.emplace_back(4, c.left() >= 64 ? text(c.fixedText(64)) : OdString());
    });
    emptyTable(u"VIEW", m_viewTable);
    if (m_release >= kPreR13Release10) emptyTable(u"UCS", m_ucsTable);
    if (m_release >= kPreR13Release11) {
      readTable(m_appidTable, u"APPID", &m_appids, [](PreR13Cursor&, OdDxfRecord&) {});
      emptyTable(u"DIMSTYLE", m_dimStyleTable);
    }
    // Block names, for references by index; their entities come from the block section.
    guarded("table BLOCK", [&] {
      const PreR13Table& t = m_blockTable;
      if (t.count == 0) return;
      if (t.itemSize < 37) dwgThrowCorrupt("table BLOCK: records too small");
      const std::size_t size = std::size_t(t.itemSize) * t.count;
      if (t.address > m_bytes.size() || size > m_bytes.size() - t.address)
        dwgThrowFileEnds("table BLOCK", "table BLOCK lies outside the file", eDwgNeedsRecovery);
      for (std::size_t i = 0; i < t.count; ++i) {
        const std::size_t at = t.address + i * t.itemSize;
        PreR13Cursor c(m_bytes, at, at + t.itemSize, "table BLOCK");
        const OdUInt8 flags = c.rc();
        OdString name = text(c.fixedText(32));
        if (m_release >= kPreR13Release11) c.skip(2);
        const OdUInt32 offset = c.rl() & 0x3FFFFFFF;
        // Anonymous blocks are numbered by their place in the table ("*D" becomes "*D2").
        m_blockNamesInFile.push_back(name);
        if (name.getLength() == 2 && name[0] == u'*') name += OdString(std::to_string(i));
        m_blocks.push_back(name);
        m_blockFlags.push_back(flags);
        m_blockByOffset[offset] = i;
      }
    });
  }

  OdString indexed(const std::vector<OdString>& names, std::size_t index) const {
    return index < names.size() ? names[index] : OdString();
  }
  OdString linetypeName(OdUInt16 index, const OdString& fallback) const {
    // R11 and later keep 16-bit indexes, the releases before them 8-bit ones with their own
    // marks for the two logical linetypes.
    if (m_release >= kPreR13Release11 ? index == 0x7FFF : index == 0xFE)
      return OdString(u"BYLAYER");
    if (m_release >= kPreR13Release11 ? index == 0x7FFE : index == 0xFF)
      return OdString(u"BYBLOCK");
    OdString name = indexed(m_linetypes, index);
    return name.isEmpty() ? fallback : name;
  }

  // ---- entities ----

  void omit(const char16_t* kind) { ++m_omitted[OdString(kind)]; }

  // The block section: BLOCK ... ENDBLK runs, one per block table record.
  void readBlocks() {
    readEntityRun(m_blocksStart, m_blocksEnd, "block section", m_result.contents.blocks, true);
  }

  void readEntityRun(std::size_t from, std::size_t to, const std::string& what,
                     std::vector<OdDxfRecord>& out, bool blocks) {
    std::size_t at = from;
    bool open = false;  // a BLOCK without its ENDBLK yet
    m_inBlocks = blocks;
    guarded(what, [&] {
      while (at < to) {
        PreR13Cursor head(m_bytes, at, to, what);
        const OdUInt8 kind = head.rc();
        const OdUInt8 flags = head.rc();
        const OdUInt16 size = head.rs();
        if (size < 4 || size > to - at)
          dwgThrowCorrupt(what + ": entity record at " + std::to_string(at) + " has size " +
                          std::to_string(size));
        const std::size_t crc = m_release >= kPreR13Release11 ? 2 : 0;
        const std::size_t recordEnd = at + size - (size >= 4 + crc + 4 ? crc : 0);
        if ((kind & 0x80) == 0) {
          PreR13Cursor c(m_bytes, at + 4, recordEnd, what);
          OdDxfRecord record;
          record.where = at;
          if (blocks && kind == kPreBlock) {
            if (open) closeBlock(out);
            open = true;
          }
          // A field past its record's end spoils that record only: the sizes frame the rest.
          bool keep = false;
          const bool read = guarded(what + ": entity at " + std::to_string(at), [&] {
            keep = (!blocks || open) && entity(kind, flags, c, record, at - from);
          });
          if (read && keep) out.push_back(std::move(record));
          if (blocks && kind == kPreEndBlock) open = false;
        }
        at += size;
      }
    });
    if (blocks && open) closeBlock(out);
  }

  void closeBlock(std::vector<OdDxfRecord>& out) {
    OdDxfRecord end;
    end.groups = {OdDxfGroup(0, OdString(u"ENDBLK")), OdDxfGroup(8, OdString(u"0"))};
    out.push_back(end);
  }

  bool threeD(int flags) const {
    return m_release >= kPreR13Release10 && (flags & kPreFlagElevation) == 0;
  }
  void point(PreR13Cursor& c, OdDxfRecord& r, int code, bool threeD, double z = 0.0) {
    const double x = c.rd();
    const double y = c.rd();
    const double pz = threeD ? c.rd() : z;
    r.groups.emplace_back(code, x);
    r.groups.emplace_back(code + 10, y);
    r.groups.emplace_back(code + 20, pz);
  }
  static double degrees(double radians) { return radians * 180.0 / OdaPI; }

  // Reads the extended data of an entity (the R12 item form) into 1001... groups.
  void extendedData(PreR13Cursor& c, OdDxfRecord& r) {
    const OdUInt16 size = c.rs();
    PreR13Cursor d(m_bytes, c.pos(), c.pos() + size, c.what() + " (extended data)");
    c.skip(size);
    std::vector<OdDxfGroup> groups;
    bool named = false;
    while (d.left() > 0) {
      const int code = 1000 + d.rc();
      switch (code) {
        case 1001: {
          const OdUInt16 app = d.rs();
          if (app >= m_appids.size()) throw OdError(eInvalidIndex);
          groups.emplace_back(1001, m_appids[app]);
          named = true;
          break;
        }
        case 1002:
          groups.emplace_back(1002, OdString(d.rc() == 0 ? u"{" : u"}"));
          break;
        case 1003:
          groups.emplace_back(1003, indexed(m_layers, d.rs()));
          break;
        case 1004: {
          const OdUInt8 n = d.rc();
          std::string_view bytes = d.raw(n);
          groups.emplace_back(1004, std::vector<OdUInt8>(bytes.begin(), bytes.end()));
          break;
        }
        case 1005: {
          OdUInt64 h = 0;
          for (int i = 0; i < 8; ++i) h = (h << 8) | d.rc();
          groups.emplace_back(1005, odDxfValueText(OdDxfGroup::Value(OdDbHandle(h))));
          break;
        }
        case 1010:
        case 1011:
        case 1012:
        case 1013: {
          const double x = d.rd(), y = d.rd(), z = d.rd();
          groups.emplace_back(code, x);
          groups.emplace_back(code + 10, y);
          groups.emplace_back(code + 20, z);
          break;
        }
        case 1040:
        case 1041:
        case 1042:
          groups.emplace_back(code, d.rd());
          break;
        case 1070:
          groups.emplace_back(1070, OdInt64(OdInt16(d.rs())));
          break;
        case 1071:
          groups.emplace_back(1071, OdInt64(OdInt32(d.rl())));
          break;
        default:
          if (code >= 1000 && code <= 1009) {
            const OdUInt8 n = d.rc();
            groups.emplace_back(code, text(d.raw(n)));
            break;
          }
          dwgThrowCorrupt(c.what() + ": extended data item of unknown code " +
                          std::to_string(code));
      }
    }
    if (!named) return;  // items without an application have no place
    for (OdDxfGroup& g : groups) r.groups.push_back(std::move(g));
  }

  // Text options shared by TEXT, ATTDEF and ATTRIB, from the given option bit on.
  void textOptions(PreR13Cursor& c, OdDxfRecord& r, unsigned opts, unsigned bit) {
    if (opts & bit) r.groups.emplace_back(50, degrees(c.rd()));
    if (opts & (bit << 1)) r.groups.emplace_back(41, c.rd());
    if (opts & (bit << 2)) r.groups.emplace_back(51, degrees(c.rd()));
    if (opts & (bit << 3)) r.groups.emplace_back(7, indexed(m_styles, c.rc()));
    if (opts & (bit << 4)) r.groups.emplace_back(71, OdInt64(c.rc()));
    if (opts & (bit << 5)) r.groups.emplace_back(72, OdInt64(c.rc()));
    if (opts & (bit << 6)) point(c, r, 11, false, m_elevation);
  }

  // One entity record after its kind, flags and size (`offset` from the start of its run).
  // Answers whether `record` is to be kept.
  bool entity(OdUInt8 kind, OdUInt8 flags, PreR13Cursor& c, OdDxfRecord& r, std::size_t offset) {
    const OdUInt16 layer = c.rs();
    const unsigned opts = c.rs();
    auto name = [&](const char16_t* n) {
      r.groups.emplace_back(0, OdString(n));
      r.groups.emplace_back(
          8, indexed(m_layers, layer).isEmpty() ? OdString(u"0") : indexed(m_layers, layer));
    };
    std::vector<OdDxfGroup> common;
    if (flags & kPreFlagColor) common.emplace_back(62, OdInt64(c.rc()));
    OdDxfRecord extended;
    OdUInt8 extra = 0;
    if (flags & kPreFlagExtra) {
      extra = c.rc();
      // With bit 1 the extended data was dropped: only the mark stays.
      if ((extra & kPreExtraData) && !(extra & kPreExtraDropped)) extendedData(c, extended);
    }
    if (flags & kPreFlagLinetype)
      common.emplace_back(
          6, linetypeName(m_release >= kPreR13Release11 ? c.rs() : c.rc(), OdString(u"BYLAYER")));
    const bool is3dKind = kind == kPreLine || kind == kPrePoint || kind == kPre3dFace ||
                          kind == kPre3dLine || kind == kPreDimension;
    m_elevation = 0.0;
    if ((flags & kPreFlagElevation) && !is3dKind) m_elevation = c.rd();
    if (flags & kPreFlagThickness) common.emplace_back(39, c.rd());
    if (flags & kPreFlagHandle) {
      const OdUInt8 n = c.rc();
      c.skip(n);  // the handle: the database numbers the objects anew
    }
    // The viewport the entity was made in: after an extra byte with bit 4, or one of 0. The
    // first is paper space's own: a drawing's entity made there lies in paper space.
    if ((flags & kPreFlagExtra) && ((extra & kPreExtraViewport) || extra == 0) &&
        c.rs() == kPaperSpaceViewport && !m_inBlocks)
      common.emplace_back(67, OdInt64(1));
    const bool follows = (flags & kPreFlagFollows) != 0;

    switch (kind) {
      case kPreLine:
      case kPre3dLine:
        name(u"LINE");
        if (kind == kPre3dLine && m_release < kPreR13Release10) {
          const double x1 = c.rd(), y1 = c.rd(), x2 = c.rd(), y2 = c.rd();
          const double z1 = (opts & 1) ? c.rd() : 0.0;
          const double z2 = (opts & 2) ? c.rd() : 0.0;
          for (auto [code, v] :
               {std::pair{10, x1}, {20, y1}, {30, z1}, {11, x2}, {21, y2}, {31, z2}})
            r.groups.emplace_back(code, v);
        } else {
          point(c, r, 10, threeD(flags));
          point(c, r, 11, threeD(flags));
        }
        break;
      case kPrePoint:
        name(u"POINT");
        point(c, r, 10, threeD(flags));
        break;
      case kPreCircle:
        name(u"CIRCLE");
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(40, c.rd());
        break;
      case kPreArc:
        name(u"ARC");
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(40, c.rd());
        r.groups.emplace_back(50, degrees(c.rd()));
        r.groups.emplace_back(51, degrees(c.rd()));
        break;
      case kPreTrace:
      case kPreSolid:
      case kPre3dFace: {
        name(kind == kPreTrace ? u"TRACE" : kind == kPreSolid ? u"SOLID" : u"3DFACE");
        const bool z = kind == kPre3dFace && threeD(flags);
        for (int i = 0; i < 4; ++i) point(c, r, 10 + i, z, m_elevation);
        // The face's option is its invisible edges; a trace's or solid's is its extrusion (a
        // mirrored one has (0, 0, -1)), after the corners as in the exchange file.
        if (kind == kPre3dFace && (opts & 1)) r.groups.emplace_back(70, OdInt64(c.rc()));
        if (kind != kPre3dFace && (opts & 1)) point(c, r, 210, true);
        break;
      }
      case kPreShape:
        name(u"SHAPE");
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(40, c.rd());
        // The shape's number in its shape file: the name comes from the file when it is found.
        r.groups.emplace_back(70, OdInt64(c.rc()));
        if (opts & 1) r.groups.emplace_back(50, degrees(c.rd()));
        break;
      case kPreText: {
        name(u"TEXT");
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(40, c.rd());
        r.groups.emplace_back(1, lengthText(c));
        textOptions(c, r, opts, 1);
        // Then the extrusion and the vertical alignment, in the exchange file's order.
        if (opts & 0x80) point(c, r, 210, true);
        if (opts & 0x100) r.groups.emplace_back(73, OdInt64(c.rc()));
        break;
      }
      case kPreAttDef:
      case kPreAttrib: {
        name(kind == kPreAttDef ? u"ATTDEF" : u"ATTRIB");
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(40, c.rd());
        r.groups.emplace_back(1, lengthText(c));
        if (kind == kPreAttDef) r.groups.emplace_back(3, lengthText(c));
        r.groups.emplace_back(2, lengthText(c));
        r.groups.emplace_back(70, OdInt64(c.rc()));
        if (opts & 1) r.groups.emplace_back(73, OdInt64(c.rc()));
        textOptions(c, r, opts, 2);
        break;
      }
      case kPreInsert: {
        name(u"INSERT");
        if (follows) r.groups.emplace_back(66, OdInt64(1));
        r.groups.emplace_back(2, indexed(m_blocks, c.rs()));
        point(c, r, 10, false, m_elevation);
        if (opts & 0x01) r.groups.emplace_back(41, c.rd());
        if (opts & 0x02) r.groups.emplace_back(42, c.rd());
        if (opts & 0x04) r.groups.emplace_back(50, degrees(c.rd()));
        if (opts & 0x08) r.groups.emplace_back(43, c.rd());
        if (opts & 0x10) r.groups.emplace_back(70, OdInt64(c.rs()));
        if (opts & 0x20) r.groups.emplace_back(71, OdInt64(c.rs()));
        if (opts & 0x40) r.groups.emplace_back(44, c.rd());
        if (opts & 0x80) r.groups.emplace_back(45, c.rd());
        break;
      }
      case kPreSeqEnd:
        name(u"SEQEND");
        break;
      case kPrePolyline:
      case kPreClosedPolyline: {
        name(u"POLYLINE");
        r.groups.emplace_back(66, OdInt64(1));
        r.groups.emplace_back(10, 0.0);
        r.groups.emplace_back(20, 0.0);
        r.groups.emplace_back(30, m_elevation);
        int polylineFlags = kind == kPreClosedPolyline ? 1 : 0;
        if (kind == kPrePolyline && (opts & 0x01)) polylineFlags = c.rc();
        if (polylineFlags) r.groups.emplace_back(70, OdInt64(polylineFlags));
        if (kind == kPrePolyline) {
          if (opts & 0x02) r.groups.emplace_back(40, c.rd());
          if (opts & 0x04) r.groups.emplace_back(41, c.rd());
          if (opts & 0x10) r.groups.emplace_back(71, OdInt64(c.rs()));
          if (opts & 0x20) r.groups.emplace_back(72, OdInt64(c.rs()));
          if (opts & 0x40) r.groups.emplace_back(73, OdInt64(c.rs()));
          if (opts & 0x80) r.groups.emplace_back(74, OdInt64(c.rs()));
          if (opts & 0x100) r.groups.emplace_back(75, OdInt64(c.rs()));
        }
        break;
      }
      case kPreVertex:
        name(u"VERTEX");
        point(c, r, 10, false, m_elevation);
        if (opts & 0x01) r.groups.emplace_back(40, c.rd());
        if (opts & 0x02) r.groups.emplace_back(41, c.rd());
        if (opts & 0x04) r.groups.emplace_back(42, c.rd());
        if (opts & 0x08) r.groups.emplace_back(70, OdInt64(c.rc()));
        if (opts & 0x10) r.groups.emplace_back(50, degrees(c.rd()));
        break;
      case kPreDimension: {
        name(u"DIMENSION");
        r.groups.emplace_back(2, indexed(m_blocks, c.rs()));
        const bool z = threeD(flags);
        point(c, r, 10, z);
        point(c, r, 11, false);
        if (opts & 0x01) point(c, r, 12, false);
        if (opts & 0x02) r.groups.emplace_back(70, OdInt64(c.rc()));
        if (opts & 0x04) r.groups.emplace_back(1, lengthText(c));
        if (opts & 0x08) point(c, r, 13, z);
        if (opts & 0x10) point(c, r, 14, z);
        if (opts & 0x20) point(c, r, 15, z);
        if (opts & 0x40) point(c, r, 16, false);
        if (opts & 0x80) r.groups.emplace_back(40, c.rd());
        if (opts & 0x100) r.groups.emplace_back(50, degrees(c.rd()));
        break;
      }
      case kPreBlock: {
        const auto found = m_blockByOffset.find(offset);
        const std::size_t index = found == m_blockByOffset.end() ? m_blocks.size() : found->second;
        OdString blockName = indexed(m_blocks, index);
        if (blockName.isEmpty()) blockName = OdString("*U" + std::to_string(offset));
        name(u"BLOCK");
        r.groups.emplace_back(2, blockName);
        r.groups.emplace_back(
            70, OdInt64(index < m_blockFlags.size() ? m_blockFlags[index] & 0x7F : 0));
        point(c, r, 10, false, m_elevation);
        r.groups.emplace_back(
            3, index < m_blockNamesInFile.size() ? m_blockNamesInFile[index] : blockName);
        return true;
      }
      case kPreEndBlock:
        name(u"ENDBLK");
        return true;
      case kPreRepeat:
        omit(u"REPEAT");
        return false;
      case kPreEndRepeat:
        omit(u"ENDREP");
        return false;
      case kPreLoad:
        omit(u"LOAD");
        return false;
      case kPreViewport: {
        // Centre, width, height and number; the view comes in the "MVIEW" extended data. Only
        // paper space's own viewport is read: where the others keep their on/off state is not
        // known.
        name(u"VIEWPORT");
        point(c, r, 10, threeD(flags));
        r.groups.emplace_back(40, c.rd());
        r.groups.emplace_back(41, c.rd());
        const OdUInt16 number = c.rs();
        if (number != kPaperSpaceViewport) {
          omit(u"VIEWPORT");
          return false;
        }
        r.groups.emplace_back(68, OdInt64(1));  // on, the one on top
        r.groups.emplace_back(69, OdInt64(number));
        break;
      }
      default:
        omit(u"unknown");
        return false;
    }
    for (OdDxfGroup& g : common) r.groups.push_back(std::move(g));
    for (OdDxfGroup& g : extended.groups) r.groups.push_back(std::move(g));
    return true;
  }

  const std::vector<OdUInt8>& m_bytes;
  const DwgReadOptions& m_options;
  int m_release;
  DwgPreR13Result m_result;
  std::size_t m_entitiesStart = 0, m_entitiesEnd = 0, m_blocksStart = 0, m_blocksEnd = 0;
  PreR13Table m_blockTable, m_layerTable, m_styleTable, m_linetypeTable, m_viewTable,
      m_viewportTable, m_appidTable, m_ucsTable, m_dimStyleTable;
  std::vector<OdString> m_linetypes, m_layers, m_styles, m_appids, m_blocks, m_blockNamesInFile;
  std::vector<OdUInt8> m_blockFlags;
  std::map<std::size_t, std::size_t> m_blockByOffset;
  std::map<OdString, int> m_omitted;
  double m_elevation = 0.0;
  bool m_inBlocks = false;  // the run read is the block section's
};

}  // namespace

DwgPreR13Result dwgReadPreR13(const std::vector<OdUInt8>& bytes, const DwgReadOptions& options) {
  if (bytes.size() < 6) dwgThrowEnd("file head of an old-format drawing");
  const std::string code(reinterpret_cast<const char*>(bytes.data()), 6);
  const int release = odDxfVersionFromAcadVer(OdString(code.c_str()));
  // The first releases keep their entities right after a head of another layout.
  if (release == 2 || release == 3) return dwgReadR1(bytes, options, release);
  if (release <= 3 || release > kPreR13Release11)
    dwgThrow(eInvalidDwgVersion, "unsupported DWG version " + code);
  if (bytes.size() < 0xC8) dwgThrowEnd("file head of an old-format drawing");
  PreR13Reader reader(bytes, options, release);
  return reader.run();
}
