// The render settings family: where the progressive renderer's flag travels per file version,
// the strict DXF order, the values handed to the render traits (with the xrecords and the
// render global), comparisons, the render global and render entry, the named-object lookups
// and the save step for older versions.
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbMentalRayRenderSettings.h"
#include "db/objects/render/OdDbRapidRTRenderSettings.h"
#include "db/objects/render/OdDbRenderDictionary.h"
#include "db/objects/render/OdDbRenderEntry.h"
#include "db/objects/render/OdDbRenderGlobal.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Exercises the render settings objects by writing them to in-memory DXF and DWG filers, reading
// them back and comparing fields, group codes and results. The fixture registers the traits
// classes it needs, makes one database per test and supplies helpers for owned objects, filers and
// xrecords. Many checks depend on the position of a group in the written record, because the same
// codes occur repeatedly; codesFrom cuts the list at a subclass marker for this. Other tests pass
// an object to a traits sink and look at what arrived, or have the named-object lookups find or
// make one.
class RenderSettingsTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    // The render settings sinks of the graphics system, parents first.
    registerOnce<OdGiRenderSettingsTraits>();
    registerOnce<OdGiMentalRayRenderSettingsTraits>();
    registerOnce<OdGiRapidRTRenderSettingsTraits>();
    registerOnce<OdGiRenderSettingsTraitsImpl>();
    registerOnce<OdGiMentalRayRenderSettingsTraitsImpl>();
    registerOnce<OdGiRapidRTRenderSettingsTraitsImpl>();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    // The list holds only what this fixture registered. Going backwards takes each derived class
    // out before its parent, and the database has been released by then.
    for (auto it = m_registered.rbegin(); it != m_registered.rend(); ++it) (*it)();
    DbDatabaseTest::TearDown();
  }
  template <class T>
  OdSmartPtr<T> resident() {
    OdSmartPtr<T> object = T::createObject();
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  OdDbMemoryDwgFilerPtr dwg(int version = OdDb::vAC32, int maintenance = 0) {
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    filer->setMaintenanceVersion(maintenance);
    return filer;
  }
  OdSmartPtr<OdDbMemoryDxfFiler> dxf(int version = OdDb::vAC32, int maintenance = 0) {
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    filer->setMaintenanceVersion(maintenance);
    return filer;
  }
  // The 16-bit items of the object's xrecord `name`.
  void setXrecord(OdDbObject* object, const OdString& name,
                  const std::vector<std::pair<int, int>>& items) {
    // The variable head keeps the start of the chain and tail its last item, so items are linked
    // in the order given. A later call with the same name on the same object must take effect too,
    // as the sampling cases rely on it.
    OdResBufPtr head, tail;
    for (auto [code, value] : items) {
      OdResBufPtr item = OdResBuf::newRb(code, OdInt64(value));
      if (head.isNull())
        head = item;
      else
        tail->setNext(item.get());
      tail = item;
    }
    OdDbXrecordPtr xrecord;
    object->xdictEntryForWrite(xrecord, name);
    xrecord->setFromRbChain(head.get());
  }
  template <class T>
  void registerOnce() {
    // A class that already has a descriptor was registered elsewhere. It is not recorded, so
    // TearDown leaves it registered.
    if (T::desc()) return;
    T::rxInitClass();
    m_registered.push_back(&T::rxUninitClass);
  }
  OdDbDatabasePtr m_db;
  std::vector<void (*)()> m_registered;
};

// Group codes after the object's own part, from the first subclass marker of `subclass` on.
std::vector<int> codesFrom(const OdDbMemoryDxfFiler& filer, const char16_t* subclass) {
  // Collection runs to the end of the filer and does not stop at the next marker. The list for a
  // base class therefore includes the derived class's part, and a caller gets the length of the
  // base part by subtracting the two sizes.
  std::vector<int> codes;
  bool on = false;
  for (const OdDbDxfGroup& g : filer.groups()) {
    if (g.code == 100 && std::get<OdString>(g.value) == OdString(subclass)) on = true;
    if (on) codes.push_back(g.code);
  }
  return codes;
}

