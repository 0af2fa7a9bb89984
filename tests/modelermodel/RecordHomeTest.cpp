// A record keeps no pointer to its model: it finds it through the word before it, the start of
// its record block or a word of its own on the heap. Wherever a record was made, and whichever
// model a merge or a split moved it into, it names its model; its number follows it.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

void expectEveryRecordNames(const File& model) {
  for (int slot = 0; slot < model.recordCount(); ++slot) {
    const ENTITY* record = model.recordInSlot(slot);
    ASSERT_NE(record, nullptr) << slot;
    EXPECT_EQ(record->file(), &model) << slot;
    EXPECT_EQ(record->index(), slot) << slot;
  }
}

// Read from SAT text, every record lies in the model's block; one made after the block is full
// lies on the heap; one made with `new` names the model it was given, one on the stack none.
TEST(RecordHome, EveryRecordFindsItsModelWhereverItWasMade) {
  auto model = readModel(acistest::satHeader() + acistest::kConeRecords);
  ASSERT_TRUE(model);
  for (int slot = 0; slot < model->recordCount(); ++slot)
    EXPECT_TRUE(model->recordInSlot(slot)->inRecordBlock()) << slot;
  expectEveryRecordNames(*model);

  Point* made = model->create<Point>();
  EXPECT_FALSE(made->inRecordBlock());
  EXPECT_EQ(made->file(), model.get());
  EXPECT_EQ(made->index(), model->recordCount() - 1);

  auto loose = std::make_unique<Point>(model.get());
  EXPECT_EQ(loose->file(), model.get());
  EXPECT_EQ(loose->index(), -1);
  auto none = std::make_unique<Point>(nullptr);
  EXPECT_EQ(none->file(), nullptr);
  Point onTheStack(model.get());
  EXPECT_EQ(onTheStack.file(), nullptr);

  model->destroyRecord(made);
  expectEveryRecordNames(*model);
}

// Records made at once on two threads, each for its own model, each name their own.
TEST(RecordHome, RecordsMadeOnTwoThreadsNameTheirOwnModels) {
  File first, second;
  const auto make = [](File* model, std::vector<std::unique_ptr<Point>>& made) {
    for (int i = 0; i < 2000; ++i) made.push_back(std::make_unique<Point>(model));
  };
  std::vector<std::unique_ptr<Point>> ofFirst, ofSecond;
  std::thread other(make, &second, std::ref(ofSecond));
  make(&first, ofFirst);
  other.join();
  for (const auto& point : ofFirst) EXPECT_EQ(point->file(), &first);
  for (const auto& point : ofSecond) EXPECT_EQ(point->file(), &second);
}

// Two models merged name the merged model, blocks and all, with the numbers of its table; split
// into one model a body again (each written through a selection of the records, numbered
// apart from their slots for the time), each names its own and writes the records of one
// cone, which read back and write the same again.
TEST(RecordHome, MergedAndSplitModelsNameTheirRecords) {
  const std::string text = acistest::satHeader() + acistest::kConeRecords;
  auto merged = readModel(text);
  ASSERT_TRUE(merged);
  std::vector<std::unique_ptr<File>> others;
  others.push_back(readModel(text));
  ASSERT_TRUE(others.back());
  ASSERT_TRUE(merged->mergeFiles(others, false));
  others.clear();
  expectEveryRecordNames(*merged);

  std::vector<std::unique_ptr<File>> bodies;
  ASSERT_TRUE(merged->explodeToBodies(bodies));
  ASSERT_EQ(bodies.size(), 2u);
  merged.reset();
  const int coneRecords = readModel(text)->recordCount();
  for (const auto& body : bodies) {
    ASSERT_TRUE(body);
    expectEveryRecordNames(*body);
    EXPECT_EQ(body->recordCount(), coneRecords);
    const std::string written = writeModel(*body, kTypeWordSat | 700);
    auto back = readModel(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(writeModel(*back, kTypeWordSat | 700), written);
  }
}

}  // namespace
