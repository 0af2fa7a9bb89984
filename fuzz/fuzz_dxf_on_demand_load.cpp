// Fuzzes the DXF read that leaves plain entities of model space and of blocks drawn once unread,
// their values kept, and makes each from them when it is first opened. The input is written to a
// temporary file and read from there, as the program reads a drawing, with the size threshold at 0.
// Every model-space entity is then opened and its geometry walked, twice: the second walk makes the
// entities again after they went back to their kept values. The file is scanned on a thread of its
// own ahead of the load, as large files are. Every block's entities are opened and measured (twice,
// so that those left in the file are made again). Model space is then listed as a picture lists it
// before drawing (the lines of noted extents by id alone) and each entity listed is opened. A read
// either succeeds or fails with an OdError; no entity made from kept values may crash, hang or grow
// without bound.
//
// Seeds: `make fuzz-seeds` (the corpus drawings cut to the fuzzer's -max_len, and the fixtures).
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiEntityListing.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "tests/support/EntityGeometryWalk.h"
#include "tests/support/QuietDatabaseHost.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// A temporary regular file holding the input, removed when this goes.
class InputOnDisk {
 public:
  InputOnDisk(const std::uint8_t* data, std::size_t size) {
    const char* folder = std::getenv("TMPDIR");
    m_path = std::string(folder && *folder ? folder : "/tmp") + "/kestrix-fuzz-on-demand-XXXXXX";
    const int fd = ::mkstemp(m_path.data());
    if (fd < 0) std::abort();
    for (std::size_t written = 0; written < size;) {
      const ssize_t n = ::write(fd, data + written, size - written);
      if (n <= 0) std::abort();
      written += std::size_t(n);
    }
    ::close(fd);
  }
  ~InputOnDisk() { ::unlink(m_path.c_str()); }
  InputOnDisk(const InputOnDisk&) = delete;
  InputOnDisk& operator=(const InputOnDisk&) = delete;

  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Lists model space's entities by id, taking the noted extents, without drawing any.
class ListingDraw : public KxRecordingWorldDraw, public OdGiEntityListing {
 public:
  explicit ListingDraw(KxDrawLog& log) : KxRecordingWorldDraw(log) {}
  OdGiEntityListing* entityListing() const override { return const_cast<ListingDraw*>(this); }
  bool takeNotedExtents(const OdGeExtents3d&) override { return true; }
  void listUnopened(OdDbStub* id) override { ids.push_back(id); }
  void abandon() override { ids.clear(); }
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    ids.push_back(drawable->objectIdOf());
  }
  std::vector<OdDbStub*> ids;
};

void listModelSpace(OdDbDatabase* db) {
  OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  if (model.isNull()) return;
  KxDrawLog log;
  ListingDraw listing(log);
  model->drawInWorld(&listing);
  for (OdDbStub* id : listing.ids) {
    try {
      OdDbObjectPtr entity = OdDbObjectId(id).openObject(OdDb::kForRead);
      OdGeExtents3d extents;
      if (!entity.isNull()) (void)entity->geometricExtents(extents);
    } catch (const OdError&) {
    }
  }
}

// Opens and measures the entities of every block, at most `limit` in all.
void measureBlockEntities(OdDbDatabase* db, int limit = 20000) {
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject(OdDb::kForRead);
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return;
  int measured = 0;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      if (++measured > limit) return;
      try {
        OdDbObjectPtr entity = entities->entity();
        OdGeExtents3d extents;
        if (!entity.isNull()) (void)entity->geometricExtents(extents);
      } catch (const OdError&) {
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  kxsupport::QuietHost& services = kxsupport::host();
  static const bool everyFileOnDemand = [] {
    OdDbDxfLoader::setOnDemandThreshold(0);
    // As large files are read: scanned on a thread of their own ahead of the load.
    OdDbDxfLoader::setReadAheadThreshold(0);
    return true;
  }();
  (void)everyFileOnDemand;
  const InputOnDisk input(data, size);
  try {
    OdSmartPtr<OdFileStreamBuf> stream =
        OdFileStreamBuf::createNew(OdString::fromUtf8(input.path().c_str()), Oda::kFileRead);
    OdDbDatabasePtr db = services.readDrawingStream(stream.get());
    kxsupport::walkEntityGeometry(db.get());
    kxsupport::walkEntityGeometry(db.get());
    measureBlockEntities(db.get());
    measureBlockEntities(db.get());
    listModelSpace(db.get());
  } catch (const OdError&) {
  }
  return 0;
}
