#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextSaveSplit.h"
#include "db/annotation/mtext/OdDbMTextScaleColumns.h"
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/annotation/mtext/OdMTextUnitScan.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "gi/OdGiTextServices.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

const OdChar* const kMTextRoundTripApp = u"ACAD";
const OdChar* const kLineSpacingBegin = u"MTEXTBEGIN";
const OdChar* const kLineSpacingEnd = u"MTEXTEND";
const OdChar* const kBackgroundBegin = u"ACAD_MTEXT_BBRT";
const OdChar* const kBackgroundEnd = u"ACAD_MTEXT_BERT";
const OdChar* const kDefinedHeightBegin = u"ACAD_MTEXT_DEFINED_HEIGHT_BEGIN";
const OdChar* const kDefinedHeightEnd = u"ACAD_MTEXT_DEFINED_HEIGHT_END";
const OdChar* const kBordersBegin = u"ACAD_MTEXT_TEXT_BORDERS_BEGIN";
const OdChar* const kBordersEnd = u"ACAD_MTEXT_TEXT_BORDERS_END";
const OdChar* const kStrikeRecord = u"ACAD_MTEXT_2013_RT";
const OdChar* const kOldRecord = u"ACAD_MTEXT_RT";
const OdChar* const k2008Record = u"ACAD_MTEXT_2008_RT";
const OdChar* const kStrikeEntities = u"ACAD_MTEXT_STRIKE_RT";
// Contents strings of a record go out in items of at most this many code units (plus the rest of
// a character cut at the limit).
constexpr int kRecordRun = 250;

using Items = std::vector<OdResBufPtr>;

bool agree(double a, double b) { return std::fabs(a - b) <= 1e-10; }

int drawingPage(const OdDbObject* object) {
  const OdDbDatabase* db = object->hostDatabase();
  return db ? int(db->getDWGCODEPAGE()) : int(odSystemCodePage());
}

// The length of the character at `at`: a "%%" code, a "\U+" or "\M+" escape, a surrogate pair
// or one unit.
int characterLength(const OdChar* chars, int n, int at) {
  if (chars[at] == u'%' && at + 2 < n && chars[at + 1] == u'%') return 3;
  if (chars[at] == u'\\' && at + 2 < n && chars[at + 2] == u'+') {
    if (chars[at + 1] == u'U' && at + 7 <= n) return 7;
    if (chars[at + 1] == u'M' && at + 8 <= n) return 8;
  }
  if (chars[at] >= 0xD800 && chars[at] < 0xDC00 && at + 1 < n) return 2;
  return 1;
}

// The contents as the 1 items of a record: runs ending at the first character boundary at or
// beyond 250 units from their start, the last run taking the rest.
void appendContentsItems(Items& items, const OdString& contents) {
  const OdChar* chars = contents.c_str();
  const int n = contents.getLength();
  int start = 0;
  while (n - start > kRecordRun - 1) {
    int at = start;
    while (at < n && at - start < kRecordRun) at += characterLength(chars, n, at);
    if (at >= n) break;
    items.push_back(OdResBuf::newRb(1, OdString(chars + start, at - start)));
    start = at;
  }
  items.push_back(OdResBuf::newRb(1, OdString(chars + start, n - start)));
}

void writeRoundTripRecord(OdDbObject* object, const OdString& name, const OdString& contents,
                          double checksum) {
  OdDbXrecordPtr xrecord;
  object->xdictEntryForWrite(xrecord, name);
  if (xrecord.isNull()) return;
  Items items{OdResBuf::newRb(40, checksum)};
  appendContentsItems(items, contents);
  xrecord->setFromRbChain(OdDbRoundTrip::fromList(items).get());
}

// The contents without strike-through codes; an escaped backslash followed by "K" stays.
OdString strippedOfStrikeCodes(const OdString& contents) {
  std::u16string out;
  const OdChar* chars = contents.c_str();
  const int n = contents.getLength();
  for (int i = 0; i < n; ++i) {
    if (chars[i] == u'\\' && i + 1 < n) {
      if (chars[i + 1] == u'K' || chars[i + 1] == u'k') {
        ++i;
        continue;
      }
      out.push_back(chars[i]);
      out.push_back(chars[++i]);
      continue;
    }
    out.push_back(chars[i]);
  }
  return OdString(out.c_str(), int(out.size()));
}

void appendPair(Items& items, int code, const OdResBufPtr& value) {
  items.push_back(OdResBuf::newRb(1070, OdInt64(code)));
  items.push_back(value);
}

OdGeVector3d unitDirection(const OdDbMTextImpl* r);

