// The embedded multiline text of a multi-line attribute or definition: made and kept in step with
// the single-line fields, read and written inside the attribute's own DWG and DXF records, and
// drawn in place of the single line.
#include <cmath>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeCodes.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
// The fixed annotative block a multi-line attribute of an annotative entity carries in DWG.
constexpr OdUInt8 kAnnotativeBlock[41] = {
    0x00, 0x0E, 0x00, 'A',  0,    'n',  0,    'n',  0,    'o',  0,    't',  0,   'a',
    0,    't',  0,    'i',  0,    'v',  0,    'e',  0,    'D',  0,    'a',  0,   't',
    0,    'a',  0,    0x02, 0x00, 0x46, 0x01, 0x00, 0x46, 0x01, 0x00, 0x02, 0x01};

OdDbMTextImpl* mtextRecord(const OdDbMText* mtext) {
  return static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext));
}
}  // namespace

// Goes through the registered class descriptor, so it throws eNotInitializedYet until OdDbMText is
// registered. The cast guards against a descriptor that creates some other class, so the result is
// never null.
OdDbMTextPtr odCreateMTextObject() {
  if (!OdDbMText::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr object = OdDbMText::desc()->create();
  OdDbMTextPtr mtext = OdDbMText::cast(object.get());
  if (mtext.isNull()) throw OdError_NotThatKindOfClass();
  return mtext;
}

// Null when no multiline text is held or the held object is of another class. The pointer is
// borrowed: m_mtext keeps the object alive, so it must not be used after m_mtext is replaced.
OdDbMText* OdDbAttributeImpl::mtext() const { return OdDbMText::cast(m_mtext.get()).get(); }

// Carries the single line's properties, placement, height, style and attachment over to the
// multiline text, making that first if there is none. `self` may be null, in which case the work
// ends before fields and per-scale data. `context` selects the scale whose alignment point is
// used, and null is passed where no scale matters.
void OdDbAttributeImpl::syncMText(OdDbEntity* self, const OdDbObjectContextData* context) {
  if (m_mtext.isNull()) {
    OdDbMTextPtr created = odCreateMTextObject();
    m_mtext = created;
  }
  OdDbMText* text = mtext();
  if (!text) throw OdError_NotThatKindOfClass();
  if (self) text->setPropertiesFrom(self, false);
  OdDbMTextImpl* record = mtextRecord(text);
  record->m_cachedLayout.clear();
  // The plain text only seeds empty contents. Contents already there may carry formatting codes
  // that m_text lacks, so a later sync leaves them alone unless a field supplies them below.
  if (record->m_contents.isEmpty()) record->m_contents = m_text;

  const OdGeMatrix3d toWorldFrame = OdGeMatrix3d::planeToWorld(m_normal);
  const double rotation = std::isfinite(m_rotation) ? m_rotation : 0.0;
  // The rotation is an angle in the plane of the normal, so both vectors are built there and then
  // turned into world space. At rotation 0 the plane's x axis is the direction and its y axis is
  // up.
  const OdGeVector3d up = toWorldFrame * OdGeVector3d(-std::sin(rotation), std::cos(rotation), 0.0);
  OdGeVector3d normal = m_normal;
  OdGeVector3d direction = toWorldFrame * OdGeVector3d(std::cos(rotation), std::sin(rotation), 0.0);
  if (m_generationFlags & 0x02) {
    // Written backwards: the text is seen from behind, reading the other way.
    normal = -normal;
    // Negating the normal and the direction together leaves their cross product, the up direction,
    // unchanged, so the text is mirrored but not turned upside down.
    direction = -direction;
  }
  const double height = std::isfinite(m_height) && m_height > 0.0 ? m_height : 0.0;
  // Modes 0 and 0 place the line by its position on the baseline, so the location is raised by one
  // text height to reach the top of the line. With a world normal, position (10, 5), height 2 and
  // a rotation of 90 degrees, up is (-1, 0) and the location becomes (8, 5). Other modes use the
  // alignment point as it is.
  const OdGePoint3d location = m_horizontalMode == 0 && m_verticalMode == 0
                                   ? positionWcs() + up * height
                                   : alignmentPointWcs(context);
  record->m_location = location;
  record->m_normal = normal;
  record->setDirectionValidated(direction);
  // A zero, negative or non-finite height leaves the multiline text's former height in place.
  if (height > 0.0) record->m_textHeight = height;
  // The fallback is stored in the attribute too, so both texts name the same style. Without a
  // database the id stays null.
  if (m_styleId.isNull() && self && self->hostDatabase())
    m_styleId = self->hostDatabase()->idOfStandardTextStyle();
  record->m_styleId = m_styleId;
  // The attachment changes with the location kept: the location above is where the single line
  // stands, whatever corner the text was attached by before.
  record->m_attachment = OdUInt8(odMTextAttachmentFromTextModes(m_horizontalMode, m_verticalMode));

  if (!self) return;
  if (self->ownsFieldDictionary()) {
    OdDbFieldPtr field = OdDbField::cast(self->openFieldByName(u"TEXT").get());
    if (!field.isNull()) {
      // One field serves both: the attribute's field dictionary owns it, the multiline text
      // (never resident itself) only refers to it, so erasing, copying and filing the
      // attribute meet it once.
      text->setField(OdString(u"TEXT"), field.get());
      // The field's code replaces whatever the contents were, so a caller that must keep its
      // contents has to save them first, as placeFromMText does.
      record->m_contents = field->composeFieldCode(2);
    }
  }
  // Applied last, so the scale's own multiline data prevails over the values derived from the
  // single line above.
  if (const auto* scaled = dynamic_cast<const OdDbMTextAttributeObjectContextData*>(context))
    if (OdDbMTextObjectContextDataPtr data = scaled->mtextContext(); !data.isNull())
      record->applyContextData(text, data.get());
  copyScaleDataToMText();
}

// Brings the contents up to date from the field that syncMText attached to the multiline text.
// Without such a field the contents stay, but the cached layout and legacy contents are still
// dropped, since either could describe the text before the change.
void OdDbAttributeImpl::refreshMTextFromField(OdDbObject* self) {
  if (!self || !self->isModified()) return;
  // A change made by hand ends what the older file said about the position; undo brings back
  // the state it had, mark included.
  if (!self->isUndoing()) m_restored = false;
  OdDbMText* text = mtext();
  if (!text) return;
  OdDbMTextImpl* record = mtextRecord(text);
  record->m_legacyContents.clear();
  record->m_cachedLayout.clear();
  if (!text->ownsFieldDictionary()) return;
  OdDbFieldPtr field = OdDbField::cast(text->openFieldByName(u"TEXT").get());
  if (!field.isNull()) record->m_contents = field->composeFieldCode(2);
}

// Rebuilds the multiline text's per-scale data from the attribute's records. With no records it
// returns before the reset, so data already there stays. Records without a multiline part are
// passed over.
void OdDbAttributeImpl::copyScaleDataToMText() {
  const OdDbContextDataSet::Contexts* records = annotationScaleRecords();
  OdDbMText* text = mtext();
  if (!records || records->empty() || !text) return;
  OdDbMTextImpl* textRecord = mtextRecord(text);
  textRecord->resetContextData();
  for (const OdDbObjectContextDataPtr& record : *records) {
    const auto* attributeRecord =
        dynamic_cast<const OdDbMTextAttributeObjectContextData*>(record.get());
    if (!attributeRecord) continue;
    OdDbMTextObjectContextDataPtr carried = attributeRecord->mtextContext();
    if (carried.isNull()) continue;
    // Scale and default mark come from the attribute's record, so both sets agree on which scale
    // is which.
    carried->setScale(attributeRecord->scale());
    carried->storeIsDefault(attributeRecord->fetchIsDefault());
    textRecord->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, carried.get());
  }
}

