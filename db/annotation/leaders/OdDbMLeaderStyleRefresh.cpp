// A multileader takes every property whose override bit is clear from its multileader style:
// when a program gives it the drawing's defaults, and again whenever the style changes (the
// multileader listens to its style from its first close on). Sizes follow the multileader's
// scale, which a style of scale 0 leaves to the view.
#include <cmath>
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

namespace {

// Tolerance under which a scale, or a ratio's distance from 1, counts as zero, so that no division
// below runs on a vanishing scale.
constexpr double kRefreshZero = 1e-10;

// Answers null alike for a null id, a failed open and an object that is not a multileader style,
// so the caller needs a single test.
OdDbObjectPtr openMLeaderStyleForRefresh(const OdDbObjectId& id, OdDb::OpenMode mode) {
  OdDbObjectPtr style;
  if (id.isNull() || id.tryOpenReferenced(style, mode, false) != eOk) return OdDbObjectPtr();
  return OdDbMLeaderStyle::cast(style.get()) ? style : OdDbObjectPtr();
}

}  // namespace

double odMLeaderScaleFromView(const OdDbDatabase* db) {
  if (!db || db->getTILEMODE()) return 1.0;
  double scale = 0.0;
  try {
    OdDbObjectPtr object = db->activeViewportId().openObject(OdDb::kForRead);
    if (const OdDbViewport* viewport = OdDbViewport::cast(object.get())) {
      const double custom = viewport->customScale();
      if (std::fabs(custom) > kRefreshZero) scale = 1.0 / custom;
    }
  } catch (const OdError&) {
    // No viewport to ask: the scale stays unknown.
  }
  return std::fabs(scale) <= kRefreshZero ? 1.0 : scale;
}

// Makes the context hold exactly the asked kind of content, 1 for a block and 2 for text. Content
// of that kind already there is kept with its data; otherwise both kinds are dropped and an empty
// record is made. Any other kind leaves the context with neither.
void OdDbMLeaderImpl::ensureContent(OdMLeaderContext& context, int kind) {
  // Content counts as present only when its flag and its pointer agree. A flag without a record
  // therefore gives 0 and is put right below.
  const int present = context.hasBlock && context.block ? 1
                      : context.hasText && context.text ? 2
                                                        : 0;
  if (present == kind && kind != 0) return;
  context.text.reset();
  context.block.reset();
  context.hasText = kind == 2;
  context.hasBlock = kind == 1;
  if (kind == 2) context.text = std::make_unique<OdMLeaderTextContent>();
  if (kind == 1) context.block = std::make_unique<OdMLeaderBlockContent>();
}

// Rebuilds the attribute list from the block's attribute definitions, numbered from 1 in block
// order, each with the definition's own text as its starting value.
void OdDbMLeaderImpl::buildBlockAttributes(const OdDbObjectId& blockId) {
  OdDbObjectPtr object;
  if (blockId.isNull() || blockId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return;
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get());
  if (!block) return;
  // Cleared only once the block is open, so an id that cannot be opened keeps the old list, while
  // a block without definitions empties it.
  m_blockAttributes.clear();
  if (!block->hasAttributeDefinitions()) return;
  OdInt16 index = 0;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    if (!it->mayBeKindOf(OdDbAttributeDefinition::desc())) continue;
    const OdDbObjectPtr entity = it->entity(OdDb::kForRead, false);
    const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(entity.get());
    if (!definition) continue;
    OdMLeaderBlockAttribute& record = m_blockAttributes.emplace_back();
    record.definitionId = definition->selfId();
    record.text = definition->fetchTextString();
    record.index = ++index;
  }
}