// The frame an older version cannot draw becomes closed polylines in the text's block: one
// around all columns when they join into one outline, else one a box. Answers their handles.
std::vector<OdUInt64> appendFramePolylines(OdDbObject* object) {
  std::vector<OdUInt64> handles;
  OdDbMText* text = OdDbMText::cast(object).get();
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  OdDbDatabase* db = object->hostDatabase();
  OdDbBlockTableRecordPtr owner =
      OdDbBlockTableRecord::cast(object->owningObjectId().openObject(OdDb::kForWrite).get());
  if (!text || !db || owner.isNull()) return handles;
  // Measured with the drawing's fonts when there are font services, as the text draws.
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  const bool measured = !odGiTextServices().isNull();
  if (measured) context.bindDatabase(db, false);
  const OdMTextLayoutParams params = r->layoutParams(db);
  OdMTextLayout layout;
  odLayOutMText(measured ? &context : nullptr, r->m_contents, params, layout);
  if (measured) context.bindDatabase(nullptr, false);
  OdMTextBackgroundInput input;
  input.flags = r->m_backgroundFlags;
  input.scaleFactor = r->m_backgroundScaleFactor;
  input.isVertical = params.vertical;
  OdMTextBackgroundBoxes boxes;
  odMTextBackgroundBoxes(input, params, layout, boxes);
  std::vector<std::vector<OdGePoint3d>> rings;
  if (!boxes.outline.empty())
    rings.push_back(boxes.outline);
  else
    for (const std::vector<OdGePoint3d>& box : boxes.boxes)
      rings.emplace_back(box.begin(), box.begin() + std::min<size_t>(4, box.size()));
  const OdGeVector3d normal = r->m_normal.normal();
  const OdGeVector3d xAxis = unitDirection(r);
  const OdGeVector3d yAxis = normal.crossProduct(xAxis).normal();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  for (const std::vector<OdGePoint3d>& ring : rings) {
    if (ring.size() < 2) continue;
    OdDbPolylinePtr frame = OdDbPolyline::createObject();
    frame->setPropertiesFrom(text);
    frame->setNormal(normal);
    double elevation = 0.0;
    for (const OdGePoint3d& p : ring) {
      const OdGePoint3d world = r->m_location + xAxis * p.x + yAxis * p.y;
      const OdGePoint3d inPlane = toPlane * world;
      elevation = inPlane.z;
      frame->insertVertex(frame->numVerts(), OdGePoint2d(inPlane.x, inPlane.y));
    }
    frame->setElevation(elevation);
    frame->setClosed(true);
    handles.push_back(owner->appendOdDbEntity(frame.get()).handle());
  }
  return handles;
}

// Versions up to 2000 hold neither paragraph codes nor tabs: the contents become the text laid
// out for them, in the drawing's 8-bit form with each font's characters in its own code page,
// and the record "ACAD_MTEXT_RT" keeps the contents to come back to.
void eraseXdictEntry(OdDbObject* object, const OdChar* name);

void keepContentsAsOlderText(OdDbObject* object, const OdString& initial) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  OdDbDatabase* db = object->hostDatabase();
  const OdString rewritten = odMTextRewriteContents(object, 1);
  if (rewritten == r->m_contents) return;
  const std::string bytes = odRewriteMTextContents(rewritten, db, r->m_styleId);
  object->assertWriteEnabled();
  writeRoundTripRecord(object, kOldRecord, initial, odMTextEightBitChecksum(bytes));
  // The strike-through record would be read first and, its checksum no longer matching the
  // contents, would take this one's place unread: this record keeps the same contents.
  eraseXdictEntry(object, kStrikeRecord);
  const std::u16string text = odCodePageToUtf16(bytes, drawingPage(object));
  r->m_contents = OdString(text.c_str(), int(text.size()));
  r->m_cachedLayout.clear();
  if (db) OdDbDatabaseImpl::getImpl(db)->noteObjectChangedForSave(object->selfId());
}

// ---- load side ----

void takeRoundTripRecords(OdDbObject* object, int format, int version);

[[noreturn]] void invalidResBuf() { throw OdError(eInvalidResBuf); }

bool isMarker(const OdResBuf* item, const OdChar* marker) {
  return item->restype() == 1000 && item->getString() == OdString(marker);
}

// Walks the pairs of the block that starts at `at` (its begin marker) up to its end marker,
// handing each code and value item to `apply`; `at` ends behind the block. An error leaves `at`
// where the reader stopped.
template <typename Apply>
void walkBlock(const Items& items, size_t& at, const OdChar* endMarker, Apply apply) {
  for (++at; at < items.size(); ++at) {
    const OdResBuf* item = items[at].get();
    if (isMarker(item, endMarker)) {
      ++at;
      return;
    }
    if (item->restype() != 1070) invalidResBuf();
    const int code = item->getInt16();
    if (at + 1 >= items.size()) return;
    ++at;
    apply(code, items[at].get());
  }
}

void skipBlock(const Items& items, size_t& at, const OdChar* endMarker) {
  for (; at < items.size(); ++at)
    if (isMarker(items[at].get(), endMarker)) {
      ++at;
      return;
    }
}

double realOf(const OdResBuf* value) {
  if (value->restype() != 1040) invalidResBuf();
  return value->getDouble();
}

OdInt64 integerOf(const OdResBuf* value) {
  if (value->restype() != 1070 && value->restype() != 1071) invalidResBuf();
  return value->getInt64();
}

