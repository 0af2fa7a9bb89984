// The audit of a set of dimension variables (a dimension style's, or the header's) and of the
// dimension style record: each failed check is one entry and, when fixes are wanted, the value
// of the drawing's units goes straight into the variable.
#include <limits>

#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// Upper bound for the ranges that have no real ceiling. It still does work in realRange: positive
// infinity is larger than this value and so counts as out of range.
constexpr double kLargestReal = std::numeric_limits<double>::max();

// The public checks share one pattern: return silently when the value fits, otherwise hand fail()
// the texts and a small closure that makes the repair. Which of the two replacement values is used
// depends on m_metric alone. The object borrows its pointers and lives only for one call of
// odAuditDimensionVariables.
class VariableAudit {
 public:
  // audit is dereferenced here, so it must not be null; the caller returns early in that case. A
  // null db is allowed and makes the audit use the imperial values.
  VariableAudit(OdDbAuditInfo* audit, OdDbDatabase* db, const OdDbObject* owner)
      : m_audit(audit), m_db(db), m_owner(owner), m_metric(db && db->getMEASUREMENT() != 0),
        m_fix(audit->wantsFixes()) {}

  bool metric() const { return m_metric; }

  // Both bounds are inclusive. With compareUnsigned the value is first taken as 16 unsigned bits,
  // so -1 is compared as 65535 and fails 0..8 at the upper bound. The replacement is cast back to
  // the variable's own type T.
  template <class T>
  void intRange(const OdChar* name, T& value, int lower, int upper, int imperial, int metricFix,
                bool compareUnsigned = false) {
    const OdInt64 v = compareUnsigned ? OdInt64(OdUInt16(value)) : OdInt64(value);
    if (v >= lower && v <= upper) return;
    const int fixValue = m_metric ? metricFix : imperial;
    fail(name, OdString().format(u"Not %d..%d", lower, upper), OdString().format(u"Set to %d", fixValue),
         [&] { value = T(fixValue); });
  }
  // slack widens the test but not the reported range, so an angle that lost its last digits on the
  // way through a file is not reported as wrong.
  void realRange(const OdChar* name, double& value, double lower, double upper, double imperial, double metricFix,
                 double slack = 0.0) {
    // Written as "inside the range" rather than "outside" so that a NaN, for which both
    // comparisons are false, falls through to the failure and is replaced.
    if (value >= lower - slack && value <= upper + slack) return;
    const double fixValue = m_metric ? metricFix : imperial;
    fail(name, OdString().format(u"Not %g..%g", lower, upper), OdString().format(u"Set to %g", fixValue),
         [&] { value = fixValue; });
  }
  // Zero passes here and fails in positive(); that is the whole difference between the two. A NaN
  // fails both.
  void nonNegative(const OdChar* name, double& value, double imperial, double metricFix) {
    if (value >= 0.0) return;
    const double fixValue = m_metric ? metricFix : imperial;
    fail(name, OdString(u"Not >=0"), OdString().format(u"Set to %g", fixValue), [&] { value = fixValue; });
  }
  void positive(const OdChar* name, double& value, double imperial, double metricFix) {
    if (value > 0.0) return;
    const double fixValue = m_metric ? metricFix : imperial;
    fail(name, OdString(u"Not >0"), OdString().format(u"Set to %g", fixValue), [&] { value = fixValue; });
  }
  // A weight must equal one of the listed values, there is no rounding to the nearest: 9 passes,
  // 10 is reported and becomes -2. The replacement does not depend on the drawing's units.
  void lineWeight(const OdChar* name, OdInt32& value) {
    static const int kWeights[] = {-3, -2, -1, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35, 40,
                                   50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    for (int weight : kWeights)
      if (value == weight) return;
    fail(name, OdString(u"Invalid"), OdString().format(u"Set to %d", -2), [&] { value = -2; });
  }
  // The null id is a valid setting and passes, which is why it can also serve as the repair.
  void blockId(const OdChar* name, OdDbObjectId& id) {
    if (id.isNull() || inTable(id, m_db ? m_db->idOfBlockTable() : OdDbObjectId())) return;
    fail(name, OdString(u"Invalid"), OdString(u"Set to Null"), [&] { id.setNull(); });
  }
  void linetypeId(const OdChar* name, OdDbObjectId& id) {
    if (id.isNull() || inTable(id, m_db ? m_db->idOfLinetypeTable() : OdDbObjectId())) return;
    fail(name, OdString(u"Invalid"), OdString(u"ByLayer"), [&] { id = m_db ? m_db->idOfByLayerLinetype() : OdDbObjectId(); });
  }
  // The tests run from the most basic to the most specific and the first one that fails supplies
  // the text. The order matters: the flags may be read only once the object has opened and proved
  // to be a text style.
  void textStyleId(const OdChar* name, OdDbObjectId& id) {
    if (id.isNull()) return;
    OdString problem;
    OdDbObjectPtr object;
    const OdResult opened = id.tryOpenReferenced(object, OdDb::kForRead);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::cast(object.get());
    if (opened != eOk) problem = OdError(opened).description();
    else if (style.isNull()) problem = OdError(eNotThatKindOfClass).description();
    else if (OdDbSymbolTableRecordImpl::getImpl(style.get())->flags() & 0x01) problem = u"Is Shape file";
    else if (!inTable(id, m_db ? m_db->idOfTextStyleTable() : OdDbObjectId())) problem = u"Is not in Table";
    if (problem.isEmpty()) return;
    fail(name, problem, OdString(u"Standard"), [&] { id = m_db ? m_db->idOfStandardTextStyle() : OdDbObjectId(); });
  }
  // The judgement is left to odAuditColor, which also receives the audit object. When it returns
  // false, this adds an entry that names the owner and the variable, with no validation or
  // replacement text.
  void color(const OdChar* name, OdCmColor& value) {
    OdDbHostAppServices* services = m_db ? m_db->appServices() : nullptr;
    if (odAuditColor(value, m_audit, services, m_owner)) return;
    m_audit->printError(ownerText(), variableText(name), OdString(), OdString());
  }

 private:
  // An error is counted and printed whether or not it will be repaired, so the "Set to" text also
  // appears in an audit that only reports. The fixed count rises after the repair has run. The
  // closures capture by reference, which holds because fix is called before this returns.
  template <class Fix>
  void fail(const OdChar* name, const OdString& validation, const OdString& fixText, Fix fix) {
    m_audit->addErrorsFound(1);
    m_audit->printError(ownerText(), variableText(name), validation, fixText);
    if (!m_fix) return;
    fix();
    m_audit->addErrorsFixed(1);
  }
  // A null owner means that the variables belong to the header. variableText follows the same
  // rule: the header's text height appears as System Variable "Dimtxt", a style's as plain Dimtxt.
  OdString ownerText() const { return m_owner ? odDbGetObjectName(m_owner) : OdString(u"Database header"); }
  OdString variableText(const OdChar* name) const {
    if (m_owner) return OdString(name);
    return OdString(u"System Variable \"") + name + u"\"";
  }
  // Being listed is not enough: the record behind the id must open as well. If tableId does not
  // open as a symbol table, the answer is false.
  static bool inTable(const OdDbObjectId& id, const OdDbObjectId& tableId) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject().get());
    return !table.isNull() && table->has(id) && !id.openObject().isNull();
  }

  OdDbAuditInfo* m_audit;
  OdDbDatabase* m_db;
  const OdDbObject* m_owner;
  bool m_metric;
  bool m_fix;
};
}  // namespace

