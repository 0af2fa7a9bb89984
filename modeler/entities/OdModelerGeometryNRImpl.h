// OdModelerGeometryNRImpl: the modeler object over one solid model (ACIS::File) without
// drawing: reading and writing SAT and SAB, placement, primitive solids, the model's scale and
// classification. Made only inside the modeler module; OdModelerGeometryImpl adds the drawing.
#pragma once

#include <memory>
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/model/AcisFile.h"

class OdModelerGeometryNRImpl : public OdModelerGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryNRImpl);
  ~OdModelerGeometryNRImpl() override;

  // A rejected stream gives 5 and keeps the model held; an exception 144.
  OdResult readFromStream(OdStreamBuf* stream, OdUInt32* typeVersion, int option) override;
  // Nothing without a model; 144 when the writer fails.
  OdResult writeToStream(OdStreamBuf* stream, OdUInt32 typeVersion, int option) override;
  bool bodyTransform(OdGeMatrix3d& xform) override;
  void applyTransform(const OdGeMatrix3d& xform) override;
  void buildBoxSolid(double x, double y, double z) override;
  void buildFrustumSolid(double height, double xRadius, double yRadius, double topXRadius) override;
  void buildSphereSolid(double radius) override;
  void buildTorusSolid(double majorRadius, double minorRadius) override;
  void buildWedgeSolid(double x, double y, double z) override;
  int hasMaterialAttributes() override;
  bool setModelScale(double scale) override;
  bool getModelScale(double& scale) override;
  int classifyBody() override;
  OdResult clear() override;
  OdResult setMaterialResolver(OdMaterialResolver* resolver) override;

  // Operations of the module's own objects (the placeholder and the holder have none).
  virtual void clearCaches() {}
  int hasNoBody() const { return !m_file || !m_file->firstBody() ? 1 : 0; }
  int hasNoFile() const { return m_file ? 0 : 1; }
  // Takes the model (may be null); the one held is dropped.
  void setFile(std::unique_ptr<ACIS::File> file);
  ACIS::File* file() const { return m_file.get(); }
  OdMaterialResolver* materialResolver() const { return m_materialResolver; }

 protected:
  OdModelerGeometryNRImpl() = default;

 private:
  template <class Build>
  void rebuild(Build build);

  std::unique_ptr<ACIS::File> m_file;
  OdMaterialResolver* m_materialResolver = nullptr;
  // The kind the model was read in (SAT or SAB): what a request that keeps the kind writes.
  OdUInt32 m_readKind = kOdModelerSatKind;
};
