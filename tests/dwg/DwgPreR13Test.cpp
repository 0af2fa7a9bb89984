// The old-format reader on small drawings built here: the entity record's common fields and
// extended data in their R12 form, erased records, and damage that a strict read refuses and a
// recovering read steps over.
#include <gtest/gtest.h>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#include "platform/dwg/DwgFilePreR13.h"
#include "platform/kernel/OdError.h"

namespace {

// An R11 drawing with an entity section of the given records and one application, "KX".
class PreR13Drawing {
 public:
  void entity(std::vector<OdUInt8> record) { m_entities.push_back(std::move(record)); }
  // A head long enough for the settings of R11's last places (0x600 bytes without).
  void longHead(OdUInt16 tileMode) { m_tileMode = tileMode; }

  std::vector<OdUInt8> bytes() const {
    const std::size_t head = m_tileMode ? 0x700 : 0x600;
    std::vector<OdUInt8> file(head, 0);
    std::memcpy(file.data(), "AC1009", 6);
    std::size_t entitiesEnd = head;
    for (const auto& e : m_entities) entitiesEnd += e.size();
    put32(file, 0x14, OdUInt32(head));
    if (m_tileMode) put16(file, 0x631, *m_tileMode);
    put32(file, 0x18, OdUInt32(entitiesEnd));
    put32(file, 0x1C, OdUInt32(entitiesEnd));
    put32(file, 0x20, 0x40000000);
    // The application table: one 37-byte record after the entities.
    put16(file, 0x512, 37);
    put16(file, 0x514, 1);
    put32(file, 0x518, OdUInt32(entitiesEnd));
    for (const auto& e : m_entities) file.insert(file.end(), e.begin(), e.end());
    std::vector<OdUInt8> app(37, 0);
    app[1] = 'K';
    app[2] = 'X';
    file.insert(file.end(), app.begin(), app.end());
    return file;
  }

  // A LINE from (1,2,3) to (4,5,6) of colour 3 with the given extended data items.
  static std::vector<OdUInt8> line(std::vector<OdUInt8> items, OdUInt8 kind = 1) {
    std::vector<OdUInt8> r = {kind, 0x41, 0, 0, 0, 0, 0, 0, 3, 0x02};
    r.push_back(OdUInt8(items.size()));
    r.push_back(0);
    r.insert(r.end(), items.begin(), items.end());
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0}) {
      OdUInt8 b[8];
      std::memcpy(b, &v, 8);
      r.insert(r.end(), b, b + 8);
    }
    r.push_back(0);  // the record's CRC
    r.push_back(0);
    r[2] = OdUInt8(r.size());
    return r;
  }

 private:
  static void put16(std::vector<OdUInt8>& f, std::size_t at, OdUInt16 v) {
    f[at] = OdUInt8(v);
    f[at + 1] = OdUInt8(v >> 8);
  }
  static void put32(std::vector<OdUInt8>& f, std::size_t at, OdUInt32 v) {
    for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = OdUInt8(v >> (8 * i));
  }
  std::vector<std::vector<OdUInt8>> m_entities;
  std::optional<OdUInt16> m_tileMode;
};

// A record of the given kind on layer 0 without common fields: its options, then its fields.
std::vector<OdUInt8> bareRecord(OdUInt8 kind, OdUInt16 opts, const std::vector<double>& values,
                                const std::vector<OdUInt8>& tail = {}) {
  std::vector<OdUInt8> r = {kind, 0, 0, 0, 0, 0, OdUInt8(opts), OdUInt8(opts >> 8)};
  for (double v : values) {
    OdUInt8 b[8];
    std::memcpy(b, &v, 8);
    r.insert(r.end(), b, b + 8);
  }
  r.insert(r.end(), tail.begin(), tail.end());
  r.push_back(0);  // the record's CRC
  r.push_back(0);
  r[2] = OdUInt8(r.size());
  return r;
}

// Application 0, text "hi", a 16-bit 7.
const std::vector<OdUInt8> kItems = {1, 0, 0, 0, 2, 'h', 'i', 70, 7, 0};

std::string groupsOf(const OdDxfRecord& record) {
  std::string text;
  for (const OdDxfGroup& g : record.groups)
    text += std::to_string(g.code) + "=" + odDxfValueText(g.value).toUtf8() + " ";
  return text;
}

OdResult strictCode(const std::vector<OdUInt8>& bytes) {
  try {
    dwgReadPreR13(bytes, {});
    return eOk;
  } catch (const OdError& e) {
    return e.code();
  }
}

}  // namespace

TEST(DwgPreR13, EntityFieldsAndExtendedDataBecomeGroups) {
  PreR13Drawing drawing;
  drawing.entity(PreR13Drawing::line(kItems));
  drawing.entity(PreR13Drawing::line(kItems, 0x81));  // erased: left out
  const DwgPreR13Result read = dwgReadPreR13(drawing.bytes(), {});
  ASSERT_EQ(read.contents.entities.size(), 1u);
  EXPECT_EQ(groupsOf(read.contents.entities[0]),
            "0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 31=6 62=3 1001=KX 1000=hi 1070=7 ");
  EXPECT_TRUE(read.issues.empty());
}

