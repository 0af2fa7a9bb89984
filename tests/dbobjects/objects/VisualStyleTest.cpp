// The visual style object: its defaults and refusals, what a view gets through its traits, the
// DWG and DXF layouts of each version, the round trip of newer properties through older files,
// and the standard styles of the drawing's dictionary.
#include <algorithm>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/styles/OdDbStandardVisualStyles.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
using namespace OdGiVisualStyleProperties;

class VisualStyleTest : public DbNewDatabaseTest {
 protected:
  OdDbVisualStylePtr added(const OdString& key = u"Mine") {
    OdDbVisualStylePtr style = OdDbVisualStyle::createObject();
    OdDbDictionaryPtr root(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
    root->setAt(key, style.get());
    return style;
  }
  // A style read from its own DXF record with `list` in place of the subclass's groups.
  OdDbVisualStylePtr readDxfList(const std::vector<OdDbDxfGroup>& list) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    added(u"Like")->writeDxfFields(dxf.get());
    std::vector<OdDbDxfGroup>& groups = dxf->groups();
    groups.erase(std::find_if(groups.begin(), groups.end(),
                              [](const OdDbDxfGroup& g) { return g.code == 100; }),
                 groups.end());
    groups.insert(groups.end(), list.begin(), list.end());
    dxf->rewind();
    OdDbVisualStylePtr read = added(u"Read");
    EXPECT_EQ(read->readDxfFields(dxf.get()), eOk);
    return read;
  }
  OdDbDictionaryPtr styles() {
    return OdDbDictionaryPtr(m_db->idOfVisualStyleDictionary(false).openObject(OdDb::kForWrite));
  }
};

OdResult errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// Every property away from its default, with an operation of its own.
void changeEveryProperty(OdDbVisualStyle* style) {
  OdGiVisualStyle& s = OdDbVisualStyleImpl::getImpl(style)->m_style;
  for (int n = 0; n < kPropertyCount; ++n) {
    const Property p = Property(n);
    const Operation op = Operation(n % 3);
    switch (odVisualStylePropertyValueType(n)) {
      case OdGiVariant::kBoolean:
        s.setTraitBool(p, !s.trait(p)->asBoolean(), op);
        break;
      case OdGiVariant::kInt:
        s.setTraitInt(p, 100 + n, op);
        break;
      case OdGiVariant::kDouble:
        s.setTraitDouble(p, 0.25 * n + 0.5, op);
        break;
      case OdGiVariant::kColor:
        s.setTraitColor(p, OdCmEntityColor(OdUInt8(n), 2, 3), op);
        break;
      default:
        s.setTraitString(p, u"grain.tif", op);
        break;
    }
  }
  s.edgeStyle().setEdgeStyleApply(9);
}

void expectSameProperties(const OdDbVisualStyle* a, const OdDbVisualStyle* b, int last,
                          bool operations) {
  for (int n = 0; n <= last; ++n) {
    Operation opA = kInvalidOperation;
    Operation opB = kInvalidOperation;
    EXPECT_TRUE(a->trait(Property(n), &opA)->isEqualTo(*b->trait(Property(n), &opB))) << n;
    if (operations) {
      EXPECT_EQ(opA, opB) << n;
    }
  }
}

