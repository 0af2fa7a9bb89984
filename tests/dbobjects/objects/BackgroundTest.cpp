// The six background kinds: their groups in DXF and DWG in their one order and back, versions
// they do not know left to a proxy, a group out of place, colour words the colour refuses, the
// image-based background's rotation and the audits, and the traits each kind fills.
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/render/OdDbBackground.h"
#include "db/objects/render/OdDbSun.h"
#include "gs/OdGiRenderTraitsImpl.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Takes the background objects through memory DXF and DWG filers, audits and the filling of render
// traits. resident() supplies objects that live in the database, dxfOf() and ownGroups() turn an
// object into its list of groups, and dxfWith() turns such a list back into something readable. A
// round trip is judged by writing the copy again and comparing groups, so one loop serves every
// kind without naming its fields. Where a test needs a field directly, it goes through the
// implementation object. The black word is kept signed because the filers hand it back that way;
// comparisons with color() cast it to unsigned.
constexpr OdInt32 kBlackWord = -1040187392;  // 0xC2000000: a true colour, black

class BackgroundTest : public DbNewDatabaseTest {
 protected:
  // The database gives the object an id and an owner, which the tests need when one background
  // refers to another or an audit erases one.
  template <class T>
  OdSmartPtr<T> resident() {
    OdSmartPtr<T> object = T::createObject();
    m_db->addObjectWithOwner(object.get(), m_db->idOfNamedObjectsDictionary());
    return object;
  }
  // The groups an object writes from its subclass marker on.
  static std::vector<OdDbDxfGroup> ownGroups(const OdDbMemoryDxfFiler& filer) {
    // Whatever is written ahead of the first group 100 is dropped, so expected lists need not
    // follow the common object part. Without a marker the result is empty.
    const auto& all = filer.groups();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (all[i].code == 100) return std::vector<OdDbDxfGroup>(all.begin() + long(i), all.end());
    return {};
  }
  static std::vector<int> codesOf(const std::vector<OdDbDxfGroup>& groups) {
    std::vector<int> codes;
    for (const OdDbDxfGroup& g : groups) codes.push_back(g.code);
    return codes;
  }
  // The filer is returned as written, not rewound: good for looking at its groups, while reading
  // from it would need rewind() first.
  OdSmartPtr<OdDbMemoryDxfFiler> dxfOf(const OdDbObject* object) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    object->writeDxfFields(dxf.get());
    return dxf;
  }
  // A DXF filer holding only `groups`, ready to read.
  OdSmartPtr<OdDbMemoryDxfFiler> dxfWith(const std::vector<OdDbDxfGroup>& groups) {
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    for (const OdDbDxfGroup& g : groups) dxf->add(g.code, g.value);
    // Adding leaves the filer at its end; reading has to start at the first group.
    dxf->rewind();
    return dxf;
  }
};

TEST_F(BackgroundTest, NewSolidBackgroundWritesVersionOneAndBlack) {
  OdDbSolidBackgroundPtr solid = resident<OdDbSolidBackground>();
  auto dxf = dxfOf(solid.get());
  const std::vector<OdDbDxfGroup> own = ownGroups(*dxf);
  // DXF carries no class version for this kind, only the marker and the colour; the version
  // appears in DWG alone.
  ASSERT_EQ(codesOf(own), (std::vector<int>{100, 90}));
  EXPECT_EQ(std::get<OdString>(own[0].value), OdString(u"AcDbSolidBackground"));
  EXPECT_EQ(std::get<OdInt64>(own[1].value), kBlackWord);

  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  solid->writeDwgFields(dwg.get());
  dwg->rewind();
  // The object part first, then the class version and the colour word.
  const auto& items = dwg->log().items();
  // Items are counted from the end, so the length of the object part in front does not matter.
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(std::get<OdInt64>(items[items.size() - 2].value), 1);
  EXPECT_EQ(std::get<OdInt64>(items.back().value), kBlackWord);
}

