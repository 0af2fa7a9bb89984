#pragma once
// The transform record ("transform") a body refers to for the placement of its geometry: an
// affine matrix with a separate uniform scale and the rotate, reflect and shear flags.
#include "modeler/model/records/AcisEntity.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace ACIS {

class Transform : public ENTITY {
 public:
  explicit Transform(File* file) : ENTITY(file) {}
  Transform(File* file, const OdGeMatrix3d& matrix, double scale, bool rotate, bool reflect,
            bool shear);

  // The common head, then the transform value (in SAB one literal string of SAT text).
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "transform"; }

  const OdGeMatrix3d& matrix() const { return m_matrix; }
  double scale() const { return m_scale; }
  bool rotates() const { return m_rotate; }
  bool reflects() const { return m_reflect; }
  bool shears() const { return m_shear; }

  // The matrix, times a uniform scaling by the scale when that is not 1.
  void combinedMatrix(OdGeMatrix3d& out) const;
  // Composes m before this transform: the scale is folded into the matrix, the matrix
  // becomes m × matrix, and the result is normalised (the largest axis length taken out as
  // the scale; reflect set by the sign of the 3 × 3 determinant).
  void transformBy(const OdGeMatrix3d& m);

 private:
  OdGeMatrix3d m_matrix;
  double m_scale = 1.0;
  AUXLogicalRotate m_rotate;
  AUXLogicalReflect m_reflect;
  AUXLogicalShear m_shear;
};

}  // namespace ACIS
