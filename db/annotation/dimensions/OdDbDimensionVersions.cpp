// What older file versions keep elsewhere of a dimension: the obsolete DIMUNIT (270) and DIMFIT
// (287) overrides and arrowheads named (5, 6, 7) in the "DSTYLE" data, the R2007 variables as
// "ACAD_DSTYLE_" extended data in R2000 and R2004 files, strike-through text and the constraint
// mark in the "ACAD_XREC_ROUNDTRIP" xrecord. Taken back after a load, written before a save.
#include "db/annotation/dimensions/OdDbDimensionVersions.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimConversionXdata.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr const OdChar* kStrikeThroughMark = u"ACAD_STRIKETHROUGH_RT";
constexpr const OdChar* kConstraintMark = u"ISDYNAMIC";
constexpr const OdChar* kFlipArrowApp = u"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL";
constexpr const OdChar* kFlipArrowWhichApp = u"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL";

// The value item of the dimension's override of `code`, or null.
OdResBufPtr dimOverrideValue(const OdDbObject* dimension, int code) {
  OdResBufPtr chain = dimension->xdataForApplication(OdString(u"ACAD"));
  if (chain.isNull()) return OdResBufPtr();
  try {
    const OdResBuf* value = odFindDstyleValue(odFindDstyleGroupStart(chain.get()), code);
    return OdResBufPtr(const_cast<OdResBuf*>(value));
  } catch (const OdError&) {
    return OdResBufPtr();
  }
}

// Writes the variable of `code` from `vars` as the dimension's override.
void putDimOverride(OdDbObject* dimension, const OdDimensionInfo& vars, int code) {
  if (OdResBufPtr value = odDimVarResBuf(vars, code)) odPutDstyleOverride(dimension, code, *value);
}

OdDimensionInfo effectiveVarsOf(const OdDbDimension* dimension) {
  return odEffectiveDimensionVariables(dimension,
                                       OdDbDimensionImpl::getImpl(dimension)->m_dimStyleId);
}

// Each variable of `codes` whose value differs between the two sets becomes an override.
void putChangedOverrides(OdDbDimension* dimension, const OdDimensionInfo& before,
                         const OdDimensionInfo& after, std::initializer_list<int> codes) {
  for (int code : codes) {
    const int index = odDimVarIndexByDxfCode(code);
    if (index >= 0 && !odDimVarEquals(before, after, index)) putDimOverride(dimension, after, code);
  }
}

// The obsolete DIMUNIT and DIMFIT overrides: turned into their replacements where the file's
// version knows them, and removed.
void restoreLegacyOverrides(OdDbDimension* dimension, int version) {
  if (OdResBufPtr dimunit = dimOverrideValue(dimension, 270)) {
    if (version > OdDb::vAC09 && (dimunit->restype() == 1070 || dimunit->restype() == 1071)) {
      const OdDimensionInfo before = effectiveVarsOf(dimension);
      OdDimensionInfo after = before;
      after.applyLegacyDimunit(dimunit->getInt16());
      putChangedOverrides(dimension, before, after, {277, 276});
    }
    odRemoveDstyleOverride(dimension, 270);
  }
  if (version > OdDb::vAC14) return;
  if (OdResBufPtr dimfit = dimOverrideValue(dimension, 287)) {
    if (dimfit->restype() == 1070 || dimfit->restype() == 1071) {
      const OdDimensionInfo before = effectiveVarsOf(dimension);
      OdDimensionInfo after = before;
      after.applyLegacyDimfit(dimfit->getInt16());
      putChangedOverrides(dimension, before, after, {289, 279});
    }
    odRemoveDstyleOverride(dimension, 287);
  }
}