TEST_F(VisualStyleTest, NewStyleHasItsDefaultsAndRefusesWrongProperties) {
  OdDbVisualStylePtr style = added();
  EXPECT_EQ(style->styleType(), 10);
  EXPECT_TRUE(style->description().isEmpty());
  EXPECT_FALSE(style->isInternalUseOnly());
  EXPECT_EQ(style->trait(kFaceOpacity)->asDouble(), 0.6);
  EXPECT_EQ(style->trait(kFaceSpecular)->asDouble(), 30.0);
  EXPECT_EQ(style->trait(kEdgeOverhang)->asInt(), 6);
  EXPECT_EQ(style->trait(kEdgeTexturePath)->asString(), OdString(u"strokes_ogs.tif"));
  for (int n = 0; n < kPropertyCount; ++n) {
    Operation op = kInvalidOperation;
    style->trait(Property(n), &op);
    EXPECT_EQ(op, n == 51 || n == 52 ? kInherit : kSet) << n;
  }

  // Type 10 has no values of its own: nothing changes but the type.
  style->setTraitInt(kEdgeOverhang, 3);
  style->setStyleType(10);
  EXPECT_EQ(style->trait(kEdgeOverhang)->asInt(), 3);
  style->setStyleType(40);
  EXPECT_EQ(style->styleType(), 40);
  EXPECT_EQ(style->trait(kEdgeOverhang)->asInt(), 3);
  style->setStyleType(6);
  EXPECT_EQ(style->trait(kEdgeModel)->asInt(), 2);
  EXPECT_EQ(style->trait(kEdgeCreaseAngle)->asDouble(), 40.0);

  style->setTraitFlag(kEdgeModifiers, 0x40, true);
  EXPECT_EQ(style->trait(kEdgeModifiers)->asInt(), 0x40);
  style->setTraitFlag(kEdgeModifiers, 0x40, false);
  EXPECT_EQ(style->trait(kEdgeModifiers)->asInt(), 0);

  OdCmColor red;
  red.setColorIndex(1);
  const struct {
    const char* what;
    std::function<void()> call;
  } refused[] = {
      {"flag of a double", [&] { style->setTraitFlag(kFaceOpacity, 1, true); }},
      {"flag past 57", [&] { style->setTraitFlag(Property(58), 1, true); }},
      {"int of a double", [&] { style->setTraitInt(kFaceOpacity, 1); }},
      {"int past 57", [&] { style->setTraitInt(Property(58), 1); }},
      {"double of an int", [&] { style->setTraitDouble(kEdgeModel, 1.0); }},
      {"colour of an int", [&] { style->setTraitColor(kEdgeModel, &red); }},
      {"absent colour", [&] { style->setTraitColor(kEdgeColor, nullptr); }},
  };
  for (const auto& r : refused) EXPECT_EQ(errorOf(r.call), eInvalidInput) << r.what;
  EXPECT_EQ(style->trait(kFaceOpacity)->asDouble(), 0.6);

  Operation untouched = kEnable;
  EXPECT_EQ(style->trait(Property(58), &untouched)->type(), OdGiVariant::kUndefined);
  EXPECT_EQ(untouched, kEnable);
}

TEST_F(VisualStyleTest, ViewsSeeTheSilhouetteColourAsNone) {
  OdDbVisualStylePtr style = added();
  OdCmColor green;
  green.setColorIndex(3);
  style->setTraitColor(kEdgeSilhouetteColor, &green);
  OdStaticRxObject<OdGiVisualStyleTraitsImpl> traits;
  style->applyTraits(&traits);
  const OdGiVisualStyle* seen = traits.odgiVisualStyle();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->trait(kEdgeSilhouetteColor)->asColor().colorMethod(), OdCmEntityColor::kNone);
  EXPECT_EQ(style->trait(kEdgeSilhouetteColor)->asColor().colorIndex(), 3);
  EXPECT_EQ(seen->trait(kEdgeColor)->asColor().colorIndex(), 7);
  // The view's style is the object's own: a later change shows through it.
  style->setTraitInt(kEdgeModel, 2);
  EXPECT_EQ(seen->trait(kEdgeModel)->asInt(), 2);
}

