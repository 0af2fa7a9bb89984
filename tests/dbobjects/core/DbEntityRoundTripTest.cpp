// What older file versions cannot hold of an entity travels as "ACAD" extended data behind
// markers on save and comes back on read; damaged data is reported, never thrown.
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/curves/OdDbLine.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"

namespace {
// Takes one line through both halves of a round trip: convertForSaveVersion() writes the items for
// a version into the line's extended data, and restoreFromRoundTripXdata() turns them back into
// properties and removes them. No file is involved; between the two calls a test sets by hand the
// value that the old file would have kept. The line, its record and the database come from the
// base fixture.
class RoundTripTest : public DbLineTest {
 protected:
  // The "ACAD" items after the application name, as (code, text or number) pairs.
  std::vector<std::pair<int, std::string>> acadItems() {
    std::vector<std::pair<int, std::string>> items;
    OdResBufPtr chain = m_line->xdataForApplication(u"ACAD");
    // The first item is the 1001 application name, so reading starts at its successor. A line
    // without such data gives a null chain and an empty list.
    for (const OdResBuf* item = chain.get() ? chain->next() : nullptr; item; item = item->next()) {
      const int code = item->restype();
      std::string value;
      // Any code other than these is read as a handle, so an item with a real or a point would
      // need a branch of its own.
      if (code == 1000)
        value = item->getString().toUtf8();
      else if (code == 1070 || code == 1071)
        value = std::to_string(item->getInt64());
      else
        value = item->getHandle().ascii().toUtf8();
      items.emplace_back(code, value);
    }
    return items;
  }
  // The record takes the format before the version. Format 0 is the default because format 1 gets
  // no items, as the table of versions below shows.
  void convert(int version, int format = 0) {
    record()->convertForSaveVersion(m_line.get(), format, version);
  }
};

// Collects the value text of each report so that a test can count them. The using declaration
// keeps the other printError overloads visible, which the override would otherwise hide.
class RoundTripAuditValues : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  std::vector<std::string> values;
  void printError(const OdString&, const OdString& value, const OdString&,
                  const OdString&) override {
    values.push_back(value.toUtf8());
  }
};
}  // namespace

TEST_F(RoundTripTest, LineweightTravelsForAC1014AndComesBack) {
  m_line->setLineweight(60);  // index 13
  convert(OdDb::vAC14);
  EXPECT_EQ(acadItems(),
            (std::vector<std::pair<int, std::string>>{{1000, "RTLwPs"}, {1070, "141"}}));

  // Without this reset the check for 60 could pass even if nothing was restored.
  record()->m_lineweightIndex = OdDbEntityImpl::kLineweightIndexByLayer;  // what the old file holds
  record()->restoreFromRoundTripXdata(m_line.get(), nullptr, OdDb::vAC14);
  EXPECT_EQ(m_line->lineweight(), 60);
  EXPECT_TRUE(m_line->xdataForApplication(u"ACAD").isNull()) << "consumed items are removed";
}

TEST_F(RoundTripTest, TrueColorTravelsUnlessTheOldProgramChangedIt) {
  OdCmColor rgb;
  rgb.assignRgb(255, 0, 0);
  m_line->setColor(rgb);
  const OdUInt32 word = m_line->colorWord();
  const int nearest = OdCmEntityColor::toColorIndex(word);
  convert(OdDb::vAC15);
  const auto items = acadItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], std::make_pair(1000, std::string("RTTcAl")));
  // 0x9200 plus an index is above 32767, so it turns negative as a 16-bit number: for index 1,
  // 37377 becomes -28159.
  EXPECT_EQ(items[1], std::make_pair(1070, std::to_string(OdInt16(0x9200 + nearest))));
  EXPECT_EQ(items[2], std::make_pair(1071, std::to_string(OdInt32(word))));
  EXPECT_EQ(items[3], std::make_pair(1000, std::string("$$NoName$$")));

  // Read back as its index: the true colour returns.
  m_line->setColorIndex(OdUInt16(nearest));
  record()->restoreFromRoundTripXdata(m_line.get(), nullptr, OdDb::vAC15);
  EXPECT_EQ(m_line->colorWord(), word);

  // An older program set another index: its change stands.
  convert(OdDb::vAC15);
  // The first restore consumed the items, hence the second convert(). Index 5 is blue and cannot
  // be the nearest to pure red, so it counts as a later change.
  m_line->setColorIndex(5);
  record()->restoreFromRoundTripXdata(m_line.get(), nullptr, OdDb::vAC15);
  EXPECT_EQ(m_line->colorIndex(), 5);
  EXPECT_TRUE(m_line->xdataForApplication(u"ACAD").isNull());
}

// The limits differ by property: shadow flags travel for vAC18 but no longer for vAC1021Pre, the
// visual style up to vAC21, and vAC24 needs neither.
TEST_F(RoundTripTest, WhichVersionsAndFormatsGetItems) {
  m_line->setVisualStyleId(m_db->idOfLayerZero(), 0);
  m_line->setCastsShadows(false);
  struct Case {
    int version;
    int format;
    std::vector<std::string> markers;
  };
  const Case cases[] = {
      {OdDb::vAC09, 0, {}},
      {OdDb::vAC18, 1, {}},
      {OdDb::vAC18, 0, {"RTVisualStyle", "RTShadowFlags"}},
      {OdDb::vAC1021Pre, 0, {"RTVisualStyle"}},
      {OdDb::vAC21, 0, {"RTVisualStyle"}},
      {OdDb::vAC24, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version * 10 + c.format);
    // Items of the previous case would be counted again. Setting a chain that holds just the
    // application name removes its data.
    if (!m_line->xdataForApplication(u"ACAD").isNull())
      m_line->setXData(OdResBuf::newRb(1001, OdString(u"ACAD")).get());
    convert(c.version, c.format);
    std::vector<std::string> markers;
    for (const auto& item : acadItems())
      if (item.first == 1000) markers.push_back(item.second);
    EXPECT_EQ(markers, c.markers);
  }
}

// Each of the three markers lacks its values: one is followed by a text instead of a number, one
// by another marker and one by the end of the chain. The lower-case "rtlwps" is recognised too,
// since it is reported and removed like the others.
TEST_F(RoundTripTest, DamagedItemsAreReportedAndSkipped) {
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  OdResBuf* tail = chain.get();
  // setNext() returns the item just linked, so tail moves along to the end of the chain.
  tail = tail->setNext(OdResBuf::newRb(1000, OdString(u"RTTcAl")).get());
  tail = tail->setNext(OdResBuf::newRb(1000, OdString(u"not a colour")).get());
  tail = tail->setNext(OdResBuf::newRb(1000, OdString(u"rtlwps")).get());
  tail->setNext(OdResBuf::newRb(1000, OdString(u"RTShadowFlags")).get());
  m_db->addRegisteredApplication(u"ACAD");
  m_line->setXData(chain.get());
  m_line->setColorIndex(2);

  RoundTripAuditValues audit;
  EXPECT_NO_THROW(record()->restoreFromRoundTripXdata(m_line.get(), &audit, OdDb::vAC15));
  EXPECT_EQ(audit.values.size(), 3u);
  EXPECT_EQ(m_line->colorIndex(), 2);
  // Only the unrelated text is left.
  const auto left = acadItems();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].second, "not a colour");
}
