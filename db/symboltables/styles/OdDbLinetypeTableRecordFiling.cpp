// The linetype record's DWG and DXF fields, the text area in which DWG keeps embedded texts, and
// the save and load conversions that carry the upright element flag through older DXF files.
#include <algorithm>
#include <cstring>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStyleFiling;

namespace {
constexpr int kDxfMaxDashes = 12;
constexpr const OdChar* kRoundTripKey = u"ACAD_ROUNDTRIP_2011_LINETYPE";

// Versions up to AC1018 keep 8-bit texts in 256 bytes; later ones UTF-16 in 512.
bool wideTextArea(int version) { return version >= 26; }
std::size_t textAreaSize(int version) { return wideTextArea(version) ? 512 : 256; }

int codePageOf(OdDbDatabase* db) {
  const int codePage = db ? int(db->getDWGCODEPAGE()) : int(CP_UNDEFINED);
  return codePage == CP_UNDEFINED ? int(kOdSystemCodePage) : codePage;
}

// Lays the texts of the text elements into the area in element order; answers each element's
// position (byte offset for 8-bit text, 16-bit units for UTF-16). A text that does not fit is not
// stored and gets the position of the free space.
std::vector<OdInt16> layTexts(const std::vector<OdDbLinetypeDash>& dashes, int version,
                              int codePage, std::vector<OdUInt8>& area) {
  area.assign(textAreaSize(version), 0);
  std::vector<OdInt16> positions(dashes.size(), 0);
  std::size_t free = 0;
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    if (!(dashes[i].flags & OdDbLinetypeDash::kText)) continue;
    if (wideTextArea(version)) {
      positions[i] = OdInt16(free / 2);
      const std::u16string_view text = dashes[i].text.view();
      if (free + 2 * text.size() + 2 < area.size()) {
        for (char16_t ch : text) {
          area[free++] = OdUInt8(ch & 0xFF);
          area[free++] = OdUInt8(ch >> 8);
        }
        free += 2;
      }
    } else {
      positions[i] = OdInt16(free);
      const std::string bytes = odUtf16ToCodePage(dashes[i].text.view(), codePage);
      if (free + bytes.size() + 1 < area.size()) {
        std::memcpy(area.data() + free, bytes.data(), bytes.size());
        free += bytes.size() + 1;
      }
    }
  }
  return positions;
}

// The text at `position` of the area. The position comes from the file: one outside the area
// gives an empty text, and a text without terminator ends at the end of the area.
OdString textFromArea(const std::vector<OdUInt8>& area, int position, int version, int codePage) {
  if (position < 0) return OdString();
  if (wideTextArea(version)) {
    std::u16string text;
    for (std::size_t at = std::size_t(position) * 2; at + 1 < area.size(); at += 2) {
      const char16_t ch = char16_t(area[at] | (area[at + 1] << 8));
      if (ch == 0) break;
      text.push_back(ch);
    }
    return OdString(text);
  }
  if (std::size_t(position) >= area.size()) return OdString();
  const auto* start = reinterpret_cast<const char*>(area.data()) + position;
  const std::size_t room = area.size() - std::size_t(position);
  const std::size_t length = strnlen(start, room);
  // Characters the page lacks are kept as "\U+XXXX" escapes in 8-bit texts.
  return OdString(
      odDxfReplaceEscapes(odCodePageToUtf16(std::string_view(start, length), codePage)));
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbLinetypeTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  const bool file = isFileFiler(filer);
  const int version = filer->dwgVersion();
  record->m_comments = filer->rdString();
  record->setPatternLength(filer->rdDouble());
  record->m_alignment = filer->rdUInt8();
  const unsigned count = filer->rdUInt8();
  record->m_dashes.assign(count, OdDbLinetypeDash());
  std::vector<std::size_t> textElements;
  for (std::size_t i = 0; i < count; ++i) {
    OdDbLinetypeDash& dash = record->m_dashes[i];
    dash.length = filer->rdDouble();
    if (file) {
      dash.shapeNumber = filer->rdInt16();
      dash.offset.x = odDwgRdRawDouble(filer);
      dash.offset.y = odDwgRdRawDouble(filer);
      dash.shapeScale = filer->rdDouble();
      dash.rotation = filer->rdDouble();
      dash.flags = OdUInt16(filer->rdInt16());
      dash.styleId = filer->rdHardPointerId();
      if (dash.flags & OdDbLinetypeDash::kText) textElements.push_back(i);
    } else {
      dash.flags = filer->rdUInt8();
      if (dash.flags & (OdDbLinetypeDash::kShape | OdDbLinetypeDash::kText)) {
        dash.offset.x = filer->rdDouble();
        dash.offset.y = filer->rdDouble();
        dash.shapeScale = filer->rdDouble();
        dash.rotation = filer->rdDouble();
        dash.styleId = filer->rdHardPointerId();
        if (dash.flags & OdDbLinetypeDash::kShape)
          dash.shapeNumber = filer->rdInt16();
        else
          dash.text = filer->rdString();
      }
    }
  }
  if (file && (!wideTextArea(version) || !textElements.empty())) {
    std::vector<OdUInt8> area(textAreaSize(version), 0);
    filer->rdBytes(area.data(), OdUInt32(area.size()));
    const int codePage = codePageOf(databaseOf(filer, this));
    for (std::size_t i : textElements) {
      OdDbLinetypeDash& dash = record->m_dashes[i];
      dash.text = textFromArea(area, dash.shapeNumber, version, codePage);
      dash.shapeNumber = 0;
    }
  }
  return eOk;
}

void OdDbLinetypeTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  const bool file = isFileFiler(filer);
  const int version = filer->dwgVersion();
  filer->wrString(record->m_comments);
  filer->wrDouble(odLinetypePatternLength(*record));
  filer->wrUInt8(record->m_alignment);
  const auto& dashes = record->m_dashes;
  filer->wrUInt8(OdUInt8(dashes.size()));
  std::vector<OdUInt8> area;
  std::vector<OdInt16> positions;
  bool anyText = false;
  if (file) {
    positions = layTexts(dashes, version, codePageOf(databaseOf(filer, this)), area);
    for (const OdDbLinetypeDash& dash : dashes)
      anyText |= (dash.flags & OdDbLinetypeDash::kText) != 0;
  }
  for (std::size_t i = 0; i < dashes.size(); ++i) {
    const OdDbLinetypeDash& dash = dashes[i];
    filer->wrDouble(dash.length);
    if (file) {
      filer->wrInt16((dash.flags & OdDbLinetypeDash::kText) ? positions[i] : dash.shapeNumber);
      odDwgWrRawDouble(filer, dash.offset.x);
      odDwgWrRawDouble(filer, dash.offset.y);
      filer->wrDouble(dash.shapeScale);
      filer->wrDouble(dash.rotation);
      filer->wrInt16(OdInt16(dash.flags));
      filer->wrHardPointerId(dash.styleId);
    } else {
      filer->wrUInt8(OdUInt8(dash.flags));
      if (dash.flags & (OdDbLinetypeDash::kShape | OdDbLinetypeDash::kText)) {
        filer->wrDouble(dash.offset.x);
        filer->wrDouble(dash.offset.y);
        filer->wrDouble(dash.shapeScale);
        filer->wrDouble(dash.rotation);
        filer->wrHardPointerId(dash.styleId);
        if (dash.flags & OdDbLinetypeDash::kShape)
          filer->wrInt16(dash.shapeNumber);
        else
          filer->wrString(dash.text);
      }
    }
  }
  if (file && (!wideTextArea(version) || anyText))
    filer->wrBytes(area.data(), OdUInt32(area.size()));
}

// ---- DXF -------------------------------------------------------------------------------------

namespace {
// The groups both DXF forms share (name, comments, flags, alignment, element count, pattern
// length); answers whether `code` was one of them.
bool readDxfPatternHeadItem(OdDbDxfFiler* filer, OdDbLinetypeTableRecordImpl& record, int code) {
  switch (code) {
    case 2:
      record.m_name = filer->rdString();
      return true;
    case 3:
      record.m_comments = filer->rdString();
      return true;
    case 70:
      record.m_recordFlags = OdUInt8(filer->rdInt16());
      return true;
    case 72:
      record.m_alignment = OdUInt8(filer->rdInt16());
      return true;
    case 73:
      record.m_dashes.assign(std::size_t(std::max<int>(0, filer->rdInt16())), OdDbLinetypeDash());
      return true;
    case 40:
      record.setPatternLength(filer->rdDouble());
      return true;
    default:
      return false;
  }
}
}  // namespace

OdResult OdDbLinetypeTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(desc()->name())) return eOk;
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  OdDbLinetypeDash current;
  int index = -1;
  auto storeCurrent = [&] {
    if (index < 0) return;
    if (index >= int(record->m_dashes.size())) throw OdError(eInvalidIndex);
    record->m_dashes[std::size_t(index)] = current;
  };
  while (!atSubclassEnd(filer)) {
    const int code = filer->nextItem();
    if (readDxfPatternHeadItem(filer, *record, code)) continue;
    switch (code) {
      case 49:
        storeCurrent();
        current = OdDbLinetypeDash();
        current.length = filer->rdDouble();
        ++index;
        if (index >= int(record->m_dashes.size())) throw OdError(eInvalidIndex);
        break;
      case 74:
        current.flags = OdUInt16(filer->rdInt16());
        break;
      case 75:
        current.shapeNumber = filer->rdInt16();
        break;
      case 340:
        current.styleId = filer->rdObjectId();
        break;
      case 46:
        current.shapeScale = filer->rdDouble();
        break;
      case 50:  // an angle: degrees in the file
        current.rotation = filer->rdDouble() * OdaRadiansPerDegree;
        break;
      case 44:
        current.offset.x = filer->rdDouble();
        break;
      case 45:
        current.offset.y = filer->rdDouble();
        break;
      case 9:
        current.text = filer->rdString();
        break;
      default:
        break;
    }
  }
  storeCurrent();
  return eOk;
}

