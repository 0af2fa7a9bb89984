/*
 * Reads and writes shaders, the render entities that own them and the render attribute. A table of
 * shader kinds drives the shader code: the constructor looks up the kind by name and sizes the
 * values from it, and reading and writing then walk the same parameter list. Render entities
 * handle their common integer first and then pass to readShader and writeShader for each shader
 * they hold. The attribute carries references and an optional transform instead of shaders.
 */
#include "modeler/model/records/RenderRecords.h"
#include <strings.h>

namespace ACIS {

namespace {

// The position of a parameter in the list is also its index in a shader's m_values and its place
// in the written order.
struct ShaderKind {
  const char* name;
  std::vector<ShaderParameter> parameters;
};

// Shaders keep pointers to the parameter lists in this table, so it has to outlive them and must
// not change once built.
const std::vector<ShaderKind>& shaderKinds() {
  static const std::vector<ShaderKind> kinds = {
      {"none", {}},
      {"chrome", {{"base color", -4}, {"vector", -5}, {"mix", -2}}},
      {"chrome 2D",
       {{"ambient factor", -2},
        {"diffuse factor", -2},
        {"specular factor", -2},
        {"chrome factor", -2},
        {"roughness", -2}}},
      {"plain", {{"color", -4}}},
      {"distant",
       {{"intensity", -2},
        {"color", -4},
        {"location", -5},
        {"to", -5},
        {"shadows", -6},
        {"shadow resolution", -1},
        {"shadow quality", -1},
        {"shadow softness", -2}}},
      {"mirror",
       {{"ambient factor", -2},
        {"diffuse factor", -2},
        {"specular factor", -2},
        {"mirror factor", -2},
        {"roughness", -2}}},
      {"phong",
       {{"ambient factor", -2},
        {"diffuse factor", -2},
        {"specular factor", -2},
        {"exponent", -2},
        {"specular color", -4}}},
      {"wrapped checker", {{"size", -2}, {"odd color", -4}, {"even color", -4}}},
      {"marble",
       {{"scale", -2},
        {"detail", -1},
        {"ground color", -4},
        {"vein color", -4},
        {"vein contrast", -2},
        {"grain", -2},
        {"grain scale", -2}}},
      {"simple wood",
       {{"scale", -2},
        {"light wood color", -4},
        {"dark wood color", -4},
        {"point on axis", -5},
        {"axis direction", -5},
        {"noise", -2}}},
  };
  return kinds;
}

// Colours and points or directions take three numbers, the other codes one.
std::size_t valueCount(int code) { return code == -4 || code == -5 ? 3 : 1; }
// Decides how a value is stored in the stream; in memory all values are doubles.
bool isInteger(int code) { return code == -1 || code == -6; }

}  // namespace

Shader::Shader(File* file, const std::string& name) : BASE_OBJECT(file), m_name(name) {
  for (const ShaderKind& kind : shaderKinds())
    if (name == kind.name) m_parameters = &kind.parameters;
  // Past this check m_parameters is never null, which the other methods rely on without testing
  // it.
  if (!m_parameters) throw ABException(6);
  // One inner list for each parameter: "plain" gets a single list of three zeros, "none" gets no
  // lists at all.
  for (const ShaderParameter& parameter : *m_parameters)
    m_values.emplace_back(valueCount(parameter.code), 0.0);
}

void Shader::readValues(AUXStreamIn& in, std::size_t index) {
  // The code comes from the table, not from the stream, so the number of values read always fits
  // the list made by the constructor.
  const int code = (*m_parameters)[index].code;
  for (double& value : m_values[index]) {
    if (isInteger(code)) {
      std::int32_t number = 0;
      in.readInteger(number);
      // A double holds every 32-bit integer exactly, so the cast back in writeFields returns the
      // same number.
      value = number;
    } else {
      in.readDouble(value);
    }
  }
}

void Shader::readFields(AUXStreamIn& in) {
  for (std::size_t entry = 0; entry < m_parameters->size(); ++entry) {
    std::string name;
    std::int32_t code = 0;
    in.readCountedString(name).readInteger(code);
    // The chrome and the plain shader go by the type code, the others by the name.
    std::size_t index = m_parameters->size();
    // Matching by code works for these two because no code occurs twice in their lists: chrome has
    // -4, -5 and -2, plain only -4. In "marble" the code -2 stands for four parameters, so there
    // the name has to decide.
    if (m_name == "chrome" || m_name == "plain") {
      for (std::size_t i = 0; i < m_parameters->size(); ++i)
        if ((*m_parameters)[i].code == code) index = i;
    } else {
      for (std::size_t i = 0; i < m_parameters->size(); ++i)
        if (strcasecmp((*m_parameters)[i].name, name.c_str()) == 0) index = i;
    }
    if (index < m_parameters->size()) readValues(in, index);
  }
}

void Shader::writeFields(AUXStreamOut& out) {
  for (std::size_t i = 0; i < m_parameters->size(); ++i) {
    const ShaderParameter& parameter = (*m_parameters)[i];
    out.writeCountedString(parameter.name).writeInteger(parameter.code);
    for (double value : m_values[i]) {
      if (isInteger(parameter.code))
        out.writeInteger(std::int32_t(value));
      else
        out.writeDouble(value);
    }
  }
}

std::unique_ptr<Shader> readShader(File* file, AUXStreamIn& in) {
  std::string name;
  in.readCountedString(name);
  // The name must be known first, since the constructor uses it to set up the parameter list that
  // readFields walks.
  auto shader = std::make_unique<Shader>(file, name);
  shader->readFields(in);
  return shader;
}

void writeShader(Shader* shader, AUXStreamOut& out) {
  // A render entity that was made but not read has no shader yet and cannot be written.
  if (!shader) throw ABException(6);
  out.writeCountedString(shader->definitionName(out.version()));
  shader->writeFields(out);
}

void RH_Entity::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  in.readInteger(m_value);
}

