/*
 * Gives the filer interfaces their fallback behaviour, so a concrete filer overrides just what its
 * medium supports. The defaults are neutral answers, except seek, which throws. Chunked DXF data
 * and counted DWG bytes are built here from the virtual read primitives, and the audit reporters'
 * base forms discard their lines.
 */
#include "platform/filers/OdDbFiler.h"
#include <algorithm>
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbFiler, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDwgFiler, OdDbFiler)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUndoFiler, OdDbDwgFiler)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDxfFiler, OdDbFiler)

void OdDbDxfFiler::appendBinaryChunk(std::vector<OdUInt8>& out, std::size_t most) {
  const std::vector<OdUInt8> chunk = rdBinaryChunk();
  out.insert(out.end(), chunk.begin(),
             chunk.begin() + std::ptrdiff_t(std::min(chunk.size(), most)));
}

bool OdDbDxfFiler::appendBinaryChunks(std::vector<OdUInt8>& out, std::size_t length, int code) {
  // Peeking before nextItem leaves a group of another code unread for the caller, while bytes
  // already appended stay in `out`. With `length` 300, an empty `out` and chunks of 127 bytes, the
  // third call asks for 46 and drops the rest of that chunk.
  while (out.size() < length) {
    if (peekGroupCode() != code) return false;
    nextItem();
    appendBinaryChunk(out, length - out.size());
  }
  return true;
}

int OdDbFiler::dwgVersion(int* maintReleaseVer) const {
  if (maintReleaseVer) *maintReleaseVer = 0;
  return OdDb::kDHL_CURRENT;
}

void OdDbDwgFiler::seek(OdInt64, int) { throw OdError(eNotImplementedYet); }
OdUInt64 OdDbDwgFiler::tell() const { return 0; }
OdUInt64 OdDbDwgFiler::bytesLeft() const { return ~OdUInt64(0); }
OdUInt32 OdDbDwgFiler::peekBytes(void*, OdUInt32) { return 0; }

std::vector<OdUInt8> OdDbDwgFiler::rdCountedBytes(OdInt64 count) {
  // The sign is tested first because a negative count cast to unsigned becomes huge. The 32-bit
  // limit matches rdBytes' count parameter, and is the only upper bound when bytesLeft gives its
  // default, the largest value.
  if (count < 0 || OdUInt64(count) > bytesLeft() || OdUInt64(count) > 0xFFFFFFFFu)
    throw OdError(eDwgObjectImproperlyRead);
  std::vector<OdUInt8> bytes(std::size_t(count), 0);
  if (count > 0) rdBytes(bytes.data(), OdUInt32(count));
  return bytes;
}

OdRxClass* OdDbDwgFiler::rdClass() {
  const OdString name = rdString();
  return odrxFindClass(name).get();  // the class dictionary keeps the descriptor alive
}

void OdDbDwgFiler::wrClass(const OdRxClass* cls) { wrString(cls ? cls->name() : OdString()); }

void OdDbDwgFiler::addReference(const OdDbObjectId&, OdDb::ReferenceType) {}

void OdDbAuditInfo::printError(const OdRxObject* object, const OdString& value, const OdString& validation,
                               const OdString& defaultValue) {
  const OdRxClass* cls = object ? object->isA() : nullptr;
  printError(cls ? cls->name() : OdString(), value, validation, defaultValue);
}

void OdDbAuditInfo::printError(const OdString&, const OdString&, const OdString&, const OdString&) {}
void OdDbAuditInfo::printInfo(const OdString&) {}
