// The audit of a multiline: a justification out of range, a style that does not open as a
// multiline style, and a line count that differs from the style's element count.
#include "db/entities/curves/OdDbMline.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"

// Checks three things in turn, justification, style and line count, and reports each problem
// through one lambda that also counts it. Repairs are made only when the audit asks for fixes, and
// write access is requested only then. The order matters: a replaced style is reopened, so that
// the line count is then checked against the new style.
void OdDbMline::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  OdDbMlineImpl* impl = mlineImpl();
  const bool fix = auditInfo->wantsFixes();
  const OdString name = odDbGetObjectName(this);
  int errors = 0;
  const auto report = [&](const OdString& value, const OdString& rule, const OdString& fixText) {
    ++errors;
    auditInfo->printError(name, value, rule, fixText);
  };
  if (impl->m_justification > OdDbMlineImpl::kBottom) {
    OdString value, rule, fixText;
    value.format(u"Justification (%d)", int(impl->m_justification));
    rule.format(u"Not %d..%d", 0, 2);
    fixText.format(u"Set to %d", 0);
    report(value, rule, fixText);
    if (fix) {
      assertWriteEnabled();
      // A stored 5, for example, is reported as not within 0..2 and becomes kTop, which is 0.
      impl->m_justification = OdDbMlineImpl::kTop;
      impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
    }
  }
  // The object is opened before the cast, so that the report can tell an id that opens nothing,
  // shown by its handle, from one that opens an object of another class, shown by that object's
  // name.
  OdDbObjectPtr opened = impl->m_styleId.openObject(OdDb::kForRead);
  OdDbMlineStylePtr style = OdDbMlineStyle::cast(opened);
  if (style.isNull()) {
    OdString id;
    if (opened.isNull())
      id = OdString(u"(") + OdDbHandle(impl->m_styleId.handle()).ascii() + OdString(u")");
    else
      id = odDbGetObjectName(opened.get());
    OdString value;
    value.format(u"MLineStyle Id %ls", id.c_str());
    report(value, OdString(u"Invalid"), OdString(u"Standard"));
    if (fix) {
      assertWriteEnabled();
      impl->m_styleId = odDbDefaultMlineStyleId(hostDatabase());
      impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
      // If no default style opens either, this stays null and the line count check is skipped.
      style = OdDbMlineStyle::cast(impl->m_styleId.openObject(OdDb::kForRead));
    }
  }
  if (!style.isNull() && style->numElements() != impl->m_lineCount) {
    OdString value, fixText;
    value.format(u"The number of elements in MLineStyle (%d)", int(impl->m_lineCount));
    fixText.format(u"Set to %d", style->numElements());
    report(value, OdString(u"Invalid"), fixText);
    if (fix) {
      assertWriteEnabled();
      impl->m_lineCount = OdUInt8(style->numElements() % 256);
      impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
      // Old records belong to another set of elements; emptied, they are made anew by recompute.
      for (OdDbMlineVertex& v : impl->m_vertices) v.elements.clear();
      impl->recompute(*style);
    }
  }
  auditInfo->addErrorsFound(errors);
  // Each report above is followed by its repair when fixing is on, so both totals are the same
  // number.
  if (fix) auditInfo->addErrorsFixed(errors);
}
