// A complex entity's property setters reach its owned entities when asked to propagate: the
// attributes of a block reference take their owner's colour, layer and visibility.
#include "BlockRefTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"

namespace {
std::vector<OdDbEntityPtr> attributesOf(const OdDbBlockReference* ref) {
  std::vector<OdDbEntityPtr> attributes;
  for (const OdDbObjectId& id : ref->attributeIds())
    attributes.push_back(OdDbEntity::cast(id.openObject().get()));
  return attributes;
}
}  // namespace

TEST_F(BlockRefTest, PropagatedPropertiesReachTheAttributes) {
  OdDbBlockReferencePtr ref = addReference(addBlock("TAGGED"));
  for (int i = 0; i < 2; ++i) {
    OdDbAttributePtr attribute = OdDbAttribute::createObject();
    ref->appendAttribute(attribute.get());
  }
  ref->setColorIndex(3, true);
  ref->setLinetypeScale(2.0, true);
  ref->setLineweight(60, true);
  ref->setVisibility(1, true);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(u"TAGS"));
  const OdDbObjectId layerId =
      OdDbSymbolTable::cast(m_db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
  ASSERT_EQ(ref->setLayerId(layerId, true), eOk);
  // Without propagation the attributes keep what they have.
  ref->setColorIndex(5, false);
  ref->setLinetypeScale(4.0, false);

  const std::vector<OdDbEntityPtr> attributes = attributesOf(ref.get());
  ASSERT_EQ(attributes.size(), 2u);
  for (const OdDbEntityPtr& attribute : attributes) {
    ASSERT_FALSE(attribute.isNull());
    EXPECT_EQ(attribute->colorIndex(), 3);
    EXPECT_EQ(attribute->linetypeScale(), 2.0);
    EXPECT_EQ(attribute->lineWeight(), 60);
    EXPECT_EQ(attribute->visibility(), 1);
    EXPECT_EQ(attribute->layerId(), layerId);
  }
  EXPECT_EQ(ref->colorIndex(), 5);
}
