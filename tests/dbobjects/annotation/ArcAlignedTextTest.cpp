// Text along an arc: where its characters stand for each alignment, side and direction, the
// cache of placements, its DXF and DWG fields and binding it to an arc.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbArcAlignedText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdCodePage.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Every character but a space has ink one unit wide from x 0 and advances 1.2; a space has no
// ink and advances 1.
class UnitWidthContext : public OdStaticRxObject<OdGiContext> {
 public:
  void textExtentsBox(const OdGiTextStyle&, const OdChar* text, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    const bool space = length == 1 && text[0] == u' ';
    minPoint = OdGePoint3d(0, 0, 0);
    maxPoint = OdGePoint3d(space ? 0.0 : 1.0, 1, 0);
    if (end) *end = OdGePoint3d(space ? 1.0 : 1.2, 0, 0);
  }
};

class ArcAlignedText : public AnnotationDbTest {
 protected:
  // Draws the text and answers how many characters were drawn.
  int draw(const OdDbArcAlignedText* text) {
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    UnitWidthContext context;
    worldDraw.setContext(&context);
    text->drawInWorld(&worldDraw);
    return int(log.only({"drawText"}).size());
  }
  static OdDbArcAlignedTextPtr make(const char16_t* chars, int alignment, int direction = 1) {
    OdDbArcAlignedTextPtr text = OdDbArcAlignedText::createObject();
    text->setTextString(chars);
    text->setArcGeometry(OdGePoint3d(0, 0, 0), 10.0, 0.5, 2.5);
    text->setTextHeight(1.0);
    text->setAlignment(alignment);
    text->setDirection(direction);
    return text;
  }
  static double angleOf(const OdGePoint3d& p) {
    const double a = std::atan2(p.y, p.x);
    return a < 0 ? a + 2 * M_PI : a;
  }
};

TEST_F(ArcAlignedText, CharactersStandWhereAlignmentAndDirectionPutThem) {
  struct Case {
    int alignment;
    int direction;
    double firstStart;  // angle of the first character's baseline start
  };
  // Clockwise from the end angle unless the direction is 2; with direction 2 the left and
  // right alignments trade places.
  const Case cases[] = {{1, 1, 2.5}, {2, 1, 2.5}, {2, 2, 0.5}};
  for (const Case& c : cases) {
    OdDbArcAlignedTextPtr text = make(u"ABC", c.alignment, c.direction);
    EXPECT_EQ(draw(text.get()), 3);
    const auto& placed = text->placements();
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NEAR(angleOf(placed[0].position), c.firstStart, 1e-9)
        << c.alignment << "/" << c.direction;
  }

  // Fit: the character centres are evenly spaced and the last one ends at the start angle,
  // whatever spacing was asked for.
  OdDbArcAlignedTextPtr fit = make(u"ABCD", 1);
  fit->setCharSpacing(5.0);
  draw(fit.get());
  const auto& placed = fit->placements();
  std::vector<double> centres;
  for (const ArcCharPlacement& p : placed)
    centres.push_back(angleOf(p.position) - p.chordAngle / 2);
  for (std::size_t i = 2; i < centres.size(); ++i)
    EXPECT_NEAR(centres[i - 1] - centres[i], centres[0] - centres[1], 1e-9);
  EXPECT_NEAR(angleOf(placed.back().position) - placed.back().chordAngle, 0.5, 1e-9);

  // Centred: as much free arc on both sides.
  OdDbArcAlignedTextPtr centred = make(u"ABC", 4);
  draw(centred.get());
  const auto& middle = centred->placements();
  const double top = angleOf(middle.front().position);
  const double bottom = angleOf(middle.back().position) - middle.back().chordAngle;
  EXPECT_NEAR(2.5 - top, bottom - 0.5, 1e-9);
}

