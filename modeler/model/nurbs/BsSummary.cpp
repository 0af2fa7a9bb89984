/*
 * Holds bare parameter lists that summarise a spline curve or surface, with index access that
 * tolerates bad input.
 */
#include "modeler/model/nurbs/BsSummary.h"

namespace ACIS {

void Summary_BS3_Curve::resize(int count) {
  if (count < 0) return;
  // Growing fills with zeros and shrinking drops the tail; a negative count changes nothing.
  m_values.resize(static_cast<std::size_t>(count), 0.0);
}

double Summary_BS3_Curve::parameterAt(int index) const {
  return index >= 0 && index < count() ? m_values[index] : 0.0;
}

void Summary_BS3_Curve::setParameterAt(int index, double value) {
  if (index >= 0 && index < count()) m_values[index] = value;
}

void Summary_BS3_Surface::setArrays(Values u, Values v) {
  // A null array becomes an empty one, so summaryRange can dereference both without a test.
  m_u = u ? std::move(u) : std::make_shared<std::vector<double>>();
  m_v = v ? std::move(v) : std::make_shared<std::vector<double>>();
}

OdGeInterval Summary_BS3_Surface::summaryRange(bool wantU) const {
  // An empty u list falls back to v: with v holding 0, 2, 5, either request gives 0 to 5.
  const std::vector<double>& values = (wantU && !m_u->empty()) ? *m_u : *m_v;
  if (values.empty()) return OdGeInterval(1e-12);
  return OdGeInterval(values.front(), values.back(), 1e-12);
}

}  // namespace ACIS
