// The least a DXF reader must do to an ASCII file, as a whole process: read the file and split it
// into group code / value pairs, the code parsed and each number of the pair parsed by the kind
// its code gives (reals, whole numbers, hexadecimal handles; texts left as they lie). One thread,
// plain C++, nothing of the program linked, so that its time is a floor the program's own
// conversion of the same file is measured against (bench_program's
// `OrdinaryMillionLinesAgainstFloor`).
//
//     build-bench/bench/dxf_token_floor drawing.dxf
//
// It prints the number of pairs and a sum of the numbers read (so that no parse is left out by
// the compiler); exit status 1 when the file cannot be read or a pair is malformed.
#include <fcntl.h>
#include <unistd.h>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

enum class ValueKind { kText, kReal, kWhole, kHandle };

// The kind of a group's value, by the ranges of group codes.
ValueKind kindOf(int code) {
  if (code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399) ||
      code == 480 || code == 481 || code == 1005)
    return ValueKind::kHandle;
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
      (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059))
    return ValueKind::kReal;
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 299) ||
      (code >= 370 && code <= 389) || (code >= 400 && code <= 409) ||
      (code >= 420 && code <= 429) || (code >= 440 && code <= 459) ||
      (code >= 1060 && code <= 1071))
    return ValueKind::kWhole;
  return ValueKind::kText;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

struct Totals {
  std::uint64_t pairs = 0;
  double reals = 0.0;
  std::uint64_t wholes = 0;
  std::uint64_t handles = 0;
  std::uint64_t textBytes = 0;
};

// One pair's value parsed by its code's kind; false when it is malformed.
bool takeValue(int code, std::string_view line, Totals& totals) {
  switch (kindOf(code)) {
    case ValueKind::kText:
      totals.textBytes += line.size();
      return true;
    case ValueKind::kReal: {
      const std::string_view text = trimmed(line);
      double value = 0.0;
      const char* first = text.data();
      if (!text.empty() && *first == '+') ++first;
      const auto result = std::from_chars(first, text.data() + text.size(), value);
      totals.reals += value;
      return result.ec == std::errc();
    }
    case ValueKind::kWhole: {
      const std::string_view text = trimmed(line);
      long long value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
      totals.wholes += static_cast<std::uint64_t>(value);
      return result.ec == std::errc();
    }
    case ValueKind::kHandle: {
      const std::string_view text = trimmed(line);
      std::uint64_t value = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
      totals.handles += value;
      return result.ec == std::errc();
    }
  }
  return false;
}

// The file read in blocks: each block's whole pairs taken, the bytes of a pair cut by the block's
// end carried to the front of the next.
bool tokenize(int file, Totals& totals) {
  constexpr std::size_t kBlock = 1 << 20;
  std::vector<char> buffer(2 * kBlock);
  std::size_t held = 0;
  bool atEnd = false;
  while (!atEnd) {
    if (buffer.size() - held < kBlock) buffer.resize(held + kBlock);
    const ssize_t got = ::read(file, buffer.data() + held, kBlock);
    if (got < 0) return false;
    atEnd = got == 0;
    held += static_cast<std::size_t>(got);
    const char* cursor = buffer.data();
    const char* const end = buffer.data() + held;
    for (;;) {
      const char* codeEnd =
          static_cast<const char*>(std::memchr(cursor, '\n', std::size_t(end - cursor)));
      if (codeEnd == nullptr) break;
      const char* valueEnd =
          static_cast<const char*>(std::memchr(codeEnd + 1, '\n', std::size_t(end - codeEnd - 1)));
      // The last value of the file may end without its line feed.
      if (valueEnd == nullptr && !(atEnd && codeEnd + 1 < end)) break;
      if (valueEnd == nullptr) valueEnd = end;
      const std::string_view codeText = trimmed({cursor, std::size_t(codeEnd - cursor)});
      int code = 0;
      const auto parsed = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
      if (parsed.ec != std::errc() || parsed.ptr != codeText.data() + codeText.size()) return false;
      if (!takeValue(code, {codeEnd + 1, std::size_t(valueEnd - codeEnd - 1)}, totals))
        return false;
      ++totals.pairs;
      cursor = valueEnd == end ? end : valueEnd + 1;
    }
    held = std::size_t(end - cursor);
    std::memmove(buffer.data(), cursor, held);
  }
  return held == 0 || trimmed({buffer.data(), held}).empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s drawing.dxf\n", argv[0]);
    return 1;
  }
  const int file = ::open(argv[1], O_RDONLY);
  if (file < 0) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  Totals totals;
  const bool ok = tokenize(file, totals);
  ::close(file);
  if (!ok) {
    std::fprintf(stderr, "%s: not a readable ASCII DXF after %llu pairs\n", argv[1],
                 static_cast<unsigned long long>(totals.pairs));
    return 1;
  }
  std::printf("%llu pairs, %llu text bytes, sums %.17g %llu %llu\n",
              static_cast<unsigned long long>(totals.pairs),
              static_cast<unsigned long long>(totals.textBytes), totals.reals,
              static_cast<unsigned long long>(totals.wholes),
              static_cast<unsigned long long>(totals.handles));
  return 0;
}
