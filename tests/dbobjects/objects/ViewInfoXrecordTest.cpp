// The view information xrecord of a view-like object, the object it links to, and the
// annotation scale an xrecord of its extension dictionary names (or the one it falls back to).
#include "../annotation/AnnotationTestSupport.h"
#include "db/annotation/OdDbScale.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/views/OdDbAnnotationScaleXrecord.h"
#include "db/objects/views/OdDbViewInfoXrecord.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/viewports/OdDbViewTable.h"

namespace {

class ViewInfoXrecordTest : public AnnotationDrawingTest {
 protected:
  OdDbViewTableRecordPtr addView(const OdString& name) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    OdDbObjectPtr table = m_db->idOfViewTable().openObject(OdDb::kForWrite);
    OdDbViewTable::cast(table.get())->add(view.get());
    return view;
  }
  // An xrecord of `items` under `key` in the object's extension dictionary.
  static void keep(OdDbObject* object, const OdString& key, const std::vector<OdResBufPtr>& items) {
    if (object->xdictionaryId().isNullOrErased()) object->createExtensionDictionary();
    OdDbDictionaryPtr xdict(object->xdictionaryId().openObject(OdDb::kForWrite));
    OdDbXrecordPtr xrecord = OdDbXrecord::createObject();
    xdict->setAt(key, xrecord.get());
    for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
    xrecord->setFromRbChain(items.empty() ? nullptr : items.front().get());
  }
  OdDbObjectId scaleListEntry(const OdString& name) {
    OdDbDictionaryPtr list(m_db->idOfScaleListDictionary(true).openObject());
    for (const auto& [key, id] : list->entries()) {
      OdDbObjectPtr entry = id.openObject();
      if (OdDbScale* scale = OdDbScale::cast(entry.get()).get();
          scale && scale->scaleName() == name)
        return id;
    }
    return OdDbObjectId();
  }
  static OdString nameOf(const OdDbAnnotationScalePtr& scale) {
    return scale.isNull() ? OdString(u"(none)") : scale->name();
  }
};

TEST_F(ViewInfoXrecordTest, MadeWithFourFalseFlagsAndFoundAgain) {
  OdDbViewTableRecordPtr view = addView(u"Front");
  EXPECT_TRUE(odGetViewInfoXrecord(view.get(), false).isNull());
  EXPECT_TRUE(view->xdictionaryId().isNull());  // asking without creating makes nothing

  OdDbXrecordPtr made = odGetViewInfoXrecord(view.get(), true);
  ASSERT_FALSE(made.isNull());
  std::vector<std::pair<int, OdInt64>> items;
  OdResBufPtr chain = made->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    items.emplace_back(item->restype(), item->getInt64());
  EXPECT_EQ(items, (std::vector<std::pair<int, OdInt64>>{{290, 0}, {292, 0}, {293, 0}, {294, 0}}));
  EXPECT_EQ(odGetViewInfoXrecord(view.get(), false)->selfId(), made->selfId());
  EXPECT_EQ(odGetViewInfoXrecord(view.get(), true)->selfId(), made->selfId());

  // Outside a database there is nowhere to keep it.
  OdDbViewTableRecordPtr loose = OdDbViewTableRecord::createObject();
  EXPECT_TRUE(odGetViewInfoXrecord(loose.get(), true).isNull());
  EXPECT_TRUE(odViewInfoLinkedId(loose.get()).isNull());
}

TEST_F(ViewInfoXrecordTest, TheLinkedIdIsTheFirst330BeforeThe293) {
  const OdDbObjectId first = addView(u"First")->selfId();
  const OdDbObjectId second = addView(u"Second")->selfId();
  struct Case {
    std::vector<int> codes;  // 330 items link to the first view, then the second
    bool linksFirst, linksNone;
  };
  int views = 0;
  for (const Case& c :
       {Case{{290, 330, 292, 330, 293}, true, false}, Case{{290, 292, 293, 330, 294}, false, true},
        Case{{290, 292, 294}, false, true}}) {
    OdDbViewTableRecordPtr view = addView(("View " + std::to_string(views++)).c_str());
    std::vector<OdResBufPtr> items;
    int links = 0;
    for (const int code : c.codes)
      items.push_back(code == 330 ? OdResBuf::newRb(330, links++ == 0 ? first : second)
                                  : OdResBuf::newRb(code, OdInt64(0)));
    keep(view.get(), u"ADSK_XREC_VTRVIEWINFO", items);
    const OdDbObjectId linked = odViewInfoLinkedId(view.get());
    if (c.linksNone)
      EXPECT_TRUE(linked.isNull());
    else
      EXPECT_EQ(linked, c.linksFirst ? first : second);
  }
}

TEST_F(ViewInfoXrecordTest, AnnotationScaleNamedOrFallenBackTo) {
  OdDbViewTableRecordPtr view = addView(u"Scaled");
  const OdString key = u"ASDK_XREC_ANNOTATION_SCALE_INFO";
  // Nothing named: the scale list's first unit scale, "1:1" in a new drawing.
  EXPECT_EQ(nameOf(odAnnotationScaleFromXrecord(view.get(), key)), OdString(u"1:1"));
  ASSERT_FALSE(scaleListEntry(u"1:50").isNull());
  ASSERT_FALSE(scaleListEntry(u"1:2").isNull());
  // The last 340 that reaches a scale-list record wins; one that reaches another object does not.
  keep(view.get(), key,
       std::vector<OdResBufPtr>{
           OdResBuf::newRb(90, OdInt64(1)), OdResBuf::newRb(340, scaleListEntry(u"1:2")),
           OdResBuf::newRb(340, scaleListEntry(u"1:50")), OdResBuf::newRb(340, view->selfId())});
  EXPECT_EQ(nameOf(odAnnotationScaleFromXrecord(view.get(), key)), OdString(u"1:50"));
  // Another xrecord name names nothing.
  EXPECT_EQ(nameOf(odAnnotationScaleFromXrecord(view.get(), u"OTHER")), OdString(u"1:1"));
  // The unit scale is the one the scale list marks, whatever its name.
  const auto markUnit = [&](const OdString& name, bool unit) {
    OdDbObjectPtr object = scaleListEntry(name).openObject(OdDb::kForWrite);
    OdDbScale* scale = OdDbScale::cast(object.get()).get();
    scale->set(name, scale->paperUnits(), scale->drawingUnits(), unit);
  };
  markUnit(u"1:1", false);
  markUnit(u"1:2", true);
  EXPECT_EQ(nameOf(odAnnotationScaleFromXrecord(view.get(), u"OTHER")), OdString(u"1:2"));
  OdDbViewTableRecordPtr loose = OdDbViewTableRecord::createObject();
  EXPECT_TRUE(odAnnotationScaleFromXrecord(loose.get(), key).isNull());
}

}  // namespace
