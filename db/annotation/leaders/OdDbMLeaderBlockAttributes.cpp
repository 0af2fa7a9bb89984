// The attributes of a multileader's block content, made afresh from the block's definitions and
// the values the multileader keeps: shared by the drawing and by the block content taken out as
// an entity of its own.
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "platform/kernel/OdError.h"

namespace {

OdDbObjectPtr openMLeaderAttributeDefinition(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return OdDbObjectPtr();
  return object;
}

// An annotative definition gives a plain attribute of the height its default annotation scale
// shows (the stored height is the paper height).
void makeMLeaderAttributePlain(OdDbAttribute* attribute,
                               const OdDbAttributeDefinition* definition) {
  const auto* from = static_cast<const OdDbTextImpl*>(OdDbObjectImpl::getImpl(definition));
  if (!from->isAnnotative(definition)) return;
  static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute))->makeNonAnnotative(attribute);
  double ratio = 1.0;
  const OdDbContextDataSet* set = from->contextDataSetToRead();
  const OdDbObjectContextData* scale =
      set ? set->defaultContext(kOdDbAnnotationScalesCollection) : nullptr;
  if (!scale || !odAnnoScaleRatio(scale, ratio)) ratio = 1.0;
  attribute->storeHeight(definition->fetchHeight() / ratio);
}

// Content whose text direction was turned back to read forward turns its attributes over with
// it: mirrored both ways, their alignment to the other side.
void turnMLeaderAttributeOver(OdDbAttribute* attribute) {
  attribute->storeBackward(true);
  attribute->storeUpsideDown(true);
  const OdInt16 vertical = attribute->fetchVerticalMode();
  if (vertical == 1 || vertical == 3) attribute->storeVerticalMode(OdInt16(4 - vertical));
  const OdInt16 horizontal = attribute->fetchHorizontalMode();
  if (horizontal == 0 || horizontal == 2) attribute->storeHorizontalMode(OdInt16(2 - horizontal));
}

}  // namespace

std::vector<OdDbEntityPtr> OdDbMLeaderImpl::makeContentAttributes(const OdGeMatrix3d& placement,
                                                                  bool forExplode) const {
  std::vector<OdDbEntityPtr> attributes;
  OdCmColor own;
  own.setColor(m_color);
  const bool ownColor = !own.isByLayer() && !own.isByBlockMethod() && own.colorIndex() != 0 &&
                        own.colorIndex() != 256;
  const OdDbDatabase* db = database();
  const bool mirrorText = !db || OdDbDatabaseImpl::getImpl(db)->m_header.mirrtext;
  const bool turnOver =
      !forExplode && m_textDirectionNegative && placement.det3x3() > 0.0 && !mirrorText;
  for (const OdMLeaderBlockAttribute& record : m_blockAttributes) {
    const OdDbObjectPtr object = openMLeaderAttributeDefinition(record.definitionId);
    const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(object.get());
    if (!definition) continue;
    try {
      OdDbAttributePtr attribute = OdDbAttribute::createObject();
      if (db) attribute->applyDatabaseCurrentProperties(const_cast<OdDbDatabase*>(db));
      attribute->initFromDefinition(definition, placement);
      attribute->storeTextString(record.text);
      makeMLeaderAttributePlain(attribute.get(), definition);
      // The definition's insertion point suits its own text: a justified value is placed
      // anew from the alignment point.
      if (db && (attribute->fetchHorizontalMode() != 0 || attribute->fetchVerticalMode() != 0))
        attribute->recomputeAlignmentPoints(const_cast<OdDbDatabase*>(db));
      if (turnOver) turnMLeaderAttributeOver(attribute.get());
      if (ownColor) attribute->setColor(own);
      attributes.push_back(attribute);
    } catch (const OdError&) {
      // A definition that gives no attribute (a damaged file) leaves that value out.
    }
  }
  return attributes;
}
