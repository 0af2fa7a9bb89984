// The file forms of a line: DWG fields, DXF groups and the R12 DXF form.
#include "db/entities/curves/OdDbLine.h"
#include <type_traits>
#include "db/core/object/OdDbObjectFileFields.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdCachedCrossCast.h"

namespace {
const OdChar* const kLineSubclass = u"AcDbLine";
// The marker as a view whose length the compiler counts: every LINE asks for it.
constexpr std::u16string_view kLineMarker = u"AcDbLine";
// "AC1005": the first version whose DXF holds 3D line points and a normal.
constexpr int kLineFirst3dVersion = 12;

// The paired-point form belongs to the bit stream of newer files only.
template <class Filer>
bool pointsPaired(const Filer* filer) {
  return filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() >= OdDb::vAC150;
}

// The points, thickness and normal after the entity part. A template over the filer: the
// loader's own filer is read as itself, without a virtual call or interface look-up per value.
template <class Filer>
void readLineGeometry(OdDbLine* line, OdDbLineImpl* impl, Filer* filer) {
  OdGePoint3d start, end;
  if (pointsPaired(filer)) {
    if constexpr (std::is_same_v<Filer, OdDwgFileStream>)
      filer->rdPointPair(start, end);
    else
      odDwgReadPointPair(filer, start, end);
  } else {
    start = filer->rdPoint3d();
    end = filer->rdPoint3d();
  }
  impl->setPoints(start, end);
  impl->readDwgThicknessAndNormal(filer, line);
}
}  // namespace

OdResult OdDbLine::readDwgFields(OdDbDwgFiler* filer) {
  // The loader's filer, cast once for the entity part and the geometry.
  if (filer->filerType() == OdDb::kFileFiler) {
    if (OdDwgFileStream* stream = odCachedCrossCast<OdDwgFileStream>(filer)) {
      const OdResult base = odDbReadEntityFileFields(this, stream);
      if (base != eOk) return base;
      readLineGeometry(this, lineImpl(), stream);
      return eOk;
    }
  }
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  readLineGeometry(this, lineImpl(), filer);
  return eOk;
}

void OdDbLine::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbLineImpl* impl = lineImpl();
  if (pointsPaired(filer)) {
    odDwgWritePointPair(filer, impl->m_start, impl->m_end);
  } else {
    filer->wrPoint3d(impl->m_start);
    filer->wrPoint3d(impl->m_end);
  }
  impl->writeDwgThicknessAndNormal(filer);
}

namespace {
// The line's groups from the loader's own filer (every LINE of a DXF load), without a virtual
// call or a function object per group: the steps of readDxfPlanarGroups with the points.
void readLineGroups(OdDbDxfInFiler* filer, OdDbLine* line, OdDbLineImpl* impl) {
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code == 10)
      impl->m_start = filer->rdPoint3d();
    else if (code == 11)
      impl->m_end = filer->rdPoint3d();
    else if (code == 39)
      impl->m_thickness = filer->rdDouble();
    else if (code == 210)
      impl->storeValidatedNormal(filer->rdVector3d(), filer, line);
    else
      impl->readDxfGroup(line, filer, code, graphics);
  }
}
}  // namespace

OdResult OdDbLine::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbLineImpl* impl = lineImpl();
  if (OdDbDxfInFiler* in = odCachedCrossCast<OdDbDxfInFiler>(filer)) {
    if (in->atSubclassNamed(kLineMarker)) readLineGroups(in, this, impl);
    return eOk;
  }
  if (!filer->atSubclassNamed(kLineMarker)) return eOk;
  impl->readDxfPlanarGroups(filer, this, *impl, [&](int code) {
    if (code == 10)
      impl->m_start = filer->rdPoint3d();
    else if (code == 11)
      impl->m_end = filer->rdPoint3d();
    else
      return false;
    return true;
  });
  return eOk;
}

void OdDbLine::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbLineImpl* impl = lineImpl();
  filer->wrSubclassMarker(kLineSubclass);
  impl->writeDxfThickness(filer);
  filer->wrPoint3d(10, impl->m_start);
  filer->wrPoint3d(11, impl->m_end);
  impl->writeDxfNormal(filer);
}

bool odDbReadPlainLineDxf(OdDbLine* line, const OdDbObjectId& layer, const OdGePoint3d& start,
                          const OdGePoint3d& end) {
  if (!odDbReadPlainEntityDxf(line, layer)) return false;
  static_cast<OdDbLineImpl*>(OdDbObjectImpl::getImpl(line))->setPoints(start, end);
  odDbEndDxfRecordWithoutXdata(line);
  return true;
}

OdResult OdDbLine::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbLineImpl* impl = lineImpl();
  OdDbR12PlanarGroups groups;
  groups.readRecord(filer, this, *impl, *impl, nullptr);
  impl->setPoints(groups.m_first, groups.m_second);
  return eOk;
}

void OdDbLine::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbLineImpl* impl = lineImpl();
  impl->writeDxfThickness(filer);
  if (filer->dwgVersion() >= kLineFirst3dVersion) {
    filer->wrPoint3d(10, impl->m_start);
    filer->wrPoint3d(11, impl->m_end);
    impl->writeDxfNormal(filer);
  } else {
    filer->wrPoint2d(10, OdGePoint2d(impl->m_start.x, impl->m_start.y));
    filer->wrPoint2d(11, OdGePoint2d(impl->m_end.x, impl->m_end.y));
  }
}