void readLineSpacing(OdDbMTextImpl* r, const Items& items, size_t& at) {
  walkBlock(items, at, kLineSpacingEnd, [&](int code, const OdResBuf* value) {
    if (code == 44) r->m_lineSpacingFactor = realOf(value);
    if (code == 73) r->m_lineSpacingStyle = OdInt16(integerOf(value));
    if (code == 74) integerOf(value);
  });
}

void readBackground(OdDbMTextImpl* r, const Items& items, size_t& at) {
  OdString colorName, bookName;
  walkBlock(items, at, kBackgroundEnd, [&](int code, const OdResBuf* value) {
    switch (code) {
      case 46:
        r->m_backgroundScaleFactor = realOf(value);
        break;
      case 64: {
        const OdUInt32 word = OdUInt32(integerOf(value));
        if ((word >> 24) < 0xC0 || (word >> 24) > 0xC8) throw OdError(eInvalidInput);
        r->m_backgroundFillColor.setColor(word);
        break;
      }
      case 65:
        colorName = value->getString();
        break;
      case 66:
        bookName = value->getString();
        break;
      case 91:
        r->m_backgroundFlags = OdUInt8(integerOf(value));
        break;
      case 442:
        r->m_backgroundTransparency = OdUInt32(integerOf(value));
        break;
      default:
        break;
    }
  });
  if (!colorName.isEmpty() || !bookName.isEmpty())
    r->m_backgroundFillColor.setNames(colorName, bookName);
}

void readDefinedHeight(OdDbMTextImpl* r, const Items& items, size_t& at) {
  walkBlock(items, at, kDefinedHeightEnd, [&](int code, const OdResBuf* value) {
    if (code == 46) r->m_definedHeight = realOf(value);
  });
}

void readTextBorders(OdDbMTextImpl* r, OdDbDatabase* db, const Items& items, size_t& at) {
  walkBlock(items, at, kBordersEnd, [&](int code, const OdResBuf* value) {
    switch (code) {
      case 5: {
        // The frame an older version drew as polylines is the text's own again.
        const OdDbObjectId id = db ? db->getOdDbObjectId(value->getHandle()) : OdDbObjectId();
        if (id.isNullOrErased()) break;
        OdDbObjectPtr frame = id.openObject(OdDb::kForWrite);
        if (!OdDbPolyline::cast(frame.get())) throw OdError(eNotThatKindOfClass);
        frame->setErasedState(true);
        break;
      }
      case 46:
        if (r->m_backgroundFlags == 0x10) r->m_backgroundScaleFactor = realOf(value);
        break;
      case 80:
        r->m_backgroundFlags = OdUInt8((integerOf(value) & 0x10) ? (r->m_backgroundFlags | 0x10)
                                                                 : (r->m_backgroundFlags & ~0x10));
        break;
      case 81:
        break;
      default:
        invalidResBuf();
    }
  });
}

void readColumnInfo(OdDbMTextImpl* r, const Items& items, size_t& at) {
  for (++at; at < items.size(); ++at) {
    const OdResBuf* item = items[at].get();
    if (item->restype() == 1000) {
      if (isMarker(item, kMTextColumnInfoEnd)) {
        ++at;
        return;
      }
      continue;
    }
    if (item->restype() != 1070) invalidResBuf();
    const int code = item->getInt16();
    if (++at >= items.size()) return;
    const OdResBuf* value = items[at].get();
    switch (code) {
      case 48:
        r->m_columnWidth = realOf(value);
        break;
      case 49:
        r->m_gutter = realOf(value);
        break;
      case 75:
        r->m_columnType = OdInt16(integerOf(value));
        break;
      case 76:
        r->m_columnCount = OdInt32(integerOf(value));
        break;
      case 78:
        r->m_flowReversed = integerOf(value) == 1;
        break;
      case 79:
        r->m_autoHeight = integerOf(value) == 1;
        break;
      case 50: {
        // The count comes from the file: the heights are only as many as there are items.
        const OdInt64 count = integerOf(value);
        for (OdInt64 k = 0; k < count && at + 1 < items.size(); ++k)
          r->m_columnHeights.push_back(realOf(items[++at].get()));
        break;
      }
      default:
        break;
    }
  }
}

void readColumnEntities(OdDbDatabase* db, std::vector<OdDbObjectId>& ids, const Items& items,
                        size_t& at) {
  for (++at; at < items.size(); ++at) {
    const OdResBuf* item = items[at].get();
    if (isMarker(item, kMTextColumnsEnd)) {
      ++at;
      return;
    }
    if (item->restype() == 1070) {
      ++at;  // the count (47) and unknown codes: their value is passed over
      continue;
    }
    if (item->restype() != 1005) invalidResBuf();
    const OdDbObjectId id = db ? db->getOdDbObjectId(item->getHandle()) : OdDbObjectId();
    if (!id.isNull()) ids.push_back(id);
  }
}

void resetColumns(OdDbMTextImpl* r) {
  r->m_columnType = 0;
  r->m_columnCount = 0;
  r->m_columnWidth = r->m_gutter = 0.0;
  r->m_autoHeight = r->m_flowReversed = false;
  r->m_columnHeights.clear();
}

