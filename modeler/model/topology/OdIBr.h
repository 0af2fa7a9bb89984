// The B-rep access interfaces: how the renderer and the modeler facade walk a solid model
// without touching its records. Each topology record implements one of them and the model file
// implements OdIBrFile. Interface pointers are never owned by the caller; two entities are the
// same exactly when their pointers are equal.
//
// Traversal ("next" operations): `first` is the element the walk began with (may be null) and
// `current` the element last visited (null at the start); the call stores the next element in
// `current` and answers it. When the walk comes back to its start, or has no next element, it
// stores the walk's first element, so a traverser is done when `current` equals its start.
//
// Subentities: faces, edges and vertices carry (type, 1-based index): type 1 face, 2 edge,
// 3 vertex; (0, 0) is the whole model. Result codes: 0 success, 3 not implemented (also an
// edge whose curve record is of a kind not built yet), 121 no subentity index, 147 an edge
// without curve.
#pragma once

#include <cstdint>
#include <type_traits>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdGeSurface;
class OdGeNurbSurface;
class OdGeCurve3d;
class OdGeNurbCurve2d;

class OdIBrFile;
class OdIBrBrep;
class OdIBrComplex;
class OdIBrShell;
class OdIBrFace;
class OdIBrLoop;
class OdIBrCoedge;
class OdIBrEdge;
class OdIBrVertex;

// Which access interface an entity is: the B-rep access classes find their interface by it, as
// a dynamic_cast through a record's two bases cost more than the query it led to (a solid's
// every edge drawing asked tens of them).
enum class OdIBrKind : std::uint8_t {
  kEntity,
  kFile,
  kBrep,
  kComplex,
  kShell,
  kFace,
  kLoop,
  kCoedge,
  kEdge,
  kVertex
};

class OdIBrEntity {
 public:
  virtual ~OdIBrEntity() = default;
  virtual OdIBrKind brKind() const { return OdIBrKind::kEntity; }
  virtual bool isEqualTo(const OdIBrEntity* other) const { return other == this; }
  virtual bool isNull() const { return false; }
  virtual bool isValid() const { return true; }
  virtual OdIBrFile* getFile() const { return nullptr; }
  virtual bool isPlaceholder() const { return true; }
  virtual int getSubentityId(int& /*type*/, int& /*index*/) const { return 3; }
  virtual int unimplementedQueryA(void*, void*, void*, void*) const { return 3; }
  virtual int unimplementedQueryB(void*, void*, void*, void*) const { return 3; }
  virtual int getFlags() const { return 0; }
  virtual std::uint64_t getTag() const { return 0; }
};

class OdIBrFile : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kFile; }
  virtual OdIBrComplex* nextComplex(OdIBrComplex* first, OdIBrComplex*& current) = 0;
  virtual OdIBrEdge* nextEdge(OdIBrEdge* first, OdIBrEdge*& current) = 0;
  virtual OdIBrFace* nextFace(OdIBrFace* first, OdIBrFace*& current) = 0;
  virtual OdIBrShell* nextShell(OdIBrShell* first, OdIBrShell*& current) = 0;
  virtual OdIBrVertex* nextVertex(OdIBrVertex* first, OdIBrVertex*& current) = 0;
  virtual OdIBrBrep* nextBrep(OdIBrBrep* first, OdIBrBrep*& current) = 0;
  virtual OdIBrEntity* getSubentity(int type, unsigned index) = 0;
};

class OdIBrBrep : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kBrep; }
  virtual bool getTransform(OdGeMatrix3d& matrix) const = 0;
};

class OdIBrComplex : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kComplex; }
  virtual OdIBrShell* nextShell(OdIBrShell* first, OdIBrShell*& current) = 0;
};

class OdIBrShell : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kShell; }
  virtual OdIBrComplex* getComplex() const = 0;
  virtual OdIBrFace* nextFace(OdIBrFace* first, OdIBrFace*& current) = 0;
};

class OdIBrFace : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kFace; }
  virtual bool getSurfaceAsNurb(OdGeNurbSurface& surface) = 0;
  virtual OdGeSurface* getSurface() = 0;
  virtual bool getSurfaceType(int& kind) const = 0;
  virtual bool getOrientToSurface() const = 0;
  virtual OdIBrShell* getShell() const = 0;
  virtual OdIBrLoop* nextLoop(OdIBrLoop* first, OdIBrLoop*& current) = 0;
  virtual bool getTrueColor(std::uint32_t& color) const = 0;
  virtual bool getColorIndex(std::uint16_t& index) const = 0;
  virtual bool getMaterialName(OdString&) const { return false; }
  virtual bool getMaterial(std::uint64_t& material) const = 0;
  virtual bool getMaterialHandle(std::uint64_t&) const { return false; }
  virtual bool getPoint2dPair(OdGePoint2d&, OdGePoint2d&) const { return false; }
  virtual bool getMaterialMapper(OdGeMatrix3d& transform, std::uint8_t& projection,
                                 std::uint8_t& tiling, std::uint8_t& autoTransform) const = 0;
  virtual bool spareFaceQuery(void*, void*) const { return false; }
};

