#pragma once
// Small helpers shared by the curve tests.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdError.h"

// The OdError code thrown by f, or eOk when it returns normally.
template <class F>
OdResult thrownCode(F&& f) {
  try {
    f();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

inline void expectNear(const OdGePoint3d& a, const OdGePoint3d& b, double tol) {
  EXPECT_LE(a.distanceTo(b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                  << ", " << b.y << ", " << b.z << ")";
}

inline void expectNear(const OdGePoint2d& a, const OdGePoint2d& b, double tol) {
  EXPECT_LE(a.distanceTo(b), tol) << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

inline bool allFinite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