TEST_F(VisualStyleTest, DwgGivesBackWhatEachVersionHolds) {
  struct Case {
    int version;
    int last;         // the last property the layout holds
    bool operations;  // whether it holds operations
  };
  for (const Case c : {Case{OdDb::vAC21, 27, false}, Case{OdDb::vAC24, 27, true},
                       Case{OdDb::vAC27, 57, true}, Case{OdDb::vAC32, 57, true}}) {
    SCOPED_TRACE(c.version);
    OdDbVisualStylePtr style = added();
    style->setDescription(u"Mine");
    style->setInternalUseOnly(true);
    changeEveryProperty(style.get());
    // The older layout keeps a whole brightness.
    style->setTraitDouble(kDisplayBrightness, c.operations ? -50.7 : -50.0);
    OdDbVisualStyleImpl::getImpl(style.get())->m_legacyReal = 4.5;
    OdCmColor named;
    named.assignRgb(9, 8, 7);
    named.setNames(u"Rust", u"Book");
    style->setTraitColor(kEdgeColor, &named);

    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, c.version, m_db.get());
    style->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbVisualStylePtr read = added(u"Read");
    ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(read->description(), OdString(u"Mine"));
    EXPECT_EQ(read->styleType(), 10);
    EXPECT_TRUE(read->isInternalUseOnly());
    expectSameProperties(read.get(), style.get(), c.last, c.operations);
    const OdCmColor back = OdDbVisualStyleImpl::getImpl(read.get())->fileColor(kEdgeColor);
    EXPECT_EQ(back.colorName(), OdString(u"Rust"));
    const OdDbVisualStyleImpl* fields = OdDbVisualStyleImpl::getImpl(read.get());
    EXPECT_EQ(fields->m_legacyReal, c.operations ? 0.0 : 4.5);
    EXPECT_EQ(read->edgeStyle().edgeStyleApply(), c.operations ? 0 : 9);
    if (c.version == OdDb::vAC32) {
      EXPECT_EQ(fields->m_listRevision, 3);
    }
  }
}

TEST_F(VisualStyleTest, Dwg2007BrightnessIsCutTowardZero) {
  OdDbVisualStylePtr style = added();
  style->setTraitDouble(kDisplayBrightness, -50.7);
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  style->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbVisualStylePtr read = added(u"Read");
  ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
  EXPECT_EQ(read->trait(kDisplayBrightness)->asDouble(), -50.0);
}

std::vector<int> ownCodes(const OdDbVisualStyle* style, int version, OdDbDatabase* db) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
  style->writeDxfFields(dxf.get());
  std::vector<int> codes = dxf->codes();
  return std::vector<int>(std::find(codes.begin(), codes.end(), 100), codes.end());
}

TEST_F(VisualStyleTest, DxfLayoutsOfEachVersion) {
  OdDbVisualStylePtr style = added();
  const std::vector<int> v27 = ownCodes(style.get(), OdDb::vAC21, m_db.get());
  EXPECT_EQ(std::count(v27.begin(), v27.end(), 176), 0);
  EXPECT_EQ(std::count(v27.begin(), v27.end(), 177), 0);
  ASSERT_GE(v27.size(), 5u);
  EXPECT_EQ(std::vector<int>(v27.begin() + 3, v27.begin() + 5), (std::vector<int>{71, 72}));
  EXPECT_EQ(std::vector<int>(v27.end() - 3, v27.end()), (std::vector<int>{173, 291, 45}));

  const std::vector<int> v29 = ownCodes(style.get(), OdDb::vAC24, m_db.get());
  EXPECT_EQ(std::vector<int>(v29.begin(), v29.begin() + 6),
            (std::vector<int>{100, 2, 70, 177, 291, 71}));
  // Each of the 28 properties, but the fixed colour 62, is followed by its operation.
  EXPECT_EQ(std::count(v29.begin(), v29.end(), 176), 28);
  EXPECT_EQ(std::count(v29.begin(), v29.end(), 174) + std::count(v29.begin(), v29.end(), 45), 0);
  const auto fixed62 = std::find(v29.begin(), v29.end(), 62);
  ASSERT_NE(fixed62, v29.end());
  EXPECT_EQ(*(fixed62 + 1), 63);

  const std::vector<int> v31 = ownCodes(style.get(), OdDb::vAC27, m_db.get());
  EXPECT_EQ(std::vector<int>(v31.begin(), v31.begin() + 6),
            (std::vector<int>{100, 2, 70, 177, 291, 70}));
  EXPECT_EQ(std::count(v31.begin(), v31.end(), 176), 58);
}

