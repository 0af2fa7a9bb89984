#include "db/symboltables/styles/OdDbMLeaderStyle.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMLeaderStyle, OdDbObject, OdDbMLeaderStyleImpl, u"AcDbMLeaderStyle")

// ---- defaults and state ----------------------------------------------------------------------

void OdDbMLeaderStyleImpl::setDefaults(int measurement, bool fresh) {
  m_contentType = 2;
  m_drawMLeaderOrder = 1;
  m_drawLeaderOrder = 0;
  m_maxLeaderPoints = 2;
  m_firstSegmentAngle = 0.0;
  m_secondSegmentAngle = 0.0;
  m_leaderLineType = 1;
  m_leaderLineColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  m_leaderLineweight = -2;
  m_landingEnabled = true;
  m_doglegEnabled = true;
  m_arrowheadId = OdDbObjectId();
  m_textLeftAttachment = 1;
  m_textRightAttachment = 6;
  m_textAngleType = 1;
  m_textAlignmentType = 0;
  m_textColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  m_textFrame = false;
  m_textAlwaysLeft = false;
  m_blockId = OdDbObjectId();
  m_blockColor = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  m_blockScale = OdGeScale3d(1.0, 1.0, 1.0);
  m_blockScaleEnabled = true;
  m_blockRotation = 0.0;
  m_blockRotationEnabled = true;
  m_blockConnectionType = 0;
  m_scale = 1.0;
  m_annotative = false;
  m_overwritePropChanged = false;
  m_textAttachmentDirection = 0;
  m_textTopAttachment = 9;
  m_textBottomAttachment = 9;
  m_extendLeaderToText = false;
  m_bitFlags = 0;
  if (fresh) {
    m_landingGap = 0.4;
    m_doglegLength = 2.0;
    m_arrowheadSize = 0.18;
    m_textHeight = 0.2;
    m_alignSpace = 5.0;
    m_breakGapSize = 0.125;
  } else if (measurement == 0) {
    m_landingGap = 0.09;
    m_doglegLength = 0.36;
    m_arrowheadSize = 0.18;
    m_textHeight = 0.18;
    m_alignSpace = 0.18;
    m_breakGapSize = 0.125;
  } else {
    m_landingGap = 2.0;
    m_doglegLength = 8.0;
    m_arrowheadSize = 4.0;
    m_textHeight = 4.0;
    m_alignSpace = 4.0;
    m_breakGapSize = 3.75;
  }
}

void OdDbMLeaderStyleImpl::setModified(bool modified) {
  OdDbObjectImpl::setModified(modified);
  if (!modified) m_changed = false;
}

bool OdDbMLeaderStyleImpl::isValidStyleName(const OdString& name) {
  if (name.getLength() >= 255) return false;
  return name.findOneOf(OdString(u"<>/\\\":;*+?|,")) < 0;
}

bool odMLeaderStyleHasChanged(const OdDbObjectId& styleId) {
  OdDbObjectPtr object;
  if (styleId.isNull() || styleId.tryOpenReferenced(object, OdDb::kForRead) != eOk) return false;
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::cast(object.get());
  return style && style->isChanged();
}

bool OdDbMLeaderStyle::isChanged() const {
  assertReadEnabled();
  return OdDbMLeaderStyleImpl::getImpl(this)->m_changed;
}

// ---- naming ----------------------------------------------------------------------------------

OdString odDbStyleNameInOwner(const OdDbObject* style) {
  style->assertReadEnabled();
  const OdDbObjectId owner = style->owningObjectId();
  if (owner.isNull()) throw OdError(eOwnerNotSet);
  OdDbObjectPtr object = owner.openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError(eInvalidOwnerObject);
  return dictionary->nameOfId(style->selfId());
}

void odDbRenameStyleInOwner(OdDbObject* style, const OdString& name) {
  if (name.isEmpty() || !OdDbMLeaderStyleImpl::isValidStyleName(name)) throw OdError(eInvalidInput);
  style->assertReadEnabled();
  const OdDbObjectId owner = style->owningObjectId();
  if (owner.isNull()) throw OdError(eOwnerNotSet);
  OdDbObjectPtr object = owner.openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError(eInvalidOwnerObject);
  if (dictionary->containsName(name)) throw OdError(eInvalidInput);
  if (!dictionary->renameEntry(dictionary->nameOfId(style->selfId()), name)) throw OdError(eInvalidInput);
}

OdDbObjectId odDbAddStyleToDictionary(OdDbObject* style, const OdDbObjectId& dictionaryId, const OdString& name) {
  if (name.isEmpty()) throw OdError(eInvalidInput);
  if (style->isInDatabase()) return style->selfId();
  OdDbObjectPtr object = dictionaryId.openObject(OdDb::kForWrite);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  return dictionary->storeEntry(name, style);
}

