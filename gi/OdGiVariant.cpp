/*
 * Holds one value at a time: the assign functions clear the variant, then set the type tag and the
 * field that goes with it, and the typed accessors check that tag before reading. A table is a
 * vector of key and variant pairs in insertion order, searched from the front. Copying a table
 * recurses: assignFrom calls setElem for its elements, and setElem copies each through
 * createObject or assignFrom, so nested tables end up with elements of their own.
 */
#include "gi/OdGiVariant.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiVariant, OdRxObject, OdGiVariant)

OdGiVariantPtr OdGiVariant::createObject(bool value) {
  OdGiVariantPtr v = createObject();
  v->assignBool(value);
  return v;
}
OdGiVariantPtr OdGiVariant::createObject(OdInt32 value) {
  OdGiVariantPtr v = createObject();
  v->assignInt(value);
  return v;
}
OdGiVariantPtr OdGiVariant::createObject(double value) {
  OdGiVariantPtr v = createObject();
  v->assignDouble(value);
  return v;
}
OdGiVariantPtr OdGiVariant::createObject(const OdCmEntityColor& value) {
  OdGiVariantPtr v = createObject();
  v->assignColor(value);
  return v;
}
OdGiVariantPtr OdGiVariant::createObject(const OdString& value) {
  OdGiVariantPtr v = createObject();
  v->assignString(value);
  return v;
}
// setElem stores new elements through this overload, so a table never shares an element with the
// caller's value.
OdGiVariantPtr OdGiVariant::createObject(const OdGiVariant& value) {
  OdGiVariantPtr v = createObject();
  v->assignFrom(value);
  return v;
}

// The boolean, number and colour fields keep their old contents; only the tag says whether they
// count.
void OdGiVariant::clear() {
  m_type = kUndefined;
  m_string = OdString();
  m_table.clear();
}

void OdGiVariant::assignBool(bool value) {
  clear();
  m_type = kBoolean;
  m_bool = value;
}
void OdGiVariant::assignInt(OdInt32 value) {
  clear();
  m_type = kInt;
  m_int = value;
}
void OdGiVariant::assignDouble(double value) {
  clear();
  m_type = kDouble;
  m_double = value;
}
void OdGiVariant::assignColor(const OdCmEntityColor& value) {
  clear();
  m_type = kColor;
  m_color = value;
}
void OdGiVariant::assignString(const OdString& value) {
  clear();
  m_type = kString;
  m_string = value;
}

// Nothing is converted between types: a variant holding the integer 1 raises here and in asDouble.
bool OdGiVariant::asBoolean() const {
  if (m_type != kBoolean) throw OdGiError_InvalidVariantType();
  return m_bool;
}
OdInt32 OdGiVariant::asInt() const {
  if (m_type != kInt) throw OdGiError_InvalidVariantType();
  return m_int;
}
double OdGiVariant::asDouble() const {
  if (m_type != kDouble) throw OdGiError_InvalidVariantType();
  return m_double;
}
OdCmEntityColor OdGiVariant::asColor() const {
  if (m_type != kColor) throw OdGiError_InvalidVariantType();
  return m_color;
}
OdString OdGiVariant::asString() const {
  if (m_type != kString) throw OdGiError_InvalidVariantType();
  return m_string;
}

int OdGiVariant::getElemCount() const {
  if (m_type != kTable) throw OdGiError_InvalidVariantType();
  return int(m_table.size());
}
// Hands out the stored element itself, not a copy, so changing it changes the table. A negative
// index also gives null.
OdGiVariantPtr OdGiVariant::getElemAt(int index, OdString& key) const {
  if (m_type != kTable) throw OdGiError_InvalidVariantType();
  if (index < 0 || size_t(index) >= m_table.size()) return OdGiVariantPtr();
  key = m_table[size_t(index)].first;
  return m_table[size_t(index)].second;
}
OdGiVariantPtr OdGiVariant::getElem(const OdString& key) const {
  if (m_type != kTable) throw OdGiError_InvalidVariantType();
  for (const auto& [name, value] : m_table)
    if (name == key) return value;
  return OdGiVariantPtr();
}
void OdGiVariant::setElem(const OdString& key, const OdGiVariant& value) {
  // Any value of another type is dropped here, and the table starts empty.
  if (m_type != kTable) {
    clear();
    m_type = kTable;
  }
  for (auto& [name, stored] : m_table) {
    if (name == key) {
      if (stored.get() != &value) stored->assignFrom(value);
      return;
    }
  }
  // The copy is complete before the vector is touched, so a copy that raises adds no entry.
  m_table.emplace_back(key, createObject(value));
}

void OdGiVariant::assignFrom(const OdGiVariant& other) {
  // Without this, a string variant assigned to itself would end up empty, because assignString
  // clears m_string before reading its argument.
  if (&other == this) return;
  switch (other.m_type) {
    case kUndefined:
      clear();
      break;
    case kBoolean:
      assignBool(other.m_bool);
      break;
    case kInt:
      assignInt(other.m_int);
      break;
    case kDouble:
      assignDouble(other.m_double);
      break;
    case kColor:
      assignColor(other.m_color);
      break;
    case kString:
      assignString(other.m_string);
      break;
    case kTable: {
      const auto elements = other.m_table;  // `other` may be an element of this table
      clear();
      // The local vector's references keep the source elements alive after the clear.
      for (const auto& [key, value] : elements) setElem(key, *value);
      break;
    }
  }
}

bool OdGiVariant::isEqualTo(const OdGiVariant& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case kUndefined:
      return true;
    case kBoolean:
      return m_bool == other.m_bool;
    case kInt:
      return m_int == other.m_int;
    case kDouble:
      // Compared exactly, without a tolerance.
      return m_double == other.m_double;
    case kColor:
      return m_color.color() == other.m_color.color();
    case kString:
      return m_string == other.m_string;
    case kTable: {
      // setElem keeps keys unique, so equal sizes and a match for each key here prove both tables
      // equal, whatever their order.
      if (m_table.size() != other.m_table.size()) return false;
      for (const auto& [key, value] : m_table) {
        OdGiVariantPtr match = other.getElem(key);
        if (match.isNull() || !value->isEqualTo(*match)) return false;
      }
      return true;
    }
  }
  return false;
}

void OdGiVariant::copyFrom(const OdRxObject* other) {
  if (!other) throw OdError(eNullObjectPointer);
  // The class must be exactly the same, which makes the cast below valid; a refused copy leaves
  // the value as it was.
  if (other->isA() != isA()) throw OdError(eWrongObjectType);
  assignFrom(static_cast<const OdGiVariant&>(*other));
}
