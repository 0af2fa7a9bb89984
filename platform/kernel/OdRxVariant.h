// Boxed values: an OdRxVariant is a reference-counted object holding one value of a fixed kind
// (bool, 8/16/32/64-bit integer, double, string or object). Property dictionaries pass values
// this way. OdRxVariantValue makes a new boxed value in one expression:
//   dict->putAt(u"DoubleBufferEnabled", OdRxVariantValue(true));
#pragma once

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// A value read as a kind it does not hold: code 5 with the text "Invalid variant type".
class OdError_InvalidVariantType : public OdError {
 public:
  OdError_InvalidVariantType() : OdError(eInvalidInput, OdString(u"Invalid variant type")) {}
};

class OdRxVariant : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxVariant);

  enum Type { kVoid = 0, kBool, kInt8, kInt16, kInt32, kInt64, kDouble, kString, kRxObjectPtr };

  Type type() const { return m_type; }

  // Strict readers: the held kind or OdError_InvalidVariantType.
  bool getBool() const;
  OdInt8 getInt8() const;
  OdInt16 getInt16() const;
  OdInt32 getInt32() const;
  OdInt64 getInt64() const;
  double getDouble() const;
  const OdString& getString() const;
  OdRxObjectPtr getRxObjectPtr() const;

  // Converting readers for setters that accept any integer kind (and, for asDouble, any number):
  // the value converted, or OdError_InvalidVariantType for another kind.
  OdInt64 asInt64() const;
  double asDouble() const;

  void setVoid();
  void setBool(bool value);
  void setInt8(OdInt8 value);
  void setInt16(OdInt16 value);
  void setInt32(OdInt32 value);
  void setInt64(OdInt64 value);
  void setDouble(double value);
  void setString(const OdString& value);
  void setRxObjectPtr(OdRxObject* value);

  void copyFrom(const OdRxObject* other) override;
  bool isEqualTo(const OdRxObject* other) const override;

 private:
  // Every integer width is kept in the 64-bit slot; the type tells the width.
  void setInteger(Type type, OdInt64 value);
  [[noreturn]] static void wrongType();

  Type m_type = kVoid;
  union {
    bool b;
    OdInt64 i;
    double d;
  } m_value{};
  OdString m_string;
  OdRxObjectPtr m_object;
};
using OdRxVariantPtr = OdSmartPtr<OdRxVariant>;

// A new boxed value.
class OdRxVariantValue : public OdRxVariantPtr {
 public:
  explicit OdRxVariantValue(bool value);
  explicit OdRxVariantValue(OdInt8 value);
  explicit OdRxVariantValue(OdInt16 value);
  explicit OdRxVariantValue(OdInt32 value);
  explicit OdRxVariantValue(OdInt64 value);
  explicit OdRxVariantValue(double value);
  explicit OdRxVariantValue(const OdString& value);
  explicit OdRxVariantValue(const OdChar* value);
  explicit OdRxVariantValue(OdRxObject* value);
  // An existing value, or OdError_NotThatKindOfClass when `object` is not an OdRxVariant
  // (null stays null).
  explicit OdRxVariantValue(const OdRxObjectPtr& object);
};
