// The extended data of one object: application groups in one compact byte buffer, laid out as
// DWG files keep them, so DWG input and output copy groups byte for byte.
//
// Group, ids form:   8-byte application stub pointer | 16-bit size | data
// Group, names form: 16-bit name length | name (default 8-bit code page) | 16-bit size | data
// Item: one byte (group code - 1000), then the value; strings are UTF-16 (R21 encoding) or
// 8-bit with a code-page byte (pre-R21 encoding). Integers and reals little-endian, handles most
// significant byte first.
#pragma once

#include <cstddef>
#include <vector>

#include "db/core/xdata/OdResBuf.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabaseLink;

class OdDbXData {
 public:
  // One application group found in the buffer.
  struct Group {
    OdDbObjectId appId;   // ids form
    OdString appName;     // names form (or resolved)
    std::size_t start = 0;      // offset of the group
    std::size_t dataStart = 0;  // offset of its data
    OdUInt16 size = 0;
  };

  bool usesIds() const { return m_ids; }
  bool isPreR21() const { return m_preR21; }
  void setPreR21(bool preR21) { m_preR21 = preR21; }
  bool isEmpty() const { return m_bytes.empty(); }
  const std::vector<OdUInt8>& bytes() const { return m_bytes; }
  void clear(bool preR21 = false) {
    m_bytes.clear();
    m_preR21 = preR21;
  }

  // Steps from `position` to the group there; false at the end (or at a damaged group).
  bool nextGroup(std::size_t& position, Group& group) const;
  // The start of the group of that application (caseless), or the buffer's end.
  std::size_t findGroup(const OdString& appName, const OdDbDatabaseLink* link) const;
  // Writes a group at `position` (replacing the one there, or appending at the end); size 0
  // removes it. 126 "Invalid RegApp" for an application with neither id nor name. Advances the
  // position past the group.
  void putGroup(std::size_t& position, const OdDbObjectId& appId, const OdString& appName,
                const OdUInt8* data, OdUInt16 size, OdDbDatabaseLink* link);
  // Appends a group of `size` bytes (not 0) for the application's record, in the ids form, and
  // answers where its data goes for the caller to fill: a read puts each group so, without a copy
  // of it. Null when the buffer keeps names or the id is null (putGroup then does the work).
  OdUInt8* appendGroupWithId(const OdDbObjectId& appId, OdUInt16 size);
  // Drops every byte from `length` on (a group appended and then not filled).
  void truncate(std::size_t length) {
    if (length < m_bytes.size()) m_bytes.resize(length);
  }
  // The application name of a group (from the record for the ids form).
  OdString groupName(const Group& group, const OdDbDatabaseLink* link) const;
  OdDbObjectId groupAppId(const Group& group, const OdDbDatabaseLink* link) const;

  // The items of one group's data as result buffers; null for empty data. Stops at an invalid
  // code (sets `invalidCode` to it when given).
  OdResBufPtr itemsToChain(const OdUInt8* data, std::size_t size, int* invalidCode = nullptr) const;
  // Encodes items in this buffer's encoding; false (and `size` bytes appended so far) at an
  // item whose code cannot be stored.
  bool appendItem(std::vector<OdUInt8>& out, const OdResBuf* item) const;
  // Size of the item at data[pos]; -1 for an invalid code, -2 for an item past the data end.
  static int itemSize(const OdUInt8* data, std::size_t size, std::size_t pos, bool preR21);
  // Re-encodes every group into the other encoding.
  void convertEncoding(bool preR21, const OdDbDatabaseLink* link);

  std::vector<OdUInt8>& rawBytes() { return m_bytes; }

 private:
  std::vector<OdUInt8> m_bytes;
  bool m_ids = false;
  bool m_preR21 = false;
};