// 0 left, 1 centred, 2 right: how the attachment aligns the text across its columns.
int horizontalAlignment(const OdDbMTextImpl* r) {
  const int column = (r->m_attachment - 1) % 3;
  return column < 0 ? 0 : column;
}

OdGeVector3d unitDirection(const OdDbMTextImpl* r) {
  const double length = r->m_direction.length();
  return std::isfinite(length) && length > 1e-10 ? r->m_direction / length : OdGeVector3d::kXAxis;
}

// The field the text's contents come from, open for write; null when there is none.
OdDbObjectPtr textFieldOf(OdDbObject* text) {
  if (!text->ownsFieldDictionary()) return OdDbObjectPtr();
  return text->openFieldByName(OdString(u"TEXT"), OdDb::kForWrite);
}

OdString childPlaceholder(int index) {
  OdString number;
  number.format(u"%d", index);
  return OdString(u"%<\\_FldIdx ") + number + OdString(u">%");
}

// The column texts an older version made of the text's further columns come back into it.
void mergeColumns(OdDbObject* object, const std::vector<OdDbObjectId>& ids, int format,
                  int version) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  if (r->m_columnType == 0) return;
  if (ids.empty() && version <= 23 && r->m_columnType == 2 && !r->m_autoHeight &&
      (r->m_columnHeights.empty() || r->m_columnHeights.front() < r->m_textHeight / 2.0))
    r->m_columnType = 0;
  if (r->m_columnType == 0 || ids.empty()) return;
  const OdDbObjectId self = object->selfId();
  // The field of the text gathers the child fields of the column texts, renumbered after its
  // own; its code becomes the codes of all columns.
  OdDbObjectPtr mainObject = textFieldOf(object);
  OdDbField* mainField = OdDbField::cast(mainObject.get()).get();
  OdString merged = mainField ? mainField->fieldCode() : OdString();
  int nextIndex = mainField ? mainField->countChildFields() : 0;
  // The columns as they came are what the next save splits into again, while the contents stay
  // as merged here (their checksum is taken right after the merge).
  r->m_columnContents.assign(1, mainField ? merged : r->m_contents);
  for (const OdDbObjectId& id : ids) {
    if (id == self || id.isNullOrErased()) continue;
    OdDbObjectPtr column = id.openObject(OdDb::kForWrite);
    if (!OdDbMText::cast(column.get())) throw OdError(eNotThatKindOfClass);
    // Only its records: a column text lists no columns of its own, and reading none keeps a
    // hostile file from sending the merge round in circles.
    takeRoundTripRecords(column.get(), format, version);
    OdDbObjectPtr columnObject = textFieldOf(column.get());
    if (OdDbField* columnField = OdDbField::cast(columnObject.get()).get()) {
      const int children = columnField->countChildFields();
      OdString text = columnField->composeFieldCode(children > 0 ? 0x11 : 0x01);
      // Without a field of its own the text has nowhere to take the children: they stay with
      // the column text and go with it.
      for (int k = 0; mainField && k < children; ++k) {
        OdDbFieldPtr child = columnField->openChildAt(0, OdDb::kForWrite);
        if (child.isNull()) break;
        text.replace(child->composeFieldCode(0x11), childPlaceholder(nextIndex++));
        columnField->removeField(child->selfId());
        mainField->setField(OdString(), child.get());
      }
      merged += text;
      r->m_columnContents.push_back(text);
    } else {
      const OdString& text = OdDbMTextImpl::getImpl(column.get())->m_contents;
      // The text's field must hold every column, or its next refresh would drop this one.
      if (mainField) merged += text;
      r->m_columnContents.push_back(text);
    }
    r->m_contents += OdDbMTextImpl::getImpl(column.get())->m_contents;
    column->setErasedState(true);
  }
  if (mainField) mainField->assignFieldCode(merged, 0x180);
  const double total = r->m_columnWidth * r->m_columnCount + r->m_gutter * (r->m_columnCount - 1);
  const int alignment = horizontalAlignment(r);
  const double shift = alignment == 1   ? total / 2.0 - r->m_columnWidth / 2.0
                       : alignment == 2 ? total - r->m_columnWidth
                                        : 0.0;
  if (std::isfinite(shift)) r->m_location += unitDirection(r) * shift;
}

// Dynamic columns of older versions kept the whole width; the text is one column wide again,
// standing where it stood.
void fixDynamicColumnWidth(OdDbMTextImpl* r) {
  if (r->m_columnType != 2 || !(std::fabs(r->m_width - r->m_columnWidth) > 1e-10)) return;
  const double d = r->m_width - r->m_columnWidth;
  const int alignment = horizontalAlignment(r);
  const double shift = alignment == 1 ? d / 2.0 : alignment == 2 ? d : 0.0;
  r->m_width = r->m_columnWidth;
  if (std::fabs(shift) > 1e-10 && std::isfinite(shift)) r->m_location -= unitDirection(r) * shift;
}

