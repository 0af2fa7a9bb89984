/*
 * Moves a typed value between memory and three outside forms: DWG data, DXF groups and a chain of
 * result buffers. The type code chooses how the payload is stored, and the payload is a variant
 * whose kind is checked before use, with zero or empty written when the two disagree. Both file
 * forms come in two layouts chosen by the filer's version: the newer one surrounds the value with
 * state, unit, format and formatted text, the older one holds just type and value. Each reader
 * mirrors its writer field by field, so the two must be changed together.
 */
#include "db/annotation/fields/OdValue.h"

#include <algorithm>
#include <cstring>

#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr int kR2007 = 26;  // the version from which values carry their state, unit and texts

int codePageOf(const OdDbDwgFiler* filer) {
  // A filer without a database, or a drawing without a known code page, falls back to the
  // system's. Reading and writing both ask here, so they agree.
  OdDbDatabase* db = filer->database();
  const int codePage = db ? int(db->getDWGCODEPAGE()) : int(CP_UNDEFINED);
  return codePage == CP_UNDEFINED ? int(kOdSystemCodePage) : codePage;
}

// ---- dates: seconds since 1970 <-> civil date (proleptic Gregorian, UTC) ----

OdInt64 daysFromCivil(OdInt64 y, unsigned m, unsigned d) {
  // January and February count as months of the year before. With years starting in March the leap
  // day comes last and shifts no other month.
  y -= m <= 2;
  // Rounds down for negative years too, where plain division would round toward zero; this keeps
  // the year of the era within 0 to 399.
  const OdInt64 era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Five months from March on have 31, 30, 31, 30 and 31 days, 153 together, so the division gives
  // the days before each month: 0 for March, 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 2000-03-01: 5 * 146097 + 0 - 719468 = 11017.
  return era * 146097 + OdInt64(doe) - 719468;
}

