/*
 * Converts 64-bit handles to and from hexadecimal text and big-endian bytes, whatever the
 * machine's byte order.
 */
#include "platform/filers/OdDbHandle.h"
#include "platform/filers/OdDbObjectId.h"

OdDbHandle::OdDbHandle(const OdString& hexText) {
  const int n = hexText.getLength();
  // Sixteen digits fill 64 bits, so longer text is refused even if its extra digits are zeros.
  if (n == 0 || n > 16) return;
  OdUInt64 value = 0;
  for (int i = 0; i < n; ++i) {
    const OdChar c = hexText.getAt(i);
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else return;
    value = (value << 4) | OdUInt64(digit);
  }
  // Stored only after every digit parsed, so an early return leaves 0: "1F" gives 31, "1G" gives
  // 0.
  m_value = value;
}

OdString OdDbHandle::ascii() const {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  char16_t text[17];
  int pos = 16;
  text[pos] = 0;
  OdUInt64 v = m_value;
  // Testing after the first digit makes zero yield "0".
  do {
    text[--pos] = kDigits[v & 0xF];
    v >>= 4;
  } while (v != 0);
  return OdString(text + pos);
}

void OdDbHandle::getIntoBytesBigEndian(OdUInt8 bytes[8]) const {
  for (int i = 0; i < 8; ++i) bytes[i] = OdUInt8(m_value >> (8 * (7 - i)));
}

OdDbHandle OdDbHandle::fromBytesBigEndian(const OdUInt8 bytes[8]) {
  OdUInt64 v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
  return OdDbHandle(v);
}

OdString odDbHandleText(const OdDbObjectId& id) { return OdDbHandle(id.handle()).ascii(); }