// "\M+" and "\U+" codes of the contents (and of the code of the field the contents come from)
// become the characters they stand for in the text's fonts.
void resolveContentsCodes(OdDbObject* object) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  OdDbDatabase* db = object->hostDatabase();
  if (r->m_styleId.isNull() && db) r->m_styleId = db->idOfStandardTextStyle();
  if (object->ownsFieldDictionary()) {
    OdDbObjectPtr found = object->openFieldByName(u"TEXT", OdDb::kForWrite);
    if (OdDbField* field = OdDbField::cast(found.get()).get()) {
      field->setFieldCode(odResolveTextCodes(field->fieldCode(), db, r->m_styleId));
      r->m_contents = field->composeFieldCode(0x02);
      r->m_cachedLayout.clear();
      return;
    }
  }
  r->m_contents = odResolveTextCodes(r->m_contents, db, r->m_styleId);
  r->m_cachedLayout.clear();
}

bool isHexDigit(OdChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// "\U+XXXX" escapes become the unit they name; an escaped backslash is no escape.
OdString replaceUnicodeEscapes(const OdString& contents) {
  const OdChar* chars = contents.c_str();
  const int n = contents.getLength();
  std::u16string out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    if (chars[i] == u'\\' && i + 1 < n && chars[i + 1] == u'\\') {
      out.append(chars + i, 2);
      ++i;
      continue;
    }
    if (chars[i] == u'\\' && i + 6 < n && chars[i + 1] == u'U' && chars[i + 2] == u'+' &&
        isHexDigit(chars[i + 3]) && isHexDigit(chars[i + 4]) && isHexDigit(chars[i + 5]) &&
        isHexDigit(chars[i + 6])) {
      const std::u16string hex(chars + i + 3, 4);
      const std::string digits(hex.begin(), hex.end());
      out.push_back(OdChar(std::stoul(digits, nullptr, 16)));
      i += 6;
      continue;
    }
    out.push_back(chars[i]);
  }
  return OdString(out.c_str(), int(out.size()));
}

// The 8-bit form of text as older files hold it: characters the code page cannot hold are
// "\U+XXXX" escapes (a DXF read has already turned such escapes into characters).
std::string eightBitForm(const OdString& text, int page) {
  std::string out;
  out.reserve(size_t(text.getLength()));
  for (int i = 0; i < text.getLength(); ++i) {
    const OdChar ch = text.c_str()[i];
    OdUInt16 code = 0;
    if (odWideCharToCodePage(ch, page, code)) {
      if (code > 0xFF) out.push_back(char(code >> 8));
      out.push_back(char(code & 0xFF));
      continue;
    }
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(ch));
    out += escape;
  }
  return out;
}

// A field the record kept for the text: a text field made of child fields becomes the text's
// own field again, in place of the one the older version left.
void reattachField(OdDbObject* object, const OdDbObjectId& id) {
  OdDbObjectPtr opened = id.openReferencedOrThrow(OdDb::kForWrite);
  OdDbField* field = OdDbField::cast(opened.get()).get();
  if (!field) throw OdError(eNotThatKindOfClass);
  if (!field->isTextFieldWithChildren()) return;
  const OdDbObjectId previous = object->removeField(OdString(u"TEXT"));
  object->setField(OdString(u"TEXT"), field);
  // The field it replaces belongs to nothing now.
  if (!previous.isNull() && previous != id)
    if (OdDbObjectPtr old = previous.openObject(OdDb::kForWrite)) old->setErasedState(true);
}

// The contents kept by a record, when the record belongs to the contents as read. True when the
// record is to be erased (always, once read).
bool readRoundTripRecord(OdDbObject* object, const OdResBuf* chain, int version, int format) {
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  OdDbDatabase* db = object->hostDatabase();
  // DXF files of that maintenance release keep records that do not belong to their contents.
  if (version > 29 && format == 1 && db &&
      OdDbDatabaseImpl::getImpl(db)->m_lastReadMaintenance == 105)
    return true;
  if (!chain) return false;
  const int page = drawingPage(object);
  double stored = 0.0;
  std::u16string wide;
  std::string bytes;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    switch (item->restype()) {
      case 40:
        stored = item->getDouble();
        break;
      case 1: {
        const OdString text = item->getString();
        if (version > 26) {
          wide.append(text.c_str(), size_t(text.getLength()));
          while (!wide.empty() && wide.back() == 0) wide.pop_back();
        } else {
          bytes += eightBitForm(text, page);
        }
        break;
      }
      case 360:
        reattachField(object, item->getObjectId());
        break;
      case 340: {
        OdDbObjectPtr entity = item->getObjectId().openReferencedOrThrow(OdDb::kForWrite);
        if (!OdDbEntity::cast(entity.get())) throw OdError(eNotThatKindOfClass);
        break;
      }
      default:
        break;
    }
  }
  if (version > 26) {
    if (!wide.empty() && agree(stored, odMTextWideChecksum(r->m_contents))) {
      r->m_contents = OdString(wide.c_str(), int(wide.size()));
      r->m_cachedLayout.clear();
    }
    return true;
  }
  if (bytes.empty()) return true;
  const std::string converted = eightBitForm(r->m_contents, page);
  const double read = std::fabs(r->m_contentsChecksum) <= 1e-10 ? odMTextEightBitChecksum(converted)
                                                                : r->m_contentsChecksum;
  if (!agree(stored, read) && !agree(stored, odMTextWideChecksum(r->m_contents)))
    return true;  // edited since: the contents as read win
  r->m_legacyContents = r->m_contents;
  if (bytes != converted) {
    const std::u16string decoded = odCodePageToUtf16(bytes, page);
    r->m_contents = OdString(decoded.c_str(), int(decoded.size()));
    resolveContentsCodes(object);
  }
  return true;
}

