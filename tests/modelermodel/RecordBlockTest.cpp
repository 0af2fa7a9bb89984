// A model read from SAT text makes its records end to end in one block, sized from the records'
// names: every record of the kind table fits the size its row gives, a read model's records all
// lie in its block, and records merged into another model live on after their first model.
#include <gtest/gtest.h>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "modeler/model/records/AcisRecordFactory.h"
#include "modeler/model/stream/AcisAsmHeader.h"
#include "modeler/model/topology/AcisFile.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

std::string boxText(double side) {
  File file;
  file.buildBox(side, side * 0.75, side * 0.5);
  return writeModel(file, kTypeWordSat | 700);
}

// Every record, the header record among them, whether the data holds one or the reader adds
// it first.
void expectAllInBlock(const File& model) {
  ASSERT_NE(dynamic_cast<const Attrib_Unknown_AsmHeader*>(model.recordAt(0)), nullptr);
  for (int i = 0; i < model.recordCount(); ++i)
    EXPECT_TRUE(model.recordAt(i)->inRecordBlock()) << i;
}

// A block of a row's size holds one record of its kind and no second: a row that gave too
// few bytes would put the first on the heap, one that gave twice the bytes or more the second
// in the block.
TEST(RecordBlock, EveryKindFitsTheSizeItsRowGives) {
  for (std::size_t i = 0; i < kRecordKindCount; ++i) {
    const std::string name = kRecordKinds[i].name;
    SCOPED_TRACE(name);
    EXPECT_EQ(findRecordSize(name), kRecordKinds[i].size);
    File file;
    file.reserveRecordBlock(kRecordKinds[i].size);
    ENTITY* first = kRecordKinds[i].create(&file, name);
    ENTITY* second = kRecordKinds[i].create(&file, name);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->inRecordBlock());
    EXPECT_FALSE(second->inRecordBlock());
  }
  EXPECT_EQ(findRecordSize("no-such-record"), 0u);
}

TEST(RecordBlock, EveryKindIsFoundByItsOwnNameAndNoOther) {
  // Names are looked up by their length and a few letters first: a name differing from a kind's
  // in any one letter, or a letter longer or shorter, names nothing unless it is a kind itself.
  std::set<std::string> names;
  for (std::size_t i = 0; i < kRecordKindCount; ++i) names.insert(kRecordKinds[i].name);
  for (std::size_t i = 0; i < kRecordKindCount; ++i) {
    const std::string name = kRecordKinds[i].name;
    EXPECT_EQ(findRecordCreator(name), kRecordKinds[i].create) << name;
    std::vector<std::string> near = {name + "s", name.substr(0, name.size() - 1), ""};
    for (std::size_t at = 0; at < name.size(); ++at) {
      std::string changed = name;
      changed[at] = changed[at] == 'q' ? 'z' : 'q';
      near.push_back(changed);
    }
    for (const std::string& other : near)
      if (!names.count(other)) {
        EXPECT_EQ(findRecordCreator(other), nullptr) << other;
        EXPECT_EQ(findRecordSize(other), 0u) << other;
      }
  }
}

// Every record of a SAT box, numbered or not, in any letter case of its names, with a header
// record or without, lies in the block (so do a primitive's, which is made from SAT text); the
// records of SAB data are on the heap.
TEST(RecordBlock, ASatModelsRecordsLieInItsBlock) {
  const std::string text = boxText(10.0);
  std::string capitals = text;
  for (const char* name : {"face ", "coedge ", "plane-surface "}) {
    const std::string lower = name;
    std::string upper = lower;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t at = capitals.find(lower); at != std::string::npos;
         at = capitals.find(lower, at + 1))
      capitals.replace(at, lower.size(), upper);
  }
  File built;
  built.buildBox(10.0, 7.5, 5.0);
  const std::string numbered = writeModel(built, kTypeWordSat | 700 | kTypeWordRecordNumbers);
  const std::string withHeader = writeModel(built, kTypeWordSat | 21800);
  ASSERT_NE(withHeader.find("asmheader"), std::string::npos);
  for (const std::string* sat :
       std::vector<const std::string*>{&text, &capitals, &numbered, &withHeader}) {
    auto model = readModel(*sat);
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->recordCount(), 80);
    expectAllInBlock(*model);
    if (sat != &numbered) {
      EXPECT_EQ(writeModel(*model, kTypeWordSat | (sat == &withHeader ? 21800 : 700)), *sat);
    }
  }
  expectAllInBlock(built);
  auto sab = readModel(writeModel(built, kTypeWordSab | 700));
  ASSERT_NE(sab, nullptr);
  for (int i = 0; i < sab->recordCount(); ++i) EXPECT_FALSE(sab->recordAt(i)->inRecordBlock());
}

