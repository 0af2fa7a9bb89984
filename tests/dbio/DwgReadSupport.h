// Support for the DWG reading tests: a started kernel with the drawing-database module, host
// services that keep their warnings, the corpus drawings by version, and a recover-mode audit
// report that keeps its lines.
#pragma once

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/io/OdDbDwgLoader.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/Corpus.h"

class DwgReadHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

class DwgReadAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString& name, const OdString& value, const OdString&,
                  const OdString&) override {
    lines.push_back(name.toUtf8() + ": " + value.toUtf8());
  }
  std::vector<std::string> lines;
};

class DwgReadTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // An empty database (no default content) bound to the host.
  OdDbDatabasePtr emptyDatabase();

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<DwgReadHost> m_host;
};

// The R13–2018 DWG files of the corpus (paths relative to the drawings folder, sorted).
std::vector<std::string> dwgCorpusR13AndLater();
// Those and the corpus DXF files after them: every drawing a database is read from.
std::vector<std::string> dwgR13AndLaterThenDxfCorpus();
// The older DWG files of the corpus.
std::vector<std::string> dwgCorpusPreR13();
std::vector<OdUInt8> fileBytes(const std::filesystem::path& path);
