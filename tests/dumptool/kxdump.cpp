// kxdump: reads a drawing (normally, or in recover mode when that fails) and prints every object
// in handle order with the fields its class writes, then the table records and the blocks.
//   kxdump FILE            the dump
//   kxdump --dxf FILE      the database written back as DXF
//   kxdump --dxf --version AC1015 FILE
//                          the same, written as a DXF file of that version (AC1012 to AC1032)
//   kxdump --audit FILE    how the read went (recover lines included)
//   kxdump --again FILE    the dump of the database read back from its DXF (a round trip)
//   kxdump --xrefs FILE    the dump after the external references it inserts are loaded, as
//                          drawing it would load them (their merged records in the dump)
// A ".dwf", ".dwfx" or ".w2d" file is imported into a new database, as the program opens it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include "DbDump.h"
#include "db/symboltables/blocks/OdDbXrefLoad.h"
#include "dwfimport/DwfImporter.h"
#include "modeler/entities/ModelerModule.h"
#include "modeler/entities/OdModelerDatabaseModule.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFileModes.h"
#include "platform/kernel/OdRxSystemServices.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kxdump [--dxf [--version ACnnnn]|--audit|--again|--xrefs] FILE\n");
    return 2;
  }
  const std::string mode = argc > 2 ? argv[1] : "";
  const std::string path = argv[argc - 1];
  // The version of the DXF written: the current one unless a version word names another. The
  // versions before R13 have another layout of file, which the writer does not make.
  int dxfVersion = OdDb::kDHL_CURRENT;
  if (argc > 3) {
    const std::string option = argv[2];
    const std::string word = argc > 4 ? argv[3] : "";
    dxfVersion = odDxfVersionFromAcadVer(OdString::fromUtf8(word.c_str()));
    if (mode != "--dxf" || option != "--version" || argc != 5 || dxfVersion < OdDb::vAC12 ||
        odDxfAcadVerOfVersion(dxfVersion) != OdString::fromUtf8(word.c_str())) {
      std::fprintf(stderr,
                   "kxdump: --version takes a version word from AC1012 to AC1032 after --dxf\n");
      return 2;
    }
  }
  try {
    kxdump::Kernel kernel;
    // The modeler entities beside the database module, and the modeler their models load.
    static const OdStaticModuleEntry kModelerModules[] = {KX_MODELER_GEOMETRY_MODULE_ENTRY(),
                                                          ODRX_END_STATIC_MODULE_MAP()};
    odrxInitStaticModuleMap(kModelerModules);
    odModelerEntitiesInitClasses();
    struct ModelerClasses {
      ~ModelerClasses() {
        odrxUnloadModule(u"ModelerGeometry");
        odModelerEntitiesUninitClasses();
      }
    } modelerClasses;
    kxdump::ReadResult read;
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".dwf" || extension == ".dwfx" || extension == ".w2d") {
      read.db = kernel.host().newDatabase(true, 1);
      OdStaticRxObject<TD_DWF_IMPORT::DwfImporter> importer;
      importer.settings().Database = read.db;
      importer.settings().DwfPath = path;
      if (importer.import() != TD_DWF_IMPORT::kDwfImportOk) {
        std::fprintf(stderr, "kxdump: %s\n", importer.failure().c_str());
        return 1;
      }
    } else {
      read = kxdump::readFile(kernel, path);
    }
    if (mode == "--audit" || read.db.isNull()) {
      std::cout << (read.recovered ? "recover" : "normal") << "\n";
      if (!read.normalError.empty())
        std::cout << "normal read failed: " << read.normalError << "\n";
      if (!read.recoverError.empty()) std::cout << "recover failed: " << read.recoverError << "\n";
      for (const std::string& line : read.auditLines) std::cout << "audit: " << line << "\n";
      for (const std::string& line : kernel.host().m_warnings)
        std::cout << "warning: " << line << "\n";
      if (read.db.isNull()) return 1;
      return 0;
    }
    if (mode == "--again") {
      kxdump::ReadResult again = kxdump::readBytes(kernel, kxdump::writeDxf(read.db.get()));
      if (again.db.isNull()) {
        std::fprintf(stderr, "kxdump: the written DXF does not read back: %s\n",
                     again.recoverError.c_str());
        return 1;
      }
      if (again.recovered) std::cout << "read back in recover mode: " << again.normalError << "\n";
      std::cout << kxdump::dump(again.db.get());
      return 0;
    }
    if (mode == "--xrefs") {
      // Read again from the file itself: its references are found beside it.
      OdStreamBufPtr stream = odrxSystemServices()->createFile(
          OdString::fromUtf8(path.c_str()), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
      read.db = kernel.host().readDrawingStream(stream.get());
      odXrefLoadInserted(read.db.get());
      for (const std::string& line : kernel.host().m_warnings)
        std::fprintf(stderr, "kxdump: %s\n", line.c_str());
    }
    std::cout << (mode == "--dxf" ? kxdump::writeDxf(read.db.get(), dxfVersion)
                                  : kxdump::dump(read.db.get()));
    read.db.release();
  } catch (const OdError& e) {
    std::fprintf(stderr, "kxdump: %s\n", e.description().toUtf8().c_str());
    return 1;
  }
  return 0;
}
