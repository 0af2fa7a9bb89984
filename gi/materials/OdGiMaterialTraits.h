// How a material shades geometry, as a material object hands it to the graphics system: asked
// for by class from a traits sink. The colour channels, the texture maps and the rendering
// scalars are handed over; the shading values alone are what the graphics cache keeps, since
// nothing in this system draws the maps.
#pragma once

#include "gi/materials/OdGiMaterialMapRecord.h"
#include "gi/traits/OdCmEntityColor.h"
#include "gi/traits/OdGiSubEntityTraits.h"

// One colour channel: how the colour is chosen (0 the object's own, 1 override), its factor and
// the colour.
struct OdGiMaterialColor {
  OdInt32 method = 0;
  double factor = 1.0;
  // Starts as a by-colour value, so a channel that is not set still has a defined colour method.
  OdCmEntityColor color = byColor();
  static OdCmEntityColor byColor() {
    OdCmEntityColor made;
    made.setColorMethod(OdCmEntityColor::kByColor);
    return made;
  }
  bool operator==(const OdGiMaterialColor& other) const {
    // The colours are compared through their packed value and the factor exactly, so a factor that
    // is not a number makes a channel unequal even to itself.
    return method == other.method && factor == other.factor && color.color() == other.color.color();
  }
};

// The plain values of a material, kept apart from its maps so that they can be copied and compared
// without touching a texture.
struct OdGiMaterialTraitsData {
  OdGiMaterialColor ambient, diffuse, specular;
  double specularGloss = 0.0;
  // Kept as passed, neither scaled nor clamped. The default is 1.0, unlike the four scales below,
  // which start at 100.
  double opacity = 1.0;
  double refractionIndex = 0.0;
  double translucence = 0.0;
  double selfIllumination = 0.0;
  double reflectivity = 0.0;
  OdInt32 illuminationModel = 0;
  OdInt32 channelFlags = 1;
  OdInt32 mode = 0;
  double colorBleedScale = 100.0;
  double indirectBumpScale = 100.0;
  double reflectanceScale = 100.0;
  double transmittanceScale = 100.0;
  // An integer, though the setter takes a bool; the taker stores just 1 or 0, so equal settings
  // compare equal.
  OdInt32 twoSided = 1;
  OdInt32 luminanceMode = 0;
  double luminance = 0.0;
  OdInt32 globalIllumination = 3;
  OdInt32 finalGather = 3;
  // Compares member by member, so a field added above joins the comparison by itself. A change to
  // a map alone does not show here.
  bool operator==(const OdGiMaterialTraitsData&) const = default;
};

// The texture maps of a material as it hands them over (copies share the textures).
struct OdGiMaterialTraitsMaps {
  // A record for each mapped channel. The normal map's method and strength sit beside it rather
  // than among the values, so they take no part in the comparison of OdGiMaterialTraitsData.
  OdGiMaterialMapRecord diffuse, specular, reflection, opacity, bump, refraction, normal;
  OdInt32 normalMethod = 0;
  double normalStrength = 1.0;
};

// The interface a material writes to: it has setters only, so a material cannot read back what a
// sink made of its values.
class OdGiMaterialTraits : public OdGiDrawableTraits {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTraits);
  // In the order a material sets them.
  virtual void setAmbient(const OdGiMaterialColor& color) = 0;
  // Colour and map travel in one call, so a sink gets both halves of the channel together; a
  // caller that changes one must pass the other again.
  virtual void setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map) = 0;
  virtual void setSpecular(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map,
                           double gloss) = 0;
  // Carries the map alone; the strength of the reflection arrives separately through
  // setReflectivity.
  virtual void setReflection(const OdGiMaterialMapRecord& map) = 0;
  virtual void setOpacity(double percentage, const OdGiMaterialMapRecord& map) = 0;
  virtual void setBump(const OdGiMaterialMapRecord& map) = 0;
  virtual void setRefraction(double index, const OdGiMaterialMapRecord& map) = 0;
  virtual void setTranslucence(double value) = 0;
  virtual void setSelfIllumination(double value) = 0;
  virtual void setReflectivity(double value) = 0;
  virtual void setIlluminationModel(OdInt32 model) = 0;
  virtual void setChannelFlags(OdInt32 flags) = 0;
  virtual void setMode(OdInt32 mode) = 0;
  virtual void setColorBleedScale(double scale) = 0;
  virtual void setIndirectBumpScale(double scale) = 0;
  virtual void setReflectanceScale(double scale) = 0;
  virtual void setTransmittanceScale(double scale) = 0;
  virtual void setTwoSided(bool twoSided) = 0;
  virtual void setLuminanceMode(OdInt32 mode) = 0;
  virtual void setLuminance(double value) = 0;
  virtual void setNormalMap(const OdGiMaterialMapRecord& map, OdInt32 method, double strength) = 0;
  virtual void setGlobalIllumination(OdInt32 mode) = 0;
  virtual void setFinalGather(OdInt32 mode) = 0;
};
using OdGiMaterialTraitsPtr = OdSmartPtr<OdGiMaterialTraits>;

