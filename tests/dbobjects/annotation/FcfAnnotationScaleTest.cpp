// DIMTXT of an annotative tolerance frame is a size on paper: at an annotation scale other than
// 1:1 the frame is laid out that many drawing units per paper unit larger, whatever DIMSCALE
// holds (an annotative style keeps DIMSCALE 0), also at the frame's own (default) scale.
#include <algorithm>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

namespace {

using FcfAnnotationScale = AnnotationDrawingTest;

// The frame's DIMTXT and DIMSCALE as its own overrides.
void overrideTextSize(OdDbFcf* frame, double dimtxt, double dimscale) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(u"ACAD"));
  OdResBufPtr last = head;
  const auto add = [&last](const OdResBufPtr& next) {
    last->setNext(next.get());
    last = next;
  };
  add(OdResBuf::newRb(1000, OdString(u"DSTYLE")));
  add(OdResBuf::newRb(1002, OdString(u"{")));
  add(OdResBuf::newRb(1070, OdInt64(140)));
  add(OdResBuf::newRb(1040, dimtxt));
  add(OdResBuf::newRb(1070, OdInt64(40)));
  add(OdResBuf::newRb(1040, dimscale));
  add(OdResBuf::newRb(1002, OdString(u"}")));
  frame->setXData(head.get());
}

double frameHeight(const OdDbFcf* frame) {
  std::vector<OdGePoint3d> corners;
  frame->boxCorners(nullptr, corners);
  double low = corners.at(0).y, high = low;
  for (const OdGePoint3d& corner : corners) {
    low = std::min(low, corner.y);
    high = std::max(high, corner.y);
  }
  return high - low;
}

TEST_F(FcfAnnotationScale, TextSizeIsOnPaperAtEveryScale) {
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(m_db.get());
  OdDbAnnotationScalePtr unit = scales->getScale(u"1:1"), fifty = scales->getScale(u"1:50");
  ASSERT_FALSE(fifty.isNull());
  // A plain frame at DIMSCALE 50 sets the size the annotative one must have at 1:50.
  OdDbFcfPtr plain = OdDbFcf::createObject();
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  model->appendOdDbEntity(plain.get());
  plain->setText(u"{\\Fgdt;c}%%v0.1");
  overrideTextSize(plain.get(), 2.5, 50.0);
  const double atFifty = frameHeight(plain.get());
  ASSERT_GT(atFifty, 100.0);

  struct Case {
    double dimscale;
    OdDbAnnotationScale* shown;
    double height;
  };
  for (const Case& c : {Case{0.0, fifty.get(), atFifty}, Case{1.0, fifty.get(), atFifty},
                        Case{50.0, fifty.get(), atFifty}, Case{0.0, unit.get(), atFifty / 50}}) {
    SCOPED_TRACE(testing::Message() << "DIMSCALE " << c.dimscale << ", " << c.height);
    OdDbFcfPtr frame = OdDbFcf::createObject();
    model->appendOdDbEntity(frame.get());
    frame->setText(u"{\\Fgdt;c}%%v0.1");
    overrideTextSize(frame.get(), 2.5, c.dimscale);
    odSetAnnotativeXData(frame.get(), OdString(u"AcadAnnotative"));
    auto* impl = OdDbFcfImpl::getImpl(frame.get());
    OdDbFcfObjectContextDataPtr own = OdRxObjectImpl<OdDbFcfObjectContextData>::createObject();
    own->storeIsDefault(true);
    own->setScale(fifty.get());
    own->direction = OdGeVector3d::kXAxis;
    OdDbFcfObjectContextDataPtr other = OdRxObjectImpl<OdDbFcfObjectContextData>::createObject();
    other->setScale(unit.get());
    other->direction = OdGeVector3d::kXAxis;
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());

    m_db->setCANNOSCALE(c.shown);
    EXPECT_NEAR(frameHeight(frame.get()), c.height, 1e-6);
  }
}

}  // namespace
