// The material object: its defaults and the default materials of a drawing, its setters and the
// advanced group, renaming in its dictionary, the traits it hands to drawing, its DWG and DXF
// records per version and filer kind, and the extension-dictionary records folded in after a read.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbMaterial.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Gives each test a new drawing and makes sure the variant class is registered while it runs. A
// material made by resident() is known by its id only, and open() gets it back for reading or
// writing, so a test decides how long an object stays open.
class MaterialTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    // Generic textures hold variants, whose class the graphics module registers.
    m_ownVariantClass = OdGiVariant::desc() == nullptr;
    // The class is registered only if nobody has done so yet, and the flag remembers it, so
    // TearDown undoes just what this fixture did and leaves another owner's registration in place.
    if (m_ownVariantClass) OdGiVariant::rxInitClass();
  }
  void TearDown() override {
    // The drawing goes first: its materials may hold generic textures with variants, whose class
    // must still be registered when they are destroyed.
    m_db.release();
    if (m_ownVariantClass) OdGiVariant::rxUninitClass();
    DbDatabaseTest::TearDown();
  }
  // The dictionary is opened anew on each call. Reading is enough for lookups, but adding an entry
  // needs it open for writing.
  OdDbDictionaryPtr materials(OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbDictionary::cast(m_db->idOfMaterialDictionary(false).openObject(mode));
  }
  OdDbMaterialPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbMaterial::cast(id.openObject(mode));
  }
  // A material in the materials dictionary under `name`.
  OdDbObjectId resident(const OdString& name) {
    OdDbMaterialPtr material = OdDbMaterial::createObject();
    material->setName(name);
    // The dictionary is open for writing only within this statement, and the material's pointer
    // ends with the method, so the caller starts with neither held open.
    return materials(OdDb::kForWrite)->setAt(name, material.get());
  }
  // The two colours and the two parameters all differ, so a record that swapped or dropped one of
  // them would fail isEqualTo.
  static OdSmartPtr<OdGiMarbleTexture> marble() {
    OdSmartPtr<OdGiMarbleTexture> texture = OdGiMarbleTexture::createObject();
    OdGiMaterialColorRecord first, second;
    first.source = 1, first.factor = 0.5, first.color.setRgbBytes(10, 20, 30);
    second.source = 1, second.factor = 0.25, second.color.setRgbBytes(40, 50, 60);
    texture->setFirstColor(first);
    texture->setSecondColor(second);
    texture->setParameter1(2.0);
    texture->setParameter2(3.0);
    return texture;
  }
  OdDbDatabasePtr m_db;
  bool m_ownVariantClass = false;
};

TEST_F(MaterialTest, NewMaterialAndTheDrawingsDefaultMaterials) {
  OdDbMaterialPtr fresh = OdDbMaterial::createObject();
  const OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(fresh.get());
  // A new material's channels start with source 1, except channel 5, which starts with 0.
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
    EXPECT_EQ(m->m_live[channel].source, channel == 5 ? 0 : 1) << channel;
  // 127 has the seven lowest bits set.
  EXPECT_EQ(fresh->channelFlags(), 127);
  EXPECT_TRUE(fresh->twoSided());
  EXPECT_EQ(fresh->colorBleedScale(), 100.0);
  EXPECT_EQ(fresh->transmittanceScale(), 100.0);
  EXPECT_EQ(fresh->globalIllumination(), 3);
  EXPECT_EQ(fresh->finalGather(), 3);
  EXPECT_EQ(fresh->specularGloss(), 0.5);
  // A colour value carries 0xC2 in its top byte, then red, green and blue. This one is black,
  // while the drawing's own three materials below use the grey 0xC2808080.
  EXPECT_EQ(fresh->ambient().color.color(), 0xC2000000u);

  OdDbDictionaryPtr dictionary = materials();
  ASSERT_FALSE(dictionary.isNull());
  EXPECT_EQ(dictionary->numEntries(), 3u);
  for (const OdChar* name : {u"ByLayer", u"ByBlock", u"Global"}) {
    OdDbMaterialPtr material = open(dictionary->getAt(name));
    ASSERT_FALSE(material.isNull());
    EXPECT_EQ(material->name(), OdString(name));
    OdGiMaterialColor diffuse;
    OdGiMaterialMapRecord map;
    material->diffuse(diffuse, map);
    // Ambient and diffuse of the three default materials are the same, so one set of checks runs
    // over both.
    for (const OdGiMaterialColor& c : {material->ambient(), diffuse}) {
      EXPECT_EQ(c.method, 0);
      EXPECT_EQ(c.factor, 1.0);
      EXPECT_EQ(c.color.color(), 0xC2808080u);
    }
  }
}

TEST_F(MaterialTest, ChannelSettersShareTexturesAndOnlyTheAdvancedGroupIsMarked) {
  OdDbMaterialPtr material = OdDbMaterial::createObject();
  OdGiMaterialMapRecord map;
  map.source = OdGiMaterialMapRecord::kProcedural;
  map.texture = OdGiWoodTexture::createObject();
  material->setDiffuse(OdGiMaterialColor(), map);
  OdGiMaterialColor color;
  OdGiMaterialMapRecord back;
  material->diffuse(color, back);
  // The pointers are compared: the setter shares the texture with its caller and makes no copy.
  // The live and the stored map both point at it.
  EXPECT_EQ(back.texture.get(), map.texture.get());
  EXPECT_EQ(OdDbMaterialImpl::getImpl(material.get())->m_stored[0].texture.get(),
            map.texture.get());

  const OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(material.get());
  // The gloss belongs to the ordinary properties and must not set the flag. The colour bleed scale
  // does set it, and that flag decides whether an ADVMATERIAL record is written on a save.
  material->setSpecularGloss(0.9);
  EXPECT_FALSE(m->m_hasAdvanced);
  material->setColorBleedScale(50.0);
  EXPECT_TRUE(m->m_hasAdvanced);

  // The normal map is carried by no file form: the setter keeps nothing.
  OdGiMaterialMapRecord normal;
  normal.blendFactor = 0.3;
  material->setNormalMap(normal, 2, 4.0);
  // The method and the strength start at values that are not their defaults, so the 0 and 1.0
  // below show that the getter wrote them.
  OdInt32 method = -1;
  double strength = 0.0;
  material->normalMap(normal, method, strength);
  EXPECT_EQ(normal.blendFactor, 1.0);
  EXPECT_EQ(method, 0);
  EXPECT_EQ(strength, 1.0);
}