// Brings the context from its present scale to newScale, then moves the last root and the content
// to make up for the growth. With a zero scale on either side there is no ratio to work with, and
// nothing changes.
void OdDbMLeaderImpl::rescaleContext(const OdDbObject* entity, OdMLeaderContext& context,
                                     double newScale, bool withBlock) const {
  if (std::fabs(context.scale) <= kRefreshZero || std::fabs(newScale) <= kRefreshZero) return;
  // The ratio has to be taken before rescale() runs, because the context's old scale is needed for
  // it.
  const double c = newScale / context.scale;
  context.rescale(newScale);
  if (context.block) {
    OdGeScale3d& s = context.block->scale;
    s = OdGeScale3d(s.sx * c, s.sy * c, s.sz * c);
  }
  if (context.roots.empty() || std::fabs(c - 1.0) <= kRefreshZero) return;
  OdMLeaderRoot& root = context.roots.back();
  const OdGeVector3d D =
      root.doglegDirection.isZeroLength() ? OdGeVector3d::kXAxis : root.doglegDirection.normal();
  if (context.hasText && context.text) {
    // The text stays where the dog-leg meets it: the root moves by what the dog-leg and the gap
    // grew by.
    const double along = (1.0 - 1.0 / c) * (root.doglegLength + context.landingGap);
    root.connection += D * along;
    OdMLeaderTextContent& text = *context.text;
    const OdGeVector3d d = text.direction.isZeroLength() ? OdGeVector3d::kXAxis : text.direction;
    // Normal cross direction points up the text: Z cross X is Y. The text also rises by half of
    // its height's growth, so a height of 5 at c = 2 lifts it by 1.25.
    OdGeVector3d up = text.normal.crossProduct(d);
    up = up.isZeroLength() ? OdGeVector3d::kYAxis : up.normal();
    text.location += D * along + up * (0.5 * (1.0 - 1.0 / c) * context.textHeight);
  } else if (context.hasBlock && context.block && entity && withBlock) {
    // The layout may move the root, so the block is shifted by the opposite amount and the root is
    // put back, which keeps their relative position and the connection point.
    const OdGePoint3d kept = root.connection;
    recomputeLayout(entity, context, kLayoutKeepLines);
    if (!context.roots.empty()) {
      OdMLeaderRoot& laidOut = context.roots.back();
      context.block->location += kept - laidOut.connection;
      laidOut.connection = kept;
    }
  }
}

