// After a drawing is read, its scale list fills the annotation scale collections.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "DbDump.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/OdDbScale.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/Corpus.h"

namespace {

// A null collection gives an empty list. Names keep the collection's order, so comparing two lists
// also detects a reordering.
std::vector<std::string> scaleNames(const OdDbAnnotationScaleCollectionPtr& collection) {
  std::vector<std::string> names;
  for (std::size_t i = 0; collection && i < collection->size(); ++i) names.push_back(collection->scaleAt(i)->name().toUtf8());
  return names;
}

TEST(CoreScaleListLoad, ALoadedDrawingGetsOneContextPerScaleOfItsList) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  const std::string path = (kxtest::corpusDrawingsDir() / "sample_2018.dxf").string();
  kxdump::ReadResult read = kxdump::readFile(kernel, path);
  ASSERT_TRUE(read.db);
  // Held across the second fixup call below, so the last check looks at the very collection the
  // read filled.
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(read.db.get());
  const std::vector<std::string> names = scaleNames(scales);
  // The file's seventeen scales, not the default list of a new drawing.
  EXPECT_EQ(names.size(), 17u);
  EXPECT_NE(std::find(names.begin(), names.end(), "1:50"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "1/4\" = 1'-0\""), names.end());
  OdDbAnnotationScalePtr current = OdDbAnnotationScale::cast(read.db->modelAnnotationScale().get());
  ASSERT_TRUE(current);
  EXPECT_EQ(current->name().toUtf8(), "1:1");

  // Once built, the collections are left alone.
  odScaleListLoadFixup(read.db.get());
  // Compares count, order and names: a second fill that appended the list again would give 34
  // names instead of 17.
  EXPECT_EQ(scaleNames(scales), names);
}

TEST(CoreScaleListLoad, ScaleRecordsRoundTripAndOnlyDwgMarksThemTemporary) {
  kxdump::Kernel kernel;
  OdDbScalePtr scale = OdDbScale::createObject();
  // One paper unit stands for 50 drawing units, hence the ratio 1 / 50 = 0.02.
  scale->set(u"1:50", 1.0, 50.0, false);
  EXPECT_DOUBLE_EQ(scale->ratio(), 0.02);

  // A temporary record as a file holds it: the object part, then flag word 1.
  OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  // The qualified call bypasses the override and writes the base part only. The scale's own fields
  // follow by hand in the order readDwgFields takes them: flag word, name, paper units, drawing
  // units, bool. A plain call would write the scale's own fields too, with flag word 0.
  scale->OdDbObject::writeDwgFields(dwg.get());
  dwg->wrInt16(1);
  dwg->wrString(u"tmp");
  dwg->wrDouble(2.0);
  dwg->wrDouble(1.0);
  dwg->wrBool(false);
  // Writing leaves the filer at its end; without the rewind the read would not start at the first
  // field.
  dwg->rewind();
  OdDbScalePtr fromDwg = OdDbScale::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  EXPECT_TRUE(fromDwg->isTemporary());
  EXPECT_EQ(fromDwg->scaleName().toUtf8(), "tmp");
  // Written back, the flag word is 0.
  OdDbMemoryDwgFilerPtr out = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  // The source object is still temporary here, so a 0 in the stream comes from the writer and not
  // from the object's state.
  fromDwg->writeDwgFields(out.get());
  out->rewind();
  OdDbScalePtr again = OdDbScale::createObject();
  ASSERT_EQ(again->readDwgFields(out.get()), eOk);
  EXPECT_FALSE(again->isTemporary());
  // The value after the flag word and name still matches, which shows that writer and reader agree
  // on the layout.
  EXPECT_EQ(again->paperUnits(), 2.0);

  // The DXF pass starts from the original 1:50 scale, which was never temporary, and reads into a
  // new object so that no value can be left over from the DWG pass.
  OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21);
  scale->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbScalePtr fromDxf = OdDbScale::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(fromDxf->scaleName().toUtf8(), "1:50");
  EXPECT_EQ(fromDxf->drawingUnits(), 50.0);
  EXPECT_FALSE(fromDxf->isTemporary());
}

}  // namespace
