// Fuzzes the DWG file machinery: the version check, file headers, page and section maps,
// decompression, sections, classes, the object map and object framing, then a walk over each
// record's bits with the value forms. Every failure must come out as an OdError; anything else
// (a crash, a sanitizer report, another exception) is a finding.
// An input starting with 'Z' goes to the R2004 decompressor alone, with a small output cap; one
// starting with 'G' is the proxy graphics of an entity (the stream proxy entities keep), checked
// and played into the proxy-graphics writer; one starting with 'M' is a record's fields in the
// bit stream (the next byte picks the version, the one after the kind: a multileader context,
// the per-scale record of a multileader, leader or tolerance frame, a dimension's break data
// with its point references, a section plane, whose vertices are then asked for and written
// as DXF, or a dimension's associativity with its snap references), read as the loader reads
// them, texts and ids in the main stream.
// One starting with 'S' is a data-storage section (the records files after AC1024 keep beside
// their objects). One starting with 'T' is the fields of a table entity in the DWG form of 2008 and
// later (the embedded table content: rows, columns, cells, contents, formats), texts and ids
// inline, its second byte choosing the version; its seeds are written by this program when the
// variable KESTRIX_FUZZ_TABLE_SEEDS names a folder (fuzz/prepare-seeds does that). One starting
// with 'A' is the modeler-geometry fields of a 3D solid (its ACIS block, wires, material map,
// change GUID) in the bit stream of the version its second byte chooses, whose model is then read
// by the modeler and written back; its seeds are the corpus drawings' own solids, written by this
// program when KESTRIX_FUZZ_SOLID_SEEDS names a folder (read in place from KESTRIX_CORPUS).
// One starting with 'P' is a position marker's fields with its embedded label, in the version its
// second byte chooses, then measured, drawn for its extents and written as DXF; its seeds are
// written with the table seeds.
// One starting with 'V' is the fields of a detail or section view style, ray-tracing render
// settings, or a curve or point path, the next byte choosing the version (its remainder by 3) and
// the kind (its third, by 5), then written as DXF; its seeds too are written with the table seeds.
// An R2004-layout input is read on one thread and on four, which must give the same sections,
// failure and issues. Every other input is also loaded whole into a database (normal and recover
// read), which drives the DWG filer and the field input of every class the program has. Inputs
// with an old version string ("AC2.10" ... "AC1009"; the corpus seeds hold one of each) go through
// the old-format reader, alone and into a database through the DXF loader's record path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDimAssoc.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/core/entity/OdGrDataSaver.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/OdDbGeoPositionMarker.h"
#include "db/objects/render/OdDbMentalRayRenderSettings.h"
#include "db/objects/views/OdDbNamedPath.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/objects/proxies/OdGrDataDrawer.h"
#include "db/tableentity/OdDbTable.h"
#include "fuzz/ModelerFuzzSupport.h"
#include "gi/OdGiCommonDraw.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbRegion.h"
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgDataStorage.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgFilePreR13.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdUsableCores.h"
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

// Table records: the version of the second byte, the fields after it.
int tableFuzzVersion(std::uint8_t selector) {
  switch (selector % 3) {
    case 0:
      return OdDb::vAC24;
    case 1:
      return OdDb::vAC27;
    default:
      return OdDb::vAC32;
  }
}

// Every id a record names reads as the null id.
class FuzzNullIds : public DwgIdResolver {
 public:
  OdDbObjectId resolve(OdUInt64, OdDb::ReferenceType) override { return OdDbObjectId(); }
};

// A record's fields alone in one bit stream at `version`, texts inline, ids inline too when
// asked (else from the main stream's handle form), every id the null id.
class FuzzRecordFiler {
 public:
  FuzzRecordFiler(const std::uint8_t* data, std::size_t size, int version, const char* what,
                  OdDbDatabase* db, bool idsInline) {
    m_filer.setStreams(DwgBitReader(data, size, version, what), std::nullopt, std::nullopt);
    m_filer.setVersion(version);
    m_filer.setResolver(&m_ids);
    m_filer.setIdsInline(idsInline);
    m_filer.setDatabase(db);
  }
  OdDwgFileStream* get() { return &m_filer; }

 private:
  FuzzNullIds m_ids;
  OdStaticRxObject<OdDwgFileStream> m_filer;
};

