// The variables that older file versions cannot hold: before a save they go into sections of the
// xrecord "ACAD_XREC_ROUNDTRIP" and, for R2000 and R2004 files, the style's extended data; after
// a load they come back from there, and the containers go.
#include <vector>
#include "db/annotation/dimensions/OdDbDimConversionXdata.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbFiler.h"

namespace {
// One pair of a round-trip section: the variable of DXF code `code` takes the value item when its
// group is the one the code travels in; false when it is not.
bool takeSectionValue(OdDimensionInfo& v, int code, const OdResBuf* value, OdDbDatabase* db) {
  const int group = value->restype();
  auto int16 = [&](OdInt16& target) {
    if (group != 70) return false;
    target = value->getInt16();
    return true;
  };
  auto real = [&](double& target) {
    if (group != 40) return false;
    target = value->getDouble();
    return true;
  };
  auto id = [&](OdDbObjectId& target) {
    if (group != 340) return false;
    target = odDimXdataItemId(value, db);
    return true;
  };
  auto text = [&](OdString& target) {
    if (group != 0) return false;
    target = value->getString();
    return true;
  };
  switch (code) {
    case 79: return int16(v.dimazin);
    case 148: return real(v.dimaltrnd);
    case 179: return int16(v.dimadec);
    case 276: return int16(v.dimfrac);
    case 277: return int16(v.dimlunit);
    case 278: return int16(v.dimdsep);
    case 279: return int16(v.dimtmove);
    case 289: return int16(v.dimatfit);
    case 341: return id(v.dimldrblk);
    case 342: return id(v.dimblk);
    case 343: return id(v.dimblk1);
    case 344: return id(v.dimblk2);
    case 371:
    case 372: {
      if (group != 70) return false;
      (code == 371 ? v.dimlwd : v.dimlwe) = OdInt32(value->getInt16());  // sign-extended
      return true;
    }
    case 294:
      if (group != 70) return false;
      v.dimtxtdirection = value->getInt16() == 1;
      return true;
    case 295: return real(v.dimaltmzf);
    case 296: return text(v.dimaltmzs);
    case 297: return real(v.dimmzf);
    case 298: return text(v.dimmzs);
    default: return false;
  }
}

// Takes the dimension style sections out of the record's round-trip xrecord; answers whether an
// "ACADR14ROUNDTRIP" section was among them.
bool takeRoundTripSections(OdDbObject* record, OdDimensionInfo& v, OdDbDatabase* db) {
  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(record).get());
  if (items.empty()) return false;
  bool r14Found = false;
  bool changed = false;
  std::vector<OdResBufPtr> kept;
  for (std::size_t i = 0; i < items.size();) {
    OdString name = items[i]->restype() == 102 ? items[i]->getString() : OdString();
    name.makeUpper();
    const bool r14 = name == OdString(u"ACADR14ROUNDTRIP");
    if (!r14 && name != OdString(u"ACADR2010ROUNDTRIP")) {
      kept.push_back(items[i++]);
      continue;
    }
    r14Found |= r14;
    changed = true;
    std::size_t at = i + 1;
    if (at < items.size() && items[at]->restype() == 1000) ++at;
    if (at < items.size() && items[at]->restype() == 1002) ++at;
    while (at + 1 < items.size() && items[at]->restype() == 1070) {
      takeSectionValue(v, items[at]->getInt16(), items[at + 1].get(), db);
      at += 2;
    }
    if (at < items.size() && items[at]->restype() == 1002) ++at;
    i = at;
  }
  if (changed) OdDbRoundTrip::storeOrErase(record, OdDbRoundTrip::fromList(kept).get());
  return r14Found;
}

}  // namespace

void OdDbDimStyleTableRecordImpl::composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) {
  OdDbSymbolTableRecordImpl::composeForLoad(object, format, version, audit);
  OdDbDatabase* db = database();
  OdDimensionInfo& v = m_vars;
  // Files before 2007 hold the suffixes as 8-bit text, stretches of it in other fonts' code pages.
  if (version < 27) {  // before 2007
    v.dimpost = odResolveTextCodes(v.dimpost, db, v.dimtxsty);
    v.dimapost = odResolveTextCodes(v.dimapost, db, v.dimtxsty);
  }
  // An extension dictionary that a DXF file defines later is not there yet: its sections are
  // then left in place rather than guessed at.
  const bool r14Section = !rare().m_xDictionaryId.isErased() && takeRoundTripSections(object, v, db);
  if (version <= 21 && !r14Section && rare().m_xDictionaryId.isNull())
    v.dimldrblk = v.dimblk.isNull() ? v.dimblk1 : v.dimblk;
  if (version <= 25) odTakeDimConversionXdata(object, v, db);
}

