// Where the real drawings, fonts and plot styles the deeper tests read are found. They are never
// copied into the repository: one environment variable, KESTRIX_CORPUS, names their folder, and
// without it the folder beside the checkout (../shared/corpus) is used. A checkout without them
// still builds and passes; the tests that need them skip with one line that says why.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef KX_DEFAULT_CORPUS_DIR
#error "KX_DEFAULT_CORPUS_DIR is set by the build (cmake/Kestrix.cmake)"
#endif

namespace kxtest {

// Its real path when it is there: files the program opens through no link (fonts, underlays,
// pictures a drawing names) are handed their resolved paths, and a corpus reached through a
// link would fail those opens where the program itself would not.
inline std::filesystem::path corpusRoot() {
  const char* chosen = std::getenv("KESTRIX_CORPUS");
  const std::filesystem::path given(chosen && *chosen ? chosen : KX_DEFAULT_CORPUS_DIR);
  std::error_code failed;
  const std::filesystem::path real = std::filesystem::canonical(given, failed);
  return failed ? given : real;
}

// The drawings folder is what every corpus test reads; its presence stands for the corpus.
inline bool haveCorpus() {
  std::error_code ignored;
  return std::filesystem::is_directory(corpusRoot() / "drawings", ignored);
}

inline std::filesystem::path corpusDrawingsDir() { return corpusRoot() / "drawings"; }

// A drawing by its path below the drawings folder, e.g. "2018/Line.dwg".
inline std::filesystem::path corpusDrawing(const std::string& relative) {
  return corpusDrawingsDir() / relative;
}

// Any other corpus file by its path below the corpus root, e.g. "plotstyles/ctbtest.ctb".
inline std::filesystem::path corpusFile(const std::string& relative) {
  return corpusRoot() / relative;
}

inline std::string noCorpusMessage() {
  return "no corpus at " + corpusRoot().string() + " (set KESTRIX_CORPUS to its folder)";
}

}  // namespace kxtest

// For tests and fixtures' SetUp: skip, saying why, when the corpus is not there.
#define KX_SKIP_WITHOUT_CORPUS() \
  if (!::kxtest::haveCorpus()) GTEST_SKIP() << ::kxtest::noCorpusMessage()
