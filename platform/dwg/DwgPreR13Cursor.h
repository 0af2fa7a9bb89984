// Bounded little-endian reads over one stretch of an old-format drawing file: every read past
// the stretch's end raises eEndOfFile naming what was being read.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "platform/dwg/DwgError.h"
#include "platform/kernel/OdTypes.h"

// Bounded little-endian reads over [pos, end) of the file.
class PreR13Cursor {
 public:
  PreR13Cursor(const std::vector<OdUInt8>& bytes, std::size_t pos, std::size_t end,
               std::string what)
      : m_bytes(bytes), m_pos(pos), m_end(std::min(end, bytes.size())), m_what(std::move(what)) {}

  std::size_t pos() const { return m_pos; }
  std::size_t left() const { return m_pos < m_end ? m_end - m_pos : 0; }
  void need(std::size_t n) const {
    if (left() < n) dwgThrowEnd("read past the end of " + m_what);
  }
  void skip(std::size_t n) {
    need(n);
    m_pos += n;
  }
  OdUInt8 rc() {
    need(1);
    return m_bytes[m_pos++];
  }
  OdUInt16 rs() {
    need(2);
    const OdUInt16 v = OdUInt16(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  OdUInt32 rl() {
    need(4);
    OdUInt32 v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_pos + std::size_t(i)];
    m_pos += 4;
    return v;
  }
  double rd() {
    need(8);
    double v = 0;
    std::memcpy(&v, m_bytes.data() + m_pos, 8);
    m_pos += 8;
    // A value no drawing holds (infinite, not a number) reads as 0.
    return std::isfinite(v) ? v : 0.0;
  }
  std::string_view raw(std::size_t n) {
    need(n);
    std::string_view v(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
    m_pos += n;
    return v;
  }
  // A fixed field of n bytes holding zero-terminated text.
  std::string_view fixedText(std::size_t n) {
    std::string_view v = raw(n);
    const std::size_t zero = v.find('\0');
    return zero == std::string_view::npos ? v : v.substr(0, zero);
  }
  const std::string& what() const { return m_what; }

 private:
  const std::vector<OdUInt8>& m_bytes;
  std::size_t m_pos;
  std::size_t m_end;
  std::string m_what;
};
