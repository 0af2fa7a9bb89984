// The DXF filer for input: the field operations of the database objects read their groups
// through it, from a live group reader (streaming through a whole file) or from the groups of
// one scanned record. Group 999 comments are passed over. Points are read the DXF way: the X
// group, then the Y and Z groups at the code plus 10 and plus 20 (Z may be absent: 0).
//
// Object references come back through a resolver the loader installs (handle -> id); without one
// rdObjectId answers the null id. Value/type mismatches raise 67 (invalid group code); reading
// when nothing was read raises 46.
//
// Its reading operations are final: field readers that find this filer (every object of a DXF
// load) call them directly, the short ones inlined, rather than through the filer interface.
#pragma once

#include <cstring>
#include <functional>
#include <vector>
#include "platform/dxf/OdDxfGroup.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/dxf/OdDxfRecordSource.h"
#include "platform/filers/OdDbDxfFiler.h"

class OdDbDxfInFiler : public OdDbDxfFiler {
 public:
  using HandleResolver = std::function<OdDbObjectId(const OdDbHandle& handle, int groupCode)>;

  // Both sources must outlive the filer. Reading from a reader follows the header variables the
  // filer passes ($ACADVER, $DWGCODEPAGE) into the reader, as the section scanner does.
  static OdSmartPtr<OdDbDxfInFiler> createOnReader(OdDxfGroupReader& reader,
                                                   int version = OdDb::kDHL_CURRENT,
                                                   OdDbDatabase* database = nullptr);
  static OdSmartPtr<OdDbDxfInFiler> createOnGroups(const std::vector<OdDxfGroup>& groups,
                                                   int version = OdDb::kDHL_CURRENT,
                                                   OdDbDatabase* database = nullptr);

  // Starts over on the groups of another record: one filer serves a whole load. A scan's
  // records hold no comments (it leaves them out): their groups need not be looked through.
  enum Comments { kMayHoldComments, kNoComments };
  void restartOnGroups(const std::vector<OdDxfGroup>& groups,
                       Comments comments = kMayHoldComments);

  // The file the records come from, and where the record being read lies in it: an object
  // that lets a large value go after its read (a solid's model) reads it back from there.
  void setRecordSource(std::shared_ptr<const OdDxfRecordSource> source) {
    m_place.source = std::move(source);
  }
  void setRecordPlace(OdUInt64 offset, OdUInt64 length) {
    m_place.offset = offset;
    m_place.length = length;
  }
  // Empty when the record cannot be read again.
  const OdDxfRecordPlace& recordPlace() const { return m_place; }

  void setDwgVersion(int version, int maintenanceVersion = 0) {
    m_version = version;
    m_maintenance = maintenanceVersion;
  }
  void setDatabase(OdDbDatabase* database) { m_database = database; }
  void setController(OdDbFilerController* controller) { m_controller = controller; }
  void setHandleResolver(HandleResolver resolver) { m_resolver = std::move(resolver); }
  // The group last read by nextItem (a default group when none).
  const OdDxfGroup& currentGroup() const;

  OdDb::FilerType filerType() const final { return OdDb::kFileFiler; }
  OdDbDatabase* database() const override { return m_database; }
  int dwgVersion(int* maintReleaseVer = nullptr) const override;
  OdDbFilerController* controller() const override { return m_controller; }

  int nextItem() final { return advance(); }
  void pushBackItem() final;
  bool atEOF() override { return peekCode() < 0; }
  bool atEndOfObject() final { return peekCode() <= 0; }
  bool atSubclassData(const OdString& subClassName) override;
  using OdDbDxfFiler::atSubclassData;
  // Inline: every class of an object's chain asks for its marker, a name whose length the
  // caller's compiler knows, so that the units are compared without a call.
  bool atSubclassNamed(std::u16string_view subClassName) final {
    if (peekCode() != 100) return false;
    const std::u16string_view marker = (m_groups ? *m_next : m_pending.back()).text().view();
    if (marker.size() != subClassName.size() ||
        std::memcmp(marker.data(), subClassName.data(), marker.size() * sizeof(char16_t)) != 0)
      return false;
    advance();
    return true;
  }
  bool atExtendedData() final { return peekCode() == 1001; }
  int peekGroupCode() final { return peekCode(); }
  // How many groups of the record are still ahead (comments too); 0 over a live reader. Lets a
  // reader of a list of items make its room once.
  std::size_t groupsAhead() const { return m_groups ? std::size_t(m_end - m_next) : 0; }
  // The text of the first group of that code still ahead in the record; null when there is
  // none, or the record comes from a live reader. Lets a reader fetch what it will look up
  // with the text while it reads the groups before it.
  const OdString* textAhead(int code) const {
    if (!m_groups) return nullptr;
    for (const OdDxfGroup* group = m_next; group != m_end; ++group)
      if (group->code == code) return std::get_if<OdString>(&group->value);
    return nullptr;
  }

