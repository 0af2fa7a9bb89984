// OdAsSurfBody ("ASSURFACE"): a body made by the surfacing application. It keeps its SAT data
// as any body does and adds the analytic kind it was made as, three parameters and, in DWG
// files, an explicit NURBS surface with its trimming loops. With that NURBS block it draws its
// trimming curves on the surface; without it, it draws as a body.
#pragma once

#include <memory>
#include <vector>
#include "modeler/entities/surfaces/OdAsSurface.h"
#include "modeler/entities/OdDbBody.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbSurface.h"

class OdAsSurfBody : public OdDbBody {
 public:
  ODRX_DECLARE_MEMBERS(OdAsSurfBody);

  // A trimming curve in the surface's (u, v) space, with the tag it was stored with.
  struct TrimCurve {
    OdInt16 tag = 0;
    OdGeNurbCurve2d curve;
  };
  using TrimLoop = std::vector<TrimCurve>;

  ~OdAsSurfBody() override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdResult reservedOperation() const { return eUnsupportedMethod; }
  // The analytic kind record, or null.
  const OdAsSurface* surfaceKind() const;
  double value40() const;
  OdInt16 value71() const;
  OdInt16 value72() const;
  // The explicit surface and its loops; false (and nothing given) without NURBS data.
  bool getNurbSurface(OdGeNurbSurface& surface) const;
  bool getTrimLoops(std::vector<TrimLoop>& loops) const;

  // The number of points each trimming curve is drawn through.
  static constexpr int kTrimCurveSamples = 40;

 protected:
  explicit OdAsSurfBody(OdDbObjectImpl* impl) : OdDbBody(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;

 private:
  // Forgets what a read replaces: the kind record, the NURBS block and the loops.
  void resetSurfacingData();
  OdResult readNurbSurfaceDwg(OdDbDwgFiler* filer);
  void writeNurbSurfaceDwg(OdDbDwgFiler* filer) const;
  OdResult readTrimLoopsDwg(OdDbDwgFiler* filer);
  void writeTrimLoopsDwg(OdDbDwgFiler* filer) const;

  std::unique_ptr<OdAsSurface> m_kind;
  // A file carries version 2; a new entity has 1 (and writes its trimming points as reals).
  OdInt16 m_blockVersion = 1;
  double m_value40 = 0.0;
  OdInt16 m_value71 = 0;
  OdInt16 m_value72 = 0;
  bool m_hasNurbs = false;
  OdInt16 m_nurbsWord1 = 0;
  OdInt16 m_nurbsWord2 = 0;
  OdGeNurbSurface m_surface;
  OdInt16 m_trimHeaderInt = 0;
  double m_trimHeaderReal = 0.0;
  std::vector<TrimLoop> m_loops;
};
using OdAsSurfBodyPtr = OdSmartPtr<OdAsSurfBody>;
