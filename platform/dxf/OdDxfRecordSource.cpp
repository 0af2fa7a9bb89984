#include "platform/dxf/OdDxfRecordSource.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/kernel/OdError.h"

std::shared_ptr<const OdDxfRecordSource> OdDxfRecordSource::forStream(OdStreamBuf* stream,
                                                                      OdUInt64 base, int version,
                                                                      int codePage) {
  auto* file = dynamic_cast<OdFileStreamBuf*>(stream);
  if (!file || !file->isOpen() || !file->isReadStream()) return nullptr;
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
    groups.clear();
    return false;
  }
  if (groups.empty() || groups.front().code != 0) {
    groups.clear();
    return false;
  }
  return true;
}
