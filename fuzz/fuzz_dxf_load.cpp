// Fuzzes the whole DXF read into a database: the read path picks the loader, the loader builds
// objects through the classes' own field readers, resolves references and repairs what is
// missing. A normal read either succeeds or fails with an OdError; a recover read of the same
// bytes must do no worse. The normal read scans the file in turn with the load; the recover read
// of one input in four (told by a hash of its bytes) scans on a thread of its own ahead of the
// load, as large files are read: a thread started and joined for each input would take most of
// the run. The choice is not made by the length: most inputs are as long as -max_len allows
// (the seeds are cut to it), so every fourth length was more than half of the inputs. No other
// exception, no sanitizer report, no hang. The variables kept outside the header (viewports,
// layouts, visual styles, frames) are then read by name from what the normal read made, as a
// field or an expression reads them: each answers or fails with an OdError.
//
// One input in two (another bit of the hash) is read normally from a file rather than from
// memory, as the program reads a drawing: its solids of planes and straight edges then keep
// their outlines and read their models back from the file when the walk needs them (a copy
// takes the model). Before the walk the file is written over with the input's halves swapped,
// so that what is read back is no longer what was read: the read back must refuse it.
//
// Seeds: `make fuzz-seeds` (the corpus drawings cut to the fuzzer's -max_len, and drawings of
// the corpus solids, regions and bodies alone: fuzz/solid-dxf-seeds). Solids read as
// themselves, their models through the modeler when they are drawn for the extents.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/objects/OdDbSysVarShape.h"
#include "fuzz/ModelerFuzzSupport.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/EntityGeometryWalk.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

OdMemoryStreamPtr streamOf(const std::uint8_t* data, std::size_t size) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  if (size) stream->putBytes(data, OdUInt32(size));
  stream->rewind();
  return stream;
}

// A hash of the input's bytes, the same each time it is run; its top bits choose the ways of
// the recover read. Not traced: its loop is the same for every input and would only cost each
// run a comparison callback per byte (out of line: once inlined, it would take its caller's
// instrumentation).
__attribute__((noinline, no_sanitize("coverage"))) std::uint32_t hashOf(const std::uint8_t* data,
                                                                        std::size_t size) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  return hash;
}

// The file one input is read from: the process's own, in the temporary folder.
const std::string& inputFile() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/kx_fuzz_dxf_load_" +
           std::to_string(::getpid()) + ".dxf";
  }();
  return path;
}

void writeInputFile(const std::uint8_t* data, std::size_t size) {
  std::ofstream out(inputFile(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Every variable kept outside the header, in the form shown by name.
void readVariablesByName(OdDbDatabase* db) {
  if (!db) return;
  for (const OdChar* name : odViewportLayoutSysVarNames()) {
    try {
      OdResBufPtr value = db->readVariableByName(name);
      OdSysVarInfoPtr info = odSysVarInfo(name);
      if (!value.isNull() && !info.isNull() && info->converter) info->converter(db, value.get(), 0);
    } catch (const OdError&) {
    }
  }
}

}  // namespace

// The kernel, the database module and the modeler entities are started once for the run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)kxsupport::host();
  kxfuzz::startModeler();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  kxsupport::QuietHost& services = kxsupport::host();
  bool normalRead = false;
  OdDbDxfLoader::setReadAheadThreshold(~OdUInt64(0));
  const std::uint32_t hash = hashOf(data, size);
  const bool fromFile = ((hash >> 27) & 1) != 0 && size > 0;
  try {
    OdStreamBufPtr stream;
    if (fromFile) {
      writeInputFile(data, size);
      stream = OdFileStreamBuf::createNew(OdString::fromUtf8(inputFile()), Oda::kFileRead);
    } else {
      stream = streamOf(data, size);
    }
    OdDbDatabasePtr db = services.readDrawingStream(stream.get());
    normalRead = !db.isNull();
    if (fromFile) {
      std::string swapped(reinterpret_cast<const char*>(data) + size / 2, size - size / 2);
      swapped.append(reinterpret_cast<const char*>(data), size / 2);
      writeInputFile(reinterpret_cast<const std::uint8_t*>(swapped.data()), swapped.size());
    }
    kxsupport::walkEntityGeometry(db.get());
    readVariablesByName(db.get());
  } catch (const OdError&) {
  }
  // The recover read keeps polyline vertices in their caches (PLINECACHE), so that hostile
  // vertex lists meet the cache as well as the plain read.
  struct PlineCache {
    explicit PlineCache(kxsupport::QuietHost& host) : m_host(host) { m_host.setPLINECACHE(1); }
    ~PlineCache() { m_host.setPLINECACHE(0); }
    kxsupport::QuietHost& m_host;
  } plineCache(services);
  struct ReadAhead {
    explicit ReadAhead(bool ahead) {
      if (ahead) OdDbDxfLoader::setReadAheadThreshold(0);
    }
    ~ReadAhead() { OdDbDxfLoader::setReadAheadThreshold(~OdUInt64(0)); }
  } readAhead((hash >> 30) == 0);
  try {
    OdMemoryStreamPtr stream = streamOf(data, size);
    OdDbAuditInfo audit;
    // The program throws the audit lines away, and the reader then makes no texts for them; one
    // input in four (other bits of the hash than the read-ahead's) has them made, every line.
    audit.setWantsErrorLines(((hash >> 28) & 3) == 0);
    OdDbDatabasePtr db = services.salvageDrawingFile(stream.get(), &audit);
    if (db.isNull() || db->isBeingLoaded()) std::abort();
    kxsupport::walkEntityGeometry(db.get());
  } catch (const OdError&) {
    // What reads normally must also read in recover mode.
    if (normalRead) std::abort();
  }
  return 0;
}
