// The value forms of the DWG bit stream that a class asks for by name because the plain typed
// calls of OdDbDwgFiler cannot express them: the thickness and extrusion forms (one bit for the
// common value from R2000 on), a line's two points stored as a pair, and the raw forms. A filer
// over the bit stream implements OdDwgStreamForms beside OdDbDwgFiler; the free functions use it
// when the filer has it and fall back to the plain calls otherwise, so in-memory copies keep the
// values exactly and only a file shows the difference.
#pragma once

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"

class OdDwgStreamForms {
 public:
  virtual ~OdDwgStreamForms() = default;
  virtual double rdThickness() = 0;
  virtual OdGeVector3d rdExtrusion() = 0;
  virtual void rdPointPair(OdGePoint3d& first, OdGePoint3d& second) = 0;
  virtual OdInt16 rdRawShort() = 0;
  virtual OdInt32 rdRawLong() = 0;
  virtual OdGePoint3d rdRawPoint3d() = 0;
  virtual OdGePoint2d rdBitPoint2d() = 0;
  virtual void wrThickness(double value) = 0;
  virtual void wrExtrusion(const OdGeVector3d& value) = 0;
  virtual void wrPointPair(const OdGePoint3d& first, const OdGePoint3d& second) = 0;
  virtual void wrRawShort(OdInt16 value) = 0;
  virtual void wrRawLong(OdInt32 value) = 0;
  virtual void wrRawPoint3d(const OdGePoint3d& value) = 0;
  virtual void wrBitPoint2d(const OdGePoint2d& value) = 0;
};

inline OdDwgStreamForms* odDwgStreamForms(OdDbDwgFiler* filer) {
  return odCachedCrossCast<OdDwgStreamForms>(filer);
}

inline double odDwgReadThickness(OdDbDwgFiler* filer) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->rdThickness();
  return filer->rdDouble();
}
inline void odDwgWriteThickness(OdDbDwgFiler* filer, double value) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->wrThickness(value);
  filer->wrDouble(value);
}
inline OdGeVector3d odDwgReadExtrusion(OdDbDwgFiler* filer) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->rdExtrusion();
  return filer->rdVector3d();
}
inline void odDwgWriteExtrusion(OdDbDwgFiler* filer, const OdGeVector3d& value) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->wrExtrusion(value);
  filer->wrVector3d(value);
}
// A line's start and end point (start first).
inline void odDwgReadPointPair(OdDbDwgFiler* filer, OdGePoint3d& first, OdGePoint3d& second) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->rdPointPair(first, second);
  first = filer->rdPoint3d();
  second = filer->rdPoint3d();
}
inline void odDwgWritePointPair(OdDbDwgFiler* filer, const OdGePoint3d& first, const OdGePoint3d& second) {
  if (OdDwgStreamForms* forms = odDwgStreamForms(filer)) return forms->wrPointPair(first, second);
  filer->wrPoint3d(first);
  filer->wrPoint3d(second);
}
// A normal whose x and y are both 0 has its z made exactly +1 or -1 by its sign, so that a
// stored (0, 0, 0.9999999) compares equal to the default normal.
inline OdGeVector3d odDwgReadNormal(OdDbDwgFiler* filer) {
  OdGeVector3d v = filer->rdVector3d();
  if (v.x == 0.0 && v.y == 0.0) v.z = v.z < 0.0 ? -1.0 : 1.0;
  return v;
}
inline void odDwgWriteNormal(OdDbDwgFiler* filer, OdGeVector3d v) {
  if (v.x == 0.0 && v.y == 0.0) v.z = v.z < 0.0 ? -1.0 : 1.0;
  filer->wrVector3d(v);
}
