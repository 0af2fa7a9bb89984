// Splitting a multiline text into lines of single-line text, stretch by stretch.
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The stretches of the text as it draws: lines from the layout, each fragment placed where the
// drawn copy of it stands (matched by the characters of the contents it came from).
std::vector<OdMTextPiece> odMTextPieces(const OdDbMText* text, OdDbDatabase* db) {
  const auto* record = static_cast<const OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  // Without a database or text services the layout runs with a null context, and the bind and
  // unbind below are both skipped.
  const bool fonts = db && !odGiTextServices().isNull();
  if (fonts) context.bindDatabase(db, false);
  OdMTextLayoutParams params = record->layoutParams(db);
  params.keepLines = true;
  OdMTextLayout layout;
  const OdString contents = record->m_contents;
  odLayOutMText(fonts ? &context : nullptr, contents, params, layout);
  if (fonts) context.bindDatabase(nullptr, false);

  const OdGeVector3d xAxis = record->m_direction;
  const OdGeVector3d normal = record->m_normal;
  // The axes turn layout coordinates into world ones: with direction (1,0,0) and normal (0,0,1)
  // the y axis is (0,1,0), so a layout point (2,-3,0) lands 2 right of and 3 below the text's
  // location.
  const OdGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  auto toWorld = [&](const OdGePoint3d& p) {
    return record->m_location + xAxis * p.x + yAxis * p.y + normal * p.z;
  };
  // Each placed copy is handed out once. The halves of a stack share one source, so the second
  // lookup must pass over the copy the first one took.
  std::vector<bool> taken(layout.placed.size(), false);
  auto placedAt = [&](const TextProps& fragment, OdGePoint3d fallback) {
    for (std::size_t i = 0; i < layout.placed.size(); ++i) {
      if (taken[i] || !fragment.source || layout.placed[i].source != fragment.source) continue;
      taken[i] = true;
      return toWorld(layout.placed[i].position);
    }
    return fallback;
  };

  std::vector<OdMTextPiece> pieces;
  for (const OdMTextLaidLine& line : layout.lines) {
    const std::size_t lineStart = pieces.size();
    for (const TextProps& fragment : line.fragments) {
      // A tab yields no piece; the gap shows only in the position of the piece after it.
      if (fragment.isTab) continue;
      OdMTextPiece piece;
      piece.hasUnderline = fragment.textStyle->isUnderlined();
      piece.hasOverline = fragment.textStyle->isOverlined();
      piece.ttfFaceName = fragment.textStyle->typeface();
      // Used when no placed copy matches: the position of the piece before on this line, or the
      // fragment's own for the line's first piece.
      const OdGePoint3d nearby =
          pieces.size() > lineStart ? pieces.back().piecePosition : toWorld(fragment.position);
      if (fragment.isStacked) {
        piece.pieceText = fragment.stackTop();
        piece.isStackUpper = true;
        piece.piecePosition = placedAt(fragment, nearby);
        pieces.push_back(piece);
        piece.pieceText = fragment.stackBottom();
        piece.isStackUpper = false;
        piece.isStackLower = true;
        // The lower half falls back to the upper half's position, which the piece still holds
        // here.
        piece.piecePosition = placedAt(fragment, piece.piecePosition);
        pieces.push_back(piece);
        continue;
      }
      piece.pieceText = fragment.runText();
      // Skipped before the lookup, so an empty run uses up no placed copy.
      if (piece.pieceText.isEmpty()) continue;
      piece.piecePosition = placedAt(fragment, nearby);
      pieces.push_back(piece);
    }
    // A line that gave no pieces marks nothing; without the check the mark would go to the line
    // before, or to an empty vector.
    if (pieces.size() > lineStart) pieces.back().endsLine = true;
  }
  return pieces;
}

OdMTextLineCollector::OdMTextLineCollector(OdDbEntity* sourceEntity, const OdString& tag,
                                           bool create)
    : baseTag(tag), createAttributes(create), source(sourceEntity) {
  if (createAttributes) appendAttribute(source);
}

