// Every R13–2018 DWG drawing of the corpus loads into a database, normally or in recover mode,
// without a crash or an escaping exception; how many objects each read skipped or read only in
// part, and which drawings need recover mode, equal the committed list data/dwg-read-counts.txt
// (regenerate it with KESTRIX_WRITE_EXPECTED=1; see ExpectedReadCounts.h). The older versions
// are refused by name, which the read path tests check.
// KX_DWG_ISSUES=1 prints every problem the reads met.
#include <cstdlib>
#include "DwgReadSupport.h"
#include "ExpectedReadCounts.h"
#include "tests/support/Corpus.h"

namespace {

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
    const auto bytes = fileBytes(kxtest::corpusDrawing(name));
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

TEST_F(DwgReadCorpus, EveryDrawingLoadsAndLeavesOutWhatTheListSays) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto files = dwgCorpusR13AndLater();
  ASSERT_EQ(files.size(), 122u);
  kxtest::ReadCountsByDrawing measured;
  for (const std::string& name : files) {
    const LoadOutcome outcome = load(name);
    if (!outcome.normal && !outcome.recovered) {
      ADD_FAILURE() << name << ": " << outcome.error;
      continue;
    }
    const auto& s = outcome.stats;
    measured[name] = {s.objectsSkipped, s.objectsPartlyRead, outcome.recovered};
    if (!getenv("KX_DWG_ISSUES")) continue;
    std::printf("%-40s v%d map %zu read %zu skipped %zu partly %zu issues %zu%s\n", name.c_str(),
                s.version, s.objectsInMap, s.objectsRead, s.objectsSkipped, s.objectsPartlyRead,
                s.issues.size(), outcome.recovered ? (" recover: " + outcome.error).c_str() : "");
    for (const auto& issue : s.issues)
      std::printf("    %s: %s\n", issue.where.c_str(), issue.what.c_str());
  }
  kxtest::checkReadCountsAgainstList("dwg-read-counts.txt", measured);
}
