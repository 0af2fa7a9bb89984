// The DWG filer over the bit stream: the typed calls of OdDbDwgFiler mapped to the format's value
// forms for the file's version.
//
//   bool B · 8-bit RC · 16-bit BS · 32-bit BL · 64-bit BLL · real BD · 2D point/vector 2RD ·
//   3D point/vector/scale 3BD · string TV (code page text before R2007, UTF-16 from R2007 on, in
//   the string stream when the record has one) · bytes raw · handle H · ids H in the handle stream
//   (R13 on for objects; inline for the header variables before R2007 and for extended data)
//
// The extra forms (thickness, extrusion, raw and defaulted doubles, the normal, the paired
// points) come through OdDwgStreamForms and OdDbDwgBitForms. Each stream is bounded by its own
// bit limit: a read past the object's data raises eEndOfFile naming the object, which fails
// that object only.
#pragma once

#include <optional>

#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"

// Turns the handles a record names into ids (the loader's id map). The reference kind is what
// the class asked for; `handle` is absolute (relative codes already applied) and never 0.
class DwgIdResolver {
 public:
  virtual ~DwgIdResolver() = default;
  virtual OdDbObjectId resolve(OdUInt64 handle, OdDb::ReferenceType type) = 0;
  // The ids of `count` handles at once, in order, each as resolve gives it (a list of a block's
  // entities names thousands, one after another); a null handle gives the null id unasked.
  virtual void resolveAll(const OdUInt64* handles, std::size_t count, OdDb::ReferenceType type,
                          OdDbObjectId* ids) {
    for (std::size_t i = 0; i < count; ++i)
      ids[i] = handles[i] ? resolve(handles[i], type) : OdDbObjectId();
  }
};

// The part both directions share: kind, version, database, controller.
class OdDwgStreamFilerBase : public OdDbDwgFiler {
 public:
  OdDb::FilerType filerType() const override { return OdDb::kFileFiler; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override {
    if (maintReleaseVer) *maintReleaseVer = m_maintenance;
    return m_version;
  }
  OdDbFilerController* controller() const override { return m_controller; }
  void setDatabase(OdDbDatabase* database) { m_database = database; }
  void setController(OdDbFilerController* controller) { m_controller = controller; }

 protected:
  int m_version = OdDb::vAC15;
  int m_maintenance = 0;
  OdDbDatabase* m_database = nullptr;
  OdDbFilerController* m_controller = nullptr;
};

// Reading: one reader per stream (used as OdStaticRxObject<OdDwgFileStream> on the stack). Without a string reader texts come from the main stream;
// without a handle reader ids do too.
class OdDwgFileStream : public OdDwgStreamFilerBase, public OdDbDwgBitForms, public OdDwgStreamForms {
 public:
  OdDwgFileStream() = default;
  // `strings` from R2007 on: a record whose string stream flag is clear has only empty texts
  // (pass `noStrings` true).
  void setStreams(const DwgBitReader& main, const std::optional<DwgBitReader>& strings,
                  const std::optional<DwgBitReader>& handles, bool noStrings = false);
  void setVersion(int version, int maintenance = 0);
  // The handle of the record being read (relative handle codes count from it).
  void setObjectHandle(OdUInt64 handle) { m_objectHandle = handle; }
  OdUInt64 objectHandle() const { return m_objectHandle; }
  void setResolver(DwgIdResolver* resolver) {
    m_resolver = resolver;
    forgetRepeatedIds();
  }
  // Ids read from the main stream while set (extended data names its applications inline).
  void setIdsInline(bool inlineIds) { m_idsInline = inlineIds; }
  // The object being read, when its reader made it for this read and kept it open for write
  // since, marked modified, with no undo recorded and nothing listening: the write check of its
  // fields would change nothing, and is not made again for every object of the drawing. Null
  // for any other object (an object a record embeds is checked as ever).
  void setWriteCheckedObject(const OdRxObject* object) { m_writeCheckedObject = object; }
  bool isWriteChecked(const OdRxObject* object) const {
    return object && object == m_writeCheckedObject;
  }
  // The streams of one record, each a copy of the reader of the whole record made in place
  // (every object of a drawing is read so): the main stream alone first, then the string stream
  // [start, end) and the handle stream from `start` on, all in bits of the record (R13/R14
  // records say where their handles start only after their extended data and graphics).
  void setRecordStreams(const DwgBitReader& record, bool noStrings) {
    m_main = record;
    m_strings.reset();
    m_handles.reset();
    m_noStrings = noStrings;
    m_version = record.version();
  }
  void setRecordStringStream(const DwgBitReader& record, OdUInt64 start, OdUInt64 end) {
    DwgBitReader& strings = m_strings.emplace(record);
    strings.setBitLimit(end);
    strings.setBitPosition(start);
  }
  void setRecordHandleStream(const DwgBitReader& record, OdUInt64 start) {
    m_handles.emplace(record).setBitPosition(start);
  }

