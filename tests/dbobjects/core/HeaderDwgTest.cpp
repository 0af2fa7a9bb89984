// The header section of DWG files: which variables each version carries, the special fields
// (HANDSEED, CEPSNID, the packed flags word, the obsolete dimension values), read through the
// recording DWG filer.
#include <set>
#include <string>
#include <vector>

#include "DbDatabaseTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"

namespace {

using Kind = OdDbDwgValueLog::Kind;

// The tests push a database header through an in-memory DWG filer: one database writes it at a
// chosen version and filer kind, the filer is rewound, and a second database reads it. The fixture
// supplies source values that stand out from a new database's and the sets of names expected at
// each version. The versioned test compares every variable with either the source or the target's
// earlier value, so both a lost and a stray field show. Other tests edit the recorded items or
// count them by kind. Source and target must be separate databases, and the target's old values
// must be taken before the read.
class HeaderDwg : public DbDatabaseTest {
 protected:
  // Gives every header and dimension variable a value of its own that differs from the
  // defaults and that each field kind can carry.
  void fillDistinctValues(OdDbDatabase* db) {
    // The values go straight into the stored header, not through the database's setters.
    OdDbHeaderValues& hv = OdDbDatabaseImpl::getImpl(db)->m_header;
    int seq = 0;
    // The value depends on the variable's place in the tables and on its type: the third variable
    // gives 3.25 as a double and "S3" as a string. Booleans are only toggled, so the database
    // passed in must be a new one; a second fill would turn them back.
    auto fill = [&](auto& member) {
      // Counted before use, so the first variable gets 1 and no number comes out as 0.
      ++seq;
      using T = std::decay_t<decltype(member)>;
      // Ranges are kept small so that narrow fields can hold them: colour indexes stay within 1 to
      // 200 and plain integers within 1 to 100. With seq at 250 both give 51.
      if constexpr (std::is_same_v<T, bool>) member = !member;
      else if constexpr (std::is_same_v<T, double>) member = seq + 0.25;
      else if constexpr (std::is_same_v<T, OdString>) member = OdString::fromUtf8("S" + std::to_string(seq));
      else if constexpr (std::is_same_v<T, OdCmColor>) member.setColorIndex(OdInt16(1 + seq % 200));
      else if constexpr (std::is_same_v<T, OdDbObjectId>) member = idFor(db, seq);
      else if constexpr (std::is_same_v<T, OdTimeStamp>) member = OdTimeStamp(2450000 + seq, seq * 1000);
      else if constexpr (std::is_same_v<T, OdGePoint2d>) member = OdGePoint2d(seq, seq + 1);
      else if constexpr (std::is_same_v<T, OdGePoint3d>) member = OdGePoint3d(seq, seq + 1, seq + 2);
      else if constexpr (std::is_same_v<T, OdGeVector3d>) member = OdGeVector3d(seq, seq + 1, seq + 2);
      else if constexpr (std::is_same_v<T, OdCodePageId>) member = CP_ANSI_1251;
      else member = T(1 + seq % 100);
    };
// The table macros call this once per variable and only the member is used here, so a variable
// added to a table is filled without a change to this function.
#define FILL(name, member, kind, code, imperial, metric) fill(hv.member);
    ODDB_HEADER_VARIABLES(FILL)
#undef FILL
#define FILL_DIM(NAME, member, kind, code, imperial, metric) fill(hv.dimvars.member);
    ODDB_DIMENSION_VARIABLES(FILL_DIM)
#undef FILL_DIM
    // Values whose fields are narrower or packed.
    hv.celweight = 50;
    // These assignments must follow the two table passes, which would overwrite them. The cap and
    // join styles share the flags word with other settings, and neither goes above 3 there.
    hv.endcaps = 2;
    hv.joinstyle = 1;
    // CEPSNID is written only with type 3. Any other value here would leave it out of the stream,
    // while variablesOfVersion expects it from 22 on.
    hv.cepsntype = 3;
    hv.xclipframe = -1;
    // Version 21 folds fit and text movement into one number, and unit and fraction into another.
    // Each pair must therefore be a combination that survives folding and unfolding, which
    // arbitrary sequence numbers would not.
    hv.dimvars.dimatfit = 2;
    hv.dimvars.dimtmove = 0;
    hv.dimvars.dimlunit = 4;
    hv.dimvars.dimfrac = 2;
    hv.dimvars.dimlwd = 25;
    hv.dimvars.dimlwe = 35;
  }