// The inverse of daysFromCivil: 11017 + 719468 = 730485 is era 5, day 0, which is 2000-03-01.
void civilFromDays(OdInt64 z, OdInt64& y, unsigned& m, unsigned& d) {
  z += 719468;
  const OdInt64 era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days counted so far, so that dividing by 365 cannot slip into the next year
  // at the end of a leap year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = OdInt64(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // Months 10 and 11 of the March-based year are January and February, which belong to the
  // following calendar year; the next line adds it.
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// The 16-byte system-time record: year, month, day of week (0), day, hour, minute, second, ms.
std::vector<OdUInt8> systemTimeBytes(OdInt64 seconds) {
  OdInt64 days = seconds / 86400;
  OdInt64 rest = seconds % 86400;
  // Division rounds toward zero, so times before 1970 leave a negative rest. For -1 second this
  // gives day -1 and 86399 seconds: 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  OdInt64 year;
  unsigned month, day;
  civilFromDays(days, year, month, day);
  const OdUInt16 words[8] = {OdUInt16(year), OdUInt16(month), 0, OdUInt16(day), OdUInt16(rest / 3600),
                             OdUInt16(rest / 60 % 60), OdUInt16(rest % 60), 0};
  std::vector<OdUInt8> bytes(16);
  for (int i = 0; i < 8; ++i) {
    // Low byte first, whatever the byte order of the machine.
    bytes[std::size_t(2 * i)] = OdUInt8(words[i] & 0xFF);
    bytes[std::size_t(2 * i + 1)] = OdUInt8(words[i] >> 8);
  }
  return bytes;
}

// 0 for a record that is no valid date.
OdInt64 secondsFromSystemTime(const std::vector<OdUInt8>& bytes) {
  if (bytes.size() < 16) return 0;
  auto word = [&](int i) { return unsigned(bytes[std::size_t(2 * i)] | (bytes[std::size_t(2 * i + 1)] << 8)); };
  const unsigned year = word(0), month = word(1), day = word(3), hour = word(4), minute = word(5), second = word(6);
  // Years before 1601, where the system-time range starts, are refused. The 0 returned is also the
  // value of 1970-01-01, so a caller cannot tell the two apart.
  if (year < 1601 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return 0;
  return daysFromCivil(year, month, day) * 86400 + OdInt64(hour) * 3600 + minute * 60 + second;
}

// Low byte first. Going through the unsigned type keeps the bit pattern of times before 1970, and
// secondsFromBytes restores the sign.
std::vector<OdUInt8> secondsBytes(OdInt64 seconds) {
  std::vector<OdUInt8> bytes(8);
  for (int i = 0; i < 8; ++i) bytes[std::size_t(i)] = OdUInt8(OdUInt64(seconds) >> (8 * i));
  return bytes;
}

OdInt64 secondsFromBytes(const std::vector<OdUInt8>& bytes) {
  if (bytes.size() < 8) return 0;
  OdUInt64 value = 0;
  for (int i = 0; i < 8; ++i) value |= OdUInt64(bytes[std::size_t(i)]) << (8 * i);
  return OdInt64(value);
}

// The bytes do not say which form they have, so the flag must match the way they were written: 16
// bytes of system time or 8 bytes of seconds.
OdInt64 dateFromBytes(const std::vector<OdUInt8>& bytes, bool r2007Form) {
  return r2007Form ? secondsFromSystemTime(bytes) : secondsFromBytes(bytes);
}

// Copies the doubles in the machine's own byte order, as doubleAt reads them back.
std::vector<OdUInt8> doublesBytes(std::initializer_list<double> values) {
  std::vector<OdUInt8> bytes;
  for (double value : values) {
    OdUInt8 raw[8];
    std::memcpy(raw, &value, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
  }
  return bytes;
}

double doubleAt(const std::vector<OdUInt8>& bytes, std::size_t index) {
  double value = 0.0;
  // A coordinate that the bytes do not fully cover reads as 0, so 16 bytes read as a 3D point give
  // x, y and z = 0. Copying avoids any need for alignment.
  if (bytes.size() >= (index + 1) * 8) std::memcpy(&value, bytes.data() + index * 8, 8);
  return value;
}
}  // namespace

// The type alone decides the return value. If the payload is of another kind, the result is still
// true and `out` keeps what the caller put there, so it should be set beforehand. The getters
// below work the same way.
bool OdValue::getString(OdString& out) const {
  if (m_dataType != kString) return false;
  if (const auto* text = std::get_if<OdString>(&m_payload)) out = *text;
  return true;
}
bool OdValue::getLong(OdInt32& out) const {
  if (m_dataType != kLong) return false;
  if (const auto* value = std::get_if<OdInt32>(&m_payload)) out = *value;
  return true;
}
bool OdValue::getDouble(double& out) const {
  if (m_dataType != kDouble) return false;
  if (const auto* value = std::get_if<double>(&m_payload)) out = *value;
  return true;
}
bool OdValue::getDate(OdInt64& out) const {
  if (m_dataType != kDate) return false;
  if (const auto* value = std::get_if<OdInt64>(&m_payload)) out = *value;
  return true;
}
bool OdValue::getPoint3d(OdGePoint3d& out) const {
  if (m_dataType != k3dPoint) return false;
  if (const auto* value = std::get_if<OdGePoint3d>(&m_payload)) out = *value;
  return true;
}
bool OdValue::getObjectId(OdDbObjectId& out) const {
  if (m_dataType != kObjectId) return false;
  if (const auto* value = std::get_if<OdDbObjectId>(&m_payload)) out = *value;
  return true;
}

// Brings the payload in line with a type that was read without a value, so that the getters find a
// zero of the right kind. Types not listed keep the payload they had.
void OdValue::storeZeroOfType() {
  switch (m_dataType) {
    case kLong: m_payload = OdInt32(0); break;
    case kDouble: m_payload = 0.0; break;
    case kString: m_payload = OdString(); break;
    case kDate: m_payload = OdInt64(0); break;
    case k3dPoint: m_payload = OdGePoint3d(); break;
    default: break;
  }
}

// ---- DWG -------------------------------------------------------------------------------------

void OdValue::readDwgValue(OdDbDwgFiler* filer, bool r2007Form) {
  switch (m_dataType) {
    // The integer has to be read even for an unknown type, since writeDwgValue writes one;
    // otherwise all later fields would be read from the wrong place.
    case kUnknown: m_payload = OdInt32(filer->rdInt32()); break;
    case kLong: m_payload = OdInt32(filer->rdInt32()); break;
    case kDouble: m_payload = filer->rdDouble(); break;
    case kString:
    case kGeneral: {
      const std::vector<OdUInt8> bytes = filer->rdCountedBytes(filer->rdInt32());
      std::u16string text;
      // Filers other than file filers carry UTF-16 in either form, so no character is lost to a
      // code page. writeDwgValue makes the same choice.
      if (r2007Form || filer->filerType() != OdDb::kFileFiler) {
        const std::size_t units = bytes.size() / 2;
        // The last unit is the terminator and is left out: "AB" arrives as 6 bytes, 3 units, of
        // which 2 are kept. A single unit is empty text.
        for (std::size_t i = 0; units >= 2 && i + 1 < units; ++i)
          text.push_back(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
      } else if (bytes.size() > 1) {
        // Stops at the first zero byte and never looks at the last one, which is the terminator's
        // place.
        const std::size_t length = strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
        text = odCodePageToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), length),
                                 codePageOf(filer));
      }
      m_payload = OdString(text);
      // General data is read as text, so the value is a string from here on and will be written as
      // one.
      m_dataType = kString;
      break;
    }
    case kDate: {
      const std::vector<OdUInt8> bytes = filer->rdCountedBytes(filer->rdInt32());
      // A zero byte count is a date of 0 seconds, whichever form is in use.
      m_payload = bytes.empty() ? OdInt64(0) : dateFromBytes(bytes, r2007Form);
      break;
    }
    case kPoint: {
      const std::vector<OdUInt8> bytes = filer->rdCountedBytes(filer->rdInt32());
      m_payload = OdGePoint2d(doubleAt(bytes, 0), doubleAt(bytes, 1));
      break;
    }
    case k3dPoint: {
      const std::vector<OdUInt8> bytes = filer->rdCountedBytes(filer->rdInt32());
      m_payload = OdGePoint3d(doubleAt(bytes, 0), doubleAt(bytes, 1), doubleAt(bytes, 2));
      break;
    }
    case kObjectId: m_payload = filer->rdHardPointerId(); break;
    default: break;
  }
}

