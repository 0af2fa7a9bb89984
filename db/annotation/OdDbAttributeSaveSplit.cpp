// Writing a multi-line attribute or definition for file versions that hold only single-line
// ones: the attribute keeps the first laid-out line and secondary attributes beside it carry the
// others (tags numbered from the original one); the multiline text itself waits in the
// "ACAD_MLATT" xrecord of the extension dictionary, its height in the round-trip xrecord, so a
// later load of the older file takes the attribute back whole (OdDbAttributeRoundTrip.cpp).
#include <cmath>
#include <vector>
#include "db/annotation/OdDbAttribute.h"
#include "db/annotation/OdDbAttributeCodes.h"
#include "db/annotation/OdDbAttributeDefinition.h"
#include "db/annotation/OdDbField.h"
#include "db/annotation/OdDbMText.h"
#include "db/annotation/OdMTextLayout.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbXrecord.h"
#include "db/core/OdGiContextForDbDatabase.h"
#include "db/core/OdResBuf.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbStyleRoundTrip.h"
#include "gi/OdGiTextServices.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// The three names serve as the xrecord's key, the marker before the height item and the dictionary
// key a parked field waits under; they are stored in the drawing, so a change here loses touch
// with data already written.
const OdChar* const kMultilineRecord = u"ACAD_MLATT";
const OdChar* const kHeightKey = u"ACAD_MATT_HEIGHT";
const OdChar* const kParkedField = u"MATT_ATTR_FIELDS";

// One laid-out stretch of the multiline text, in reading order, placed in the world.
struct OdMTextPiece {
  OdGePoint3d piecePosition;
  OdString pieceText;
  // The two halves of a stack come as two pieces, upper first, with one of these flags set on
  // each; plain text has neither.
  bool isStackUpper = false;
  bool isStackLower = false;
  bool hasUnderline = false;
  bool hasOverline = false;
  OdString ttfFaceName;
  // Set on the last piece of a laid-out line; collectMTextLine closes the current attribute there.
  bool endsLine = false;
};

// The stretches of the text as it draws: lines from the layout, each fragment placed where the
// drawn copy of it stands (matched by the characters of the contents it came from).
std::vector<OdMTextPiece> layOutPieces(const OdDbMText* text, OdDbDatabase* db) {
  const auto* record = static_cast<const OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  // Without a drawing or text services the layout runs with no context at all, rather than with
  // one bound to nothing.
  const bool fonts = db && !odGiTextServices().isNull();
  if (fonts) context.bindDatabase(db, false);
  OdMTextLayoutParams params = record->layoutParams(db);
  // The loop below walks layout.lines, so the layout is asked to keep them.
  params.keepLines = true;
  OdMTextLayout layout;
  const OdString contents = record->m_contents;
  odLayOutMText(fonts ? &context : nullptr, contents, params, layout);
  if (fonts) context.bindDatabase(nullptr, false);

  const OdGeVector3d xAxis = record->m_direction;
  const OdGeVector3d normal = record->m_normal;
  // The y axis is rebuilt from the other two: normal (0,0,1) with direction (1,0,0) gives (0,1,0).
  const OdGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  auto toWorld = [&](const OdGePoint3d& p) {
    return record->m_location + xAxis * p.x + yAxis * p.y + normal * p.z;
  };
  // A drawn copy is used up once it is matched. Both halves of a stack look up the same fragment,
  // so the upper half takes the first copy with that source and the lower half the next one.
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
      // A tab makes no piece; the text after it gets its place from its own drawn copy.
      if (fragment.isTab) continue;
      OdMTextPiece piece;
      piece.hasUnderline = fragment.textStyle.isUnderlined();
      piece.hasOverline = fragment.textStyle.isOverlined();
      piece.ttfFaceName = fragment.textStyle.typeface();
      // The fallback for a fragment with no drawn copy: the previous piece of the same line, or
      // the fragment's own layout position when it opens the line.
      const OdGePoint3d nearby =
          pieces.size() > lineStart ? pieces.back().piecePosition : toWorld(fragment.position);
      if (fragment.isStacked) {
        piece.pieceText = fragment.stackTop();
        piece.isStackUpper = true;
        piece.piecePosition = placedAt(fragment, nearby);
        pieces.push_back(piece);
        // The same piece is reused for the lower half, so its underline, overline and typeface
        // stay as set for the upper one, whose position becomes the fallback.
        piece.pieceText = fragment.stackBottom();
        piece.isStackUpper = false;
        piece.isStackLower = true;
        piece.piecePosition = placedAt(fragment, piece.piecePosition);
        pieces.push_back(piece);
        continue;
      }
      piece.pieceText = fragment.runText();
      // Tested before placedAt, so that an empty run does not use up a drawn copy.
      if (piece.pieceText.isEmpty()) continue;
      piece.piecePosition = placedAt(fragment, nearby);
      pieces.push_back(piece);
    }
    // A line that gave no piece, such as a blank one, marks nothing and so gets no attribute of
    // its own.
    if (pieces.size() > lineStart) pieces.back().endsLine = true;
  }
  return pieces;
}