  DwgBitReader& main() { return m_main; }
  // The rest of a record for a reader that keeps it as it is (proxy data): the string stream
  // (from R2007 on; null before or when the record has none) and the handle stream.
  DwgBitReader* stringStream() { return m_strings ? &*m_strings : nullptr; }
  DwgBitReader* handleStream() { return m_handles ? &*m_handles : nullptr; }
  // The next reference of the handle stream (of the main stream while ids are inline), with
  // the code it was written with.
  OdDbObjectId readReference(OdUInt8& code);
  const DwgBitReader& main() const { return m_main; }
  const DwgBitReader* handles() const { return m_handles ? &*m_handles : nullptr; }

  // Up to `count` ids of the handle stream (of the main stream while ids are inline) into `ids`,
  // as as many reads of one kind would give them; answers how many were read. It stops short
  // before a reference it cannot take whole from a word (at the end of the data, or a long
  // handle): the next read of that kind then reads it, or raises the error it always did.
  std::size_t readIds(OdDb::ReferenceType type, std::size_t count, OdDbObjectId* ids);

  // The fields whose handle most records share with the record before (an object's owner, an
  // entity's layer): the last handle each named and its id are kept, and the resolver is asked
  // again only for another handle. A resolver gives one id for one handle over a read; a null
  // id is not kept, so that a handle it could not resolve is asked for again.
  enum RepeatedField : unsigned { kOwnerField, kLayerField, kRepeatedFieldCount };
  OdDbObjectId readRepeatedId(OdDb::ReferenceType type, RepeatedField field);
  void forgetRepeatedIds() {
    for (RepeatedId& kept : m_repeated) kept = RepeatedId();
    for (OdDbObjectId& kept : m_standard) kept = OdDbObjectId();
  }
  // The ids a record names by a code rather than a handle (the by-layer linetype of nearly every
  // entity), kept for the reader's database by whoever asks for them: the database gives one
  // id for each over a read once it gives any. Null until kept; forgotten with the ids above.
  enum StandardId : unsigned { kByLayerLinetypeId, kStandardIdCount };
  OdDbObjectId& keptStandardId(StandardId which) { return m_standard[which]; }

  // Final, as the reads below: the object classes' field code reads the loader's filer through
  // this class, inline.
  OdDb::FilerType filerType() const final { return OdDb::kFileFiler; }
  int dwgVersion(int* maintReleaseVer = nullptr) const final {
    return OdDwgStreamFilerBase::dwgVersion(maintReleaseVer);
  }
  OdUInt64 bytesLeft() const final { return m_main.bitsLeft() / 8; }
  bool rdBool() final { return m_main.readBit(); }
  OdInt8 rdInt8() final { return OdInt8(m_main.readRawChar()); }
  OdUInt8 rdUInt8() final { return m_main.readRawChar(); }
  OdInt16 rdInt16() final { return m_main.readBitShort(); }
  OdInt32 rdInt32() final { return m_main.readBitLong(); }
  OdInt64 rdInt64() final { return OdInt64(m_main.readBitLongLong()); }
  double rdDouble() final { return m_main.readBitDouble(); }
  OdString rdString() final;
  void rdBytes(void* buffer, OdUInt32 count) final { m_main.readBytes(buffer, count); }
  OdUInt32 peekBytes(void* buffer, OdUInt32 count) override {
    return OdUInt32(m_main.peekBytes(buffer, count));
  }
  OdDbHandle rdDbHandle() final { return OdDbHandle(m_main.readHandle().value); }
  OdDbObjectId rdSoftOwnershipId() final { return readId(OdDb::kSoftOwnershipRef); }
  OdDbObjectId rdHardOwnershipId() final { return readId(OdDb::kHardOwnershipRef); }
  OdDbObjectId rdHardPointerId() final { return readId(OdDb::kHardPointerRef); }
  OdDbObjectId rdSoftPointerId() final { return readId(OdDb::kSoftPointerRef); }
  OdGePoint2d rdPoint2d() final { return m_main.readRawPoint2d(); }
  OdGePoint3d rdPoint3d() final { return m_main.readBitPoint3d(); }
  OdGeVector2d rdVector2d() final;
  OdGeVector3d rdVector3d() final;
  OdGeScale3d rdScale3d() final;

