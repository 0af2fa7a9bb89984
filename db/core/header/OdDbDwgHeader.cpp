// The header section of a DWG file: the header variables and the ids of the tables and
// dictionaries, in one fixed order that depends on the file version. One walk over the fields
// serves reading and writing, so the two cannot disagree about order or kinds.
#include <type_traits>

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Field access for reading: each call takes the next field of its kind into the value.
class HeaderReader {
 public:
  explicit HeaderReader(OdDbDwgFiler* filer) : m_filer(filer) {}
  // A compile-time constant, so `if constexpr` in the shared walk drops the other direction's
  // branch: the writer's walk never instantiates code that assigns to the header, and the reader's
  // never calls a wr method.
  static constexpr bool kReading = true;
  OdDbDwgFiler* filer() const { return m_filer; }

  void b(bool& value) { value = m_filer->rdBool(); }
  // Serves flags kept in integer fields, which come back as exactly 1 or 0. A bool argument takes
  // the plain overload above, since C++ prefers a non-template on an equal match.
  template <class T>
  void b(T& value) { value = T(m_filer->rdBool() ? 1 : 0); }
  // The byte is unsigned, so 0xFF arrives as 255 in a wider field. A field that may be negative
  // needs its own conversion, as xclipframe has in the walk.
  template <class T>
  void rc(T& value) { value = T(m_filer->rdUInt8()); }
  template <class T>
  void s(T& value) { value = T(m_filer->rdInt16()); }
  template <class T>
  void l(T& value) { value = T(m_filer->rdInt32()); }
  void ll(OdInt64& value) { value = m_filer->rdInt64(); }
  void r(double& value) { value = m_filer->rdDouble(); }
  void p2(OdGePoint2d& value) { value = m_filer->rdPoint2d(); }
  void p3(OdGePoint3d& value) { value = m_filer->rdPoint3d(); }
  void v3(OdGeVector3d& value) {
    const OdGePoint3d p = m_filer->rdPoint3d();
    value = OdGeVector3d(p.x, p.y, p.z);
  }
  void t(OdString& value) { value = m_filer->rdString(); }
  void cmc(OdCmColor& value) { value.readDwgColor(m_filer); }
  // Two statements rather than two constructor arguments: C++ leaves the evaluation order of
  // arguments open, and the day must be taken from the stream before the milliseconds.
  void date(OdTimeStamp& value) {
    const OdUInt32 day = OdUInt32(m_filer->rdInt32());
    const OdUInt32 msec = OdUInt32(m_filer->rdInt32());
    value = OdTimeStamp(day, msec);
  }
  // The id calls differ in the kind of reference, pointer or ownership. The writer's h and ho must
  // use the matching kinds.
  void h(OdDbObjectId& value) { value = m_filer->rdHardPointerId(); }
  void ho(OdDbObjectId& value) { value = m_filer->rdHardOwnershipId(); }

  // Fields read and dropped.
  void skipB() { m_filer->rdBool(); }
  // A skip still consumes a field of its exact kind; without it every later field would be read
  // from the wrong position.
  void skipS() { m_filer->rdInt16(); }
  void skipL() { m_filer->rdInt32(); }
  void skipR() { m_filer->rdDouble(); }

 private:
  OdDbDwgFiler* m_filer;
};

// Field access for writing: the same calls put the values.
class HeaderWriter {
 public:
  explicit HeaderWriter(OdDbDwgFiler* filer) : m_filer(filer) {}
  static constexpr bool kReading = false;
  OdDbDwgFiler* filer() const { return m_filer; }