// Runs the checks in a fixed order, which is also the order of the entries. Dimlfac is not among
// them; the record's own audit tests it separately. Pass a null owner for the header's variables.
void odAuditDimensionVariables(OdDimensionInfo& v, OdDbAuditInfo* audit, OdDbDatabase* db, const OdDbObject* owner) {
  if (!audit) return;
  VariableAudit a(audit, db, owner);
  a.intRange(u"Dimadec", v.dimadec, 0, 8, 0, 0);
  a.intRange(u"Dimaltd", v.dimaltd, 0, 8, 2, 3, true);
  // The lower bound is the smallest positive normal double, so zero fails as well as negative
  // values. A factor of 0 becomes 25.4 in an imperial drawing and its reciprocal, about 0.03937,
  // in a metric one.
  a.realRange(u"Dimaltf", v.dimaltf, std::numeric_limits<double>::min(), kLargestReal, 25.4, 0.03937007874016);
  a.realRange(u"Dimaltrnd", v.dimaltrnd, 0.0, kLargestReal, 0.0, 0.0);
  a.intRange(u"Dimalttd", v.dimalttd, 0, 8, 2, 3);
  a.intRange(u"Dimalttz", v.dimalttz, 0, 15, 0, 0);
  a.intRange(u"Dimaltu", v.dimaltu, 1, 8, 2, 2);
  a.intRange(u"Dimaltz", v.dimaltz, 0, 15, 0, 0);
  a.realRange(u"Dimasz", v.dimasz, 0.0, kLargestReal, 0.18, 2.5);
  a.intRange(u"Dimatfit", v.dimatfit, 0, 3, 3, 3);
  a.intRange(u"Dimaunit", v.dimaunit, 0, 4, 0, 0);
  a.intRange(u"Dimazin", v.dimazin, 0, 3, 0, 0);
  a.blockId(u"Dimblk", v.dimblk);
  a.blockId(u"Dimblk1", v.dimblk1);
  a.blockId(u"Dimblk2", v.dimblk2);
  a.color(u"Dimclrd", v.dimclrd);
  a.color(u"Dimclre", v.dimclre);
  a.color(u"Dimclrt", v.dimclrt);
  // The two last arguments differ here: a value of 12 becomes 4 in an imperial drawing and 2 in a
  // metric one.
  a.intRange(u"Dimdec", v.dimdec, 0, 8, 4, 2);
  a.realRange(u"Dimdle", v.dimdle, 0.0, kLargestReal, 0.0, 0.0);
  a.nonNegative(u"Dimdli", v.dimdli, 0.38, 3.75);
  a.nonNegative(u"Dimexe", v.dimexe, 0.18, 1.25);
  a.nonNegative(u"Dimexo", v.dimexo, 0.0625, 0.625);
  a.intRange(u"Dimfrac", v.dimfrac, 0, 2, 0, 0);
  a.intRange(u"Dimjust", v.dimjust, 0, 4, 0, 0, true);
  a.blockId(u"Dimldrblk", v.dimldrblk);
  a.intRange(u"Dimlunit", v.dimlunit, 1, 6, 2, 2);
  a.lineWeight(u"Dimlwd", v.dimlwd);
  a.lineWeight(u"Dimlwe", v.dimlwe);
  a.nonNegative(u"Dimrnd", v.dimrnd, 0.0, 0.0);
  a.nonNegative(u"Dimscale", v.dimscale, 1.0, 1.0);
  a.intRange(u"Dimtad", v.dimtad, 0, 4, 0, 1);
  a.intRange(u"Dimtdec", v.dimtdec, 0, 8, 4, 2);
  a.positive(u"Dimtfac", v.dimtfac, 1.0, 1.0);
  a.intRange(u"Dimtmove", v.dimtmove, 0, 2, 0, 0);
  a.intRange(u"Dimtolj", v.dimtolj, 0, 2, 1, 0);
  a.nonNegative(u"Dimtsz", v.dimtsz, 0.0, 0.0);
  a.textStyleId(u"Dimtxsty", v.dimtxsty);
  a.positive(u"Dimtxt", v.dimtxt, 0.18, 2.5);
  a.intRange(u"Dimtzin", v.dimtzin, 0, 15, 0, 8);
  a.intRange(u"Dimzin", v.dimzin, 0, 15, 0, 8);
  a.realRange(u"Dimjogang", v.dimjogang, 0.08726646259971647, 1.5707963267948966, 0.7853981633974483,
              0.7853981633974483, 1e-10);
  a.intRange(u"Dimtfill", v.dimtfill, 0, 2, 0, 0);
  a.color(u"Dimtfillclr", v.dimtfillclr);
  a.intRange(u"Dimarcsym", v.dimarcsym, 0, 2, 0, 0);
  a.linetypeId(u"Dimltype", v.dimltype);
  a.linetypeId(u"Dimltex1", v.dimltex1);
  a.linetypeId(u"Dimltex2", v.dimltex2);
  // DIMFXLON and DIMTXTDIRECTION are flags: every reader stores them as true or false already.
}

