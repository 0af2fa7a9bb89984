// The tables an OdIBrepBuilder collects until it builds: faces with their loops, edges, and
// loops with their coedges. None of them owns the geometry it points to.
#pragma once

#include <vector>
#include "modeler/entities/OdIBrepBuilder.h"

// Topology is held as ids and geometry as raw pointers, so surfaces and curves given to the add
// calls must stay alive for as long as the tables are read.
class OdBrepBuilderBase : public OdIBrepBuilder {
 public:
  struct FaceRecord {
    const OdGeSurface* surface = nullptr;
    // The link to loops is kept from both sides, here and in LoopRecord::face, so a change to one
    // needs the matching change to the other.
    std::vector<OdUInt32> loops;
    FaceDirection direction = kForward;
  };
  struct CoedgeRecord {
    OdUInt32 edge = 0;
    bool reversed = false;
    const OdGeCurve2d* paramCurve = nullptr;
  };
  struct LoopRecord {
    OdUInt32 face = 0;
    std::vector<CoedgeRecord> coedges;
  };

  explicit OdBrepBuilderBase(int brepKind) : m_brepKind(brepKind) {}

  int brepKind() const override { return m_brepKind; }
  OdUInt32 addCoedge(OdUInt32 loopId, OdUInt32 edgeId, bool reversed,
                     const OdGeCurve2d* paramCurve) override;
  OdUInt32 addEdge(const OdGeCurve3d* curve) override;
  OdUInt32 addFace(const OdGeSurface* surface, FaceDirection direction) override;
  OdUInt32 addLoop(OdUInt32 faceId) override;
  OdUInt32 addShell(OdUInt32 complexId) override;
  OdUInt32 addComplex() override;
  void setFirstSetting(int value) override { m_firstSetting = value; }
  void setSecondSetting(int value) override { m_secondSetting = value; }

  // The three accessors return the live tables, not copies; iterators into them do not survive a
  // reallocation.
  const std::vector<FaceRecord>& faces() const { return m_faces; }
  const std::vector<const OdGeCurve3d*>& edges() const { return m_edges; }
  const std::vector<LoopRecord>& loops() const { return m_loops; }

 private:
  int m_brepKind;
  int m_firstSetting = 0;
  int m_secondSetting = 0;
  std::vector<FaceRecord> m_faces;
  std::vector<const OdGeCurve3d*> m_edges;
  std::vector<LoopRecord> m_loops;
  // Coedges are nested in their loops, so no single vector's size gives their total.
  OdUInt32 m_coedgeCount = 0;
};
