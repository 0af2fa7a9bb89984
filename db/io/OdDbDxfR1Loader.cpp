/*
 * Holds the whole file in memory, parses it in one pass and passes the result to the common DXF
 * load; version() answers -1 until a parse has succeeded.
 */
#include "db/io/OdDbDxfR1Loader.h"
#include <string>
#include <vector>
#include "db/core/database/OdDbReadOmissionReport.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/dxf/OdDxfR1Text.h"
#include "platform/kernel/OdError.h"

namespace {
// Exchange files of the first releases hold a few hundred items: anything far larger is no such
// file.
constexpr OdUInt64 kDxfR1MaxFileSize = 64ull * 1024 * 1024;
}  // namespace

void OdDbDxfR1Loader::readDatabase(OdDbDatabase* database, OdDbHostAppProgressMeter* meter) {
  if (!database || !m_stream) throw OdError(eNullObjectPointer);
  m_stream->rewind();
  const OdUInt64 length = m_stream->length();
  // Exactly 64 MiB still passes. The bound also keeps the narrowing of the size to 32 bits below
  // lossless.
  if (length > kDxfR1MaxFileSize)
    throw OdError(eBadDxfSequence, OdString(u"the file is larger than an exchange file of the "
                                            u"first releases can be"));
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (!bytes.empty()) m_stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  const OdDxfR1TextResult read = odDxfReadR1Text(bytes, m_auditInfo != nullptr);
  // Set before the load, so version() answers even when the load throws.
  m_version = read.contents.version;
  // One report per omitted item: a kind counted 3 times is reported 3 times.
  for (const auto& [kind, count] : read.omitted)
    for (int i = 0; i < count; ++i) odDbReportObjectNotRead(database, kind, true);
  odDbLoadDxfContents(database, m_auditInfo, read.contents, meter);
}

int OdDbDxfR1Loader::version(int* maintenance) const {
  if (maintenance) *maintenance = 0;
  return m_version;
}
