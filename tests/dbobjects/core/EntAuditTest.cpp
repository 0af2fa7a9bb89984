// The audit of an entity's common properties: each reference that does not lead to an object of
// the right kind is reported once and, when the audit fixes, replaced by the database's default.
// Also the plot-style rule that follows the database's colour-dependent mode.
#include <functional>
#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/curves/OdDbLine.h"

using EntAuditTest = DbLineTest;

// Each case takes the same m_line through three audits: one that only reports, one that fixes, and
// one that must find nothing left.
TEST_F(EntAuditTest, EachBrokenPropertyIsReportedAndFixed) {
  const OdDbObjectId layerZero = m_db->idOfLayerZero();
  const OdDbObjectId byLayer = m_db->idOfByLayerLinetype();
  struct Case {
    const char* what;
    // Writes straight into the implementation record, so the wrong value gets in without passing
    // the line's own setters.
    std::function<void(OdDbEntityImpl*)> breakIt;
    const char* value;  // start of the reported value
    std::function<bool(OdDbLine*)> fixed;
  };
  const Case cases[] = {
      {"negative linetype scale", [](OdDbEntityImpl* r) { r->storeLinetypeScale(-2.0); },
       "LinetypeScale - -2", [](OdDbLine* l) { return l->linetypeScale() == 1.0; }},
      {"layer id naming a linetype", [&](OdDbEntityImpl* r) { r->m_layerId = byLayer; },
       "Layer Id ", [&](OdDbLine* l) { return l->layerId() == layerZero; }},
      {"linetype id naming a layer", [&](OdDbEntityImpl* r) { r->m_linetypeId = layerZero; },
       "LineType Id ", [&](OdDbLine* l) { return l->linetypeId() == byLayer; }},
      {"material id naming a layer",
       [&](OdDbEntityImpl* r) {
         // The wrong id is stored together with kind 3, and the fix has to undo both: the kind
         // returns to 0 and the id no longer names the layer.
         r->storeRareId(&OdDbEntityRareFields::m_materialId, layerZero);
         r->setMaterialKind(3);
       },
       "Material Id ",
       [&](OdDbLine* l) { return l->materialKind() == 0 && l->materialId() != layerZero; }},
      {"plot style id naming a layer",
       [&](OdDbEntityImpl* r) {
         r->m_plotStyleNameType = 3;
         r->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, layerZero);
       },
       "PlotStyleName Id ", [](OdDbLine* l) { return l->plotStyleNameType() == 0; }},
  };
  // The cases share one line, so each must leave it repaired; a leftover fault would add a second
  // report line to the next case and break its count of one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt(record());
    AuditLog report;
    m_line->auditObject(&report);  // reports only
    ASSERT_EQ(report.lines.size(), 1u);
    // The value is searched with its "|" separator in front, so "LinetypeScale - -2" has to open a
    // field of the line, while the digits after it are left open.
    EXPECT_NE(report.lines[0].find(std::string("|") + c.value), std::string::npos)
        << report.lines[0];
    EXPECT_EQ(report.numErrors(), 1);
    // Without setFixErrors the error is counted but the broken value has to stay in place.
    EXPECT_FALSE(c.fixed(m_line.get()));

    AuditLog fixing;
    fixing.setFixErrors(true);
    m_line->auditObject(&fixing);
    EXPECT_EQ(fixing.numErrors(), 1);
    EXPECT_TRUE(c.fixed(m_line.get()));
    AuditLog again;
    m_line->auditObject(&again);
    EXPECT_TRUE(again.lines.empty()) << again.lines.front();
  }
  // A zero scale is no error.
  record()->storeLinetypeScale(0.0);
  // The limit lies below zero: -2.0 was reported above, 0.0 passes.
  AuditLog report;
  m_line->auditObject(&report);
  EXPECT_TRUE(report.lines.empty());
}

TEST_F(EntAuditTest, ColorDependentPlotStylesRefuseAPlotStyleName) {
  // The mode is switched directly in the header. While it is true, type 1 is refused by an error
  // code and the stored type stays 0.
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.pstylemode = true;
  EXPECT_EQ(m_line->setPlotStyleNameType(1), ePlotStyleInColorDependentMode);
  EXPECT_EQ(m_line->plotStyleNameType(), 0);
  OdDbDatabaseImpl::getImpl(m_db.get())->m_header.pstylemode = false;
  EXPECT_EQ(m_line->setPlotStyleNameType(1), eOk);
  EXPECT_EQ(m_line->plotStyleNameType(), 1);
}
