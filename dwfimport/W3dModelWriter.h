// W3dModelWriter: the sink of the W3D reader that builds the model. Every segment becomes a block
// definition, every segment but the library ones ("_Include Library_...", "_Style Library_...")
// is inserted into its parent's block (the outermost ones into model space, turned from the
// stream's Y-up axes to the drawing's Z-up axes), and geometry becomes entities of the current
// segment's block, taking the segment's colour, visibility and modelling matrix. Segments are
// kept by name for the life of the writer, so a later model section may insert an earlier
// one's segments. What it makes is asked of the import's memory account before it is made
// (DwfMemoryBudgetError past the budget).
#pragma once

#include <map>
#include <string>
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/W2dFontManager.h"
#include "dwfimport/W3dSink.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace TD_DWF_IMPORT {

struct W3dSegmentState {
  W3dSegmentState* parent = nullptr;
  OdGeMatrix3d matrix;
  double textHeight = 0.0;
  OdCmColor color;
  std::uint32_t colorMask = 0;
  std::uint32_t visibilityMask = 0;
  std::uint32_t visibilityValues = 0xFFFFFFFFu;
  // The entities created in this segment (a new segment starts with none of its parent's).
  std::vector<OdDbObjectId> entityIds;
  std::string name;
  OdDbObjectId blockId;
};

class W3dModelWriter : public W3dSink {
 public:
  W3dModelWriter(OdDbDatabase* database, DwfMemoryAccount& memory);

  // Appends the entity to the current segment's block with the segment's colour and visibility
  // for its kind, then transforms it by the segment's matrix: the transformation's result.
  OdResult addToCurrentSegment(OdDbEntity* entity, std::uint32_t kind);

  const std::map<std::string, W3dSegmentState>& segments() const { return m_segments; }
  const W3dSegmentState* currentSegment() const { return m_current; }
  // After a model: no segment is open (the segments stay known by name).
  void endModel() { m_current = nullptr; }
  // The text style the last font opcode made current (null before any).
  const OdDbObjectId& textStyle() const { return m_textStyle; }

  // A segment's block name: "/", "\" and "?" (and the characters a block name may not hold)
  // made "_"; "*U" (anonymous) for an empty name.
  static OdString blockNameFor(const std::string& segmentName);

  // ---- W3dSink ----
  void openSegment(const std::string&) override;
  void closeSegment() override;
  void referencedSegment(const std::string&) override;
  void colorRgb(std::uint32_t, const std::array<double, 3>&) override;
  void visibility(std::uint32_t, std::uint32_t) override;
  void modellingMatrix(const std::array<double, 16>&) override;
  void textFont(const W3dFont&) override;
  void line(const OdGePoint3d&, const OdGePoint3d&) override;
  void polypoint(char, std::span<const OdGePoint3d>) override;
  void circle(char, const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override;
  void ellipse(char, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double,
               double) override;
  void nurbsCurve(const W3dNurbsCurve&) override;
  void text(const OdGePoint3d&, const std::u16string&) override;
  void shell(const W3dShell&) override;
  void camera(char, const W3dCamera&) override;

 private:
  void explodeIntoCurrentBlock(OdDbEntity* reference, const OdGeMatrix3d& matrix, int depth = 0);

  OdDbDatabase* m_db;
  DwfMemoryAccount& m_memory;
  std::map<std::string, W3dSegmentState> m_segments;
  W3dSegmentState* m_current = nullptr;
  OdDbObjectId m_textStyle;
  W2dFontManager m_fonts;
};

}  // namespace TD_DWF_IMPORT
