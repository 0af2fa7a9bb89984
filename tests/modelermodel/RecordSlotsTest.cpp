// Links name their records by the records' slots in the model's table: whatever reorders the
// table (a record taken out of its middle, a read whose records come numbered out of order, a
// merge into another model) leaves every link naming the record it named before.
#include <gtest/gtest.h>
#include <cctype>
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/records/AttribColour.h"
#include "modeler/model/topology/AcisTopology.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelermodel/AcisTestSupport.h"

namespace {

using namespace ACIS;
using acistest::readModel;
using acistest::writeModel;

// The records the attribute fixture's face and edge reach, by following their links.
struct Reached {
  ACIS::Face* face = nullptr;
  ACIS::Loop* loop = nullptr;
  ACIS::Coedge* coedge = nullptr;
  ACIS::Edge* edge = nullptr;
  ACIS::Vertex* vertex = nullptr;
  ACIS::Point* point = nullptr;
  ACIS::Attrib* faceAttribute = nullptr;
  ACIS::Attrib* edgeAttribute = nullptr;
  bool operator==(const Reached&) const = default;
};

Reached reachFrom(ACIS::Body* body) {
  Reached reached;
  reached.face = body->lump()->shell()->face();
  reached.loop = reached.face->loop();
  reached.coedge = reached.loop->coedge();
  reached.edge = reached.coedge->edge();
  reached.vertex = reached.edge->startVertex();
  reached.point = reached.vertex->point();
  reached.faceAttribute = reached.face->firstAttribute();
  reached.edgeAttribute = reached.edge->firstAttribute();
  return reached;
}

// Every link keeps its record when records are taken out of the table's middle (the face's
// colour attributes lie between its loop and its coedge), and the links around the records
// taken out close up as their chain says.
TEST(RecordSlots, TakingRecordsOutOfTheMiddleKeepsEveryOtherLink) {
  auto model = readModel(acistest::satHeader() + acistest::kAttributeRecords);
  ASSERT_TRUE(model);
  Reached before = reachFrom(model->firstBody());
  ASSERT_TRUE(recordAs<Adesk_attached_color>(before.faceAttribute));
  auto* trueColor = recordAs<Adesk_attached_truecolor>(before.faceAttribute->next());
  ASSERT_TRUE(trueColor);
  ACIS::Attrib* material = trueColor->next();
  const int slotOfCoedge = before.coedge->slot();

  before.face->removeColor(1);
  EXPECT_EQ(before.coedge->slot(), slotOfCoedge - 1);
  Reached after = reachFrom(model->firstBody());
  EXPECT_EQ(after.faceAttribute, trueColor);
  EXPECT_EQ(trueColor->previous(), nullptr);
  EXPECT_EQ(trueColor->next(), material);
  EXPECT_EQ(trueColor->owner(), before.face);
  before.faceAttribute = trueColor;
  EXPECT_EQ(after, before);

  // The model writes as one read without the record: it reads back to the same text.
  const std::string written = writeModel(*model, kTypeWordSat | 700);
  auto again = readModel(written);
  ASSERT_TRUE(again);
  EXPECT_EQ(writeModel(*again, kTypeWordSat | 700), written);
}

// A link to a record taken out of the table names none, not whatever record comes to take the
// slot, and the record taken out keeps its own links.
TEST(RecordSlots, ALinkToARecordTakenOutNamesNone) {
  File file;
  ACIS::Point* first = file.create<ACIS::Point>(OdGePoint3d(1, 0, 0));
  ACIS::Point* last = file.create<ACIS::Point>(OdGePoint3d(2, 0, 0));
  ACIS::Vertex* onFirst = file.create<ACIS::Vertex>();
  ACIS::Vertex* onLast = file.create<ACIS::Vertex>();
  onFirst->setPoint(first);
  onLast->setPoint(last);
  std::unique_ptr<ENTITY> taken = file.removeRecord(first, false);
  EXPECT_EQ(onFirst->point(), nullptr);
  EXPECT_EQ(onLast->point(), last);
  EXPECT_EQ(taken->slot(), -1);
  EXPECT_THROW(onFirst->setPoint(static_cast<ACIS::Point*>(taken.get())), ABException);
  file.create<ACIS::Point>(OdGePoint3d(3, 0, 0));
  EXPECT_EQ(onFirst->point(), nullptr);
  std::unique_ptr<ENTITY> vertex = file.removeRecord(onLast, false);
  EXPECT_EQ(static_cast<ACIS::Vertex*>(vertex.get())->point(), last);
}

// The region's record lines, the end marker left out.
std::vector<std::string> regionLines() {
  std::vector<std::string> lines;
  const std::string records = acistest::kRegionRecords;
  for (std::size_t at = 0; at < records.size();) {
    const std::size_t end = records.find("\r\n", at) + 2;
    lines.push_back(records.substr(at, end - at));
    at = end;
  }
  lines.pop_back();
  return lines;
}

// The line with each reference "$n" (n from 0) to `moved[n]`.
std::string withReferencesMoved(const std::string& line, const std::vector<int>& moved) {
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '$' && at + 1 < line.size() && std::isdigit(line[at + 1])) {
      std::size_t end = at + 1;
      while (end < line.size() && std::isdigit(line[end])) ++end;
      out += "$" + std::to_string(moved[std::size_t(std::stoi(line.substr(at + 1, end - at - 1)))]);
      at = end;
    } else {
      out += line[at++];
    }
  }
  return out;
}