void OdValue::writeDwgValue(OdDbDwgFiler* filer, bool r2007Form) const {
  // The count is written even when it is 0, because the reader always expects one before the
  // bytes.
  auto writeBytes = [&](const std::vector<OdUInt8>& bytes) {
    filer->wrInt32(OdInt32(bytes.size()));
    if (!bytes.empty()) filer->wrBytes(bytes.data(), OdUInt32(bytes.size()));
  };
  switch (m_dataType) {
    case kUnknown: filer->wrInt32(0); break;
    case kLong: filer->wrInt32(std::holds_alternative<OdInt32>(m_payload) ? std::get<OdInt32>(m_payload) : 0); break;
    case kDouble: filer->wrDouble(std::holds_alternative<double>(m_payload) ? std::get<double>(m_payload) : 0.0); break;
    case kString: {
      const OdString text = std::holds_alternative<OdString>(m_payload) ? std::get<OdString>(m_payload) : OdString();
      std::vector<OdUInt8> bytes;
      if (r2007Form || filer->filerType() != OdDb::kFileFiler) {
        for (char16_t ch : text.view()) {
          bytes.push_back(OdUInt8(ch & 0xFF));
          bytes.push_back(OdUInt8(ch >> 8));
        }
        // The terminator is a whole UTF-16 unit, so empty text takes 2 bytes rather than none.
        bytes.push_back(0);
        bytes.push_back(0);
      } else {
        const std::string narrow = odUtf16ToCodePage(text.view(), codePageOf(filer));
        bytes.assign(narrow.begin(), narrow.end());
        bytes.push_back(0);
      }
      writeBytes(bytes);
      break;
    }
    case kDate: {
      const OdInt64 seconds = std::holds_alternative<OdInt64>(m_payload) ? std::get<OdInt64>(m_payload) : 0;
      writeBytes(r2007Form ? systemTimeBytes(seconds) : secondsBytes(seconds));
      break;
    }
    case kPoint: {
      const OdGePoint2d p = std::holds_alternative<OdGePoint2d>(m_payload) ? std::get<OdGePoint2d>(m_payload) : OdGePoint2d();
      writeBytes(doublesBytes({p.x, p.y}));
      break;
    }
    case k3dPoint: {
      const OdGePoint3d p = std::holds_alternative<OdGePoint3d>(m_payload) ? std::get<OdGePoint3d>(m_payload) : OdGePoint3d();
      writeBytes(doublesBytes({p.x, p.y, p.z}));
      break;
    }
    case kObjectId:
      filer->wrHardPointerId(std::holds_alternative<OdDbObjectId>(m_payload) ? std::get<OdDbObjectId>(m_payload)
                                                                             : OdDbObjectId());
      break;
    // Reached in the newer layout; writeDwgFields replaces general data before it gets here in the
    // older one.
    case kGeneral:
      writeBytes(std::holds_alternative<std::vector<OdUInt8>>(m_payload) ? std::get<std::vector<OdUInt8>>(m_payload)
                                                                          : std::vector<OdUInt8>());
      break;
    default: break;
  }
}