TEST_F(ArcAlignedText, SideSpacesAndTheWrappedEndAngle) {
  // Outside, the baseline is on the arc; inside, the tops of the characters are near it.
  OdDbArcAlignedTextPtr text = make(u"A", 2);
  draw(text.get());
  EXPECT_NEAR(text->placements()[0].distance, std::sqrt(0.25 + 100.0), 1e-9);
  text->setSide(2);
  draw(text.get());
  EXPECT_NEAR(text->placements()[0].distance, std::sqrt(0.25 + 81.0), 1e-9);

  // A space moves the next character by the spacing alone.
  OdDbArcAlignedTextPtr spaced = make(u"A B", 2);
  spaced->setCharSpacing(0.5);
  draw(spaced.get());
  const auto& p = spaced->placements();
  const double afterSpace = angleOf(p[1].position) - angleOf(p[2].position);
  EXPECT_NEAR(afterSpace, 2 * std::asin(0.5 / (2 * 10.0)), 1e-9);

  // An end angle below the start angle counts a turn further.
  OdDbArcAlignedTextPtr wrapped = make(u"AB", 2);
  wrapped->setArcGeometry(OdGePoint3d(0, 0, 0), 10.0, 3.0, 1.0);
  draw(wrapped.get());
  EXPECT_NEAR(angleOf(wrapped->placements()[0].position), 1.0, 1e-9);

  // No characters, nothing drawn; an absurd radius draws nothing either.
  EXPECT_EQ(draw(make(u"", 1).get()), 0);
  OdDbArcAlignedTextPtr broken = make(u"AB", 1);
  broken->setArcGeometry(OdGePoint3d(0, 0, 0), std::nan(""), 0.0, 1.0);
  EXPECT_EQ(draw(broken.get()), 0);
}

TEST_F(ArcAlignedText, FieldsRoundTripAndTheTextFollowsItsArc) {
  OdDbDatabasePtr db = newDatabase();
  OdDbArcAlignedTextPtr text = make(u"CURVED", 3, 2);
  text->setOffsets(0.5, 1.0, 2.0);
  text->setUnderline(true);
  for (bool dwg : {false, true}) {
    OdDbArcAlignedTextPtr copy = OdDbArcAlignedText::createObject();
    if (dwg) {
      OdDbMemoryDwgFilerPtr filer =
          OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
      text->writeDwgFields(filer.get());
      filer->rewind();
      ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    } else {
      OdDbMemoryDxfFilerPtr filer =
          OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
      text->writeDxfFields(filer.get());
      filer->rewind();
      ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
    }
    EXPECT_EQ(copy->textString(), OdString(u"CURVED")) << dwg;
    draw(text.get());
    draw(copy.get());
    ASSERT_EQ(copy->placements().size(), text->placements().size()) << dwg;
    for (std::size_t i = 0; i < copy->placements().size(); ++i) {
      EXPECT_TRUE(copy->placements()[i].position.isEqualTo(text->placements()[i].position)) << dwg;
      EXPECT_TRUE(copy->placements()[i].hasUnderline) << dwg;
    }
  }

  OdDbArcPtr arc = OdDbArc::createObject();
  arc->setCenterPoint(OdGePoint3d(5, 5, 0));
  arc->setRadiusValue(3.0);
  arc->setStartAngleValue(0.0);
  arc->setEndAngleValue(1.0);
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId arcId = db->addObjectWithOwner(arc.get());
  const OdDbObjectId lineId = db->addObjectWithOwner(line.get());
  arc.release();
  line.release();
  text->setArcId(arcId);
  EXPECT_EQ(text->arcId(), arcId);
  EXPECT_TRUE(text->placements().empty());
  draw(text.get());
  EXPECT_NEAR(text->placements()[0].distance,
              std::sqrt(0.25 + (3.0 + 0.5 + 1.0) * (3.0 + 0.5 + 1.0)), 1e-9);
  EXPECT_TRUE(raises(eNotThatKindOfClass, [&] { text->setArcId(lineId); }));
}

