/*
 * Streams the sweep surface subtypes and the parts they are made of. Sweep_spl_sur holds its
 * profile, path, frame and laws directly, while Sweep_sur delegates to a profile manager and a
 * path manager whose classes are chosen by integers in the stream. Derived managers read and write
 * their base part first, and both surface subtypes call Spl_sur last. Fields come and go with the
 * stream version, so each reader and its writer must keep the same order and the same version
 * limits. For some versions the surfaces are written as exact surfaces instead.
 */
#include "modeler/model/geometry/SweepSubtypes.h"
#include "modeler/model/stream/BsStream.h"

namespace ACIS {

void SweepLaw::read(File* file, AUXStreamIn& in) {
  items.clear();
  in.readCountedString(text);
  std::int32_t count = 0;
  in.readInteger(count);
  // A count of zero or less leaves the list empty; a positive one passes through bsCheckedCount()
  // before the first item is read.
  const std::int64_t checked = count > 0 ? bsCheckedCount(in, count) : 0;
  for (std::int64_t i = 0; i < checked; ++i) items.push_back(readLawData(file, in));
}

void SweepLaw::write(AUXStreamOut& out) const {
  out.writeCountedString(text);
  out.writeInteger(static_cast<std::int32_t>(items.size()));
  for (const auto& item : items) {
    out.newLine();
    // The name goes ahead of the fields because readLawData() has to learn the kind of item from
    // the stream.
    out.writeCountedString(item->lawDataName(out.version()));
    item->writeFields(out);
  }
}

Sweep_spl_sur::Sweep_spl_sur(File* file) : Spl_sur(file) {}

void Sweep_spl_sur::readFields(AUXStreamIn& in) {
  // The object may be read into more than once, so values that some versions do not hold are
  // cleared first; otherwise m_directionB would survive from an earlier read when the stream is
  // below 21200.
  m_profile.curve.reset();
  m_path.curve.reset();
  m_directionB = OdGeVector3d();
  m_uStart = m_uEnd = m_firstLow = m_firstHigh = 0.0;
  in.readLogical(m_firstNormal);
  m_profile.read(file(), in);
  m_path.read(file(), in);
  in.readLogical(m_secondNormal).readVector(m_directionA);
  if (in.version() >= 21200) in.readVector(m_directionB);
  in.readPosition(m_root).readVector(m_frameX).readVector(m_frameY).readVector(m_frameZ);
  if (in.version() < 500) in.readDouble(m_uStart).readDouble(m_uEnd);
  in.readDouble(m_firstLow)
      .readDouble(m_firstHigh)
      .readDouble(m_secondLow)
      .readDouble(m_secondHigh);
  if (in.version() >= 202) {
    m_firstLaw.readFields(in);
    m_secondLaw.readFields(in);
    m_thirdLaw.readFields(in);
  } else {
    // Older data holds none: the laws the plain values stand for.
    m_firstLaw.setVector(OdGeVector3d(0, 0, 0));
    m_secondLaw.setNumber(0.0);
    m_thirdLaw.setVector(OdGeVector3d(1, 1, 1));
  }
  Spl_sur::readFields(in);
  // Below 500 the u range was read from the stream above. Later data does not hold it, so it is
  // worked out here, after the base has read the approximation, level and ranges it depends on.
  if (in.version() < 500) return;
  OdGeInterval u(1e-12);
  if (level() == 0 && approximation() && approximation()->uKnotCount() > 0) {
    const BS3_Surface& surface = *approximation();
    // The first and last knots bound the surface: knots 2,2,5,5 give a u range from 2 to 5.
    u = OdGeInterval(surface.uKnotAt(0), surface.uKnotAt(surface.uKnotCount() - 1), 1e-12);
  } else if (level() == 1) {
    u = summary().summaryRange(true);
  } else {
    u = uRange();
  }
  // The start and end are stored as plain numbers, which cannot express an open side, so an
  // unbounded range is refused.
  if (!u.isBounded()) throw ABException(6);
  m_uStart = u.lowerBound();
  m_uEnd = u.upperBound();
}

void Sweep_spl_sur::writeFields(AUXStreamOut& out) {
  // Versions below 400 get the exact surface in place of the sweep's own fields, base part
  // included, hence the early return.
  if (out.version() < 400) {
    writeAsExactSurface(out);
    return;
  }
  out.writeLogical(m_firstNormal).newLine();
  m_profile.write(out);
  out.newLine();
  m_path.write(out);
  out.newLine();
  out.writeLogical(m_secondNormal).newLine();
  out.writeVector(m_directionA).newLine();
  if (out.version() >= 21200) out.writeVector(m_directionB).newLine();
  out.writePosition(m_root).newLine();
  out.writeVector(m_frameX).newLine();
  out.writeVector(m_frameY).newLine();
  out.writeVector(m_frameZ).newLine();
  // The counterpart of the reader's limit: from 500 on the range is left out because the reader
  // derives it again.
  if (out.version() < 500) out.writeDouble(m_uStart).writeDouble(m_uEnd);
  out.writeDouble(m_firstLow).writeDouble(m_firstHigh).newLine();
  out.writeDouble(m_secondLow).writeDouble(m_secondHigh);
  if (out.version() >= 202) {
    m_firstLaw.writeFields(out);
    m_secondLaw.writeFields(out);
    m_thirdLaw.writeFields(out);
  }
  Spl_sur::writeFields(out);
}

void ProfileManager::readFields(AUXStreamIn& in) {
  m_profile.read(file(), in);
  in.readInterval(m_range).readLogical(m_planar);
  if (m_planar) {
    in.readPosition(m_planePoint).readVector(m_planeNormal);
    // This form of normalize() reports a zero-length normal through its argument, so reading
    // carries on. Other normals become unit vectors, and (0,0,2) is later written as (0,0,1).
    OdGe::ErrorCondition zeroNormal;
    m_planeNormal.normalize(OdGeContext::gTol, zeroNormal);
  }
  if (in.version() >= 21500)
    in.readPosition(m_frameOrigin).readVector(m_frameX).readVector(m_frameY).readVector(m_frameZ);
}

void ProfileManager::writeFields(AUXStreamOut& out) {
  m_profile.write(out);
  out.writeInterval(m_range).writeLogical(m_planar);
  // The plane is present only when the flag just written is true, since the reader decides by that
  // flag whether to expect it.
  if (m_planar) out.writePosition(m_planePoint).writeVector(m_planeNormal);
  if (out.version() >= 21500)
    out.writePosition(m_frameOrigin)
        .writeVector(m_frameX)
        .writeVector(m_frameY)
        .writeVector(m_frameZ);
  out.newLine();
}

void ProfileDraftManager::readFields(AUXStreamIn& in) {
  ProfileManager::readFields(in);
  m_draftLaw.read(file(), in);
  in.readInterval(m_draftRange).readVector(m_draftVector);
}

void ProfileDraftManager::writeFields(AUXStreamOut& out) {
  ProfileManager::writeFields(out);
  m_draftLaw.write(out);
  out.writeInterval(m_draftRange).writeVector(m_draftVector);
}

void SweepPathManager::readFields(AUXStreamIn& in) {
  // Kept for the derived path managers, which test it for their own later fields; they must
  // therefore call this method before anything else.
  m_readVersion = in.version();
  in.readLogical(m_hasZ);
  m_path.read(file(), in);
  in.readInterval(m_range).readDouble(m_value).readLogical(m_hasScale);
  // Emptied even when no scale law follows, so that a second read does not keep the former law.
  m_scaleLaw.items.clear();
  m_scaleLaw.text.clear();
  if (m_hasScale) m_scaleLaw.read(file(), in);
}

void SweepPathManager::writeFields(AUXStreamOut& out) {
  out.writeLogical(m_hasZ).newLine();
  m_path.write(out);
  out.newLine();
  out.writeInterval(m_range).writeDouble(m_value).writeLogical(m_hasScale);
  if (m_hasScale) m_scaleLaw.write(out);
}

void PathLawManager::readFields(AUXStreamIn& in) {
  SweepPathManager::readFields(in);
  m_law.read(file(), in);
  // Data below 21800 has no such flag and counts as false; writing it to a newer version then adds
  // the flag with that value.
  m_twistPeriodic.set(false);
  if (m_readVersion >= 21800) in.readLogical(m_twistPeriodic);
}

void PathLawManager::writeFields(AUXStreamOut& out) {
  SweepPathManager::writeFields(out);
  m_law.write(out);
  if (out.version() >= 21800) out.writeLogical(m_twistPeriodic);
}

void Path2RailManager::readFields(AUXStreamIn& in) {
  SweepPathManager::readFields(in);
  m_rail.curve.reset();
  m_firstValues.clear();
  m_secondValues.clear();
  in.readLogical(m_railKind);
  if (m_railKind) {
    m_rail.read(file(), in);
    in.readInterval(m_railRange).readInteger(m_firstCount).readInteger(m_secondCount);
    // The second count gives the length of the first list, and the difference of the counts that
    // of the second list. With counts 2 and 5, five values are read and then three more.
    if (m_secondCount > 0)
      m_firstValues.assign(std::size_t(bsCheckedCount(in, m_secondCount)), 0.0);
    for (double& value : m_firstValues) in.readDouble(value);
    // The subtraction is done in 64 bits, because a negative first count could overflow 32 bits. A
    // difference of zero or less leaves the second list empty.
    const std::int64_t rest = std::int64_t(m_secondCount) - m_firstCount;
    if (rest > 0) m_secondValues.assign(std::size_t(bsCheckedCount(in, rest)), 0.0);
    for (double& value : m_secondValues) in.readDouble(value);
    if (m_readVersion >= 21500) in.readLogical(m_periodic);
  } else {
    in.readPosition(m_railPoint);
  }
  in.readLogical(m_xScaling).readLogical(m_yScaling);
}

void Path2RailManager::writeFields(AUXStreamOut& out) {
  SweepPathManager::writeFields(out);
  out.writeLogical(m_railKind);
  if (m_railKind) {
    m_rail.write(out);
    // The counts are written as stored, not taken from the lists, so code that changes a list must
    // keep the counts in step or the reader will lose its place.
    out.writeInterval(m_railRange).writeInteger(m_firstCount).writeInteger(m_secondCount);
    for (double value : m_firstValues) out.writeDouble(value);
    for (double value : m_secondValues) out.writeDouble(value);
    if (out.version() >= 21500) out.writeLogical(m_periodic);
  } else {
    out.writePosition(m_railPoint);
  }
  out.writeLogical(m_xScaling).writeLogical(m_yScaling);
}

void PathNormalManager::readFields(AUXStreamIn& in) {
  SweepPathManager::readFields(in);
  m_normalCurve.curve.reset();
  // The surface is embedded as a name followed by its fields, so an unknown name ends the read
  // with ABException 6.
  m_normalSurface = surfaceDefinitionByName(file(), in);
  in.readLogical(m_hasPCurve);
  if (m_hasPCurve) m_normalCurve.read(file(), in);
  // The two version limits overlap: version 21700 holds both this flag and the correction block,
  // 21400 only this flag, and 22000 only the correction.
  if (m_readVersion < 21900) in.readLogical(m_hasSVec);
  if (m_readVersion >= 21500) {
    in.readLogical(m_hasCorrection);
    if (m_hasCorrection) in.readVector(m_correctionA).readVector(m_correctionB);
  }
}

void PathNormalManager::writeFields(AUXStreamOut& out) {
  SweepPathManager::writeFields(out);
  // The reader expects a surface here in every case, so a missing one cannot be skipped on
  // writing.
  if (!m_normalSurface) throw ABException(6);
  writeSurfaceDefinition(*m_normalSurface, out);
  out.newLine();
  out.writeLogical(m_hasPCurve);
  if (m_hasPCurve) m_normalCurve.write(out);
  if (out.version() < 21900) out.writeLogical(m_hasSVec);
  if (out.version() >= 21500) {
    out.writeLogical(m_hasCorrection);
    if (m_hasCorrection) out.writeVector(m_correctionA).writeVector(m_correctionB);
  }
}

Sweep_sur::~Sweep_sur() = default;

void Sweep_sur::readFields(AUXStreamIn& in) {
  m_profile.reset();
  m_path.reset();
  m_readVersion = in.version();
  in.readLogical(m_onXY).readInteger(m_profileKind);
  // Only -2 selects the draft form, which adds a law, a range and a vector after the plain
  // profile; any other number reads as a plain profile.
  if (m_profileKind == -2)
    m_profile = std::make_unique<ProfileDraftManager>(file());
  else
    m_profile = std::make_unique<ProfileManager>(file());
  m_profile->readFields(in);
  in.readInteger(m_pathKind);
  switch (m_pathKind) {
    case 1:
      m_path = std::make_unique<PathLawManager>(file());
      break;
    case 2:
      m_path = std::make_unique<Path2RailManager>(file());
      break;
    case 3:
      m_path = std::make_unique<PathNormalManager>(file());
      break;
    default:
      // An unknown path kind gives no way to tell how long the path data is, so reading cannot go
      // on past it.
      throw ABException(5);
  }
  m_path->readFields(in);
  Spl_sur::readFields(in);
}

void Sweep_sur::writeFields(AUXStreamOut& out) {
  if (writesAsExact(out.version())) {
    writeAsExactSurface(out);
    return;
  }
  // Both parts are tested before the first field goes out, so an incomplete sweep writes nothing
  // of its own.
  if (!m_profile || !m_path) throw ABException(6);
  out.writeLogical(m_onXY).newLine();
  // The profile and path kinds must agree with the classes of the managers held, because the
  // reader picks the classes by these numbers alone.
  out.writeInteger(m_profileKind);
  m_profile->writeFields(out);
  out.newLine();
  out.writeInteger(m_pathKind).newLine();
  m_path->writeFields(out);
  Spl_sur::writeFields(out);
}

}  // namespace ACIS
