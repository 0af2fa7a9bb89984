// Forms that a value takes in the DWG bit stream besides the plain ones of OdDbDwgFiler: the raw
// 64-bit double, the double stored relative to a default value, and the normal of a block
// reference (three bit doubles, where other entities use the one-bit extrusion form). A filer over the bit stream implements OdDbDwgBitForms
// next to OdDbDwgFiler; the free functions below use it when the filer has it and fall back to
// the plain double or vector otherwise (in-memory copies keep the value exactly either way, so
// the difference only shows in a file).
#pragma once

#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"

class OdDbDwgBitForms {
 public:
  virtual ~OdDbDwgBitForms() = default;
  virtual double rdRawDouble() = 0;
  virtual double rdDoubleWithDefault(double defaultValue) = 0;
  virtual OdGeVector3d rdNormal() = 0;
  virtual void wrRawDouble(double value) = 0;
  virtual void wrDoubleWithDefault(double value, double defaultValue) = 0;
  virtual void wrNormal(const OdGeVector3d& normal) = 0;
};

inline OdDbDwgBitForms* odDwgBitForms(OdDbDwgFiler* filer) {
  return odCachedCrossCast<OdDbDwgBitForms>(filer);
}

inline double odDwgRdRawDouble(OdDbDwgFiler* filer) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->rdRawDouble();
  return filer->rdDouble();
}
inline double odDwgRdDoubleWithDefault(OdDbDwgFiler* filer, double defaultValue) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->rdDoubleWithDefault(defaultValue);
  return filer->rdDouble();
}
inline OdGeVector3d odDwgRdNormal(OdDbDwgFiler* filer) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->rdNormal();
  return filer->rdVector3d();
}
inline void odDwgWrRawDouble(OdDbDwgFiler* filer, double value) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->wrRawDouble(value);
  filer->wrDouble(value);
}
inline void odDwgWrDoubleWithDefault(OdDbDwgFiler* filer, double value, double defaultValue) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->wrDoubleWithDefault(value, defaultValue);
  filer->wrDouble(value);
}
inline void odDwgWrNormal(OdDbDwgFiler* filer, const OdGeVector3d& normal) {
  if (OdDbDwgBitForms* forms = odDwgBitForms(filer)) return forms->wrNormal(normal);
  filer->wrVector3d(normal);
}
