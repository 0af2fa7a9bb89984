// Auditing a dimension: its style reference, its "DSTYLE" overrides, angles that have run away
// and the text style its text is drawn in. Each failed check is one entry and, with fixes wanted,
// the repair.
#include <cmath>
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// Tells whether the id leads to a record of the wanted class. A null id, an open that throws and
// an object of another class all give false, so a reference of the wrong type fails the audit just
// as a dangling one does.
template <class Record>
bool opensAs(const OdDbObjectId& id) {
  if (id.isNull()) return false;
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    return !Record::cast(object.get()).isNull();
  } catch (const OdError&) {
    return false;
  }
}

// Used for report text alone: an id that does not open, or opens to something without a record
// name, gives an empty string and the audit goes on.
OdString recordNameOf(const OdDbObjectId& id) {
  try {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object.get()).get())
      return record->getName();
  } catch (const OdError&) {
  }
  return OdString();
}
}  // namespace

void OdDbDimension::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbEntity::auditObject(auditInfo);
  if (!auditInfo) return;
  const bool fix = auditInfo->wantsFixes();
  OdDbDatabase* db = hostDatabase();
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);

  // Remembered because the overrides are written only after the existing ones have been audited.
  bool styleReplaced = false;
  if (!opensAs<OdDbDimStyleTableRecord>(impl->m_dimStyleId)) {
    const OdDbObjectId standard = db ? db->idOfStandardDimStyle() : OdDbObjectId();
    OdString what;
    what.format(u"DimensionStyle %ls", OdDbHandle(impl->m_dimStyleId.handle()).ascii().c_str());
    // Counted here and not in `errors` below, since this repair also depends on a standard style
    // being found.
    auditInfo->addErrorsFound(1);
    auditInfo->printError(this, what, OdString(u"Invalid"), recordNameOf(standard));
    if (fix && !standard.isNull()) {
      assertWriteEnabled();
      impl->m_dimStyleId = standard;
      styleReplaced = true;
      auditInfo->addErrorsFixed(1);
    }
  }
  // Runs before the current variables are written, so it checks the overrides the dimension came
  // with.
  odAuditDstyleOverrides(this, db, auditInfo);
  // The drawing's current variables stand for what the lost style held.
  if (styleReplaced && db) {
    OdDbObjectPtr style = impl->m_dimStyleId.openObject(OdDb::kForRead);
    odWriteDstyleOverrides(this, OdDbDimStyleTableRecord::cast(style.get())->dimensionVariables(),
                           db->dimensionVariables());
  }

  int errors = 0;
  // Takes NaN, infinities and magnitudes above 1e10 as errors: 1e10 itself passes, while -2e10 is
  // reported and, with fixes wanted, becomes 0.
  auto angle = [&](double& value, const OdChar* name) {
    if (std::isfinite(value) && std::fabs(value) <= 1e10) return;
    ++errors;
    OdString what;
    what.format(name, value);
    auditInfo->printError(this, what, OdString(u"Invalid"), OdString(u"Set to 0"));
    if (fix) {
      assertWriteEnabled();
      value = 0.0;
    }
  };
  {
    // The getter may return defaults shared by all dimensions, so the angle is checked in a local
    // copy and stored through the setter. Without fixes the same value goes back.
    double rotation = impl->blockPlacement().rotation;
    angle(rotation, u"Dimension block rotation (%g)");
    impl->setBlockRotation(rotation);
  }
  {
    double oblique = impl->obliqueAngle();
    angle(oblique, u"Dimension oblique angle (%g)");
    impl->setObliqueAngleField(oblique);
    double turn = impl->textRotation();
    angle(turn, u"Dimension text rotation (%g)");
    impl->setTextRotationField(turn);
  }

  // Read after the repairs above, so a replaced style and its new overrides count here.
  const OdDbObjectId textStyle = effectiveDimensionVariables().dimtxsty;
  const bool nullStyle = textStyle.isNull();
  if (nullStyle || !opensAs<OdDbTextStyleTableRecord>(textStyle)) {
    ++errors;
    auditInfo->printError(
        this,
        OdString(nullStyle ? u"Dimension TextStyle Id is Null" : u"Dimension TextStyleTableRecord"),
        OdString(u"Invalid"), OdString(u"Set to Default"));
    // The repair is an override on this dimension (group 340); the dimension style it shares with
    // others stays as it is.
    if (fix && db) {
      OdDimensionInfo vars;
      vars.dimtxsty = db->idOfStandardTextStyle();
      if (OdResBufPtr value = odDimVarResBuf(vars, 340)) odPutDstyleOverride(this, 340, *value);
    }
  }
  // A bad style reference has already been counted, so leaving here does not lose it.
  if (errors == 0) return;
  auditInfo->addErrorsFound(errors);
  if (fix) auditInfo->addErrorsFixed(errors);
}
