/*
 * Implements a boxed value whose type tag tells which slot is live: the union for bools, integers
 * and doubles, or the separate string and object members. Strict readers compare the tag before
 * they touch a slot, and the setters clear the old value through setVoid before storing the new
 * one. The OdRxVariantValue constructors make a fresh variant and fill it through those setters,
 * except the last, which casts an object that exists already.
 */
#include "platform/kernel/OdRxVariant.h"

#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdRxVariant, OdRxObject, OdRxVariant)

void OdRxVariant::wrongType() { throw OdError_InvalidVariantType(); }

bool OdRxVariant::getBool() const {
  if (m_type != kBool) wrongType();
  return m_value.b;
}
OdInt8 OdRxVariant::getInt8() const {
  if (m_type != kInt8) wrongType();
  // The cast loses nothing, because the kInt8 tag is stored only together with a value that came
  // from an OdInt8.
  return OdInt8(m_value.i);
}
OdInt16 OdRxVariant::getInt16() const {
  if (m_type != kInt16) wrongType();
  return OdInt16(m_value.i);
}
OdInt32 OdRxVariant::getInt32() const {
  if (m_type != kInt32) wrongType();
  return OdInt32(m_value.i);
}
OdInt64 OdRxVariant::getInt64() const {
  if (m_type != kInt64) wrongType();
  return m_value.i;
}
double OdRxVariant::getDouble() const {
  if (m_type != kDouble) wrongType();
  return m_value.d;
}
// The reference is to this variant's own member, so a later setter changes what it reads and it
// ends with the variant.
const OdString& OdRxVariant::getString() const {
  if (m_type != kString) wrongType();
  return m_string;
}
OdRxObjectPtr OdRxVariant::getRxObjectPtr() const {
  if (m_type != kRxObjectPtr) wrongType();
  return m_object;
}

// Bools are refused along with doubles, strings and objects; only the four integer tags pass.
OdInt64 OdRxVariant::asInt64() const {
  switch (m_type) {
    case kInt8:
    case kInt16:
    case kInt32:
    case kInt64: return m_value.i;
    default: wrongType();
  }
}

double OdRxVariant::asDouble() const {
  if (m_type == kDouble) return m_value.d;
  // Integers beyond 2^53 are rounded here: 9007199254740993 reads as 9007199254740992. A kind that
  // is not a number raises inside asInt64.
  return double(asInt64());
}

// Resets the string and object as well as the union, so a variant that turns into a number keeps
// no old object alive.
void OdRxVariant::setVoid() {
  m_type = kVoid;
  m_value.i = 0;
  m_string = OdString();
  m_object = nullptr;
}
void OdRxVariant::setInteger(Type type, OdInt64 value) {
  setVoid();
  m_type = type;
  m_value.i = value;
}
void OdRxVariant::setBool(bool value) {
  setVoid();
  m_type = kBool;
  m_value.b = value;
}
void OdRxVariant::setInt8(OdInt8 value) { setInteger(kInt8, value); }
void OdRxVariant::setInt16(OdInt16 value) { setInteger(kInt16, value); }
void OdRxVariant::setInt32(OdInt32 value) { setInteger(kInt32, value); }
void OdRxVariant::setInt64(OdInt64 value) { setInteger(kInt64, value); }
void OdRxVariant::setDouble(double value) {
  setVoid();
  m_type = kDouble;
  m_value.d = value;
}
void OdRxVariant::setString(const OdString& value) {
  setVoid();
  m_type = kString;
  m_string = value;
}
void OdRxVariant::setRxObjectPtr(OdRxObject* value) {
  OdRxObjectPtr keep(value);  // value may be held by this variant already
  setVoid();
  m_type = kRxObjectPtr;
  m_object = keep;
}

void OdRxVariant::copyFrom(const OdRxObject* other) {
  const OdRxVariant* source = dynamic_cast<const OdRxVariant*>(other);
  // A null source raises here too, with no class to report.
  if (!source) odThrowNotThatKindOfClass(other ? other->isA() : nullptr, desc());
  if (source == this) return;
  m_type = source->m_type;
  m_value = source->m_value;
  m_string = source->m_string;
  m_object = source->m_object;
}

// The kinds must match before values are compared, so an Int32 of 5 differs from an Int64 of 5.
// Objects are equal only when they are the same object, and a NaN double is unequal even to
// itself.
bool OdRxVariant::isEqualTo(const OdRxObject* other) const {
  const OdRxVariant* o = dynamic_cast<const OdRxVariant*>(other);
  if (!o || o->m_type != m_type) return false;
  switch (m_type) {
    case kVoid: return true;
    case kBool: return o->m_value.b == m_value.b;
    case kDouble: return o->m_value.d == m_value.d;
    case kString: return o->m_string == m_string;
    case kRxObjectPtr: return o->m_object.get() == m_object.get();
    default: return o->m_value.i == m_value.i;
  }
}

namespace {
OdRxVariantPtr newVariant() { return OdRxObjectImpl<OdRxVariant>::createObject(); }
}  // namespace

OdRxVariantValue::OdRxVariantValue(bool value) : OdRxVariantPtr(newVariant()) { get()->setBool(value); }
OdRxVariantValue::OdRxVariantValue(OdInt8 value) : OdRxVariantPtr(newVariant()) { get()->setInt8(value); }
OdRxVariantValue::OdRxVariantValue(OdInt16 value) : OdRxVariantPtr(newVariant()) { get()->setInt16(value); }
OdRxVariantValue::OdRxVariantValue(OdInt32 value) : OdRxVariantPtr(newVariant()) { get()->setInt32(value); }
OdRxVariantValue::OdRxVariantValue(OdInt64 value) : OdRxVariantPtr(newVariant()) { get()->setInt64(value); }
OdRxVariantValue::OdRxVariantValue(double value) : OdRxVariantPtr(newVariant()) { get()->setDouble(value); }
OdRxVariantValue::OdRxVariantValue(const OdString& value) : OdRxVariantPtr(newVariant()) {
  get()->setString(value);
}
OdRxVariantValue::OdRxVariantValue(const OdChar* value) : OdRxVariantPtr(newVariant()) {
  get()->setString(OdString(value));
}
OdRxVariantValue::OdRxVariantValue(OdRxObject* value) : OdRxVariantPtr(newVariant()) {
  get()->setRxObjectPtr(value);
}
// No new variant is made: the argument is a pointer to the base class, so OdSmartPtr's casting
// constructor checks it.
OdRxVariantValue::OdRxVariantValue(const OdRxObjectPtr& object) : OdRxVariantPtr(object) {}