void OdDbDimStyleTableRecord::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbSymbolTableRecord::auditObject(auditInfo);
  if (!auditInfo) return;
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  // Audit on a copy: the record is opened for write only when something is to be fixed.
  OdDimensionInfo checked = record->m_vars;
  odAuditDimensionVariables(checked, auditInfo, hostDatabase(), this);
  // Just an exact zero is an error here, so a negative factor is kept. The replacement is 1.0 in
  // both unit systems.
  if (checked.dimlfac == 0.0) {
    auditInfo->addErrorsFound(1);
    auditInfo->printError(odDbGetObjectName(this), OdString(u"Dimlfac"), OdString(u"Not >0"),
                          OdString().format(u"Set to %g", 1.0));
    if (auditInfo->wantsFixes()) {
      checked.dimlfac = 1.0;
      auditInfo->addErrorsFixed(1);
    }
  }
  if (!auditInfo->wantsFixes()) return;
  // Fixes go straight into the variables: no setter, counter, flag or undo record.
  bool differs = false;
  // The comparison goes variable by variable and stops at the first difference. It decides from
  // the values themselves, so the checks above need not report back what they changed.
  for (int i = 0; i < odDimVarCount() && !differs; ++i) differs = !odDimVarEquals(checked, record->m_vars, i);
  if (!differs) return;
  // Write access has to be secured before the assignment, which then replaces the whole set at
  // once.
  assertWriteEnabled(false, true);
  record->m_vars = checked;
}