TEST_F(VisualStyleTest, DxfGivesBackWhatEachVersionHolds) {
  struct Case {
    int version;
    int last;
    bool operations;
  };
  for (const Case c :
       {Case{OdDb::vAC21, 27, false}, Case{OdDb::vAC24, 27, true}, Case{OdDb::vAC32, 57, true}}) {
    SCOPED_TRACE(c.version);
    OdDbVisualStylePtr style = added();
    style->setDescription(u"Mine");
    style->setInternalUseOnly(true);
    changeEveryProperty(style.get());
    OdDbVisualStyleImpl::getImpl(style.get())->m_style.storeType(23);
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, c.version, m_db.get());
    style->writeDxfFields(dxf.get());
    dxf->rewind();
    OdDbVisualStylePtr read = added(u"Read");
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
    EXPECT_EQ(read->description(), OdString(u"Mine"));
    EXPECT_EQ(read->styleType(), 23);
    EXPECT_TRUE(read->isInternalUseOnly());
    expectSameProperties(read.get(), style.get(), c.last, c.operations);
    EXPECT_EQ(read->edgeStyle().edgeStyleApply(), c.operations ? 0 : 9);
  }
}

TEST_F(VisualStyleTest, HostileDxfPropertyListsAreBounded) {
  // A count far past the items, a value of the wrong kind (a real for the int property 0),
  // an unknown code, an operation out of range and a type no style has.
  const std::vector<OdDbDxfGroup> list = {{100, OdString(u"AcDbVisualStyle")},
                                          {2, OdString(u"Bad")},
                                          {70, OdInt64(-7)},
                                          {177, OdInt64(3)},
                                          {70, OdInt64(30000)},
                                          {40, 9.5},
                                          {176, OdInt64(5)},
                                          {999, OdString(u"skip")},
                                          {90, OdInt64(7)},
                                          {176, OdInt64(-300)}};
  OdDbVisualStylePtr style = readDxfList(list);
  EXPECT_EQ(style->styleType(), -7);
  EXPECT_EQ(style->trait(kFaceLightingMode)->asInt(), 2) << "the real was not stored";
  Operation op = kInvalidOperation;
  EXPECT_EQ(style->trait(kFaceLightingQuality, &op)->asInt(), 7) << "but took its place";
  EXPECT_EQ(op, Operation(-300));

  // A list of more than 58 values: the surplus is read and dropped.
  std::vector<OdDbDxfGroup> longList = {
      {100, OdString(u"AcDbVisualStyle")}, {177, OdInt64(3)}, {70, OdInt64(80)}};
  for (int i = 0; i < 80; ++i) longList.push_back({90, OdInt64(i)});
  style = readDxfList(longList);
  EXPECT_EQ(style->trait(kEdgeModel)->asInt(), 7);
}

bool hasVersionMark(const OdDbObject* object) {
  for (OdResBufPtr item = object->xdataForApplication(u"ACAD"); item; item = item->next())
    if (item->restype() == 1000 && item->getString() == OdString(u"AcDbSavedByObjectVersion"))
      return true;
  return false;
}

// The style's round-trip record read again from its DXF fields, as a file read leaves it: its
// items kept without a chain.
void keepRoundTripAsRead(OdDbVisualStyle* style, OdDbDatabase* db) {
  OdDbObjectPtr opened = OdDbRoundTrip::xrecordId(style).openObject(OdDb::kForWrite);
  OdDbXrecord* xrecord = OdDbXrecord::cast(opened.get()).get();
  ASSERT_NE(xrecord, nullptr);
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db);
  xrecord->writeDxfFields(dxf.get());
  dxf->rewind();
  ASSERT_EQ(xrecord->readDxfFields(dxf.get()), eOk);
}