void OdMTextLineCollector::appendAttribute(const OdDbEntityPtr& attribute) {
  attributes.push_back(attribute);
  OdDbAttributeImpl* record = OdDbAttributeImpl::getImpl(attribute.get());
  record->m_mtext.release();
  OdString tag;
  // Numbered after the push, so the first is 001: a base tag NOTE gives NOTE_001, and the twelfth
  // NOTE_012.
  tag.format(u"%ls_%03d", baseTag.c_str(), int(attributes.size()));
  record->m_tag = tag;
  // A clone of the source carries the first line's text once that is written. Left in, it would
  // lead the new line and keep odCollectMTextLine from setting the position.
  record->m_text = OdString();
  // The first attribute is the source itself, which is not added to an owner here.
  if (attributes.size() < 2) return;
  record->m_lockPosition = true;
  OdDbObjectPtr owner = source->owningObjectId().openObject(OdDb::kForWrite);
  if (OdDbBlockReference* reference = OdDbBlockReference::cast(owner.get()).get())
    reference->attachAttribute(attribute.get());
  else if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner.get()).get())
    block->addEntity(attribute.get());
  else
    throw OdError(eNotApplicable);  // an attribute with no owner to hold its other lines
}

OdDbEntityPtr OdMTextLineCollector::cloneSource() const {
  OdDbEntityPtr copy = OdDbEntity::cast(source->clone().get());
  if (copy.isNull()) throw OdError_NotThatKindOfClass();
  return copy;
}

void OdMTextLineCollector::appendFragmentText(OdString& s, const OdMTextPiece& fragment,
                                              bool lineStart) {
  const bool prevUnder = previousOnLine && previousFragment.hasUnderline;
  const bool prevOver = previousOnLine && previousFragment.hasOverline;
  // With attributes, s already holds the line so far; without them it comes in empty. Only what is
  // added from here on goes to lineTexts, so both ways give the same texts.
  const int before = s.getLength();
  if (fragment.isStackUpper && fragment.hasUnderline) {
    if (prevUnder) s += u"%%u";
    if (prevOver) s += u"%%o";
    s += fragment.pieceText;
    lineTexts.push_back(s.mid(before));
    return;
  }
  if (fragment.hasUnderline && fragment.hasOverline) {
    if (prevOver)
      s += u"%%U";
    else if (prevUnder)
      s += u"%%O";
    else
      s += u"%%U%%O";
  } else if (fragment.hasUnderline) {
    if (prevOver) s += u"%%o";
    s += u"%%U";
  } else if (fragment.hasOverline) {
    if (prevUnder) s += u"%%u";
    s += u"%%O";
  } else {
    // A plain "b" after an underlined "a" closes the underline first: the line reads %%Ua%%ub.
    if (prevUnder) s += u"%%u";
    if (prevOver) s += u"%%o";
  }
  s += fragment.pieceText;
  // Stack halves without underline join the current line text though each has an attribute of its
  // own, so lineTexts and attributes need not match in number.
  if (lineStart || lineTexts.empty())
    lineTexts.push_back(s.mid(before));
  else
    lineTexts.back() += s.mid(before);
}

void odCollectMTextLine(const OdMTextPiece& fragment, OdMTextLineCollector& collector) {
  if (collector.firstFragment) {
    collector.firstLocation = fragment.piecePosition;
    collector.firstFragment = false;
  }
  // Overwritten by each piece: the last one collected decides.
  collector.trueType = !fragment.ttfFaceName.isEmpty();
  const bool create = collector.createAttributes;
  // "a", a stack and "b" on one line take four attributes. If the lower half ended its line,
  // previousOnLine is already false and the attribute made there serves the next piece.
  if (fragment.isStackUpper || fragment.isStackLower ||
      (collector.previousOnLine && collector.previousFragment.isStackLower)) {
    if (create) collector.appendAttribute(collector.cloneSource());
    // Decoration does not carry over into another attribute: its codes start afresh.
    collector.previousOnLine = false;
  }
  OdDbAttributeImpl* current =
      create ? OdDbAttributeImpl::getImpl(collector.attributes.back().get()) : nullptr;
  OdString s;
  if (current) {
    s = current->m_text;
    // Only the first stretch written places the attribute, so this is tested before the text is
    // added.
    if (s.isEmpty()) current->m_position = fragment.piecePosition;
  }
  collector.appendFragmentText(s, fragment, collector.atLineStart);
  if (current) current->m_text = s;
  if (fragment.endsLine) {
    // The last line's end does this too, so the list then closes with an attribute whose text is
    // empty.
    if (create) collector.appendAttribute(collector.cloneSource());
    collector.previousOnLine = false;
    collector.atLineStart = true;
  } else {
    collector.previousFragment = fragment;
    collector.previousOnLine = true;
    collector.atLineStart = false;
  }
}
