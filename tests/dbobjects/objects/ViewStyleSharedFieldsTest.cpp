// The identifier, marker, line and label fields both drawing-view styles carry: each one given a
// value of its own, so that a field read into its neighbour, or a line's groups read into
// another line, shows; through the DWG filer (file and copy kinds, two versions) and DXF.
#include <functional>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"

namespace {

class ViewStyleSharedFieldsTest : public DbNewDatabaseTest {
 protected:
  void SetUp() override {
    DbNewDatabaseTest::SetUp();
    m_ids = {m_db->idOfLayerTable(), m_db->idOfLinetypeTable(),          m_db->idOfTextStyleTable(),
             m_db->idOfBlockTable(), m_db->idOfNamedObjectsDictionary(), m_db->idOfUCSTable()};
  }
  std::vector<OdDbObjectId> m_ids;
};

OdCmColor rgb(int r, int g, int b) {
  OdCmColor color;
  color.assignRgb(OdUInt8(r), OdUInt8(g), OdUInt8(b));
  return color;
}
OdCmColor index(int i) {
  OdCmColor color;
  color.setColorIndex(OdInt16(i));
  return color;
}

// The shared fields of either style, set apart from each other and from the defaults, and
// compared one by one.
template <class Impl>
void setShared(Impl* s, const std::vector<OdDbObjectId>& ids) {
  s->m_viewStyleFlags = 11;
  s->m_identifierTextStyleId = ids[0];
  s->m_identifierColor = rgb(1, 2, 3);
  s->m_identifierHeight = 1.25;
  s->m_identifierExcludeCharacters = u"Q";
  s->m_markerColor = index(4);
  s->m_markerSize = 2.5;
  s->m_line1LinetypeId = ids[1];
  s->m_line1Lineweight = 13;
  s->m_line1Color = index(6);
  s->m_line2LinetypeId = ids[2];
  s->m_line2Lineweight = 18;
  s->m_line2Color = rgb(7, 8, 9);
  s->m_labelTextStyleId = ids[3];
  s->m_labelColor = index(5);
  s->m_labelHeight = 3.5;
  s->m_labelAttachment = 2;
  s->m_labelSpacing = 4.5;
  s->m_labelAlignment = 3;
  s->m_labelFieldTemplate = u"%<\\AcVar ViewScale>%";
}

template <class Impl>
void expectShared(const Impl* r, const Impl* w) {
  EXPECT_EQ(r->m_viewStyleFlags, w->m_viewStyleFlags);
  EXPECT_EQ(r->m_identifierTextStyleId, w->m_identifierTextStyleId);
  EXPECT_EQ(r->m_identifierColor, w->m_identifierColor);
  EXPECT_EQ(r->m_identifierHeight, w->m_identifierHeight);
  EXPECT_EQ(r->m_identifierExcludeCharacters, w->m_identifierExcludeCharacters);
  EXPECT_EQ(r->m_markerColor, w->m_markerColor);
  EXPECT_EQ(r->m_markerSize, w->m_markerSize);
  EXPECT_EQ(r->m_line1LinetypeId, w->m_line1LinetypeId);
  EXPECT_EQ(r->m_line1Lineweight, w->m_line1Lineweight);
  EXPECT_EQ(r->m_line1Color, w->m_line1Color);
  EXPECT_EQ(r->m_line2LinetypeId, w->m_line2LinetypeId);
  EXPECT_EQ(r->m_line2Lineweight, w->m_line2Lineweight);
  EXPECT_EQ(r->m_line2Color, w->m_line2Color);
  EXPECT_EQ(r->m_labelTextStyleId, w->m_labelTextStyleId);
  EXPECT_EQ(r->m_labelColor, w->m_labelColor);
  EXPECT_EQ(r->m_labelHeight, w->m_labelHeight);
  EXPECT_EQ(r->m_labelAttachment, w->m_labelAttachment);
  EXPECT_EQ(r->m_labelSpacing, w->m_labelSpacing);
  EXPECT_EQ(r->m_labelAlignment, w->m_labelAlignment);
  EXPECT_EQ(r->m_labelFieldTemplate, w->m_labelFieldTemplate);
}

TEST_F(ViewStyleSharedFieldsTest, EveryFieldTravelsThroughDwgAndDxf) {
  OdDbDetailViewStylePtr detail = OdDbDetailViewStyle::createObject();
  detail->postViewStyleToDb(m_db.get(), u"D");
  auto* d = OdDbDetailViewStyleImpl::getImpl(detail.get());
  setShared(d, m_ids);
  d->m_markerSymbolId = m_ids[4];
  d->m_line3LinetypeId = m_ids[5];
  d->m_line3Lineweight = 30;
  d->m_line3Color = rgb(9, 8, 7);
  d->m_identifierSpacing = 5.5;
  d->m_identifierPlacement = 2;

  OdDbSectionViewStylePtr section = OdDbSectionViewStyle::createObject();
  section->postViewStyleToDb(m_db.get(), u"S");
  auto* s = OdDbSectionViewStyleImpl::getImpl(section.get());
  setShared(s, m_ids);
  s->m_markerStartSymbolId = m_ids[4];
  s->m_markerEndSymbolId = m_ids[5];
  s->m_markerSpacing = 6.5;
  s->m_identifierSpacing = 7.5;
  s->m_identifierPlacement = 2;
  s->m_markerPlacement = 0;
  s->m_line2Length1 = 0.5;
  s->m_line2Length2 = 0.75;
  s->m_line2Length3 = 1.75;

  const auto check = [&](const OdDbObject* read, const char* how) {
    SCOPED_TRACE(how);
    if (const auto* r = OdDbDetailViewStyle::cast(read).get()) {
      const auto* rd = OdDbDetailViewStyleImpl::getImpl(r);
      expectShared(rd, d);
      EXPECT_EQ(rd->m_markerSymbolId, d->m_markerSymbolId);
      EXPECT_EQ(rd->m_line3LinetypeId, d->m_line3LinetypeId);
      EXPECT_EQ(rd->m_line3Lineweight, d->m_line3Lineweight);
      EXPECT_EQ(rd->m_line3Color, d->m_line3Color);
      EXPECT_EQ(rd->m_identifierSpacing, d->m_identifierSpacing);
      EXPECT_EQ(rd->m_identifierPlacement, d->m_identifierPlacement);
    } else {
      const auto* rs = OdDbSectionViewStyleImpl::getImpl(read);
      expectShared(rs, s);
      EXPECT_EQ(rs->m_markerStartSymbolId, s->m_markerStartSymbolId);
      EXPECT_EQ(rs->m_markerEndSymbolId, s->m_markerEndSymbolId);
      EXPECT_EQ(rs->m_markerSpacing, s->m_markerSpacing);
      EXPECT_EQ(rs->m_identifierSpacing, s->m_identifierSpacing);
      EXPECT_EQ(rs->m_identifierPlacement, s->m_identifierPlacement);
      EXPECT_EQ(rs->m_markerPlacement, s->m_markerPlacement);
      EXPECT_EQ(rs->m_line2Length1, s->m_line2Length1);
      EXPECT_EQ(rs->m_line2Length2, s->m_line2Length2);
      EXPECT_EQ(rs->m_line2Length3, s->m_line2Length3);
    }
  };

  struct Dwg {
    const char* what;
    OdDb::FilerType kind;
    int version;
  };
  for (OdDbObject* style : {(OdDbObject*)detail.get(), (OdDbObject*)section.get()}) {
    for (const Dwg c : {Dwg{"DWG 2018 file", OdDb::kFileFiler, OdDb::vAC32},
                        Dwg{"DWG 2013 file", OdDb::kFileFiler, OdDb::vAC27},
                        Dwg{"DWG copy", OdDb::kCopyFiler, OdDb::vAC32}}) {
      auto dwg = OdDbMemoryDwgFiler::createObject(c.kind, c.version, m_db.get());
      check(readBack(style, dwg.get()).get(), c.what);
    }
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33, m_db.get());
    check(readBack(style, dxf.get()).get(), "DXF");
  }
}

}  // namespace
