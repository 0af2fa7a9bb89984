/*
 * Turns numbers, strings, geometry and arrays into raw bytes of the cache file and back, on top of
 * writeRawData and readRawData, which the derived filer supplies. Values carry no type tag, so a
 * reader has to call the read methods in the exact order of the matching writes. Strings and
 * arrays start with a 32-bit count, which is compared with bytesLeft before memory is allocated
 * for it. A failed check throws through odgsRefuseCacheFile.
 */
#include "gs/cache/filer/OdGsFiler.h"
#include <cmath>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsFiler, OdRxObject)

void odgsRefuseCacheFile(const char* reason) {
  throw OdError(eInvalidInput, OdString("graphics cache file: ") + OdString(reason));
}

// Overwrites the field without releasing what it held and without counting a reference.
void OdGsFiler::SubstitutionActuator::substitute(void* location, void* value) const {
  *static_cast<void**>(location) = value;
}

namespace {
// Copies sizeof(T) bytes straight into the value, so T has to be a plain fixed-width type whose
// memory layout equals the file's little-endian one.
template <class T>
T gsFilerRead(OdGsFiler& filer) {
  T value{};
  filer.readRawData(&value, sizeof(T));
  return value;
}
}  // namespace

// Any non-zero byte reads as true, though writeBool stores only 0 or 1.
bool OdGsFiler::readBool() { return readUChar() != 0; }
void OdGsFiler::writeBool(bool value) { writeUChar(value ? 1 : 0); }
OdInt8 OdGsFiler::readChar() { return gsFilerRead<OdInt8>(*this); }
OdUInt8 OdGsFiler::readUChar() { return gsFilerRead<OdUInt8>(*this); }
OdInt16 OdGsFiler::readInt16() { return gsFilerRead<OdInt16>(*this); }
OdUInt16 OdGsFiler::readUInt16() { return gsFilerRead<OdUInt16>(*this); }
OdInt32 OdGsFiler::readInt32() { return gsFilerRead<OdInt32>(*this); }
OdUInt32 OdGsFiler::readUInt32() { return gsFilerRead<OdUInt32>(*this); }
OdInt64 OdGsFiler::readInt64() { return gsFilerRead<OdInt64>(*this); }
OdUInt64 OdGsFiler::readUInt64() { return gsFilerRead<OdUInt64>(*this); }
float OdGsFiler::readFloat() { return gsFilerRead<float>(*this); }
double OdGsFiler::readDouble() { return gsFilerRead<double>(*this); }

double OdGsFiler::readFiniteDouble() {
  const double value = readDouble();
  // Refuses NaN and both infinities; plain readDouble lets them through, as do the point, vector
  // and matrix readers built on it.
  if (!std::isfinite(value)) odgsRefuseCacheFile("a value that must be finite is not");
  return value;
}

OdGePoint2d OdGsFiler::readFinitePoint2d() {
  // x is read into a local first because C++ leaves the order of evaluating call arguments open;
  // two reads inside one call could swap the coordinates.
  const double x = readFiniteDouble();
  return OdGePoint2d(x, readFiniteDouble());
}

OdGePoint3d OdGsFiler::readFinitePoint3d() {
  const double x = readFiniteDouble();
  const double y = readFiniteDouble();
  return OdGePoint3d(x, y, readFiniteDouble());
}

OdGeVector3d OdGsFiler::readFiniteVector3d() {
  const OdGePoint3d point = readFinitePoint3d();
  return OdGeVector3d(point.x, point.y, point.z);
}

void OdGsFiler::writePoint2d(const OdGePoint2d& point) {
  writeDouble(point.x);
  writeDouble(point.y);
}
OdGePoint2d OdGsFiler::readPoint2d() {
  OdGePoint2d point;
  point.x = readDouble();
  point.y = readDouble();
  return point;
}
void OdGsFiler::writePoint3d(const OdGePoint3d& point) {
  writeDouble(point.x);
  writeDouble(point.y);
  writeDouble(point.z);
}
OdGePoint3d OdGsFiler::readPoint3d() {
  OdGePoint3d point;
  point.x = readDouble();
  point.y = readDouble();
  point.z = readDouble();
  return point;
}
void OdGsFiler::writeVector3d(const OdGeVector3d& vector) {
  writeDouble(vector.x);
  writeDouble(vector.y);
  writeDouble(vector.z);
}
OdGeVector3d OdGsFiler::readVector3d() {
  OdGeVector3d vector;
  vector.x = readDouble();
  vector.y = readDouble();
  vector.z = readDouble();
  return vector;
}
void OdGsFiler::writeMatrix3d(const OdGeMatrix3d& matrix) {
  // Goes row by row through entry, the same order in which readMatrix3d fills it, so the two loops
  // have to change together.
  for (const auto& row : matrix.entry)
    for (double value : row) writeDouble(value);
}
OdGeMatrix3d OdGsFiler::readMatrix3d() {
  OdGeMatrix3d matrix;
  for (auto& row : matrix.entry)
    for (double& value : row) value = readDouble();
  return matrix;
}
void OdGsFiler::writeExtents3d(const OdGeExtents3d& extents) {
  writePoint3d(extents.minPoint());
  writePoint3d(extents.maxPoint());
}
OdGeExtents3d OdGsFiler::readExtents3d() {
  const OdGePoint3d minPoint = readPoint3d();
  const OdGePoint3d maxPoint = readPoint3d();
  OdGeExtents3d extents;
  extents.set(minPoint, maxPoint);
  return extents;
}