// The cast is unchecked: the object must be an attribute or a definition, whose record derives
// from OdDbAttributeImpl.
OdDbAttributeImpl* attributeRecord(const OdDbObject* object) {
  return static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(object));
}

// The single-line attributes one multiline text becomes, and the text of each line.
struct OdMTextLineCollector {
  // With create set, the source itself becomes attributes[0] at once: it loses its multiline text,
  // its plain text and its old tag right here. Without it no attribute is touched and just
  // lineTexts is filled.
  OdMTextLineCollector(OdDbEntity* sourceEntity, const OdString& tag, bool create)
      : baseTag(tag), createAttributes(create), source(sourceEntity) {
    if (createAttributes) appendAttribute(source);
  }

  std::vector<OdDbEntityPtr> attributes;
  std::vector<OdString> lineTexts;
  bool atLineStart = true;
  // A copy of the original tag, needed because the source's own tag is overwritten by the first
  // appendAttribute; the numbered tags and the xrecord are both made from it.
  OdString baseTag;
  OdMTextPiece previousFragment;
  bool previousOnLine = false;
  bool createAttributes = false;
  bool firstFragment = true;
  bool trueType = false;
  OdDbEntityPtr source;
  OdGePoint3d firstLocation;

  // Resets the attribute to an empty single line and numbers it by its place in the list: with the
  // base tag NOTE the source becomes NOTE_001 and the first clone NOTE_002.
  void appendAttribute(const OdDbEntityPtr& attribute) {
    attributes.push_back(attribute);
    OdDbAttributeImpl* record = attributeRecord(attribute.get());
    record->m_mtext.release();
    OdString tag;
    tag.format(u"%ls_%03d", baseTag.c_str(), int(attributes.size()));
    record->m_tag = tag;
    record->m_text = OdString();
    // The first entry is the source, which already sits in its owner; what follows is for the
    // clones.
    if (attributes.size() < 2) return;
    record->m_lockPosition = true;
    // The owner decides how a clone is stored: a block reference takes it as an attribute, a block
    // record as an entity.
    OdDbObjectPtr owner = source->owningObjectId().openObject(OdDb::kForWrite);
    if (OdDbBlockReference* reference = OdDbBlockReference::cast(owner.get()).get())
      reference->attachAttribute(attribute.get());
    else if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(owner.get()).get())
      block->addEntity(attribute.get());
    else
      throw OdError(eNotApplicable);  // an attribute with no owner to hold its other lines
  }

  // The clone may carry the first line's text and tag, as the source has been changed by then;
  // appendAttribute replaces both.
  OdDbEntityPtr cloneSource() const {
    OdDbEntityPtr copy = OdDbEntity::cast(source->clone().get());
    if (copy.isNull()) throw OdError_NotThatKindOfClass();
    return copy;
  }

  // The decoration codes that take the line from the previous stretch's to this one's, then its
  // characters; a stack's upper half underlined starts a line text of its own.
  void appendFragmentText(OdString& s, const OdMTextPiece& fragment, bool lineStart) {
    // Decorations count as open only within one attribute; previousOnLine is cleared when a new
    // one starts, so no closing code is written for a line that never opened it.
    const bool prevUnder = previousOnLine && previousFragment.hasUnderline;
    const bool prevOver = previousOnLine && previousFragment.hasOverline;
    // Marks where this stretch begins, so that lineTexts receives just the new codes and
    // characters and not the text already in s.
    const int before = s.getLength();
    if (fragment.isStackUpper && fragment.hasUnderline) {
      if (prevUnder) s += u"%%u";
      if (prevOver) s += u"%%o";
      s += fragment.pieceText;
      lineTexts.push_back(s.mid(before));
      return;
    }
    // Just the missing decoration is opened when the previous stretch had one of the two:
    // overlined text followed by text with both adds %%U alone.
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
      // Plain text closes what is open: an underlined A followed by a plain B on one line gives
      // %%UA%%uB.
      if (prevUnder) s += u"%%u";
      if (prevOver) s += u"%%o";
    }
    s += fragment.pieceText;
    if (lineStart || lineTexts.empty())
      lineTexts.push_back(s.mid(before));
    else
      lineTexts.back() += s.mid(before);
  }
};