// What `write` puts into a DWG writer at `version`, texts and ids inline, as the seeds hold it.
template <class Write>
std::vector<OdUInt8> inlineRecordBytes(int version, OdDbDatabase* db, Write&& write) {
  OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
  writer.setInline(true, true);
  writer.setDatabase(db);
  write(&writer);
  return writer.main().bytes();
}

// A seed file: the input's mode letter, the version selector, then the record's bytes.
void writeSeed(const std::string& path, char mode, std::uint8_t selector,
               const std::vector<OdUInt8>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.put(mode);
  out.put(char(selector));
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The seeds of one mode: `<folder>/<name>_<n>.bin`, each an object's fields at the version its
// selector chooses.
class ObjectSeeds {
 public:
  ObjectSeeds(const char* folder, const char* name, char mode, OdDbDatabase* db)
      : m_prefix(std::string(folder) + "/" + name + "_"), m_mode(mode), m_db(db) {}
  void operator()(const OdDbObject* object, std::uint8_t selector) {
    writeSeed(m_prefix + std::to_string(m_made++) + ".bin", m_mode, selector,
              inlineRecordBytes(tableFuzzVersion(selector), m_db,
                                [&](OdDbDwgFiler* writer) { object->writeDwgFields(writer); }));
  }

 private:
  std::string m_prefix;
  char m_mode;
  OdDbDatabase* m_db;
  int m_made = 0;
};

// An input of a selected record: the object `make` gives for the selector byte, its fields read
// at the selector's version (ids inline), handed to `use`, then written as DXF.
template <class Make, class Use>
void readSelectedRecord(const std::uint8_t* data, std::size_t size, const char* what, Make&& make,
                        Use&& use) {
  if (size < 1) return;
  const int version = tableFuzzVersion(data[0]);
  try {
    OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
    FuzzRecordFiler filer(data + 1, size - 1, version, what, db.get(), true);
    OdDbObjectPtr object = make(data[0]);
    if (object->readDwgFields(filer.get()) != eOk) return;
    use(object.get());
    auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, db.get());
    object->writeDxfFields(dxf.get());
  } catch (const OdError&) {
  }
}

void readRecordFields(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const int versions[] = {OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};
  const int version = versions[data[0] % 3];
  const int kind = data[1] % 7;
  try {
    kxsupport::host();
    FuzzRecordFiler filer(data + 2, size - 2, version, "record", nullptr, true);
    if (kind == 0) {
      OdMLeaderContext context;
      (void)context.readDwg(filer.get());
      return;
    }
    if (kind == 5) {
      OdDbSectionPtr section = OdDbSection::createObject();
      if (section->readDwgFields(filer.get()) != eOk) return;
      std::vector<OdGePoint3d> points;
      section->getVertices(points);
      (void)section->normal();
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version);
      section->writeDxfFields(dxf.get());
      return;
    }
    OdDbObjectPtr record;
    if (kind == 1) record = OdDbMLeaderContextRecord::createObject();
    if (kind == 2) record = OdDbLeaderContextRecord::createObject();
    if (kind == 3) record = OdDbFcfContextRecord::createObject();
    if (kind == 4) record = OdDbBreakData::createObject();
    if (kind == 6) record = OdDbDimAssoc::createObject();
    if (record.isNull()) return;
    if (record->readDwgFields(filer.get()) == eOk) {
      if (auto* filed = dynamic_cast<OdDbAnnotScaleObjectContextData*>(record.get()))
        (void)filed->makeMemoryRecord();
    }
  } catch (const OdError&) {
  }
}

void readTableRecord(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const int version = tableFuzzVersion(data[0]);
  try {
    OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
    FuzzRecordFiler filer(data + 1, size - 1, version, "table", db.get(), false);
    OdDbTablePtr table = OdDbTable::createObject();
    if (table->readDwgFields(filer.get()) != eOk) return;
    // What the program does with a read table: lay it out and break it into pieces.
    (void)table->breakPieces();
    OdGeExtents3d extents;
    (void)table->geometricExtents(extents);
  } catch (const OdError&) {
  }
}

void writeMarkerSeeds(const char* folder, OdDbDatabase* db);
void writeStyleSeeds(const char* folder, OdDbDatabase* db);