// ---- DWG ----

OdResult OdDbAttributeImpl::readDwgEmbeddedMText(OdDbDwgFiler* filer) {
  if (m_mtext.isNull()) m_mtext = odCreateMTextObject();
  OdDbMText* text = mtext();
  if (!text) throw OdError_NotThatKindOfClass();
  OdDbMTextImpl* record = mtextRecord(text);
  record->m_cachedLayout.clear();
  record->readDwgBody(filer, text);
  // A length follows the text body, and zero means that nothing more belongs to it. A negative
  // length is refused before it can steer the loop below.
  const OdInt16 size = filer->rdInt16();
  if (size < 0) return eDwgObjectImproperlyRead;
  if (size > 0) {
    OdUInt8 skipped[256];
    // The block's content is not kept, but its bytes must be consumed to leave the filer at the
    // next item. A length of 600 is read as 256, 256 and 88.
    for (int left = size; left > 0;) {
      const OdUInt32 take = OdUInt32(left > 256 ? 256 : left);
      filer->rdBytes(skipped, take);
      left -= int(take);
    }
    m_annotationAppId = filer->rdHardPointerId();
    filer->rdInt16();
  }
  return eOk;
}

// Needs a multiline text to be present, since its record is used unchecked. The order of body,
// length and block is the one readDwgEmbeddedMText expects.
void OdDbAttributeImpl::writeDwgEmbeddedMText(OdDbDwgFiler* filer, const OdDbEntity* self) const {
  const OdDbMText* text = mtext();
  mtextRecord(text)->writeDwgBody(filer, text);
  if (isAnnotative(self)) {
    filer->wrInt16(OdInt16(sizeof(kAnnotativeBlock)));
    filer->wrBytes(kAnnotativeBlock, sizeof(kAnnotativeBlock));
    filer->wrSoftPointerId(m_annotationAppId);
    filer->wrInt16(0);
  } else {
    // This zero length must be written even without a block, because the reader takes it in every
    // case.
    filer->wrInt16(0);
  }
}