OdResult OdValue::readDwgFields(OdDbDwgFiler* filer) {
  if (filer->dwgVersion() >= kR2007) {
    m_stateFlags = filer->rdInt32();
    m_dataType = filer->rdInt32();
    // A value marked as unset has no bytes in the data, so reading one would swallow the unit type
    // and what follows.
    if (m_stateFlags & kNoValue) storeZeroOfType();
    else readDwgValue(filer, true);
    m_unitType = filer->rdInt32();
    m_formatString = filer->rdString();
    m_formattedText = filer->rdString();
    return eOk;
  }
  m_dataType = filer->rdInt32();
  readDwgValue(filer, false);
  // The older layout stores no state, so it is derived from the type: unknown means no value,
  // everything else a value that is set.
  m_stateFlags = m_dataType == kUnknown ? (kNoValue | kConstructed) : 0;
  return eOk;
}

void OdValue::writeDwgFields(OdDbDwgFiler* filer) const {
  if (filer->dwgVersion() >= kR2007) {
    filer->wrInt32(m_stateFlags);
    filer->wrInt32(m_dataType);
    // Must test the same flag as readDwgFields, which skips the value on it.
    if (!(m_stateFlags & kNoValue)) writeDwgValue(filer, true);
    filer->wrInt32(m_unitType);
    filer->wrString(m_formatString);
    filer->wrString(m_formattedText);
    return;
  }
  // The older layout gets an unknown type with a zero in place of general data, the pair that
  // readDwgValue reads for an unknown type.
  if (m_dataType == kGeneral) {
    filer->wrInt32(0);
    filer->wrInt32(0);
    return;
  }
  filer->wrInt32(m_dataType);
  writeDwgValue(filer, false);
}

// ---- DXF -------------------------------------------------------------------------------------

void OdValue::writeDxfFields(OdDbDxfFiler* filer) const {
  const bool r2007 = filer->dwgVersion() >= kR2007;
  // The state goes before the type, because readDxfFields needs it when group 90 arrives to decide
  // whether to store a zero.
  if (r2007) filer->wrInt32(93, m_stateFlags);
  filer->wrInt32(90, (!r2007 && m_dataType == kGeneral) ? 0 : m_dataType);
  switch (m_dataType) {
    case kUnknown: filer->wrInt32(91, 0); break;
    case kLong: filer->wrInt32(91, std::holds_alternative<OdInt32>(m_payload) ? std::get<OdInt32>(m_payload) : 0); break;
    case kDouble:
      filer->wrDouble(140, std::holds_alternative<double>(m_payload) ? std::get<double>(m_payload) : 0.0);
      break;
    case kString: {
      const OdString text = std::holds_alternative<OdString>(m_payload) ? std::get<OdString>(m_payload) : OdString();
      // Long texts go in runs of 250: every run but the last as group 2, the last as group 1.
      int at = 0;
      const int length = text.getLength();
      // 600 characters give two runs of 250 in group 2 and 100 in group 1. Exactly 250 go in group
      // 1 alone, and empty text still writes an empty group 1.
      while (length - at > 250) {
        filer->wrString(2, text.mid(at, 250));
        at += 250;
      }
      filer->wrString(1, text.mid(at));
      break;
    }
    case kDate: {
      const OdInt64 seconds = std::holds_alternative<OdInt64>(m_payload) ? std::get<OdInt64>(m_payload) : 0;
      const std::vector<OdUInt8> bytes = r2007 ? systemTimeBytes(seconds) : secondsBytes(seconds);
      // The length goes ahead of the chunk so that the reader can trim what exceeds it.
      filer->wrInt32(92, OdInt32(bytes.size()));
      filer->wrBinaryChunk(310, bytes.data(), OdUInt32(bytes.size()));
      break;
    }
    case kPoint: {
      const OdGePoint2d p = std::holds_alternative<OdGePoint2d>(m_payload) ? std::get<OdGePoint2d>(m_payload) : OdGePoint2d();
      filer->wrPoint3d(11, OdGePoint3d(p.x, p.y, 0.0));
      break;
    }
    case k3dPoint:
      filer->wrPoint3d(11, std::holds_alternative<OdGePoint3d>(m_payload) ? std::get<OdGePoint3d>(m_payload) : OdGePoint3d());
      break;
    case kObjectId:
      filer->wrObjectId(330, std::holds_alternative<OdDbObjectId>(m_payload) ? std::get<OdDbObjectId>(m_payload)
                                                                             : OdDbObjectId());
      break;
    default: break;
  }
  // In the older layout the value is the last group, and no end marker follows.
  if (!r2007) return;
  filer->wrInt32(94, m_unitType);
  filer->wrString(300, m_formatString);
  filer->wrString(302, m_formattedText);
  filer->wrString(304, OdString(u"ACVALUE_END"));
}

