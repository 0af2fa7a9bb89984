// The geographic data: its default tag, the three file layouts by version, the long coordinate
// system in pieces, damaged meshes, the drawing's lookup, and the coordinate-system provider.
#include <string>
#include <utility>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/OdDbGeoCoordinateSystem.h"
#include "db/objects/OdDbGeoData.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Checks how geographic data is written, read back, looked up and converted. Most tests put an
// object in a new drawing, set its fields directly through geo(), write it to a memory filer for a
// chosen version, rewind, and read it into a second object to compare. The lookup test starts
// instead from an object stored under a dictionary key. The provider test adds extensions to a
// class description that outlives the test, so it has to take them off again before its local
// objects go.
class GeoDataTest : public DbNewDatabaseTest {
 protected:
  // Gives the object an owner and a place in the drawing, but sets no key for it in that
  // dictionary.
  OdDbGeoDataPtr resident() {
    OdDbGeoDataPtr data = OdDbGeoData::createObject();
    m_db->addObjectWithOwner(data.get(), m_db->idOfNamedObjectsDictionary());
    return data;
  }
  OdSmartPtr<OdDbMemoryDxfFiler> dxfOf(const OdDbGeoData* data, int version) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    data->writeDxfFields(dxf.get());
    // Writing leaves the filer at its end; without the rewind a reader would find no groups.
    dxf->rewind();
    return dxf;
  }
  // The groups after the subclass marker whose codes are listed, with their texts.
  std::vector<std::pair<int, std::string>> strings(const OdDbGeoData* data, int version,
                                                   std::vector<int> codes) {
    auto dxf = dxfOf(data, version);
    std::vector<std::pair<int, std::string>> out;
    while (!dxf->atEOF()) {
      const int code = dxf->nextItem();
      // The text is read only for a wanted code, since other groups may hold numbers or points;
      // the next nextItem() steps over those.
      for (int wanted : codes)
        if (code == wanted) out.emplace_back(code, dxf->rdString().toUtf8());
    }
    return out;
  }
};

// The cast is unchecked, so pass only geographic data. The result is writable even when the object
// comes in as const, which is how the tests set fields that they then write out.
OdDbGeoDataImpl* geo(const OdDbGeoData* data) {
  return static_cast<OdDbGeoDataImpl*>(OdDbObjectImpl::getImpl(data));
}

TEST_F(GeoDataTest, NewObjectTagsItsDefaultReferencePoint) {
  OdDbGeoDataPtr data = resident();
  // The tag puts latitude first, with four decimals; the point in group 11 below holds the same
  // place as x = longitude, y = latitude.
  EXPECT_EQ(geo(data.get())->m_geoRssTag,
            OdString(u"<georss:point>37.7950 -122.3940</georss:point>"));
  auto dxf = dxfOf(data.get(), OdDb::vAC32);
  // The loop stops with the filer standing on group 11, so the point can be read right after it.
  while (!dxf->atEOF() && dxf->nextItem() != 11) {
  }
  EXPECT_EQ(dxf->rdPoint3d(), OdGePoint3d(-122.394, 37.795, 1.0));
}

TEST_F(GeoDataTest, LongCoordinateSystemGoesInPiecesOnlyAfterAC1024) {
  OdDbGeoDataPtr data = resident();
  // 600 characters make two full pieces of 250 under code 303 and a rest of 100 under code 301, so
  // 301 marks the last piece.
  const std::string text(600, 'x');
  geo(data.get())->m_coordinateSystem = OdString::fromUtf8(text.c_str());
  const auto pieces = strings(data.get(), OdDb::vAC32, {301, 303});
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].first, 303);
  EXPECT_EQ(pieces[0].second.size(), 250u);
  EXPECT_EQ(pieces[2].first, 301);
  EXPECT_EQ(pieces[2].second.size(), 100u);
  const auto whole = strings(data.get(), OdDb::vAC24, {301, 303});
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].second.size(), 600u);
  // Both layouts must give back all 600 characters; for the newer one the reader has to join the
  // 303 pieces with the closing 301.
  for (int version : {int(OdDb::vAC32), int(OdDb::vAC24)}) {
    OdDbGeoDataPtr read = resident();
    auto dxf = dxfOf(data.get(), version);
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
    EXPECT_EQ(read->coordinateSystem().getLength(), 600) << version;
  }
}

