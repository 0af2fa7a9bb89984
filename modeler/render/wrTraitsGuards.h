// Scope guards that make the renderer's per-face and per-edge changes of the draw object's
// traits and model transform temporary: each remembers what was in force when it started and
// puts it back when it ends, also when an exception leaves the drawing step, so that a face's
// material or an edge's colour never leaks into the next drawable.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/materials/OdGiMapper.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdBrBrep;
class OdBrEdge;
class OdBrFace;

// The material and mapper of the draw object's traits.
class AutoMaterial {
 public:
  // With a null draw object it does nothing, at start and at end.
  explicit AutoMaterial(OdGiCommonDraw* drawObject);
  AutoMaterial(const AutoMaterial&) = delete;
  AutoMaterial& operator=(const AutoMaterial&) = delete;
  // The material is put back first, then the mapper (none when there was none).
  virtual ~AutoMaterial();

 private:
  OdDbStub* m_savedMaterial = nullptr;
  OdGiMapper m_savedMapper;
  bool m_hadMapper = false;
  OdGiCommonDraw* m_drawObject = nullptr;
};

// A model transform pushed on a geometry for the guard's life, only when it is not the
// identity (within 1e-10 in every entry).
class AutoModelTransform {
 public:
  // The B-rep's own placement; nothing when the geometry is null or the B-rep reports none.
  AutoModelTransform(const OdBrBrep& brep, OdGiGeometry* geometry);
  // A given matrix; the geometry must not be null.
  AutoModelTransform(const OdGeMatrix3d& matrix, OdGiGeometry* geometry);
  AutoModelTransform(const AutoModelTransform&) = delete;
  AutoModelTransform& operator=(const AutoModelTransform&) = delete;
  ~AutoModelTransform();

 private:
  void begin(const OdGeMatrix3d& matrix, OdGiGeometry* geometry);
  OdGiGeometry* m_geometry = nullptr;
};

// The true colour of the traits, changed to an edge's, a face's or a given colour when there
// is one. Without a wanted colour the traits' colour is neither read nor written.
class AutoColor {
 public:
  AutoColor(const OdBrEdge& edge, OdGiSubEntityTraits& traits);
  AutoColor(const OdBrFace& face, OdGiSubEntityTraits& traits);
  // No change for no colour (method none) or colour index 257.
  AutoColor(const OdCmEntityColor& color, OdGiSubEntityTraits& traits);
  AutoColor(const AutoColor&) = delete;
  AutoColor& operator=(const AutoColor&) = delete;
  // Puts the saved colour back unless it is no colour or colour index 257.
  ~AutoColor();

 private:
  void apply(const OdCmEntityColor& wanted);
  OdGiSubEntityTraits& m_traits;
  OdCmEntityColor m_saved{OdCmEntityColor::kNone};
};
