/*
 * Keeps a placement as a matrix and a separate uniform scale, and reads, writes and composes it.
 * The full placement is the matrix times the scale, which combinedMatrix multiplies out.
 * transformBy folds the scale in, applies the new matrix and splits the scale off again.
 */
#include "modeler/model/records/TransformRecord.h"
#include <algorithm>
#include <cmath>

namespace ACIS {

namespace {

OdGeMatrix3d transformUniformScaling(double factor) {
  OdGeMatrix3d scaling;
  // The cells not set here rely on the default constructor giving the identity.
  for (int i = 0; i < 3; ++i) scaling(i, i) = factor;
  return scaling;
}

double transformDeterminant3(const OdGeMatrix3d& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

}  // namespace

Transform::Transform(File* file, const OdGeMatrix3d& matrix, double scale, bool rotate,
                     bool reflect, bool shear)
    : ENTITY(file),
      m_matrix(matrix),
      m_scale(scale),
      m_rotate(rotate),
      m_reflect(reflect),
      m_shear(shear) {}

void Transform::readFields(AUXStreamIn& in) {
  ENTITY::readFields(in);
  in.readTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
}

void Transform::writeFields(AUXStreamOut& out) {
  ENTITY::writeFields(out);
  if (out.binary()) out.beginLiteral();  // closed by the record end
  out.writeTransform(m_matrix, m_scale, m_rotate, m_reflect, m_shear);
}

void Transform::combinedMatrix(OdGeMatrix3d& out) const {
  out = m_matrix;
  if (m_scale != 1.0) out = out * transformUniformScaling(m_scale);
}

void Transform::transformBy(const OdGeMatrix3d& m) {
  if (m_scale != 1.0) {
    // Scaling from the right changes the three axis columns but leaves the translation column as
    // it is.
    m_matrix = m_matrix * transformUniformScaling(m_scale);
    m_scale = 1.0;
  }
  m_matrix = m * m_matrix;
  double scale = 0.0;
  // The longest axis gives the scale: lengths 2, 3 and 1 give 3, and the axes become 2/3, 1 and
  // 1/3 long.
  for (int column = 0; column < 3; ++column)
    scale = std::max(scale, std::sqrt(m_matrix(0, column) * m_matrix(0, column) +
                                      m_matrix(1, column) * m_matrix(1, column) +
                                      m_matrix(2, column) * m_matrix(2, column)));
  m_scale = scale;
  // The limit avoids dividing by zero when all axes have collapsed.
  if (std::fabs(scale) > 1e-10) m_matrix = m_matrix * transformUniformScaling(1.0 / scale);
  // The scale divided out is positive, so the sign of the determinant is unaffected by it.
  m_reflect.set(transformDeterminant3(m_matrix) < 0.0);
}

}  // namespace ACIS