TEST_F(RenderSettingsTest, ProgressiveFlagTravelsWhereTheFileVersionPutsItAndComesBack) {
  struct Case {
    int version, maintenance;
    OdInt32 baseVersion, ownVersion;
    bool flagInBase;
  };
  // Of these cases only vAC27 with maintenance 57 puts the flag in the base part. Changing either
  // number moves it to the derived part: the second case changes the maintenance, the third the
  // version.
  for (const Case& c : {Case{OdDb::vAC27, 57, 3, 2, true}, Case{OdDb::vAC27, 0, 2, 3, false},
                        Case{OdDb::vAC32, 57, 2, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.maintenance));
    OdDbRapidRTRenderSettingsPtr object = resident<OdDbRapidRTRenderSettings>();
    OdDbRapidRTRenderSettingsImpl* s = OdDbRapidRTRenderSettingsImpl::getImpl(object.get());
    s->m_rapidRTFlag = true;
    s->m_displayIndex = 7;
    s->m_filterWidth = 2.5f;

    auto out = dxf(c.version, c.maintenance);
    object->writeDxfFields(out.get());
    const std::vector<int> base = codesFrom(*out, u"AcDbRenderSettings");
    const std::vector<int> own = codesFrom(*out, u"AcDbRapidRTRenderSettings");
    // Counts include the 100 marker. With the flag in the base part they are 11 and 9, otherwise
    // 10 and 10, so the total stays at 20.
    EXPECT_EQ(base.size() - own.size(), c.flagInBase ? 11u : 10u);
    EXPECT_EQ(own.size(), c.flagInBase ? 9u : 10u);
    const auto& groups = out->groups();
    const auto marker = [&](const char16_t* name) {
      for (std::size_t i = 0; i < groups.size(); ++i)
        if (groups[i].code == 100 && std::get<OdString>(groups[i].value) == OdString(name))
          return i;
      return groups.size();
    };
    // The group after each marker is the layout version. Whichever part has version 3 is the one
    // that holds the flag; the other has version 2.
    EXPECT_EQ(std::get<OdInt64>(groups[marker(u"AcDbRenderSettings") + 1].value), c.baseVersion);
    EXPECT_EQ(std::get<OdInt64>(groups[marker(u"AcDbRapidRTRenderSettings") + 1].value),
              c.ownVersion);

    auto binary = dwg(c.version, c.maintenance);
    object->writeDwgFields(binary.get());
    for (bool fromDxf : {false, true}) {
      OdDbRapidRTRenderSettingsPtr read = resident<OdDbRapidRTRenderSettings>();
      if (fromDxf) {
        out->rewind();
        ASSERT_EQ(read->readDxfFields(out.get()), eOk);
      } else {
        binary->rewind();
        ASSERT_EQ(read->readDwgFields(binary.get()), eOk);
      }
      const OdDbRapidRTRenderSettingsImpl* r = OdDbRapidRTRenderSettingsImpl::getImpl(read.get());
      // Whatever versions were in the data, the object in memory ends with 2 and 3. The stored
      // numbers describe the layout of one record and are not carried over.
      EXPECT_EQ(r->m_classVersion, 2);
      EXPECT_EQ(r->m_rtClassVersion, 3);
      EXPECT_TRUE(r->m_rapidRTFlag);
      EXPECT_EQ(r->m_displayIndex, 7);
      // The filter width is stored in the derived part, after the place where the base part may
      // hold the flag. DWG data has no group codes, so a flag looked for in the wrong part could
      // show up here as a shifted value.
      EXPECT_EQ(r->m_filterWidth, 2.5f);
    }
  }
}