OdResult OdValue::readDxfFields(OdDbDxfFiler* filer) {
  const bool r2007 = filer->dwgVersion() >= kR2007;
  // The state comes with group 93 (R2007 and later); value groups leave it alone, so that an
  // unset value written with its zero reads back unset.
  m_stateFlags = 0;
  OdString collected;
  std::size_t announcedBytes = 0;
  for (;;) {
    // Looks ahead without consuming, so that the group opening the next object, subclass section
    // or extended data is left for the caller.
    const int next = filer->peekGroupCode();
    if (next < 0 || next == 0 || next == 100 || next == 1001) break;
    const int code = filer->nextItem();
    bool valueGroup = false;
    switch (code) {
      case 1:
        // The closing run: it completes the text gathered from group 2 and fixes the type as
        // string.
        collected += filer->rdString();
        m_payload = collected;
        m_dataType = kString;
        valueGroup = true;
        break;
      case 2:
        // Not counted as a value group, so that the older layout does not stop before the final
        // run in group 1.
        collected += filer->rdString();
        m_payload = collected;
        break;
      case 11:
        m_payload = filer->rdPoint3d();
        m_dataType = k3dPoint;
        valueGroup = true;
        break;
      case 90:
        m_dataType = filer->rdInt32();
        if (r2007 && (m_stateFlags & kNoValue)) storeZeroOfType();
        break;
      case 91:
        m_payload = OdInt32(filer->rdInt32());
        valueGroup = true;
        break;
      // A negative length counts as 0, which means that no length was announced and nothing is
      // trimmed.
      case 92: announcedBytes = std::size_t(std::max<OdInt32>(0, filer->rdInt32())); break;
      case 93: m_stateFlags = filer->rdInt32(); break;
      case 94: m_unitType = filer->rdInt32(); break;
      case 140:
        m_payload = filer->rdDouble();
        m_dataType = kDouble;
        valueGroup = true;
        break;
      case 300: m_formatString = filer->rdString(); break;
      case 302: m_formattedText = filer->rdString(); break;
      case 304: return eOk;
      case 310: {
        // The type in group 90 must have arrived before the chunk, since dates are the one type
        // read from binary data here.
        if (m_dataType != kDate) return eInvalidResBuf;
        std::vector<OdUInt8> bytes = filer->rdBinaryChunk();
        if (announcedBytes && bytes.size() > announcedBytes) bytes.resize(announcedBytes);
        m_payload = dateFromBytes(bytes, r2007);
        valueGroup = true;
        break;
      }
      case 330:
        m_payload = filer->rdObjectId();
        m_dataType = kObjectId;
        valueGroup = true;
        break;
      default: break;
    }
    // Without an end marker the first value group ends the older layout; reading on would take
    // groups that belong to the owner.
    if (!r2007 && valueGroup) break;
  }
  return eOk;
}

// ---- the result-buffer form ----