TEST(DwgPreR13, DamageFailsAStrictReadAndCostsARecoveringReadOnlyItsRecord) {
  struct Case {
    const char* what;
    std::vector<OdUInt8> damaged;
    OdResult strict;
  };
  std::vector<OdUInt8> pastItsRecord = PreR13Drawing::line(kItems);
  pastItsRecord[10] = 200;  // extended data longer than the record
  const Case cases[] = {
      {"unknown application", PreR13Drawing::line({1, 5, 0}), eInvalidIndex},
      {"data past the record", pastItsRecord, eEndOfFile},
      {"unknown item code", PreR13Drawing::line({1, 0, 0, 200}), eDwgNeedsRecovery},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PreR13Drawing drawing;
    drawing.entity(c.damaged);
    drawing.entity(PreR13Drawing::line(kItems));
    EXPECT_EQ(strictCode(drawing.bytes()), c.strict);
    DwgReadOptions recover;
    recover.recover = true;
    const DwgPreR13Result read = dwgReadPreR13(drawing.bytes(), recover);
    EXPECT_EQ(read.issues.size(), 1u);
    EXPECT_EQ(read.contents.entities.size(), 1u);
  }
}

TEST(DwgPreR13, SectionsAndRecordsOutsideTheFileAreRefused) {
  PreR13Drawing drawing;
  drawing.entity(PreR13Drawing::line(kItems));
  std::vector<OdUInt8> bytes = drawing.bytes();
  std::vector<OdUInt8> sized = bytes;
  sized[0x602] = 0xF0;  // the record's size runs past the section
  EXPECT_EQ(strictCode(sized), eDwgNeedsRecovery);
  DwgReadOptions recover;
  recover.recover = true;
  EXPECT_EQ(dwgReadPreR13(sized, recover).issues.size(), 1u);
  std::vector<OdUInt8> outside = bytes;
  outside[0x1B] = 0x7F;  // the entity section ends far past the file
  EXPECT_EQ(strictCode(outside), eDwgNeedsRecovery);
  EXPECT_EQ(strictCode(std::vector<OdUInt8>(bytes.begin(), bytes.begin() + 0x40)), eEndOfFile);
  std::vector<OdUInt8> unknown = bytes;
  std::memcpy(unknown.data(), "AC1.2\0", 6);
  EXPECT_EQ(strictCode(unknown), eInvalidDwgVersion);
}

// The reason a drawing's line gives for its recovery: where a cut file ends, or else what was
// wrong where.
TEST(DwgPreR13, ARecoveringReadSaysWhereACutFileEnds) {
  PreR13Drawing drawing;
  drawing.entity(PreR13Drawing::line(kItems));
  std::vector<OdUInt8> cut = drawing.bytes();
  cut[0x1B] = 0x7F;  // the entity section ends far past the file
  DwgReadOptions recover;
  recover.recover = true;
  const DwgPreR13Result read = dwgReadPreR13(cut, recover);
  ASSERT_FALSE(read.issues.empty());
  EXPECT_EQ(dwgIssueReason(read.issues.front()), "the file ends before its entity section does");

  const struct {
    DwgIssue issue;
    const char* reason;
  } cases[] = {
      {{"section AcDb:Template", "section AcDb:Template lies beyond the end of the file",
        "section AcDb:Template"},
       "the file ends before its AcDb:Template section does"},
      {{"table LAYER", "table LAYER lies outside the file", "table LAYER"},
       "the file ends before its LAYER table does"},
      {{"object 1F", "object 1F: CRC mismatch", {}}, "object 1F: CRC mismatch"},
      {{"entity section", "unknown item code 200", {}}, "entity section: unknown item code 200"},
  };
  for (const auto& c : cases) EXPECT_EQ(dwgIssueReason(c.issue), c.reason) << c.issue.where;
}

// The insertion base is the head's first point in every release, but only from R10 on is its
// third place a z: before, it holds other data, and the base stays flat.
TEST(DwgPreR13, TheInsertionBaseHasAZFromRelease10On) {
  const struct {
    const char* version;
    const char* base;
  } cases[] = {{"AC1004", "10=1 20=2 "}, {"AC1006", "10=1 20=2 30=7.125 "}};
  for (const auto& c : cases) {
    std::vector<OdUInt8> bytes = PreR13Drawing().bytes();
    std::memcpy(bytes.data(), c.version, 6);
    // The base, its third place, then the extents' two points.
    const double head[] = {1.0, 2.0, 7.125, 0.0, 0.0, 0.0, 5.0, 5.0, 1.0};
    std::memcpy(bytes.data() + 0x60, head, sizeof head);
    const DwgPreR13Result read = dwgReadPreR13(bytes, {});
    std::string base;
    for (const OdDxfHeaderVariable& v : read.contents.header)
      if (v.name == u"$INSBASE")
        for (const OdDxfGroup& g : v.groups)
          base += std::to_string(g.code) + "=" + odDxfValueText(g.value).toUtf8() + " ";
    EXPECT_EQ(base, c.base) << c.version;
  }
}