namespace {
// Groups 3, 72, 73 and 40 open the linetype in both DXF forms; answers how many elements follow.
int writeDxfPatternHead(OdDbDxfFiler* filer, OdDbLinetypeTableRecordImpl& record) {
  filer->wrString(3, record.m_comments);
  filer->wrInt16(72, OdInt16(record.m_alignment));
  const int written = std::min<int>(int(record.m_dashes.size()), kDxfMaxDashes);
  filer->wrInt16(73, OdInt16(written));
  filer->wrDouble(40, odLinetypePatternLength(record));
  return written;
}
}  // namespace

void OdDbLinetypeTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfFields(filer);
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  const int written = writeDxfPatternHead(filer, *record);
  for (int i = 0; i < written; ++i) {
    const OdDbLinetypeDash& dash = record->m_dashes[std::size_t(i)];
    filer->wrDouble(49, dash.length);
    filer->wrInt16(74, OdInt16(dash.flags));
    if (dash.flags == 0) continue;
    const bool text = (dash.flags & OdDbLinetypeDash::kText) != 0;
    filer->wrInt16(75, text ? OdInt16(0) : dash.shapeNumber);
    filer->wrObjectId(340, dash.styleId);
    filer->wrDouble(46, dash.shapeScale);
    filer->wrDouble(50, dash.rotation * OdaDegreesPerRadian);
    filer->wrDouble(44, dash.offset.x);
    filer->wrDouble(45, dash.offset.y);
    if (text) filer->wrString(9, dash.text);
  }
}

OdResult OdDbLinetypeTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  std::size_t next = 0;
  while (!filer->atEndOfObject()) {
    const int code = filer->nextItem();
    if (readDxfPatternHeadItem(filer, *record, code)) continue;
    if (code == 49) record->resetElementAt(next++, filer->rdDouble());
  }
  return eOk;
}

void OdDbLinetypeTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfR12Fields(filer);
  OdDbLinetypeTableRecordImpl* record = OdDbLinetypeTableRecordImpl::getImpl(this);
  const int written = writeDxfPatternHead(filer, *record);
  for (int i = 0; i < written; ++i) filer->wrDouble(49, record->m_dashes[std::size_t(i)].length);
}

// ---- conversions -----------------------------------------------------------------------------

void OdDbLinetypeTableRecordImpl::convertForSave(OdDbObject* record, int format, int version) {
  if (format == OdDbRoundTrip::kDwg) return;
  if (version <= 21) OdDbRoundTrip::clearXdataOf(record, u"ACAD_EXEMPT_FROM_CAD_STANDARDS");
  if (version > 30) return;
  const bool anyUpright = std::any_of(
      m_dashes.begin(), m_dashes.end(),
      [](const OdDbLinetypeDash& d) { return (d.flags & OdDbLinetypeDash::kUpright) != 0; });
  if (!anyUpright) return;
  // Word 0 counts the words; then one word of flags per element, little-endian.
  std::vector<OdUInt8> chunk;
  auto putWord = [&](OdUInt32 word) {
    for (int shift = 0; shift < 32; shift += 8) chunk.push_back(OdUInt8(word >> shift));
  };
  putWord(OdUInt32(m_dashes.size() + 1));
  for (const OdDbLinetypeDash& dash : m_dashes) putWord(dash.flags);
  OdResBufPtr items = OdResBuf::newRb(102, OdString(kRoundTripKey));
  OdResBufPtr data = OdResBuf::newRb(310);
  data->setBinaryChunk(chunk);
  items->setNext(data.get());
  OdDbRoundTrip::appendItems(record, items.get());
  for (OdDbLinetypeDash& dash : m_dashes) dash.flags &= OdUInt16(~OdDbLinetypeDash::kUpright);
}

void OdDbLinetypeTableRecordImpl::convertAfterLoad(OdDbObject* record, int format, int version) {
  OdDbSymbolTableRecordImpl::convertAfterLoad(record, format, version);
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(record).get());
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (items[i]->restype() != 102 || items[i]->getString() != OdString(kRoundTripKey) ||
        items[i + 1]->restype() != 310)
      continue;
    const std::vector<OdUInt8> chunk = items[i + 1]->getBinaryChunk();
    auto word = [&](std::size_t at) {
      OdUInt32 w = 0;
      for (std::size_t b = 0; b < 4; ++b) w |= OdUInt32(chunk[at * 4 + b]) << (8 * b);
      return w;
    };
    const std::size_t words = chunk.size() / 4;
    if (words > 0) {
      const std::size_t stated = word(0) > 0 ? std::size_t(word(0) - 1) : 0;
      const std::size_t restored = std::min({stated, words - 1, m_dashes.size()});
      for (std::size_t e = 0; e < restored; ++e) m_dashes[e].flags = OdUInt16(word(e + 1));
    }
    items.erase(items.begin() + std::ptrdiff_t(i), items.begin() + std::ptrdiff_t(i + 2));
    OdDbRoundTrip::storeOrErase(record, OdDbRoundTrip::fromList(items).get());
    return;
  }
}