// Takes the pieces one by one in reading order and writes each into the newest attribute. It opens
// the next attribute in two cases: before a piece that cannot share a line with its neighbour, and
// after a piece that ends its line.
void collectMTextLine(const OdMTextPiece& fragment, OdMTextLineCollector& collector) {
  // Remembered apart from the attribute's position, since a leading stack puts its text into a
  // clone and leaves the source without a position from the layout.
  if (collector.firstFragment) {
    collector.firstLocation = fragment.piecePosition;
    collector.firstFragment = false;
  }
  collector.trueType = !fragment.ttfFaceName.isEmpty();
  const bool create = collector.createAttributes;
  // A single-line text cannot hold a stack, so each half gets its own attribute, and so does the
  // text that follows the lower half on the same line.
  if (fragment.isStackUpper || fragment.isStackLower ||
      (collector.previousOnLine && collector.previousFragment.isStackLower)) {
    if (create) collector.appendAttribute(collector.cloneSource());
    collector.previousOnLine = false;
  }
  // Looked up after the step above, which may have added the attribute this piece belongs to.
  OdDbAttributeImpl* current =
      create ? attributeRecord(collector.attributes.back().get()) : nullptr;
  OdString s;
  if (current) {
    s = current->m_text;
    // The first piece places the attribute; later pieces of the line are joined to its text and
    // keep that position.
    if (s.isEmpty()) current->m_position = fragment.piecePosition;
  }
  collector.appendFragmentText(s, fragment, collector.atLineStart);
  if (current) current->m_text = s;
  if (fragment.endsLine) {
    // The next attribute is made without knowing whether another line follows, so after the last
    // line one stays empty; convertForSaveVersion removes it.
    if (create) collector.appendAttribute(collector.cloneSource());
    collector.previousOnLine = false;
    collector.atLineStart = true;
  } else {
    collector.previousFragment = fragment;
    collector.previousOnLine = true;
    collector.atLineStart = false;
  }
}

// The groups the memory filer took, as data items.
void appendGroups(OdResBufPtr& chain, const OdDbMemoryDxfFiler& filer) {
  for (const OdDbDxfGroup& group : filer.groups()) {
    const int code = group.code;
    if (const auto* text = std::get_if<OdString>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *text));
    else if (const auto* flag = std::get_if<bool>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, OdInt64(*flag ? 1 : 0)));
    else if (const auto* number = std::get_if<OdInt64>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *number));
    else if (const auto* real = std::get_if<double>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *real));
    else if (const auto* point = std::get_if<OdGePoint3d>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *point));
    else if (const auto* id = std::get_if<OdDbObjectId>(&group.value))
      OdDbRoundTrip::append(chain, OdResBuf::newRb(code, *id));
  }
}

// While the attribute is written split, its "TEXT" field waits under another name, evaluated
// no more (the single lines carry its value).
void parkTextField(OdDbObject* object) {
  // An attribute with no field dictionary, or with no TEXT entry in it, is left as it is.
  if (!object->ownsFieldDictionary()) return;
  OdDbDictionaryPtr fields =
      OdDbDictionary::cast(object->openFieldDictionary(OdDb::kForWrite).get());
  if (fields.isNull() || !fields->has(u"TEXT")) return;
  OdDbFieldPtr field = OdDbField::cast(fields->getAt(u"TEXT").openObject(OdDb::kForWrite).get());
  if (field.isNull()) throw OdError_NotThatKindOfClass();
  // Options are cleared through the whole field tree, since the child fields carry options of
  // their own.
  odFieldSetOptionRecursive(field.get(), 0);
  fields->removeEntryByName(u"TEXT");
  fields->storeEntry(kParkedField, field.get());
}
}  // namespace

// Walks the field and its nested children with a list of pending fields instead of recursion, so
// deep nesting does not use up the call stack. The field must not be null; a child that fails to
// open as a field is skipped with everything below it.
void odFieldSetOptionRecursive(OdDbField* field, OdInt32 options) {
  std::vector<OdDbFieldPtr> pending{OdDbFieldPtr(field)};
  while (!pending.empty()) {
    OdDbFieldPtr next = pending.back();
    pending.pop_back();
    next->storeEvaluationOptions(options);
    for (int i = 0; i < next->countChildFields(); ++i)
      if (OdDbFieldPtr child = next->openChildAt(i, OdDb::kForWrite); !child.isNull())
        pending.push_back(child);
  }
}