TEST_F(RenderSettingsTest, VersionedRecordsReadBackAndUnknownLayoutsKeepTheFlag) {
  // A plain settings record of layout version 3 carries the flag; written again it does not.
  OdDbRenderSettingsPtr plain = resident<OdDbRenderSettings>();
  auto in = dxf();
  in->add(100, OdString(u"AcDbRenderSettings"));
  for (auto [code, value] : std::vector<std::pair<int, OdDbDxfGroup::Value>>{{90, OdInt64(3)},
                                                                             {1, OdString(u"n")},
                                                                             {290, true},
                                                                             {290, false},
                                                                             {290, true},
                                                                             {290, true},
                                                                             {1, OdString(u"p")},
                                                                             {1, OdString(u"d")},
                                                                             {90, OdInt64(4)},
                                                                             {290, true}})
    in->add(code, value);
  ASSERT_EQ(plain->readDxfFields(in.get()), eOk);
  // Layout 3 in the record becomes 2 in memory, while the flag that came with it is kept.
  EXPECT_EQ(OdDbRenderSettingsImpl::getImpl(plain.get())->m_classVersion, 2);
  EXPECT_TRUE(OdDbRenderSettingsImpl::getImpl(plain.get())->m_rapidRTFlag);
  EXPECT_FALSE(OdDbRenderSettingsImpl::getImpl(plain.get())->m_textureSampling);
  // This version pair puts the flag in the base part of a progressive renderer object. The plain
  // object still ends at code 90, the display index, so the object's class matters as well as the
  // file version.
  auto again = dxf(OdDb::vAC27, 57);
  plain->writeDxfFields(again.get());
  EXPECT_EQ(codesFrom(*again, u"AcDbRenderSettings").back(), 90) << "no flag from a plain object";

  // The special layout (own version 2, no flag) read from another version keeps the flag.
  OdDbRapidRTRenderSettingsPtr object = resident<OdDbRapidRTRenderSettings>();
  OdDbRapidRTRenderSettingsImpl::getImpl(object.get())->m_rapidRTFlag = true;
  auto special = dwg(OdDb::vAC27, 57);
  object->writeDwgFields(special.get());
  // The data was written for maintenance 57, with base version 3 and own version 2, but is read as
  // maintenance 0, so the layout must come from the version numbers stored in the data. The own
  // part has no flag, and reading it must not reset the one already read from the base part.
  special->setMaintenanceVersion(0);
  special->rewind();
  OdDbRapidRTRenderSettingsPtr read = resident<OdDbRapidRTRenderSettings>();
  ASSERT_EQ(read->readDwgFields(special.get()), eOk);
  EXPECT_TRUE(OdDbRapidRTRenderSettingsImpl::getImpl(read.get())->m_rapidRTFlag);
}

TEST_F(RenderSettingsTest, DxfOrderIsStrictAndAMissingMarkerKeepsTheDefaults) {
  // No subclass marker: success with the defaults.
  OdDbMentalRayRenderSettingsPtr object = resident<OdDbMentalRayRenderSettings>();
  auto empty = dxf();
  EXPECT_EQ(object->readDxfFields(empty.get()), eOk);
  EXPECT_TRUE(OdDbMentalRayRenderSettingsImpl::getImpl(object.get())->m_shadowsEnabled);

  // A new object's groups: the diagnostic-samples flag between the memory limit and the last
  // real; the contrast floats widened.
  auto out = dxf();
  object->writeDxfFields(out.get());
  const std::vector<int> own = codesFrom(*out, u"AcDbMentalRayRenderSettings");
  ASSERT_EQ(own.size(), 45u);
  EXPECT_EQ(std::vector<int>(own.end() - 4, own.end()), (std::vector<int>{70, 90, 290, 40}));
  const auto& groups = out->groups();
  // The 45 groups include the marker and run to the end of the list, so the marker sits at
  // groups.size() - 45 and the first contrast value seven groups after it.
  const std::size_t firstContrast = groups.size() - 45 + 7;
  // The float 0.1f widened to double is about 0.10000000149, so comparing with the literal 0.1
  // would fail.
  EXPECT_EQ(std::get<double>(groups[firstContrast].value), double(0.1f));

  struct Case {
    const char* what;
    std::size_t keep;  // groups of the record kept
    const char16_t* subclass;
  };
  // The keep count starts at the beginning of the whole list, with anything ahead of the subclass
  // marker included. Dropping two groups removes the 290 and the 40 that end the record, which
  // leaves the 90 of the memory limit as the last one.
  for (const Case& c :
       {Case{"mental-ray record cut after the memory limit", groups.size() - 2, nullptr},
        Case{"base record cut before the display index", 10, nullptr}}) {
    SCOPED_TRACE(c.what);
    auto cut = dxf();
    cut->groups().assign(groups.begin(), groups.begin() + c.keep);
    OdDbMentalRayRenderSettingsPtr read = resident<OdDbMentalRayRenderSettings>();
    EXPECT_EQ(read->readDxfFields(cut.get()), eBadDxfSequence);
  }

  // A stranger in the progressive renderer's record after the filter height.
  OdDbRapidRTRenderSettingsPtr rapid = resident<OdDbRapidRTRenderSettings>();
  auto rt = dxf();
  rapid->writeDxfFields(rt.get());
  rt->groups().back().code = 291;
  OdDbRapidRTRenderSettingsPtr read = resident<OdDbRapidRTRenderSettings>();
  EXPECT_EQ(read->readDxfFields(rt.get()), eBadDxfSequence);
  EXPECT_EQ(OdDbRapidRTRenderSettingsImpl::getImpl(read.get())->m_filterHeight, 1.0f)
      << "what came before the stranger was read";
}

