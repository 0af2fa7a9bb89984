// The analytic kind records an ASSURFACE entity keeps beside its body: which surface it was
// made as (cylinder, cone, sphere, torus, surface of revolution or undefined) and that kind's
// parameters. Nothing evaluates them: the entity draws from its body or its NURBS block. They
// are kept and written back exactly as read.
#pragma once

#include <memory>
#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdResult.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

class OdAsSurface {
 public:
  enum Kind { kUndefined = 0, kCylinder = 1, kCone = 2, kSphere = 3, kTorus = 4, kRevolve = 5 };

  virtual ~OdAsSurface() = default;
  virtual int kindCode() const = 0;
  virtual OdResult readDwgFields(OdDbDwgFiler* filer) = 0;
  virtual void writeDwgFields(OdDbDwgFiler* filer) const = 0;
  // Reads the kind's groups up to the next boundary of the record; others are passed over.
  virtual OdResult readDxfFields(OdDbDxfFiler* filer) = 0;
  virtual void writeDxfFields(OdDbDxfFiler* filer) const = 0;
  virtual std::unique_ptr<OdAsSurface> clone() const = 0;

  // The record of a kind code, all zero; none for a code outside 0..5.
  static std::unique_ptr<OdAsSurface> createForKind(int code);
};

// Kind 0: two integers and a real.
class OdAsUndefined : public OdAsSurface {
 public:
  int kindCode() const override { return kUndefined; }
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  std::unique_ptr<OdAsSurface> clone() const override {
    return std::make_unique<OdAsUndefined>(*this);
  }

  OdInt16 a = 0;
  OdInt16 b = 0;
  double c = 0.0;
};

// Kinds 1 to 4: a point, two vectors and a few reals (4, 5, 3 and 4 of them), each real under
// its own DXF group.
class OdAsAnalytic : public OdAsSurface {
 public:
  explicit OdAsAnalytic(int kind);
  int kindCode() const override { return m_kind; }
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  std::unique_ptr<OdAsSurface> clone() const override {
    return std::make_unique<OdAsAnalytic>(*this);
  }
  // The DXF groups of the kind's reals, in their order.
  const std::vector<int>& realGroups() const;

  OdGePoint3d point;
  OdGeVector3d vector1;
  OdGeVector3d vector2;
  std::vector<double> reals;  // as many as the kind has

 private:
  int m_kind;
};

// Kind 5: an axis, two angles and the profile as a NURBS curve's data.
class OdAsRevolve : public OdAsSurface {
 public:
  int kindCode() const override { return kRevolve; }
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  std::unique_ptr<OdAsSurface> clone() const override {
    return std::make_unique<OdAsRevolve>(*this);
  }

  OdGePoint3d point;
  OdGeVector3d vector;
  double angle1 = 0.0;
  double angle2 = 0.0;
  OdInt16 n = 0;
  std::vector<double> knots;
  std::vector<OdGePoint3d> controlPoints;
  std::vector<double> weights;  // none, or one per control point
};