// The seeds of the table records: small tables written by the table's own writer.
void writeTableSeeds(const char* folder) {
  OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
  ObjectSeeds emit(folder, "table", 'T', db.get());
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4, 3);
  for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, 2.0 + c);
  for (OdUInt32 r = 0; r < 4; ++r) table->setRowHeight(r, 1.0);
  table->mergeCells(0, 0, 0, 2);
  table->setTextString(0, 0, u"Title");
  table->setTextString(1, 0, u"Name");
  OdValue number(1234.5);
  table->setValue(2, 1, number);
  OdValue date;
  date.setDate(1700000000);
  table->setValue(3, 2, date);
  table->mergeCells(2, 3, 0, 0);
  for (std::uint8_t selector = 0; selector < 3; ++selector) emit(table.get(), selector);
  OdDbTableBreakData breaks;
  breaks.options = OdDbTable::kBreakEnabled | OdDbTable::kBreakRepeatTopLabels;
  breaks.heights.push_back({OdGePoint3d(), 2.5, 2});
  table->setBreakData(breaks);
  emit(table.get(), 2);
  writeMarkerSeeds(folder, db.get());
  writeStyleSeeds(folder, db.get());
}

// The objects of the 'V' inputs, by the kind of the selector.
OdDbObjectPtr styleFuzzObject(std::uint8_t selector) {
  switch ((selector / 3) % 5) {
    case 0:
      return OdDbDetailViewStyle::createObject();
    case 1:
      return OdDbSectionViewStyle::createObject();
    case 2:
      return OdDbMentalRayRenderSettings::createObject();
    case 3:
      return OdDbCurvePath::createObject();
    default:
      return OdDbPointPath::createObject();
  }
}

void readStyleRecord(const std::uint8_t* data, std::size_t size) {
  readSelectedRecord(data, size, "style", styleFuzzObject, [](OdDbObject*) {});
}

// Each kind at every version with the drawing's defaults, and the styles once more metric.
void writeStyleSeeds(const char* folder, OdDbDatabase* db) {
  ObjectSeeds emit(folder, "style", 'V', db);
  OdDbDatabasePtr metric = kxsupport::host().newDatabase(true, 1);
  for (std::uint8_t selector = 0; selector < 15; ++selector) {
    OdDbObjectPtr object = styleFuzzObject(selector);
    if (auto* style = dynamic_cast<OdDbModelDocViewStyle*>(object.get()))
      style->setDatabaseDefaults(selector % 2 ? metric.get() : db);
    emit(object.get(), selector);
  }
}

void readPositionMarker(const std::uint8_t* data, std::size_t size) {
  readSelectedRecord(
      data, size, "marker",
      [](std::uint8_t) -> OdDbObjectPtr { return OdDbGeoPositionMarker::createObject(); },
      [](OdDbObject* marker) {
        OdGeExtents3d extents;
        (void)OdDbGeoPositionMarker::cast(marker)->geometricExtents(extents);
      });
}

// The marker seeds: one plain, one with a framed two-line label.
void writeMarkerSeeds(const char* folder, OdDbDatabase* db) {
  ObjectSeeds emit(folder, "marker", 'P', db);
  OdDbGeoPositionMarkerPtr marker = OdDbGeoPositionMarker::createObject();
  emit(marker.get(), 2);
  OdDbMTextPtr label = OdDbMText::createObject();
  label->applyDatabaseCurrentProperties(db);
  label->setLocation(OdGePoint3d(10, 0, 0));
  label->setContents(u"Tower\\Pone");
  marker->setMText(label.get());
  marker->setEnableFrameText(true);
  for (std::uint8_t selector = 0; selector < 3; ++selector) emit(marker.get(), selector);
}

// The versions the solid mode chooses from: 2000 (SAT text), 2004, 2007 and 2010 (SAB counted
// by its end record), 2013 and 2018 (the model in the data storage).
int solidFuzzVersion(std::uint8_t selector) {
  const int versions[] = {OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC27, OdDb::vAC32};
  return versions[selector % 6];
}

