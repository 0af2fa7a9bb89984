/*
 * Makes the per-scale records of annotative entities: given an entity and a scale, an extension
 * object copies the entity's current placement into a new context data record and marks the record
 * with that scale. There is one extension class for each family of entity, and a table pairs each
 * with the class descriptor it serves. The attach function hangs the extensions on those
 * descriptors under the object context interface, and the detach function walks the same table to
 * take them off again. The entity is only read; all changes go to the new record.
 */
#include "db/annotation/OdDbAnnotationContextPEs.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/entities/OdDbObjectContextPE.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// Single-line text (and attributes): place, turn and horizontal mode; the height follows the
// scales' ratio when the text is drawn.
class TextContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    // The cast is unchecked: it holds because this extension is attached to the text class, so the
    // object must be a text or derived from it.
    const auto* impl = static_cast<const OdDbTextImpl*>(OdDbObjectImpl::getImpl(object));
    // The entity's own data makes the record, unlike in the classes below, so the kind of record
    // is chosen there and not fixed here.
    OdDbTextObjectContextDataPtr record = impl->newScaleRecord();
    impl->storeIntoContext(*record);
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// Multiline text: place, direction, attachment and columns; the four lengths of its box
// rescaled from the reference scale to the new one.
class MTextContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* reference) const override {
    const OdDbMTextImpl* impl = OdDbMTextImpl::getImpl(object);
    OdDbMTextObjectContextDataPtr record =
        OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
    // Assigns only the column settings part shared by both types; the remaining fields are copied
    // one by one below.
    static_cast<OdMTextColumnSettings&>(*record) = *impl;
    const double ratio = odDbContextLengthRatio(context, reference);
    record->m_attachment = impl->m_attachment;
    record->m_xDirection = impl->m_direction;
    record->m_location = impl->m_location;
    // Only these box lengths take the ratio: with a ratio of 2, a width of 50 is stored as 100,
    // while the location stays where it is.
    record->m_definedWidth = impl->m_width * ratio;
    record->m_definedHeight = impl->m_definedHeight * ratio;
    record->m_actualWidth = impl->m_actualWidth * ratio;
    record->m_actualHeight = impl->m_actualHeight * ratio;
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// Dimensions: the block and the text's place and turn, the arrow flips.
class DimensionContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(object);
    OdDbDimensionObjectContextDataPtr record =
        OdRxObjectImpl<OdDbDimensionObjectContextData>::createObject();
    record->m_blockId = impl->m_blockId;
    // The record holds a 2D point, so the z of the text position is dropped.
    record->m_textPosition = OdGePoint2d(impl->m_textPosition.x, impl->m_textPosition.y);
    record->m_textRotation = impl->textRotation();
    // The sense is inverted: the flag set means the user placed the text, so the default position
    // is true only while that bit is clear.
    record->m_defaultTextPosition = (impl->m_flags & OdDbDimensionImpl::kTextAtUserPosition) == 0;
    record->m_flipArrow1 = impl->m_flipArrow1;
    record->m_flipArrow2 = impl->m_flipArrow2;
    // The points to store depend on the dimension's data, which is handed the record's array; the
    // result is kept as the point count.
    record->m_pointCount = impl->contextPoints(record->m_points);
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// Leaders: the path and how it meets its note.
class LeaderContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    OdDbLeaderObjectContextDataPtr record =
        OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
    record->geometry = OdDbLeaderImpl::getImpl(object)->m_geometry;
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// Multileaders: the whole context, its sizes made for the new scale (the overall scale 1 / the
// scale's factor).
class MLeaderContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    OdDbMLeaderObjectContextDataPtr record =
        OdRxObjectImpl<OdDbMLeaderObjectContextData>::createObject();
    record->context = OdDbMLeaderImpl::getImpl(object)->m_context;
    // A null context, or one that is not an annotation scale, gives a factor of 0 and so no
    // rescaling.
    const auto* scale = dynamic_cast<const OdDbAnnotationScale*>(context);
    const double factor = scale ? scale->scaleFactor() : 0.0;
    // Guards the division: with a factor of 0.02 the sizes are rescaled for an overall scale of
    // 50, and with a factor near zero they stay as copied. The record's copy is changed, never the
    // leader's own context.
    if (std::fabs(factor) > 1e-10) record->context.rescale(1.0 / factor);
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// Tolerance frames: where the frame stands and which way it reads.
class FcfContextPE : public OdDbObjectContextPE {
 public:
  OdDbObjectContextDataPtr createRecord(const OdDbObject* object, OdRxObject* context,
                                        const OdRxObject* /*reference*/) const override {
    OdDbFcfObjectContextDataPtr record = OdRxObjectImpl<OdDbFcfObjectContextData>::createObject();
    const OdDbFcfImpl* frame = OdDbFcfImpl::getImpl(object);
    record->location = frame->m_location;
    record->direction = frame->m_direction;
    record->setScale(context);
    return OdDbObjectContextDataPtr(record.get());
  }
};

// One shared object serves all entities of its family, as these classes add no fields. They have
// static storage because the table below keeps their addresses.
TextContextPE g_textObjectContext;
MTextContextPE g_mtextObjectContext;
DimensionContextPE g_dimensionObjectContext;
LeaderContextPE g_leaderObjectContext;
MLeaderContextPE g_mleaderObjectContext;
FcfContextPE g_fcfObjectContext;

// The descriptor is held as a function and not as a pointer value, so it is looked up when
// attaching or detaching, not during static initialisation, when the class may not be registered
// yet.
struct AnnotationContextAttachment {
  OdRxClass* (*cls)();
  OdDbObjectContextPE* extension;
};
// Both functions below loop over this table, so a row added here is attached and detached alike.
const AnnotationContextAttachment kAnnotationContextAttachments[] = {
    {&OdDbText::desc, &g_textObjectContext},
    {&OdDbMText::desc, &g_mtextObjectContext},
    {&OdDbDimension::desc, &g_dimensionObjectContext},
    {&OdDbLeader::desc, &g_leaderObjectContext},
    {&OdDbMLeader::desc, &g_mleaderObjectContext},
    {&OdDbFcf::desc, &g_fcfObjectContext},
};
}  // namespace

// To be called once the interface and the entity classes are registered. Without the interface
// nothing is attached; a single class without a descriptor is skipped and the others still get
// their extensions.
void odDbAttachAnnotationContextPEs() {
  if (!OdDbObjectContextInterface::desc()) return;
  for (const AnnotationContextAttachment& each : kAnnotationContextAttachments)
    if (OdRxClass* cls = each.cls()) cls->addX(OdDbObjectContextInterface::desc(), each.extension);
}

// To be called while the descriptors still exist: once the interface's is gone, this returns
// without removing anything.
void odDbDetachAnnotationContextPEs() {
  if (!OdDbObjectContextInterface::desc()) return;
  for (const AnnotationContextAttachment& each : kAnnotationContextAttachments)
    if (OdRxClass* cls = each.cls()) cls->delX(OdDbObjectContextInterface::desc());
}
