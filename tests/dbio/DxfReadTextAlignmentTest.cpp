// Justified single-line text of a DXF file that gives only its alignment points, as many
// programs write it: with the host's DxfTextAdjustAlignment on, the read places, turns and
// stretches it from those points; off, the text stays as the file has it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "DxfReadTestSupport.h"
#include "StandInTextServices.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

using namespace dxfread;

namespace {

Groups text(const std::string& string, const std::string& mode, const std::string& x,
            const std::string& y, const std::string& alignX, const std::string& alignY) {
  return {{0, "TEXT"}, {8, "0"},   {10, x},      {20, y},      {30, "0"}, {40, "1"},
          {1, string}, {72, mode}, {11, alignX}, {21, alignY}, {31, "0"}};
}

// Fit and aligned texts of one string and of the same string twice, between (0,0) and (10,5),
// and a middle text on (5,-8) whose insertion point is left at the origin.
std::string justifiedTexts() {
  Groups g = {{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"},
              {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
  for (const char* mode : {"5", "3"})
    for (const char* string : {"FIT TEXT", "FIT TEXTFIT TEXT"}) {
      const Groups one = text(string, mode, "0", "0", "10", "5");
      g.insert(g.end(), one.begin(), one.end());
    }
  const Groups middle = text("MIDDLE", "4", "0", "0", "5", "-8");
  g.insert(g.end(), middle.begin(), middle.end());
  g.insert(g.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(g);
}

std::vector<OdDbTextPtr> textsOf(OdDbDatabase* db) {
  std::vector<OdDbTextPtr> texts;
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject();
  auto* model = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!model) return texts;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbTextPtr text = OdDbText::cast(it->entity(OdDb::kForRead, false).get());
    if (!text.isNull()) texts.push_back(text);
  }
  return texts;
}

class DxfReadTextAlignment : public DxfReadTest {};

// Every character measures a unit square of the text's height and width factor.
TEST_F(DxfReadTextAlignment, JustifiedTextIsPlacedFromItsAlignmentPointsWhenTheHostAsks) {
  kxtest::StandInTextServicesScope measuring;
  const double direction = std::atan2(5.0, 10.0);
  const double length = std::sqrt(125.0);
  for (const bool adjust : {false, true}) {
    SCOPED_TRACE(adjust ? "adjusted" : "as read");
    kernel().host().setDxfTextAdjustAlignment(adjust);
    kxdump::ReadResult r = read(justifiedTexts());
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    const std::vector<OdDbTextPtr> texts = textsOf(r.db.get());
    ASSERT_EQ(texts.size(), 5u);
    const OdDbText& fit = *texts[0].get();
    const OdDbText& fitTwice = *texts[1].get();
    const OdDbText& aligned = *texts[2].get();
    const OdDbText& alignedTwice = *texts[3].get();
    const OdDbText& middle = *texts[4].get();
    if (!adjust) {
      for (const OdDbText* t : {&fit, &aligned}) EXPECT_EQ(t->fetchRotation(), 0.0);
      EXPECT_EQ(fit.fetchWidthFactor(), 1.0);
      EXPECT_TRUE(middle.fetchPosition().isEqualTo(OdGePoint3d::kOrigin));
      continue;
    }
    // Fit keeps its height and stretches its width between the points: twice the string, half
    // the stretch.
    for (const OdDbText* t : {&fit, &fitTwice, &aligned, &alignedTwice})
      EXPECT_NEAR(t->fetchRotation(), direction, 1e-9);
    EXPECT_EQ(fit.fetchHeight(), 1.0);
    EXPECT_NEAR(fit.fetchWidthFactor(), length / 8.0, 1e-9);
    EXPECT_NEAR(fitTwice.fetchWidthFactor() * 2.0 / fit.fetchWidthFactor(), 1.0, 0.02);
    // Aligned keeps its proportions and grows or shrinks as a whole.
    EXPECT_EQ(aligned.fetchWidthFactor(), 1.0);
    EXPECT_NEAR(aligned.fetchHeight(), length / 8.0, 1e-9);
    EXPECT_NEAR(alignedTwice.fetchHeight() * 2.0 / aligned.fetchHeight(), 1.0, 0.02);
    for (const OdDbText* t : {&fit, &aligned})
      EXPECT_TRUE(t->fetchPosition().isEqualTo(OdGePoint3d::kOrigin));
    // Middle text stands centred on its alignment point, which it keeps.
    EXPECT_TRUE(middle.fetchAlignmentPoint().isEqualTo(OdGePoint3d(5, -8, 0)));
    EXPECT_TRUE(middle.fetchPosition().isEqualTo(OdGePoint3d(2, -8.5, 0)))
        << middle.fetchPosition().x << " " << middle.fetchPosition().y;
  }
}

// The same holds for the attributes of an insert and the definitions of its block, which such
// programs write with the same points.
TEST_F(DxfReadTextAlignment, JustifiedAttributesArePlacedFromTheirAlignmentPoints) {
  kxtest::StandInTextServicesScope measuring;
  struct Case {
    const char* value;
    const char* mode;
    const char* alignX;
    const char* alignY;
    OdGePoint3d placed;
  };
  // Each attribute is written at the origin, where the writer left its insertion point.
  const Case cases[] = {
      {"RIGHT", "2", "10", "0", {5, 0, 0}},
      {"MIDDLE", "4", "5", "-8", {2, -8.5, 0}},
      {"CEN", "1", "0", "3", {-1.5, 3, 0}},
      {"LEFT", "0", "9", "9", {0, 0, 0}},
  };
  Groups g = {{0, "SECTION"}, {2, "HEADER"},   {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
              {0, "SECTION"}, {2, "BLOCKS"},   {0, "BLOCK"},    {8, "0"},      {2, "B"},
              {70, "2"},      {10, "0"},       {20, "0"},       {30, "0"},     {0, "ATTDEF"},
              {8, "0"},       {10, "0"},       {20, "0"},       {40, "1"},     {1, "ABCD"},
              {3, "?"},       {2, "ABCD"},     {70, "0"},       {72, "1"},     {11, "4"},
              {21, "0"},      {31, "0"},       {0, "ENDBLK"},   {8, "0"},      {0, "ENDSEC"},
              {0, "SECTION"}, {2, "ENTITIES"}, {0, "INSERT"},   {8, "0"},      {66, "1"},
              {2, "B"},       {10, "0"},       {20, "0"},       {30, "0"}};
  for (const Case& c : cases) {
    const Groups one = {{0, "ATTRIB"}, {8, "0"},     {10, "0"},      {20, "0"},
                        {30, "0"},     {40, "1"},    {1, c.value},   {2, c.value},
                        {70, "0"},     {72, c.mode}, {11, c.alignX}, {21, c.alignY}};
    g.insert(g.end(), one.begin(), one.end());
  }
  g.insert(g.end(), {{0, "SEQEND"}, {8, "0"}, {0, "ENDSEC"}, {0, "EOF"}});
  for (const bool adjust : {false, true}) {
    SCOPED_TRACE(adjust ? "adjusted" : "as read");
    kernel().host().setDxfTextAdjustAlignment(adjust);
    kxdump::ReadResult r = read(dxfText(g));
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    OdDbBlockReferencePtr insert;
    OdDbObjectPtr model = r.db->idOfModelSpaceBlock().openObject();
    auto* space = dynamic_cast<OdDbBlockTableRecord*>(model.get());
    ASSERT_NE(space, nullptr);
    for (OdDbBlockEntityIteratorPtr it = space->newIterator(); !it->done(); it->step())
      insert = OdDbBlockReference::cast(it->entity(OdDb::kForRead, false).get());
    ASSERT_FALSE(insert.isNull());
    const std::vector<OdDbObjectId> ids = insert->attributeIds();
    ASSERT_EQ(ids.size(), std::size(cases));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      SCOPED_TRACE(cases[i].value);
      OdDbObjectPtr object = ids[i].openObject();
      OdDbAttributePtr attribute = OdDbAttribute::cast(object.get());
      ASSERT_FALSE(attribute.isNull());
      const OdGePoint3d expected = adjust ? cases[i].placed : OdGePoint3d::kOrigin;
      EXPECT_TRUE(attribute->fetchPosition().isEqualTo(expected))
          << attribute->fetchPosition().x << " " << attribute->fetchPosition().y;
    }
    OdDbObjectPtr blockObject = insert->blockTableRecord().openObject();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(blockObject.get());
    ASSERT_NE(block, nullptr);
    OdDbBlockEntityIteratorPtr it = block->newIterator();
    ASSERT_FALSE(it->done());
    OdDbAttributeDefinitionPtr definition =
        OdDbAttributeDefinition::cast(it->entity(OdDb::kForRead, false).get());
    ASSERT_FALSE(definition.isNull());
    EXPECT_TRUE(
        definition->fetchPosition().isEqualTo(adjust ? OdGePoint3d(2, 0, 0) : OdGePoint3d::kOrigin))
        << definition->fetchPosition().x;
  }
}

// A definition of the model space shows its tag there, placed from its alignment point like any
// single-line text; so does a multi-line one, whose multiline text keeps the place the file
// gives it. The tag is what is measured: its value is longer.
TEST_F(DxfReadTextAlignment, DefinitionsOfTheModelSpacePlaceTheirTagFromTheAlignmentPoint) {
  kxtest::StandInTextServicesScope measuring;
  kernel().host().setDxfTextAdjustAlignment(true);
  Groups g = smallDrawing();
  g[3].second = "AC1032";
  const Groups single = {{0, "ATTDEF"},
                         {5, "60"},
                         {330, "1F"},
                         {100, "AcDbEntity"},
                         {8, "0"},
                         {100, "AcDbText"},
                         {10, "0.0"},
                         {20, "0.0"},
                         {30, "0.0"},
                         {40, "1.0"},
                         {1, "LONGER VALUE"},
                         {72, "2"},
                         {11, "10.0"},
                         {21, "0.0"},
                         {31, "0.0"},
                         {100, "AcDbAttributeDefinition"},
                         {3, "?"},
                         {2, "TAG"},
                         {70, "0"}};
  Groups multi = single;
  multi[1].second = "61";
  const Groups embedded = {{71, "4"},   {72, "0"},   {11, "10.0"},
                           {21, "0.0"}, {31, "0.0"}, {101, "Embedded Object"},
                           {10, "1.0"}, {20, "2.0"}, {30, "0.0"},
                           {40, "1.0"}, {41, "0.0"}, {46, "0.0"},
                           {71, "3"},   {72, "5"},   {1, "LONGER\\PVALUE"}};
  multi.insert(multi.end(), embedded.begin(), embedded.end());
  auto at = std::find(g.begin(), g.end(), std::pair<int, std::string>(0, "LINE"));
  at = g.insert(at, single.begin(), single.end()) + single.size();
  g.insert(at, multi.begin(), multi.end());
  kxdump::ReadResult r = read(dxfText(g));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  std::vector<OdDbAttributeDefinitionPtr> definitions;
  OdDbObjectPtr object = r.db->idOfModelSpaceBlock().openObject();
  auto* model = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  ASSERT_NE(model, nullptr);
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) {
    OdDbAttributeDefinitionPtr definition =
        OdDbAttributeDefinition::cast(it->entity(OdDb::kForRead, false).get());
    if (!definition.isNull()) definitions.push_back(definition);
  }
  ASSERT_EQ(definitions.size(), 2u);
  const OdDbAttributeImpl* multiline = OdDbAttributeImpl::getImpl(definitions[1].get());
  ASSERT_TRUE(multiline->isMultiline());
  for (const OdDbAttributeDefinitionPtr& definition : definitions)
    EXPECT_TRUE(definition->fetchPosition().isEqualTo(OdGePoint3d(7, 0, 0)))
        << definition->fetchPosition().x << " " << definition->fetchPosition().y;
  const OdDbMTextPtr mtext = OdDbMText::cast(multiline->m_mtext.get());
  ASSERT_FALSE(mtext.isNull());
  EXPECT_TRUE(mtext->location().isEqualTo(OdGePoint3d(1, 2, 0)));
}

}  // namespace