// The base class converts first, for every version. For files up to vAC27 the position lock is
// then written as extended data where needed, and a multiline text is split: lay out, collect into
// attributes, drop the spare one, write the records.
void OdDbAttributeImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                              bool saveRoundTrip) {
  OdDbTextImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (!object->isInDatabase() || version > OdDb::vAC27) return;
  auto* self = static_cast<OdDbEntity*>(object);
  OdDbDatabase* db = object->hostDatabase();

  if (m_lockPosition && version <= OdDb::vAC18 && db) {
    // The application name is registered before extended data is stored under it, as such data
    // must name a registered application.
    db->addRegisteredApplication(u"AcDbAttr");
    OdResBufPtr lock;
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1001, OdString(u"AcDbAttr")));
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1070, OdInt64(0)));
    OdDbRoundTrip::append(lock, OdResBuf::newRb(1070, OdInt64(1)));
    object->setXData(lock.get());
  }

  // The split drops the attribute's own multiline text: it lives on in the records only.
  if (const OdDbMTextPtr held(mtext()); !held.isNull()) {
    OdDbMText* text = held.get();
    parkTextField(object);
    auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
    // Attachment, alignment flag and alignment point are all read before the modes are zeroed on
    // the next lines.
    const int attachment = odMTextAttachmentFromTextModes(m_horizontalMode, m_verticalMode);
    const bool aligned = m_horizontalMode != 0 || m_verticalMode != 0;
    const bool definition = OdDbAttributeDefinition::cast(object) != nullptr;
    const OdGePoint3d alignmentWcs = alignmentPointWcs(nullptr);
    // Zeroed before the collector makes any clone, so the lines of an attribute are all placed by
    // their position alone. A definition keeps its modes.
    if (!definition) m_horizontalMode = m_verticalMode = 0;

    OdMTextLineCollector collector(self, m_tag, true);
    const OdGePoint3d savedLocation = textRecord->m_location;
    if (aligned) {
      // An aligned attribute lays its text out from the alignment point, with the attachment that
      // matches its modes; the saved location is put back after the layout.
      textRecord->m_attachment = OdUInt8(attachment);
      textRecord->m_location = alignmentWcs;
    }
    // The location and attachment may just have changed, so fragments from an earlier layout no
    // longer fit.
    textRecord->m_cachedLayout.clear();
    for (const OdMTextPiece& piece : layOutPieces(text, db)) collectMTextLine(piece, collector);
    const double height = textRecord->m_textHeight;
    if (aligned) textRecord->m_location = savedLocation;

    // A restored attribute returns to its remembered position. Otherwise an attribute moves to its
    // first piece; for a text that laid out nothing firstLocation was never set, so it is not
    // used.
    if (m_restored)
      m_position = m_restoredPosition;
    else if (!definition && !collector.firstFragment)
      m_position = collector.firstLocation;
    // The record is written with the alignment point as the text's location, except for a restored
    // attribute, which keeps the saved one.
    if (!m_restored && aligned) textRecord->m_location = alignmentWcs;
    textRecord->m_cachedLayout.clear();

    // The attribute made for a line after the last one holds nothing: left in its owner it
    // would come back from the older file as a stray empty attribute, so it goes.
    if (collector.attributes.size() > 1 &&
        attributeRecord(collector.attributes.back().get())->m_text.isEmpty()) {
      collector.attributes.back()->setErasedState(true);
      // Dropped from the list too, so that it is neither counted nor referenced below. Lines A, B
      // and C make four attributes; the empty fourth goes and two secondaries remain beside the
      // source.
      collector.attributes.pop_back();
    }
    const int secondaries = int(collector.attributes.size()) - 1;
    OdResBufPtr data;
    // The three items of code 70 can be told apart by their order alone: kind (4 for a definition,
    // 2 for an attribute), zero, then the number of handles that follow.
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(definition ? 4 : 2)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(0)));
    OdDbRoundTrip::append(data, OdResBuf::newRb(70, OdInt64(secondaries)));
    for (int i = 1; i <= secondaries; ++i)
      OdDbRoundTrip::append(data, OdResBuf::newRb(340, collector.attributes[i]->selfId()));
    OdDbRoundTrip::append(data, OdResBuf::newRb(40, 1.0));
    OdDbRoundTrip::append(data, OdResBuf::newRb(2, collector.baseTag));
    OdDbRoundTrip::append(data, OdResBuf::newRb(1, OdString(u"Embedded Object")));
    OdDbMemoryDxfFilerPtr groups = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db);
    // The multiline text's own groups come last, behind the marker string, taken through a memory
    // filer for the version being saved.
    textRecord->writeDxfBody(groups.get(), text);
    appendGroups(data, *groups);

    OdDbXrecordPtr record;
    object->xdictEntryForWrite(record, kMultilineRecord);
    if (record.isNull()) throw OdError_NotThatKindOfClass();
    record->setFromRbChain(data.get());

    OdResBufPtr heightItems;
    OdDbRoundTrip::append(heightItems, OdResBuf::newRb(102, OdString(kHeightKey)));
    OdDbRoundTrip::append(heightItems, OdResBuf::newRb(140, height));
    OdDbRoundTrip::replaceItems(object, heightItems.get());
  }
  // The changes above serve the save, so the attribute is not left marked as modified.
  setModified(false);
}