OdDbObjectId xdictEntry(const OdDbObject* object, const OdChar* name) {
  if (object->xdictionaryId().isNullOrErased()) return OdDbObjectId();
  OdDbObjectPtr dictionary = object->xdictionaryId().openObject(OdDb::kForRead);
  const OdDbDictionary* entries = OdDbDictionary::cast(dictionary.get()).get();
  return entries ? entries->getAt(OdString(name)) : OdDbObjectId();
}

void eraseXdictEntry(OdDbObject* object, const OdChar* name) {
  const OdDbObjectId id = xdictEntry(object, name);
  if (id.isNull()) return;
  {
    OdDbObjectPtr dictionary = object->xdictionaryId().openObject(OdDb::kForWrite);
    if (OdDbDictionary* entries = OdDbDictionary::cast(dictionary.get()).get())
      entries->remove(OdString(name));
  }
  if (OdDbObjectPtr entry = id.openObject(OdDb::kForWrite)) entry->setErasedState(true);
  object->eraseEmptyExtensionDictionary();
}

// Reads the record `name` when it is there; true when there was one.
bool takeRecord(OdDbObject* object, const OdChar* name, int format, int version) {
  const OdDbObjectId id = xdictEntry(object, name);
  if (id.isNullOrErased()) return false;
  OdResBufPtr chain;
  {
    OdDbObjectPtr entry = id.openObject(OdDb::kForRead);
    if (const OdDbXrecord* xrecord = OdDbXrecord::cast(entry.get()).get())
      chain = xrecord->rbChain();
  }
  if (readRoundTripRecord(object, chain.get(), version, format)) eraseXdictEntry(object, name);
  return true;
}

void takeRoundTripRecords(OdDbObject* object, int format, int version) {
  if (object->xdictionaryId().isNullOrErased()) return;
  if (takeRecord(object, kStrikeRecord, format, version)) {
    // The entities an older version drew the strike-through lines with go.
    const OdDbObjectId id = xdictEntry(object, kStrikeEntities);
    if (id.isNullOrErased()) return;
    OdResBufPtr chain;
    {
      OdDbObjectPtr entry = id.openObject(OdDb::kForRead);
      if (const OdDbXrecord* xrecord = OdDbXrecord::cast(entry.get()).get())
        chain = xrecord->rbChain();
    }
    for (const OdResBuf* item = chain.get(); item; item = item->next()) {
      if (item->restype() != 340 || item->getObjectId().isNullOrErased()) continue;
      OdDbObjectPtr line = item->getObjectId().openObject(OdDb::kForWrite);
      if (!OdDbEntity::cast(line.get())) throw OdError(eNotThatKindOfClass);
      line->setErasedState(true);
    }
    eraseXdictEntry(object, kStrikeEntities);
    return;
  }
  if (!takeRecord(object, kOldRecord, format, version))
    takeRecord(object, k2008Record, format, version);
}

// The application's name made once: every text read from an older file asks for its data.
const OdString& roundTripAppName() {
  static const OdString name(kMTextRoundTripApp);
  return name;
}