TEST_F(VisualStyleTest, NewerPropertiesTravelThroughAnOlderFile) {
  // Read back with its round-trip record a chain, and with the record's items as a DXF read
  // keeps them, without a chain: the same style either way.
  for (const bool asRead : {false, true})
    for (const int version : {OdDb::vAC18, OdDb::vAC24}) {
      SCOPED_TRACE(version);
      SCOPED_TRACE(asRead ? "kept as read" : "chain");
      OdDbVisualStylePtr style = added();
      style->setStyleType(4);
      changeEveryProperty(style.get());
      OdDbVisualStyleImpl* fields = OdDbVisualStyleImpl::getImpl(style.get());
      fields->m_style.setTraitBool(kPost2010Prop28, false, kDisable);
      fields->m_style.setTraitBool(kPost2010Prop30, true, kEnable);
      OdDbVisualStylePtr before = OdDbVisualStyle::createObject();
      OdDbVisualStyleImpl::getImpl(before.get())->m_style.copyPropertiesFrom(fields->m_style);

      fields->convertForSaveVersion(style.get(), 0, version, true);
      EXPECT_EQ(hasVersionMark(style.get()), version <= 25);
      const OdResBufPtr items = OdDbRoundTrip::readItems(style.get());
      ASSERT_FALSE(items.isNull());
      EXPECT_EQ(items->getString(),
                OdString(version <= 27 ? u"RTVSPropertyOp0" : u"RTVSPost2010Prop28"));

      // The older file, read back: its own fields, its extended data and extension dictionary.
      auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
      style->writeDwgFields(dwg.get());
      dwg->rewind();
      OdDbVisualStylePtr read = added(u"Read");
      ASSERT_EQ(read->readDwgFields(dwg.get()), eOk);
      ASSERT_FALSE(OdDbRoundTrip::xrecordId(read.get()).isNull());
      if (asRead) keepRoundTripAsRead(read.get(), m_db.get());
      OdDbVisualStyleImpl::getImpl(read.get())->restoreAfterLoad(read.get(), 0, version);
      expectSameProperties(read.get(), before.get(), 57, true);
      EXPECT_TRUE(OdDbRoundTrip::xrecordId(read.get()).isNull());
      EXPECT_FALSE(hasVersionMark(read.get()));
    }
}

TEST_F(VisualStyleTest, TwoDimensionalWireframeGetsItsNewerSwitchesAfterLoad) {
  OdDbVisualStylePtr style = added();
  OdDbVisualStyleImpl* fields = OdDbVisualStyleImpl::getImpl(style.get());
  fields->m_style.storeType(4);
  fields->m_style.setTraitOperation(kPost2010Prop28, kDisable);
  fields->restoreAfterLoad(style.get(), 0, OdDb::vAC24);
  Operation op = kInvalidOperation;
  EXPECT_TRUE(style->trait(kPost2010Prop28, &op)->asBoolean());
  EXPECT_EQ(op, kDisable);
  EXPECT_FALSE(style->trait(kPost2010Prop30)->asBoolean());
}