  // Any nonzero value is written as true, so an integer flag of 2 reads back as 1. The parameters
  // are non-const references only to fit the calls the reader shares; nothing here assigns to
  // them.
  template <class T>
  void b(T& value) { m_filer->wrBool(value != T(0)); }
  // Narrows to the low eight bits: 255 survives, 300 would go out as 44. The s and l calls narrow
  // in the same way to 16 and 32 bits.
  template <class T>
  void rc(T& value) { m_filer->wrUInt8(OdUInt8(value)); }
  template <class T>
  void s(T& value) { m_filer->wrInt16(OdInt16(value)); }
  template <class T>
  void l(T& value) { m_filer->wrInt32(OdInt32(value)); }
  void ll(OdInt64& value) { m_filer->wrInt64(value); }
  void r(double& value) { m_filer->wrDouble(value); }
  void p2(OdGePoint2d& value) { m_filer->wrPoint2d(value); }
  void p3(OdGePoint3d& value) { m_filer->wrPoint3d(value); }
  void v3(OdGeVector3d& value) { m_filer->wrPoint3d(OdGePoint3d(value.x, value.y, value.z)); }
  void t(OdString& value) { m_filer->wrString(value); }
  void cmc(OdCmColor& value) { value.writeDwgColor(m_filer); }
  // Day, then milliseconds: the order in which the reader's date takes them.
  void date(OdTimeStamp& value) {
    m_filer->wrInt32(OdInt32(value.julianDay()));
    m_filer->wrInt32(OdInt32(value.msecsPastMidnight()));
  }
  void h(OdDbObjectId& value) { m_filer->wrHardPointerId(value); }
  void ho(OdDbObjectId& value) { m_filer->wrHardOwnershipId(value); }

  void skipB() { m_filer->wrBool(false); }
  // The dropped fields still take up their place in the stream, so the writer fills them with zero
  // or false of the same kind.
  void skipS() { m_filer->wrInt16(0); }
  void skipL() { m_filer->wrInt32(0); }
  void skipR() { m_filer->wrDouble(0.0); }

 private:
  OdDbDwgFiler* m_filer;
};

// The file keeps creation and update times in local time; the database keeps universal time.
// A time the C library cannot place stays as it was.
template <class Io>
void localDate(Io& io, OdTimeStamp& universal) {
  if constexpr (Io::kReading) {
    // Reading puts the local time straight into the database's field and converts it there, so a
    // failed conversion leaves the local value standing.
    io.date(universal);
    try {
      universal.localToUniversal();
    } catch (const OdError&) {
    }
  } else {
    // Converting a copy keeps the database's universal time unchanged by a save; converting in
    // place would shift it by the zone offset each time.
    OdTimeStamp local = universal;
    try {
      local.universalToLocal();
    } catch (const OdError&) {
    }
    io.date(local);
  }
}

// The obsolete DIMFIT of older files, from and to its present-day replacements.
int legacyDimfit(const OdDimensionInfo& dims) {
  // dimtmove takes precedence, so dimatfit is lost in that case: dimtmove 1 with dimatfit 3 gives
  // 4, while dimtmove 0 with dimatfit 3 gives 3.
  if (dims.dimtmove == 1) return 4;
  if (dims.dimtmove == 2) return 5;
  return dims.dimatfit;
}