OdString OdDbMLeaderStyle::fetchName() const { return odDbStyleNameInOwner(this); }
void OdDbMLeaderStyle::storeName(const OdString& name) { odDbRenameStyleInOwner(this, name); }

OdString OdDbMLeaderStyle::fetchDescription() const {
  assertReadEnabled();
  return OdDbMLeaderStyleImpl::getImpl(this)->m_description;
}

void OdDbMLeaderStyle::storeDescription(const OdString& text) {
  assertWriteEnabled();
  OdDbMLeaderStyleImpl::getImpl(this)->m_description = text;
  OdDbMLeaderStyleImpl::getImpl(this)->m_changed = true;
}

OdUInt32 OdDbMLeaderStyle::fetchBitFlags() const {
  assertReadEnabled();
  return OdDbMLeaderStyleImpl::getImpl(this)->m_bitFlags;
}

void OdDbMLeaderStyle::storeBitFlags(OdUInt32 flags) {
  assertWriteEnabled();
  OdDbMLeaderStyleImpl::getImpl(this)->m_bitFlags = flags;
}

// ---- properties ------------------------------------------------------------------------------

#define ODDB_MLEADERSTYLE_ACCESSORS(Type, Name, member) \
  Type OdDbMLeaderStyle::fetch##Name() const {           \
    assertReadEnabled();                                 \
    return OdDbMLeaderStyleImpl::getImpl(this)->member;                      \
  }                                                      \
  void OdDbMLeaderStyle::store##Name(const Type& value) { \
    assertWriteEnabled();                                \
    OdDbMLeaderStyleImpl::getImpl(this)->member = value;                     \
    OdDbMLeaderStyleImpl::getImpl(this)->m_changed = true;                   \
  }
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, ContentType, m_contentType)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, DrawMLeaderOrderType, m_drawMLeaderOrder)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, DrawLeaderOrderType, m_drawLeaderOrder)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt32, MaxLeaderSegmentsPoints, m_maxLeaderPoints)
ODDB_MLEADERSTYLE_ACCESSORS(double, FirstSegmentAngleConstraint, m_firstSegmentAngle)
ODDB_MLEADERSTYLE_ACCESSORS(double, SecondSegmentAngleConstraint, m_secondSegmentAngle)
ODDB_MLEADERSTYLE_ACCESSORS(OdCmColor, LeaderLineColor, m_leaderLineColor)
ODDB_MLEADERSTYLE_ACCESSORS(OdDbObjectId, LeaderLineTypeId, m_leaderLinetypeId)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt32, LeaderLineWeight, m_leaderLineweight)
ODDB_MLEADERSTYLE_ACCESSORS(bool, EnableLanding, m_landingEnabled)
ODDB_MLEADERSTYLE_ACCESSORS(double, LandingGap, m_landingGap)
ODDB_MLEADERSTYLE_ACCESSORS(bool, EnableDogleg, m_doglegEnabled)
ODDB_MLEADERSTYLE_ACCESSORS(double, DoglegLength, m_doglegLength)
ODDB_MLEADERSTYLE_ACCESSORS(OdDbObjectId, ArrowSymbolId, m_arrowheadId)
ODDB_MLEADERSTYLE_ACCESSORS(double, ArrowSize, m_arrowheadSize)
ODDB_MLEADERSTYLE_ACCESSORS(OdString, DefaultMText, m_defaultText)
ODDB_MLEADERSTYLE_ACCESSORS(OdDbObjectId, TextStyleId, m_textStyleId)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, TextAngleType, m_textAngleType)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, TextAlignmentType, m_textAlignmentType)
ODDB_MLEADERSTYLE_ACCESSORS(double, TextHeight, m_textHeight)
ODDB_MLEADERSTYLE_ACCESSORS(bool, EnableFrameText, m_textFrame)
ODDB_MLEADERSTYLE_ACCESSORS(bool, TextAlignAlwaysLeft, m_textAlwaysLeft)
ODDB_MLEADERSTYLE_ACCESSORS(double, AlignSpace, m_alignSpace)
ODDB_MLEADERSTYLE_ACCESSORS(OdDbObjectId, BlockId, m_blockId)
ODDB_MLEADERSTYLE_ACCESSORS(OdCmColor, BlockColor, m_blockColor)
ODDB_MLEADERSTYLE_ACCESSORS(OdGeScale3d, BlockScale, m_blockScale)
ODDB_MLEADERSTYLE_ACCESSORS(bool, EnableBlockScale, m_blockScaleEnabled)
ODDB_MLEADERSTYLE_ACCESSORS(double, BlockRotation, m_blockRotation)
ODDB_MLEADERSTYLE_ACCESSORS(bool, EnableBlockRotation, m_blockRotationEnabled)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, BlockConnectionType, m_blockConnectionType)
ODDB_MLEADERSTYLE_ACCESSORS(double, Scale, m_scale)
ODDB_MLEADERSTYLE_ACCESSORS(bool, Annotative, m_annotative)
ODDB_MLEADERSTYLE_ACCESSORS(bool, OverwritePropChanged, m_overwritePropChanged)
ODDB_MLEADERSTYLE_ACCESSORS(double, BreakSize, m_breakGapSize)
ODDB_MLEADERSTYLE_ACCESSORS(OdInt16, TextAttachmentDirection, m_textAttachmentDirection)
ODDB_MLEADERSTYLE_ACCESSORS(bool, ExtendLeaderToText, m_extendLeaderToText)
#undef ODDB_MLEADERSTYLE_ACCESSORS

