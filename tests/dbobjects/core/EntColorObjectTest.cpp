// The named colour object ("AcDbColor" in "ACAD_COLOR"): its class, its DWG and DXF fields by
// version, its round trip through the "ACAD" extended data of old files, the colour objects the
// entity makes for named colours, and a DXF drawing that holds one.
#include <string>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/core/values/OdDbColorObject.h"
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/OdDbContainers.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/styles/OdDbColor.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// The helpers build on the m_db of the base fixture: addColor makes objects that live in it, while
// colorGroups only needs an object to write out.
class EntColorObject : public DbNewDatabaseTest {
 protected:
  // A resident colour object of the colour.
  OdDbColorPtr addColor(const OdCmColor& color) {
    OdDbColorPtr object = OdDbColor::createObject();
    object->setColor(color);
    // Passing true creates the colour dictionary when the database has none yet, so the new object
    // has an owner from the first call on.
    m_db->addObjectWithOwner(object.get(), m_db->idOfColorDictionary(true));
    return object;
  }
  static OdCmColor namedColor(const OdChar* name, const OdChar* book) {
    OdCmColor color;
    // These components pack to 0xFFD800, which is 255 * 65536 + 216 * 256 + 0 = 16766976, the
    // number the DXF cases expect in group 420.
    color.assignRgb(255, 216, 0);
    color.setNames(OdString(name), OdString(book));
    return color;
  }
  // The groups after the subclass marker, as "code=value".
  static std::vector<std::string> colorGroups(const OdDbColor* object, int version) {
    // The filer gets no database here; the tests that read fields back hand it m_db.
    OdDbMemoryDxfFilerPtr filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version);
    object->writeDxfFields(filer.get());
    std::vector<std::string> out;
    bool after = false;
    for (const OdDbDxfGroup& group : filer->groups()) {
      // Tested before the marker check below, so the "AcDbColor" marker itself is not listed as
      // "100=AcDbColor" but once, as a bare "100".
      if (after) {
        std::string value;
        if (const auto* text = std::get_if<OdString>(&group.value)) value = text->toUtf8();
        if (const auto* number = std::get_if<OdInt64>(&group.value)) value = std::to_string(*number);
        out.push_back(std::to_string(group.code) + "=" + value);
      }
      if (group.code == 100) {
        const auto* text = std::get_if<OdString>(&group.value);
        // Any other subclass marker switches the collecting off again, so groups of a base class
        // stay out of the list.
        after = text && *text == OdString(u"AcDbColor");
        if (after) out.push_back("100");
      }
    }
    return out;
  }
};
}  // namespace

TEST_F(EntColorObject, ClassIsRegisteredAndEntitiesMakeColourObjectsOfIt) {
  OdRxClass* cls = OdDbColor::desc();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(utf8(cls->name()), "AcDbColor");
  EXPECT_EQ(utf8(cls->dxfName()), "DBCOLOR");
  EXPECT_EQ(utf8(cls->appName()), "ObjectDBX Classes");
  int maint = 0;
  EXPECT_EQ(cls->getClassVersion(&maint), 23);
  EXPECT_EQ(maint, 14);
  EXPECT_TRUE(cls->isDerivedFrom(OdDbObject::desc()));

  // A fresh object is by layer without names; the entity colour is always a true colour.
  OdDbColorPtr fresh = OdDbColor::createObject();
  EXPECT_TRUE(fresh->colorReference().isByLayer());
  fresh->setColor(namedColor(u"RAL 1003", u"RAL CLASSIC"));
  // The low three bytes are the components: FF, D8, 00 for 255, 216, 0. Below, palette index 1
  // comes out as FF, 00, 00 under the same top byte, so an index is resolved to its RGB value and
  // not passed on as an index.
  EXPECT_EQ(fresh->entityColor().color(), 0xC2FFD800u);
  OdCmColor aci;
  aci.setColorIndex(1);
  fresh->setColor(aci);
  EXPECT_EQ(fresh->entityColor().color(), 0xC2FF0000u);

  // A named colour given to an entity in a database lands in "ACAD_COLOR" as a colour object.
  OdDbLinePtr line = OdDbLine::createObject();
  // The line goes into the database before it gets its colour, because the colour object is to be
  // made in the dictionary of that database.
  m_db->addObjectWithOwner(line.get(), m_db->idOfModelSpaceBlock());
  line->setColor(namedColor(u"RAL 1003", u"RAL CLASSIC"));
  const OdDbObjectId colorId = line->colorId();
  ASSERT_FALSE(colorId.isNull());
  OdDbObjectPtr made = colorId.openObject();
  EXPECT_TRUE(made->isKindOf(OdDbColor::desc()));
  // The line answers both names although its colour is now held through colorId.
  EXPECT_EQ(utf8(line->color().colorName()), "RAL 1003");
  EXPECT_EQ(utf8(line->color().bookName()), "RAL CLASSIC");
}