  // Reading only.
  void wrBool(bool) override { refuse(); }
  void wrInt8(OdInt8) override { refuse(); }
  void wrUInt8(OdUInt8) override { refuse(); }
  void wrInt16(OdInt16) override { refuse(); }
  void wrInt32(OdInt32) override { refuse(); }
  void wrInt64(OdInt64) override { refuse(); }
  void wrDouble(double) override { refuse(); }
  void wrString(const OdString&) override { refuse(); }
  void wrBytes(const void*, OdUInt32) override { refuse(); }
  void wrDbHandle(const OdDbHandle&) override { refuse(); }
  void wrSoftOwnershipId(const OdDbObjectId&) override { refuse(); }
  void wrHardOwnershipId(const OdDbObjectId&) override { refuse(); }
  void wrHardPointerId(const OdDbObjectId&) override { refuse(); }
  void wrSoftPointerId(const OdDbObjectId&) override { refuse(); }
  void wrPoint2d(const OdGePoint2d&) override { refuse(); }
  void wrPoint3d(const OdGePoint3d&) override { refuse(); }
  void wrVector2d(const OdGeVector2d&) override { refuse(); }
  void wrVector3d(const OdGeVector3d&) override { refuse(); }
  void wrScale3d(const OdGeScale3d&) override { refuse(); }

  // OdDbDwgBitForms
  double rdRawDouble() final { return m_main.readRawDouble(); }
  double rdDoubleWithDefault(double defaultValue) final { return m_main.readBitDoubleWithDefault(defaultValue); }
  // A block reference keeps its normal as three bit doubles in every version, not in the
  // one-bit extrusion form of the other entities.
  OdGeVector3d rdNormal() final {
    const OdGePoint3d p = m_main.readBitPoint3d();
    return OdGeVector3d(p.x, p.y, p.z);
  }
  void wrRawDouble(double) override { refuse(); }
  void wrDoubleWithDefault(double, double) override { refuse(); }
  void wrNormal(const OdGeVector3d&) override { refuse(); }

  // OdDwgStreamForms
  double rdThickness() final { return m_main.readThickness(); }
  OdGeVector3d rdExtrusion() final { return m_main.readExtrusion(); }
  void rdPointPair(OdGePoint3d& first, OdGePoint3d& second) final;
  OdInt16 rdRawShort() final { return m_main.readRawShort(); }
  OdInt32 rdRawLong() final { return m_main.readRawLong(); }
  OdGePoint3d rdRawPoint3d() final { return m_main.readRawPoint3d(); }
  OdGePoint2d rdBitPoint2d() final { return m_main.readBitPoint2d(); }
  void wrThickness(double) override { refuse(); }
  void wrExtrusion(const OdGeVector3d&) override { refuse(); }
  void wrPointPair(const OdGePoint3d&, const OdGePoint3d&) override { refuse(); }
  void wrRawShort(OdInt16) override { refuse(); }
  void wrRawLong(OdInt32) override { refuse(); }
  void wrRawPoint3d(const OdGePoint3d&) override { refuse(); }
  void wrBitPoint2d(const OdGePoint2d&) override { refuse(); }