TEST_F(RenderSettingsTest, DwgKeepsEveryMentalRayFieldAndHostileRealsDoNotTrap) {
  OdDbMentalRayRenderSettingsPtr object = resident<OdDbMentalRayRenderSettings>();
  OdDbMentalRayRenderSettingsImpl* s = OdDbMentalRayRenderSettingsImpl::getImpl(object.get());
  s->m_name = u"Draft";
  s->m_fields.samplingMin = -2;
  s->m_fields.contrastAlpha = 0.25f;
  s->m_fields.exportMIFileName = u"out.mi";
  s->m_fields.diagnosticSamplesMode = true;
  s->m_fields.energyMultiplier = 3.0f;
  auto out = dwg();
  object->writeDwgFields(out.get());
  out->rewind();
  OdDbMentalRayRenderSettingsPtr read = resident<OdDbMentalRayRenderSettings>();
  ASSERT_EQ(read->readDwgFields(out.get()), eOk);
  EXPECT_TRUE(read->equals(object.get()));
  EXPECT_TRUE(OdDbMentalRayRenderSettingsImpl::getImpl(read.get())->m_fields.diagnosticSamplesMode);

  // A real beyond the float range becomes the largest float; NaN stays NaN.
  auto in = dxf();
  object->writeDxfFields(in.get());
  // The last group is the energy multiplier. 1e300 is far above the largest float, about 3.4e38,
  // and converting such a double directly is undefined behaviour in C++, so the reader has to
  // clamp it. The object read into held 3.0 from the DWG pass, so the maximum found below must
  // come from this read.
  in->groups().back().value = 1e300;
  in->rewind();
  ASSERT_EQ(read->readDxfFields(in.get()), eOk);
  EXPECT_EQ(OdDbMentalRayRenderSettingsImpl::getImpl(read.get())->m_fields.energyMultiplier,
            std::numeric_limits<float>::max());
}