// The name of a block record (written where older files name their arrowheads).
OdString recordName(const OdDbObjectId& id) {
  // Anything without a record name gives an empty string, which the reading side of the walk takes
  // as "no arrowhead block named" and does not queue.
  OdDbObjectPtr record = id.openObject(OdDb::kForRead);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

template <class Io>
void headerFields(Io& io, OdDbDatabaseImpl& db) {
  // The walk finds a field only by its position, so a field added, removed or moved shifts
  // everything after it. Every condition must come out the same in both directions: it may depend
  // on the version, the filer type, or a value already passed through the stream.
  OdDbDwgFiler* filer = io.filer();
  const int v = filer->dwgVersion();
  const bool fileFiler = filer->filerType() == OdDb::kFileFiler;
  OdDbHeaderValues& hv = db.m_header;
  OdDimensionInfo& dim = hv.dimvars;
  OdDbDatabaseImpl::DwgHeaderExtras& ex = db.m_dwgExtras;

  // 1-3: values without names.
  if (v > 29) io.ll(hv.requiredversions);
  // How many unnamed values are in the stream follows from the sizes of these containers, so their
  // sizes are part of the format. They are kept in the database so that a later write can put them
  // back.
  for (double& value : ex.reals) io.r(value);
  for (OdString& text : ex.texts) io.t(text);
  for (OdInt32& value : ex.longs) io.l(value);
  if (v < 22) io.s(ex.oldShort);
  if (v < 24) io.h(ex.currentViewportEntityHeader);

  // 4: flags.
  io.b(hv.dimaso);
  io.b(hv.dimsho);
  if (v < 22) io.skipB();
  io.b(hv.plinegen);
  io.b(hv.orthomode);
  io.b(hv.regenmode);
  io.b(hv.fillmode);
  io.b(hv.qtextmode);
  io.b(hv.psltscale);
  io.b(hv.limcheck);
  if (v < 22) io.skipB();
  // Versions 22 and 23 meet neither this condition nor the one above, and have no field here.
  if (v >= 24) io.skipB();
  io.b(hv.usrtimer);
  io.b(hv.skpoly);
  io.b(hv.angdir);
  io.b(hv.splframe);
  if (v < 22) {
    io.skipB();
    io.skipB();
  }
  io.b(hv.mirrtext);
  io.b(hv.worldview);
  if (v < 22) io.skipB();
  io.b(hv.tilemode);
  io.b(hv.plimcheck);
  io.b(hv.visretain);
  if (v < 22) io.skipB();
  io.b(hv.dispsilh);
  io.b(hv.pellipse);

  // 5-6: shorts.
  io.s(hv.proxygraphics);
  if (v < 22) io.skipS();
  io.s(hv.treedepth);
  io.s(hv.lunits);
  io.s(hv.luprec);
  io.s(hv.aunits);
  io.s(hv.auprec);
  if (v < 22) io.skipS();
  io.s(hv.attmode);
  if (v < 22) io.skipS();
  io.s(hv.pdmode);
  if (v < 22) io.skipS();
  if (v >= 24) {
    io.skipL();
    io.skipL();
    io.skipL();
  }
  // The braces deduce one element type, so only OdInt16 members can join this list; the order
  // inside it is the order in the stream.
  for (OdInt16* value : {&hv.useri1, &hv.useri2, &hv.useri3, &hv.useri4, &hv.useri5, &hv.splinesegs,
                         &hv.surfu, &hv.surfv, &hv.surftype, &hv.surftab1, &hv.surftab2, &hv.splinetype,
                         &hv.shadedge, &hv.shadedif, &hv.unitmode, &hv.maxactvp, &hv.isolines, &hv.cmljust,
                         &hv.textqlty})
    io.s(*value);

  // 7-8: reals and the menu.
  for (double* value :
       {&hv.ltscale, &hv.textsize, &hv.tracewid, &hv.sketchinc, &hv.filletrad, &hv.thickness, &hv.angbase,
        &hv.pdsize, &hv.plinewid, &hv.userr1, &hv.userr2, &hv.userr3, &hv.userr4, &hv.userr5, &hv.chamfera,
        &hv.chamferb, &hv.chamferc, &hv.chamferd, &hv.facetres, &hv.cmlscale, &hv.celtscale})
    io.r(*value);
  io.t(hv.menu);

  // 9-10: times and the current colour.
  localDate(io, hv.tducreate);
  localDate(io, hv.tduupdate);
  if (v >= 24) {
    io.skipL();
    io.skipL();
    io.skipL();
  }
  // These two hold elapsed time, which initTimeStamps starts at day 0 and 1 millisecond. They
  // bypass localDate because a zone shift would falsify a duration.
  io.date(hv.tdindwg);
  io.date(hv.tdusrtimer);
  io.cmc(hv.cecolor);

  // 11: only a file's stream carries the handle seed.
  if (fileFiler) {
    // Reading from any other kind of stream leaves the database's own seed as it is.
    if constexpr (Io::kReading) {
      db.m_handseed = OdUInt64(filer->rdDbHandle());
    } else {
      filer->wrDbHandle(OdDbHandle(db.m_handseed));
    }
  }

  // 12: current objects.
  io.h(hv.clayer);
  io.h(hv.textstyle);
  io.h(hv.celtype);
  if (v >= 26) io.h(hv.cmaterial);
  io.h(hv.dimstyle);
  io.h(hv.cmlstyle);
  if (v >= 22) io.r(hv.psvpscale);

  // 13: paper space.
  io.p3(hv.pinsbase);
  io.p3(hv.pextmin);
  io.p3(hv.pextmax);
  io.p2(hv.plimmin);
  io.p2(hv.plimmax);
  io.r(hv.pelevation);
  io.p3(hv.pucsorg);
  io.v3(hv.pucsxdir);
  io.v3(hv.pucsydir);
  io.h(hv.pucsname);
  if (v >= 22) {
    io.h(ex.paperOrthoRefUcs);
    io.s(hv.pucsorthoview);
    io.h(hv.pucsbase);
    for (OdGePoint3d* p : {&hv.pucsorgtop, &hv.pucsorgbottom, &hv.pucsorgleft, &hv.pucsorgright,
                           &hv.pucsorgfront, &hv.pucsorgback})
      io.p3(*p);
  }

  // 14: model space.
  io.p3(hv.insbase);
  io.p3(hv.extmin);
  io.p3(hv.extmax);
  io.p2(hv.limmin);
  io.p2(hv.limmax);
  io.r(hv.elevation);
  io.p3(hv.ucsorg);
  io.v3(hv.ucsxdir);
  io.v3(hv.ucsydir);
  io.h(hv.ucsname);

  // 15: the dimension flags of older files, or the model-space orthographic UCS.
  if (v < 22) {
    // Each of these flags passes once per version: here below 22, in the later sections from 22
    // on. A change to one place usually needs its counterpart checked.
    for (bool* flag : {&dim.dimtol, &dim.dimlim, &dim.dimtih, &dim.dimtoh, &dim.dimse1, &dim.dimse2,
                       &dim.dimalt, &dim.dimtofl, &dim.dimsah, &dim.dimtix, &dim.dimsoxd})
      io.b(*flag);
    // Older versions store these as bytes, newer ones as shorts further down, though both fill the
    // same members.
    io.rc(dim.dimaltd);
    io.rc(dim.dimzin);
    io.b(dim.dimsd1);
    io.b(dim.dimsd2);
    io.rc(dim.dimtolj);
    io.rc(dim.dimjust);
    // When writing, this local carries the derived value out. When reading, its first value is
    // overwritten by the stream, and applyLegacyDimfit then spreads the result over the
    // present-day variables.
    int dimfit = legacyDimfit(dim);
    io.rc(dimfit);
    if constexpr (Io::kReading) dim.applyLegacyDimfit(dimfit);
    io.b(dim.dimupt);
    io.rc(dim.dimtzin);
    io.rc(dim.dimaltz);
    io.rc(dim.dimalttz);
    io.rc(dim.dimtad);
    // Works like dimfit above, but travels as a short.
    int dimunit = dim.legacyDimunit();
    io.s(dimunit);
    if constexpr (Io::kReading) dim.applyLegacyDimunit(dimunit);
    io.s(dim.dimaunit);
    io.s(dim.dimdec);
    io.s(dim.dimtdec);
    io.s(dim.dimaltu);
    io.s(dim.dimalttd);
    io.h(dim.dimtxsty);
  } else {
    io.h(ex.modelOrthoRefUcs);
    io.s(hv.ucsorthoview);
    io.h(hv.ucsbase);
    for (OdGePoint3d* p :
         {&hv.ucsorgtop, &hv.ucsorgbottom, &hv.ucsorgleft, &hv.ucsorgright, &hv.ucsorgfront, &hv.ucsorgback})
      io.p3(*p);
    io.t(dim.dimpost);
    io.t(dim.dimapost);
  }

  // 16-18: dimension reals and flags.
  for (double* value : {&dim.dimscale, &dim.dimasz, &dim.dimexo, &dim.dimdli, &dim.dimexe, &dim.dimrnd,
                        &dim.dimdle, &dim.dimtp, &dim.dimtm})
    io.r(*value);
  if (v >= 26) {
    io.r(dim.dimfxl);
    io.r(dim.dimjogang);
    io.s(dim.dimtfill);
    io.cmc(dim.dimtfillclr);
  }
  if (v >= 22) {
    for (bool* flag : {&dim.dimtol, &dim.dimlim, &dim.dimtih, &dim.dimtoh, &dim.dimse1, &dim.dimse2})
      io.b(*flag);
    io.s(dim.dimtad);
    io.s(dim.dimzin);
    io.s(dim.dimazin);
    if (v >= 26) io.s(dim.dimarcsym);
  }
  for (double* value : {&dim.dimtxt, &dim.dimcen, &dim.dimtsz, &dim.dimaltf, &dim.dimlfac, &dim.dimtvp,
                        &dim.dimtfac, &dim.dimgap})
    io.r(*value);

  // 19: alternate units, or the texts of older files (arrowheads by block name).
  if (v >= 22) {
    io.r(dim.dimaltrnd);
    io.b(dim.dimalt);
    io.s(dim.dimaltd);
    io.b(dim.dimtofl);
    io.b(dim.dimsah);
    io.b(dim.dimtix);
    io.b(dim.dimsoxd);
  } else {
    io.t(dim.dimpost);
    io.t(dim.dimapost);
    static const OdChar* const kBlockVariables[] = {u"DIMBLK", u"DIMBLK1", u"DIMBLK2"};
    // Runs parallel to kBlockVariables: index 1 pairs u"DIMBLK1" with dimblk1, so the two arrays
    // must keep the same order.
    OdDbObjectId* const blockIds[] = {&dim.dimblk, &dim.dimblk1, &dim.dimblk2};
    for (int i = 0; i < 3; ++i) {
      // Writing looks up the block's name now; reading starts empty and takes the text from the
      // stream. The ids themselves are not set here when reading, only the names are queued.
      OdString name = Io::kReading ? OdString() : recordName(*blockIds[i]);
      io.t(name);
      // The blocks are not read yet: the names wait for them.
      if constexpr (Io::kReading)
        if (!name.isEmpty()) db.m_pendingHeaderNames.push_back({OdString(kBlockVariables[i]), name, 0});
    }
  }

  // 20: dimension colours.
  io.cmc(dim.dimclrd);
  io.cmc(dim.dimclre);
  io.cmc(dim.dimclrt);

  // 21: the dimension variables of AC1500 and later.
  if (v >= 22) {
    for (OdInt16* value : {&dim.dimadec, &dim.dimdec, &dim.dimtdec, &dim.dimaltu, &dim.dimalttd, &dim.dimaunit,
                           &dim.dimfrac, &dim.dimlunit, &dim.dimdsep, &dim.dimtmove, &dim.dimjust})
      io.s(*value);
    io.b(dim.dimsd1);
    io.b(dim.dimsd2);
    io.s(dim.dimtolj);
    io.s(dim.dimtzin);
    io.s(dim.dimaltz);
    io.s(dim.dimalttz);
    io.b(dim.dimupt);
    io.s(dim.dimatfit);
    if (v >= 26) io.b(dim.dimfxlon);
    // Versions 26 and 27 have dimfxlon but none of these five.
    if (v > 27) {
      io.b(dim.dimtxtdirection);
      io.r(dim.dimaltmzf);
      io.t(dim.dimaltmzs);
      io.r(dim.dimmzf);
      io.t(dim.dimmzs);
    }
    io.h(dim.dimtxsty);
    io.h(dim.dimldrblk);
    io.h(dim.dimblk);
    io.h(dim.dimblk1);
    io.h(dim.dimblk2);
    if (v >= 26) {
      io.h(dim.dimltype);
      io.h(dim.dimltex1);
      io.h(dim.dimltex2);
    }
    io.s(dim.dimlwd);
    io.s(dim.dimlwe);
  }

  // 22-23: tables and the first dictionaries.
  using Impl = OdDbDatabaseImpl;
  // The order of this list sets the order in the stream; the numeric values of the enumerators
  // only index m_tableIds.
  for (Impl::Table table : {Impl::kBlockTable, Impl::kLayerTable, Impl::kTextStyleTable, Impl::kLinetypeTable,
                            Impl::kViewTable, Impl::kUCSTable, Impl::kViewportTable, Impl::kRegAppTable,
                            Impl::kDimStyleTable})
    io.ho(db.m_tableIds[table]);
  if (v < 24 && fileFiler) io.ho(db.m_tableIds[Impl::kVXTable]);
  io.h(db.m_caches[Impl::kGroupDict]);
  io.h(db.m_caches[Impl::kMlineStyleDict]);
  io.ho(db.m_rootDictionaryId);

  // 24: later dictionaries, the packed flags, plot styles and display values.
  if (v >= 22) {
    io.s(hv.tstackalign);
    io.s(hv.tstacksize);
    io.t(hv.hyperlinkBase);
    io.t(hv.stylesheet);
    io.h(db.m_caches[Impl::kLayoutDict]);
    io.h(db.m_caches[Impl::kPlotSettingsDict]);
    io.h(db.m_caches[Impl::kPlotStyleNameDict]);
    if (v >= 24) {
      io.h(ex.materialDictionary);
      io.h(db.m_caches[Impl::kColorDict]);
    }
    if (v >= 26) io.h(ex.visualStyleDictionary);
    if (v > 29) io.h(ex.furtherDictionary);

    // The reader replaces this zero with the stored word, while the writer builds on it. Bits
    // without a variable below, such as 12, are therefore written as 0.
    OdInt32 flags = 0;
    if constexpr (!Io::kReading) {
      flags = OdInt32(odDbEntityIndexOfLineweight(hv.celweight) & 0x1F);
      flags |= (hv.endcaps & 3) << 5;
      flags |= (hv.joinstyle & 3) << 7;
      // lwdisplay and xedit are stored inverted: a set bit means off. The three flags after them
      // are stored directly.
      if (!hv.lwdisplay) flags |= 1 << 9;
      if (!hv.xedit) flags |= 1 << 10;
      if (hv.extnames) flags |= 1 << 11;
      if (hv.pstylemode) flags |= 1 << 13;
      if (hv.olestartup) flags |= 1 << 14;
    }
    io.l(flags);
    if constexpr (Io::kReading) {
      // Example: 0x2DD gives lineweight index 29 (0x1D), endcaps 2 (bits 5-6) and joinstyle 1
      // (bits 7-8). Bit 9 is set, so lwdisplay is false; bit 10 is clear, so xedit is true.
      hv.celweight = odDbEntityLineweightOfIndex(unsigned(flags & 0x1F));
      hv.endcaps = OdInt16((flags >> 5) & 3);
      hv.joinstyle = OdInt16((flags >> 7) & 3);
      hv.lwdisplay = !(flags & (1 << 9));
      hv.xedit = !(flags & (1 << 10));
      hv.extnames = (flags & (1 << 11)) != 0;
      hv.pstylemode = (flags & (1 << 13)) != 0;
      hv.olestartup = (flags & (1 << 14)) != 0;
    }
    io.s(hv.insunits);
    io.s(hv.cepsntype);
    // The id is in the stream only for type 3, so cepsntype has to pass first. For other types the
    // reader leaves cepsnid untouched.
    if (hv.cepsntype == 3) io.h(hv.cepsnid);
    io.t(hv.fingerprintguid);
    io.t(hv.versionguid);
    if (v >= 24) {
      io.rc(hv.sortents);
      io.rc(hv.indexctl);
      io.rc(hv.hidetext);
      if constexpr (Io::kReading) {
        // Goes through a signed byte so that 0xFF becomes -1; rc would make it 255.
        hv.xclipframe = OdInt16(OdInt8(filer->rdUInt8()));
      } else {
        filer->wrUInt8(OdUInt8(OdInt8(hv.xclipframe)));
      }
      io.rc(hv.dimassoc);
      io.rc(hv.halogap);
      io.s(hv.obscuredcolor);
      io.s(hv.intersectioncolor);
      io.rc(hv.obscuredltype);
      io.rc(hv.intersectiondisplay);
      io.t(hv.projectName);
    }
  }

  // 25: the block records and linetypes every drawing has. The paper-space block is in every
  // stream but only a file's copy is taken.
  OdDbObjectId paperBlock = ex.paperSpaceBlock;
  // The local lets a stream that is not a file's pass over this id without changing the database's
  // copy. When writing, it simply carries the current id out.
  io.h(paperBlock);
  if (fileFiler) ex.paperSpaceBlock = paperBlock;
  io.h(db.m_caches[Impl::kModelSpace]);
  io.h(db.m_caches[Impl::kByLayer]);
  io.h(db.m_caches[Impl::kByBlock]);
  io.h(db.m_caches[Impl::kContinuous]);

  // 26: AC1021 and later.
  if (v < 26) return;
  // The early return above ends the walk for older versions, so fields they also have must be
  // placed before it.
  io.b(hv.cameradisplay);
  io.skipL();
  io.skipL();
  io.skipR();
  for (double* value : {&hv.stepspersec, &hv.stepsize, &hv.dwfprec3d, &hv.lenslength, &hv.cameraheight})
    io.r(*value);
  io.rc(hv.solidhist);
  io.rc(hv.showhist);
  for (double* value : {&hv.psolwidth, &hv.psolheight, &hv.loftang1, &hv.loftang2, &hv.loftmag1, &hv.loftmag2})
    io.r(*value);
  io.s(hv.loftparam);
  io.rc(hv.loftnormals);
  io.r(hv.latitude);
  io.r(hv.longitude);
  io.r(hv.northdirection);
  io.l(hv.timezone);
  io.rc(hv.lightglyphdisplay);
  io.rc(hv.tilemodelightsynch);
  io.rc(hv.dwfframe);
  io.rc(hv.dgnframe);
  io.skipB();
  io.cmc(hv.interferecolor);
  io.h(hv.interfereobjvs);
  io.h(hv.interferevpvs);
  io.h(hv.dragvs);
  io.rc(hv.cshadow);
  io.r(hv.shadowplanelocation);
}

}  // namespace

