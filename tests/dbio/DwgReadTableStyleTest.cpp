// Table styles of AC1024 and later drawings store their cell styles in the compact file form
// (a type, a data word, content format, margins when present, the borders that exist). A wrong
// field order shows as a failed read or as garbage names and heights.
#include <map>
#include <memory>
#include "DwgReadSupport.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/symboltables/styles/OdDbTableStyleCellDwg.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbStub.h"
#include "tests/support/Corpus.h"

class DwgReadTableStyle : public DwgReadTest {};

TEST_F(DwgReadTableStyle, CellStyleLayoutReadsFromEveryVersionThatUsesIt) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"2010/Line.dwg", "2013/Arc.dwg", "2018/Arc.dwg"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = emptyDatabase();
    OdDbDwgLoader loader(db.get());
    loader.readBytes(fileBytes(kxtest::corpusDrawing(name)), OdString(name));
    for (const DwgIssue& issue : loader.stats().issues)
      EXPECT_EQ(issue.what.find("AcDbTableStyle"), std::string::npos) << issue.what;
    OdDbObjectPtr dictObject = db->idOfTableStyleDictionary(false).safeOpenObject();
    OdDbDictionary* dict = OdDbDictionary::cast(dictObject.get()).get();
    ASSERT_NE(dict, nullptr);
    const OdDbObjectId styleId = dict->getAt(u"Standard");
    ASSERT_FALSE(styleId.isNull());
    OdDbObjectPtr styleObject = styleId.safeOpenObject();
    OdDbTableStyle* style = OdDbTableStyle::cast(styleObject.get()).get();
    ASSERT_NE(style, nullptr);
    OdDbTableStyleImpl* impl = OdDbTableStyleImpl::getImpl(style);
    ASSERT_GE(impl->m_cellStyles.size(), 3u);
    EXPECT_EQ(impl->m_cellStyles[0].name, OdString(u"_DATA"));
    EXPECT_EQ(impl->m_cellStyles[1].name, OdString(u"_TITLE"));
    EXPECT_EQ(impl->m_cellStyles[2].name, OdString(u"_HEADER"));
    EXPECT_EQ(impl->m_baseCellStyle.name, OdString(u"Table"));
    EXPECT_DOUBLE_EQ(impl->m_cellStyles[1].content.textHeight, 0.25);  // the title's larger text
    EXPECT_EQ(impl->m_cellStyles[1].content.alignment, 5);            // middle centre
    for (const OdTableCellStyleRecord& record : impl->m_cellStyles) {
      EXPECT_GT(record.content.textHeight, 0.0);
      EXPECT_LT(record.content.textHeight, 1000.0);
      EXPECT_FALSE(record.content.textStyleId.isNull());
    }
  }
}

// The compact form written and read back: margins travel only with their flag, the six borders
// come back to their own edges, and a type-only record keeps its defaults.
namespace {
class NullIds : public DwgIdResolver {
 public:
  OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType) override {
    auto& stub = stubs[handle];
    if (!stub) stub = std::make_unique<OdDbStub>(nullptr, handle);
    return OdDbObjectId(stub.get());
  }
  std::map<OdUInt64, std::unique_ptr<OdDbStub>> stubs;
};

DwgBitReader readerOf(const DwgBitWriter& w, const char* what) {
  DwgBitReader r(w.bytes().data(), w.bytes().size(), w.version(), what);
  r.setBitLimit(w.bitSize());
  return r;
}

OdTableCellStyleRecord roundTrip(const OdTableCellStyleRecord& record, int version) {
  OdStaticRxObject<OdDwgFileStreamWriter> w(version);
  odDbWriteTableCellStyleDwg(record, &w);
  NullIds ids;
  OdStaticRxObject<OdDwgFileStream> r;
  r.setStreams(readerOf(w.main(), "main"), std::optional<DwgBitReader>(readerOf(w.strings(), "strings")),
               readerOf(w.handles(), "handles"));
  r.setVersion(version);
  r.setResolver(&ids);
  OdTableCellStyleRecord back;
  odDbReadTableCellStyleDwg(back, &r);
  EXPECT_LT(r.main().bitsLeft(), 8u) << "the reader left part of the record";
  return back;
}
}  // namespace

TEST(DwgReadTableStyleCell, FileFormRoundTrips) {
  for (int version : {int(OdDb::vAC24), int(OdDb::vAC32)}) {
    SCOPED_TRACE(version);
    OdTableCellStyleRecord record;
    record.value = 1;
    record.flags = 0x10000;
    record.content.textHeight = 0.25;
    record.content.alignment = 5;
    record.content.format = OdString(u"%lu2");
    record.content.contentReal = 0.5;
    record.marginsSet = 1;
    record.margins = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    record.gridLines[3].lineweight = 35;
    record.gridLines[3].visibility = 1;
    record.gridLines[5].doubleLineSpacing = 0.09;
    const OdTableCellStyleRecord back = roundTrip(record, version);
    EXPECT_EQ(back.value, 1);
    EXPECT_EQ(back.flags, 0x10000);
    EXPECT_DOUBLE_EQ(back.content.textHeight, 0.25);
    EXPECT_EQ(back.content.alignment, 5);
    EXPECT_EQ(back.content.format, OdString(u"%lu2"));
    EXPECT_DOUBLE_EQ(back.content.contentReal, 0.5);
    EXPECT_EQ(back.margins, record.margins);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(back.gridLines[k].gridType, 1 << k);
      EXPECT_EQ(back.gridLines[k].lineweight, record.gridLines[k].lineweight);
      EXPECT_EQ(back.gridLines[k].visibility, record.gridLines[k].visibility);
      EXPECT_DOUBLE_EQ(back.gridLines[k].doubleLineSpacing, record.gridLines[k].doubleLineSpacing);
    }

    // Without the flag no margins are stored: the reader keeps its own.
    record.marginsSet = 0;
    const OdTableCellStyleRecord unflagged = roundTrip(record, version);
    EXPECT_EQ(unflagged.marginsSet, 0);
    EXPECT_DOUBLE_EQ(unflagged.margins[0], 0.06);
  }
}