TEST_F(EntColorObject, DxfFieldsByVersionAndColour) {
  OdCmColor index5;
  index5.setColorIndex(5);
  OdCmColor unnamedBook = namedColor(u"Sun", u"");
  struct Case {
    OdCmColor color;
    int version;
    std::vector<std::string> groups;
  };
  // Version 23 writes the marker alone, even for a named colour. From the later versions used
  // here, a plain index gives just group 62, and a true colour adds 420 with the packed RGB and
  // 430 with book and name joined by "$". An empty book is written as "UNNAMED", so "Sun" becomes
  // "UNNAMED$Sun".
  const Case cases[] = {
      {namedColor(u"RAL 1003", u"RAL CLASSIC"), 23, {"100"}},
      {index5, 33, {"100", "62=5"}},
      {namedColor(u"RAL 1003", u"RAL CLASSIC"), 33, {"100", "62=" + std::to_string(namedColor(u"x", u"").colorIndex()),
                                                      "420=16766976", "430=RAL CLASSIC$RAL 1003"}},
      {unnamedBook, 25, {"100", "62=" + std::to_string(unnamedBook.colorIndex()), "420=16766976", "430=UNNAMED$Sun"}},
  };
  for (const Case& c : cases) {
    OdDbColorPtr object = addColor(c.color);
    EXPECT_EQ(colorGroups(object.get(), c.version), c.groups) << c.version;
  }
}

TEST_F(EntColorObject, DxfAndDwgFieldsReadBackWhatWasWritten) {
  OdDbColorPtr source = addColor(namedColor(u"RAL 1003", u"RAL CLASSIC"));

  OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33, m_db.get());
  source->writeDxfFields(dxf.get());
  // The same filer is written and then read, so it has to go back to its first group in between.
  dxf->rewind();
  // The target starts with a default colour, so the equality below can only come from the groups
  // it read.
  OdDbColorPtr fromDxf = addColor(OdCmColor());
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(fromDxf->colorReference(), source->colorReference());

  // Without a 430 group the names are cleared; without any colour group it stays by layer.
  OdDbMemoryDxfFilerPtr bare = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, 33, m_db.get());
  bare->add(100, OdString(u"AcDbColor"));
  bare->add(62, OdInt64(3));
  // The object read into still holds the names from the first read; an empty name afterwards shows
  // that they were cleared, not that they were never there.
  fromDxf->readDxfFields(bare.get());
  EXPECT_EQ(fromDxf->colorReference().colorIndex(), 3);
  EXPECT_TRUE(fromDxf->colorReference().colorName().isEmpty());

  for (int version : {23, 33}) {
    OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    source->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbColorPtr fromDwg = addColor(OdCmColor());
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    if (version == 33) {
      EXPECT_EQ(fromDwg->colorReference(), source->colorReference());
    } else {  // only the index travels in AC1015
      // The source is a true colour, so the index compared here is its nearest palette entry; the
      // exact RGB value is not expected to survive.
      EXPECT_EQ(fromDwg->colorReference().colorIndex(), source->colorReference().colorIndex());
      EXPECT_TRUE(fromDwg->colorReference().colorName().isEmpty());
    }
  }
}