OdInt16 OdDbMLeaderStyle::fetchLeaderLineType() const {
  assertReadEnabled();
  return OdDbMLeaderStyleImpl::getImpl(this)->m_leaderLineType;
}

void OdDbMLeaderStyle::storeLeaderLineType(OdInt16 type) {
  assertWriteEnabled();
  OdDbMLeaderStyleImpl::getImpl(this)->m_leaderLineType = type;
}

OdCmColor OdDbMLeaderStyle::fetchTextColor() const { return OdDbMLeaderStyleImpl::getImpl(this)->m_textColor; }

void OdDbMLeaderStyle::storeTextColor(const OdCmColor& color) {
  assertWriteEnabled();
  OdDbMLeaderStyleImpl::getImpl(this)->m_textColor = color;
  OdDbMLeaderStyleImpl::getImpl(this)->m_changed = true;
}

namespace {
OdInt16* attachmentSlot(OdDbMLeaderStyleImpl* style, int direction) {
  switch (direction) {
    case OdDbMLeaderStyle::kLeftLeader: return &style->m_textLeftAttachment;
    case OdDbMLeaderStyle::kRightLeader: return &style->m_textRightAttachment;
    case OdDbMLeaderStyle::kTopLeader: return &style->m_textTopAttachment;
    case OdDbMLeaderStyle::kBottomLeader: return &style->m_textBottomAttachment;
    default: throw OdError(eInvalidInput);
  }
}
}  // namespace

OdInt16 OdDbMLeaderStyle::fetchTextAttachment(int direction) const {
  assertReadEnabled();
  return *attachmentSlot(OdDbMLeaderStyleImpl::getImpl(this), direction);
}

void OdDbMLeaderStyle::storeTextAttachment(OdInt16 attachment, int direction) {
  assertWriteEnabled();
  OdDbMLeaderStyleImpl::getImpl(this)->m_changed = true;
  *attachmentSlot(OdDbMLeaderStyleImpl::getImpl(this), direction) = attachment;
}

// ---- database --------------------------------------------------------------------------------

void OdDbMLeaderStyle::setDefaultsFromDatabase(OdDbDatabase* db) {
  if (!db) db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbMLeaderStyleImpl* style = OdDbMLeaderStyleImpl::getImpl(this);
  style->setDefaults(db->getMEASUREMENT(), selfId().isNull());
  style->m_textStyleId = db->idOfStandardTextStyle();
  style->m_leaderLinetypeId = db->idOfByBlockLinetype();
}

OdDbObjectId OdDbMLeaderStyle::addToDatabase(OdDbDatabase* db, const OdString& name) {
  if (name.isEmpty()) throw OdError(eInvalidInput);
  if (isInDatabase()) return selfId();
  if (!db) throw OdError(eNoDatabase);
  return odDbAddStyleToDictionary(this, db->idOfMLeaderStyleDictionary(true), name);
}

// ---- audit -----------------------------------------------------------------------------------

void OdDbMLeaderStyleImpl::audit(OdDbObject* style, OdDbAuditInfo* auditInfo) {
  OdDbDatabase* db = database();
  OdDbHostAppServices* services = db ? db->appServices() : nullptr;
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(style);
  int errors = 0;
  for (OdCmColor* color : {&m_textColor, &m_leaderLineColor, &m_blockColor}) {
    if (odAuditColorNoObject(*color, auditInfo, services)) continue;
    ++errors;
    auditInfo->printError(name, u"Color value", OdString(), OdString());
  }
  if (m_maxLeaderPoints < 0 || m_maxLeaderPoints > 5000) {
    ++errors;
    OdString value, rule, fixText;
    value.format(u"Segments amount %d", int(m_maxLeaderPoints));
    rule.format(u"Not %d..%d", 0, 5000);
    fixText.format(u"Set to %d", 2);
    auditInfo->printError(name, value, rule, fixText);
    if (fix) m_maxLeaderPoints = 2;
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

void OdDbMLeaderStyle::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbObject::auditObject(auditInfo);
  if (!auditInfo) return;
  if (auditInfo->wantsFixes() && !isOpenForWriteFlag()) upgradeToWrite();
  OdDbMLeaderStyleImpl::getImpl(this)->audit(this, auditInfo);
}