TEST_F(RenderSettingsTest, TraitsTakeTheValuesTheXrecordsAndTheRenderGlobal) {
  OdStaticRxObject<OdGiRenderSettingsTraitsImpl> plainSink;
  OdDbRenderSettingsPtr plain = resident<OdDbRenderSettings>();
  OdDbRenderSettingsImpl::getImpl(plain.get())->m_backFacesEnabled = false;
  // Unit code 4 must give a model scale of 0.001 and code 0 a scale of 1.0. One object and one
  // sink serve both rounds, so the scale has to follow the database setting at each call.
  for (auto [units, scale] : {std::pair{4, 0.001}, std::pair{0, 1.0}}) {
    m_db->setINSUNITS(OdInt16(units));
    EXPECT_EQ(plain->applyTraitsImpl(&plainSink), 0u);
    EXPECT_EQ(plainSink.modelScale(), scale) << "INSUNITS " << units;
  }
  EXPECT_FALSE(plainSink.renderFlag3());
  OdStaticRxObject<OdGiRapidRTRenderSettingsTraitsImpl> otherKind;
  plain->applyTraitsImpl(&otherKind);  // a base object fills the shared part of any sink
  EXPECT_FALSE(otherKind.renderFlag3());

  OdDbMentalRayRenderSettingsPtr object = resident<OdDbMentalRayRenderSettings>();
  struct Case {
    int sampling71;
    double multiplier;  // -1: no call
  };
  // Item 71 picks the multiplier: 3 gives 0.5, 0 gives 0.0 and 5 gives 2.0. For 9 the setter is
  // not called and the sink keeps what it had.
  for (const Case& c : {Case{3, 0.5}, Case{0, 0.0}, Case{5, 2.0}, Case{9, -1}}) {
    setXrecord(object.get(), u"ADSK_XREC_MENTALRAYSETTINGSINFO", {{70, 6}, {71, c.sampling71}});
    OdStaticRxObject<OdGiMentalRayRenderSettingsTraitsImpl> sink;
    // Preset to a value that none of the codes produces, so an untouched sink can be told from one
    // that was given 0.0.
    sink.setSamplingMultiplier(-1);
    object->applyTraitsImpl(&sink);
    EXPECT_EQ(sink.samplingMultiplier(), c.multiplier) << c.sampling71;
    EXPECT_EQ(sink.xrecordMode70(), 6);
    EXPECT_EQ(sink.xrecordMode72(), 0) << "a missing item takes its default";
    EXPECT_EQ(sink.renderGlobalMode70(), 0) << "no render global";
    EXPECT_EQ(sink.lightLuminanceScale(), 1500.0);
  }
  OdDbRenderGlobalPtr global = odOpenRenderGlobal(m_db.get(), OdDb::kForWrite, true);
  setXrecord(global.get(), u"ADSK_XREC_RENDERGLOBALINFO", {{70, 5}});
  // Closed before the traits are applied, so the render global is not still open for writing when
  // applyTraitsImpl looks for it.
  global.release();
  OdStaticRxObject<OdGiMentalRayRenderSettingsTraitsImpl> sink;
  object->applyTraitsImpl(&sink);
  EXPECT_EQ(sink.renderGlobalMode70(), 5);

  OdDbRapidRTRenderSettingsPtr rapid = resident<OdDbRapidRTRenderSettings>();
  OdDbRapidRTRenderSettingsImpl* r = OdDbRapidRTRenderSettingsImpl::getImpl(rapid.get());
  r->m_renderTarget = 2, r->m_renderLevel = 7, r->m_renderTime = 30, r->m_lightingModel = 2;
  OdStaticRxObject<OdGiRapidRTRenderSettingsTraitsImpl> rtSink;
  rapid->applyTraitsImpl(&rtSink);
  // Target 2, level 7 and time 30 arrive as 0, while the lighting model passes through unchanged.
  EXPECT_EQ(rtSink.renderTarget(), 0);
  EXPECT_EQ(rtSink.renderLevel(), 0);
  EXPECT_EQ(rtSink.renderTime(), 0);
  EXPECT_EQ(rtSink.lightingModel(), 2);
  EXPECT_EQ(r->m_renderLevel, 7) << "the object keeps its own values";
}

TEST_F(RenderSettingsTest, ComparisonsIgnoreLayoutVersionsButNotTheXrecord) {
  OdDbMentalRayRenderSettingsPtr a = resident<OdDbMentalRayRenderSettings>();
  OdDbMentalRayRenderSettingsPtr b = resident<OdDbMentalRayRenderSettings>();
  OdDbMentalRayRenderSettingsImpl::getImpl(b.get())->m_classVersion = 9;
  OdDbMentalRayRenderSettingsImpl::getImpl(b.get())->m_mrClassVersion = 9;
  OdDbMentalRayRenderSettingsImpl::getImpl(b.get())->m_rapidRTFlag = true;
  EXPECT_TRUE(a->equals(b.get()));
  setXrecord(b.get(), u"ADSK_XREC_MENTALRAYSETTINGSINFO", {{72, 1}});
  EXPECT_FALSE(a->equals(b.get()));
  OdDbMentalRayRenderSettingsImpl::getImpl(a.get())->m_auxiliaryFlag = true;
  // The qualified call skips virtual dispatch and runs the base comparison. The derived one
  // already answers false because of the xrecord and would prove nothing about the auxiliary flag.
  EXPECT_FALSE(a->OdDbRenderSettings::equals(b.get()));

  OdDbRapidRTRenderSettingsPtr c = resident<OdDbRapidRTRenderSettings>();
  OdDbRapidRTRenderSettingsPtr d = resident<OdDbRapidRTRenderSettings>();
  OdDbRapidRTRenderSettingsImpl::getImpl(d.get())->m_rtClassVersion = 2;
  EXPECT_TRUE(c->equals(d.get()));
  OdDbRapidRTRenderSettingsImpl::getImpl(d.get())->m_filterType = 1;
  EXPECT_FALSE(c->equals(d.get()));
}

