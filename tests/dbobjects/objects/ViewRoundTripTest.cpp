// A named view saved for an older file version: what the version has no field for travels in
// the "ACAD_XREC_ROUNDTRIP" xrecord and comes back after a read, the xrecord then gone.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/objects/render/OdDbSun.h"
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"
#include "tests/dbobjects/core/DbDatabaseTestSupport.h"

namespace {

class ViewRoundTripTest : public DbNewDatabaseTest {
 protected:
  OdDbViewTableRecordPtr addView(const OdString& name) {
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setName(name);
    OdDbObjectPtr table = m_db->idOfViewTable().openObject(OdDb::kForWrite);
    OdDbSymbolTable::cast(table.get())->add(view.get());
    return view;
  }
  // A resident object to stand for a background or a visual style.
  OdDbObjectId anyObject(const OdString& key) {
    OdDbObjectPtr named = m_db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite);
    return OdDbDictionary::cast(named.get())->setAt(key, OdDbDictionary::createObject().get());
  }
  static std::vector<std::string> entryNames(const OdDbObject* view) {
    std::vector<std::string> names;
    const OdResBufPtr items = OdDbRoundTrip::readItems(view);
    for (const OdResBuf* item = items.get(); item; item = item->next())
      if (item->restype() == 102) names.push_back(item->getString().toUtf8());
    return names;
  }
  static OdDbViewTableRecordImpl* impl(OdDbObject* view) {
    return OdDbViewTableRecordImpl::getImpl(view);
  }
};

TEST_F(ViewRoundTripTest, AnR14SaveKeepsTheNewerFieldsAndAReadBringsThemBack) {
  OdDbViewTableRecordPtr view = addView(u"Kept");
  const OdDbObjectId background = anyObject(u"BG");
  const OdDbObjectId style = anyObject(u"VS");
  view->setBackground(background);
  view->setVisualStyle(style);
  view->setIsCameraPlottable(true);
  view->setUcs(OdGePoint3d(1, 2, 3), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis);
  view->setElevation(4.5);
  view->setRenderMode(3);
  OdDbSunPtr sun = OdDbSun::createObject();
  const OdDbObjectId sunId = view->attachSunObject(sun.get());
  sun.release();

  impl(view.get())->convertForSave(view.get(), 0, OdDb::vAC14);
  EXPECT_EQ(entryNames(view.get()),
            (std::vector<std::string>{"CAMERAPLOTTABLE", "BACKGROUND", "VISUALSTYLE", "SUNID",
                                      "UCS", "VIEW"}));
  const OdDbObjectId xrecord = OdDbRoundTrip::xrecordId(view.get());
  EXPECT_EQ(sunId.openObject(OdDb::kForRead)->owningObjectId(), xrecord)
      << "the older file keeps the sun in the xrecord";

  // What an R14 file read gives before the conversion: none of those fields.
  OdDbViewTableRecordImpl* fields = impl(view.get());
  fields->m_backgroundId = fields->m_visualStyleId = fields->m_sunId = OdDbObjectId();
  fields->m_cameraPlottable = fields->m_ucsSaved = false;
  fields->m_ucsOrigin = OdGePoint3d();
  fields->m_ucsXAxis = OdGeVector3d::kXAxis;
  fields->m_ucsYAxis = OdGeVector3d::kYAxis;
  fields->m_elevation = 0.0;
  fields->m_renderMode = 0;
  fields->restoreFromExtDictAfterLoad(view.get(), 0, OdDb::vAC14);

  EXPECT_EQ(view->background(), background);
  EXPECT_EQ(view->visualStyle(), style);
  EXPECT_EQ(view->sunObjectId(), sunId);
  EXPECT_EQ(sunId.openObject(OdDb::kForRead)->owningObjectId(), view->selfId());
  EXPECT_TRUE(view->isCameraPlottable());
  EXPECT_TRUE(view->isUcsAssociatedToView());
  OdGePoint3d origin;
  OdGeVector3d x, y;
  view->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(x, OdGeVector3d::kYAxis);
  EXPECT_EQ(y, -OdGeVector3d::kXAxis);
  EXPECT_EQ(view->elevation(), 4.5);
  EXPECT_EQ(view->renderMode(), 3);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(view.get()).isNull()) << "the emptied xrecord goes";
  EXPECT_TRUE(view->xdictionaryId().isNullOrErased()) << "and the emptied dictionary";
}

TEST_F(ViewRoundTripTest, TheLoadsClosingStepBringsTheFieldsBackIntoAClosedRecord) {
  OdDbViewTableRecordPtr view = addView(u"Closed");
  const OdDbObjectId background = anyObject(u"BG");
  view->setBackground(background);
  impl(view.get())->convertForSave(view.get(), 0, OdDb::vAC14);
  impl(view.get())->m_backgroundId = OdDbObjectId();
  const OdDbObjectId id = view->selfId();
  view.release();  // as a read leaves it: resident and closed

  odDbConvertExtDictsAfterLoad(m_db.get(), 0, OdDb::vAC14);
  view = id.openObject(OdDb::kForRead);
  EXPECT_EQ(view->background(), background);
  EXPECT_TRUE(view->xdictionaryId().isNullOrErased()) << "the emptied dictionary goes";
}

TEST_F(ViewRoundTripTest, WhatTheSaveWritesDependsOnTheVersionAndTheSwitch) {
  OdDbViewTableRecordPtr view = addView(u"Versions");
  view->setBackground(anyObject(u"BG"));
  impl(view.get())->convertForSave(view.get(), 0, OdDb::vAC21);
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(view.get()).isNull()) << "R2007 keeps every field";
  impl(view.get())->convertForSave(view.get(), 0, OdDb::vAC18);
  EXPECT_EQ(entryNames(view.get()), (std::vector<std::string>{"CAMERAPLOTTABLE", "BACKGROUND"}))
      << "R2004 keeps the UCS and render mode itself";
}

TEST_F(ViewRoundTripTest, ABrokenUcsEntryKeepsWhatWasReadAndUnknownItemsStay) {
  OdDbViewTableRecordPtr view = addView(u"Broken");
  OdResBufPtr items;
  for (const OdResBufPtr& item :
       {OdResBuf::newRb(102, OdString(u"UCS")), OdResBuf::newRb(72, OdInt64(1)),
        OdResBuf::newRb(10, OdGePoint3d(5, 6, 7)), OdResBuf::newRb(146, 2.0),
        OdResBuf::newRb(102, OdString(u"OTHERAPP")), OdResBuf::newRb(70, OdInt64(9)),
        OdResBuf::newRb(102, OdString(u"VIEW")), OdResBuf::newRb(281, OdInt64(2))})
    OdDbRoundTrip::append(items, item);
  OdDbRoundTrip::appendItems(view.get(), items.get());
  impl(view.get())->restoreFromExtDictAfterLoad(view.get(), 0, OdDb::vAC14);

  EXPECT_TRUE(view->isUcsAssociatedToView());
  OdGePoint3d origin;
  OdGeVector3d x, y;
  view->getUcs(origin, x, y);
  EXPECT_EQ(origin, OdGePoint3d(5, 6, 7));
  EXPECT_EQ(view->elevation(), 0.0) << "the entry broke before its elevation";
  EXPECT_EQ(view->renderMode(), 2);
  const OdResBufPtr left = OdDbRoundTrip::readItems(view.get());
  std::vector<int> codes;
  for (const OdResBuf* item = left.get(); item; item = item->next())
    codes.push_back(item->restype());
  EXPECT_EQ(codes, (std::vector<int>{146, 102, 70})) << "what was not taken stays in the record";
}

}  // namespace
