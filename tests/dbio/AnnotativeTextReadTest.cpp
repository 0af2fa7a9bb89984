// Annotative text read from a drawing: its filed per-scale records become its records in
// memory, and it shows the size and place of the current annotation scale.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "DbDump.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/annotation/text/OdDbTextContextRecords.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// The drawing the golden picture test converts as well (tests/app/data).
std::string annotativeDrawing() {
  return (std::filesystem::path(KX_TEST_DATA_DIR) / ".." / ".." / "app" / "data" /
          "annotative_text.dxf")
      .string();
}

OdDbTextPtr openText(OdDbDatabase* db, OdUInt64 handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForRead);
  return OdDbText::cast(object.get());
}

TEST(AnnotativeTextRead, TextTakesItsFiledRecordsAndShowsTheCurrentScale) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbDatabase* db = read.db.get();
  OdDbAnnotationScalePtr current = OdDbAnnotationScale::cast(db->modelAnnotationScale().get());
  ASSERT_TRUE(current);
  EXPECT_EQ(current->name().toUtf8(), "1:2");

  OdDbTextPtr scaled = openText(db, 0x100);
  ASSERT_TRUE(scaled);
  // Shown at 1:2: twice the stored height; storing a height there stores half of it.
  EXPECT_DOUBLE_EQ(scaled->fetchHeight(), 5.0);
  auto* impl = static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(scaled.get()));
  ASSERT_TRUE(impl->isAnnotative(scaled.get()));
  const auto* record =
      dynamic_cast<const OdDbTextObjectContextData*>(impl->currentScaleContextData());
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->fetchIsDefault());
  EXPECT_EQ(record->position(), OdGePoint2d(0, 10));
  EXPECT_NEAR(record->rotation(), 0.2617993877991494, 1e-12);
  // Its 1:1 record is the default one and holds the text's own place.
  const OdDbContextDataSet::Contexts* all =
      impl->contextDataSet()->collection(kOdDbAnnotationScalesCollection);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->size(), 2u);

  // A text that is not annotative keeps its height.
  OdDbTextPtr plain = openText(db, 0x110);
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->fetchHeight(), 2.5);
  // Without a record of the current scale the text shows its own height.
  OdDbTextPtr only = openText(db, 0x120);
  ASSERT_TRUE(only);
  EXPECT_DOUBLE_EQ(only->fetchHeight(), 2.5);
}

TEST(AnnotativeTextRead, RecordsKeepTheirFieldsThroughDxf) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readFile(kernel, annotativeDrawing());
  ASSERT_TRUE(read.db) << read.recoverError;
  OdDbObjectPtr object = read.db->getOdDbObjectId(OdDbHandle(0x105)).openObject(OdDb::kForRead);
  OdDbTextContextRecordPtr record = OdDbTextContextRecord::cast(object.get());
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->fetchIsDefault());
  EXPECT_EQ(record->scaleId(), read.db->getOdDbObjectId(OdDbHandle(0x42)));
  EXPECT_EQ(record->recordVersion(), 4);
}

// Damaged records leave the text at its own values: a record without its scale (no group 340
// after its second marker), and a manager entry that is no dictionary.
TEST(AnnotativeTextRead, DamagedRecordsLeaveTheTextAsItIs) {
  std::ifstream in(annotativeDrawing(), std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string original = whole.str();
  struct Case {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"record without scale", "AcDbAnnotScaleObjectContextData\n340\n42\n",
       "AcDbAnnotScaleObjectContextData\n"},
      {"manager not a dictionary", "AcDbContextDataManager\n350\n102\n",
       "AcDbContextDataManager\n350\n41\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = original;
    const std::size_t at = bytes.find(c.from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, c.from.size(), c.to);
    kxdump::Kernel kernel;
    kxdump::ReadResult read = kxdump::readBytes(kernel, bytes);
    ASSERT_TRUE(read.db) << read.recoverError;
    OdDbTextPtr scaled = openText(read.db.get(), 0x100);
    ASSERT_TRUE(scaled);
    EXPECT_DOUBLE_EQ(scaled->fetchHeight(), 2.5);
  }
}

}  // namespace