// The sink that keeps what a material sets, starting from the defaults.
class OdGiMaterialTraitsTaker : public OdGiMaterialTraits {
 public:
  // A reference into this object: it lives as long as the taker does and shows the effect of later
  // setters. Copy the struct to keep a snapshot.
  const OdGiMaterialTraitsData& data() const { return m_data; }
  const OdGiMaterialTraitsMaps& maps() const { return m_maps; }
  void setAmbient(const OdGiMaterialColor& color) override { m_data.ambient = color; }
  // Each channel is split here: the colour goes to the comparable values, the map to the map set.
  // Both are replaced, so an empty record also removes an earlier map.
  void setDiffuse(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map) override {
    m_data.diffuse = color;
    m_maps.diffuse = map;
  }
  void setSpecular(const OdGiMaterialColor& color, const OdGiMaterialMapRecord& map,
                   double gloss) override {
    m_data.specular = color;
    m_maps.specular = map;
    // The gloss counts as a plain value and so takes part in the comparison, while the map passed
    // with it does not.
    m_data.specularGloss = gloss;
  }
  void setReflection(const OdGiMaterialMapRecord& map) override { m_maps.reflection = map; }
  void setOpacity(double percentage, const OdGiMaterialMapRecord& map) override {
    // No range check is made here; a reader of data() has to expect whatever number the material
    // passed.
    m_data.opacity = percentage;
    m_maps.opacity = map;
  }
  void setBump(const OdGiMaterialMapRecord& map) override { m_maps.bump = map; }
  void setRefraction(double index, const OdGiMaterialMapRecord& map) override {
    // The index and the map are stored independently: the index is kept even when the record holds
    // no texture.
    m_data.refractionIndex = index;
    m_maps.refraction = map;
  }
  void setTranslucence(double value) override { m_data.translucence = value; }
  void setSelfIllumination(double value) override { m_data.selfIllumination = value; }
  void setReflectivity(double value) override { m_data.reflectivity = value; }
  void setIlluminationModel(OdInt32 model) override { m_data.illuminationModel = model; }
  void setChannelFlags(OdInt32 flags) override { m_data.channelFlags = flags; }
  void setMode(OdInt32 mode) override { m_data.mode = mode; }
  void setColorBleedScale(double scale) override { m_data.colorBleedScale = scale; }
  void setIndirectBumpScale(double scale) override { m_data.indirectBumpScale = scale; }
  void setReflectanceScale(double scale) override { m_data.reflectanceScale = scale; }
  void setTransmittanceScale(double scale) override { m_data.transmittanceScale = scale; }
  // Maps true to 1 and false to 0, matching the default of 1 for a material that does not call
  // this.
  void setTwoSided(bool twoSided) override { m_data.twoSided = twoSided ? 1 : 0; }
  void setLuminanceMode(OdInt32 mode) override { m_data.luminanceMode = mode; }
  void setLuminance(double value) override { m_data.luminance = value; }
  // All three values go to the map set, so setting a normal map leaves data() unchanged.
  void setNormalMap(const OdGiMaterialMapRecord& map, OdInt32 method, double strength) override {
    m_maps.normal = map;
    m_maps.normalMethod = method;
    m_maps.normalStrength = strength;
  }
  void setGlobalIllumination(OdInt32 mode) override { m_data.globalIllumination = mode; }
  void setFinalGather(OdInt32 mode) override { m_data.finalGather = mode; }

 private:
  // Nothing resets these two members. A second material sent to the same taker overwrites just
  // what it sets and inherits the rest from the first, so use a new taker for each material.
  OdGiMaterialTraitsData m_data;
  OdGiMaterialTraitsMaps m_maps;
};
