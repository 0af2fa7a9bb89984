// The 64-bit handle by which a drawing names each of its objects, with its text form.
#pragma once

#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

class OdDbObjectId;

class OdDbHandle {
 public:
  constexpr OdDbHandle() = default;
  constexpr OdDbHandle(OdUInt64 value) : m_value(value) {}
  // Parses upper- or lower-case hexadecimal text; anything else (or an empty text) gives 0.
  explicit OdDbHandle(const OdString& hexText);

  constexpr bool isNull() const { return m_value == 0; }
  constexpr OdUInt64 value() const { return m_value; }
  constexpr operator OdUInt64() const { return m_value; }
  OdDbHandle& operator++() {
    ++m_value;
    return *this;
  }

  // Upper-case hexadecimal without leading zeros; "0" for the null handle.
  OdString ascii() const;
  // The eight bytes, most significant first (the order extended data stores them in).
  void getIntoBytesBigEndian(OdUInt8 bytes[8]) const;
  static OdDbHandle fromBytesBigEndian(const OdUInt8 bytes[8]);

  friend constexpr auto operator<=>(const OdDbHandle&, const OdDbHandle&) = default;

 private:
  OdUInt64 m_value = 0;
};

// The handle of an object as reports and warnings name it: ascii() of its handle.
OdString odDbHandleText(const OdDbObjectId& id);