TEST_F(MaterialTest, RenamingGoesThroughTheDictionary) {
  const OdDbObjectId id = resident(u"Steel");
  OdDbMaterialPtr material = open(id, OdDb::kForWrite);
  // For a material that lives in the dictionary, its name is its key, so a new name has to appear
  // there as well.
  EXPECT_EQ(material->setName(u"Brass"), eOk);
  EXPECT_TRUE(materials()->has(u"Brass"));
  // "Global" is already the key of one of the drawing's own materials. A refused name leaves the
  // old one standing.
  for (const OdChar* refused : {u"Global", u""}) {
    EXPECT_EQ(material->setName(refused), eInvalidKey) << OdString(refused).toUtf8();
    EXPECT_EQ(material->name(), OdString(u"Brass"));
  }
  // A material in no dictionary has no key to agree with, so it just keeps the name itself.
  OdDbMaterialPtr loose = OdDbMaterial::createObject();
  loose->setName(u"Loose");
  EXPECT_EQ(loose->name(), OdString(u"Loose"));
}

TEST_F(MaterialTest, TheCurrentMaterialCannotBeErased) {
  const OdDbObjectId current = resident(u"Current");
  const OdDbObjectId other = resident(u"Other");
  // The current material is set as a DXF header would set it, by a handle in group 347. The line
  // after it checks that the handle was resolved to the right id before anything is erased.
  ASSERT_EQ(odDbSetHeaderVariableFromDxf(m_db.get(), u"$CMATERIAL",
                                         {OdDxfGroup(347, OdDbHandle(current.ownHandleRef()))}),
            eOk);
  ASSERT_EQ(m_db->getCMATERIAL(), current);
  EXPECT_EQ(open(current, OdDb::kForWrite)->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(current.isErased());
  // The second material is erased without trouble, which shows that the refusal above depends on
  // being current and not on being in the dictionary.
  EXPECT_EQ(open(other, OdDb::kForWrite)->setErasedState(true), eOk);
}

TEST_F(MaterialTest, TraitsSayByBlockOrByLayerAndHandOverTheProperties) {
  OdDbDictionaryPtr dictionary = materials();
  struct Case {
    const OdChar* name;
    OdUInt32 flags;
  };
  for (const Case& c :
       {Case{u"ByLayer", 0x10000u}, Case{u"ByBlock", 0x8000u}, Case{u"Global", 0u}}) {
    // The taker collects what the material hands over, so the traits can be checked without
    // drawing anything. The return value only says whether ByLayer or ByBlock is meant; the grey
    // is handed over in either case.
    OdStaticRxObject<OdGiMaterialTraitsTaker> taker;
    EXPECT_EQ(open(dictionary->getAt(c.name))->applyTraits(&taker), c.flags)
        << OdString(c.name).toUtf8();
    EXPECT_EQ(taker.data().diffuse.color.color(), 0xC2808080u);
  }
  OdDbMaterialPtr loose = OdDbMaterial::createObject();
  loose->setOpacity(0.25, OdGiMaterialMapRecord());
  loose->setTwoSided(false);
  OdStaticRxObject<OdGiMaterialTraitsTaker> taker;
  // This material is in no dictionary and bears neither special name, so no flag is set and its
  // own values count.
  EXPECT_EQ(loose->applyTraits(&taker), 0u);
  EXPECT_EQ(taker.data().opacity, 0.25);
  EXPECT_EQ(taker.data().twoSided, 0);
  EXPECT_EQ(taker.data().refractionIndex, 1.0);
}

TEST_F(MaterialTest, TraitsHandOverTheLiveMapsAndTheirTextures) {
  OdDbMaterialPtr material = OdDbMaterial::createObject();
  OdGiMaterialMapRecord bump;
  bump.source = OdGiMaterialMapRecord::kProcedural;
  bump.texture = OdGiWoodTexture::createObject();
  material->setBump(bump);
  OdGiMaterialMapRecord reflection;
  reflection.fileName = u"sky.png";
  material->setReflection(reflection);
  OdGiMaterialMapRecord opacity;
  opacity.fileName = u"holes.png";
  opacity.blendFactor = 0.5;
  // The percentage 0.75 and the map's blend factor 0.5 differ on purpose: the first belongs in the
  // data, the second in the maps, and a mix-up would show.
  material->setOpacity(0.75, opacity);
  // The stored form of a save may differ; drawing sees the live maps.
  OdDbMaterialImpl::getImpl(material.get())->m_stored[int(OdDbMaterialChannel::kBump)] =
      OdGiMaterialMapRecord();

  OdStaticRxObject<OdGiMaterialTraitsTaker> taker;
  material->applyTraits(&taker);
  const OdGiMaterialTraitsMaps& maps = taker.maps();
  // 2 is the procedural source. It can only have come from the live map, since the stored one was
  // replaced by a default map above.
  EXPECT_EQ(maps.bump.source, 2);
  EXPECT_EQ(maps.bump.texture.get(), bump.texture.get());
  EXPECT_EQ(maps.reflection.fileName, OdString(u"sky.png"));
  EXPECT_EQ(maps.opacity.fileName, OdString(u"holes.png"));
  EXPECT_EQ(maps.opacity.blendFactor, 0.5);
  EXPECT_EQ(taker.data().opacity, 0.75);
  EXPECT_EQ(maps.refraction.source, 0);
  // No file carries a normal map: it comes over with its defaults.
  EXPECT_EQ(maps.normal.source, 1);
  EXPECT_EQ(maps.normalMethod, 0);
  EXPECT_EQ(maps.normalStrength, 1.0);
}

// A material with something off its default in every part a record carries.
OdDbMaterialPtr richMaterial() {
  OdDbMaterialPtr material = OdDbMaterial::createObject();
  // The chosen values lie away from what a new material has, such as channel flags of 0 against
  // 127 and a refraction source of 1 against 0. A field that was not carried then reads back as
  // its default and is noticed.
  material->setName(u"Rich");
  material->setDescriptionText(u"all kinds");
  OdGiMaterialColor color;
  color.method = 1;
  color.factor = 0.75;
  color.color.setRgbBytes(1, 2, 3);
  OdGiMaterialMapRecord diffuse;
  diffuse.fileName = u"wood.png";
  diffuse.blendFactor = 0.5;
  // The two tilings differ, so a record with room for only one of them can be told from one that
  // keeps both.
  diffuse.uTiling = 2;
  diffuse.vTiling = 3;
  // The last column of the first row holds the shift along x. One entry off the identity is enough
  // to have the transform written.
  diffuse.transform.entry[0][3] = 7.0;
  material->setAmbient(color);
  material->setDiffuse(color, diffuse);
  OdGiMaterialMapRecord refraction;
  refraction.source = OdGiMaterialMapRecord::kFile;
  material->setRefraction(1.5, refraction);
  material->setChannelFlags(0);
  material->setTranslucence(0.2);
  material->setMode(1);
  material->setLuminance(30.0);
  return material;
}

TEST_F(MaterialTest, DwgRecordPerVersionAndFilerKind) {
  struct Case {
    OdDb::FilerType type;
    int version;
    bool scalars, bothTilings, advanced;
  };
  // The flags say what survives: an R2004 file keeps none of the newer scalars, a newer file keeps
  // those but only one tiling and no advanced group, and an in-memory copy keeps everything asked
  // about here.
  for (const Case& c : {Case{OdDb::kFileFiler, OdDb::vAC18, false, false, false},
                        Case{OdDb::kFileFiler, OdDb::vAC32, true, false, false},
                        Case{OdDb::kCopyFiler, OdDb::vAC32, true, true, true}}) {
    SCOPED_TRACE(c.version * 10 + int(c.type));
    OdDbMaterialPtr material = richMaterial();
    auto filer = OdDbMemoryDwgFiler::createObject(c.type, c.version, m_db.get());
    material->writeDwgFields(filer.get());
    filer->rewind();
    OdDbMaterialPtr read = OdDbMaterial::createObject();
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    EXPECT_EQ(read->name(), OdString(u"Rich"));
    EXPECT_EQ(read->descriptionText(), OdString(u"all kinds"));
    EXPECT_EQ(read->ambient(), material->ambient());
    OdGiMaterialColor color;
    OdGiMaterialMapRecord map;
    read->diffuse(color, map);
    EXPECT_EQ(color.color.color(), 0xC2010203u);
    EXPECT_EQ(map.fileName, OdString(u"wood.png"));
    EXPECT_EQ(map.blendFactor, 0.5);
    EXPECT_EQ(map.transform(0, 3), 7.0);
    EXPECT_EQ(map.uTiling, 2);
    // With room for one tiling, the reader uses it for both directions, so 2 and 3 come back as 2
    // and 2.
    EXPECT_EQ(map.vTiling, c.bothTilings ? 3 : 2);
    double index = 0.0;
    read->refraction(index, map);
    EXPECT_EQ(index, 1.5);
    EXPECT_EQ(map.source, 1);
    // What the record does not hold stays at a new material's value: flags 127, translucence 0.0,
    // mode 0 and luminance 0.0.
    EXPECT_EQ(read->channelFlags(), c.scalars ? 0 : 127);
    EXPECT_EQ(read->translucence(), c.scalars ? 0.2 : 0.0);
    EXPECT_EQ(read->mode(), c.scalars ? 1 : 0);
    EXPECT_EQ(read->luminance(), c.advanced ? 30.0 : 0.0);
  }
}

TEST_F(MaterialTest, ProceduralTexturesInDwg) {
  struct Case {
    OdDb::FilerType type;
    int channel;
    bool generic, kept;
  };
  // Marble textures pass through a file on channels 0 and 4. A generic texture is lost in a file
  // and kept only by the copy filer.
  for (const Case& c :
       {Case{OdDb::kFileFiler, 0, false, true}, Case{OdDb::kFileFiler, 4, false, true},
        Case{OdDb::kFileFiler, 1, true, false}, Case{OdDb::kCopyFiler, 1, true, true}}) {
    SCOPED_TRACE(c.channel * 10 + int(c.type) + (c.generic ? 100 : 0));
    OdDbMaterialPtr material = OdDbMaterial::createObject();
    OdGiMaterialMapRecord map;
    map.source = OdGiMaterialMapRecord::kProcedural;
    if (c.generic) {
      OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
      OdGiVariantPtr table = OdGiVariant::createObject();
      table->setElem(u"a", *OdGiVariant::createObject(OdInt32(5)));
      generic->setVariantData(table.get());
      map.texture = generic;
    } else {
      map.texture = marble();
    }
    // The channel is picked by number, so the map is put into the implementation directly. It goes
    // into both sets of maps, because a setter would have kept them in step and a save may use the
    // stored ones.
    OdDbMaterialImpl::getImpl(material.get())->m_live[c.channel] = map;
    OdDbMaterialImpl::getImpl(material.get())->m_stored[c.channel] = map;
    material->setDescriptionText(u"after the maps");  // the record stays in step after the texture
    material->setMode(2);
    auto filer = OdDbMemoryDwgFiler::createObject(c.type, OdDb::vAC32, m_db.get());
    material->writeDwgFields(filer.get());
    filer->rewind();
    OdDbMaterialPtr read = OdDbMaterial::createObject();
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    const OdGiMaterialMapRecord& back = OdDbMaterialImpl::getImpl(read.get())->m_live[c.channel];
    // The source still says procedural even when the texture itself was not carried, so code that
    // uses a map must check the texture too.
    EXPECT_EQ(back.source, 2);
    EXPECT_EQ(read->mode(), 2);
    ASSERT_EQ(back.texture.isNull(), !c.kept);
    if (c.kept) {
      EXPECT_TRUE(back.texture->isEqualTo(map.texture.get()));
    }
  }
}

// The DXF codes a material writes (after the object's own groups and its subclass marker).
std::vector<int> dxfCodes(const OdDbMaterial* material, OdDb::FilerType type, int version,
                          OdDbDatabase* db) {
  auto filer = OdDbMemoryDxfFiler::createObject(type, version, db);
  material->writeDxfFields(filer.get());
  std::vector<int> codes = filer->codes();
  std::vector<int> after;
  bool ours = false;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    // The test comes before the marker is looked for, so the marker's own 100 is not in the
    // result.
    if (ours) after.push_back(codes[i]);
    // The code is compared first: std::get throws on a group whose value is not a string, and only
    // a 100 is taken to have one. codes() and groups() are walked by the same index.
    if (codes[i] == 100 &&
        std::get<OdString>(filer->groups()[i].value) == OdString(u"AcDbMaterial"))
      ours = true;
  }
  return after;
}

