// Every R13–2018 DWG drawing of the corpus loads into a database, normally or (for the short
// list below) in recover mode, without a crash or an escaping exception.
#include <cstdlib>
#include <map>
#include "DwgReadSupport.h"
#include "tests/support/Corpus.h"

namespace {

// Drawings that need recover mode, and why. Keep it short: each entry is a known gap.
const std::map<std::string, std::string> kNeedRecover = {};

struct LoadOutcome {
  bool normal = false;
  bool recovered = false;
  std::string error;
  OdDbDwgLoadStats stats;
};

}  // namespace

class DwgReadCorpus : public DwgReadTest {
 protected:
  LoadOutcome load(const std::string& name) {
    LoadOutcome outcome;
    const auto bytes = fileBytes(corpusPath(name));
    try {
      OdDbDatabasePtr db = emptyDatabase();
      OdDbDwgLoader loader(db.get());
      loader.readBytes(bytes, OdString(name));
      outcome.normal = true;
      outcome.stats = loader.stats();
      return outcome;
    } catch (const OdError& e) {
      outcome.error = e.what();
    }
    try {
      OdDbDatabasePtr db = emptyDatabase();
      DwgReadAudit audit;
      audit.setFixErrors(true);
      OdDbDwgLoader loader(db.get(), &audit);
      loader.readBytes(bytes, OdString(name));
      outcome.recovered = true;
      outcome.stats = loader.stats();
    } catch (const OdError& e) {
      outcome.error += std::string(" / recover: ") + e.what();
    }
    return outcome;
  }
};

TEST_F(DwgReadCorpus, EveryDrawingLoadsNormallyOrInRecoverMode) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto files = dwgCorpusR13AndLater();
  ASSERT_EQ(files.size(), 122u);
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const LoadOutcome outcome = load(name);
    const bool listed = kNeedRecover.count(name) != 0;
    if (listed) {
      EXPECT_FALSE(outcome.normal) << "listed as needing recover mode but loads normally";
      EXPECT_TRUE(outcome.recovered) << outcome.error;
    } else {
      EXPECT_TRUE(outcome.normal) << outcome.error;
    }
    const auto& s = outcome.stats;
    std::printf("%-40s v%d map %zu read %zu skipped %zu partly %zu issues %zu\n", name.c_str(), s.version,
                s.objectsInMap, s.objectsRead, s.objectsSkipped, s.objectsPartlyRead, s.issues.size());
    const std::size_t shown = getenv("KX_DWG_ISSUES") ? s.issues.size() : 3;
    for (std::size_t i = 0; i < s.issues.size() && i < shown; ++i)
      std::printf("    %s: %s\n", s.issues[i].where.c_str(), s.issues[i].what.c_str());
  }
}