  OdString rdString() final;
  std::u16string_view rdStringView(OdString& keep) final;
  bool rdBool() final;
  OdInt8 rdInt8() final { return OdInt8(rdInteger()); }
  OdInt16 rdInt16() final { return OdInt16(rdInteger()); }
  OdInt32 rdInt32() final { return OdInt32(rdInteger()); }
  OdInt64 rdInt64() final { return rdInteger(); }
  double rdDouble() final;
  OdGePoint2d rdPoint2d() final;
  OdGePoint3d rdPoint3d() final;
  OdGeVector3d rdVector3d() final;
  OdDbObjectId rdObjectId() final;
  OdDbHandle rdHandle() final;
  std::vector<OdUInt8> rdBinaryChunk() override;
  void appendBinaryChunk(std::vector<OdUInt8>& out, std::size_t most) override;
  bool appendBinaryChunks(std::vector<OdUInt8>& out, std::size_t length, int code) override;

  // An input filer writes nothing: every write raises 62 (not open for write).
  void wrString(int, const OdString&) override { notForWrite(); }
  void wrBool(int, bool) override { notForWrite(); }
  void wrInt8(int, OdInt8) override { notForWrite(); }
  void wrInt16(int, OdInt16) override { notForWrite(); }
  void wrInt32(int, OdInt32) override { notForWrite(); }
  void wrInt64(int, OdInt64) override { notForWrite(); }
  void wrDouble(int, double, int) override { notForWrite(); }
  void wrPoint2d(int, const OdGePoint2d&, int) override { notForWrite(); }
  void wrPoint3d(int, const OdGePoint3d&, int) override { notForWrite(); }
  void wrVector3d(int, const OdGeVector3d&, int) override { notForWrite(); }
  void wrObjectId(int, const OdDbObjectId&) override { notForWrite(); }
  void wrHandle(int, const OdDbHandle&) override { notForWrite(); }
  void wrBinaryChunk(int, const OdUInt8*, OdUInt32) override { notForWrite(); }

 protected:
  OdDbDxfInFiler() = default;

 private:
  [[noreturn]] static void notForWrite();
  [[noreturn]] void wrongType(const char* wanted) const;
  bool readFromSource(OdDxfGroup& group);
  // The current group; reading when none was read raises 46.
  const OdDxfGroup& current() const {
    if (!m_currentGroup) failNoCurrentGroup();
    return *m_currentGroup;
  }
  [[noreturn]] static void failNoCurrentGroup();
  [[noreturn]] static void failMissingCoordinate(int code);
  OdInt64 rdInteger();
  double realValue() const;
  // The Y (and Z) of a point whose X was just read.
  double rdFollowingCoordinate(int code, bool required);

  // Over a record's groups the filer only moves a pointer: the groups are read in place, never
  // copied, and comments are passed over as soon as the pointer comes to them (records of a
  // scan hold none: only groups handed in by a caller are looked through for them). Over a live
  // reader it keeps what it read ahead or was pushed back.
  void skipComments() {
    if (m_groupsHaveComments)
      while (m_next != m_end && m_next->code == 999) ++m_next;
  }
  bool nextFromGroups() {
    if (m_next == m_end) {
      m_currentGroup = nullptr;
      return false;
    }
    m_currentGroup = m_next++;
    skipComments();
    return true;
  }
  // The next item, as nextItem answers it.
  int advance() {
    if (m_groups) return nextFromGroups() ? m_currentGroup->code : -1;
    return advanceInReader();
  }
  int advanceInReader();
  // The code of the next group, -1 at the end: what the field readers ask before every group.
  int peekCode() {
    if (m_next != m_end) return m_next->code;
    return m_groups ? -1 : peekCodeInReader();
  }
  int peekCodeInReader();
  void useGroups(const std::vector<OdDxfGroup>& groups, Comments comments);

  OdDxfGroupReader* m_reader = nullptr;
  const std::vector<OdDxfGroup>* m_groups = nullptr;
  const OdDxfGroup* m_next = nullptr;  // the next group of the record (not a comment)
  const OdDxfGroup* m_end = nullptr;   // the end of the record's groups
  bool m_groupsHaveComments = false;
  std::vector<OdDxfGroup> m_pending;  // read ahead or pushed back; the last is the next item
  OdDxfGroup m_current;               // the current group of a reader
  const OdDxfGroup* m_currentGroup = nullptr;  // the current group; null when none
  OdString m_headerVariable;  // the name of the header variable being read (streaming only)
  int m_version = OdDb::kDHL_CURRENT;
  int m_maintenance = 0;
  OdDxfRecordPlace m_place;
  OdDbDatabase* m_database = nullptr;
  OdDbFilerController* m_controller = nullptr;
  HandleResolver m_resolver;
};
using OdDbDxfInFilerPtr = OdSmartPtr<OdDbDxfInFiler>;
