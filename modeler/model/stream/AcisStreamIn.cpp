// What the input streams of both encodings share.
#include "modeler/model/stream/AcisStreamIn.h"
#include <array>
#include "modeler/model/stream/AcisException.h"

namespace ACIS {

namespace {

// The strings of the last few different headers read on this thread, which a model read next
// shares when its strings are one of them: a drawing's solids mostly come from one or two
// writers, often in one sitting.
std::shared_ptr<const AcisHeaderTexts> sharedHeaderTexts(AcisHeaderTexts&& texts) {
  // One ring for each thread, so no lock is needed. The strings are const because several headers
  // may hold them at once.
  thread_local std::array<std::shared_ptr<const AcisHeaderTexts>, 4> recent;
  thread_local std::size_t oldest = 0;
  for (const auto& seen : recent)
    if (seen && *seen == texts) return seen;
  // Slots are replaced in the order they were filled, and a match does not renew one: after four
  // different headers a fifth takes the first slot. Headers that hold the replaced strings keep
  // them alive.
  auto& made = recent[oldest];
  oldest = (oldest + 1) % recent.size();
  made = std::make_shared<const AcisHeaderTexts>(std::move(texts));
  return made;
}

}  // namespace

// The flag is lowered on both ways out; left up after a throw, it would still be in force for a
// later read.
AUXStreamIn& AUXStreamIn::readSubtypeRestAsTokens(KeptTokens& tokens) {
  m_stopAtSubtypeClose = true;
  try {
    readRestAsTokens(tokens);
  } catch (...) {
    m_stopAtSubtypeClose = false;
    throw;
  }
  m_stopAtSubtypeClose = false;
  return *this;
}

// Before version 106 an interval is two bare numbers. From 106 on a flag precedes each bound, and
// the number is there only when the flag is true: in text, "F 0 I" is bounded below at 0 and open
// above.
AUXStreamIn& AUXStreamIn::readInterval(OdGeInterval& interval) {
  if (m_version < 106) {
    double lower = 0.0, upper = 0.0;
    readDouble(lower).readDouble(upper);
    interval.set(lower, upper);
    return *this;
  }
  AUXLogicalFiniteInterval lowerBounded, upperBounded;
  double lower = 0.0, upper = 0.0;
  readLogical(lowerBounded);
  if (lowerBounded) readDouble(lower);
  readLogical(upperBounded);
  if (upperBounded) readDouble(upper);
  if (lowerBounded && upperBounded)
    interval.set(lower, upper);
  else if (lowerBounded)
    interval.set(true, lower);
  else if (upperBounded)
    interval.set(false, upper);
  else
    interval.set();
  return *this;
}

// The looks at the stream are tied to their places between the reads, so the order must stay.
// lineBlanks only has bits cleared here, so the caller sets them beforehand: 7 becomes 5 with no
// blank after the strings, 3 with none after the three reals.
AUXStreamIn& AUXStreamIn::readHeaderStrings(AcisHeader& header) {
  header.stringsMarked = markFollows();
  AcisHeaderTexts texts;
  readCountedString(texts.product)
      .readCountedString(texts.acisVersion)
      .readCountedString(texts.date);
  header.texts = sharedHeaderTexts(std::move(texts));
  if (!blankFollows()) header.lineBlanks &= std::uint8_t(~2u);
  header.realDigits = realDigitsAhead();
  readDouble(header.units)
      .readDouble(header.absoluteResolution)
      .readDouble(header.normalResolution);
  if (!blankFollows()) header.lineBlanks &= std::uint8_t(~4u);
  return *this;
}

// The stream holds twelve numbers, three for each column; the last three are the translation. The
// bottom row is not stored and stays 0 0 0 1 from setToIdentity.
AUXStreamIn& AUXStreamIn::readMatrix(OdGeMatrix3d& matrix) {
  OdGeVector3d axes[4];
  for (auto& axis : axes) readVector(axis);
  matrix.setToIdentity();
  for (int column = 0; column < 4; ++column) {
    matrix(0, column) = axes[column].x;
    matrix(1, column) = axes[column].y;
    matrix(2, column) = axes[column].z;
  }
  return *this;
}

// The scale is handed back beside the matrix and not multiplied into it.
AUXStreamIn& AUXStreamIn::readTransform(OdGeMatrix3d& matrix, double& scale,
                                        AUXLogicalRotate& rotate, AUXLogicalReflect& reflect,
                                        AUXLogicalShear& shear) {
  readMatrix(matrix).readDouble(scale);
  return readLogical(rotate).readLogical(reflect).readLogical(shear);
}

// The depth is tested before the token is read and raised after it, so a throw from either leaves
// the count unchanged.
AUXStreamIn& AUXStreamIn::openSubtype() {
  if (m_subtypeDepth >= kMaxSubtypeDepth) throw ABException(2);
  openSubtypeToken();
  ++m_subtypeDepth;
  return *this;
}

AUXStreamIn& AUXStreamIn::closeSubtype() {
  closeSubtypeToken();
  // A close with no counted open leaves the depth at 0.
  if (m_subtypeDepth > 0) --m_subtypeDepth;
  return *this;
}

}  // namespace ACIS