// ---- DXF ----

void OdDbAttributeImpl::readDxfEmbeddedMText(OdDbEntity* self, OdDbDxfFiler* filer) {
  filer->nextItem();  // 101 "Embedded Object"
  filer->rdString();
  // Syncing before the body is read ensures that the object exists and starts from the single
  // line's values. What the body then supplies is laid over them, which is why the layout is
  // cleared again afterwards.
  syncMText(self, nullptr);
  OdDbMText* text = mtext();
  mtextRecord(text)->readDxfBody(filer, text);
  mtextRecord(text)->m_cachedLayout.clear();
}

// A bag filer gets the embedded object whatever its version, a file only from vAC32 on. For other
// filers nothing is written, not even the 101 marker.
void OdDbAttributeImpl::writeDxfEmbeddedMText(OdDbDxfFiler* filer) const {
  const OdDbMText* text = mtext();
  if (!text) return;
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  const bool file = filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() >= OdDb::vAC32;
  if (!bag && !file) return;
  filer->wrString(101, OdString(u"Embedded Object"));
  mtextRecord(text)->writeDxfBody(filer, text);
}

// ---- drawing ----

bool OdDbAttributeImpl::drawMText(OdGiWorldDraw* worldDraw) const {
  const OdDbMText* text = mtext();
  // False also stands for having no multiline text to draw.
  return text ? text->drawInWorldImpl(worldDraw) : false;
}

void OdDbAttributeImpl::drawMText(OdGiViewportDraw* viewportDraw) const {
  if (const OdDbMText* text = mtext()) text->drawInViewportImpl(viewportDraw);
}

// ---- accessors ----

OdDbMTextPtr OdDbAttribute::fetchMTextPtr() const {
  assertReadEnabled();
  // Hands out the embedded object itself, not a copy, so changes made through it show in the
  // attribute. Null when there is none.
  return OdDbMTextPtr(attributeImpl()->mtext());
}

void OdDbAttribute::storeMText(OdDbMText* mtext) {
  assertWriteEnabled();
  OdDbAttributeImpl* impl = attributeImpl();
  if (impl->m_mtext.get() == mtext) return;
  // Only the reference is exchanged here. The new text is not aligned with the single line until a
  // sync runs.
  impl->m_mtext = OdRxObjectPtr(mtext);
}

void OdDbAttribute::syncMTextForCurrentScale() {
  assertWriteEnabled();
  attributeImpl()->syncMText(this, attributeImpl()->currentTextRecord());
}

// Null when the current scale has no record or its record is not a text one. syncMText accepts
// that null.
OdDbTextObjectContextData* OdDbAttributeImpl::currentTextRecord() const {
  return dynamic_cast<OdDbTextObjectContextData*>(currentScaleContextData());
}