void OdGsFiler::writeAnsiString(const std::string& text) {
  writeInt(static_cast<OdInt32>(text.size()));
  if (!text.empty()) writeRawData(text.data(), static_cast<OdUInt32>(text.size()));
}
std::string OdGsFiler::readAnsiString() {
  const OdInt32 length = readInt();
  // Checked before the string is allocated: a length of 2,000,000,000 with 100 bytes left is
  // refused instead of reserving two gigabytes.
  if (length < 0 || static_cast<OdUInt64>(length) > bytesLeft())
    odgsRefuseCacheFile("a string longer than the rest of the file");
  std::string text(static_cast<std::size_t>(length), '\0');
  if (length) readRawData(text.data(), static_cast<OdUInt32>(length));
  return text;
}
void OdGsFiler::writeString(const OdString& text) {
  const int length = text.getLength();
  writeInt(length);
  // The stored length counts 16-bit units, the raw write counts bytes: 5 units are written as
  // length 5 followed by 10 bytes.
  if (length) writeRawData(text.c_str(), static_cast<OdUInt32>(length) * 2u);
}
OdString OdGsFiler::readString() {
  const OdInt32 length = readInt();
  // Widened to 64 bits before doubling, so the byte count cannot wrap; length 5 needs 10 bytes and
  // is refused when only 8 are left.
  if (length < 0 || static_cast<OdUInt64>(length) * 2u > bytesLeft())
    odgsRefuseCacheFile("a string longer than the rest of the file");
  if (!length) return OdString();
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  readRawData(units.data(), static_cast<OdUInt32>(length) * 2u);
  return OdString(reinterpret_cast<const OdChar*>(units.data()), length);
}

OdUInt32 OdGsFiler::readCount(OdUInt32 itemBytes) {
  const OdUInt32 count = readUInt32();
  // The product is taken in 64 bits: 536,870,912 items of 8 bytes make 4,294,967,296, which would
  // wrap to 0 in 32 bits and pass. An itemBytes of 0 would let every count through.
  if (static_cast<OdUInt64>(count) * itemBytes > bytesLeft())
    odgsRefuseCacheFile("a count of items that cannot fit in the rest of the file");
  return count;
}

namespace {
// Writes the count and then the elements as one block: two OdUInt16 values take 4 + 4 = 8 bytes. T
// must hold no pointers or padding, since its memory goes to the file as it is.
template <class T>
void gsFilerWriteArray(OdGsFiler& filer, const std::vector<T>& items) {
  filer.writeUInt32(static_cast<OdUInt32>(items.size()));
  if (!items.empty())
    filer.writeRawData(items.data(), static_cast<OdUInt32>(items.size() * sizeof(T)));
}
template <class T>
void gsFilerReadArray(OdGsFiler& filer, std::vector<T>& items) {
  // readCount throws before items is touched, so a refused count leaves the caller's vector as it
  // was; an accepted one replaces its contents, and 0 empties it.
  const OdUInt32 count = filer.readCount(sizeof(T));
  items.assign(count, T{});
  if (count) filer.readRawData(items.data(), static_cast<OdUInt32>(count * sizeof(T)));
}
// A run stores no count, so the reader must learn the same count from another value. With count 0
// the pointer is not used.
template <class T>
void gsFilerWriteRun(OdGsFiler& filer, OdUInt32 count, const T* items) {
  if (count) filer.writeRawData(items, static_cast<OdUInt32>(count * sizeof(T)));
}
template <class T>
void gsFilerReadRun(OdGsFiler& filer, OdUInt32 count, T* items) {
  // The count comes from the caller and not from readCount, so the fit is checked here; items must
  // have room for count elements.
  if (static_cast<OdUInt64>(count) * sizeof(T) > filer.bytesLeft())
    odgsRefuseCacheFile("a run of items longer than the rest of the file");
  if (count) filer.readRawData(items, static_cast<OdUInt32>(count * sizeof(T)));
}
}  // namespace