// Each kind with values other than its defaults: its groups come in the table's order, and both
// DXF and DWG bring every value back (written again, the groups are the same).
TEST_F(BackgroundTest, EveryKindKeepsItsValuesThroughDxfAndDwg) {
  // Only the ids are kept. The objects stay in the database after these temporary pointers are
  // gone, so the ids can serve as references below.
  const OdDbObjectId sunId = resident<OdDbSun>()->selfId();
  const OdDbObjectId otherId = resident<OdDbSolidBackground>()->selfId();
  struct Case {
    const char* name;
    std::function<OdDbObjectPtr()> make;
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"solid",
       [&] {
         auto b = resident<OdDbSolidBackground>();
         static_cast<OdDbSolidBackgroundImpl*>(OdDbObjectImpl::getImpl(b.get()))
             ->m_color.setRgbBytes(1, 2, 3);
         return OdDbObjectPtr(b);
       },
       {100, 90}},
      {"gradient",
       [&] {
         auto b = resident<OdDbGradientBackground>();
         auto* s = static_cast<OdDbGradientBackgroundImpl*>(OdDbObjectImpl::getImpl(b.get()));
         // One colour by index and one by RGB, while the first keeps its default, so different
         // colour methods go through the same groups.
         s->m_colors[1].setColorIndex(5);
         s->m_colors[2].setRgbBytes(9, 8, 7);
         s->m_values[0] = 0.25, s->m_values[1] = 0.5, s->m_values[2] = 30.0;
         return OdDbObjectPtr(b);
       },
       {100, 90, 91, 92, 140, 141, 142}},
      {"image",
       [&] {
         auto b = resident<OdDbImageBackground>();
         auto* s = static_cast<OdDbImageBackgroundImpl*>(OdDbObjectImpl::getImpl(b.get()));
         s->m_imageFileName = u"sky.png";
         s->m_flags[1] = true;
         s->m_xOffset = -1.5, s->m_yScale = 2.0;
         return OdDbObjectPtr(b);
       },
       {100, 300, 290, 291, 292, 140, 141, 142, 143}},
      {"ground plane",
       [&] {
         auto b = resident<OdDbGroundPlaneBackground>();
         auto* s = static_cast<OdDbGroundPlaneBackgroundImpl*>(OdDbObjectImpl::getImpl(b.get()));
         // Red i and blue 40 * i make all six colours differ, from (0,0,0) to (5,0,200), so a
         // reader that swapped two of them would be noticed.
         for (int i = 0; i < 6; ++i) s->m_colors[i].setRgbBytes(OdUInt8(i), 0, OdUInt8(40 * i));
         return OdDbObjectPtr(b);
       },
       {100, 90, 91, 92, 93, 94, 95}},
      {"sky",
       [&] {
         auto b = resident<OdDbSkyBackground>();
         static_cast<OdDbSkyBackgroundImpl*>(OdDbObjectImpl::getImpl(b.get()))->m_sunId = sunId;
         return OdDbObjectPtr(b);
       },
       {100, 340}},
      {"image-based lighting",
       [&] {
         auto b = resident<OdDbIBLBackground>();
         // Both flags are written as group 290, and only their place in the order tells them
         // apart. They get opposite values so that a mix-up would show.
         b->setFlag1(true);
         b->setImageName(u"studio.hdr");
         // Within half a turn already, so the setter stores it unchanged and the round trip
         // compares the same number.
         b->setRotation(-45.0);
         b->setFlag2(false);
         b->setSecondaryBackground(otherId);
         return OdDbObjectPtr(b);
       },
       {100, 90, 290, 1, 40, 290, 340}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbObjectPtr original = c.make();
    // The groups are copied out, since the temporary filer is gone at the end of this statement.
    const std::vector<OdDbDxfGroup> written = ownGroups(*dxfOf(original.get()));
    EXPECT_EQ(codesOf(written), c.codes);

    // The class comes from the original at run time, which gives an empty object of the same kind
    // for the reader to fill.
    OdDbObjectPtr fromDxf = original->isA()->create();
    m_db->addObjectWithOwner(fromDxf.get(), m_db->idOfNamedObjectsDictionary());
    ASSERT_EQ(fromDxf->readDxfFields(dxfWith(written).get()), eOk);
    const std::vector<OdDbDxfGroup> again = ownGroups(*dxfOf(fromDxf.get()));
    // Sizes must agree before the loop indexes both lists, hence an assertion that stops the test.
    ASSERT_EQ(again.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
      EXPECT_EQ(again[i].value, written[i].value) << "group " << written[i].code;

    auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
    original->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbObjectPtr fromDwg = original->isA()->create();
    m_db->addObjectWithOwner(fromDwg.get(), m_db->idOfNamedObjectsDictionary());
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    // The copy read from DWG is written as DXF, so both formats are held against the same list of
    // groups.
    const std::vector<OdDbDxfGroup> viaDwg = ownGroups(*dxfOf(fromDwg.get()));
    ASSERT_EQ(viaDwg.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i)
      EXPECT_EQ(viaDwg[i].value, written[i].value) << "group " << written[i].code;
  }
}

TEST_F(BackgroundTest, UnknownClassVersionsAreLeftToAProxy) {
  // A gradient of version 2 in DWG: the fields stay at their defaults.
  OdDbGradientBackgroundPtr gradient = resident<OdDbGradientBackground>();
  auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  gradient->writeDwgFields(dwg.get());
  auto& items = dwg->log().editableItems();
  // Six values follow the version, so it is the seventh item from the end. The assertion below
  // confirms the position before it is overwritten; a field added to the gradient's DWG form would
  // need a new offset.
  const std::size_t versionAt = items.size() - 7;  // three colours and three reals follow
  ASSERT_EQ(std::get<OdInt64>(items[versionAt].value), 1);
  items[versionAt].value = OdInt64(2);
  // The values after the version are replaced by ones that differ from the defaults, each keeping
  // its kind. If the reader took any of those checked below before refusing the version, the check
  // would fail.
  for (std::size_t i = versionAt + 1; i < items.size(); ++i)
    items[i].value = items[i].kind == OdDbDwgValueLog::Kind::kDouble
                         ? OdDbDwgValueLog::Value(9.0)
                         : OdDbDwgValueLog::Value(OdInt64(0xC2010101));
  dwg->rewind();
  OdDbGradientBackgroundPtr read = resident<OdDbGradientBackground>();
  EXPECT_EQ(read->readDwgFields(dwg.get()), eMakeMeProxy);
  const auto* s = static_cast<OdDbGradientBackgroundImpl*>(OdDbObjectImpl::getImpl(read.get()));
  EXPECT_EQ(s->m_colors[0].color(), OdUInt32(kBlackWord));
  EXPECT_EQ(s->m_values[2], 0.0);

  // The image-based background knows versions up to 2, in DXF too.
  OdDbIBLBackgroundPtr ibl = resident<OdDbIBLBackground>();
  // Version 3 is one past the last known. The flag after it is true in the input and must stay
  // unread, so flag1() still gives false.
  EXPECT_EQ(
      ibl->readDxfFields(
          dxfWith({{100, OdString(u"AcDbIBLBackground")}, {90, OdInt64(3)}, {290, true}}).get()),
      eMakeMeProxy);
  EXPECT_FALSE(ibl->flag1());
}

TEST_F(BackgroundTest, GroupOutOfPlaceEndsTheReadKeepingWhatCameBefore) {
  OdDbGradientBackgroundPtr gradient = resident<OdDbGradientBackground>();
  // Group 140 stands where the third colour, 92, is due. The read stops there: the two colours
  // before it are kept, and the 0.5 is not stored, although 140 is a group this class knows.
  EXPECT_EQ(gradient->readDxfFields(dxfWith({{100, OdString(u"AcDbGradientBackground")},
                                             {90, OdInt64(0xC2FF0000)},
                                             {91, OdInt64(0xC200FF00)},
                                             {140, 0.5}})
                                        .get()),
            eBadDxfSequence);
  const auto* s = static_cast<OdDbGradientBackgroundImpl*>(OdDbObjectImpl::getImpl(gradient.get()));
  EXPECT_EQ(s->m_colors[0].red(), 255);
  EXPECT_EQ(s->m_colors[1].green(), 255);
  EXPECT_EQ(s->m_values[0], 0.0);
  // Without its subclass marker nothing is read, and that is no error.
  OdDbSolidBackgroundPtr solid = resident<OdDbSolidBackground>();
  EXPECT_EQ(solid->readDxfFields(dxfWith({{90, OdInt64(0xC2FF0000)}}).get()), eOk);
  // A word whose method byte is no colour method is refused by the colour.
  try {
    // The word 7 has a zero top byte. The refusal arrives as an exception out of readDxfFields,
    // unlike the wrong order above, which is a returned code.
    solid->readDxfFields(
        dxfWith({{100, OdString(u"AcDbSolidBackground")}, {90, OdInt64(7)}}).get());
    ADD_FAILURE() << "a colour word of method 0 was taken";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
}

TEST_F(BackgroundTest, RotationIsBroughtIntoHalfATurnEitherWay) {
  OdDbIBLBackgroundPtr ibl = resident<OdDbIBLBackground>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double given, stored;
  };
  // Values from -180 to 180 are kept as given, so both ends can occur. Others move by whole turns:
  // 190 - 360 = -170 and 725 - 720 = 5. 540 ends at -180, not 180, and a value that is not a
  // number becomes 0.
  for (const Case& c : {Case{190, -170}, Case{-190, 170}, Case{180, 180}, Case{-180, -180},
                        Case{540, -180}, Case{725, 5}, Case{nan, 0}}) {
    ibl->setRotation(c.given);
    EXPECT_DOUBLE_EQ(ibl->rotation(), c.stored) << c.given;
  }
  // Copying from null throws instead of leaving the target as it was.
  EXPECT_THROW(ibl->copyFrom(static_cast<const OdDbIBLBackground*>(nullptr)), OdError);
  OdDbIBLBackgroundPtr copy = resident<OdDbIBLBackground>();
  ibl->setImageName(u"a.hdr");
  copy->copyFrom(ibl.get());
  EXPECT_EQ(copy->imageName(), OdString(u"a.hdr"));
  // The test never sets flag2, so true is the value a new object starts with.
  EXPECT_TRUE(copy->flag2());
}

TEST_F(BackgroundTest, AuditsRepairTheImageBasedBackgroundAndEraseASunlessSky) {
  OdDbIBLBackgroundPtr ibl = resident<OdDbIBLBackground>();
  // Written straight into the field, because setRotation() would turn 200 into -160 and leave the
  // audit nothing to find.
  static_cast<OdDbIBLBackgroundImpl*>(OdDbObjectImpl::getImpl(ibl.get()))->m_rotation = 200.0;
  ibl->setSecondaryBackground(m_db->idOfLayerTable());  // not a background
  // The pass without fixing comes first and must change nothing: the second pass can find the same
  // two errors, the rotation and the reference, only if they are still there.
  for (bool fix : {false, true}) {
    SCOPED_TRACE(fix);
    OdDbAuditInfo audit;
    audit.setFixErrors(fix);
    ibl->auditObject(&audit);
    EXPECT_EQ(audit.numErrors(), 2);
    EXPECT_EQ(audit.errorsFixed(), fix ? 2 : 0);
  }
  // 200 - 360 = -160, the same rule the setter follows. The wrong reference is cleared, not
  // replaced.
  EXPECT_DOUBLE_EQ(ibl->rotation(), -160.0);
  EXPECT_TRUE(ibl->secondaryBackground().isNull());

  OdDbSkyBackgroundPtr sky = resident<OdDbSkyBackground>();
  OdDbAuditInfo look;
  sky->auditObject(&look);
  EXPECT_EQ(look.numErrors(), 1);
  // An audit that only looks counts the error but leaves the sky in place; erasing it is the
  // repair, and that waits for the fixing pass.
  EXPECT_FALSE(sky->selfId().isErased());
  OdDbAuditInfo fix;
  fix.setFixErrors(true);
  sky->auditObject(&fix);
  EXPECT_EQ(fix.errorsFixed(), 1);
  EXPECT_TRUE(sky->selfId().isErased());
}

TEST_F(BackgroundTest, EachKindFillsTheTraitsOfItsType) {
  OdDbGroundPlaneBackgroundPtr ground = resident<OdDbGroundPlaneBackground>();
  auto* g = static_cast<OdDbGroundPlaneBackgroundImpl*>(OdDbObjectImpl::getImpl(ground.get()));
  // Red runs 0, 10, up to 50, so each colour can be recognised by its index in the traits.
  for (int i = 0; i < 6; ++i) g->m_colors[i].setRgbBytes(OdUInt8(10 * i), 1, 2);
  EXPECT_EQ(ground->drawableType(), 8);
  OdStaticRxObject<OdGiGroundPlaneBackgroundTraitsImpl> groundTraits;
  ground->applyTraits(&groundTraits);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(groundTraits.data().colors[i].red(), 10 * i);
  // Traits of another kind are left alone.
  OdStaticRxObject<OdGiSolidBackgroundTraitsImpl> solidTraits;
  // The traits type decides whether anything is filled. A mismatch is no error, and the solid
  // colour keeps its initial black.
  ground->applyTraits(&solidTraits);
  EXPECT_EQ(solidTraits.data().color.color(), OdUInt32(kBlackWord));

  OdDbImageBackgroundPtr image = resident<OdDbImageBackground>();
  OdStaticRxObject<OdGiImageBackgroundTraitsImpl> imageTraits;
  image->applyTraits(&imageTraits);
  // A new image background has scale 1 in both directions, not 0.
  EXPECT_EQ(imageTraits.data().xScale, 1.0);
  EXPECT_EQ(imageTraits.data().yScale, 1.0);

  OdDbIBLBackgroundPtr ibl = resident<OdDbIBLBackground>();
  ibl->setSecondaryBackground(image->selfId());
  OdStaticRxObject<OdGiIBLBackgroundTraitsImpl> iblTraits;
  ibl->applyTraits(&iblTraits);
  EXPECT_TRUE(iblTraits.data().displayImage);
  // The traits hold the stub behind the id rather than the id itself, so the comparison is made on
  // stubs.
  EXPECT_EQ(iblTraits.data().secondaryBackgroundId, image->selfId().stub());

  // The sky comes from its sun; without one the traits stay as they were.
  OdDbSkyBackgroundPtr sky = resident<OdDbSkyBackground>();
  OdStaticRxObject<OdGiSkyBackgroundTraitsImpl> bare;
  sky->applyTraits(&bare);
  // Zero is what untouched traits hold; with a sun the same field becomes 8 below, which shows
  // that the sun's data got through.
  EXPECT_EQ(bare.data().sky.thirdValue, 0);
  // The sun is a new one with default settings, so the values expected below depend on the
  // defaults of OdDbSun and change with them.
  static_cast<OdDbSkyBackgroundImpl*>(OdDbObjectImpl::getImpl(sky.get()))->m_sunId =
      resident<OdDbSun>()->selfId();
  OdStaticRxObject<OdGiSkyBackgroundTraitsImpl> sunny;
  sky->applyTraits(&sunny);
  EXPECT_EQ(sunny.data().sky.thirdValue, 8);
  EXPECT_EQ(sunny.data().sky.colors[1].blue(), 5);
  EXPECT_GT(sunny.data().sky.direction.z, 0.5);  // the default sun stands high at 15:00
}

}  // namespace