void RH_Entity::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  out.writeInteger(m_value);
}

void RH_OneShader::readFields(AUXStreamIn& in) {
  RH_Entity::readFields(in);
  // The old shader is replaced only after the new one has been read in full; if reading throws, it
  // stays.
  m_shader = readShader(file(), in);
}

void RH_OneShader::writeFields(AUXStreamOut& out) {
  RH_Entity::writeFields(out);
  writeShader(m_shader.get(), out);
}

void RH_Material::readFields(AUXStreamIn& in) {
  RH_Entity::readFields(in);
  // All four are dropped before the first read, so a failure halfway leaves empty places and not a
  // mix of old and new shaders.
  for (auto& shader : m_shaders) shader.reset();
  for (auto& shader : m_shaders) shader = readShader(file(), in);
}

void RH_Material::writeFields(AUXStreamOut& out) {
  RH_Entity::writeFields(out);
  for (auto& shader : m_shaders) writeShader(shader.get(), out);
}

void RBase_attached_render::readFields(AUXStreamIn& in) {
  RBase::readFields(in);
  in.readPointer(m_first).readPointer(m_second).readInteger(m_value).readInteger(m_count);
  // With a count of zero or less the stream holds no transform, and the members keep their earlier
  // values.
  if (m_count > 0) in.readTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
}

void RBase_attached_render::writeFields(AUXStreamOut& out) {
  RBase::writeFields(out);
  out.writePointer(m_first, file())
      .writePointer(m_second, file())
      .writeInteger(m_value)
      .writeInteger(m_count);
  // Has to match the condition in readFields, because the count just written tells the reader
  // whether a transform follows.
  if (m_count > 0) {
    // In binary output the transform is a single literal string, so it must be opened before the
    // first value goes out.
    if (out.binary()) out.beginLiteral();  // closed by the record end
    out.writeTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
  }
}

void RBase_attached_render::resolvePointers(bool collect) {
  RBase::resolvePointers(collect);
  m_first.resolve(file(), collect);
  m_second.resolve(file(), collect);
}

}  // namespace ACIS
