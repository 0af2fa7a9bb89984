/*
 * Reads and writes laws, each an expression text followed by typed data items. LawDef takes the
 * text and the count, then calls readLawData for each item, which picks the class by name and lets
 * it read its own fields. Writing keeps the same order, with LawDef putting out an item's name
 * before the item writes its fields.
 */
#include "modeler/model/records/LawRecords.h"
#include <strings.h>
#include <cstdio>
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

void Transform_Law_Data::readFields(AUXStreamIn& in) {
  in.readTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
}

void Transform_Law_Data::writeFields(AUXStreamOut& out) {
  out.writeTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
}

void Curve_law_data::readFields(AUXStreamIn& in) {
  m_curve = curveDefinitionByName(file(), in);
  in.readDouble(m_start).readDouble(m_end);
}

void Curve_law_data::writeFields(AUXStreamOut& out) {
  // An item that was never read holds no curve, so there is no definition name to write.
  if (!m_curve) throw ABException(6);
  out.writeIdentifier(m_curve->definitionName(out.version()));
  m_curve->writeFields(out);
  out.writeDouble(m_start).writeDouble(m_end);
}

void Surface_law_data::readFields(AUXStreamIn& in) {
  m_surface = surfaceDefinitionByName(file(), in);
  in.readInterval(m_u).readInterval(m_v);
}

void Surface_law_data::writeFields(AUXStreamOut& out) {
  if (!m_surface) throw ABException(6);
  writeSurfaceDefinition(*m_surface, out);
  out.writeInterval(m_u).writeInterval(m_v);
}

std::unique_ptr<Law_Data> readLawData(File* file, AUXStreamIn& in) {
  std::string name;
  in.readCountedString(name);
  std::unique_ptr<Law_Data> data;
  // Letter case matters here, unlike in the test for the null law text.
  if (name == "TRANS")
    data = std::make_unique<Transform_Law_Data>(file);
  else if (name == "EDGE")
    data = std::make_unique<Curve_law_data>(file);
  else if (name == "SURF")
    data = std::make_unique<Surface_law_data>(file);
  else
    throw ABException(6);
  data->readFields(in);
  return data;
}

namespace {

bool lawIsNull(const std::string& text) { return strcasecmp(text.c_str(), "null_law") == 0; }

}  // namespace

void LawDef::readFields(AUXStreamIn& in) {
  // Cleared before the early return, so that a null law read over an older law leaves no items
  // behind.
  m_data.clear();
  in.readCountedString(m_text);
  if (lawIsNull(m_text)) return;
  std::int32_t count = 0;
  in.readInteger(count);
  bsCheckedCount(in, count);
  for (std::int32_t i = 0; i < count; ++i) m_data.push_back(readLawData(file(), in));
}

void LawDef::writeFields(AUXStreamOut& out) {
  out.writeCountedString(m_text).newLine();
  // Must be the same test as in readFields: the reader expects no count after a null law and would
  // take one for the data that follows.
  if (lawIsNull(m_text)) return;
  out.writeInteger(static_cast<std::int32_t>(m_data.size())).newLine();
  for (const auto& data : m_data) {
    out.writeCountedString(data->lawDataName(out.version()));
    data->writeFields(out);
    out.newLine();
  }
}

namespace {

void lawDecimalPoints(std::string& text) {
  for (char& c : text)
    if (c == ',') c = '.';
}

}  // namespace

void LawDef::setNumber(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%lg", value);
  m_text = buffer;
  lawDecimalPoints(m_text);
}

void LawDef::setVector(const OdGeVector3d& value) {
  char buffer[160];
  // Semicolons keep the separators apart from a locale's decimal commas: 1.5, 2 and 3 may print as
  // VEC(1,5;2;3), which becomes VEC(1.5;2;3) and then VEC(1.5,2,3).
  std::snprintf(buffer, sizeof buffer, "VEC(%lg;%lg;%lg)", value.x, value.y, value.z);
  m_text = buffer;
  lawDecimalPoints(m_text);
  for (char& c : m_text)
    if (c == ';') c = ',';
}

}  // namespace ACIS