// The oldest layout keeps only the angle to north and one unit and scale.
TEST_F(GeoDataTest, OldestLayoutRoundTripsThroughBothForms) {
  OdDbGeoDataPtr data = resident();
  OdDbGeoDataImpl* g = geo(data.get());
  // The direction passes through a stored angle: (-1, 0) is expected back as (1, 0), and the
  // comparison needs a tolerance because of the trigonometry.
  g->m_northDirection = OdGeVector2d(-1.0, 0.0);
  // Primary and secondary values differ on purpose. The primary unit 4 and scale 2.5 are what come
  // back, in the secondary fields, and the secondary unit 2 is not kept.
  g->m_primaryUnits = 4;
  g->m_secondaryUnits = 2;
  g->m_primaryUnitScale = 2.5;
  g->m_designPoint.set(3, 4, 0);
  g->m_value95 = 7;
  g->m_sourcePoints = {{1, 1}};
  g->m_destinationPoints = {{2, 2}};
  const auto check = [](const OdDbGeoData* read, const char* form) {
    SCOPED_TRACE(form);
    const OdDbGeoDataImpl* r = geo(read);
    EXPECT_NEAR(r->m_northDirection.x, 1.0, 1e-12);
    EXPECT_NEAR(r->m_northDirection.y, 0.0, 1e-12);
    EXPECT_EQ(r->m_secondaryUnits, 4);
    EXPECT_EQ(r->m_secondaryUnitScale, 2.5);
    EXPECT_EQ(r->m_designPoint, OdGePoint3d(3, 4, 0));
    EXPECT_EQ(r->m_value95, 7);
    // Stops the check before element 0 is read from an empty list.
    ASSERT_EQ(r->m_destinationPoints.size(), 1u);
    EXPECT_EQ(r->m_destinationPoints[0], OdGePoint2d(2, 2));
  };
  auto dxf = dxfOf(data.get(), OdDb::vAC21);
  OdDbGeoDataPtr fromDxf = resident();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  check(fromDxf.get(), "DXF");
  // The same version as for the DXF filer, so both forms go through the oldest layout and one
  // check serves them.
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  data->writeDwgFields(dwg.get());
  dwg->rewind();
  OdDbGeoDataPtr fromDwg = resident();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  check(fromDwg.get(), "DWG");
}

TEST_F(GeoDataTest, DamagedDxfMeshesAndRecords) {
  const auto readGroups = [&](bool leadingVersion, int sources, int destinations) {
    OdDbGeoDataPtr data = resident();
    // A face is planted before reading, so the count returned below shows whether the reader kept
    // or cleared the old mesh.
    geo(data.get())->m_meshFaces = {{0, 1, 2}};
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    dxf->wrSubclassMarker(u"AcDbGeoData");
    if (leadingVersion) dxf->wrInt32(90, 3);
    for (int i = 0; i < sources; ++i) dxf->wrPoint2d(13, OdGePoint2d(i, 0));
    for (int i = 0; i < destinations; ++i) dxf->wrPoint2d(14, OdGePoint2d(i, 1));
    dxf->wrInt32(97, 0);
    dxf->rewind();
    const OdResult result = data->readDxfFields(dxf.get());
    // The two sizes are added, so 0 means that both lists are empty.
    return std::pair{result,
                     geo(data.get())->m_sourcePoints.size() + geo(data.get())->m_meshFaces.size()};
  };
  // Three source points against two destination points do not pair up: the mesh is dropped,
  // planted face included, yet the read still succeeds.
  EXPECT_EQ(readGroups(true, 3, 2), std::pair(eOk, std::size_t(0)));
  // Equal counts are kept: two source points and the one planted face give 3.
  EXPECT_EQ(readGroups(true, 2, 2), std::pair(eOk, std::size_t(3)));
  // Without the leading group 90 the read fails, and the planted face is gone as well.
  EXPECT_EQ(readGroups(false, 2, 2), std::pair(eInvalidGroupCode, std::size_t(0)));
}

