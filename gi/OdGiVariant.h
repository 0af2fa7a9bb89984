// The typed value every visual-style property is stored, read and compared in: undefined,
// boolean, integer, double, colour, string, or a keyed table of further variants. Shared as a
// reference-counted object; copies are deep.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

// Raised by a typed accessor asked for a type the variant does not hold (code 68). Named apart
// from the kernel's boxed-value error (code 5): one name for both let the linker merge the two.
class OdGiError_InvalidVariantType : public OdError {
 public:
  OdGiError_InvalidVariantType() : OdError(OdResult(68), OdString(u"Invalid variant type")) {}
};

class OdGiVariant;
using OdGiVariantPtr = OdSmartPtr<OdGiVariant>;

class OdGiVariant : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiVariant);
  enum VariantType {
    kUndefined = 0,
    kBoolean = 1,
    kInt = 2,
    kDouble = 3,
    kColor = 4,
    kString = 5,
    kTable = 6
  };

  // Made through the registered class (createObject() makes an undefined one): 255 "Not
  // initialized yet" without it.
  static OdGiVariantPtr createObject(bool value);
  static OdGiVariantPtr createObject(OdInt32 value);
  static OdGiVariantPtr createObject(double value);
  static OdGiVariantPtr createObject(const OdCmEntityColor& value);
  static OdGiVariantPtr createObject(const OdString& value);
  static OdGiVariantPtr createObject(const OdGiVariant& value);

  VariantType type() const { return m_type; }
  void assignBool(bool value);
  void assignInt(OdInt32 value);
  void assignDouble(double value);
  void assignColor(const OdCmEntityColor& value);
  void assignString(const OdString& value);
  // OdGiError_InvalidVariantType for another type.
  bool asBoolean() const;
  OdInt32 asInt() const;
  double asDouble() const;
  OdCmEntityColor asColor() const;
  OdString asString() const;

  // Tables: OdGiError_InvalidVariantType when the variant is not one.
  int getElemCount() const;
  // Null, `key` untouched, for an index past the end.
  OdGiVariantPtr getElemAt(int index, OdString& key) const;
  OdGiVariantPtr getElem(const OdString& key) const;
  // Makes the variant a table when it is not one; an existing key takes a copy of `value` in
  // place (every holder of that element sees it), a new key is appended.
  void setElem(const OdString& key, const OdGiVariant& value);

  void assignFrom(const OdGiVariant& other);
  bool isEqualTo(const OdGiVariant& other) const;
  // 20 "Null object pointer" for none, 39 "Wrong object type" for another class.
  void copyFrom(const OdRxObject* other) override;

 private:
  void clear();
  VariantType m_type = kUndefined;
  bool m_bool = false;
  OdInt32 m_int = 0;
  double m_double = 0.0;
  OdCmEntityColor m_color;
  OdString m_string;
  std::vector<std::pair<OdString, OdGiVariantPtr>> m_table;
};