// False when the text has no "ACAD" extended data.
bool takeExtendedDataBlocks(OdDbObject* object, int format, int version,
                            std::vector<OdDbObjectId>& columnIds) {
  OdResBufPtr chain = object->xdataForApplication(roundTripAppName());
  if (chain.isNull()) return false;
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  Items items = OdDbRoundTrip::toList(chain.get());
  Items kept;
  bool changed = false, lineSpacingSeen = false, backgroundSeen = false;
  size_t at = 0;
  while (at < items.size()) {
    const OdResBuf* item = items[at].get();
    if (item->restype() != 1000 || at == 0) {
      kept.push_back(items[at++]);
      continue;
    }
    const OdString marker = item->getString();
    const OdChar* end = nullptr;
    std::function<void(size_t&)> read;
    std::function<void()> defaults = [] {};
    if (marker == OdString(kLineSpacingBegin)) {
      end = kLineSpacingEnd;
      const double factor = r->m_lineSpacingFactor;
      const OdInt16 style = r->m_lineSpacingStyle;
      const bool apply = !lineSpacingSeen;
      lineSpacingSeen = true;
      if (apply)
        read = [&, factor, style](size_t& p) {
          try {
            readLineSpacing(r, items, p);
          } catch (const OdError&) {
            r->m_lineSpacingFactor = 1.0, r->m_lineSpacingStyle = 1;
            throw;
          }
          // Files that hold line spacing themselves keep what they say.
          if (version > 21 || format != 0)
            r->m_lineSpacingFactor = factor, r->m_lineSpacingStyle = style;
        };
    } else if (marker == OdString(kBackgroundBegin)) {
      end = kBackgroundEnd;
      if (version <= 23 && !backgroundSeen) read = [&](size_t& p) { readBackground(r, items, p); };
      backgroundSeen = true;
      defaults = [r] {
        r->m_backgroundFillColor = OdCmColor();
        r->m_backgroundTransparency = 0;
        r->m_backgroundScaleFactor = 1.5;
        r->m_backgroundFlags = 0;
      };
    } else if (marker == OdString(kDefinedHeightBegin)) {
      end = kDefinedHeightEnd;
      if (version <= 25) read = [&](size_t& p) { readDefinedHeight(r, items, p); };
    } else if (marker == OdString(kMTextColumnInfoBegin)) {
      end = kMTextColumnInfoEnd;
      read = [&](size_t& p) { readColumnInfo(r, items, p); };
      defaults = [r, &columnIds] {
        resetColumns(r);
        columnIds.clear();
      };
    } else if (marker == OdString(kMTextColumnsBegin)) {
      end = kMTextColumnsEnd;
      read = [&](size_t& p) { readColumnEntities(object->hostDatabase(), columnIds, items, p); };
      defaults = [&columnIds] { columnIds.clear(); };
    } else if (marker == OdString(kBordersBegin)) {
      end = kBordersEnd;
      read = [&](size_t& p) { readTextBorders(r, object->hostDatabase(), items, p); };
    }
    if (!end) {
      kept.push_back(items[at++]);
      continue;
    }
    // The block goes whether it is applied or not; a damaged one is skipped from where its
    // reader stopped, with the block's defaults.
    size_t position = at;
    if (read) {
      try {
        read(position);
      } catch (const OdError&) {
        defaults();
        skipBlock(items, position, end);
      }
    } else {
      skipBlock(items, position, end);
    }
    at = std::max(position, at + 1);
    changed = true;
  }
  if (changed) object->setXData(OdDbRoundTrip::fromList(kept).get());
  return true;
}

}  // namespace

double odMTextWideChecksum(const OdString& text) {
  double sum = 0.0;
  for (int i = 0; i < text.getLength(); ++i)
    sum += double(i + 1) * double(OdUInt16(text.c_str()[i]));
  return sum;
}

double odMTextEightBitChecksum(const std::string& bytes) {
  double sum = 0.0;
  for (size_t i = 0; i < bytes.size(); ++i)
    sum += double(i + 1) * double(static_cast<signed char>(bytes[i]));
  return sum;
}

