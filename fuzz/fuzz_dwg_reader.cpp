// Fuzzes the DWG file machinery: the version check, file headers, page and section maps,
// decompression, sections, classes, the object map and object framing, then a walk over each
// record's bits with the value forms. Every failure must come out as an OdError; anything else
// (a crash, a sanitizer report, another exception) is a finding.
// An input starting with 'Z' goes to the R2004 decompressor alone, with a small output cap; one
// starting with 'G' is the proxy graphics of an entity (the stream proxy entities keep), checked
// and played into the proxy-graphics writer.
// Every other input is also loaded whole into a database (normal and recover read), which drives
// the DWG filer and the field input of every class the program has. Inputs with an old version
// string ("AC2.10" ... "AC1009"; the corpus seeds hold one of each) go through the old-format
// reader, alone and into a database through the DXF loader's record path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "db/core/OdGrDataSaver.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/objects/OdGrDataDrawer.h"
#include "gi/OdGiCommonDraw.h"
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFilePreR13.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "tests/support/EntityGeometryWalk.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

void walkRecord(const DwgFile& file, const DwgRawObject& object) {
  DwgBitReader reader = file.objectReader(object);
  try {
    reader.readObjectType();
    reader.readHandle();
    // Mixed forms to the end of the record, as an object reader would meet them.
    for (int i = 0; i < 64 && reader.bitsLeft() > 0; ++i) {
      switch (i % 8) {
        case 0:
          reader.readBitDouble();
          break;
        case 1:
          reader.readText();
          break;
        case 2:
          reader.readCmColor();
          break;
        case 3:
          reader.readEnColor();
          break;
        case 4:
          reader.readBitLongLong();
          break;
        case 5:
          reader.readExtrusion();
          break;
        case 6:
          reader.readBitDoubleWithDefault(1.0);
          break;
        default:
          reader.readHandle().absolute(object.handle);
          break;
      }
    }
  } catch (const OdError&) {
  }
}

void loadIntoDatabase(const std::uint8_t* data, std::size_t size, bool recover) {
  try {
    OdDbDatabasePtr db = kxsupport::host().newDatabase(false);
    OdDbAuditInfo audit;
    audit.setFixErrors(true);
    OdDbDwgLoader loader(db.get(), recover ? &audit : nullptr);
    loader.readBytes(std::vector<OdUInt8>(data, data + size));
    kxsupport::walkEntityGeometry(db.get());
  } catch (const OdError&) {
  }
}

void playProxyGraphics(const std::uint8_t* data, std::size_t size) {
  try {
    OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
    OdGrDataDrawer checker(data, size, db.get());
    (void)checker.check();
    // Played into the proxy-graphics writer, which records every call it receives.
    for (int version : {OdDb::vAC32, OdDb::vAC14}) {
      OdGrDataSaver recorder;
      OdDbSinkWorldDraw draw(recorder, kOdGiSaveWorldDrawForProxy);
      recorder.prepareForEntity(db.get(), version);
      OdGrDataDrawer player(data, size, db.get());
      player.play(&draw);
      (void)recorder.blob();
    }
  } catch (const OdError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 'G') {
    playProxyGraphics(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'Z') {
    std::vector<OdUInt8> out(1 << 16);
    try {
      dwgDecompressR2004(data + 1, size - 1, out.data(), out.size());
    } catch (const OdError&) {
    }
    return 0;
  }
  if (dwgIdentify(data, size).layout == DwgLayout::kPreR13) {
    for (bool recover : {false, true}) {
      try {
        DwgReadOptions options;
        options.recover = recover;
        const DwgPreR13Result read =
            dwgReadPreR13(std::vector<OdUInt8>(data, data + size), options);
        for (const OdDxfRecord& record : read.contents.entities) (void)record.type().toUtf8();
      } catch (const OdError&) {
      }
    }
  }
  for (bool recover : {false, true}) {
    try {
      DwgReadOptions options;
      options.recover = recover;
      const auto file = DwgFile::read(std::vector<OdUInt8>(data, data + size), options);
      int framed = 0;
      for (const DwgObjectLocation& location : file->objectMap()) {
        if (++framed > 20000) break;
        try {
          walkRecord(*file, file->frameObject(location));
        } catch (const OdError&) {
        }
      }
      for (const DwgClassRecord& cls : file->classes()) (void)cls.dxfName.toUtf8();
    } catch (const OdError&) {
    }
  }
  for (bool recover : {false, true}) loadIntoDatabase(data, size, recover);
  return 0;
}