TEST_F(EntColorObject, OldVersionRoundTripRestoresTheColourAndKeepsOtherExtendedData) {
  const OdCmColor named = namedColor(u"RAL 1003", u"RAL CLASSIC");
  OdDbColorPtr object = addColor(named);
  // Extended data is refused for an application the database does not have registered, so the name
  // is registered before setXData.
  m_db->addRegisteredApplication(OdString(u"ACAD"));
  OdResBufPtr other = OdResBuf::newRb(1001, OdString(u"ACAD"));
  other->setNext(OdResBuf::newRb(1000, OdString(u"keep me")).get());
  object->setXData(other.get());

  auto* impl = static_cast<OdDbColorImpl*>(OdDbObjectImpl::getImpl(object.get()));
  // Each of these two calls misses one condition of the conversion, the first the format and the
  // second the version. The data must still start with "keep me", so nothing was put in front of
  // it.
  impl->convertForSaveVersion(object.get(), 1, 23);  // DXF: nothing
  impl->convertForSaveVersion(object.get(), 0, 25);  // new enough: nothing
  EXPECT_EQ(object->xdataForApplication(OdString(u"ACAD"))->next()->getString(), OdString(u"keep me"));

  impl->convertForSaveVersion(object.get(), 0, 23);
  OdResBufPtr saved = object->xdataForApplication(OdString(u"ACAD"));
  std::vector<std::string> items;
  for (const OdResBuf* item = saved.get(); item; item = item->next()) items.push_back(std::to_string(item->restype()));
  // After the application name come the tag, the palette index, the full colour value and two
  // strings. One of these strings is the earlier "keep me", so the colour name and the book name
  // travel together in the other.
  EXPECT_EQ(items, (std::vector<std::string>{"1001", "1000", "1070", "1071", "1000", "1000"}));
  EXPECT_EQ(saved->next()->getString(), OdString(u"DBColXD"));
  EXPECT_EQ(saved->next()->next()->getInt16(), 40);  // the nearest palette colour of (255,216,0)
  // The 1071 item is read as a signed number, and a value with its top bit set, such as
  // 0xC2FFD800, would come out negative; the cast makes the two comparable.
  EXPECT_EQ(OdUInt32(saved->next()->next()->next()->getInt32()), named.color());

  // As read back from that file: the colour has lost its names.
  OdCmColor asRead;
  // Index 2 differs from the saved index 40 and has no names, so the colour can only match again
  // if it is rebuilt from the extended data.
  asRead.setColorIndex(2);
  object->setColor(asRead);
  impl->composeForLoad(object.get(), 0, 23, nullptr);
  EXPECT_EQ(object->colorReference(), named);
  OdResBufPtr left = object->xdataForApplication(OdString(u"ACAD"));
  ASSERT_FALSE(left.isNull());
  // Only the application name and "keep me" may remain: loading takes its own items out again,
  // otherwise they would stay on the object as foreign data.
  ASSERT_NE(left->next(), nullptr);
  EXPECT_EQ(left->next()->getString(), OdString(u"keep me"));
  EXPECT_EQ(left->next()->next(), nullptr);
}

TEST_F(EntColorObject, DamagedRoundTripDataIsRefusedBeforeAnythingChanges) {
  OdDbColorPtr object = addColor(namedColor(u"Sun", u""));
  m_db->addRegisteredApplication(OdString(u"ACAD"));
  OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"ACAD"));
  // The second setNext hangs the 1070 item behind the tag. The tag is in lower case and must still
  // be recognised, or the chain would pass as foreign data and nothing would be thrown. It ends
  // after the index, without the colour value and the names.
  chain->setNext(OdResBuf::newRb(1000, OdString(u"dbcolxd")))->setNext(OdResBuf::newRb(1070, OdInt64(2)).get());
  object->setXData(chain.get());
  const OdCmColor before = object->colorReference();
  auto* impl = static_cast<OdDbColorImpl*>(OdDbObjectImpl::getImpl(object.get()));
  EXPECT_THROW(impl->composeForLoad(object.get(), 0, 23, nullptr), OdError_InvalidResBuf);
  // The chain has to be checked in full before the first change, so after the throw both the
  // colour and the extended data are as they were.
  EXPECT_EQ(object->colorReference(), before);
  OdResBufPtr kept = object->xdataForApplication(OdString(u"ACAD"));
  ASSERT_NE(kept->next(), nullptr);
  EXPECT_EQ(kept->next()->getString(), OdString(u"dbcolxd"));

  // Through the loaders' step the failure is an audit line, not an error of the read.
  AuditLog audit;
  // The failed call above left the damaged chain on the object, so this step meets the same
  // failure; here it returns normally and the audit counts one error.
  odDbComposeForLoad(object.get(), 0, 23, &audit);
  EXPECT_EQ(audit.numErrors(), 1);
}