TEST_F(RenderSettingsTest, RenderGlobalAndEntryRecords) {
  OdDbRenderGlobalPtr global = resident<OdDbRenderGlobal>();
  auto out = dxf();
  global->writeDxfFields(out.get());
  EXPECT_EQ(codesFrom(*out, u"AcDbRenderGlobal"),
            (std::vector<int>{100, 90, 90, 90, 290, 1, 90, 90, 290, 290}));
  // Third from the end is the last 90, just before the two closing 290 flags.
  EXPECT_EQ(std::get<OdInt64>(out->groups()[out->groups().size() - 3].value), 480);

  OdDbRenderEntryPtr entry = resident<OdDbRenderEntry>();
  OdDbRenderEntryImpl::getImpl(entry.get())->m_displayIndex = 3;
  auto binary = dwg();
  entry->writeDwgFields(binary.get());
  binary->rewind();
  OdDbRenderEntryPtr read = resident<OdDbRenderEntry>();
  ASSERT_EQ(read->readDwgFields(binary.get()), eOk);
  const OdDbRenderEntryImpl* r = OdDbRenderEntryImpl::getImpl(read.get());
  EXPECT_EQ(r->m_startTime.year(), 1990);
  EXPECT_EQ(r->m_endTime.month(), 1);
  EXPECT_EQ(r->m_displayIndex, 3) << "the display index comes last";

  // Month 13 in the start time: out of range after the strings and the dimensions.
  auto bad = dxf();
  entry->writeDxfFields(bad.get());
  auto& groups = bad->groups();
  // A time is a run of groups starting at code 70, and the month is the second of them, hence the
  // + 1 below.
  std::size_t firstStamp = 0;
  while (groups[firstStamp].code != 70) ++firstStamp;
  groups[firstStamp + 1].value = OdInt64(13);
  // The filer already holds 700, the value before this assignment. Getting 700 back shows that
  // groups ahead of the bad month stay stored although the read reports an error, so a failed read
  // can leave the object partly changed.
  OdDbRenderEntryImpl::getImpl(entry.get())->m_dimensionX = 1;
  EXPECT_EQ(entry->readDxfFields(bad.get()), eOutOfRange);
  EXPECT_EQ(OdDbRenderEntryImpl::getImpl(entry.get())->m_dimensionX, 700);
}

TEST_F(RenderSettingsTest, NamedObjectLookupsFindAndCreateOnRequest) {
  EXPECT_TRUE(odGetActiveRenderSettingsId(nullptr, true).isNull());
  EXPECT_TRUE(odOpenRenderGlobal(m_db.get(), OdDb::kForRead, false).isNull());
  EXPECT_TRUE(odGetActiveRenderSettingsId(m_db.get(), false).isNull());
  OdDbDictionaryPtr root(m_db->idOfNamedObjectsDictionary().openObject());
  const OdUInt32 entries = root->numEntries();
  // The dictionary is closed before the lookups that create, since they have to add entries to it.
  root.release();
  const OdDbObjectId made = odGetActiveRenderSettingsId(m_db.get(), true);
  ASSERT_FALSE(made.isNull());
  EXPECT_EQ(odGetActiveRenderSettingsId(m_db.get(), false), made);
  OdDbObjectPtr object = made.openObject();
  ASSERT_TRUE(OdDbMentalRayRenderSettings::cast(object.get()).get());
  EXPECT_EQ(OdDbMentalRayRenderSettingsImpl::getImpl(object.get())->m_fields.memoryLimit, 1048);
  EXPECT_TRUE(odGetActiveRapidRTSettingsId(m_db.get(), false).isNull()) << "lookups do not choose";
  EXPECT_TRUE(OdDbRapidRTRenderSettings::cast(
                  odGetActiveRapidRTSettingsId(m_db.get(), true).openObject().get())
                  .get());
  root = m_db->idOfNamedObjectsDictionary().openObject();
  // Only the two calls that created a settings object added an entry; the lookups without creation
  // left the dictionary alone.
  EXPECT_EQ(root->numEntries(), entries + 2);
}

