// In-memory DWG filers: they record every typed call in order and replay it on reading. A read of
// another type than the one written at that place raises eDwgObjectImproperlyRead (83), a read
// past the end OdError_EndOfFile (46), so field lists that do not mirror each other show up at
// once. Used for copies, undo records and tests; a bit-exact DWG stream is the DWG reader's.
#pragma once

#include <array>
#include <cstddef>
#include <variant>
#include <vector>

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The recorded calls.
class OdDbDwgValueLog {
 public:
  enum class Kind {
    kBool, kInt8, kUInt8, kInt16, kInt32, kInt64, kDouble, kString, kBytes, kHandle,
    kSoftOwnershipId, kHardOwnershipId, kHardPointerId, kSoftPointerId,
    kPoint2d, kPoint3d, kVector2d, kVector3d, kScale3d, kClass
  };
  using Value = std::variant<OdInt64, double, OdString, std::vector<OdUInt8>, OdDbHandle, OdDbObjectId,
                             std::array<double, 3>, const OdRxClass*>;
  struct Item {
    Kind kind;
    Value value;
  };
  // The kinds of the ids an object owns, and of every id it names (a copy maps them).
  static bool isOwnershipId(Kind kind) {
    return kind == Kind::kHardOwnershipId || kind == Kind::kSoftOwnershipId;
  }
  static bool isId(Kind kind) {
    return isOwnershipId(kind) || kind == Kind::kHardPointerId || kind == Kind::kSoftPointerId;
  }

  void put(Kind kind, Value value) { m_items.push_back({kind, std::move(value)}); }
  // The next item, which must be of `kind`.
  const Item& take(Kind kind);

  std::size_t size() const { return m_items.size(); }
  void reserve(std::size_t items) { m_items.reserve(items); }
  std::size_t position() const { return m_position; }
  void setPosition(std::size_t position);
  void clear() {
    m_items.clear();
    m_position = 0;
  }
  const std::vector<Item>& items() const { return m_items; }
  // The recorded calls to change in place (a copy that maps ids rewrites them before reading).
  std::vector<Item>& editableItems() { return m_items; }

 private:
  std::vector<Item> m_items;
  std::size_t m_position = 0;
};

// The recording filer over any DWG filer interface (the plain one, or the undo filer's).
template <class Base>
class OdDbRecordingDwgFilerT : public Base {
 public:
  using Kind = OdDbDwgValueLog::Kind;

  void setFilerType(OdDb::FilerType type) { m_type = type; }
  void setDwgVersion(int version) { m_version = version; }
  // The maintenance version reported beside the format version (0 unless set).
  void setMaintenanceVersion(int maintenance) { m_maintenance = maintenance; }
  void setDatabase(OdDbDatabase* database) { m_database = database; }
  void setController(OdDbFilerController* controller) { m_controller = controller; }
  // Back to the first item (for reading what was written).
  void rewind() { m_log.setPosition(0); }
  OdDbDwgValueLog& log() { return m_log; }
  const OdDbDwgValueLog& log() const { return m_log; }
  // The references reported through addReference, in order.
  const std::vector<std::pair<OdDbObjectId, OdDb::ReferenceType>>& references() const { return m_refs; }

