// Result buffers: a chain of typed values, each with a 16-bit group code whose number decides
// the kind of value. Extended data travels to and from callers as such a chain.
#pragma once

#include <memory>
#include <utility>
#include <variant>
#include <vector>
#include "platform/filers/OdDbHandle.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdCmColor;
class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

namespace OdDxfCode {
// Value kinds of group codes (0 for a code that cannot hold a value).
enum Type {
  kInvalid = 0,
  kName,
  kString,
  kBool,
  kInteger8,
  kInteger16,
  kInteger32,
  kInteger64,
  kDouble,
  kAngle,
  kPoint,
  kBinaryChunk,
  kHandle,
  kObjectId,
  kSoftPointerId,
  kHardPointerId,
  kSoftOwnershipId,
  kHardOwnershipId,
  kLayerName
};
}  // namespace OdDxfCode

// The value kind of a group code as a data item holds it (extended data, xrecords); 0 for a code
// that cannot hold a value.
OdDxfCode::Type odDxfGroupCodeType(int groupCode);
// Whether a value of that kind names an object: a handle or any of the four reference kinds.
inline bool odDxfCodeTypeIsReference(OdDxfCode::Type type) {
  return type >= OdDxfCode::kHandle && type <= OdDxfCode::kHardOwnershipId;
}

class OdResBuf : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdResBuf);
  // A colour (code 5011 of the access to variables by name) is shared and never changed in
  // place, so that it costs a buffer no more room than the other kinds.
  using Value = std::variant<std::monostate, OdString, OdInt64, double, OdGePoint3d, OdDbHandle,
                             OdDbObjectId, std::vector<OdUInt8>, std::shared_ptr<const OdCmColor>>;

  // A new buffer with a group code (and a value).
  static OdResBufPtr newRb(int groupCode = -1);
  static OdResBufPtr newRb(int groupCode, const OdString& value);
  static OdResBufPtr newRb(int groupCode, OdInt64 value);
  static OdResBufPtr newRb(int groupCode, double value);
  static OdResBufPtr newRb(int groupCode, const OdGePoint3d& value);
  static OdResBufPtr newRb(int groupCode, const OdDbHandle& value);
  static OdResBufPtr newRb(int groupCode, const OdDbObjectId& value);

  int restype() const { return m_code; }
  void setRestype(int groupCode) { m_code = groupCode; }

  OdString getString() const;
  void setString(const OdString& value) { m_value = value; }
  OdInt16 getInt16() const { return OdInt16(getInt64()); }
  OdInt32 getInt32() const { return OdInt32(getInt64()); }
  OdInt64 getInt64() const;
  void setInt16(OdInt16 value) { m_value = OdInt64(value); }
  void setInt32(OdInt32 value) { m_value = OdInt64(value); }
  void setInt64(OdInt64 value) { m_value = value; }
  double getDouble() const;
  void setDouble(double value) { m_value = value; }
  OdGePoint3d getPoint3d() const;
  void setPoint3d(const OdGePoint3d& value) { m_value = value; }
  OdDbHandle getHandle() const;
  void setHandle(const OdDbHandle& value) { m_value = value; }
  OdDbObjectId getObjectId() const;
  void setObjectId(const OdDbObjectId& value) { m_value = value; }
  std::vector<OdUInt8> getBinaryChunk() const;
  void setBinaryChunk(const std::vector<OdUInt8>& value) { m_value = value; }
  // 68 "Invalid ResBuf" when the buffer holds no colour.
  OdCmColor getColor() const;
  void setColor(const OdCmColor& value);
  const Value& value() const { return m_value; }
  void setValue(Value value) { m_value = std::move(value); }
  // The reads above of a value held elsewhere, with the same conversions and errors.
  static OdString stringOf(const Value& value);
  static OdInt64 int64Of(const Value& value);
  static double doubleOf(const Value& value);
  // A new buffer with this one's group code and value, linked to nothing.
  OdResBufPtr copyItem() const;

  // Lets the chain after this buffer go link by link: a chain read from a file may hold
  // millions of buffers, more than a recursion through the links has stack for.
  ~OdResBuf() override;

  OdResBuf* next() const { return m_next.get(); }
  // Links `next` after this buffer (replacing the old link) and answers it.
  OdResBuf* setNext(OdResBuf* next);
  // The last buffer of the chain that starts here.
  OdResBuf* last();

 private:
  int m_code = -1;
  Value m_value;
  OdResBufPtr m_next;
};

// A look at one item's group code and value where they are held (a buffer of a chain, or an
// item a record keeps without a chain), read as a buffer reads them. Valid while what it
// looks at stays unchanged.
class OdResBufView {
 public:
  OdResBufView(int code, const OdResBuf::Value& value) : m_code(code), m_value(&value) {}
  explicit OdResBufView(const OdResBuf& item) : OdResBufView(item.restype(), item.value()) {}
  int restype() const { return m_code; }
  const OdResBuf::Value& value() const { return *m_value; }
  OdString getString() const { return OdResBuf::stringOf(*m_value); }
  OdInt64 getInt64() const { return OdResBuf::int64Of(*m_value); }
  OdInt16 getInt16() const { return OdInt16(getInt64()); }
  OdInt32 getInt32() const { return OdInt32(getInt64()); }
  double getDouble() const { return OdResBuf::doubleOf(*m_value); }

 private:
  int m_code;
  const OdResBuf::Value* m_value;
};