// Copies the style's value into each property whose override bit is clear. The order matters: the
// scale is settled before the sizes that are multiplied by it, and text style, height and block
// properties before the content built from them. Without a usable style nothing changes.
void OdDbMLeaderImpl::updateFromStyle(OdDbObject* entity, bool keepAnnotative, bool relayout,
                                      const OdDbObject* openStyle) {
  OdDbObjectPtr opened;
  // A style the caller already holds open is used as it is, provided that it is the one this
  // multileader refers to; otherwise the style is opened here for read.
  if (!openStyle || openStyle->selfId() != m_styleId || !OdDbMLeaderStyle::cast(openStyle)) {
    opened = openMLeaderStyleForRefresh(m_styleId, OdDb::kForRead);
    openStyle = opened.get();
  }
  if (!openStyle) return;
  const OdDbMLeaderStyleImpl& s = *OdDbMLeaderStyleImpl::getImpl(openStyle);
  // A copy taken at the start, so override bits set further down do not affect the tests later in
  // the same run.
  const OdUInt32 o = m_overrideFlags;
  const auto follows = [o](OdUInt32 bit) { return (o & bit) == 0; };
  const auto take = [&follows](OdUInt32 bit, auto& target, const auto& value) {
    if (follows(bit)) target = value;
  };
  OdMLeaderContext& context = m_context;

  // Decided before the next statement can overwrite m_annotative, since it compares the old value
  // with the style's. Only text content is laid out again.
  relayout = relayout && currentContext(entity).hasText && currentContext(entity).text &&
             (keepAnnotative || s.m_annotative == m_annotative);
  if (!keepAnnotative) m_annotative = s.m_annotative;

  take(kOverrideLineType, m_leaderLineType, s.m_leaderLineType);
  take(kOverrideLinetype, m_leaderLinetypeId, s.m_leaderLinetypeId);
  take(kOverrideLineWeight, m_leaderLineWeight, s.m_leaderLineweight);
  take(kOverrideLineColor, m_leaderLineColor, s.m_leaderLineColor);
  if (follows(kOverrideLandingEnabled)) {
    m_landingEnabled = s.m_landingEnabled;
    // Once switched off by the style, the landing counts as overridden, so a later style change
    // does not switch it on again. The dog-leg below follows the same rule.
    if (!m_landingEnabled) m_overrideFlags |= kOverrideLandingEnabled;
  }
  if (follows(kOverrideDoglegEnabled)) {
    m_doglegEnabled = s.m_doglegEnabled;
    if (!m_doglegEnabled) m_overrideFlags |= kOverrideDoglegEnabled;
  }
  if (follows(kOverrideScaleFactor)) {
    double scale = s.m_scale;
    if (std::fabs(scale) <= kRefreshZero) scale = odMLeaderScaleFromView(database());
    // Rescaling carries along the sizes that are overridden too; those that follow the style are
    // set afresh below from context.scale.
    rescaleContext(nullptr, context, scale, false);
    m_scaleFactor = scale;
  }
  if (follows(kOverrideDoglegLength)) {
    // Style lengths are for scale 1: a dog-leg of 0.36 at scale 50 becomes 18. Zero or less gives
    // no length at all.
    m_doglegLength = s.m_doglegLength > 0.0 ? s.m_doglegLength * context.scale : 0.0;
    for (OdMLeaderRoot& root : context.roots) root.doglegLength = m_doglegLength;
  }
  if (follows(kOverrideArrowheadSize)) context.arrowSize = s.m_arrowheadSize * context.scale;
  // Mirrors the context's size even when the arrowhead size is overridden, so the two stay equal.
  m_arrowheadSize = context.arrowSize;
  take(kOverrideArrowhead, m_arrowheadId, s.m_arrowheadId);
  take(kOverrideTextStyle, m_textStyleId, s.m_textStyleId);
  take(kOverrideTextAngleType, m_textAngleType, s.m_textAngleType);
  if (follows(kOverrideTextColor)) {
    m_textColor = s.m_textColor;
    if (context.hasText && context.text) context.text->color = s.m_textColor;
  }
  take(kOverrideTextFrame, m_textFrameEnabled, s.m_textFrame);
  take(kOverrideBlockContent, m_blockContentId, s.m_blockId);
  take(kOverrideBlockScale, m_blockScale, s.m_blockScale);
  take(kOverrideBlockColor, m_blockColor, s.m_blockColor);
  take(kOverrideBlockRotation, m_blockRotation, s.m_blockRotation);
  if (follows(kOverrideAttachmentDirection)) {
    m_textAttachmentDirection = s.m_textAttachmentDirection;
    bool changed = false;
    for (OdMLeaderRoot& root : context.roots) {
      changed = changed || root.attachmentDirection != m_textAttachmentDirection;
      root.attachmentDirection = m_textAttachmentDirection;
    }
    // Laid out again only if some root really changed direction, so an ordinary refresh does not
    // disturb the layout here.
    if (changed) recomputeLayout(entity, context, 0);
  }
  take(kOverrideTextLeftAttachment, context.textLeftAttachment, s.m_textLeftAttachment);
  take(kOverrideTextRightAttachment, context.textRightAttachment, s.m_textRightAttachment);
  take(kOverrideTextTopAttachment, context.textTopAttachment, s.m_textTopAttachment);
  if (follows(kOverrideTextBottomAttachment))
    context.textBottomAttachment = s.m_textBottomAttachment;
  take(kOverrideTextAlignment, context.textAlignment, s.m_textAlignmentType);
  take(kOverrideBlockConnection, context.blockConnection, s.m_blockConnectionType);
  if (follows(kOverrideTextHeight)) context.textHeight = s.m_textHeight * context.scale;
  if (follows(kOverrideLandingGap)) context.landingGap = s.m_landingGap * context.scale;
  take(kOverrideExtendToText, m_leaderExtendedToText, s.m_extendLeaderToText);

  if (follows(kOverrideContentType)) {
    m_contentType = s.m_contentType;
    if (!context.roots.empty()) {
      // With leaders present, the content is placed from the first root's connection point and
      // dog-leg direction.
      ensureContent(context, m_contentType);
      const OdMLeaderRoot& first = context.roots.front();
      layoutContentAtRoot(entity, context, first.connection, first.doglegDirection);
    } else if (m_contentType != 2 || (context.hasText && context.text)) {
      ensureContent(context, m_contentType);
      context.contentBasePoint = OdGePoint3d(-s.m_landingGap, 0.0, 0.0);
    }
    if (m_contentType == 1 && context.block) {
      buildBlockAttributes(m_blockContentId);
      // The style's block scale is multiplied by the multileader's scale on each axis: 2 at a
      // factor of 50 draws at 100.
      context.block->scale =
          OdGeScale3d(m_blockScale.sx * m_scaleFactor, m_blockScale.sy * m_scaleFactor,
                      m_blockScale.sz * m_scaleFactor);
      context.block->color = m_blockColor;
      context.block->blockId = m_blockContentId;
    }
  }

  if (follows(kOverrideDefaultText) && context.hasText && context.text) {
    // Copied by value, because setTextContent() fills the record from a new text whose placement
    // is not the multileader's. The old position, direction, normal, rotation and alignment are
    // put back afterwards.
    const OdMLeaderTextContent placement = *context.text;
    OdDbMTextPtr text = OdDbMText::createObject();
    if (database()) text->applyDatabaseCurrentProperties(database());
    if (!m_textStyleId.isNull()) text->setTextStyle(m_textStyleId);
    if (context.textHeight > kRefreshZero) text->setTextHeight(context.textHeight);
    text->setContents(s.m_defaultText);
    setTextContent(entity, context, text.get(), nullptr);
    OdMLeaderTextContent& record = *context.text;
    record.location = placement.location;
    record.direction = placement.direction;
    record.normal = placement.normal;
    record.rotation = placement.rotation;
    record.alignment = placement.alignment;
  }

  if (!relayout) return;
  // Lays out one context with its lines kept, then shifts the text by the opposite of the first
  // root's movement: a connection going from x = 10 to x = 12 moves the text by -2.
  const auto keepLeaders = [&](OdMLeaderContext& each) {
    if (each.roots.empty()) return;
    const OdGePoint3d before = each.roots.front().connection;
    recomputeLayout(entity, each, kLayoutKeepLines);
    if (each.roots.empty() || !each.text) return;
    each.text->location += before - each.roots.front().connection;
  };
  if (!isAnnotativeMLeader(entity)) {
    keepLeaders(context);
    return;
  }
  // An annotative multileader has a context for each annotation scale, and each is laid out on its
  // own; records of other types are skipped.
  if (OdDbContextDataSet::Contexts* records = annotationScaleRecords())
    for (const OdDbObjectContextDataPtr& each : *records)
      if (auto* scaled = dynamic_cast<OdDbMLeaderObjectContextData*>(each.get()))
        keepLeaders(scaled->context);
}