bool holds(const std::vector<int>& codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

TEST_F(MaterialTest, DxfGroupsLeaveDefaultsOut) {
  OdDbMaterialPtr plain = OdDbMaterial::createObject();
  plain->setName(u"Plain");
  // Only the name, and from R2007 on the diffuse source.
  EXPECT_EQ(dxfCodes(plain.get(), OdDb::kFileFiler, OdDb::vAC18, m_db.get()),
            (std::vector<int>{1}));
  EXPECT_EQ(dxfCodes(plain.get(), OdDb::kFileFiler, OdDb::vAC32, m_db.get()),
            (std::vector<int>{1, 72}));

  OdDbMaterialPtr rich = richMaterial();
  const std::vector<int> codes = dxfCodes(rich.get(), OdDb::kFileFiler, OdDb::vAC32, m_db.get());
  // The sixteen 43 groups are one 4 by 4 matrix. Only the diffuse map has a transform off the
  // identity, so no other map adds any.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 43), 16);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 74), 1);
  EXPECT_TRUE(holds(codes, 94));   // channel flags 0
  EXPECT_TRUE(holds(codes, 273));  // refraction source 1
  EXPECT_FALSE(holds(codes, 291));
  EXPECT_FALSE(holds(dxfCodes(rich.get(), OdDb::kFileFiler, OdDb::vAC18, m_db.get()), 94));
  const std::vector<int> copied = dxfCodes(rich.get(), OdDb::kCopyFiler, OdDb::vAC32, m_db.get());
  // A copy writes both tilings under the same code 74, one after the other, so only their order
  // tells u from v.
  EXPECT_EQ(std::count(copied.begin(), copied.end(), 74), 2);
  EXPECT_TRUE(holds(copied, 291));
}

// Writes the material, lets `edit` change the groups, and reads them into a new material.
template <class Edit>
OdDbMaterialPtr dxfRoundTrip(const OdDbMaterial* material, OdDb::FilerType type, int version,
                             OdDbDatabase* db, Edit edit) {
  // The edit works on the written groups in place, and the filer is rewound only afterwards, so
  // the reader starts at the first group of the changed record.
  auto filer = OdDbMemoryDxfFiler::createObject(type, version, db);
  material->writeDxfFields(filer.get());
  edit(filer->groups());
  filer->rewind();
  OdDbMaterialPtr read = OdDbMaterial::createObject();
  // This must be an EXPECT: the fatal ASSERT form returns without a value and does not compile in
  // a function that returns a pointer.
  EXPECT_EQ(read->readDxfFields(filer.get()), eOk);
  return read;
}

TEST_F(MaterialTest, DxfRoundTripPerFilerKind) {
  OdDbMaterialPtr rich = richMaterial();
  OdGiMaterialMapRecord diffuse;
  OdGiMaterialColor color;
  for (OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    // The edit does nothing here, so this is the plain round trip.
    OdDbMaterialPtr read = dxfRoundTrip(rich.get(), type, OdDb::vAC32, m_db.get(), [](auto&) {});
    read->diffuse(color, diffuse);
    EXPECT_EQ(color.color.color(), 0xC2010203u);
    EXPECT_EQ(diffuse.transform(0, 3), 7.0);
    EXPECT_EQ(diffuse.uTiling, 2);
    EXPECT_EQ(diffuse.vTiling, type == OdDb::kFileFiler ? 2 : 3);
    EXPECT_EQ(read->channelFlags(), 0);
    EXPECT_EQ(read->mode(), 1);
    EXPECT_EQ(read->luminance(), type == OdDb::kFileFiler ? 0.0 : 30.0);
  }
  // A file's second tiling group is passed over; a broken-off transform is the identity.
  OdDbMaterialPtr read =
      dxfRoundTrip(rich.get(), OdDb::kFileFiler, OdDb::vAC32, m_db.get(), [](auto& groups) {
        for (std::size_t i = 0; i < groups.size(); ++i)
          if (groups[i].code == 74) {
            // A second 74 with the value 4 goes right behind the first, as a copy would write it.
            // The loop ends at once, or it would meet the group just inserted and go on inserting.
            groups.insert(groups.begin() + std::ptrdiff_t(i) + 1, OdDbDxfGroup{74, OdInt64(4)});
            break;
          }
        for (std::size_t i = 0; i < groups.size(); ++i)
          if (groups[i].code == 43) {
            // With one of the sixteen 43 groups gone only fifteen are left. The reader must then
            // drop the whole matrix and not fill it in part.
            groups.erase(groups.begin() + std::ptrdiff_t(i));
            break;
          }
      });
  read->diffuse(color, diffuse);
  EXPECT_EQ(diffuse.uTiling, 2);
  EXPECT_EQ(diffuse.vTiling, 2);
  EXPECT_TRUE(diffuse.transform.isIdentity());
  EXPECT_EQ(diffuse.autoTransform, 1);
}

TEST_F(MaterialTest, DxfProceduralTexturesPerVersionAndFilerKind) {
  OdDbMaterialPtr material = OdDbMaterial::createObject();
  OdGiMaterialMapRecord map;
  map.source = OdGiMaterialMapRecord::kProcedural;
  map.texture = marble();
  material->setDiffuse(OdGiMaterialColor(), map);
  const std::vector<int> codes =
      dxfCodes(material.get(), OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  const auto at = std::find(codes.begin(), codes.end(), 277);
  ASSERT_NE(at, codes.end());
  // After the kind in 277 come the first colour (280, 465, 97), the second colour (281, 466, 98)
  // and the two parameters (466, 467). Code 466 occurs twice with different meanings, so a reader
  // has to go by the order and not by the code alone.
  EXPECT_EQ(std::vector<int>(at, codes.end()),
            (std::vector<int>{277, 280, 465, 97, 281, 466, 98, 466, 467}));
  // The older R2004 record has no place for a texture, so even its kind is left out.
  EXPECT_FALSE(holds(dxfCodes(material.get(), OdDb::kFileFiler, OdDb::vAC18, m_db.get()), 277));

  struct Case {
    OdDb::FilerType type;
    int channel;
  };
  for (const Case& c :
       {Case{OdDb::kFileFiler, 0}, Case{OdDb::kCopyFiler, 0}, Case{OdDb::kCopyFiler, 3}}) {
    SCOPED_TRACE(c.channel * 10 + int(c.type));
    OdDbMaterialPtr holder = OdDbMaterial::createObject();
    OdDbMaterialImpl::getImpl(holder.get())->m_live[c.channel] = map;
    OdDbMaterialImpl::getImpl(holder.get())->m_stored[c.channel] = map;
    // A value that is not part of the maps: it reads back right only if the texture's groups were
    // taken up to exactly their end.
    holder->setSelfIllumination(0.5);
    OdDbMaterialPtr read =
        dxfRoundTrip(holder.get(), c.type, OdDb::vAC32, m_db.get(), [](auto&) {});
    const OdGiMaterialMapRecord& back = OdDbMaterialImpl::getImpl(read.get())->m_live[c.channel];
    ASSERT_FALSE(back.texture.isNull());
    EXPECT_TRUE(back.texture->isEqualTo(map.texture.get()));
    EXPECT_EQ(read->selfIllumination(), 0.5);
  }

  // A generic texture through an in-memory filer: a table of an integer and a string.
  OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
  OdGiVariantPtr table = OdGiVariant::createObject();
  table->setElem(u"a", *OdGiVariant::createObject(OdInt32(5)));
  table->setElem(u"b", *OdGiVariant::createObject(OdString(u"text")));
  generic->setVariantData(table.get());
  map.texture = generic;
  material->setBump(map);
  // The material still has its marble diffuse texture, so this record holds two procedural
  // textures of different kinds, and the bump must get the generic one.
  OdDbMaterialPtr read =
      dxfRoundTrip(material.get(), OdDb::kCopyFiler, OdDb::vAC32, m_db.get(), [](auto&) {});
  OdGiMaterialMapRecord bump = read->bump();
  ASSERT_FALSE(bump.texture.isNull());
  EXPECT_TRUE(bump.texture->isEqualTo(generic.get()));
}

TEST_F(MaterialTest, HostileDxfGroupsNeverCrash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each input is a material record cut or filled with values of the wrong kind or range.
  const std::vector<std::vector<OdDbDxfGroup>> inputs = {
      {{277, OdInt64(7)}, {278, OdInt64(1)}, {462, 1.0}},  // a kind that is none
      {{277, OdInt64(0)}, {278, OdInt64(1)}},              // a colour cut short
      {{43, nan}, {43, 1.0}},                              // a transform cut short
      {{74, OdInt64(-5)}, {94, OdInt64(-1)}, {140, nan}},  // out-of-range values are kept
      {{466, 2.0}, {280, OdInt64(1)}, {465, 0.5}, {97, OdInt64(0)}},  // groups without a texture
      {{292, OdInt64(1)}, {277, OdInt64(99)}, {291, OdInt64(1)}},     // file filers skip these
  };
  // The two filer kinds accept different groups, so each input is tried with both.
  for (OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    for (const auto& groups : inputs) {
      auto filer = OdDbMemoryDxfFiler::createObject(type, OdDb::vAC32, m_db.get());
      filer->add(100, OdString(u"AcDbMaterial"));
      for (const OdDbDxfGroup& group : groups) filer->add(group.code, group.value);
      filer->rewind();
      OdDbMaterialPtr read = OdDbMaterial::createObject();
      try {
        // The material's own part is read directly, so the inputs need only the subclass marker
        // before them. Only OdError is caught; any other exception still fails the test.
        OdDbMaterialImpl::getImpl(read.get())->readDxfMaterialFields(filer.get());
      } catch (const OdError&) {
        // A clear error is fine; a crash is not.
      }
    }
  }
}

// An xrecord of `chain` under `key` in the material's extension dictionary.
OdDbObjectId addRecord(OdDbMaterial* material, const OdString& key, OdResBufPtr chain) {
  // The first record creates the extension dictionary and later ones join it.
  if (material->xdictionaryId().isNull()) material->createExtensionDictionary();
  OdDbDictionaryPtr dictionary =
      OdDbDictionary::cast(material->xdictionaryId().openObject(OdDb::kForWrite));
  OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
  xrecord->setFromRbChain(chain.get());
  // The pointers to the dictionary and the record end here, so neither is still open when the
  // fold-in erases them.
  return dictionary->setAt(key, xrecord.get());
}

OdResBufPtr chainOf(const std::vector<std::pair<int, double>>& items) {
  OdResBufPtr head, tail;
  for (const auto& [code, value] : items) {
    // The group code decides the kind of value: 140 keeps its 0.5 as a double, while 95 is rounded
    // to an integer. A colour such as 0xC2102030 (3255836720) fits a double exactly. Text cannot
    // be given this way, so callers put string items in front by hand.
    const OdDxfCode::Type kind = odDxfGroupCodeType(code);
    OdResBufPtr item = kind == OdDxfCode::kDouble
                           ? OdResBuf::newRb(code, value)
                           : OdResBuf::newRb(code, OdInt64(std::llround(value)));
    // The head is what the caller gets and the tail is where the next item goes. An empty list
    // gives a null chain.
    if (head.isNull())
      head = item;
    else
      tail->setNext(item.get());
    tail = item;
  }
  return head;
}

TEST_F(MaterialTest, ExtensionRecordsComeBackAfterARead) {
  const OdDbObjectId id = resident(u"Kept");
  OdDbMaterialPtr material = open(id, OdDb::kForWrite);
  OdResBufPtr container = OdResBuf::newRb(300, OdString(u"Container"));
  // 179 gives the map's source 2 and 277 the kind 0, which is wood. 278, 140 and 95 are its first
  // colour's source, factor and value, and 144 is the third parameter.
  container->setNext(
      chainOf({{179, 2}, {277, 0}, {278, 1}, {140, 0.5}, {95, double(0xC2102030)}, {144, 9.0}})
          .get());
  const OdDbObjectId bump = addRecord(material.get(), u"BUMP", container);
  const OdDbObjectId tile =
      addRecord(material.get(), u"DIFFUSETILE", chainOf({{270, 1}, {271, 2}}));
  const OdDbObjectId advanced =
      addRecord(material.get(), u"ADVMATERIAL", chainOf({{464, 12.0}, {293, 1}}));
  OdResBufPtr roundTrip = OdResBuf::newRb(102, OdString(u"MATERIAL"));
  // The two 149 groups are told apart by their place only: the reflectivity checked below is the
  // second one, 0.3. In the same way 94 brings the channel flags 5, right after 93.
  roundTrip->setNext(chainOf({{148, 0.1},
                              {149, 0.2},
                              {149, 0.3},
                              {93, 4},
                              {94, 5},
                              {282, 1},
                              {72, 1},
                              {77, 1},
                              {171, 1},
                              {175, 1},
                              {179, 1},
                              {273, 0}})
                         .get());
  const OdDbObjectId stored = addRecord(material.get(), u"ACAD_XREC_ROUNDTRIP", roundTrip);

  OdDbMaterialImpl::getImpl(material.get())
      ->restoreFromExtDictAfterLoad(material.get(), 0, OdDb::vAC18);
  const OdGiMaterialMapRecord map = material->bump();
  EXPECT_EQ(map.source, 2);
  // The cast gives null for another kind of texture, so the assertion checks that kind 0 became
  // wood before the fields are read.
  const auto* wood = dynamic_cast<const OdGiWoodTexture*>(map.texture.get());
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->firstColor().source, 1);
  EXPECT_EQ(wood->firstColor().factor, 0.5);
  EXPECT_EQ(wood->firstColor().color.color(), 0xC2102030u);
  EXPECT_EQ(wood->parameter3(), 9.0);
  OdGiMaterialColor color;
  OdGiMaterialMapRecord diffuse;
  material->diffuse(color, diffuse);
  EXPECT_EQ(diffuse.uTiling, 1);
  EXPECT_EQ(diffuse.vTiling, 2);
  // Reading the ADVMATERIAL record sets the flag again, so a later save writes the group once
  // more.
  EXPECT_TRUE(OdDbMaterialImpl::getImpl(material.get())->m_hasAdvanced);
  EXPECT_EQ(material->luminance(), 12.0);
  EXPECT_TRUE(material->isAnonymous());
  EXPECT_EQ(material->translucence(), 0.1);
  EXPECT_EQ(material->reflectivity(), 0.3);
  EXPECT_EQ(material->channelFlags(), 5);
  for (const OdDbObjectId& record : {bump, tile, advanced, stored}) EXPECT_TRUE(record.isErased());
  // The four records were all it held, so the emptied dictionary is erased with them.
  EXPECT_TRUE(material->xdictionaryId().isErased());
}

TEST_F(MaterialTest, RecordsThatAreNotOursStay) {
  const OdDbObjectId id = resident(u"Other");
  OdDbMaterialPtr material = open(id, OdDb::kForWrite);
  // No "Container" marker; a round-trip chain broken off after its third value.
  const OdDbObjectId foreign =
      addRecord(material.get(), u"OPACITY", OdResBuf::newRb(300, OdString(u"Other")));
  OdResBufPtr roundTrip = OdResBuf::newRb(102, OdString(u"MATERIAL"));
  // Group 1 stands where the complete chain of the test before has 93, so the reading breaks off
  // there.
  roundTrip->setNext(chainOf({{148, 0.1}, {149, 0.2}, {149, 0.3}, {1, 0}}).get());
  const OdDbObjectId broken = addRecord(material.get(), u"ACAD_XREC_ROUNDTRIP", roundTrip);
  OdDbMaterialImpl::getImpl(material.get())
      ->restoreFromExtDictAfterLoad(material.get(), 0, OdDb::vAC18);
  EXPECT_FALSE(foreign.isErased());
  EXPECT_FALSE(broken.isErased());
  // Values read before the break are kept, though the record itself stays in the dictionary
  // because it was not taken in full.
  EXPECT_EQ(material->reflectivity(), 0.3);
  double percentage = 0.0;
  OdGiMaterialMapRecord map;
  material->opacity(percentage, map);
  // The foreign record under OPACITY must not change the channel it is named after.
  EXPECT_EQ(percentage, 1.0);
}

// Everything an in-memory copy carries, from the material's own groups on, as "code value"
// lines: what "equal" means for two materials (textures compare by value there).
std::vector<std::string> copiedMaterialGroups(const OdDbMaterial* material, OdDbDatabase* db) {
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db);
  material->writeDxfFields(filer.get());
  std::vector<std::string> lines;
  bool ours = false;
  for (const OdDbDxfGroup& group : filer->groups()) {
    if (group.code == 100 && std::get<OdString>(group.value) == OdString(u"AcDbMaterial"))
      ours = true;
    if (!ours) continue;
    std::string text = std::to_string(group.code) + " ";
    // At most one of these matches, since a group holds one kind of value. A kind not listed
    // leaves only its code. Reals are written with six decimals, so a smaller difference does not
    // count.
    if (const auto* string = std::get_if<OdString>(&group.value)) text += string->toUtf8();
    if (const auto* flag = std::get_if<bool>(&group.value)) text += *flag ? "true" : "false";
    if (const auto* number = std::get_if<OdInt64>(&group.value)) text += std::to_string(*number);
    if (const auto* real = std::get_if<double>(&group.value)) text += std::to_string(*real);
    lines.push_back(text);
  }
  return lines;
}