// Older files had one decimal and zero setting for lengths and angles alike: angular dimensions
// take theirs from the length ones.
void restoreAngularPrecision(OdDbDimension* dimension, OdDbDatabase* db) {
  const int kind = dimension->dimensionKind();
  if (kind != 2 && kind != 5) return;
  OdDimensionInfo vars = effectiveVarsOf(dimension);
  if (dimOverrideValue(dimension, 179).isNull()) {
    if (OdResBufPtr dimdec = dimOverrideValue(dimension, 271))
      vars.dimadec = dimdec->getInt16();
    else if (db)
      vars.dimadec = OdDbDatabaseImpl::getImpl(db)->m_header.dimvars.dimdec;
    putDimOverride(dimension, vars, 179);
  }
  if (dimOverrideValue(dimension, 79).isNull() && vars.dimzin > 3) {
    vars.dimazin = OdInt16(vars.dimzin >> 2);
    putDimOverride(dimension, vars, 79);
  }
}

void restoreFlippedArrows(OdDbDimension* dimension) {
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  if (OdResBufPtr chain = dimension->xdataForApplication(OdString(kFlipArrowWhichApp))) {
    const OdResBuf* key = chain->next();
    const OdResBuf* value = key ? key->next() : nullptr;
    if (value && key->restype() == 1070 && key->getInt32() == 386 && value &&
        value->restype() == 1070) {
      impl->m_flipArrow1 = (value->getInt16() & 1) != 0;
      impl->m_flipArrow2 = (value->getInt16() & 2) != 0;
    }
    OdDbRoundTrip::clearXdataOf(dimension, OdString(kFlipArrowWhichApp));
  }
  if (!dimension->xdataForApplication(OdString(kFlipArrowApp)).isNull())
    OdDbRoundTrip::clearXdataOf(dimension, OdString(kFlipArrowApp));
}

// The R2007 variables that R2000 and R2004 files keep as extended data become overrides.
void restoreConversionXdata(OdDbDimension* dimension) {
  OdDimensionInfo vars = effectiveVarsOf(dimension);
  for (int code : odTakeDimConversionXdata(dimension, vars, dimension->hostDatabase()))
    putDimOverride(dimension, vars, code);
  restoreFlippedArrows(dimension);
}

// The checksum of a text kept beside its full form: each character code times its position.
double strikeThroughChecksum(const OdString& text) {
  double sum = 0.0;
  for (int i = 0; i < text.getLength(); ++i) sum += double(text[i]) * double(i + 1);
  return sum;
}

// The round-trip xrecord's items, when its first item is the 102 mark `mark`.
OdResBufPtr markedRoundTripItems(const OdDbObject* dimension, const OdChar* mark) {
  OdResBufPtr items = OdDbRoundTrip::readItems(dimension);
  if (items.isNull() || items->restype() != 102 || items->getString() != OdString(mark))
    return OdResBufPtr();
  return items;
}

void restoreStrikeThrough(OdDbDimension* dimension) {
  OdResBufPtr items = markedRoundTripItems(dimension, kStrikeThroughMark);
  if (items.isNull()) return;
  const OdResBuf* checksum = items->next();
  const OdResBuf* fullText = checksum ? checksum->next() : nullptr;
  if (checksum && fullText && checksum->restype() == 40 && fullText->restype() == 1) {
    for (const OdResBuf* item = fullText->next(); item && item->restype() == 340;
         item = item->next()) {
      try {
        OdDbObjectPtr stale =
            odDimXdataItemId(item, dimension->hostDatabase()).openObject(OdDb::kForWrite);
        if (!stale.isNull()) stale->setErasedState(true);
      } catch (const OdError&) {
      }
    }
    OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
    // A text edited by an older program since keeps its edit.
    if (std::fabs(strikeThroughChecksum(impl->m_dimensionText) - checksum->getDouble()) <= 1e-10)
      impl->m_dimensionText = fullText->getString();
  }
  OdDbRoundTrip::storeOrErase(dimension, nullptr);
}

