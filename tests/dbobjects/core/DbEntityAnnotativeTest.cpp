// Annotative entities: one default record per scale, the record for the current scale, and the
// per-scale layers that stand for annotation scaling in older files.
#include "DbDatabaseTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
class EntityAnnotTest : public DbDatabaseTest {};

OdDbObjectContextDataPtr contextFor(OdRxObject* scale) {
  OdDbObjectContextDataPtr context = OdRxObjectImpl<OdDbObjectContextData>::createObject();
  context->setScale(scale);
  return context;
}
}  // namespace

TEST_F(EntityAnnotTest, SyncLeavesExactlyOneDefaultPerScale) {
  OdDbLinePtr line = OdDbLine::createObject();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  record->setContextDataSet();
  OdRxObjectPtr scale = OdRxObjectImpl<OdDbObjectContextData>::createObject();
  OdRxObjectPtr other = OdRxObjectImpl<OdDbObjectContextData>::createObject();
  OdDbObjectContextDataPtr first = contextFor(scale.get());
  OdDbObjectContextDataPtr second = contextFor(scale.get());
  OdDbObjectContextDataPtr third = contextFor(other.get());
  second->storeIsDefault(true);
  third->storeIsDefault(true);
  for (OdDbObjectContextData* context : {first.get(), second.get(), third.get()})
    record->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, context);

  // The reference is the flagged default (second); the first of its scale becomes the default.
  EXPECT_EQ(record->syncDefaultContextData(line.get(), false), eOk) << "duplicates were found";
  EXPECT_TRUE(first->fetchIsDefault());
  EXPECT_FALSE(second->fetchIsDefault());
  EXPECT_TRUE(third->fetchIsDefault()) << "another scale is left alone";

  // A scale with a single record needs nothing unless forced.
  OdDbLinePtr single = OdDbLine::createObject();
  OdDbEntityImpl* singleRecord = OdDbEntityImpl::getImpl(single.get());
  singleRecord->setContextDataSet();
  singleRecord->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, contextFor(scale.get()).get());
  EXPECT_EQ(singleRecord->syncDefaultContextData(single.get(), false), OdResult(1));
  EXPECT_EQ(singleRecord->syncDefaultContextData(single.get(), true), eOk);

  // Without the annotative mark the entity is not annotative, records or not.
  EXPECT_FALSE(record->isAnnotative(line.get()));
  record->resetContextData();
  EXPECT_TRUE(record->contextDataSet()->isEmpty());
}

// The classes that keep per-scale data answer a set from the start (empty, and the same set on
// every ask, so what is added to it stays); the others answer none until one is set.
TEST_F(EntityAnnotTest, KeepersOfPerScaleDataAnswerOneSetFromTheStart) {
  const std::vector<std::pair<const char*, OdDbEntityPtr>> keepers = {
      {"block reference", OdDbBlockReference::createObject()},
      {"multiple insert", OdDbMInsertBlock::createObject()},
      {"text", OdDbText::createObject()},
      {"attribute", OdDbAttribute::createObject()},
      {"mtext", OdDbMText::createObject()},
      {"hatch", OdDbHatch::createObject()},
      {"dimension", OdDbRotatedDimension::createObject()},
      {"leader", OdDbLeader::createObject()},
      {"multileader", OdDbMLeader::createObject()},
      {"tolerance frame", OdDbFcf::createObject()},
  };
  OdRxObjectPtr scale = OdRxObjectImpl<OdDbObjectContextData>::createObject();
  for (const auto& [name, entity] : keepers) {
    const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity.get());
    EXPECT_EQ(record->annotationScaleRecords(), nullptr) << name;
    OdDbContextDataSet* contexts = record->contextDataSet();
    ASSERT_NE(contexts, nullptr) << name;
    EXPECT_TRUE(contexts->isEmpty()) << name;
    EXPECT_EQ(record->contextDataSet(), contexts) << name;
    contexts->addContext(kOdDbAnnotationScalesCollection, contextFor(scale.get()).get());
    ASSERT_NE(record->annotationScaleRecords(), nullptr) << name;
    EXPECT_EQ(record->annotationScaleRecords()->size(), 1u) << name;
  }

  OdDbLinePtr line = OdDbLine::createObject();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(line.get());
  EXPECT_EQ(record->contextDataSet(), nullptr);
  EXPECT_EQ(record->annotationScaleRecords(), nullptr);
  EXPECT_EQ(record->entityRareIfAny(), nullptr) << "asking makes nothing";
  record->setContextDataSet();
  EXPECT_NE(record->contextDataSet(), nullptr);
}

TEST_F(EntityAnnotTest, DecompositionLayersPerScale) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLinePtr a = OdDbLine::createObject();
  OdDbLinePtr b = OdDbLine::createObject();
  OdDbLinePtr c = OdDbLine::createObject();
  for (OdDbLine* line : {a.get(), b.get(), c.get()}) db->addObjectWithOwner(line, db->idOfModelSpaceBlock());
  // Any two objects stand for two scales.
  const OdDbObjectId scale100 = db->idOfLayerTable();
  const OdDbObjectId otherScale = db->idOfLinetypeTable();

  odDecomposeToScaleLayer(a.get(), scale100, 100.0);
  odDecomposeToScaleLayer(b.get(), scale100, 100.0);
  EXPECT_EQ(utf8(a->layerName()), "0 @ 100");
  EXPECT_EQ(a->layerId(), b->layerId()) << "one layer per layer and scale";
  EXPECT_FALSE(a->layerId() == db->idOfLayerZero());

  // Another scale with the same text: the first layer takes the counted name (1), the new one (2).
  const OdDbObjectId firstLayer = a->layerId();
  odDecomposeToScaleLayer(c.get(), otherScale, 100.0);
  EXPECT_EQ(nameOf(firstLayer), "0 @ 100 (1)");
  EXPECT_EQ(utf8(c->layerName()), "0 @ 100 (2)");

  // Recomposition takes the entity back to the layer it came from.
  OdDbEntityImpl::getImpl(c.get())->recomposeAnnotative(c.get());
  EXPECT_EQ(c->layerId(), db->idOfLayerZero());
}