// Transforms carry the arc: a turn adds to both angles, a mirror runs the arc the other way
// round (its ends trade places), a scale grows the radius; skewed matrices are refused.
TEST_F(ArcAlignedText, TransformsCarryTheArc) {
  OdGeMatrix3d turn;
  turn.setToRotation(M_PI / 2, OdGeVector3d::kZAxis, OdGePoint3d(0, 0, 0));
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis));
  OdGeMatrix3d scale;
  scale.setToScaling(2.0, OdGePoint3d(1, 0, 0));
  struct Case {
    const OdGeMatrix3d* xform;
    double start, end, radius;
    OdGePoint3d centre;
  } cases[] = {
      {&turn, 0.5 + M_PI / 2, 2.5 + M_PI / 2, 10.0, OdGePoint3d(0, 0, 0)},
      {&mirror, M_PI - 2.5, M_PI - 0.5, 10.0, OdGePoint3d(0, 0, 0)},
      {&scale, 0.5, 2.5, 20.0, OdGePoint3d(-1, 0, 0)},
  };
  for (const Case& c : cases) {
    OdDbArcAlignedTextPtr text = make(u"AB", 2);
    ASSERT_EQ(text->transformBy(*c.xform), eOk);
    draw(text.get());
    const OdDbArcAlignedTextImpl* r =
        static_cast<const OdDbArcAlignedTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
    EXPECT_NEAR(r->m_startAngle, c.start, 1e-9);
    EXPECT_NEAR(r->m_endAngle, c.end, 1e-9);
    EXPECT_NEAR(r->m_radius, c.radius, 1e-9);
    EXPECT_TRUE(r->m_center.isEqualTo(c.centre));
    EXPECT_EQ(text->placements().size(), 2u);
  }
  OdGeMatrix3d skew;
  skew.setToScaling(OdGeScale3d(1.0, 2.0, 1.0));
  OdDbArcAlignedTextPtr text = make(u"AB", 2);
  EXPECT_EQ(text->transformBy(skew), eCannotScaleNonUniformly);
}

}  // namespace

namespace {

std::vector<OdDbObjectId> entitiesOf(const OdDbObjectId& blockId) {
  std::vector<OdDbObjectId> ids;
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead).get());
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    ids.push_back(it->objectId());
  return ids;
}

}  // namespace

// Exploding draws the text into single-line texts, one per character, and its underlines into
// lines; saving for 2007 and older replaces the text in its block by those pieces.
TEST_F(ArcAlignedText, ExplodesIntoCharactersAndOlderVersionsGetThePieces) {
  OdDbArcAlignedTextPtr text = make(u"AB", 2);
  text->setUnderline(true);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(text->explode(pieces), eOk);
  std::vector<std::string> kinds;
  for (const OdRxObjectPtr& piece : pieces) {
    if (const OdDbText* single = OdDbText::cast(piece.get()).get())
      kinds.push_back(single->fetchTextString().toUtf8().c_str());
    else
      kinds.push_back(piece->isA()->name().toUtf8().c_str());
  }
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "%%uA") +
                std::count(kinds.begin(), kinds.end(), "%%uB") +
                std::count(kinds.begin(), kinds.end(), "A") +
                std::count(kinds.begin(), kinds.end(), "B"),
            2);

  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId space = db->idOfModelSpaceBlock();
  struct Case {
    int version;
    bool replaced;
  } cases[] = {{OdDb::vAC21, true}, {OdDb::vAC18, true}, {OdDb::vAC24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    OdDbArcAlignedTextPtr resident = make(u"AB", 2);
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(space.openObject(OdDb::kForWrite).get());
    const OdDbObjectId id = model->appendOdDbEntity(resident.get());
    model.release();
    const size_t before = entitiesOf(space).size();
    OdDbEntityImpl::getImpl(resident.get())->convertForSaveVersion(resident.get(), 0, c.version);
    EXPECT_EQ(id.isErased(), c.replaced);
    const std::vector<OdDbObjectId> after = entitiesOf(space);
    if (!c.replaced) {
      EXPECT_EQ(after.size(), before);
      continue;
    }
    // The two characters went into an anonymous block whose reference stands in the text's place.
    ASSERT_EQ(after.size(), before);
    OdDbBlockReferencePtr reference =
        OdDbBlockReference::cast(after.back().openObject(OdDb::kForRead).get());
    ASSERT_FALSE(reference.isNull());
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject(OdDb::kForRead).get());
    EXPECT_TRUE(block->isAnonymous());
    EXPECT_EQ(entitiesOf(block->selfId()).size(), 2u);
  }
}

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  return model->appendOdDbEntity(entity);
}

OdDbArcAlignedTextPtr openText(const OdDbObjectId& id) {
  return OdDbArcAlignedText::cast(id.openObject(OdDb::kForRead).get());
}

}  // namespace