 private:
  [[noreturn]] static void refuse();
  OdDbObjectId readId(OdDb::ReferenceType type);

  DwgBitReader m_main;
  std::optional<DwgBitReader> m_strings;
  std::optional<DwgBitReader> m_handles;
  bool m_noStrings = false;
  bool m_idsInline = false;
  const OdRxObject* m_writeCheckedObject = nullptr;
  OdUInt64 m_objectHandle = 0;
  DwgIdResolver* m_resolver = nullptr;
  struct RepeatedId {
    OdUInt64 handle = 0;
    OdDbObjectId id;
  };
  RepeatedId m_repeated[kRepeatedFieldCount];
  OdDbObjectId m_standard[kStandardIdCount];

  // The absolute handle of the next id; 0 for the null id.
  [[gnu::always_inline]] OdUInt64 readIdHandle();
};

// Every id of every record passes here: inline.
inline OdUInt64 OdDwgFileStream::readIdHandle() {
  DwgBitReader& from = (m_idsInline || !m_handles) ? m_main : *m_handles;
  const DwgHandleRef ref = from.readHandle();
  const OdUInt64 handle = ref.absolute(m_objectHandle);
  // Codes 6 and 8 name a neighbour without a value; every other code with value 0 is the null id.
  if (ref.value == 0 && ref.code != 6 && ref.code != 8) return 0;
  return handle;
}

inline OdDbObjectId OdDwgFileStream::readId(OdDb::ReferenceType type) {
  const OdUInt64 handle = readIdHandle();
  if (handle == 0) return OdDbObjectId();
  return m_resolver ? m_resolver->resolve(handle, type) : OdDbObjectId();
}

[[gnu::always_inline]] inline OdDbObjectId OdDwgFileStream::readRepeatedId(OdDb::ReferenceType type,
                                                                           RepeatedField field) {
  const OdUInt64 handle = readIdHandle();
  if (handle == 0) return OdDbObjectId();
  RepeatedId& kept = m_repeated[field];
  if (handle == kept.handle) return kept.id;
  const OdDbObjectId id = m_resolver ? m_resolver->resolve(handle, type) : OdDbObjectId();
  if (!id.isNull()) kept = RepeatedId{handle, id};
  return id;
}

// Writing the same forms, into a main, a string (R2007+) and a handle stream, for tests that
// build records. Ids are written absolute with the code of their reference kind.
class OdDwgFileStreamWriter : public OdDwgStreamFilerBase, public OdDbDwgBitForms, public OdDwgStreamForms {
 public:
  explicit OdDwgFileStreamWriter(int version = OdDb::vAC15, int codePage = kOdSystemCodePage);

  const DwgBitWriter& main() const { return m_main; }
  const DwgBitWriter& strings() const { return m_strings; }
  const DwgBitWriter& handles() const { return m_handles; }
  // Texts and ids into the main stream (before R2007 texts always are).
  void setInline(bool inlineTexts, bool inlineIds) {
    m_textsInline = inlineTexts;
    m_idsInline = inlineIds;
  }

  void wrBool(bool value) override { m_main.writeBit(value); }
  void wrInt8(OdInt8 value) override { m_main.writeRawChar(OdUInt8(value)); }
  void wrUInt8(OdUInt8 value) override { m_main.writeRawChar(value); }
  void wrInt16(OdInt16 value) override { m_main.writeBitShort(value); }
  void wrInt32(OdInt32 value) override { m_main.writeBitLong(value); }
  void wrInt64(OdInt64 value) override { m_main.writeBitLongLong(OdUInt64(value)); }
  void wrDouble(double value) override { m_main.writeBitDouble(value); }
  void wrString(const OdString& value) override;
  void wrBytes(const void* buffer, OdUInt32 count) override { m_main.writeBytes(buffer, count); }
  void wrDbHandle(const OdDbHandle& value) override { m_main.writeHandle({0, OdUInt64(value)}); }
  void wrSoftOwnershipId(const OdDbObjectId& id) override { writeId(id, 2); }
  void wrHardOwnershipId(const OdDbObjectId& id) override { writeId(id, 3); }
  void wrHardPointerId(const OdDbObjectId& id) override { writeId(id, 5); }
  void wrSoftPointerId(const OdDbObjectId& id) override { writeId(id, 4); }
  void wrPoint2d(const OdGePoint2d& value) override { m_main.writeRawPoint2d(value); }
  void wrPoint3d(const OdGePoint3d& value) override { m_main.writeBitPoint3d(value); }
  void wrVector2d(const OdGeVector2d& value) override { m_main.writeRawPoint2d(OdGePoint2d(value.x, value.y)); }
  void wrVector3d(const OdGeVector3d& value) override { m_main.writeBitPoint3d(OdGePoint3d(value.x, value.y, value.z)); }
  void wrScale3d(const OdGeScale3d& value) override { m_main.writeBitPoint3d(OdGePoint3d(value.sx, value.sy, value.sz)); }