TEST_F(RenderSettingsTest, OlderVersionsDropTheObjects) {
  struct Case {
    int version, saveKind;
    bool roundTrip, erased;
  };
  // Version and save kind decide along with the round-trip setting. The vAC09 case erases even
  // with round trip on, and the vAC150 case keeps the object even with it off. For vAC14 with
  // round trip on, kind 0 keeps and kind 1 erases.
  for (const Case& c : {Case{OdDb::vAC09, 0, true, true}, Case{OdDb::vAC14, 1, false, true},
                        Case{OdDb::vAC14, 0, true, false}, Case{OdDb::vAC14, 1, true, true},
                        Case{OdDb::vAC150, 1, false, false}}) {
    m_host.setSAVEROUNDTRIP(c.roundTrip);
    // The temporary pointer ends with this statement and lets go of the object before the next
    // line opens it for writing.
    const OdDbObjectId id = resident<OdDbRenderGlobal>()->selfId();
    OdDbObjectPtr global = id.openObject(OdDb::kForWrite);  // closed once: erasing keeps the id
    OdDbRenderGlobalImpl::getImpl(global.get())
        ->convertForSaveVersion(global.get(), c.saveKind, c.version);
    global.release();
    EXPECT_EQ(id.isErased(), c.erased) << c.version << " " << c.saveKind << " " << c.roundTrip;
  }
}

TEST_F(RenderSettingsTest, ClassesAreRegisteredWithTheirFileRecords) {
  struct Case {
    const char16_t *name, *parent, *dxf, *app;
    int version, maintenance;
  };
  // The progressive renderer's class stands apart by its application name and its class version,
  // 31 with 105 instead of 27 with 1. Proxy flags and custom flags are the same for all five.
  for (const Case& c :
       {Case{u"AcDbRenderSettings", u"AcDbObject", u"RENDERSETTINGS", u"SCENEOE", 27, 1},
        Case{u"AcDbMentalRayRenderSettings", u"AcDbRenderSettings", u"MENTALRAYRENDERSETTINGS",
             u"SCENEOE", 27, 1},
        Case{u"AcDbRapidRTRenderSettings", u"AcDbRenderSettings", u"RAPIDRTRENDERSETTINGS",
             u"ObjectDBX Classes", 31, 105},
        Case{u"AcDbRenderGlobal", u"AcDbObject", u"RENDERGLOBAL", u"SCENEOE", 27, 1},
        Case{u"AcDbRenderEntry", u"AcDbObject", u"RENDERENTRY", u"SCENEOE", 27, 1}}) {
    OdRxClassPtr cls = odrxFindClass(c.name);
    ASSERT_FALSE(cls.isNull()) << OdString(c.name).toUtf8();
    EXPECT_EQ(cls->parent()->name(), OdString(c.parent));
    EXPECT_EQ(cls->dxfName(), OdString(c.dxf));
    EXPECT_EQ(cls->appName(), OdString(c.app));
    // Starts at a value no case expects, so a call that leaves it alone makes the check below
    // fail.
    int maintenance = -1;
    EXPECT_EQ(cls->getClassVersion(&maintenance), c.version);
    EXPECT_EQ(maintenance, c.maintenance);
    EXPECT_EQ(cls->proxyFlags(), 1024u);
    EXPECT_EQ(cls->customFlags(), 384u);
    EXPECT_FALSE(cls->create().isNull());
  }
  // The render environment is made on request, once.
  const OdDbObjectId environment = odGetRenderEnvironmentId(m_db.get(), true);
  EXPECT_FALSE(environment.isNull());
  // The second call also asks for creation, yet must return the object already there.
  EXPECT_EQ(odGetRenderEnvironmentId(m_db.get(), true), environment);
}

}  // namespace