OdSmartPtr<OdGiWoodTexture> savedWoodTexture() {
  OdSmartPtr<OdGiWoodTexture> texture = OdGiWoodTexture::createObject();
  OdGiMaterialColorRecord first, second;
  // The colours and parameters differ from those of marble(), so a texture that ended up on the
  // wrong channel is noticed.
  first.source = 1, first.factor = 0.5, first.color.setRgbBytes(90, 60, 30);
  second.source = 1, second.factor = 0.75, second.color.setRgbBytes(30, 20, 10);
  texture->setFirstColor(first);
  texture->setSecondColor(second);
  texture->setParameter1(0.5);
  texture->setParameter2(1.5);
  texture->setParameter3(2.5);
  return texture;
}

// A resident material holding everything an R2004 record cannot: a wood diffuse texture with
// two tilings, a marble bump texture, a generic specular texture, the R2007 properties and the
// advanced group.
void fillBeyondR2004(OdDbMaterial* material, OdSmartPtr<OdGiMarbleTexture> marble) {
  OdGiMaterialColor color;
  OdGiMaterialMapRecord diffuse;
  diffuse.source = OdGiMaterialMapRecord::kProcedural;
  diffuse.texture = savedWoodTexture();
  // Unequal tilings are what calls for a DIFFUSETILE record; with equal ones a single value is
  // enough.
  diffuse.uTiling = 1;
  diffuse.vTiling = 2;
  material->setDiffuse(color, diffuse);
  OdGiMaterialMapRecord bump;
  bump.source = OdGiMaterialMapRecord::kProcedural;
  bump.texture = marble;
  material->setBump(bump);
  OdSmartPtr<OdGiGenericTexture> generic = OdGiGenericTexture::createObject();
  OdGiVariantPtr table = OdGiVariant::createObject();
  table->setElem(u"a", *OdGiVariant::createObject(OdInt32(5)));
  table->setElem(u"b", *OdGiVariant::createObject(OdString(u"text")));
  generic->setVariantData(table.get());
  OdGiMaterialMapRecord specular;
  specular.source = OdGiMaterialMapRecord::kProcedural;
  specular.texture = generic;
  material->setSpecular(color, specular, 0.25);
  material->setTranslucence(0.2);
  material->setSelfIllumination(0.3);
  material->setReflectivity(0.4);
  material->setIlluminationModel(1);
  material->setChannelFlags(5);
  material->setMode(1);
  // The luminance belongs to the advanced group, so from here on the material also needs an
  // ADVMATERIAL record.
  material->setLuminance(30.0);
  material->setTwoSided(false);
  material->setGlobalIllumination(1);
}

