// A dimension associativity record holding every part a reference can have (a path into an
// external drawing, an intersection path, a chain of last-point references, a point without a
// reference) comes back the same from the bit stream of each version and from DXF; cut short,
// nested past its bound or claiming a path longer than any, it is refused. With
// KESTRIX_WRITE_FUZZ_SEEDS set to a folder the bit streams are written there as seeds of the DWG
// fuzzer's record mode (fuzz/seeds/fuzz_dwg_reader/).
#include <cstdlib>
#include <string>
#include <vector>
#include "DwgStreamTestSupport.h"
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbDimAssoc.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

OdDbOsnapPointRefPtr snapRef(OdUInt8 snap, std::vector<OdDbObjectId> ids, double parameter) {
  OdDbOsnapPointRefPtr ref = odDbNewOsnapPointRef();
  ref->snapType = snap;
  ref->mainPath.ids = std::move(ids);
  ref->mainPath.subentType = 2;
  ref->geometryParameter = parameter;
  return ref;
}

// The small drawing's line (30) and circle (31) as the geometry; the line stands for the
// dimension too.
OdDbDimAssocPtr everyPart(OdDbDatabase* db) {
  const OdDbObjectId line = db->getOdDbObjectId(0x30), circle = db->getOdDbObjectId(0x31);
  OdDbDimAssocPtr assoc = OdDbDimAssoc::createObject();
  assoc->setDimObjId(line);
  assoc->setTransSpatial(true);
  assoc->setRotatedDimType(2);
  // A perpendicular's foot on a line inside an external drawing, taken from a circle's end,
  // taken from a fixed point.
  OdDbOsnapPointRefPtr foot = snapRef(OdDbOsnapPointRef::kPerpendicular, {line}, 0.25);
  foot->mainPath.gsMarker = 7;
  foot->mainPath.xrefHandles = {u"106", u"21D0"};
  foot->point = OdGePoint3d(1, 2, 3);
  foot->lastPointRef = snapRef(OdDbOsnapPointRef::kEnd, {circle}, 1.0);
  OdDbOsnapPointRefPtr fixed = snapRef(OdDbOsnapPointRef::kNone, {}, 0.0);
  fixed->point = OdGePoint3d(4, 5, 6);
  foot->lastPointRef->lastPointRef = fixed;
  assoc->setPointRef(OdDbDimAssoc::kFirstPoint, foot);
  // An apparent intersection of the line and the circle.
  OdDbOsnapPointRefPtr crossing = snapRef(OdDbOsnapPointRef::kApparentIntersection, {line}, 0.5);
  crossing->intersectionPath.ids = {circle};
  crossing->intersectionPath.subentType = 2;
  crossing->intersectionPath.gsMarker = 3;
  crossing->intersectionPath.xrefHandles = {u"1C7C"};
  assoc->setPointRef(OdDbDimAssoc::kSecondPoint, crossing);
  assoc->setPointRef(OdDbDimAssoc::kFourthPoint, snapRef(OdDbOsnapPointRef::kStart, {line}, 0.0));
  return assoc;
}

// The record's DXF groups after its subclass marker.
std::vector<OdDbDxfGroup> ownGroups(const OdDbObject* object, OdDbDatabase* db) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
  object->writeDxfFields(filer.get());
  std::vector<OdDbDxfGroup> groups = filer->groups();
  std::size_t marker = 0;
  while (marker < groups.size() && groups[marker].code != 100) ++marker;
  groups.erase(groups.begin(), groups.begin() + std::ptrdiff_t(marker));
  return groups;
}

void expectSameGroups(const std::vector<OdDbDxfGroup>& a, const std::vector<OdDbDxfGroup>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].code, b[i].code) << i;
    EXPECT_TRUE(a[i].value == b[i].value) << "group " << a[i].code << " at " << i;
  }
}

OdResult readOrError(const std::vector<OdUInt8>& bytes, OdUInt64 bits, int version,
                     OdDbDatabase* db) {
  OdDbDimAssocPtr record;
  try {
    return dwgstream::readRecordBits(bytes, bits, version, db, record);
  } catch (const OdError& error) {
    return error.code();
  }
}

class DimAssocRecord : public dxfread::DxfReadTest {};

}  // namespace