// Options that follow the exchange file's order of groups: a mirrored solid's extrusion after
// its corners; a text's extrusion and then its vertical alignment after its alignment point.
TEST(DwgPreR13, OptionalExtrusionAndVerticalAlignmentAreRead) {
  PreR13Drawing drawing;
  drawing.entity(bareRecord(11, 0x01, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, -1}));
  // Position (1, 2), height 0.25, "A"; centred (72 = 1) on (1.5, 2.125), middle (73 = 2).
  std::vector<OdUInt8> text = bareRecord(7, 0x160, {1, 2, 0.25});
  text.resize(text.size() - 2);  // the CRC goes after the fields
  text.insert(text.end(), {1, 0, OdUInt8('A'), 1});
  for (double v : {1.5, 2.125}) {
    OdUInt8 b[8];
    std::memcpy(b, &v, 8);
    text.insert(text.end(), b, b + 8);
  }
  text.insert(text.end(), {2, 0, 0});
  text[2] = OdUInt8(text.size());
  drawing.entity(text);
  drawing.entity(bareRecord(11, 0, {1, 2, 3, 4, 5, 6, 7, 8}));  // read after them in step
  const DwgPreR13Result read = dwgReadPreR13(drawing.bytes(), {});
  ASSERT_EQ(read.contents.entities.size(), 3u);
  EXPECT_EQ(groupsOf(read.contents.entities[0]),
            "0=SOLID 8=0 10=1 20=2 30=0 11=3 21=4 31=0 12=5 22=6 32=0 13=7 23=8 33=0 "
            "210=0 220=0 230=-1 ");
  EXPECT_EQ(groupsOf(read.contents.entities[1]),
            "0=TEXT 8=0 10=1 20=2 30=0 40=0.25 1=A 72=1 11=1.5 21=2.125 31=0 73=2 ");
  EXPECT_EQ(groupsOf(read.contents.entities[2]),
            "0=SOLID 8=0 10=1 20=2 30=0 11=3 21=4 31=0 12=5 22=6 32=0 13=7 23=8 33=0 ");
  EXPECT_TRUE(read.issues.empty());
}

// A paper-space drawing of R11: TILEMODE 0 in the head, its entities made in viewport 1 (paper
// space's own), which is itself an entity; the view comes in its extended data.
TEST(DwgPreR13, PaperSpaceEntitiesAndItsViewportAreRead) {
  const auto inViewport = [](OdUInt8 kind, OdUInt16 viewport, const std::vector<double>& values,
                             const std::vector<OdUInt8>& tail) {
    std::vector<OdUInt8> r = bareRecord(kind, 0, values, tail);
    r[1] = 0x40;  // an extra byte: a viewport number after the handle
    r.insert(r.begin() + 8, {0x04, OdUInt8(viewport), OdUInt8(viewport >> 8)});
    r[2] = OdUInt8(r.size());
    return r;
  };
  PreR13Drawing drawing;
  drawing.longHead(0);
  drawing.entity(inViewport(1, 1, {1, 2, 3, 4, 5, 6}, {}));
  drawing.entity(inViewport(1, 0, {1, 2, 3, 4, 5, 6}, {}));  // model space
  drawing.entity(inViewport(24, 1, {28.5, 17, 0, 57, 34}, {1, 0}));
  drawing.entity(inViewport(24, 1, {10, 10, 0, 5, 5}, {2, 0}));  // a floating one: not read
  const DwgPreR13Result read = dwgReadPreR13(drawing.bytes(), {});
  ASSERT_EQ(read.contents.entities.size(), 3u);
  EXPECT_EQ(groupsOf(read.contents.entities[0]), "0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 31=6 67=1 ");
  EXPECT_EQ(groupsOf(read.contents.entities[1]), "0=LINE 8=0 10=1 20=2 30=3 11=4 21=5 31=6 ");
  EXPECT_EQ(groupsOf(read.contents.entities[2]),
            "0=VIEWPORT 8=0 10=28.5 20=17 30=0 40=57 41=34 68=1 69=1 67=1 ");
  ASSERT_EQ(read.omitted.size(), 1u);
  EXPECT_EQ(read.omitted[0], std::make_pair(OdString(u"VIEWPORT"), 1));
  bool tileModeRead = false;
  for (const OdDxfHeaderVariable& v : read.contents.header)
    if (v.name == u"$TILEMODE") {
      tileModeRead = true;
      OdDxfRecord value;
      value.groups = v.groups;
      EXPECT_EQ(groupsOf(value), "70=0 ");
    }
  EXPECT_TRUE(tileModeRead);
}