void OdGsFiler::writeUInt8Array(const std::vector<OdUInt8>& items) {
  gsFilerWriteArray(*this, items);
}
void OdGsFiler::readUInt8Array(std::vector<OdUInt8>& items) { gsFilerReadArray(*this, items); }
void OdGsFiler::writeUInt16Run(OdUInt32 count, const OdUInt16* items) {
  gsFilerWriteRun(*this, count, items);
}
void OdGsFiler::readUInt16Run(OdUInt32 count, OdUInt16* items) {
  gsFilerReadRun(*this, count, items);
}
void OdGsFiler::writeUInt16Array(const std::vector<OdUInt16>& items) {
  gsFilerWriteArray(*this, items);
}
void OdGsFiler::readUInt16Array(std::vector<OdUInt16>& items) { gsFilerReadArray(*this, items); }
void OdGsFiler::writeUInt32Run(OdUInt32 count, const OdUInt32* items) {
  gsFilerWriteRun(*this, count, items);
}
void OdGsFiler::readUInt32Run(OdUInt32 count, OdUInt32* items) {
  gsFilerReadRun(*this, count, items);
}
void OdGsFiler::writeUInt32Array(const std::vector<OdUInt32>& items) {
  gsFilerWriteArray(*this, items);
}
void OdGsFiler::readUInt32Array(std::vector<OdUInt32>& items) { gsFilerReadArray(*this, items); }
void OdGsFiler::writeInt32Array(const std::vector<OdInt32>& items) {
  gsFilerWriteArray(*this, items);
}
void OdGsFiler::readInt32Array(std::vector<OdInt32>& items) { gsFilerReadArray(*this, items); }
void OdGsFiler::writeUInt64Run(OdUInt32 count, const OdUInt64* items) {
  gsFilerWriteRun(*this, count, items);
}
void OdGsFiler::readUInt64Run(OdUInt32 count, OdUInt64* items) {
  gsFilerReadRun(*this, count, items);
}
void OdGsFiler::writeUInt64Array(const std::vector<OdUInt64>& items) {
  gsFilerWriteArray(*this, items);
}
void OdGsFiler::readUInt64Array(std::vector<OdUInt64>& items) { gsFilerReadArray(*this, items); }

void OdGsFiler::writePoint2dArray(const std::vector<OdGePoint2d>& items) {
  writeUInt32(static_cast<OdUInt32>(items.size()));
  for (const OdGePoint2d& point : items) writePoint2d(point);
}
void OdGsFiler::readPoint2dArray(std::vector<OdGePoint2d>& items) {
  // 16 bytes a point, two doubles of 8. Points are read one coordinate at a time, so the file
  // layout does not depend on how OdGePoint2d lies in memory.
  const OdUInt32 count = readCount(16);
  items.clear();
  items.reserve(count);
  for (OdUInt32 i = 0; i < count; ++i) items.push_back(readPoint2d());
}
void OdGsFiler::writePoint3dArray(const std::vector<OdGePoint3d>& items) {
  writeUInt32(static_cast<OdUInt32>(items.size()));
  for (const OdGePoint3d& point : items) writePoint3d(point);
}
void OdGsFiler::readPoint3dArray(std::vector<OdGePoint3d>& items) {
  // 24 bytes a point, three doubles; with 100 bytes left, 4 points pass and 5 are refused.
  const OdUInt32 count = readCount(24);
  items.clear();
  items.reserve(count);
  for (OdUInt32 i = 0; i < count; ++i) items.push_back(readPoint3d());
}
void OdGsFiler::writeHandleArray(const std::vector<OdDbStub*>& ids) {
  writeUInt32(static_cast<OdUInt32>(ids.size()));
  for (OdDbStub* id : ids) writeHandle(id);
}
void OdGsFiler::readHandleArray(std::vector<OdDbStub*>& ids) {
  const OdUInt32 count = readCount(8);
  ids.clear();
  ids.reserve(count);
  // What readHandle returns is kept even when null, so each position matches the one in the
  // written array.
  for (OdUInt32 i = 0; i < count; ++i) ids.push_back(readHandle());
}