class OdIBrLoop : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kLoop; }
  virtual OdIBrFace* getFace() const = 0;
  virtual OdIBrCoedge* nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
  virtual OdIBrVertex* nextVertex(OdIBrVertex* first, OdIBrVertex*& current) = 0;
  virtual OdIBrCoedge* coedgeOfEdge(OdIBrEdge* edge) const = 0;
  virtual OdGeNurbCurve2d* newParamCurve(OdIBrCoedge* coedge) const = 0;
  virtual bool getParamCurve(OdIBrCoedge* coedge, OdGeNurbCurve2d& curve) const = 0;
  virtual OdGeCurve3d* newOrientedCurve(OdIBrCoedge* coedge) const = 0;
  virtual bool getOrientedCurve(OdIBrCoedge* coedge, OdGeCurve3d& curve) const = 0;
  virtual bool getEdgeOrientToLoop(OdIBrCoedge* coedge) const = 0;
  virtual int spareLoopQuery() const { return 0; }
};

class OdIBrCoedge : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kCoedge; }
  virtual OdIBrEdge* getEdge() const = 0;
  virtual OdIBrLoop* getLoop() const = 0;
  virtual OdIBrCoedge* nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
};

class OdIBrEdge : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kEdge; }
  virtual OdIBrVertex* getVertex1() const = 0;
  virtual OdIBrVertex* getVertex2() const = 0;
  virtual int getCurveType() const = 0;
  virtual int getCurveWithStatus(OdGeCurve3d*& curve) const = 0;
  virtual OdGeCurve3d* getCurve() const = 0;
  virtual bool getCurveInto(OdGeCurve3d& curve) const = 0;
  virtual bool getOrientToCurve() const = 0;
  virtual OdIBrCoedge* nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) = 0;
  virtual bool hasColor(std::uint8_t kinds) const = 0;
  virtual bool getTrueColor(std::uint32_t& color) const = 0;
  virtual bool getColorIndex(std::uint16_t& index) const = 0;
};

class OdIBrVertex : public OdIBrEntity {
 public:
  OdIBrKind brKind() const final { return OdIBrKind::kVertex; }
  virtual OdGePoint3d& getPoint(OdGePoint3d& point) const = 0;
  virtual OdIBrEdge* nextEdge(OdIBrEdge* first, OdIBrEdge*& current) = 0;
  virtual OdIBrLoop* nextLoop(OdIBrLoop* first, OdIBrLoop*& current) = 0;
  virtual bool getParamOnLoop(OdGePoint2d& parameters, OdIBrLoop* loop) const = 0;
};

// The interfaces in the order of their kinds in OdIBrKind.
template <class... Interfaces>
struct OdIBrInterfaceList {};
using OdIBrInterfacesByKind =
    OdIBrInterfaceList<OdIBrEntity, OdIBrFile, OdIBrBrep, OdIBrComplex, OdIBrShell, OdIBrFace,
                       OdIBrLoop, OdIBrCoedge, OdIBrEdge, OdIBrVertex>;

// T's place in the list, -1 for a class that is none of the interfaces.
template <class T, class... Interfaces>
constexpr int odIBrPlaceIn(OdIBrInterfaceList<Interfaces...>) {
  constexpr bool same[] = {std::is_same_v<T, Interfaces>...};
  for (int i = 0; i < static_cast<int>(sizeof...(Interfaces)); ++i)
    if (same[i]) return i;
  return -1;
}

// The interface as its kind T (OdIBrEntity itself, or one of the nine interfaces); null for
// null or another kind.
template <class T>
T* odIBrAs(OdIBrEntity* entity) {
  constexpr int place = odIBrPlaceIn<T>(OdIBrInterfacesByKind{});
  static_assert(place >= 0, "a kind of the access interfaces");
  constexpr OdIBrKind kind = static_cast<OdIBrKind>(place);
  if constexpr (kind == OdIBrKind::kEntity) {
    return entity;
  } else {
    return entity && entity->brKind() == kind ? static_cast<T*>(entity) : nullptr;
  }
}