namespace {
// One round-trip section: 102 name, 1000 "DSTYLE", 1002 "{", the pairs, 1002 "}"; nothing when
// there is no pair.
OdResBufPtr roundTripSection(const OdChar* name,
                             const std::vector<std::pair<int, OdResBufPtr>>& pairs) {
  if (pairs.empty()) return OdResBufPtr();
  OdResBufPtr items = OdResBuf::newRb(102, OdString(name));
  OdDbRoundTrip::append(items, OdResBuf::newRb(1000, OdString(u"DSTYLE")));
  OdDbRoundTrip::append(items, OdResBuf::newRb(1002, OdString(u"{")));
  for (const auto& [code, value] : pairs) {
    OdDbRoundTrip::append(items, OdResBuf::newRb(1070, OdInt64(code)));
    OdDbRoundTrip::append(items, value);
  }
  OdDbRoundTrip::append(items, OdResBuf::newRb(1002, OdString(u"}")));
  return items;
}

std::vector<std::pair<int, OdResBufPtr>> r14SectionPairs(const OdDimensionInfo& v) {
  std::vector<std::pair<int, OdResBufPtr>> pairs;
  auto int16 = [&](int code, int value, int skip) {
    if (value != skip) pairs.emplace_back(code, OdResBuf::newRb(70, OdInt64(value)));
  };
  auto id = [&](int code, const OdDbObjectId& value) {
    if (!value.isNull() && OdUInt64(value.handle()) != 0)
      pairs.emplace_back(code, OdResBuf::newRb(340, OdDbHandle(value.handle())));
  };
  int16(79, v.dimazin, 0);
  if (v.dimaltrnd != 0.0) pairs.emplace_back(148, OdResBuf::newRb(40, v.dimaltrnd));
  int16(179, v.dimadec, 0);
  int16(276, v.dimfrac, 0);
  int16(277, v.dimlunit, 2);
  int16(278, v.dimdsep, 46);
  int16(279, v.dimtmove, 0);
  int16(289, v.dimatfit, 3);
  id(341, v.dimldrblk);
  id(342, v.dimblk);
  id(343, v.dimblk1);
  id(344, v.dimblk2);
  int16(371, v.dimlwd, -2);
  int16(372, v.dimlwe, -2);
  return pairs;
}

std::vector<std::pair<int, OdResBufPtr>> r2010SectionPairs(const OdDimensionInfo& v) {
  std::vector<std::pair<int, OdResBufPtr>> pairs;
  if (v.dimtxtdirection) pairs.emplace_back(294, OdResBuf::newRb(70, OdInt64(1)));
  if (v.dimaltmzf != 100.0) pairs.emplace_back(295, OdResBuf::newRb(40, v.dimaltmzf));
  if (!v.dimaltmzs.isEmpty()) pairs.emplace_back(296, OdResBuf::newRb(0, v.dimaltmzs));
  if (v.dimmzf != 100.0) pairs.emplace_back(297, OdResBuf::newRb(40, v.dimmzf));
  if (!v.dimmzs.isEmpty()) pairs.emplace_back(298, OdResBuf::newRb(0, v.dimmzs));
  return pairs;
}
}  // namespace

void OdDbDimStyleTableRecordImpl::convertForSave(OdDbObject* record, int format, int version) {
  if (!OdDbRoundTrip::enabled(record)) return;
  const OdDimensionInfo& v = m_vars;
  if (version >= OdDb::vAC150 && version <= OdDb::vAC18 && record->isInDatabase()) {
    std::vector<int> codes;
    if (v.dimtfill != 0 || !odIsByBlockColor(v.dimtfillclr)) codes.push_back(69);
    if (v.dimfxlon) codes.insert(codes.end(), {290, 49});
    if (v.dimjogang != 0.7853981633974483) codes.push_back(50);
    if (v.dimarcsym != 0) codes.push_back(90);
    if (!v.dimltype.isNull()) codes.push_back(345);
    if (!v.dimltex1.isNull()) codes.push_back(346);
    if (!v.dimltex2.isNull()) codes.push_back(347);
    odWriteDimConversionXdata(record, v, codes);
  }
  if (format != OdDbRoundTrip::kDwg) return;
  for (const OdResBufPtr& section :
       {version <= OdDb::vAC14 ? roundTripSection(u"ACADR14ROUNDTRIP", r14SectionPairs(v))
                               : OdResBufPtr(),
        version <= OdDb::vAC21 ? roundTripSection(u"ACADR2010ROUNDTRIP", r2010SectionPairs(v))
                               : OdResBufPtr()})
    if (section) OdDbRoundTrip::appendItems(record, section.get());
}