  // Finds an existing object for an id variable by walking up from a handle derived from seq.
  // Sequence number 45 starts at handle 6 and takes the first handle the database knows. The
  // object's class is not looked at, so a layer variable may get the id of something else, and
  // neighbouring numbers may share an id.
  static OdDbObjectId idFor(OdDbDatabase* db, int seq) {
    for (OdUInt64 handle = 1 + OdUInt64(seq) % 40; handle < 400; ++handle) {
      const OdDbObjectId id = db->getOdDbObjectId(handle);
      if (!id.isNull()) return id;
    }
    // No handle below 400 is in use: the variable gets a null id.
    return OdDbObjectId();
  }

  // Writes `from`'s header at a version and filer kind and reads it into `to`.
  static OdDbMemoryDwgFilerPtr copyHeader(OdDbDatabase* from, OdDbDatabase* to, int version,
                                          OdDb::FilerType kind = OdDb::kFileFiler) {
    // The filer is made for the receiving database even though the other one writes into it first.
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(kind, version, to);
    OdDbDatabaseImpl::getImpl(from)->writeDwgHeader(filer.get());
    // Writing leaves the position at the end of the log; the reader has to start from the first
    // item.
    filer->rewind();
    EXPECT_EQ(OdDbDatabaseImpl::getImpl(to)->readDwgHeader(filer.get()), eOk);
    // A reader that skips a trailing field still returns eOk, so the position is compared as well.
    // These are EXPECT checks, so the filer is returned to the caller even when they fail.
    EXPECT_EQ(filer->log().position(), filer->log().size()) << "the reader left fields unread";
    return filer;
  }

  // Names of the header variables a stream of version v must deliver. The sets only grow: 21 gets
  // the base list, 23 adds the first block, 27 the next two, and 33 all of them. A variable
  // missing from the result is expected to stay untouched in the target, so a new variable has to
  // be entered here under its first version.
  static std::set<std::string> variablesOfVersion(int v) {
    std::set<std::string> names = {
        "DIMASO", "DIMSHO", "PLINEGEN", "ORTHOMODE", "REGENMODE", "FILLMODE", "QTEXTMODE", "PSLTSCALE",
        "LIMCHECK", "USRTIMER", "SKPOLY", "ANGDIR", "SPLFRAME", "MIRRTEXT", "WORLDVIEW", "TILEMODE",
        "PLIMCHECK", "VISRETAIN", "DISPSILH", "PELLIPSE", "PROXYGRAPHICS", "TREEDEPTH", "LUNITS", "LUPREC",
        "AUNITS", "AUPREC", "ATTMODE", "PDMODE", "USERI1", "USERI2", "USERI3", "USERI4", "USERI5",
        "SPLINESEGS", "SURFU", "SURFV", "SURFTYPE", "SURFTAB1", "SURFTAB2", "SPLINETYPE", "SHADEDGE",
        "SHADEDIF", "UNITMODE", "MAXACTVP", "ISOLINES", "CMLJUST", "TEXTQLTY", "LTSCALE", "TEXTSIZE",
        "TRACEWID", "SKETCHINC", "FILLETRAD", "THICKNESS", "ANGBASE", "PDSIZE", "PLINEWID", "USERR1",
        "USERR2", "USERR3", "USERR4", "USERR5", "CHAMFERA", "CHAMFERB", "CHAMFERC", "CHAMFERD", "FACETRES",
        "CMLSCALE", "CELTSCALE", "MENU", "TDUCREATE", "TDUUPDATE", "TDINDWG", "TDUSRTIMER", "CECOLOR",
        "CLAYER", "TEXTSTYLE", "CELTYPE", "DIMSTYLE", "CMLSTYLE", "PINSBASE", "PEXTMIN", "PEXTMAX",
        "PLIMMIN", "PLIMMAX", "PELEVATION", "PUCSORG", "PUCSXDIR", "PUCSYDIR", "PUCSNAME", "INSBASE",
        "EXTMIN", "EXTMAX", "LIMMIN", "LIMMAX", "ELEVATION", "UCSORG", "UCSXDIR", "UCSYDIR", "UCSNAME"};
    if (v >= 22)
      names.insert({"PSVPSCALE", "PUCSORTHOVIEW", "PUCSBASE", "PUCSORGTOP", "PUCSORGBOTTOM", "PUCSORGLEFT",
                    "PUCSORGRIGHT", "PUCSORGFRONT", "PUCSORGBACK", "UCSORTHOVIEW", "UCSBASE", "UCSORGTOP",
                    "UCSORGBOTTOM", "UCSORGLEFT", "UCSORGRIGHT", "UCSORGFRONT", "UCSORGBACK", "TSTACKALIGN",
                    "TSTACKSIZE", "HYPERLINKBASE", "STYLESHEET", "CELWEIGHT", "ENDCAPS", "JOINSTYLE",
                    "LWDISPLAY", "XEDIT", "EXTNAMES", "PSTYLEMODE", "OLESTARTUP", "INSUNITS", "CEPSNTYPE",
                    "CEPSNID", "FINGERPRINTGUID", "VERSIONGUID"});
    if (v >= 24)
      names.insert({"SORTENTS", "INDEXCTL", "HIDETEXT", "XCLIPFRAME", "DIMASSOC", "HALOGAP", "OBSCUREDCOLOR",
                    "INTERSECTIONCOLOR", "OBSCUREDLTYPE", "INTERSECTIONDISPLAY", "PROJECTNAME"});
    if (v >= 26)
      names.insert({"CMATERIAL", "CAMERADISPLAY", "STEPSPERSEC", "STEPSIZE", "3DDWFPREC", "LENSLENGTH",
                    "CAMERAHEIGHT", "SOLIDHIST", "SHOWHIST", "PSOLWIDTH", "PSOLHEIGHT", "LOFTANG1",
                    "LOFTANG2", "LOFTMAG1", "LOFTMAG2", "LOFTPARAM", "LOFTNORMALS", "LATITUDE", "LONGITUDE",
                    "NORTHDIRECTION", "TIMEZONE", "LIGHTGLYPHDISPLAY", "TILEMODELIGHTSYNCH", "DWFFRAME",
                    "DGNFRAME", "INTERFERECOLOR", "INTERFEREOBJVS", "INTERFEREVPVS", "DRAGVS", "CSHADOW",
                    "SHADOWPLANELOCATION"});
    // The test's versions 27 and 33 lie on either side of this limit.
    if (v > 29) names.insert("REQUIREDVERSIONS");
    return names;
  }

