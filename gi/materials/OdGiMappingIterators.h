// The vertices of a primitive one after another, each with its point, its normal and the
// place of its texture coordinates: a run of points, a polygon by indices, triangles by
// indices, or a shell face list (a count, then that many indices; a negative count, a hole, by
// its absolute value). Small stack objects over the caller's arrays, which they never copy.
#pragma once

#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdTypes.h"

class OdGiMappingIterator {
 public:
  virtual ~OdGiMappingIterator() = default;
  // True while the new position is still inside the sequence.
  virtual bool next() = 0;
  virtual void previous() = 0;
  virtual bool isDone() const = 0;
  virtual void reset() = 0;
  virtual const OdGePoint3d& point() const = 0;
  virtual const OdGeVector3d* normal() const = 0;
  virtual OdGePoint2d* coordinates() const = 0;
  virtual bool spansFaces() const = 0;
  virtual void setNormals(const OdGeVector3d* single, const OdGeVector3d* face,
                          const OdGeVector3d* vertex) = 0;
  virtual OdUInt32 count() const = 0;
  virtual OdInt32 vertexIndex() const = 0;
};

// A run of vertices one face long, stepped one by one; the kinds differ only in which vertex
// each position stands for.
class OdGiMappingIteratorRun : public OdGiMappingIterator {
 public:
  bool next() override { return ++m_position < m_count; }
  void previous() override { --m_position; }
  bool isDone() const override { return m_position >= m_count; }
  void reset() override { m_position = 0; }
  const OdGePoint3d& point() const override { return m_points[vertexIndex()]; }
  const OdGeVector3d* normal() const override {
    return m_vertexNormals ? m_vertexNormals + vertexIndex() : m_single;
  }
  OdGePoint2d* coordinates() const override { return m_coordinates + vertexIndex(); }
  bool spansFaces() const override { return false; }
  void setNormals(const OdGeVector3d* single, const OdGeVector3d*,
                  const OdGeVector3d* vertex) override {
    m_single = single, m_vertexNormals = vertex;
  }
  OdUInt32 count() const override { return m_count; }

 protected:
  OdGiMappingIteratorRun(OdUInt32 count, const OdGePoint3d* points, OdGePoint2d* coordinates)
      : m_count(count), m_points(points), m_coordinates(coordinates) {}

  OdUInt32 m_count;
  OdUInt32 m_position = 0;
  const OdGePoint3d* m_points;
  OdGePoint2d* m_coordinates;
  const OdGeVector3d* m_single = nullptr;
  const OdGeVector3d* m_vertexNormals = nullptr;
};

class OdGiMappingIteratorSimple : public OdGiMappingIteratorRun {
 public:
  OdGiMappingIteratorSimple(OdUInt32 count, const OdGePoint3d* points, OdGePoint2d* coordinates)
      : OdGiMappingIteratorRun(count, points, coordinates) {}
  void reinit(OdUInt32 count, const OdGePoint3d* points, OdGePoint2d* coordinates) {
    m_count = count, m_points = points, m_coordinates = coordinates;
    reset();
  }
  OdInt32 vertexIndex() const override { return OdInt32(m_position); }
};

class OdGiMappingIteratorPoly : public OdGiMappingIteratorRun {
 public:
  OdGiMappingIteratorPoly(const OdGePoint3d* points, OdGePoint2d* coordinates, OdUInt32 count,
                          const OdInt32* indices)
      : OdGiMappingIteratorRun(count, points, coordinates), m_indices(indices) {}
  void reinit(OdUInt32 count, const OdInt32* indices) {
    m_count = count, m_indices = indices;
    reset();
  }
  OdInt32 vertexIndex() const override { return m_indices[m_position]; }

 private:
  const OdInt32* m_indices;
};

