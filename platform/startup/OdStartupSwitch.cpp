#include "platform/startup/OdStartupSwitch.h"
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kEveryPiece = kOdKeptFontAnswers | kOdHugePages | kOdLazyLibraries | kOdQuickExit;

int pieceNamed(std::string_view name) {
  if (name == "kept-font-answers") return kOdKeptFontAnswers;
  if (name == "huge-pages") return kOdHugePages;
  if (name == "lazy-libraries") return kOdLazyLibraries;
  if (name == "quick-exit") return kOdQuickExit;
  return 0;
}

}  // namespace

extern "C" int odStartupPiecesOffBy(const char* value) {
  if (value == nullptr) return 0;
  const std::string_view text(value);
  if (text.empty() || text == "0") return 0;
  int off = 0;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    const int piece = pieceNamed(text.substr(from, comma == text.npos ? text.npos : comma - from));
    // A word that names no piece ("1", a misspelt name) turns every piece off: a plain start is
    // never less plain than asked for.
    if (piece == 0) return kEveryPiece;
    off |= piece;
    if (comma == text.npos) return off;
    from = comma + 1;
  }
}

extern "C" int odStartupPieceOn(enum OdStartupPiece piece) {
  // Before main as well (the general heap's option): getenv needs nothing made.
  static const int off = odStartupPiecesOffBy(std::getenv("KESTRIX_PLAIN_START"));
  return (off & piece) == 0 ? 1 : 0;
}