// A table read in another order than its records came (the body put first, the header record
// added in front) still links every record as the text says: whether the text numbers its
// records or gives their places, with the body last, it writes the same as the region read as
// written, and the records reached are in the table's slots.
TEST(RecordSlots, RecordsReadAfterTheirBodyLinkAsTheTextSays) {
  const std::string plain = acistest::satHeader() + acistest::kRegionRecords;
  const std::vector<std::string> lines = regionLines();
  std::string numbered, placed;
  std::vector<int> moved(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    moved[i] = i == 0 ? int(lines.size()) - 1 : int(i) - 1;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    numbered += "-" + std::to_string(i) + " " + lines[i];
    placed += withReferencesMoved(lines[i], moved);
  }
  numbered += "-0 " + lines[0] + "End-of-ACIS-data \r\n";
  placed += withReferencesMoved(lines[0], moved) + "End-of-ACIS-data \r\n";
  auto fromPlain = readModel(plain);
  ASSERT_TRUE(fromPlain);
  const std::string expected = writeModel(*fromPlain, kTypeWordSat | 700);
  for (const std::string& records : {numbered, placed}) {
    SCOPED_TRACE(records.substr(0, 40));
    auto model = readModel(acistest::satHeader() + records);
    ASSERT_TRUE(model);
    EXPECT_EQ(writeModel(*model, kTypeWordSat | 700), expected);
    ACIS::Body* body = model->firstBody();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->lump()->body(), body);
    const Reached reached = reachFrom(body);
    for (const ENTITY* record :
         {static_cast<const ENTITY*>(body), static_cast<const ENTITY*>(reached.face),
          static_cast<const ENTITY*>(reached.coedge), static_cast<const ENTITY*>(reached.point)})
      EXPECT_EQ(model->recordInSlot(record->slot()), record);
  }
}

// A model merged into another: its records take slots after the other's, and both models' links
// still name their own records.
TEST(RecordSlots, MergedRecordsKeepTheirLinksBesideTheOthers) {
  auto merged = readModel(acistest::satHeader() + acistest::kRegionRecords);
  auto other = readModel(acistest::satHeader() + acistest::kAttributeRecords);
  ASSERT_TRUE(merged);
  ASSERT_TRUE(other);
  ACIS::Body* firstBody = merged->firstBody();
  ACIS::Body* secondBody = other->firstBody();
  const Reached first = reachFrom(firstBody);
  const Reached second = reachFrom(secondBody);
  std::vector<std::unique_ptr<File>> others;
  others.push_back(std::move(other));
  ASSERT_TRUE(merged->mergeFiles(others, false));
  others.clear();
  EXPECT_EQ(reachFrom(firstBody), first);
  EXPECT_EQ(reachFrom(secondBody), second);
  EXPECT_EQ(second.faceAttribute->file(), merged.get());
  EXPECT_EQ(second.faceAttribute->owner(), second.face);
  for (int slot = 0; slot < merged->recordCount(); ++slot)
    EXPECT_EQ(merged->recordInSlot(slot)->slot(), slot);
}

}  // namespace