// Values go straight into the database as they are read. If the filer throws midway, the exception
// passes through and the fields read so far keep their new values; a normal return is eOk.
OdResult OdDbDatabaseImpl::readDwgHeader(OdDbDwgFiler* filer) {
  if (!filer) throw OdError(eNullObjectPointer);
  HeaderReader reader(filer);
  headerFields(reader, *this);
  return eOk;
}

void OdDbDatabaseImpl::writeDwgHeader(OdDbDwgFiler* filer) const {
  if (!filer) throw OdError(eNullObjectPointer);
  HeaderWriter writer(filer);
  // The walk is shared with reading; the writer only reads the values it is handed.
  headerFields(writer, const_cast<OdDbDatabaseImpl&>(*this));
}

// Reads the trailing fields only to move past them and stores none: four shorts from version 20,
// then two longs and a flag from 24. A stream that ends early abandons the remaining reads, while
// any other error still reaches the caller.
void OdDbDatabaseImpl::readHeaderExtension(OdDbDwgFiler* filer) {
  if (!filer) throw OdError(eNullObjectPointer);
  const int v = filer->dwgVersion();
  if (v < 20) return;
  try {
    for (int i = 0; i < 4; ++i) filer->rdInt16();
    if (v >= 24) {
      filer->rdInt32();
      filer->rdInt32();
      filer->rdBool();
    }
  } catch (const OdError& error) {
    // A short trailing part is common in files of other writers; it carries nothing we keep.
    if (error.code() != eDwgObjectImproperlyRead) throw;
  }
}
