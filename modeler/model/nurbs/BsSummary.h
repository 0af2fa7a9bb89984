#pragma once
// Summaries of B-spline approximations that were not stored in full: the parameter values
// of the approximation's knots only.
#include <memory>
#include <vector>
#include "platform/ge/OdGeInterval.h"

namespace ACIS {

class AUXStreamIn;
class AUXStreamOut;

class Summary_BS3_Curve {
 public:
  Summary_BS3_Curve() = default;
  virtual ~Summary_BS3_Curve() = default;
  virtual void readFields(AUXStreamIn& in);
  virtual void writeFields(AUXStreamOut& out) const;

  int count() const { return static_cast<int>(m_values.size()); }
  // A negative count leaves the values unchanged; kept values are copied.
  void resize(int count);
  // 0 outside the range.
  double parameterAt(int index) const;
  void setParameterAt(int index, double value);
  double firstParameter() const { return m_values.empty() ? 0.0 : m_values.front(); }
  double lastParameter() const { return m_values.empty() ? 0.0 : m_values.back(); }

 protected:
  std::vector<double> m_values;
};

class Summary_BS3_Surface {
 public:
  using Values = std::shared_ptr<std::vector<double>>;
  Summary_BS3_Surface() = default;
  virtual ~Summary_BS3_Surface() = default;
  virtual void readFields(AUXStreamIn& in);
  virtual void writeFields(AUXStreamOut& out) const;

  void setArrays(Values u, Values v);
  const Values& uValues() const { return m_u; }
  const Values& vValues() const { return m_v; }
  // From the first to the last value of the u array (when wanted and not empty), else of the
  // v array; unbounded when the chosen array is empty.
  OdGeInterval summaryRange(bool wantU) const;

 protected:
  Values m_u = std::make_shared<std::vector<double>>();
  Values m_v = std::make_shared<std::vector<double>>();
};

}  // namespace ACIS