void OdDbMLeader::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  if (!database) return;
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  if (m.m_styleId.isNull()) m.m_styleId = database->getCMLEADERSTYLE();
  // The style comes first, annotative setting included, and the drawing's own multileader scale
  // then replaces the scale taken from it.
  m.updateFromStyle(this, false, false);
  double scale = OdDbDatabaseImpl::getImpl(database)->m_header.mleaderscale;
  if (std::fabs(scale) <= kRefreshZero) scale = odMLeaderScaleFromView(database);
  if (!(scale > kRefreshZero)) return;
  // Must run while m_scaleFactor still holds the old scale: a length of 8 going from factor 1 to
  // 50 becomes 400.
  if (std::fabs(m.m_scaleFactor) > kRefreshZero) m.m_doglegLength *= scale / m.m_scaleFactor;
  m.m_scaleFactor = scale;
  m.rescaleContext(this, m.currentContext(this), scale, false);
}

void OdDbMLeader::modified(const OdDbObject* object) {
  OdDbEntity::modified(object);
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  // Notices from other objects, from a style being undone, and those reaching a multileader that
  // is still new are ignored, as are those during a database load.
  if (isNewObject() || !object || object->selfId() != m.m_styleId || object->isUndoing()) return;
  const OdDbDatabase* db = hostDatabase();
  if (!db || db->isBeingLoaded()) return;
  const OdDbMLeaderStyle* style = OdDbMLeaderStyle::cast(object);
  if (!style || !OdDbMLeaderStyleImpl::getImpl(style)->m_changed) return;
  // A notification runs inside the style's close, where nothing may throw.
  try {
    // If the upgrade throws, the refresh has not begun and the properties stay as they were. The
    // style is passed on as already open, and the multileader keeps its own annotative setting.
    upgradeToWrite();
    m.updateFromStyle(this, true, true, object);
  } catch (const OdError&) {
  }
}