OdResBufPtr OdValue::toResBuf() const {
  OdResBufPtr head;
  OdResBuf* last = nullptr;
  // Appends at the tail and sets the head on the first call, so the chain keeps the order of the
  // calls below.
  const auto add = [&](const OdResBufPtr& item) {
    if (last)
      last = last->setNext(item.get());
    else
      head = item, last = item.get();
  };
  // The payload when it has the fallback's kind, else the fallback.
  const auto payloadOr = [this](auto fallback) {
    const auto* value = std::get_if<decltype(fallback)>(&m_payload);
    return value ? *value : fallback;
  };
  add(OdResBuf::newRb(93, OdInt64(m_stateFlags)));
  add(OdResBuf::newRb(90, OdInt64(m_dataType)));
  switch (m_dataType) {
    case kLong:
      add(OdResBuf::newRb(91, OdInt64(payloadOr(OdInt32(0)))));
      break;
    case kDouble:
      add(OdResBuf::newRb(140, payloadOr(0.0)));
      break;
    case kString:
      add(OdResBuf::newRb(1, payloadOr(OdString())));
      break;
    case kDate: {
      // Here a date is always the 8-byte count of seconds, whatever the drawing's version, and
      // fromResBuf decodes it in that form.
      add(OdResBuf::newRb(92, OdInt64(8)));
      OdResBufPtr chunk = OdResBuf::newRb(310);
      chunk->setBinaryChunk(secondsBytes(payloadOr(OdInt64(0))));
      add(chunk);
      break;
    }
    case kPoint: {
      const OdGePoint2d flat = payloadOr(OdGePoint2d());
      add(OdResBuf::newRb(11, OdGePoint3d(flat.x, flat.y, 0.0)));
      break;
    }
    case k3dPoint:
      add(OdResBuf::newRb(11, payloadOr(OdGePoint3d())));
      break;
    case kObjectId:
      add(OdResBuf::newRb(330, payloadOr(OdDbObjectId())));
      break;
    default:
      // Types without a form of their own here give an integer 0, so that a value item follows the
      // type in every chain.
      add(OdResBuf::newRb(91, OdInt64(0)));
      break;
  }
  add(OdResBuf::newRb(94, OdInt64(m_unitType)));
  add(OdResBuf::newRb(300, m_formatString));
  add(OdResBuf::newRb(302, m_formattedText));
  return head;
}

// Updates the value item by item in chain order, so a later item overrides an earlier one, and
// fields that no item mentions keep what they had.
void OdValue::fromResBuf(const OdResBuf* chain) {
  std::vector<OdUInt8> bytes;
  for (const OdResBuf* item = chain; item; item = item->next()) {
    // An item whose value is not of its code's kind is skipped, as an unknown code is.
    try {
      switch (item->restype()) {
        case 1:
        case 5005:
          store(kString, item->getString());
          break;
        case 11:
        case 5009:
          store(k3dPoint, item->getPoint3d());
          break;
        case 5002: {
          // This code also carries three coordinates, but the value is kept as a 2D point and z is
          // dropped.
          const OdGePoint3d point = item->getPoint3d();
          store(kPoint, OdGePoint2d(point.x, point.y));
          break;
        }
        case 91:
        case 280:
        case 290:
        case 5003:
        case 5011:
          store(kLong, item->getInt32());
          break;
        case 140:
        case 5001:
          store(kDouble, item->getDouble());
          break;
        case 5004:
        case 5008:
          store(kDouble, item->getDouble());
          // These codes mark the number as an angle, so the unit is set along with it; a group 94
          // later in the chain can still change it.
          m_unitType = kAngle;
          break;
        case 92:
        case 5010:
          bytes.clear();
          break;
        case 310:
          bytes = item->getBinaryChunk();
          // The chunk is decoded just when the value is a date at this point; for other types it
          // is ignored.
          if (m_dataType == kDate) store(kDate, dateFromBytes(bytes, false));
          break;
        case 93:
          m_stateFlags = item->getInt32();
          break;
        case 94:
          m_unitType = item->getInt32();
          break;
        case 300:
          m_formatString = item->getString();
          break;
        case 302:
          m_formattedText = item->getString();
          break;
        default:
          break;
      }
    } catch (const OdError&) {
    }
  }
  // Done after the loop, so that a state item in the chain cannot leave the value marked as unset.
  // An empty chain clears the mark as well.
  m_stateFlags &= ~kNoValue;
}
