// A kernel started for each test with the database module that registers the modeler entities
// and, unless a test asks for none, the modeler module "ModelerGeometry" in its static table.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "gi/OdGiContext.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/NotDrawnCounting.h"

class ModelerTestHost : public OdDbHostAppServices {
 public:
  void warning(const OdString& message) const override { warnings.push_back(message.toUtf8()); }
  mutable std::vector<std::string> warnings;
};

class ModelerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Reads a drawing of the corpus (path below its drawings folder); null when it is absent.
  OdDbDatabasePtr readCorpus(const std::string& relative);
  // A solid holding an empty model of the modeler module.
  static OdDb3dSolidPtr emptySolid();

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<ModelerTestHost> m_host;
};

std::vector<OdUInt8> modelerTestBytes(const std::string& text);
// The model written as SAT text of version 700, as a file keeps it.
std::vector<OdUInt8> modelerTestSatOf(ACIS::File& model);
// A 2 x 3 x 4 box's SAT text.
std::vector<OdUInt8> modelerTestBoxSat();

// A drawing context that counts the drawables told as not drawn.
using OmissionCountingContext = KxNotDrawnCounting<OdStaticRxObject<OdGiContext>>;