TEST_F(MaterialTest, SavedAtR2004AndReadBackIsEqual) {
  for (OdDb::FilerType type : {OdDb::kFileFiler, OdDb::kCopyFiler}) {
    SCOPED_TRACE(int(type));
    const bool file = type == OdDb::kFileFiler;
    // Both rounds use the same drawing, so each needs keys of its own.
    const OdDbObjectId id = resident(file ? u"Saved to a file" : u"Saved to a copy");
    OdDbMaterialPtr material = open(id, OdDb::kForWrite);
    fillBeyondR2004(material.get(), marble());
    // The picture is taken before the save step, since that step changes the stored maps and adds
    // the extension dictionary.
    const std::vector<std::string> before = copiedMaterialGroups(material.get(), m_db.get());
    OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(material.get());
    const OdGiMaterialMapRecord liveBump = material->bump();

    // This has to run before the fields are written: it moves what R2004 cannot hold into
    // extension records and reduces the stored maps to what the record can hold.
    m->prepareForSaveVersion(material.get(), 0, OdDb::vAC18);
    OdDbDictionaryPtr records =
        OdDbDictionary::cast(material->xdictionaryId().openObject(OdDb::kForRead));
    ASSERT_FALSE(records.isNull());
    for (const OdChar* key :
         {u"BUMP", u"SPECULAR", u"DIFFUSETILE", u"ADVMATERIAL", u"ACAD_XREC_ROUNDTRIP"})
      EXPECT_TRUE(records->has(key)) << OdString(key).toUtf8();
    EXPECT_FALSE(records->has(u"DIFFUSE"));  // the file record carries a wood diffuse texture
    EXPECT_EQ(records->numEntries(), 5u);
    records.release();
    // The stored maps changed, the live ones did not.
    EXPECT_EQ(m->m_stored[int(OdDbMaterialChannel::kBump)].source, 1);
    EXPECT_TRUE(m->m_stored[int(OdDbMaterialChannel::kBump)].texture.isNull());
    EXPECT_EQ(m->m_stored[int(OdDbMaterialChannel::kDiffuse)].source, 1);
    EXPECT_EQ(material->bump().texture.get(), liveBump.texture.get());

    auto filer = OdDbMemoryDwgFiler::createObject(type, OdDb::vAC18, m_db.get());
    material->writeDwgFields(filer.get());
    filer->rewind();
    // Into another resident material, as a load reads a record into a fresh object.
    OdDbMaterialPtr read =
        open(resident(file ? u"Read from a file" : u"Read from a copy"), OdDb::kForWrite);
    ASSERT_EQ(read->readDwgFields(filer.get()), eOk);
    // The record carries the id of the extension dictionary, so the new material now points at the
    // very records prepared for the old one. Without this the fold-in below would find nothing.
    ASSERT_EQ(read->xdictionaryId(), material->xdictionaryId());
    EXPECT_EQ(read->translucence(), 0.0);  // no R2004 record holds it: the records do
    OdDbMaterialImpl::getImpl(read.get())->restoreFromExtDictAfterLoad(read.get(), 0, OdDb::vAC18);
    std::vector<std::string> after = copiedMaterialGroups(read.get(), m_db.get());
    ASSERT_GT(after.size(), 1u);
    EXPECT_EQ(after[1], file ? "1 Read from a file" : "1 Read from a copy");  // the key
    // The names differ because the two materials have different keys. With that one line made
    // equal, the rest has to match exactly.
    after[1] = before[1];
    EXPECT_EQ(after, before);
    // The fold-in into the new material used up the shared records, so the old material's
    // dictionary is gone as well.
    EXPECT_TRUE(material->xdictionaryId().isErased());
  }
}