// Triangles by indices: every third vertex starts the next face.
class OdGiMappingIteratorTri : public OdGiMappingIterator {
 public:
  OdGiMappingIteratorTri(const OdGePoint3d* points, OdGePoint2d* coordinates, OdUInt32 count,
                         const OdInt32* indices)
      : m_points(points), m_coordinates(coordinates), m_count(count), m_indices(indices) {}
  void reinit(OdUInt32 count, const OdInt32* indices) {
    m_count = count, m_indices = indices;
    reset();
  }
  bool next() override {
    if (++m_corner == 3) m_corner = 0, ++m_face;
    return ++m_position < m_count;
  }
  void previous() override {
    if (m_corner == 0)
      m_corner = 2, --m_face;
    else
      --m_corner;
    --m_position;
  }
  bool isDone() const override { return m_position >= m_count; }
  void reset() override { m_position = 0, m_corner = 0, m_face = 0; }
  const OdGePoint3d& point() const override { return m_points[vertexIndex()]; }
  const OdGeVector3d* normal() const override {
    if (m_vertexNormals) return m_vertexNormals + vertexIndex();
    return m_faceNormals ? m_faceNormals + m_face : m_single;
  }
  OdGePoint2d* coordinates() const override { return m_coordinates + vertexIndex(); }
  bool spansFaces() const override { return true; }
  void setNormals(const OdGeVector3d* single, const OdGeVector3d* face,
                  const OdGeVector3d* vertex) override {
    m_single = single, m_faceNormals = face, m_vertexNormals = vertex;
  }
  OdUInt32 count() const override { return m_count; }
  OdInt32 vertexIndex() const override { return m_indices[m_position]; }
  OdUInt32 face() const { return m_face; }
  OdUInt32 corner() const { return m_corner; }

 private:
  const OdGePoint3d* m_points;
  OdGePoint2d* m_coordinates;
  OdUInt32 m_count;
  const OdInt32* m_indices;
  OdUInt32 m_position = 0, m_corner = 0, m_face = 0;
  const OdGeVector3d* m_single = nullptr;
  const OdGeVector3d* m_faceNormals = nullptr;
  const OdGeVector3d* m_vertexNormals = nullptr;
};

// A whole shell face list; faces of no vertices are stepped over, and a count running past
// the list ends the walk at the list's end.
class OdGiMappingIteratorShell : public OdGiMappingIterator {
 public:
  OdGiMappingIteratorShell(const OdGePoint3d* points, OdGePoint2d* coordinates, OdUInt32 listLength,
                           const OdInt32* list)
      : m_points(points), m_coordinates(coordinates), m_length(listLength), m_list(list) {
    reset();
  }
  bool next() override;
  void previous() override;
  bool isDone() const override { return m_position >= m_length; }
  void reset() override;
  const OdGePoint3d& point() const override { return m_points[vertexIndex()]; }
  const OdGeVector3d* normal() const override {
    if (m_vertexNormals) return m_vertexNormals + vertexIndex();
    return m_faceNormals ? m_faceNormals + m_face : m_single;
  }
  OdGePoint2d* coordinates() const override { return m_coordinates + vertexIndex(); }
  bool spansFaces() const override { return true; }
  void setNormals(const OdGeVector3d* single, const OdGeVector3d* face,
                  const OdGeVector3d* vertex) override {
    m_single = single, m_faceNormals = face, m_vertexNormals = vertex;
  }
  OdUInt32 count() const override;
  OdInt32 vertexIndex() const override { return m_list[m_position]; }
  OdUInt32 face() const { return m_face; }

 private:
  // Moves onto the first vertex of the face whose count is at `at`, past empty faces.
  void enterFace(OdUInt32 at);

  const OdGePoint3d* m_points;
  OdGePoint2d* m_coordinates;
  OdUInt32 m_length;
  const OdInt32* m_list;
  OdUInt32 m_position = 1, m_face = 0, m_faceVertices = 0, m_vertexInFace = 0;
  const OdGeVector3d* m_single = nullptr;
  const OdGeVector3d* m_faceNormals = nullptr;
  const OdGeVector3d* m_vertexNormals = nullptr;
};

// The absolute value of a face count, without overflow for the lowest integer.
inline OdUInt32 odGiFaceCount(OdInt32 count) {
  return count < 0 ? OdUInt32(0) - OdUInt32(count) : OdUInt32(count);
}