  // Writing only.
  bool rdBool() override { refuse(); }
  OdInt8 rdInt8() override { refuse(); }
  OdUInt8 rdUInt8() override { refuse(); }
  OdInt16 rdInt16() override { refuse(); }
  OdInt32 rdInt32() override { refuse(); }
  OdInt64 rdInt64() override { refuse(); }
  double rdDouble() override { refuse(); }
  OdString rdString() override { refuse(); }
  void rdBytes(void*, OdUInt32) override { refuse(); }
  OdDbHandle rdDbHandle() override { refuse(); }
  OdDbObjectId rdSoftOwnershipId() override { refuse(); }
  OdDbObjectId rdHardOwnershipId() override { refuse(); }
  OdDbObjectId rdHardPointerId() override { refuse(); }
  OdDbObjectId rdSoftPointerId() override { refuse(); }
  OdGePoint2d rdPoint2d() override { refuse(); }
  OdGePoint3d rdPoint3d() override { refuse(); }
  OdGeVector2d rdVector2d() override { refuse(); }
  OdGeVector3d rdVector3d() override { refuse(); }
  OdGeScale3d rdScale3d() override { refuse(); }

  // OdDbDwgBitForms
  double rdRawDouble() override { refuse(); }
  double rdDoubleWithDefault(double) override { refuse(); }
  OdGeVector3d rdNormal() override { refuse(); }
  void wrRawDouble(double value) override { m_main.writeRawDouble(value); }
  void wrDoubleWithDefault(double value, double defaultValue) override {
    m_main.writeBitDoubleWithDefault(value, defaultValue);
  }
  void wrNormal(const OdGeVector3d& value) override { m_main.writeBitPoint3d(OdGePoint3d(value.x, value.y, value.z)); }

  // OdDwgStreamForms
  double rdThickness() override { refuse(); }
  OdGeVector3d rdExtrusion() override { refuse(); }
  void rdPointPair(OdGePoint3d&, OdGePoint3d&) override { refuse(); }
  OdInt16 rdRawShort() override { refuse(); }
  OdInt32 rdRawLong() override { refuse(); }
  OdGePoint3d rdRawPoint3d() override { refuse(); }
  OdGePoint2d rdBitPoint2d() override { refuse(); }
  void wrThickness(double value) override { m_main.writeThickness(value); }
  void wrExtrusion(const OdGeVector3d& value) override { m_main.writeExtrusion(value); }
  void wrPointPair(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void wrRawShort(OdInt16 value) override { m_main.writeRawShort(value); }
  void wrRawLong(OdInt32 value) override { m_main.writeRawLong(value); }
  void wrRawPoint3d(const OdGePoint3d& value) override { m_main.writeRawPoint3d(value); }
  void wrBitPoint2d(const OdGePoint2d& value) override { m_main.writeBitPoint2d(value); }

 private:
  [[noreturn]] static void refuse();
  void writeId(const OdDbObjectId& id, OdUInt8 code);

  DwgBitWriter m_main;
  DwgBitWriter m_strings;
  DwgBitWriter m_handles;
  bool m_textsInline;
  bool m_idsInline = false;
};
