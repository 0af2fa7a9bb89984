/*
 * Runs the reading of a DGN model in a second process and turns its answer back into lines and
 * texts. The same program plays both parts: a hook run at startup diverts a process started with
 * the internal switch into the helper, while the converter itself calls the reader, which starts
 * that process. The file goes over in one memory file and the answer comes back in another.
 * Nothing in the answer is believed until the parser has checked it, since the process that wrote
 * it handled a stranger's file.
 */
#include "app/DgnModelProcess.h"
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include "platform/kernel/OdHelperProcess.h"

namespace {

constexpr char kDgnModelHelperSwitch[] = "--kestrix-internal-dgn-model";
constexpr char kDgnAnswerMagic[4] = {'K', 'X', 'D', 'G'};
// The largest answer read back: every point, record and text byte at the bounds, each record as
// large as a text's head.
constexpr std::uint64_t kDgnLargestAnswer =
    4 + kDgnModelMaxLines * (8 + 36) + kDgnModelMaxPoints * 16 + kDgnModelMaxTextBytes;

// The helper's mode, entered as the program starts, before main (OdHelperProcess.h).
void enterDgnModelHelperMode(int argc, char** argv, char**) {
  // Skipping the program name and the switch makes the memory limit arguments[0]. _exit ends the
  // process here, so main never runs in a helper.
  if (odInHelperMode(argc, argv, kDgnModelHelperSwitch, 1)) ::_exit(runDgnModelHelper(argv + 2));
}
using DgnModelHelperModeEntry = void (*)(int, char**, char**);
// The loader calls each pointer in this section with main's arguments; "used" keeps a variable
// that nothing refers to.
[[gnu::used, gnu::section(".init_array")]] DgnModelHelperModeEntry dgnModelHelperModeEntry =
    enterDgnModelHelperMode;

template <typename T>
bool takeDgnAnswerValue(const std::string& bytes, std::size_t& at, T& value) {
  // `at` never passes the size, so the subtraction cannot wrap.
  if (bytes.size() - at < sizeof(T)) return false;
  // Copied because a value may lie unaligned: a text of odd length shifts everything after it.
  std::memcpy(&value, bytes.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

}  // namespace

// On false, the records parsed before the bad one stay in the model.
bool parseDgnModelAnswer(const std::string& bytes, DgnModel& model) {
  std::vector<DgnModelLine>& lines = model.lines;
  std::vector<DgnModelText>& texts = model.texts;
  lines.clear();
  texts.clear();
  if (bytes.size() < 4 || bytes.size() > kDgnLargestAnswer ||
      std::memcmp(bytes.data(), kDgnAnswerMagic, 4) != 0)
    return false;
  std::size_t at = 4;
  std::uint64_t points = 0, textBytes = 0;
  while (at < bytes.size()) {
    std::uint32_t colour = 0, count = 0;
    if (!takeDgnAnswerValue(bytes, at, colour) || !takeDgnAnswerValue(bytes, at, count) ||
        lines.size() + texts.size() >= kDgnModelMaxLines)
      return false;
    // The marker lies far above kDgnModelMaxPoints, so no acceptable point count can be mistaken
    // for it.
    if (count == kDgnTextRecord) {
      DgnModelText text;
      text.colour = colour;
      std::uint32_t length = 0;
      if (!takeDgnAnswerValue(bytes, at, text.origin.x) ||
          !takeDgnAnswerValue(bytes, at, text.origin.y) ||
          !takeDgnAnswerValue(bytes, at, text.height) ||
          !takeDgnAnswerValue(bytes, at, text.angle) || !takeDgnAnswerValue(bytes, at, length) ||
          length > kDgnTextMaxBytes || length > kDgnModelMaxTextBytes - textBytes ||
          bytes.size() - at < length || !std::isfinite(text.origin.x) ||
          !std::isfinite(text.origin.y) || !std::isfinite(text.height) ||
          !std::isfinite(text.angle))
        return false;
      text.text.assign(bytes, at, length);
      at += length;
      textBytes += length;
      texts.push_back(std::move(text));
      continue;
    }
    DgnModelLine line;
    line.colour = colour;
    // Checked before the resize, so a false count cannot cause a huge allocation: with 40 bytes
    // left, 40 / 16 = 2, and a count of 3 is refused.
    if (count == 0 || count > kDgnModelMaxPoints - points || (bytes.size() - at) / 16 < count)
      return false;
    points += count;
    line.points.resize(count);
    for (OdGePoint2d& p : line.points) {
      // The results can be ignored: the check above made sure that every point is there.
      takeDgnAnswerValue(bytes, at, p.x);
      takeDgnAnswerValue(bytes, at, p.y);
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    lines.push_back(std::move(line));
  }
  return true;
}

DgnModel readDgnModelInHelper(const std::string& dgn, long long memoryBytes) {
  DgnModel model;
  if (memoryBytes < kPdfPageLeastMemoryBytes) {
    model.outcome = DgnModelOutcome::kTooCostly;
    return model;
  }
  const OdOwnedDescriptor source = odMemoryFile("kestrix-dgn");
  const OdOwnedDescriptor answer = odMemoryFile("kestrix-dgn-model");
  if (source.get() < 0 || answer.get() < 0 || !odWriteAll(source.get(), dgn.data(), dgn.size()))
    return model;
  const OdHelperDescriptor descriptors[] = {{source.get(), 0}, {answer.get(), 1}};
  // Taken before the start, so starting the helper counts against the time too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPdfPageSeconds);
  OdHelperProcess helper("kestrix-dgn-model", kDgnModelHelperSwitch, {std::to_string(memoryBytes)},
                         descriptors);
  if (!helper.started()) return model;
  switch (helper.waitForEnd(deadline).end) {
    case OdHelperEnd::kDone:
      break;
    case OdHelperEnd::kTooCostly:
      model.outcome = DgnModelOutcome::kTooCostly;
      return model;
    default:
      return model;
  }
  struct stat written {};
  // An empty answer passes here and is refused by the parser for want of its first four bytes.
  if (::fstat(answer.get(), &written) != 0 || written.st_size < 0 ||
      std::uint64_t(written.st_size) > kDgnLargestAnswer)
    return model;
  // The answer and the lines made of it, each about its size (the claim is kept for the lines,
  // which cost about twice the answer's bytes of a short line): a model the budget has no room
  // for is too costly.
  if (!model.memory.grow(2 * std::uint64_t(written.st_size))) {
    model.outcome = DgnModelOutcome::kTooCostly;
    return model;
  }
  std::string bytes(std::size_t(written.st_size), '\0');
  if (!odReadAllAt(answer.get(), bytes.data(), bytes.size(), 0) ||
      !parseDgnModelAnswer(bytes, model))
    return model;
  // Set last, so every earlier failure leaves kFailed, even with some lines already filled in.
  model.outcome = DgnModelOutcome::kRead;
  return model;
}
