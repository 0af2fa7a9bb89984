// A legacy material as read from a drawing's "RM_SDB" holder: every field of the record with its
// default, the five maps, and for the procedural kinds (granite, marble, wood) the parameters
// their texture was made with. Nothing here evaluates a material: it is kept and written back.
#pragma once

#include <array>
#include <memory>
#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdResult.h"

class OdDbDatabase;

// One map of a material: an image file and how it lies on the surface. A map whose file name is
// empty is not used.
struct OdAveBitmapImpl {
  double blend = 0.0;
  OdString fileName;
  double uScale = 0.0;
  double uOffset = 0.0;
  double vScale = 0.0;
  double vOffset = 0.0;
  bool tilingFlag = true;  // tiling kind 1 when set, 2 when clear
  bool projectionFlag = true;
  bool reciprocalScale = false;  // the scales are sizes: a consumer scales by their reciprocals

  int tilingKind() const { return tilingFlag ? 1 : 2; }
  void setTilingKind(int kind) { tilingFlag = kind == 1; }
};

// The type name and bytes a procedural material's parameters travel as.
struct OdAveProceduralData {
  OdString typeName;
  std::vector<OdUInt8> bytes;
};

using OdAveColor = std::array<double, 3>;  // red, green, blue, nominally 0..1

struct OdAveMaterialImpl {
  virtual ~OdAveMaterialImpl() = default;
  // The procedural kinds read and write their parameters; a standard material has none.
  virtual void readProceduralData(const OdAveProceduralData& /*data*/) {}
  virtual void writeProceduralData(OdAveProceduralData& /*data*/) const {}
  // Every field below from `other` (the procedural parameters stay).
  void copyFrom(const OdAveMaterialImpl& other);

  OdString name;
  OdString headerText = u"1";
  OdString description;
  OdUInt16 flags = 0x3F;
  OdInt32 trailerMode = 3;
  double ambientFactor = 0.7;
  OdAveColor ambientColor = {-1.0, -1.0, -1.0};
  double diffuseFactor = 1.0;
  OdAveColor diffuseColor = {-1.0, -1.0, -1.0};
  OdAveBitmapImpl diffuseMap;
  OdAveBitmapImpl diffuseSecondMap;
  double specularFactor = 0.2;
  OdAveColor specularColor = {-1.0, -1.0, -1.0};
  OdAveBitmapImpl specularMap;
  OdInt16 specularMapGroupValue = 0;
  double transparency = 0.0;
  OdAveBitmapImpl opacityMap;
  double roughness = 0.5;
  double refractionIndex = 1.0;
  OdAveBitmapImpl reflectionMap;
  OdInt32 trailerValue = 2;
  OdInt16 opacityGroupValue = 0;
  std::array<double, 3> transparencyExtras = {0.0, 0.0, 0.0};
  std::array<double, 8> trailerReals = {};
  OdString linkedMaterialHandle;
  OdDbObjectId holderId;
};

class OdAveMaterial : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdAveMaterial);
  enum Kind { kStandard = 0, kGranite = 1, kMarble = 2, kWood = 3 };

  OdAveMaterial();
  ~OdAveMaterial() override;
  virtual int materialKind() const { return kStandard; }

  const OdString& name() const { return m_impl->name; }
  const OdString& description() const { return m_impl->description; }
  double ambientFactor() const { return m_impl->ambientFactor; }
  double diffuseFactor() const { return m_impl->diffuseFactor; }
  double specularFactor() const { return m_impl->specularFactor; }
  // Red in bits 0-7, green 8-15, blue 16-23: each c × 255 + 0.5 truncated, its low byte kept.
  OdUInt32 ambientColor() const { return packColor(m_impl->ambientColor); }
  OdUInt32 diffuseColor() const { return packColor(m_impl->diffuseColor); }
  OdUInt32 specularColor() const { return packColor(m_impl->specularColor); }
  // True when a channel is below 0: the material has no colour of its own there.
  bool ambientColorUnset() const { return isUnset(m_impl->ambientColor); }
  bool diffuseColorUnset() const { return isUnset(m_impl->diffuseColor); }
  bool specularColorUnset() const { return isUnset(m_impl->specularColor); }
  OdAveBitmapImpl& diffuseMap() { return m_impl->diffuseMap; }
  OdAveBitmapImpl& opacityMap() { return m_impl->opacityMap; }
  // Asking for these maps marks the flag word (0x100 and 0x40), as the record's writer expects.
  OdAveBitmapImpl& specularMap();
  OdAveBitmapImpl& reflectionMap();
  double roughness() const { return m_impl->roughness; }
  double transparency() const { return m_impl->transparency; }
  double refractionIndex() const { return m_impl->refractionIndex; }
  OdDbObjectId holderId() const { return m_impl->holderId; }
  void setLinkedMaterialHandle(const OdString& handle) { m_impl->linkedMaterialHandle = handle; }

  // Writes the material into its holder, made first (under `holderHandle` unless null) when it
  // has none in the drawing: the record, and the NAME, COLOR and SURF1 attributes. Without a
  // database the holder's own is used. 122 without either, 38 for an empty name or one another
  // holder has, 5 for a holder that is no block reference or a record too large to be kept;
  // 15 for a handle the drawing has taken; nothing is written then.
  OdResult saveToDrawing(OdDbDatabase* database, OdDbHandle holderHandle = OdDbHandle());

  OdAveMaterialImpl& impl() { return *m_impl; }
  const OdAveMaterialImpl& impl() const { return *m_impl; }

  static OdUInt32 packColor(const OdAveColor& color);
  static bool isUnset(const OdAveColor& color);

 protected:
  explicit OdAveMaterial(std::unique_ptr<OdAveMaterialImpl> impl);

 private:
  std::unique_ptr<OdAveMaterialImpl> m_impl;
};
using OdAveMaterialPtr = OdSmartPtr<OdAveMaterial>;