// A read model's table holds its records by their place in the block until the table first
// changes: a record made after the read then takes the next slot, every record read keeps its
// slot and links, and the model writes as before once the new record is taken out again.
TEST(RecordBlock, TheTableChangesFirstAfterTheReadWithEveryRecordInItsSlot) {
  const std::string text = boxText(10.0);
  auto model = readModel(text);
  ASSERT_NE(model, nullptr);
  std::vector<ENTITY*> read;
  for (int slot = 0; slot < model->recordCount(); ++slot) read.push_back(model->recordInSlot(slot));
  Face* face = model->firstBody()->lump()->shell()->face();
  Point* made = model->create<Point>(OdGePoint3d(1, 2, 3));
  ASSERT_EQ(model->recordCount(), int(read.size()) + 1);
  EXPECT_EQ(made->slot(), int(read.size()));
  for (std::size_t slot = 0; slot < read.size(); ++slot) {
    EXPECT_EQ(model->recordInSlot(int(slot)), read[slot]) << slot;
    EXPECT_EQ(read[slot]->slot(), int(slot));
  }
  EXPECT_EQ(model->firstBody()->lump()->shell()->face(), face);
  EXPECT_THROW(model->recordInSlot(int(read.size()) + 1), ABException);
  model->destroyRecord(made);
  EXPECT_EQ(writeModel(*model, kTypeWordSat | 700), text);
}

// A block too large for the table's 2-byte steps (more than 512 KiB of records) keeps its
// table of pointers: every record is still found in its slot, the last ones too.
TEST(RecordBlock, AModelBeyondTheStepsReachFindsEveryRecord) {
  std::string records = "body $-1 -1 $-1 $-1 $-1 $-1 #\r\n";
  for (int i = 0; i < 12000; ++i) records += "point $-1 -1 $-1 " + std::to_string(i) + " 0 0 #\r\n";
  records += "End-of-ACIS-data \r\n";
  auto model = readModel(acistest::satHeader() + records);
  ASSERT_NE(model, nullptr);
  expectAllInBlock(*model);
  const auto* last = recordAs<Point>(model->recordInSlot(model->recordCount() - 1));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->position(), OdGePoint3d(11999, 0, 0));
  EXPECT_EQ(acistest::satRecords(writeModel(*model, kTypeWordSat | 700)), records);
}

// Records merged into another model bring their block with them: the first model gone, they
// are still whole (a cone's curve and surfaces with their definitions, two loose points), and
// a record taken out of the merged model is destroyed in place.
TEST(RecordBlock, MergedRecordsOutliveTheirFirstModel) {
  auto merged = readModel(boxText(10.0));
  ASSERT_NE(merged, nullptr);
  {
    std::vector<std::unique_ptr<File>> others;
    std::string cone = acistest::satHeader() + acistest::kConeRecords;
    cone.insert(cone.find("End-of-ACIS-data"),
                "point $-1 -1 $-1 1 2 3 #\r\npoint $-1 -1 $-1 4 5 6 #\r\n");
    others.push_back(readModel(cone));
    ASSERT_NE(others[0], nullptr);
    ASSERT_TRUE(merged->mergeFiles(others, false));
  }
  std::vector<ENTITY*> points;
  for (int i = 0; ENTITY* record = merged->recordAt(i); ++i)
    if (recordAs<Point>(record) && record->inRecordBlock()) points.push_back(record);
  ASSERT_GE(points.size(), 2u);
  const std::string written = writeModel(*merged, kTypeWordSat | 700);
  EXPECT_NE(written.find("point $-1 -1 $-1 1 2 3 #"), std::string::npos);
  EXPECT_NE(written.find("point $-1 -1 $-1 4 5 6 #"), std::string::npos);
  EXPECT_NE(written.find("cone-surface $-1 -1 $-1 0 0 0 0 0 1 0.5 0 0 1 I I"), std::string::npos);
  EXPECT_NE(written.find("ellipse-curve $-1 -1 $-1 0 0 -1 0 0 -1 1 0 0 1 I I #"),
            std::string::npos);
  const int count = merged->recordCount();
  merged->destroyRecord(points.back());
  EXPECT_EQ(merged->recordCount(), count - 1);
  EXPECT_EQ(writeModel(*merged, kTypeWordSat | 700).find("point $-1 -1 $-1 4 5 6 #"),
            std::string::npos);
  merged->clear();
  EXPECT_EQ(merged->recordCount(), 0);
}

// A model with room left in its block takes another model's records and block: a record made
// after the merge finds its model, wherever it was put.
TEST(RecordBlock, ARecordMadeAfterAMergeFindsItsModel) {
  File model;
  model.reserveRecordBlock(4096);
  Point* before = model.create<Point>(OdGePoint3d(1, 2, 3));
  ASSERT_TRUE(before->inRecordBlock());
  std::vector<std::unique_ptr<File>> others;
  others.push_back(readModel(boxText(10.0)));
  ASSERT_NE(others[0], nullptr);
  ASSERT_TRUE(model.mergeFiles(others, false));
  Point* after = model.create<Point>(OdGePoint3d(4, 5, 6));
  EXPECT_EQ(after->file(), &model);
  EXPECT_EQ(before->file(), &model);
  const std::string written = writeModel(model, kTypeWordSat | 700);
  EXPECT_NE(written.find("point $-1 -1 $-1 4 5 6 #"), std::string::npos);
}

}  // namespace
