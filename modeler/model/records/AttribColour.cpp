/*
 * Moves the colour, material, mapper and spline-data attributes between their members and a record
 * stream. Each reader lets its parent read first and then takes its own fields in the order the
 * matching writer puts them out, so the two must change together. Single integers travel as signed
 * 32-bit values, and wider or unsigned members are cast or split around that.
 */
#include "modeler/model/records/AttribColour.h"

namespace ACIS {

void Adesk_attached_color::readFields(AUXStreamIn& in) {
  Adesk::readFields(in);
  std::int32_t value = 0;
  in.readInteger(value);
  // Keeps the low 16 bits only: a value of 65543 is stored as 7.
  m_index = std::uint16_t(value);
}

void Adesk_attached_color::writeFields(AUXStreamOut& out) {
  Adesk::writeFields(out);
  out.writeInteger(std::int32_t(m_index));
}

void Adesk_attached_truecolor::readFields(AUXStreamIn& in) {
  Adesk::readFields(in);
  std::int32_t value = 0;
  in.readInteger(value);
  // All 32 bits survive the sign change: -1 is held as 4294967295 and goes out as -1 again.
  m_color = std::uint32_t(value);
}

void Adesk_attached_truecolor::writeFields(AUXStreamOut& out) {
  Adesk::writeFields(out);
  out.writeInteger(std::int32_t(m_color));
}

void Adesk_material::readFields(AUXStreamIn& in) {
  Adesk::readFields(in);
  std::int32_t low = 0, high = 0;
  in.readInteger(low).readInteger(high);
  // Each half passes through an unsigned 32-bit type to stop sign extension. Low -1 with high 1
  // gives 0x1FFFFFFFF; widening low directly would set every upper bit and lose high.
  m_material = (std::uint64_t(std::uint32_t(high)) << 32) | std::uint32_t(low);
}

void Adesk_material::writeFields(AUXStreamOut& out) {
  Adesk::writeFields(out);
  out.writeInteger(std::int32_t(std::uint32_t(m_material)))
      .writeInteger(std::int32_t(std::uint32_t(m_material >> 32)));
}

void Adesk_MaterialMapper::readFields(AUXStreamIn& in) {
  Adesk::readFields(in);
  in.readInteger(m_codes[0]).readInteger(m_codes[1]).readInteger(m_codes[2]);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) in.readDouble(m_matrix(row, column));
}

void Adesk_MaterialMapper::writeFields(AUXStreamOut& out) {
  Adesk::writeFields(out);
  out.writeInteger(m_codes[0]).writeInteger(m_codes[1]).writeInteger(m_codes[2]);
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) out.writeDouble(m_matrix(row, column));
}

void Adesk_spline_data::readFields(AUXStreamIn& in) {
  Adesk::readFields(in);
  // Without this a second read would append to the earlier points.
  m_points.clear();
  std::int32_t count = 0;
  in.readInteger(count);
  // Every point takes bytes of the data: a count beyond them fails at the end of the data
  // before the list grows past it.
  for (std::int32_t i = 0; i < count; ++i) {
    OdGeVector3d point;
    in.readVector(point);
    m_points.emplace_back(point.x, point.y, point.z);
  }
  in.readVector(m_first).readVector(m_second).readDouble(m_real);
}

void Adesk_spline_data::writeFields(AUXStreamOut& out) {
  Adesk::writeFields(out);
  out.writeInteger(std::int32_t(m_points.size()));
  for (const OdGePoint3d& point : m_points) out.writePosition(point);
  out.writeVector(m_first).writeVector(m_second).writeDouble(m_real);
}

void AttribST_attached_rgb_color::readFields(AUXStreamIn& in) {
  AttribST::readFields(in);
  in.readVector(m_rgb);
}

void AttribST_attached_rgb_color::writeFields(AUXStreamOut& out) {
  AttribST::writeFields(out);
  // Opened after the parent's fields, so those stay outside the literal section.
  if (out.binary()) out.beginLiteral();  // closed by the record end
  out.writeVector(m_rgb);
}

void AttribST_attached_rgb_color::setRgbFromPacked(std::int32_t packed) {
  // Masking after the shift drops the bits above 23 and any copied sign bits. 0xFF8000 gives red
  // 1.0, green 128/255 (about 0.502) and blue 0.
  m_rgb.set(double((packed >> 16) & 255) / 255.0, double((packed >> 8) & 255) / 255.0,
            double(packed & 255) / 255.0);
}

void AttribTSL_attached_colour::readFields(AUXStreamIn& in) {
  AttribTSL::readFields(in);
  in.readInteger(m_colour);
}

void AttribTSL_attached_colour::writeFields(AUXStreamOut& out) {
  AttribTSL::writeFields(out);
  out.writeInteger(m_colour);
}

}  // namespace ACIS
