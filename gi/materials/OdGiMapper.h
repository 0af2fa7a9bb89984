// How a material is mapped onto an object: the projection, the tiling in u and v, the automatic
// transform mode and the mapping transform. A plain value.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"

// Holds mapping settings as independent values: each setter stores what it gets without checks or
// side effects, so they may be called in any order. Two mappers are equal only when the
// projection, both tilings, the automatic mode and the matrix all agree.
class OdGiMapper {
 public:
  enum Projection { kPlanar = 1, kBox = 2, kCylinder = 3, kSphere = 4 };
  enum Tiling { kInheritTiling = 0, kTile = 1, kCrop = 2, kClamp = 3, kMirror = 4 };
  enum AutoTransform { kInheritAutoTransform = 0, kNone = 1, kObject = 2, kModel = 4 };

  Projection projection() const { return m_projection; }
  Tiling uTiling() const { return m_uTiling; }
  Tiling vTiling() const { return m_vTiling; }
  AutoTransform autoTransform() const { return m_autoTransform; }
  const OdGeMatrix3d& transform() const { return m_transform; }
  void setProjection(Projection projection) { m_projection = projection; }
  void setUTiling(Tiling tiling) { m_uTiling = tiling; }
  void setVTiling(Tiling tiling) { m_vTiling = tiling; }
  void setAutoTransform(AutoTransform mode) { m_autoTransform = mode; }
  void setTransform(const OdGeMatrix3d& transform) { m_transform = transform; }

  bool operator==(const OdGiMapper& other) const {
    // The enums are compared before the matrix, so a difference there ends the test early.
    return m_projection == other.m_projection && m_uTiling == other.m_uTiling && m_vTiling == other.m_vTiling &&
           m_autoTransform == other.m_autoTransform && m_transform == other.m_transform;
  }

 private:
  // A default mapper inherits nothing: its tilings and automatic mode start at explicit values,
  // not at the kInherit ones.
  Projection m_projection = kPlanar;
  Tiling m_uTiling = kTile;
  Tiling m_vTiling = kTile;
  AutoTransform m_autoTransform = kNone;
  OdGeMatrix3d m_transform;
};
