// The proxy-graphics writer: an entity draws itself into it and every primitive and every change
// of traits becomes a record of the proxy-graphics blob (little-endian: int32 total size, int32
// record count, then records of int32 size, int32 type and data). OdGrDataTransformer applies a
// matrix to everything it writes; OdGrDataSaverR14 also folds model transforms into that matrix,
// since files before AC1500 know no transform records.
#pragma once

#include <cstdint>
#include <vector>
#include "db/core/entity/OdDbWorldDrawSink.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbEntity;

class OdGrDataSaver : public OdDbSinkGeometry {
 public:
  OdGrDataSaver() = default;

  // Takes the database (for table indices) and the target version; the entity's own traits as
  // they are now produce no records.
  void prepareForEntity(OdDbDatabase* database, int version);
  // The entity's graphics, or, when the database asks for no proxy graphics, a placeholder box
  // with the class name.
  void drawEntity(const OdDbEntity* entity, bool proxyGraphics = true);
  void drawEntityGraphics(const OdDbEntity* entity);
  OdResult drawPlaceholderBox(const OdDbEntity* entity);
  // The blob: header and records.
  std::vector<OdUInt8> blob() const;
  int recordCount() const { return m_records; }
  int version() const { return m_version; }

  // ---- geometry ----
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweep, OdGiArcType arcType) override;
  void drawPolyline(OdInt32 count, const OdGePoint3d* points, const OdGeVector3d* normal,
                    OdInt32 marker) override;
  void drawPolygon(OdInt32 count, const OdGePoint3d* points) override;
  void drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points, const OdGiEdgeData* edges,
                const OdGiFaceData* faces, const OdGiVertexData* vertices) override;
  void drawShell(OdInt32 count, const OdGePoint3d* points, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edges, const OdGiFaceData* faces,
                 const OdGiVertexData* vertices) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* style) override;
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double width, double oblique,
                      const OdString& msg) override;
  void drawXline(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void drawRay(const OdGePoint3d& base, const OdGePoint3d& through) override;
  void drawNurbs(const OdGeNurbCurve3d& curve) override;
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends,
                    OdGiArcType arcType) override;
  void beginClipBoundary(OdGiClipBoundary* boundary) override;
  void endClipBoundary() override;
  void drawWorldLine(const OdGePoint3d points[2]) override;
  void drawPolypoint(OdInt32 count, const OdGePoint3d* points, const OdCmEntityColor*,
                     const OdUInt32*, const OdGeVector3d*, const OdInt32*, OdInt32) override;
  void declareExtents(const OdGePoint3d* corners) override;

 protected:
  // What the transforming writers change; the plain writer writes values as they are.
  virtual OdGePoint3d outPoint(const OdGePoint3d& p) const { return p; }
  virtual OdGeVector3d outVector(const OdGeVector3d& v) const { return v; }
  virtual double outScale() const { return 1.0; }
  // Model transform records; the R14 writer folds them into its matrix instead.
  virtual void pushTransform(const OdGeMatrix3d& xform);
  virtual void popTransform();

  // ---- records ----
  void beginRecord(OdInt32 type);
  void endRecord();
  void putInt32(OdInt32 value);
  void putInt16(OdInt16 value);
  void putDouble(double value);
  void putPoint(const OdGePoint3d& p);
  void putVector(const OdGeVector3d& v);
  void putPaddedString(const OdString& text);
  void putPolyline(OdInt32 type, OdInt32 count, const OdGePoint3d* points);
  // Trait records for what changed since the last record.
  void flushTraits();

 private:
  struct Traits {
    OdUInt32 color = 0xC5000000;  // no colour: the first colour is always written
    OdDbStub* layer = nullptr;
    OdDbStub* linetype = nullptr;
    int fill = 2;
    OdInt32 lineweight = 0;
    double linetypeScale = 1.0;
    double thickness = 0.0;
    int plotStyleType = 2;
    OdDbStub* plotStyle = nullptr;
    OdDbStub* material = nullptr;
  };
  Traits currentTraits() const;
  int indexInTable(const OdDbObjectId& tableId, OdDbStub* record) const;
  int plotStyleIndex(OdDbStub* plotStyle) const;
  void writeStyledText(const OdGePoint3d& position, const OdGeVector3d& normal,
                       const OdGeVector3d& direction, const OdString& text, OdInt32 length,
                       bool raw, const OdGiTextStyle& style);

  std::vector<OdUInt8> m_bytes;
  std::size_t m_recordStart = 0;
  int m_records = 0;
  int m_version = 33;
  OdDbDatabase* m_database = nullptr;
  Traits m_written;
};

// Applies a matrix to every point, vector, radius and height before it is written.
class OdGrDataTransformer : public OdGrDataSaver {
 public:
  OdGrDataTransformer() = default;
  explicit OdGrDataTransformer(const OdGeMatrix3d& xform) : m_xform(xform) {}
  void setTransform(const OdGeMatrix3d& xform) { m_xform = xform; }
  const OdGeMatrix3d& transform() const { return m_xform; }

 protected:
  OdGePoint3d outPoint(const OdGePoint3d& p) const override { return m_xform * p; }
  OdGeVector3d outVector(const OdGeVector3d& v) const override;
  double outScale() const override { return m_xform.scale(); }

  OdGeMatrix3d m_xform;
};

// For files before AC1500: model transforms are applied, not recorded.
class OdGrDataSaverR14 : public OdGrDataTransformer {
 protected:
  void pushTransform(const OdGeMatrix3d& xform) override;
  void popTransform() override;

 private:
  std::vector<OdGeMatrix3d> m_saved;
};

// The proxy graphics of an entity for a file version: the R14 writer below AC1500, else the
// plain one.
void odSaveProxyGraphics(const OdDbEntity* entity, std::vector<OdUInt8>& bytes, int version);
