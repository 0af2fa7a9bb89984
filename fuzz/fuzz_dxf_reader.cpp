// Fuzzes the DXF reader: strict and recovering section scans, the input filer walking the groups
// with the read operation of each group's type, and the writer. Besides running without a
// sanitizer report or an exception other than OdError, it checks:
//   - a recovering scan never fails except for its bounded issues, and keeps every issue count;
//   - every group read comes back unchanged after writing it in ASCII and in binary DXF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDbDxfOutFiler.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Small caps so that the fuzzer reaches the overlong-line paths quickly.
constexpr std::size_t kLineCap = 256;

std::vector<OdDxfGroup> groupsUntilError(const std::uint8_t* data, std::size_t size, int version) {
  std::vector<OdDxfGroup> groups;
  OdDxfGroupReader reader(data, size);
  reader.setLineCap(kLineCap);
  reader.setVersion(version);
  try {
    for (OdDxfGroup g; reader.next(g) && groups.size() < 20000;) groups.push_back(g);
  } catch (const OdError&) {
  }
  return groups;
}

std::vector<OdDxfGroup> readBack(const std::string& bytes, int version) {
  std::vector<OdDxfGroup> groups;
  OdDxfGroupReader reader(bytes.data(), bytes.size());
  reader.setVersion(version);
  for (OdDxfGroup g; reader.next(g);) groups.push_back(g);  // must not throw
  return groups;
}

std::string written(const std::vector<OdDxfGroup>& groups, bool binary, int version) {
  auto stream = OdMemoryStream::createNew();
  auto filer = OdDbDxfOutFiler::createObject(stream.get(), binary, version, CP_ANSI_1252);
  for (const auto& g : groups) filer->writeGroup(g);
  std::string bytes(stream->length(), '\0');
  stream->rewind();
  if (!bytes.empty()) stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
  return bytes;
}

void walkWithFiler(const std::vector<OdDxfGroup>& groups) {
  auto filer = OdDbDxfInFiler::createOnGroups(groups);
  filer->setHandleResolver([](const OdDbHandle&, int) { return OdDbObjectId(); });
  for (int code = filer->nextItem(); code >= 0; code = filer->nextItem()) {
    if (code == 0) {
      filer->pushBackItem();
      require(filer->nextItem() == 0);
    }
    try {
      switch (odDxfValueType(code)) {
        case OdDxfValueType::kDouble:
          if ((code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 || (code >= 1010 && code <= 1013)) {
            (void)filer->rdPoint3d();
          } else {
            (void)filer->rdDouble();
          }
          break;
        case OdDxfValueType::kInt16: (void)filer->rdInt16(); break;
        case OdDxfValueType::kInt32: (void)filer->rdInt32(); break;
        case OdDxfValueType::kInt64: (void)filer->rdInt64(); break;
        case OdDxfValueType::kBool: (void)filer->rdBool(); break;
        case OdDxfValueType::kHandle: (void)filer->rdObjectId(); break;
        case OdDxfValueType::kBinary: (void)filer->rdBinaryChunk(); break;
        default:
          (void)filer->rdString();
          (void)filer->atSubclassData(OdString("AcDbEntity"));
          break;
      }
      (void)filer->atEndOfObject();
    } catch (const OdError&) {
    }
  }
  require(filer->atEOF());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const bool recover : {false, true}) {
    OdDxfScanOptions options;
    options.recover = recover;
    options.lineCap = kLineCap;
    try {
      const OdDxfFileContents contents = odDxfScanMemory(data, size, options);
      require(contents.issues.size() <= OdDxfFileContents::kMaxIssues);
      require(contents.issues.size() <= contents.issueCount);
      require(recover || contents.issueCount == 0);
      (void)contents.tableRecordNames(OdString("LAYER"));
      (void)contents.blockNames();
    } catch (const OdError&) {
      require(!recover);
    }
  }

  const int version = size > 0 && (data[0] & 1) ? OdDb::vAC15 : OdDb::vAC32;
  const std::vector<OdDxfGroup> groups = groupsUntilError(data, size, version);
  walkWithFiler(groups);

  bool shortChunks = true;
  for (const auto& g : groups) {
    if (const auto* chunk = std::get_if<std::vector<OdUInt8>>(&g.value)) {
      shortChunks = shortChunks && chunk->size() <= OdDbDxfOutFiler::kMaxChunkBytes;
    }
  }
  if (shortChunks) {
    // UTF-8 files hold any text exactly; code-page files do so through escapes.
    require(readBack(written(groups, false, version), version) == groups);
    // A binary file tells its code width by its first group, which in every real file is
    // 0 "SECTION" or a 999 comment; other starts cannot be told apart and are not compared.
    if (groups.empty() || groups.front().code == 0 || groups.front().code == 999)
      require(readBack(written(groups, true, version), version) == groups);
  }
  return 0;
}
