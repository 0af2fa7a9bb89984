#pragma once
// Render information a model may carry: render entities (materials, backgrounds, lights)
// holding shaders, and the render attribute that ties a topology record to them. They are kept
// so that a written model is complete; nothing is drawn from them.
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/records/AttribRecords.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace ACIS {

// One parameter of a shader kind: its name and type code (-1 integer, -2 double, -4 colour,
// -5 point or direction, -6 switch).
struct ShaderParameter {
  const char* name;
  int code;
};

// A shader of one of the kinds of the shader table ("none", "chrome", "chrome 2D", "plain",
// "distant", "mirror", "phong", "wrapped checker", "marble", "simple wood"); every parameter
// 0 when made.
class Shader : public BASE_OBJECT {
 public:
  // ABException 6 for a name the table does not hold (compared with exact case).
  Shader(File* file, const std::string& name);
  // As many entries as the kind writes, each a name, a type code and its values.
  void readFields(AUXStreamIn& in) override;
  // Every parameter of the kind in table order: name, type code, values.
  void writeFields(AUXStreamOut& out) override;
  std::string definitionName(int) const { return m_name; }
  // The values of the parameter at index (one for codes -1, -2 and -6, three for -4 and -5).
  const std::vector<double>& values(std::size_t index) const { return m_values[index]; }
  std::size_t parameterCount() const { return m_values.size(); }

 private:
  void readValues(AUXStreamIn& in, std::size_t index);

  std::string m_name;
  const std::vector<ShaderParameter>* m_parameters = nullptr;
  std::vector<std::vector<double>> m_values;
};

// A counted string, the shader's name, then its parameters.
std::unique_ptr<Shader> readShader(File* file, AUXStreamIn& in);
void writeShader(Shader* shader, AUXStreamOut& out);

class RH_Entity : public ENTITY {
 public:
  using ENTITY::ENTITY;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "rh_entity"; }

 private:
  std::int32_t m_value = 0;
};

// A background or a light: one shader.
class RH_OneShader : public RH_Entity {
 public:
  RH_OneShader(File* file, const char* word) : RH_Entity(file), m_word(word) {}
  void moveToFile(File* file) override {
    RH_Entity::moveToFile(file);
    moveHeldToFile(m_shader, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName(m_word, RH_Entity::typeName(version));
  }
  const Shader* shader() const { return m_shader.get(); }

 private:
  const char* m_word;
  std::unique_ptr<Shader> m_shader;
};

class RH_Background : public RH_OneShader {
 public:
  explicit RH_Background(File* file) : RH_OneShader(file, "rh_background") {}
};

class RH_Light : public RH_OneShader {
 public:
  explicit RH_Light(File* file) : RH_OneShader(file, "rh_light") {}
};

// Four shaders.
class RH_Material : public RH_Entity {
 public:
  using RH_Entity::RH_Entity;
  void moveToFile(File* file) override {
    RH_Entity::moveToFile(file);
    for (auto& shader : m_shaders) moveHeldToFile(shader, file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("rh_material", RH_Entity::typeName(version));
  }
  const Shader* shader(int index) const { return m_shaders[std::size_t(index)].get(); }

 private:
  std::array<std::unique_ptr<Shader>, 4> m_shaders;
};

// Two references, two integers, and a transform when the second integer is positive.
class RBase_attached_render : public RBase {
 public:
  using RBase::RBase;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return composeTypeName("render", RBase::typeName(version));
  }
  void resolvePointers(bool collect) override;
  ENTITY* first() const { return m_first.target(file()); }

 private:
  AUXPointer m_first, m_second;
  std::int32_t m_value = 0, m_count = 0;
  OdGeMatrix3d m_matrix;
  double m_scale = 1.0;
  AUXLogicalRotate m_rotate;
  AUXLogicalReflect m_reflect;
  AUXLogicalShear m_shear;
};

}  // namespace ACIS