TEST_F(VisualStyleTest, MalformedRoundTripDataStopsTheRestore) {
  auto chain = [](const std::vector<std::pair<OdString, OdResBufPtr>>& pairs) {
    OdResBufPtr head;
    for (const auto& [key, value] : pairs) {
      OdDbRoundTrip::append(head, OdResBuf::newRb(102, key));
      if (value) OdDbRoundTrip::append(head, value->copyItem());
    }
    return head;
  };
  struct Case {
    const char* what;
    std::vector<std::pair<OdString, OdResBufPtr>> items;
    bool kept;  // the xrecord stays
  };
  const Case cases[] = {
      {"index then no RGB",
       {{u"RTVSPost2010Prop41ColorIndex", OdResBuf::newRb(90, OdInt64(5))},
        {u"RTVSPost2010Prop41ColorRGB", OdResBuf::newRb(90, OdInt64(OdInt32(0xFF000000)))}},
       false},
      {"operation key without its number",
       {{u"RTVSPost2010PropOpX", OdResBuf::newRb(70, OdInt64(1))}},
       true},
      {"unknown suffix", {{u"RTVSPost2010Prop41ColorHSV", OdResBuf::newRb(90, OdInt64(1))}}, true},
      {"post-2010 key past 57", {{u"RTVSPost2010Prop60", OdResBuf::newRb(90, OdInt64(1))}}, true},
      {"operation without 70", {{u"RTVSPropertyOp3", OdResBuf::newRb(90, OdInt64(1))}}, true},
      {"value key last, without its value", {{u"RTVSPost2010Prop37", nullptr}}, true},
      {"old operation past 57 last, without its value", {{u"RTVSPropertyOp99", nullptr}}, false},
      {"old operation past 57 skipped",
       {{u"RTVSPropertyOp99", OdResBuf::newRb(70, OdInt64(1))},
        {u"RTVSPost2010Prop37", OdResBuf::newRb(90, OdInt64(12))}},
       false},
      {"colour index out of range",
       {{u"RTVSPost2010Prop41ColorIndex", OdResBuf::newRb(90, OdInt64(900))}},
       true},
      {"huge number",
       {{u"RTVSPost2010Prop99999999999999999999", OdResBuf::newRb(90, OdInt64(1))}},
       true},
  };
  // Each case as a chain and as the items a DXF read keeps: the walk ends alike on both.
  for (const bool asRead : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(asRead ? "kept as read" : "chain");
      OdDbVisualStylePtr style = added();
      const OdResBufPtr items = chain(c.items);
      OdDbRoundTrip::replaceItems(style.get(), items.get());
      if (asRead) keepRoundTripAsRead(style.get(), m_db.get());
      OdDbVisualStyleImpl::getImpl(style.get())->restoreAfterLoad(style.get(), 0, OdDb::vAC18);
      EXPECT_EQ(!OdDbRoundTrip::xrecordId(style.get()).isNull(), c.kept);
    }
  }
  OdDbVisualStylePtr style = added();
  const OdResBufPtr fresh =
      chain({{u"RTVSPost2010Prop41ColorIndex", OdResBuf::newRb(90, OdInt64(5))},
             {u"RTVSPost2010Prop41ColorRGB", OdResBuf::newRb(90, OdInt64(OdInt32(0xFF000000)))}});
  OdDbRoundTrip::replaceItems(style.get(), fresh.get());
  OdDbVisualStyleImpl::getImpl(style.get())->restoreAfterLoad(style.get(), 0, OdDb::vAC18);
  EXPECT_EQ(style->trait(kPost2010Prop41)->asColor().colorIndex(), 5);
}

TEST_F(VisualStyleTest, TheReadLeavesTheRestoreUntilTheStyleIsFirstOpened) {
  // Opened again, or finished with the drawing's other steps left for a first open: the style
  // comes back as the step at once gives it, its record erased, and is finished only once.
  for (const bool finishedByTheDrawing : {false, true}) {
    SCOPED_TRACE(finishedByTheDrawing ? "finished by the drawing" : "opened");
    OdDbVisualStylePtr style = added();
    OdResBufPtr items;
    OdDbRoundTrip::append(items, OdResBuf::newRb(102, OdString(u"RTVSPost2010Prop41ColorIndex")));
    OdDbRoundTrip::append(items, OdResBuf::newRb(90, OdInt64(5)));
    OdDbRoundTrip::replaceItems(style.get(), items.get());
    const OdDbObjectId id = style->selfId();
    const OdDbObjectId record = OdDbRoundTrip::xrecordId(style.get());
    OdDbVisualStyleImpl* fields = OdDbVisualStyleImpl::getImpl(style.get());
    fields->convertAfterLoad(style.get(), 0, OdDb::vAC18);
    EXPECT_TRUE(fields->stepLeftForFirstOpen());
    EXPECT_FALSE(record.isErased());
    style.release();
    if (finishedByTheDrawing) {
      m_db->finishStepsLeftForFirstOpen();
      EXPECT_TRUE(record.isErased());
    }
    OdDbVisualStylePtr opened = OdDbVisualStyle::cast(id.openObject());
    ASSERT_FALSE(opened.isNull());
    EXPECT_FALSE(OdDbVisualStyleImpl::getImpl(opened.get())->stepLeftForFirstOpen());
    EXPECT_TRUE(record.isErased());
    EXPECT_TRUE(OdDbRoundTrip::xrecordId(opened.get()).isNull());
    EXPECT_EQ(opened->trait(kPost2010Prop41)->asColor().colorIndex(), 5);
  }
}

TEST_F(VisualStyleTest, SavingBeforeStylesWithoutRoundTripDropsTheStyle) {
  OdDbVisualStylePtr style = added();
  OdDbVisualStyleImpl::getImpl(style.get())->convertForSaveVersion(style.get(), 0, 21, false);
  EXPECT_TRUE(style->selfId().isErased());
}