TEST_F(DimAssocRecord, EveryPartComesBackFromEachVersionAndCutShortFails) {
  kxdump::ReadResult r = read(dxfread::dxfText(dxfread::smallDrawing()));
  ASSERT_TRUE(r.db) << r.normalError;
  const OdDbDimAssocPtr original = everyPart(r.db.get());
  EXPECT_EQ(original->assocFlag(), 0xB);
  const std::vector<OdDbDxfGroup> expected = ownGroups(original.get(), r.db.get());
  const char* seeds = std::getenv("KESTRIX_WRITE_FUZZ_SEEDS");
  const int versions[] = {OdDb::vAC21, OdDb::vAC24, OdDb::vAC32, OdDb::vAC15};
  for (int place = 0; place < 4; ++place) {
    const int version = versions[place];
    SCOPED_TRACE(version);
    const auto [bytes, bits] = dwgstream::writeRecordBits(*original, version);
    OdDbDimAssocPtr copy;
    ASSERT_EQ(dwgstream::readRecordBits(bytes, bits, version, r.db.get(), copy), eOk);
    expectSameGroups(ownGroups(copy.get(), r.db.get()), expected);
    EXPECT_TRUE(copy->pointRef(OdDbDimAssoc::kThirdPoint).isNull());
    for (OdUInt64 cut = 8; cut < bits; cut += 8)
      EXPECT_NE(readOrError(bytes, cut, version, r.db.get()), eOk) << cut;
    // The fuzzer's record mode knows the three versions with texts apart.
    if (seeds && place < 3)
      dwgstream::writeRecordSeed(
          std::string(seeds) + "/dim_assoc_" + std::to_string(version) + ".bin", place, 6, bytes);
  }

  // DXF: what the writer gives, the reader takes back.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, r.db.get());
  original->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbDimAssocPtr fromDxf = OdDbDimAssoc::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  expectSameGroups(ownGroups(fromDxf.get(), r.db.get()), expected);
}

// Hostile records: a chain of last-point references deeper than the bound (in DWG and DXF), and
// path counts no drawing holds, are refused before anything is made of them.
TEST_F(DimAssocRecord, DeepChainsAndHugePathsAreRefused) {
  kxdump::ReadResult r = read(dxfread::dxfText(dxfread::smallDrawing()));
  ASSERT_TRUE(r.db) << r.normalError;
  const int version = OdDb::vAC32;
  for (int depth : {OdDbOsnapPointRef::kMaxNesting, OdDbOsnapPointRef::kMaxNesting + 1}) {
    SCOPED_TRACE(depth);
    OdDbOsnapPointRefPtr head = snapRef(OdDbOsnapPointRef::kNone, {}, 0.0);
    OdDbOsnapPointRef* tail = head.get();
    for (int i = 0; i < depth; ++i) {
      tail->lastPointRef = snapRef(OdDbOsnapPointRef::kNone, {}, 0.0);
      tail = tail->lastPointRef.get();
    }
    OdDbDimAssocPtr assoc = OdDbDimAssoc::createObject();
    assoc->setPointRef(OdDbDimAssoc::kFirstPoint, head);
    const auto [bytes, bits] = dwgstream::writeRecordBits(*assoc, version);
    const bool within = depth <= OdDbOsnapPointRef::kMaxNesting;
    EXPECT_EQ(readOrError(bytes, bits, version, r.db.get()),
              within ? eOk : eDwgObjectImproperlyRead);
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, r.db.get());
    assoc->writeDxfFields(dxf.get());
    dxf->rewind();
    EXPECT_EQ(OdDbDimAssoc::createObject()->readDxfFields(dxf.get()),
              within ? eOk : eBadDxfSequence);
  }

  // A path claiming a billion ids: refused from its count.
  OdStaticRxObject<OdDwgFileStreamWriter> lying(version);
  lying.setInline(true, true);
  OdDbDimAssoc::createObject()->OdDbObject::writeDwgFields(&lying);
  lying.wrSoftPointerId(OdDbObjectId());
  lying.wrInt32(1);
  lying.wrBool(false);
  lying.wrUInt8(0);
  lying.wrString(u"AcDbOsnapPointRef");
  lying.wrUInt8(OdDbOsnapPointRef::kEnd);
  lying.wrInt32(1000000000);
  EXPECT_EQ(readOrError(lying.main().bytes(), lying.main().bitSize(), version, r.db.get()),
            eDwgObjectImproperlyRead);
}
