/*
 * Matches each face with an evaluator for its surface's run-time kind and files it under the
 * address of the face's B-rep object. For each face, build gets an adapter, sets its orientation,
 * settings and mode, then checks the parameter curves against the adapter's surface. Ownership of
 * the surface passes from the face call to the adapter, and with it into the map entry.
 */
#include "modeler/render/wrFaceTable.h"
#include <new>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrNurbSurface.h"
#include "platform/ge/OdGeExternalSurface.h"

namespace {

template <class Adapter, class G>
std::unique_ptr<wrSurface> wrAdapterOver(std::unique_ptr<OdGeSurface>& surface) {
  // The cast is unchecked, so the caller must have matched G to type() first. release() empties
  // the caller's pointer, leaving the adapter as sole owner.
  return std::make_unique<Adapter>(std::unique_ptr<G>(static_cast<G*>(surface.release())));
}

// The adapter of a surface kind that has one; null (the surface kept) for the others.
std::unique_ptr<wrSurface> wrKnownAdapter(std::unique_ptr<OdGeSurface>& surface) {
  switch (surface->type()) {
    case OdGe::kPlane:
      return wrAdapterOver<wrPlane, OdGePlane>(surface);
    case OdGe::kSphere:
      return wrAdapterOver<wrSphere, OdGeSphere>(surface);
    case OdGe::kCylinder:
      return wrAdapterOver<wrCylinder, OdGeCylinder>(surface);
    case OdGe::kTorus:
      return wrAdapterOver<wrTorus, OdGeTorus>(surface);
    case OdGe::kCone:
      return wrAdapterOver<wrCone, OdGeCone>(surface);
    case OdGe::kNurbSurface:
      return wrAdapterOver<wrNurbSurface, OdGeNurbSurface>(surface);
    case OdGe::kEllipCone:
      return wrAdapterOver<wrEllipCone, OdGeEllipCone>(surface);
    case OdGe::kEllipCylinder:
      return wrAdapterOver<wrEllipCylinder, OdGeEllipCylinder>(surface);
    default:
      return nullptr;
  }
}

}  // namespace

std::unique_ptr<wrSurface> wrCreateSurfaceAdapter(const OdBrFace& face) {
  std::unique_ptr<OdGeSurface> surface = face.getSurface();
  if (!surface) return nullptr;
  try {
    if (surface->type() == OdGe::kExternalBoundedSurface) {
      std::unique_ptr<OdGeSurface> base;
      try {
        base = static_cast<const OdGeExternalBoundedSurface&>(*surface).baseSurface();
      } catch (const std::exception&) {
        // A failed unwrapping is no error: the wrapper's own kind has no case in wrKnownAdapter,
        // so it goes on to the general adapter.
        base.reset();
      }
      if (base) {
        if (std::unique_ptr<wrSurface> adapter = wrKnownAdapter(base)) return adapter;
      }
    }
    if (std::unique_ptr<wrSurface> adapter = wrKnownAdapter(surface)) return adapter;
    OdGeNurbSurface nurbs;
    face.getSurfaceAsNurb(nurbs);
    // The surface is still held here, because wrKnownAdapter releases it only in a matching case.
    return std::make_unique<wrUnkSurface>(std::move(surface),
                                          std::make_unique<OdGeNurbSurface>(nurbs));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void wrFaceTable::build(const OdBrBrep& brep, const wrRenderSettings* settings) {
  OdGeNurbCurve2d scratch;
  OdBrBrepFaceTraverser faces;
  if (faces.setBrep(brep) != odbrOK) return;
  std::int32_t index = 0;
  // Advancing the index in the loop header keeps numbering right across continue: if the middle
  // one of three faces has no adapter, the entries carry 0 and 2 and m_faceCount is 3.
  for (; !faces.done(); faces.next(), ++index) {
    const OdBrFace face = faces.getFace();
    std::unique_ptr<wrSurface> adapter = wrCreateSurfaceAdapter(face);
    if (!adapter) continue;
    adapter->orientedToSurface = face.getOrientToSurface();
    // The settings are handed over by pointer and must outlive the table.
    adapter->settings = settings;
    adapter->wireMode = false;
    const bool usable = wrCheckFaceParamCurves(face, adapter->geSurface(), scratch);
    wrFaceEntry entry;
    entry.index = index;
    entry.face = face;
    entry.adapter = std::move(adapter);
    entry.paramCurvesUsable = usable;
    // For a key already present, emplace keeps the earlier entry.
    m_entries.emplace(keyOf(face), std::move(entry));
  }
  m_faceCount = index;
}