TEST_F(VisualStyleTest, NewDrawingHasTheStandardStylesInOrder) {
  const std::vector<std::pair<OdString, OdDbObjectId>> entries = styles()->entries();
  const char16_t* names[] = {u"Flat",
                             u"FlatWithEdges",
                             u"Gouraud",
                             u"GouraudWithEdges",
                             u"2dWireframe",
                             u"Wireframe",
                             u"Hidden",
                             u"Basic",
                             u"Realistic",
                             u"Conceptual",
                             u"Dim",
                             u"Brighten",
                             u"Thicken",
                             u"Linepattern",
                             u"Facepattern",
                             u"ColorChange",
                             u"JitterOff",
                             u"OverhangOff",
                             u"EdgeColorOff",
                             u"Shades of Gray",
                             u"Sketchy",
                             u"X-Ray",
                             u"Shaded with edges",
                             u"Shaded"};
  const int types[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12,
                       13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 26, 27};
  const bool internal[] = {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  ASSERT_EQ(entries.size(), 24u);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].first, OdString(names[i]));
    OdDbObjectPtr object = entries[i].second.openObject();
    const auto* style = OdDbVisualStyle::cast(object.get()).get();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->description(), OdString(names[i]));
    EXPECT_EQ(style->styleType(), types[i]);
    EXPECT_EQ(style->isInternalUseOnly(), internal[i]);
    EXPECT_EQ(style->trait(kPost2010Prop28)->asBoolean(), types[i] == 4);
    EXPECT_EQ(style->trait(kPost2010Prop30)->asBoolean(), types[i] != 4);
  }
}

TEST_F(VisualStyleTest, EnsuringAddsOnlyTheKeysThatAreMissing) {
  OdDbDictionaryPtr dictionary = styles();
  for (const auto& entry : dictionary->entries()) dictionary->remove(entry.first);
  OdDbVisualStylePtr flat = OdDbVisualStyle::createObject();
  flat->setStyleType(9);  // the key counts, not the type
  dictionary->setAt(u"FLAT", flat.get());
  dictionary->setAt(u"shaded", OdDbVisualStyle::createObject().get());
  dictionary->setAt(u"Shaded with edges  ", OdDbVisualStyle::createObject().get());
  OdDbVisualStylePtr hidden = OdDbVisualStyle::createObject();
  const OdDbObjectId erasedHidden = dictionary->setAt(u"Hidden", hidden.get());
  hidden->setErasedState(true);
  hidden.release();
  dictionary.release();

  odEnsureVisualStyleDictionary(m_db.get());
  dictionary = styles();
  EXPECT_EQ(dictionary->entryCount(), 3u + 22u);
  EXPECT_EQ(OdDbVisualStyle::cast(dictionary->getAt(u"FLAT").openObject().get())->styleType(), 9);
  EXPECT_FALSE(dictionary->has(u"Flat") &&
               dictionary->getAt(u"Flat") != dictionary->getAt(u"FLAT"));
  EXPECT_NE(dictionary->getAt(u"Hidden"), erasedHidden);
  EXPECT_FALSE(dictionary->getAt(u"Shaded with edges").isNull());

  int type = -1;
  EXPECT_TRUE(odStandardVisualStyleType(u"x-RAY", type));
  EXPECT_EQ(type, 25);
  for (const OdString& key : {OdString(u"Shaded with edges  "), OdString(u"Fl\u00e4t"),
                              OdString(u"Gouraud With Edges"), OdString()})
    EXPECT_FALSE(odStandardVisualStyleType(key, type));

  // A named objects entry of another class is refused.
  OdDbDictionaryPtr root(m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite));
  root->remove(u"ACAD_VISUALSTYLE");
  root->setAt(u"ACAD_VISUALSTYLE", OdDbXrecord::createObject().get());
  root.release();
  EXPECT_EQ(errorOf([&] { odEnsureVisualStyleDictionary(m_db.get()); }), eNotThatKindOfClass);
}

}  // namespace