void odMTextConvertForSave(OdDbObject* object, int /*format*/, int version) {
  if (!OdDbMText::cast(object)) throw OdError(eNotThatKindOfClass);
  if (version < 17 || version > 31 || !object->isInDatabase()) return;
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  OdDbDatabase* db = object->hostDatabase();
  Items block;
  if (r->m_backgroundFlags & 0x10) {
    const std::vector<OdUInt64> frames = appendFramePolylines(object);
    block.push_back(OdResBuf::newRb(1000, OdString(kBordersBegin)));
    appendPair(block, 80, OdResBuf::newRb(1070, OdInt64(r->m_backgroundFlags)));
    appendPair(block, 46, OdResBuf::newRb(1040, r->m_backgroundScaleFactor));
    appendPair(block, 81, OdResBuf::newRb(1070, OdInt64(frames.size())));
    for (OdUInt64 handle : frames) appendPair(block, 5, OdResBuf::newRb(1005, OdDbHandle(handle)));
    block.push_back(OdResBuf::newRb(1000, OdString(kBordersEnd)));
  }
  odMTextSplitColumnsForSave(object, block);
  if (version <= 21 && (r->m_lineSpacingFactor != 1.0 || r->m_lineSpacingStyle != 1)) {
    block.push_back(OdResBuf::newRb(1000, OdString(kLineSpacingBegin)));
    if (r->m_lineSpacingStyle != 1)
      appendPair(block, 73, OdResBuf::newRb(1070, OdInt64(r->m_lineSpacingStyle)));
    if (r->m_lineSpacingFactor != 1.0)
      appendPair(block, 44, OdResBuf::newRb(1040, r->m_lineSpacingFactor));
    block.push_back(OdResBuf::newRb(1000, OdString(kLineSpacingEnd)));
  }
  const OdString initial = r->m_contents;
  bool strikeRecord = false;
  if (version <= 29) {
    const OdString stripped = strippedOfStrikeCodes(r->m_contents);
    if (stripped != r->m_contents) {
      writeRoundTripRecord(object, kStrikeRecord, r->m_contents, odMTextWideChecksum(stripped));
      r->m_contents = stripped;
      r->m_cachedLayout.clear();
      strikeRecord = true;
    }
  }
  // Versions before 2007 read no extended paragraph codes: they get the text with its
  // paragraphs written the plain way.
  bool rewritten = false;
  if (version <= 25 && (strikeRecord || r->m_contents.find(u"\\px") >= 0)) {
    r->m_legacyContents = odMTextRewriteContents(object, 0);
    if (r->m_legacyContents != r->m_contents) {
      if (r->m_styleId.isNull() && db) r->m_styleId = db->idOfStandardTextStyle();
      rewritten = true;
    }
  }
  if (version <= 23) {
    if (r->m_backgroundFlags & 0x01) {
      block.push_back(OdResBuf::newRb(1000, OdString(kBackgroundBegin)));
      appendPair(block, 91, OdResBuf::newRb(1071, OdInt64(r->m_backgroundFlags)));
      appendPair(block, 46, OdResBuf::newRb(1040, r->m_backgroundScaleFactor));
      appendPair(block, 64,
                 OdResBuf::newRb(1071, OdInt64(OdInt32(r->m_backgroundFillColor.color()))));
      appendPair(block, 65, OdResBuf::newRb(1000, r->m_backgroundFillColor.colorName()));
      appendPair(block, 66, OdResBuf::newRb(1000, r->m_backgroundFillColor.bookName()));
      appendPair(block, 442, OdResBuf::newRb(1071, OdInt64(OdInt32(r->m_backgroundTransparency))));
      block.push_back(OdResBuf::newRb(1000, OdString(kBackgroundEnd)));
    }
    r->m_contents = initial;
    r->m_cachedLayout.clear();
    if (rewritten || r->m_contents.find(u"\\p") >= 0 || r->m_contents.find(u'\t') >= 0)
      keepContentsAsOlderText(object, initial);
  }
  if (std::fabs(r->m_definedHeight) > 1e-10) {
    block.push_back(OdResBuf::newRb(1000, OdString(kDefinedHeightBegin)));
    appendPair(block, 46, OdResBuf::newRb(1040, r->m_definedHeight));
    block.push_back(OdResBuf::newRb(1000, OdString(kDefinedHeightEnd)));
  }
  if (!block.empty()) {
    OdResBufPtr present = object->xdataForApplication(kMTextRoundTripApp);
    Items chain = present.isNull() ? Items{OdResBuf::newRb(1001, OdString(kMTextRoundTripApp))}
                                   : OdDbRoundTrip::toList(present.get());
    chain.insert(chain.end(), block.begin(), block.end());
    if (db) db->addRegisteredApplication(kMTextRoundTripApp);
    object->setXData(OdDbRoundTrip::fromList(chain).get());
  }
  // What the save put into the text is its saved form, no change of it: the older-version
  // contents outlive the close.
  r->setModified(false);
}

void odMTextRestoreAfterLoad(OdDbObject* object, int format, int version) {
  if (!OdDbMText::cast(object)) return;
  OdDbMTextImpl* r = OdDbMTextImpl::getImpl(object);
  if (version >= 32) {
    odMTextSyncScaleRecordsAfterLoad(object, format);
    r->setModified(false);
    return;
  }
  takeRoundTripRecords(object, format, version);
  std::vector<OdDbObjectId> columnIds;
  if (takeExtendedDataBlocks(object, format, version, columnIds)) {
    mergeColumns(object, columnIds, format, version);
    r->m_contentsChecksum = odMTextWideChecksum(r->m_contents);
  }
  fixDynamicColumnWidth(r);
  if (odTextHolds(r->m_contents, u"\\U+", 3)) r->m_contents = replaceUnicodeEscapes(r->m_contents);
  odMTextSyncScaleRecordsAfterLoad(object, format);
  r->m_cachedLayout.clear();
  // Taking back what the file kept is no change of the text.
  r->setModified(false);
}

void odDbMTextsRestoreAfterLoad(OdDbDatabase* db, int version, const OdDbStubSet* among) {
  if (!db) return;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return;
  const int format = db->loadedFromDxf() ? 1 : 0;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator();
         among ? entities->seekAmong(*among, OdDbMText::desc())
               : entities->seekKindOf(OdDbMText::desc());
         entities->step()) {
      // A text left in its file takes this when it is read from there.
      if (odDbIsUnloaded(entities->objectId().stub())) continue;
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      if (!OdDbMText::cast(entity.get())) continue;
      // The newest versions keep nothing beside the text but its per-scale records.
      if (version >= 32) {
        const OdDbContextDataSet* contexts =
            OdDbMTextImpl::getImpl(entity.get())->contextDataSetToRead();
        if (!contexts || contexts->isEmpty()) continue;
      }
      // Damaged round-trip data of one text leaves it as read; the drawing loads.
      try {
        entity->upgradeToWrite();
        odMTextRestoreAfterLoad(entity.get(), format, version);
      } catch (const OdError& error) {
        if (OdDbHostAppServices* host = db->appServices())
          host->warning(odDbGetObjectName(entity.get()) + u": " + error.description());
      }
    }
  }
}
