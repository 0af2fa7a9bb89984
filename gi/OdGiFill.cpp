/*
 * Compares, copies and serialises plain and patterned fills. The pattern versions handle their own
 * lines and flag and leave the deviation to the base class, so a saved pattern ends with a
 * complete plain fill, tag included. Saving and loading must keep the same field order, since the
 * bytes carry no field names.
 */
#include "gi/OdGiFill.h"
#include <cmath>
#include <cstring>
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiFill, OdRxObject, OdGiFill)
ODRX_CONS_DEFINE_MEMBERS(OdGiHatchPattern, OdGiFill, OdGiHatchPattern)

namespace {
// The first byte of each form; a loader accepts only its own tag, so the caller must already have
// an object of the right class.
constexpr OdUInt8 kFillTag = 0;
constexpr OdUInt8 kPatternTag = 1;

// The tolerance is absolute, whatever the size of the values. A NaN on either side compares as
// different, even with itself.
bool near(double a, double b) { return std::fabs(a - b) <= OdGeDefaultTol; }

template <class T>
void put(OdArray<OdUInt8>& bytes, T value) {
  OdUInt8 raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));  // the build is little-endian, as the byte form is
  for (OdUInt8 b : raw) bytes.append(b);
}

// Reads from a bounded span; a form that ends early is "Invalid input".
class Reader {
 public:
  // A null pointer counts as an empty span, so the first read throws instead of dereferencing it.
  Reader(const OdUInt8* bytes, size_t size) : m_bytes(bytes), m_size(bytes ? size : 0) {}
  template <class T>
  T get() {
    // The position moves only after this check passes, so it never exceeds the size and the
    // unsigned subtraction cannot wrap.
    if (m_size - m_pos < sizeof(T)) throw OdError(eInvalidInput);
    T value;
    // Copied rather than cast, because a double may start at any byte offset: in a plain fill it
    // follows the one-byte tag.
    std::memcpy(&value, m_bytes + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return value;
  }
  size_t position() const { return m_pos; }

 private:
  const OdUInt8* m_bytes;
  size_t m_size, m_pos = 0;
};
}  // namespace

bool OdGiFill::operator==(const OdGiFill& other) const {
  return other.isA() == isA() && near(other.m_deviation, m_deviation);
}

void OdGiFill::copyFrom(const OdRxObject* source) {
  // A patterned source is accepted too; a plain fill then takes only its deviation.
  OdSmartPtr<OdGiFill> fill = OdGiFill::cast(source);
  if (fill.isNull()) throw OdError(eNotApplicable);
  m_deviation = fill->m_deviation;
}

void OdGiFill::saveToBytes(OdArray<OdUInt8>& bytes) const {
  bytes.append(kFillTag);
  put(bytes, m_deviation);
}

size_t OdGiFill::loadFromBytes(const OdUInt8* bytes, size_t size) {
  Reader in(bytes, size);
  if (in.get<OdUInt8>() != kFillTag) throw OdError(eInvalidInput);
  m_deviation = in.get<double>();
  return in.position();
}

bool OdGiHatchPattern::operator==(const OdGiFill& other) const {
  // The class check comes first because the cast below relies on it.
  if (other.isA() != isA() || !near(other.deviation(), deviation())) return false;
  const auto& that = static_cast<const OdGiHatchPattern&>(other);
  if (that.m_flag != m_flag || that.m_lines.length() != m_lines.length()) return false;
  // Lines are compared in order and angles as raw numbers, so reordered lines or angles a full
  // turn apart count as different.
  for (unsigned i = 0; i < m_lines.length(); ++i) {
    const OdHatchPatternLine &a = m_lines[i], &b = that.m_lines[i];
    if (!near(a.angle, b.angle) || !near(a.baseX, b.baseX) || !near(a.baseY, b.baseY) ||
        !near(a.offsetX, b.offsetX) || !near(a.offsetY, b.offsetY) ||
        a.dashes.length() != b.dashes.length())
      return false;
    for (unsigned d = 0; d < a.dashes.length(); ++d)
      if (!near(a.dashes[d], b.dashes[d])) return false;
  }
  return true;
}

void OdGiHatchPattern::copyFrom(const OdRxObject* source) {
  OdSmartPtr<OdGiHatchPattern> pattern = OdGiHatchPattern::cast(source);
  if (pattern.isNull()) throw OdError(eNotApplicable);
  m_flag = pattern->m_flag;
  setPatternLines(pattern->m_lines);
  OdGiFill::copyFrom(source);
}

void OdGiHatchPattern::saveToBytes(OdArray<OdUInt8>& bytes) const {
  bytes.append(kPatternTag);
  put<OdInt32>(bytes, m_flag ? 1 : 0);
  put<OdInt32>(bytes, OdInt32(m_lines.length()));
  for (const OdHatchPatternLine& line : m_lines) {
    for (double v : {line.angle, line.baseX, line.baseY, line.offsetX, line.offsetY}) put(bytes, v);
    put<OdInt32>(bytes, OdInt32(line.dashes.length()));
    for (double dash : line.dashes) put(bytes, dash);
  }
  // A pattern with one line of two dashes takes 9 bytes of header, 44 + 16 for the line and 9
  // here, 78 in all.
  OdGiFill::saveToBytes(bytes);
}

size_t OdGiHatchPattern::loadFromBytes(const OdUInt8* bytes, size_t size) {
  Reader in(bytes, size);
  if (in.get<OdUInt8>() != kPatternTag) throw OdError(eInvalidInput);
  // Only exactly 1 reads as true; any other number gives false.
  const bool flag = in.get<OdInt32>() == 1;
  const OdInt32 count = in.get<OdInt32>();
  // Every line takes at least 44 bytes; a count the input cannot hold is refused before any
  // memory is set aside for it.
  if (count < 0 || size_t(count) > (size - in.position()) / 44) throw OdError(eInvalidInput);
  m_flag = flag;
  m_lines.resize(unsigned(count));
  for (OdHatchPatternLine& line : m_lines) {
    for (double* v : {&line.angle, &line.baseX, &line.baseY, &line.offsetX, &line.offsetY})
      *v = in.get<double>();
    const OdInt32 dashes = in.get<OdInt32>();
    // The same guard for 8-byte dashes: with 25 bytes left, at most 3 are accepted.
    if (dashes < 0 || size_t(dashes) > (size - in.position()) / 8) throw OdError(eInvalidInput);
    line.dashes.resize(unsigned(dashes));
    for (double& dash : line.dashes) dash = in.get<double>();
  }
  // The base reads its own tag from where the lines ended and answers only its own bytes, hence
  // the sum.
  return in.position() + OdGiFill::loadFromBytes(bytes + in.position(), size - in.position());
}
