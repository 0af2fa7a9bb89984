// CANNOSCALE set while a floating viewport of the sheet is current goes to that viewport: the
// drawing's own scale stays. The corpus drawing's sheet was left with its floating viewport
// current.
#include <gtest/gtest.h>
#include <string>
#include "DbDump.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "tests/support/Corpus.h"

namespace {

// Makes a sheet current, sets the annotation scale while one of its floating viewports is current,
// and checks that only the viewport takes it. Scales are compared by name, and an object that is
// no annotation scale, or none at all, gives an empty name. The drawing's scale has to be noted
// before the change, and the viewport is opened after it.
OdString nameOf(const OdRxObjectPtr& scale) {
  const auto* annotation = dynamic_cast<const OdDbAnnotationScale*>(scale.get());
  return annotation ? annotation->name() : OdString();
}

TEST(CannoscaleFloatingViewport, TheScaleGoesToTheCurrentViewportNotTheDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  kxdump::ReadResult read =
      kxdump::readFile(kernel, kxtest::corpusDrawing("2004/material.dxf").string());
  ASSERT_FALSE(read.db.isNull()) << read.normalError;
  OdDbDatabase* db = read.db.get();
  odDbLayoutManager()->setCurrentLayout(db, u"Layout1");
  // TILEMODE must be off, which means that a sheet and not model space is current.
  ASSERT_FALSE(db->getTILEMODE());
  OdDbObjectPtr layoutObject =
      odDbLayoutManager()->findLayoutNamed(db, u"Layout1").openObject(OdDb::kForRead);
  const auto* layout = dynamic_cast<const OdDbLayout*>(layoutObject.get());
  ASSERT_NE(layout, nullptr);
  const OdDbObjectId current = layout->currentViewportId();
  // The overall viewport is the sheet itself; if it were current, there would be no floating
  // viewport to take the scale.
  ASSERT_TRUE(current.differentTarget(layout->overallViewportId()))
      << "the sheet was left with paper space itself current";
  // Lets go of the layout before the scale is changed, so it is not held open during the change.
  layoutObject.release();

  const OdString modelScale = nameOf(db->modelAnnotationScale());
  OdDbAnnotationScalePtr wanted = odDbAnnotationScales(db)->getScale(u"1:2");
  ASSERT_FALSE(wanted.isNull());
  // If the drawing already had this scale, finding it unchanged later would prove nothing.
  ASSERT_NE(modelScale, u"1:2");
  db->setCANNOSCALE(wanted.get());
  EXPECT_EQ(nameOf(db->modelAnnotationScale()), modelScale);
  OdDbObjectPtr viewportObject = current.openObject(OdDb::kForRead);
  const auto* viewport = dynamic_cast<const OdDbViewport*>(viewportObject.get());
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(nameOf(viewport->annotationScale()), u"1:2");
}

}  // namespace