  OdDb::FilerType filerType() const override { return m_type; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override {
    if (maintReleaseVer) *maintReleaseVer = m_maintenance;
    return m_version;
  }
  OdDbFilerController* controller() const override { return m_controller; }

  void seek(OdInt64 offset, int origin) override {
    const OdInt64 base = origin == 0 ? 0 : origin == 1 ? OdInt64(m_log.position()) : OdInt64(m_log.size());
    m_log.setPosition(std::size_t(base + offset));
  }
  OdUInt64 tell() const override { return m_log.position(); }

  bool rdBool() override { return std::get<OdInt64>(m_log.take(Kind::kBool).value) != 0; }
  OdInt8 rdInt8() override { return OdInt8(std::get<OdInt64>(m_log.take(Kind::kInt8).value)); }
  OdUInt8 rdUInt8() override { return OdUInt8(std::get<OdInt64>(m_log.take(Kind::kUInt8).value)); }
  OdInt16 rdInt16() override { return OdInt16(std::get<OdInt64>(m_log.take(Kind::kInt16).value)); }
  OdInt32 rdInt32() override { return OdInt32(std::get<OdInt64>(m_log.take(Kind::kInt32).value)); }
  OdInt64 rdInt64() override { return std::get<OdInt64>(m_log.take(Kind::kInt64).value); }
  double rdDouble() override { return std::get<double>(m_log.take(Kind::kDouble).value); }
  OdString rdString() override { return std::get<OdString>(m_log.take(Kind::kString).value); }
  void rdBytes(void* buffer, OdUInt32 count) override;
  OdDbHandle rdDbHandle() override { return std::get<OdDbHandle>(m_log.take(Kind::kHandle).value); }
  OdDbObjectId rdSoftOwnershipId() override { return id(Kind::kSoftOwnershipId); }
  OdDbObjectId rdHardOwnershipId() override { return id(Kind::kHardOwnershipId); }
  OdDbObjectId rdHardPointerId() override { return id(Kind::kHardPointerId); }
  OdDbObjectId rdSoftPointerId() override { return id(Kind::kSoftPointerId); }
  OdGePoint2d rdPoint2d() override {
    auto v = triple(Kind::kPoint2d);
    return {v[0], v[1]};
  }
  OdGePoint3d rdPoint3d() override {
    auto v = triple(Kind::kPoint3d);
    return {v[0], v[1], v[2]};
  }
  OdGeVector2d rdVector2d() override {
    auto v = triple(Kind::kVector2d);
    return {v[0], v[1]};
  }
  OdGeVector3d rdVector3d() override {
    auto v = triple(Kind::kVector3d);
    return {v[0], v[1], v[2]};
  }
  OdGeScale3d rdScale3d() override {
    auto v = triple(Kind::kScale3d);
    return OdGeScale3d(v[0], v[1], v[2]);
  }
  OdRxClass* rdClass() override {
    return const_cast<OdRxClass*>(std::get<const OdRxClass*>(m_log.take(Kind::kClass).value));
  }

  void wrBool(bool value) override { m_log.put(Kind::kBool, OdInt64(value ? 1 : 0)); }
  void wrInt8(OdInt8 value) override { m_log.put(Kind::kInt8, OdInt64(value)); }
  void wrUInt8(OdUInt8 value) override { m_log.put(Kind::kUInt8, OdInt64(value)); }
  void wrInt16(OdInt16 value) override { m_log.put(Kind::kInt16, OdInt64(value)); }
  void wrInt32(OdInt32 value) override { m_log.put(Kind::kInt32, OdInt64(value)); }
  void wrInt64(OdInt64 value) override { m_log.put(Kind::kInt64, value); }
  void wrDouble(double value) override { m_log.put(Kind::kDouble, value); }
  void wrString(const OdString& value) override { m_log.put(Kind::kString, value); }
  void wrBytes(const void* buffer, OdUInt32 count) override {
    const auto* p = static_cast<const OdUInt8*>(buffer);
    m_log.put(Kind::kBytes, std::vector<OdUInt8>(p, p + count));
  }
  void wrDbHandle(const OdDbHandle& value) override { m_log.put(Kind::kHandle, value); }
  void wrSoftOwnershipId(const OdDbObjectId& value) override { putId(Kind::kSoftOwnershipId, value, OdDb::kSoftOwnershipRef); }
  void wrHardOwnershipId(const OdDbObjectId& value) override { putId(Kind::kHardOwnershipId, value, OdDb::kHardOwnershipRef); }
  void wrHardPointerId(const OdDbObjectId& value) override { putId(Kind::kHardPointerId, value, OdDb::kHardPointerRef); }
  void wrSoftPointerId(const OdDbObjectId& value) override { putId(Kind::kSoftPointerId, value, OdDb::kSoftPointerRef); }
  void wrPoint2d(const OdGePoint2d& v) override { m_log.put(Kind::kPoint2d, std::array<double, 3>{v.x, v.y, 0.0}); }
  void wrPoint3d(const OdGePoint3d& v) override { m_log.put(Kind::kPoint3d, std::array<double, 3>{v.x, v.y, v.z}); }
  void wrVector2d(const OdGeVector2d& v) override { m_log.put(Kind::kVector2d, std::array<double, 3>{v.x, v.y, 0.0}); }
  void wrVector3d(const OdGeVector3d& v) override { m_log.put(Kind::kVector3d, std::array<double, 3>{v.x, v.y, v.z}); }
  void wrScale3d(const OdGeScale3d& v) override {
    m_log.put(Kind::kScale3d, std::array<double, 3>{v.sx, v.sy, v.sz});
  }
  void wrClass(const OdRxClass* cls) override { m_log.put(Kind::kClass, cls); }

  void addReference(const OdDbObjectId& value, OdDb::ReferenceType type) override { m_refs.emplace_back(value, type); }

 private:
  OdDbObjectId id(Kind kind) { return std::get<OdDbObjectId>(m_log.take(kind).value); }
  std::array<double, 3> triple(Kind kind) { return std::get<std::array<double, 3>>(m_log.take(kind).value); }
  void putId(Kind kind, const OdDbObjectId& value, OdDb::ReferenceType type) {
    m_log.put(kind, value);
    // A file filer reads soft pointers without registering them; every other use registers.
    if (m_type != OdDb::kFileFiler || type != OdDb::kSoftPointerRef) addReference(value, type);
  }

  OdDbDwgValueLog m_log;
  OdDb::FilerType m_type = OdDb::kCopyFiler;
  int m_version = OdDb::kDHL_CURRENT;
  int m_maintenance = 0;
  OdDbDatabase* m_database = nullptr;
  OdDbFilerController* m_controller = nullptr;
  std::vector<std::pair<OdDbObjectId, OdDb::ReferenceType>> m_refs;
};

// Raises eDwgObjectImproperlyRead when the recorded byte count differs from the one asked for.
void odDbCheckByteCount(std::size_t recorded, OdUInt32 asked);

template <class Base>
void OdDbRecordingDwgFilerT<Base>::rdBytes(void* buffer, OdUInt32 count) {
  const auto& bytes = std::get<std::vector<OdUInt8>>(m_log.take(Kind::kBytes).value);
  odDbCheckByteCount(bytes.size(), count);
  if (count) std::copy(bytes.begin(), bytes.end(), static_cast<OdUInt8*>(buffer));
}

// The plain recording filer (kind chosen by the user; copy filer by default).
class OdDbMemoryDwgFiler : public OdDbRecordingDwgFilerT<OdDbDwgFiler> {
 public:
  static OdSmartPtr<OdDbMemoryDwgFiler> createObject(OdDb::FilerType type = OdDb::kCopyFiler,
                                                     int version = OdDb::kDHL_CURRENT,
                                                     OdDbDatabase* database = nullptr);
};
using OdDbMemoryDwgFilerPtr = OdSmartPtr<OdDbMemoryDwgFiler>;

// A recording undo filer: keeps the partial records in its log and the whole-object states in a
// list of its own.
class OdDbMemoryUndoFiler : public OdDbRecordingDwgFilerT<OdDbUndoFiler> {
 public:
  static OdSmartPtr<OdDbMemoryUndoFiler> createObject(OdDbDatabase* database = nullptr);
  OdDb::FilerType filerType() const override { return OdDb::kUndoFiler; }
  void writeObjectState(OdRxObject* object, bool autoUndo) override { m_states.push_back({object, autoUndo}); }
  struct State {
    OdRxObject* object;  // not held: only for telling which object was recorded
    bool autoUndo;
  };
  const std::vector<State>& states() const { return m_states; }

 private:
  std::vector<State> m_states;
};
using OdDbMemoryUndoFilerPtr = OdSmartPtr<OdDbMemoryUndoFiler>;