  // The same for dimension variables. DIMATFIT, DIMTMOVE, DIMLUNIT and DIMFRAC belong to the base
  // list although version 21 stores them folded together, because the reader restores the separate
  // values.
  static std::set<std::string> dimensionVariablesOfVersion(int v) {
    std::set<std::string> names = {"DIMTOL", "DIMLIM", "DIMTIH", "DIMTOH", "DIMSE1", "DIMSE2", "DIMALT",
                                   "DIMTOFL", "DIMSAH", "DIMTIX", "DIMSOXD", "DIMALTD", "DIMZIN", "DIMSD1",
                                   "DIMSD2", "DIMTOLJ", "DIMJUST", "DIMATFIT", "DIMTMOVE", "DIMUPT",
                                   "DIMTZIN", "DIMALTZ", "DIMALTTZ", "DIMTAD", "DIMLUNIT", "DIMFRAC",
                                   "DIMAUNIT", "DIMDEC", "DIMTDEC", "DIMALTU", "DIMALTTD", "DIMTXSTY",
                                   "DIMPOST", "DIMAPOST", "DIMSCALE", "DIMASZ", "DIMEXO", "DIMDLI", "DIMEXE",
                                   "DIMRND", "DIMDLE", "DIMTP", "DIMTM", "DIMTXT", "DIMCEN", "DIMTSZ",
                                   "DIMALTF", "DIMLFAC", "DIMTVP", "DIMTFAC", "DIMGAP", "DIMCLRD", "DIMCLRE",
                                   "DIMCLRT"};
    // The arrowhead blocks count from here only. Version 21 carries their names, and these do not
    // become ids until the pending names are resolved, so right after a read the target still has
    // its old values.
    if (v >= 22)
      names.insert({"DIMAZIN", "DIMALTRND", "DIMADEC", "DIMDSEP", "DIMLDRBLK", "DIMBLK", "DIMBLK1", "DIMBLK2",
                    "DIMLWD", "DIMLWE"});
    if (v >= 26)
      names.insert({"DIMFXL", "DIMJOGANG", "DIMTFILL", "DIMTFILLCLR", "DIMARCSYM", "DIMFXLON", "DIMLTYPE",
                    "DIMLTEX1", "DIMLTEX2"});
    // Version 27 itself is left out, so of the versions tested only 33 brings these.
    if (v > 27) names.insert({"DIMTXTDIRECTION", "DIMALTMZF", "DIMALTMZS", "DIMMZF", "DIMMZS"});
    return names;
  }
};

TEST_F(HeaderDwg, EachVersionCarriesItsVariables) {
  // The four versions fall between the limits used in the name sets, so each limit is crossed by
  // some pair of neighbours. New databases are made for each one, so nothing read at one version
  // can hide a gap at the next.
  for (int version : {21, 23, 27, 33}) {
    SCOPED_TRACE(version);
    OdDbDatabasePtr source = newDatabase();
    OdDbDatabasePtr target = newDatabase();
    fillDistinctValues(source.get());
    // Taken before the copy: this is what a variable the version does not carry must still show
    // afterwards.
    std::vector<OdString> before, beforeDims;
    for (int i = 0; i < odDbHeaderVarCount(); ++i) before.push_back(odDbHeaderVarText(target.get(), i));
    for (int i = 0; i < odDimVarCount(); ++i) beforeDims.push_back(odDbDimVarText(target.get(), i));

    copyHeader(source.get(), target.get(), version);

    const std::set<std::string> carried = variablesOfVersion(version);
    for (int i = 0; i < odDbHeaderVarCount(); ++i) {
      const std::string name = utf8(odDbHeaderVarAt(i).name.c_str());
      // A carried variable must match the source, any other its own earlier text. Since the source
      // was filled with unusual values, a field read by mistake shows up here too.
      const OdString expected = carried.count(name) ? odDbHeaderVarText(source.get(), i) : before[i];
      EXPECT_EQ(utf8(odDbHeaderVarText(target.get(), i)), utf8(expected)) << name;
    }
    const std::set<std::string> carriedDims = dimensionVariablesOfVersion(version);
    for (int i = 0; i < odDimVarCount(); ++i) {
      const std::string name = utf8(odDimVarAt(i).name.c_str());
      const OdString expected = carriedDims.count(name) ? odDbDimVarText(source.get(), i) : beforeDims[i];
      EXPECT_EQ(utf8(odDbDimVarText(target.get(), i)), utf8(expected)) << name;
    }
    // The table ids and the standard dictionaries land where the database finds them.
    EXPECT_EQ(target->idOfLayerTable(), source->idOfLayerTable());
    // The ids themselves are equal: after the read the target's header refers to the source's
    // tables and dictionaries.
    EXPECT_EQ(target->idOfNamedObjectsDictionary(), source->idOfNamedObjectsDictionary());
    EXPECT_EQ(OdDbDatabaseImpl::getImpl(target)->m_caches[OdDbDatabaseImpl::kGroupDict],
              OdDbDatabaseImpl::getImpl(source)->m_caches[OdDbDatabaseImpl::kGroupDict]);
  }
}

TEST_F(HeaderDwg, CepsnidOnlyWithPlotStyleByObject) {
  // Type 0 has to come first, because its pass sets the pointer count the other passes are
  // measured against.
  for (OdInt16 type : {0, 1, 3}) {
    SCOPED_TRACE(type);
    OdDbDatabasePtr source = newDatabase();
    OdDbDatabasePtr target = newDatabase();
    OdDbDatabaseImpl::getImpl(source)->m_header.cepsntype = type;
    // The id is set for all three types, so a null id in the target means it was not carried, not
    // that the source had none.
    OdDbDatabaseImpl::getImpl(source)->m_header.cepsnid = source->idOfLayerZero();
    OdDbMemoryDwgFilerPtr filer = copyHeader(source.get(), target.get(), 33);
    const OdDbObjectId expected = type == 3 ? source->idOfLayerZero() : OdDbObjectId();
    EXPECT_EQ(target->getCEPSNID(), expected);
    int pointers = 0;
    // The comparison adds 1 for each hard pointer and 0 for any other item.
    for (const auto& item : filer->log().items()) pointers += item.kind == Kind::kHardPointerId;
    static int withoutCepsnid = -1;
    if (type == 0) withoutCepsnid = pointers;
    // Type 3 must add exactly one hard pointer to the count of the first pass; type 1 must add
    // none.
    EXPECT_EQ(pointers, withoutCepsnid + (type == 3 ? 1 : 0));
  }
}

TEST_F(HeaderDwg, HandseedOnlyInAFileStream) {
  for (OdDb::FilerType kind : {OdDb::kFileFiler, OdDb::kCopyFiler, OdDb::kUndoFiler}) {
    SCOPED_TRACE(int(kind));
    OdDbDatabasePtr source = newDatabase();
    OdDbDatabasePtr target = newDatabase();
    source->setHandseed(0x4000);
    // Read before the copy, as the copy and undo streams must leave both the seed and the
    // paper-space block as they were.
    const OdUInt64 targetSeed = target->handseed();
    const OdDbObjectId targetPaper = OdDbDatabaseImpl::getImpl(target)->m_dwgExtras.paperSpaceBlock;
    OdDbDatabaseImpl::getImpl(source)->m_dwgExtras.paperSpaceBlock = source->idOfPaperSpaceBlock();
    OdDbMemoryDwgFilerPtr filer = copyHeader(source.get(), target.get(), 33, kind);
    int handles = 0;
    for (const auto& item : filer->log().items()) handles += item.kind == Kind::kHandle;
    // The seed is the one item recorded as a plain handle, so counting that kind tells whether it
    // was written.
    EXPECT_EQ(handles, kind == OdDb::kFileFiler ? 1 : 0);
    // With the other kinds the seed must stay at the target's own value and not fall to zero.
    EXPECT_EQ(target->handseed(), kind == OdDb::kFileFiler ? OdUInt64(0x4000) : targetSeed);
    // The paper-space block is in every stream, but only a file's copy is kept.
    EXPECT_EQ(OdDbDatabaseImpl::getImpl(target)->m_dwgExtras.paperSpaceBlock,
              kind == OdDb::kFileFiler ? source->idOfPaperSpaceBlock() : targetPaper);
  }
}

TEST_F(HeaderDwg, FlagsWordZeroMeansDisplayAndEditOn) {
  OdDbDatabasePtr source = newDatabase();
  OdDbDatabasePtr target = newDatabase();
  // A marker just before the dictionaries that precede the flags word.
  source->setSTYLESHEET(u"flags-follow");
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, target.get());
  OdDbDatabaseImpl::getImpl(source)->writeDwgHeader(filer.get());
  // The log gives out its items as const; the cast lets the test replace the flags word in place
  // between writing and reading.
  auto& items = const_cast<std::vector<OdDbDwgValueLog::Item>&>(filer->log().items());
  // The search goes by content, not by a fixed index: first to the marker string, then to the next
  // 32-bit integer. The items between are of other kinds and are passed over.
  std::size_t at = 0;
  while (at < items.size() && !(items[at].kind == Kind::kString &&
                                std::get<OdString>(items[at].value) == OdString(u"flags-follow")))
    ++at;
  while (at < items.size() && items[at].kind != Kind::kInt32) ++at;
  // Both loops stop at the end of the log if they find nothing, and indexing there would be out of
  // range.
  ASSERT_LT(at, items.size());
  // The log holds a 32-bit item in a 64-bit alternative of the variant; asking for another type
  // would throw.
  std::get<OdInt64>(items[at].value) = 0;
  // Each of these starts out different from the expected result, so the checks cannot pass on
  // values left from before.
  OdDbDatabaseImpl::getImpl(target)->m_header.lwdisplay = false;
  OdDbDatabaseImpl::getImpl(target)->m_header.xedit = false;
  OdDbDatabaseImpl::getImpl(target)->m_header.celweight = 50;
  filer->rewind();
  OdDbDatabaseImpl::getImpl(target)->readDwgHeader(filer.get());
  // Display and edit are stored inverted: a clear bit means on. The other switches read directly.
  EXPECT_TRUE(target->getLWDISPLAY());
  EXPECT_TRUE(OdDbDatabaseImpl::getImpl(target)->m_header.xedit);
  EXPECT_FALSE(OdDbDatabaseImpl::getImpl(target)->m_header.extnames);
  EXPECT_FALSE(target->getPSTYLEMODE());
  EXPECT_FALSE(OdDbDatabaseImpl::getImpl(target)->m_header.olestartup);
  EXPECT_EQ(target->getCELWEIGHT(), 0);

