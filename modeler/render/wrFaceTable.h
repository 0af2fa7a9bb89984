// The choice of a face's surface adapter by the kind of its surface, and the face table that
// shaded drawing keeps for one B-rep: every face that got an adapter, with its index in the
// B-rep's face order (faces without an adapter still use up theirs), the adapter, and whether
// the face's parameter-space curves can be trusted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include "modeler/render/OdBrBrep.h"
#include "modeler/render/OdBrFace.h"
#include "modeler/render/wrSurface.h"

// A new adapter over the face's surface; null when the face has none. A surface of a solid
// model is unwrapped to the library surface it stands for; a kind without an adapter of its
// own gets the general adapter over the face's surface and its NURBS form.
std::unique_ptr<wrSurface> wrCreateSurfaceAdapter(const OdBrFace& face);

struct wrFaceEntry {
  std::int32_t index = 0;
  OdBrFace face;
  std::unique_ptr<wrSurface> adapter;
  bool paramCurvesUsable = false;
};

class wrFaceTable {
 public:
  using Map = std::map<std::int64_t, wrFaceEntry>;

  // Every face of the B-rep in face-traversal order; the adapters read the settings.
  void build(const OdBrBrep& brep, const wrRenderSettings* settings);
  Map::const_iterator find(const OdBrFace& face) const { return m_entries.find(keyOf(face)); }
  Map::const_iterator begin() const { return m_entries.begin(); }
  Map::const_iterator end() const { return m_entries.end(); }
  std::size_t size() const { return m_entries.size(); }
  // The number of faces walked, with or without an adapter.
  std::int32_t faceCount() const { return m_faceCount; }

  static std::int64_t keyOf(const OdBrFace& face) {
    return std::int64_t(reinterpret_cast<std::intptr_t>(face.brInterface()));
  }

 private:
  Map m_entries;
  std::int32_t m_faceCount = 0;
};
