/*
 * Fetches a record's bytes from its file a second time and parses them into groups. forStream
 * keeps a smart pointer to the stream along with the base, version and code page of the scan, and
 * readGroups uses these to read and decode one stretch. A stretch that no longer reads as a record
 * gives false and an empty list, not an error. odDxfDataStorageBytesAt builds on this to collect
 * the binary chunks of one kind of record.
 */
#include "platform/dxf/OdDxfRecordSource.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/kernel/OdError.h"

bool OdDxfRecordSource::canReadAgain(OdStreamBuf* stream) {
  const auto* file = dynamic_cast<const OdFileStreamBuf*>(stream);
  return file && file->isOpen() && file->isReadStream();
}

std::shared_ptr<const OdDxfRecordSource> OdDxfRecordSource::forStream(OdStreamBuf* stream,
                                                                      OdUInt64 base, int version,
                                                                      int codePage) {
  if (!canReadAgain(stream)) return nullptr;
  // The dynamic_cast in canReadAgain has already proved the type.
  auto* file = static_cast<OdFileStreamBuf*>(stream);
  return std::shared_ptr<const OdDxfRecordSource>(
      new OdDxfRecordSource(OdSmartPtr<OdFileStreamBuf>(file), base, version, codePage));
}

bool OdDxfRecordSource::readGroups(OdUInt64 offset, OdUInt64 length,
                                   std::vector<OdDxfGroup>& groups) const {
  groups.clear();
  // The place was found by a scan of this stream, whose length is the file's as opened: a
  // place beyond it was not.
  const OdUInt64 end = m_base + offset + length;
  if (length == 0 || end < offset || end > m_file->length()) return false;
  std::vector<char> bytes(std::size_t(length), '\0');
  try {
    if (m_file->readAt(m_base + offset, bytes.data(), bytes.size()) != bytes.size()) return false;
    OdDxfGroupReader reader(bytes.data(), bytes.size());
    if (reader.isBinary() || reader.utf8Marked()) return false;
    reader.setVersion(m_version);
    reader.setCodePage(m_codePage);
    OdDxfGroup group;
    while (reader.next(group)) groups.push_back(group);
  } catch (const OdError&) {
    // Groups parsed before the error are dropped too, so that a caller never gets part of a
    // record.
    groups.clear();
    return false;
  }
  // A record starts with group 0; other bytes at this place mean that the file has changed.
  if (groups.empty() || groups.front().code != 0) {
    groups.clear();
    return false;
  }
  return true;
}

std::vector<OdUInt8> odDxfDataStorageBytesAt(const OdDxfRecordPlace& place, OdUInt64 handle) {
  std::vector<OdDxfGroup> groups;
  if (!place.readGroups(groups) || groups.front().text() != u"ACDSRECORD") return {};
  std::vector<OdUInt8> bytes;
  bool own = false;
  bool model = false;
  try {
    for (const OdDxfGroup& group : groups) {
      // The handle may come as a typed value or as text, where an empty text matches no handle.
      if (group.code == 320) {
        const auto* owner = std::get_if<OdDbHandle>(&group.value);
        own = owner ? OdUInt64(*owner) == handle
                    : !group.text().isEmpty() && OdUInt64(OdDbHandle(group.text())) == handle;
      } else if (group.code == 2) {
        // A group 2 names the piece that the 310 chunks after it belong to, so another name ends
        // the collecting.
        model = group.text() == u"ASM_Data";
      } else if (group.code == 310 && model) {
        if (const auto* chunk = std::get_if<std::vector<OdUInt8>>(&group.value))
          bytes.insert(bytes.end(), chunk->begin(), chunk->end());
      }
    }
  } catch (const OdError&) {
    return {};  // a handle that is no hexadecimal number
  }
  // Tested after the loop, so that the chunks may stand before or after the group 320.
  if (!own) bytes.clear();
  return bytes;
}