  // All bits set: display and edit off, the others on, lineweight index 31 (default, -3).
  std::get<OdInt64>(items[at].value) = 0x7FFF;
  // The same log is read a second time, so the position has to go back to the start.
  filer->rewind();
  OdDbDatabaseImpl::getImpl(target)->readDwgHeader(filer.get());
  EXPECT_FALSE(target->getLWDISPLAY());
  EXPECT_FALSE(OdDbDatabaseImpl::getImpl(target)->m_header.xedit);
  EXPECT_TRUE(OdDbDatabaseImpl::getImpl(target)->m_header.extnames);
  EXPECT_TRUE(target->getPSTYLEMODE());
  EXPECT_TRUE(OdDbDatabaseImpl::getImpl(target)->m_header.olestartup);
  // Cap and join styles come out as 3 each when all their bits are set.
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(target)->m_header.endcaps, 3);
  EXPECT_EQ(OdDbDatabaseImpl::getImpl(target)->m_header.joinstyle, 3);
  EXPECT_EQ(target->getCELWEIGHT(), -3);
}

TEST_F(HeaderDwg, OldFilesKeepObsoleteDimensionValuesAndBlockNames) {
  OdDbDatabasePtr source = newDatabase();
  OdDbDatabasePtr target = newDatabase();
  // A reference into the source, so the assignments below change what writeDwgHeader will write.
  OdDimensionInfo& dims = source->dimensionVariables();
  dims.dimatfit = 3;
  dims.dimtmove = 1;  // DIMFIT 4
  dims.dimlunit = 5;
  dims.dimfrac = 2;  // DIMUNIT 7
  // Model space serves as the arrowhead here because a new database already has that block under a
  // name.
  dims.dimblk = source->idOfModelSpaceBlock();
  copyHeader(source.get(), target.get(), 21);
  // Four values come back from two stored numbers: 4 splits into fit 3 and movement 1, and 7 into
  // unit 5 and fraction 2.
  EXPECT_EQ(target->dimensionVariables().dimatfit, 3);
  EXPECT_EQ(target->dimensionVariables().dimtmove, 1);
  EXPECT_EQ(target->dimensionVariables().dimlunit, 5);
  EXPECT_EQ(target->dimensionVariables().dimfrac, 2);
  // Arrowheads travel by block name in these files and wait for the blocks.
  EXPECT_TRUE(target->dimensionVariables().dimblk.isNull());
  // Turns the kept block name into an id; until this call the variable stays null.
  odDbResolveHeaderVariableNames(target.get());
  // The header named the source's tables, so the name resolves there.
  EXPECT_EQ(target->dimensionVariables().dimblk, source->idOfModelSpaceBlock());
}