// A text in a drawing listens to its arc: an edit of the arc moves the text with it and lays it
// out anew, binding to another arc stops listening to the first, and an erased arc leaves the
// text where it was, bound to nothing.
TEST_F(ArcAlignedText, TheTextFollowsTheEditsOfItsArc) {
  OdDbDatabasePtr db = newDatabase();
  auto addArc = [&](double radius) {
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setRadiusValue(radius);
    arc->setStartAngleValue(0.5);
    arc->setEndAngleValue(2.5);
    return appendToModelSpace(db.get(), arc.get());
  };
  const OdDbObjectId firstArc = addArc(10.0), secondArc = addArc(20.0);
  OdDbObjectId textId;
  {
    OdDbArcAlignedTextPtr text = make(u"AB", 2);
    textId = appendToModelSpace(db.get(), text.get());
    text->setArcId(firstArc);
  }
  auto arcListens = [&](const OdDbObjectId& arc) {
    return OdDbArc::cast(arc.openObject(OdDb::kForRead).get())->hasPersistentReactor(textId);
  };
  EXPECT_TRUE(arcListens(firstArc));
  EXPECT_EQ(draw(openText(textId).get()), 2);
  {
    OdDbArcPtr arc = OdDbArc::cast(firstArc.openObject(OdDb::kForWrite).get());
    arc->setCenterPoint(OdGePoint3d(5, 0, 0));
    arc->setRadiusValue(12.0);
  }
  {
    OdDbArcAlignedTextPtr text = openText(textId);
    EXPECT_TRUE(text->placements().empty());
    draw(text.get());
    ASSERT_EQ(text->placements().size(), 2u);
    // Left alignment: the last character ends at the arc's end angle, on the new radius.
    EXPECT_NEAR(text->placements()[0].distance, std::sqrt(0.25 + 12.0 * 12.0), 1e-9);
    const OdDbArcAlignedTextImpl* r =
        static_cast<const OdDbArcAlignedTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
    EXPECT_TRUE(r->m_center.isEqualTo(OdGePoint3d(5, 0, 0)));
  }

  OdDbArcAlignedTextPtr(OdDbArcAlignedText::cast(textId.openObject(OdDb::kForWrite).get()))
      ->setArcId(secondArc);
  EXPECT_FALSE(arcListens(firstArc));
  EXPECT_TRUE(arcListens(secondArc));
  {
    OdDbArcPtr arc = OdDbArc::cast(firstArc.openObject(OdDb::kForWrite).get());
    arc->setRadiusValue(30.0);
  }
  EXPECT_NEAR(
      static_cast<const OdDbArcAlignedTextImpl*>(OdDbObjectImpl::getImpl(openText(textId).get()))
          ->m_radius,
      20.0, 1e-12);

  OdDbObjectPtr(secondArc.openObject(OdDb::kForWrite))->setErasedState(true);
  OdDbArcAlignedTextPtr text = openText(textId);
  EXPECT_TRUE(text->arcId().isNull());
  EXPECT_EQ(draw(text.get()), 2);
}

// Files before 2007 hold the characters as 8 bits: a text with its own big font keeps them in
// the big font's code page there, and reads them back from it; newer files hold the text itself.
TEST_F(ArcAlignedText, OlderFilesHoldTheTextInItsBigFontsCodePage) {
  OdDbDatabasePtr db = newDatabase();
  db->setDWGCODEPAGE(CP_ANSI_1252);
  const std::u16string chinese = u"\u4E2D\u6587";
  const std::u16string inFile =
      odCodePageToUtf16(odUtf16ToCodePage(chinese, CP_ANSI_936), CP_ANSI_1252);
  OdDbArcAlignedTextPtr text = make(chinese.c_str(), 2);
  auto* r = static_cast<OdDbArcAlignedTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
  r->m_shxFont = true;
  r->m_fontName = u"txt.shx";
  r->m_bigFontName = u"gbcbig.shx";
  for (int version : {int(OdDb::vAC18), int(OdDb::vAC21)}) {
    SCOPED_TRACE(version);
    OdDbMemoryDxfFilerPtr filer =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db.get());
    text->writeDxfFields(filer.get());
    filer->rewind();
    OdString stored;
    while (!filer->atEOF()) {
      if (filer->nextItem() == 1) {
        stored = filer->rdString();
        break;
      }
    }
    EXPECT_EQ(stored, OdString(version == OdDb::vAC18 ? inFile.c_str() : chinese.c_str()));
    filer->rewind();
    OdDbArcAlignedTextPtr copy = OdDbArcAlignedText::createObject();
    ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
    EXPECT_EQ(copy->textString(), OdString(chinese.c_str()));
  }
}