void restoreConstraintVisibility(OdDbDimension* dimension) {
  OdResBufPtr items = OdDbRoundTrip::readItems(dimension);
  if (items.isNull()) return;
  const OdResBuf* flag = items->next();
  if (items->restype() == 102 && items->getString() == OdString(kConstraintMark) && flag &&
      flag->restype() == 70 && flag->getInt16() != 0)
    dimension->setVisibility(0);
  OdDbRoundTrip::storeOrErase(dimension, nullptr);
}

bool isDimensionAnnotative(const OdDbDimension* dimension) {
  return !odDbFiledContextRecords(dimension, OdString(kOdDbAnnotationScalesCollection)).empty();
}

// Older versions know arrowheads by name only.
void nameArrowheadOverrides(OdDbDimension* dimension) {
  static const int kIdCodes[] = {342, 343, 344};
  for (int i = 0; i < 3; ++i) {
    OdResBufPtr value = dimOverrideValue(dimension, kIdCodes[i]);
    if (value.isNull() || value->restype() != 1005) continue;
    const OdDbObjectId id = odDimXdataItemId(value.get(), dimension->hostDatabase());
    OdString name = odArrowBlockNameFromId(id);
    name.makeUpper();
    odPutDstyleOverride(dimension, 5 + i, *OdResBuf::newRb(1000, name));
    odRemoveDstyleOverride(dimension, kIdCodes[i]);
  }
}

// The R2007 variables the dimension holds apart from its style, as extended data for R2000 and
// R2004 files; the flipped arrowheads whatever the style says.
void writeConversionXdata(OdDbDimension* dimension) {
  const OdDimensionInfo vars = effectiveVarsOf(dimension);
  OdDbObjectPtr styleObject;
  try {
    styleObject = OdDbDimensionImpl::getImpl(dimension)->m_dimStyleId.openObject(OdDb::kForRead);
  } catch (const OdError&) {
  }
  const OdDbDimStyleTableRecord* style = OdDbDimStyleTableRecord::cast(styleObject.get()).get();
  OdDimensionInfo styleVars;
  if (style) styleVars = style->dimensionVariables();
  std::vector<int> codes;
  auto differs = [&](int code) {
    return !style || !odDimVarEquals(vars, styleVars, odDimVarIndexByDxfCode(code));
  };
  for (int code : odDimConversionXdataCodes()) {
    if (code == 49) {
      if (vars.dimfxlon && differs(49)) codes.push_back(49);
    } else if (code == 69) {
      if (differs(69) || differs(70)) codes.push_back(69);
    } else if (differs(code)) {
      codes.push_back(code);
    }
  }
  odWriteDimConversionXdata(dimension, vars, codes);

  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  if (!impl->m_flipArrow1 && !impl->m_flipArrow2) return;
  auto write = [&](const OdChar* app, int key, int value) {
    odRegisterDimXdataApp(dimension, app);
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(app));
    OdDbRoundTrip::append(chain, OdResBuf::newRb(1070, OdInt64(key)));
    OdDbRoundTrip::append(chain, OdResBuf::newRb(1070, OdInt64(value)));
    dimension->setXData(chain.get());
  };
  write(kFlipArrowApp, 385, 0);
  write(kFlipArrowWhichApp, 386, (impl->m_flipArrow1 ? 1 : 0) + (impl->m_flipArrow2 ? 2 : 0));
}

// Strike-through codes ("\K", "\k") are newer than R2013 files: the full text travels in the
// round-trip xrecord, the text without them in the record.
void saveStrikeThrough(OdDbDimension* dimension) {
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  const OdString& text = impl->m_dimensionText;
  if (text.find(OdString(u"\\K")) < 0 && text.find(OdString(u"\\k")) < 0) return;
  OdString plain;
  for (int i = 0; i < text.getLength(); ++i) {
    if (text[i] == u'\\' && i + 1 < text.getLength()) {
      const OdChar next = text[i + 1];
      if (next == u'K' || next == u'k') {
        ++i;
        continue;
      }
      plain += text[i];
      plain += next;  // an escaped backslash stays whole
      ++i;
      continue;
    }
    plain += text[i];
  }
  if (plain == text) return;
  OdResBufPtr items = OdResBuf::newRb(102, OdString(kStrikeThroughMark));
  OdDbRoundTrip::append(items, OdResBuf::newRb(40, strikeThroughChecksum(plain)));
  OdDbRoundTrip::append(items, OdResBuf::newRb(1, text));
  OdDbRoundTrip::replaceItems(dimension, items.get());
  impl->m_dimensionText = plain;
}