// Writes through the interface (kept out of line: inlined log writes trip a false warning of
// the compiler about the variant's storage).
[[gnu::noinline]] void writeShorts(OdDbDwgFiler* filer, int count) {
  // Writes the values 0 to count - 1; a count of zero writes nothing.
  for (int i = 0; i < count; ++i) filer->wrInt16(OdInt16(i));
}

TEST_F(HeaderDwg, DamagedStreamRaisesAndExtensionEndsQuietly) {
  OdDbDatabasePtr source = newDatabase();
  OdDbDatabasePtr db = newDatabase();
  // An AC1015 header read as AC1032: the first field is of the wrong kind.
  OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 23, db.get());
  OdDbDatabaseImpl::getImpl(source)->writeDwgHeader(filer.get());
  // Changes only what the reader will expect. The items already recorded keep the layout of
  // version 23.
  filer->setDwgVersion(33);
  filer->rewind();
  // A field of the wrong kind surfaces as an exception, not as a returned status, so callers of
  // readDwgHeader must be ready for both.
  EXPECT_THROW(OdDbDatabaseImpl::getImpl(db)->readDwgHeader(filer.get()), OdError);

  // The trailing part: four shorts, then two longs and a flag; a short one ends without error.
  OdDbMemoryDwgFilerPtr tail = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, 33, db.get());
  writeShorts(tail.get(), 5);  // a short where a long belongs
  tail->rewind();
  // The first four shorts are consumed normally; the fifth meets a read of a long, and the
  // extension reader ends there without passing the error on.
  EXPECT_NO_THROW(OdDbDatabaseImpl::getImpl(db)->readHeaderExtension(tail.get()));
}

}  // namespace