TEST_F(GeoDataTest, DrawingFindsItsGeographicData) {
  OdDbObjectId id;
  EXPECT_EQ(odDbGetGeoDataId(nullptr, id), eNoDatabase);
  EXPECT_EQ(odDbGetGeoDataId(m_db.get(), id), eKeyNotFound);
  OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  space->createExtensionDictionary();
  // An extension dictionary without the key gives the same answer as no entry at all. The block
  // stays open for write during this and the later lookup.
  EXPECT_EQ(odDbGetGeoDataId(m_db.get(), id), eKeyNotFound);
  OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(space->xdictionaryId().openObject(OdDb::kForWrite).get());
  OdDbGeoDataPtr data = OdDbGeoData::createObject();
  const OdDbObjectId stored = xdict->setAt(u"ACAD_GEOGRAPHICDATA", data.get());
  EXPECT_EQ(odDbGetGeoDataId(m_db.get(), id), eOk);
  EXPECT_EQ(id, stored);
}

// A provider stands in for the coordinate-system library this program has not got.
class UpperCaseSystem : public OdDbGeoCoordinateSystem {
 public:
  // The definition the system was made from. The prefixes added below show in the result which of
  // the two forms was asked for.
  OdString text;
  OdResult currentDefinition(OdString& definition) const override {
    definition = u"current:" + text;
    return eOk;
  }
  OdResult legacyDefinition(OdString& definition) const override {
    definition = u"legacy:" + text;
    return eOk;
  }
};
class Provider : public OdDbGeoCoordinateSystemPE {
 public:
  OdResult createCoordinateSystem(const OdString& definition,
                                  OdDbGeoCoordinateSystemPtr& system) const override {
    auto made = OdRxObjectImpl<UpperCaseSystem>::createObject();
    made->text = definition;
    // The local pointer lets go on return, so from then on the caller's pointer keeps the system
    // alive.
    system = OdDbGeoCoordinateSystemPtr(made.get());
    return eOk;
  }
};

TEST_F(GeoDataTest, CoordinateSystemTextChangesOnlyThroughAProvider) {
  OdDbGeoDataPtr data = resident();
  OdDbGeoDataImpl* g = geo(data.get());
  g->m_coordinateSystem = u"WGS84";
  OdDbGeoCoordinateSystemPtr none;
  EXPECT_EQ(odDbCreateGeoCoordinateSystem(u"WGS84", none), eNullPtr);
  // With no provider registered both conversions leave the text as it is, whatever the version.
  g->convertForSaveVersion(29);
  g->convertAfterLoad(data.get(), 0, 33);
  EXPECT_EQ(g->m_coordinateSystem, OdString(u"WGS84"));

  OdStaticRxObject<Provider> provider;
  // The description keeps the address of a local object, so delX has to come before the provider
  // goes out of scope.
  OdDbGeoCoordinateSystem::desc()->addX(OdDbGeoCoordinateSystemPE::desc(), &provider);
  // Version 31 keeps the text and version 29 turns it into the legacy form, so the limit lies
  // between them.
  g->convertForSaveVersion(31);
  EXPECT_EQ(g->m_coordinateSystem, OdString(u"WGS84"));
  g->convertForSaveVersion(29);
  EXPECT_EQ(g->m_coordinateSystem, OdString(u"legacy:WGS84"));
  // Loading with 29 asks for the current form of the text as it now stands, so the prefixes pile
  // up.
  g->convertAfterLoad(data.get(), 0, 29);
  EXPECT_EQ(g->m_coordinateSystem, OdString(u"current:legacy:WGS84"));
  OdDbGeoCoordinateSystem::desc()->delX(OdDbGeoCoordinateSystemPE::desc());

  // An extension registered under the right class but of another type raises an error instead of
  // being used.
  OdStaticRxObject<OdRxObject> stranger;
  OdDbGeoCoordinateSystem::desc()->addX(OdDbGeoCoordinateSystemPE::desc(), &stranger);
  EXPECT_THROW(odDbCreateGeoCoordinateSystem(u"WGS84", none), OdError);
  OdDbGeoCoordinateSystem::desc()->delX(OdDbGeoCoordinateSystemPE::desc());
}

}  // namespace