TEST_F(MaterialTest, SaveRecordsPerVersion) {
  const OdDbObjectId id = resident(u"Versions");
  OdDbMaterialPtr material = open(id, OdDb::kForWrite);
  fillBeyondR2004(material.get(), marble());
  OdDbMaterialImpl* m = OdDbMaterialImpl::getImpl(material.get());
  const auto keys = [&]() {
    std::vector<std::string> names;
    // After a save step that leaves no record the dictionary may be missing or erased; both count
    // as no keys. The names are sorted, so the order of entries does not matter.
    if (material->xdictionaryId().isNullOrErased()) return names;
    OdDbDictionaryPtr records =
        OdDbDictionary::cast(material->xdictionaryId().openObject(OdDb::kForRead));
    for (const auto& [key, record] : records->entries()) names.push_back(key.toUtf8());
    std::sort(names.begin(), names.end());
    return names;
  };
  // R2018 needs no round-trip record; the bump texture's record holds the wood or marble groups.
  m->prepareForSaveVersion(material.get(), 0, OdDb::vAC32);
  EXPECT_EQ(keys(), (std::vector<std::string>{"ADVMATERIAL", "BUMP", "DIFFUSETILE", "SPECULAR"}));
  OdDbDictionaryPtr records =
      OdDbDictionary::cast(material->xdictionaryId().openObject(OdDb::kForRead));
  OdDbXrecordPtr bump = OdDbXrecord::cast(records->getAt(u"BUMP").openObject());
  // The dictionary is let go before the next save step, which has to change it.
  records.release();
  std::vector<int> codes;
  OdResBufPtr chain = bump->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    codes.push_back(item->restype());
  // After the container mark and the source comes the marble: kind 277, two colours (280, 145, 97
  // and 281, 146, 98) and the parameters 147 and 148. The reals use other codes than in the
  // material's own DXF record, so the two layouts cannot share one table.
  EXPECT_EQ(codes, (std::vector<int>{300, 179, 277, 280, 145, 97, 281, 146, 98, 147, 148}));
  EXPECT_EQ(m->m_stored[int(OdDbMaterialChannel::kDiffuse)].source, 2);  // R2007 carries it

  // Equal tilings and a cleared advanced flag take their old records away.
  OdGiMaterialColor color;
  OdGiMaterialMapRecord diffuse;
  material->diffuse(color, diffuse);
  diffuse.vTiling = diffuse.uTiling;
  material->setDiffuse(color, diffuse);
  // The flag is cleared by hand to reach the case without an advanced group. The save step must
  // then remove the record it wrote before, or a later load would bring the old values back.
  m->m_hasAdvanced = false;
  m->prepareForSaveVersion(material.get(), 0, OdDb::vAC32);
  EXPECT_EQ(keys(), (std::vector<std::string>{"BUMP", "SPECULAR"}));

  // Without round-trip saving an R2004 file keeps no R2007 properties, nor the diffuse texture.
  m_host.setSAVEROUNDTRIP(0);
  m->prepareForSaveVersion(material.get(), 0, OdDb::vAC18);
  // Turning round-trip saving off stops only the records for the R2007 properties. Those for the
  // bump and specular textures are still written.
  EXPECT_EQ(keys(), (std::vector<std::string>{"BUMP", "SPECULAR"}));
  EXPECT_EQ(m->m_stored[int(OdDbMaterialChannel::kDiffuse)].source, 1);

  // R12 has no dictionaries: every texture leaves the stored maps.
  m->prepareForSaveVersion(material.get(), 0, OdDb::vAC09);
  for (int channel = 0; channel < kOdDbMaterialChannels; ++channel)
    EXPECT_TRUE(m->m_stored[channel].texture.isNull()) << channel;
  // Even the save that strips the most touches only the stored maps, so the open drawing keeps its
  // textures.
  EXPECT_FALSE(material->bump().texture.isNull());
}

}  // namespace