// An annotative dimension saved for a version without annotation scaling carries its current
// scale as DIMSCALE.
void saveAnnotativeScale(OdDbDimension* dimension) {
  const OdDbObjectContextData* record =
      OdDbDimensionImpl::getImpl(dimension)->currentScaleContextData();
  if (!record) return;
  if (!dynamic_cast<const OdDbDimensionObjectContextData*>(record))
    throw OdError_NotThatKindOfClass();
  double ratio = 0.0;
  if (!odAnnoScaleRatio(record, ratio) || std::fabs(ratio) < 1e-10) return;
  OdDimensionInfo vars = effectiveVarsOf(dimension);
  vars.dimscale = 1.0 / ratio;
  putDimOverride(dimension, vars, 40);
}
}  // namespace

void odDbDimensionRestoreAfterLoad(OdDbDimension* dimension, int format, int version) {
  dimension->assertWriteEnabled();
  restoreLegacyOverrides(dimension, version);
  if (version <= OdDb::vAC14 && format == 0)
    restoreAngularPrecision(dimension, dimension->hostDatabase());
  if (version <= OdDb::vAC18) restoreConversionXdata(dimension);
  if (version <= OdDb::vAC24) restoreStrikeThrough(dimension);
  if (version <= OdDb::vAC21) restoreConstraintVisibility(dimension);
}

void odDbDimensionSettleAnnotativeScale(OdDbDimension* dimension) {
  if (!isDimensionAnnotative(dimension)) return;
  OdDimensionInfo vars = effectiveVarsOf(dimension);
  vars.dimscale = 0.0;
  putDimOverride(dimension, vars, 40);
}

void OdDbDimensionImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                              bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (!object->isInDatabase()) return;
  OdDbDimension* dimension = OdDbDimension::cast(object).get();
  if (!dimension) throw OdError_NotThatKindOfClass();
  // Files before R13 need the block.
  if (format != 0 && version < OdDb::vAC12 && m_blockId.isNullOrErased() &&
      !dimension->isConstraintDimension()) {
    if (OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(dimension);
        !recompute.isNull())
      recompute->rebuildDimensionBlock(dimension);
  }
  if (version <= OdDb::vAC14) {
    nameArrowheadOverrides(dimension);
    const OdDimensionInfo vars = effectiveVarsOf(dimension);
    if (!dimOverrideValue(dimension, 277).isNull() || !dimOverrideValue(dimension, 276).isNull())
      odPutDstyleOverride(dimension, 270, *OdResBuf::newRb(1070, OdInt64(vars.legacyDimunit())));
    if (!dimOverrideValue(dimension, 279).isNull() || !dimOverrideValue(dimension, 289).isNull())
      odPutDstyleOverride(dimension, 287, *OdResBuf::newRb(1070, OdInt64(vars.legacyDimfit())));
  }
  if (version > OdDb::vAC14 && version <= OdDb::vAC18) writeConversionXdata(dimension);
  if (version <= OdDb::vAC24) {
    saveStrikeThrough(dimension);
    saveAnnotativeScale(dimension);
  }
  if (version <= OdDb::vAC21 && dimension->isConstraintDimension()) {
    OdResBufPtr items = OdResBuf::newRb(102, OdString(kConstraintMark));
    OdDbRoundTrip::append(items, OdResBuf::newRb(70, OdInt64(1)));
    OdDbRoundTrip::replaceItems(dimension, items.get());
    dimension->setVisibility(1);
  }
}