void readSolidFields(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  kxfuzz::startModeler();
  const int version = solidFuzzVersion(data[0]);
  try {
    OdDbDatabasePtr db = kxsupport::host().newDatabase(true);
    FuzzRecordFiler filer(data + 1, size - 1, version, "solid", db.get(), false);
    OdDb3dSolidImpl solid;
    solid.readDwgModelerFields(filer.get());
    // What the program does with a read model: writes it back unchanged, reads it with the
    // modeler, and writes what the modeler holds.
    std::vector<OdUInt8> bytes;
    solid.modelerBytes(0, bytes);
    (void)solid.modeler()->classifyBody();
    solid.modelerBytes(0, bytes);
    (void)inlineRecordBytes(version, db.get(),
                            [&](OdDbDwgFiler* writer) { solid.writeDwgModelerFields(writer); });
  } catch (const OdError&) {
  }
}

// The solids, regions and bodies of the corpus drawings, each as its modeler fields at its
// drawing's version (newer drawings' models written inline, as files before 2013 hold them).
void writeSolidSeeds(const char* folder) {
  kxfuzz::startModeler();
  const char* corpus = std::getenv("KESTRIX_CORPUS");
  if (!corpus) return;
  const struct {
    const char* drawing;
    std::uint8_t selector;
  } drawings[] = {{"2000/TS1.dwg", 0}, {"2000/Cone.dwg", 0}, {"2004/Surface.dwg", 1},
                  {"2007/ATMOS-DC22S.dwg", 2}, {"2018/TS1.dxf", 3}};
  int made = 0;
  for (const auto& d : drawings) {
    try {
      std::ifstream in(std::string(corpus) + "/drawings/" + d.drawing, std::ios::binary);
      const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
      auto stream = OdMemoryStream::createNew();
      stream->putBytes(file.data(), OdUInt32(file.size()));
      stream->rewind();
      OdDbDatabasePtr db = kxsupport::host().readDrawingStream(stream.get());
      for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
        OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
        if (object.isNull() || !(object->isKindOf(OdDb3dSolid::desc()) ||
                                 object->isKindOf(OdDbRegion::desc()) ||
                                 object->isKindOf(OdDbBody::desc())))
          continue;
        auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(object.get()));
        writeSeed(
            std::string(folder) + "/solid_" + std::to_string(made++) + ".bin", 'A', d.selector,
            inlineRecordBytes(solidFuzzVersion(d.selector), db.get(),
                              [&](OdDbDwgFiler* writer) { impl->writeDwgModelerFields(writer); }));
      }
    } catch (const OdError&) {
    }
  }
}

// The sections a read gives, or its failure, and the issues a recovering read records: a large
// section's pages are put on several threads, and must come out as on one.
std::string pagesReadOutcome(const std::uint8_t* data, std::size_t size, bool recover,
                             unsigned threads) {
  const OdWorkThreadLimit limit(threads);
  std::string outcome;
  try {
    DwgReadOptions options;
    options.recover = recover;
    const auto file = DwgFile::read(std::vector<OdUInt8>(data, data + size), options);
    for (const DwgSection& section : file->sections())
      outcome += section.name + " " + std::string(section.data.begin(), section.data.end()) + "\n";
    for (const DwgIssue& issue : file->issues()) outcome += issue.where + ": " + issue.what + "\n";
  } catch (const OdError& e) {
    outcome = std::string("failed: ") + e.what();
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KESTRIX_FUZZ_SOLID_SEEDS")) {
    writeSolidSeeds(folder);
    std::exit(0);
  }
  // Whole drawings read their solids as themselves.
  kxfuzz::startModeler();
  if (const char* folder = std::getenv("KESTRIX_FUZZ_TABLE_SEEDS")) {
    writeTableSeeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 'M') {
    readRecordFields(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'A') {
    readSolidFields(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'P') {
    readPositionMarker(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'V') {
    readStyleRecord(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'T') {
    readTableRecord(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'G') {
    playProxyGraphics(data + 1, size - 1);
    return 0;
  }
  if (size > 0 && data[0] == 'S') {
    // The data-storage section alone: every record it gives must lie inside it.
    const std::vector<OdUInt8> section(data + 1, data + size);
    for (const DwgDataStorageRecord& record : dwgReadDataStorage(section))
      if (record.offset > section.size() || record.size > section.size() - record.offset)
        std::abort();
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
  if (dwgIdentify(data, size).layout == DwgLayout::kR2004)
    for (bool recover : {false, true})
      if (pagesReadOutcome(data, size, recover, 1) != pagesReadOutcome(data, size, recover, 4))
        std::abort();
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
