#pragma once
// Sweep surfaces: a profile curve swept along a path. The flat sweep keeps its whole
// definition in one list of fields; the managed sweep hands it to a profile manager (plain or
// with a draft law) and a path manager (law path, two rails, or a path with a normal
// surface). Neither builds its own geometry: they draw through the stored approximation, and
// their definition is kept so that it is written back unchanged, or as an exact spline
// surface for a version that does not know it.
#include <memory>
#include <string>
#include <vector>
#include "modeler/model/geometry/IntcurveSubtypeKinds.h"
#include "modeler/model/records/LawRecords.h"
#include "modeler/model/geometry/SplineSubtype.h"

namespace ACIS {

// A law as the sweep managers store it: its text, a count and that many data items, the count
// written even for "null_law".
struct SweepLaw {
  std::string text;
  std::vector<std::unique_ptr<Law_Data>> items;
  void moveToFile(File* file) {
    for (auto& item : items) moveHeldToFile(item, file);
  }
  void read(File* file, AUXStreamIn& in);
  void write(AUXStreamOut& out) const;
};

class Sweep_spl_sur : public Spl_sur {
 public:
  explicit Sweep_spl_sur(File* file);
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    m_profile.moveToFile(file);
    m_path.moveToFile(file);
    m_firstLaw.moveToFile(file);
    m_secondLaw.moveToFile(file);
    m_thirdLaw.moveToFile(file);
  }
  // Its own fields first, the common ones last; from 500 the u range of the sweep is the
  // common part's (ABException 6 when that is not bounded).
  void readFields(AUXStreamIn& in) override;
  // As an exact spline surface below 400.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return version >= 21200 ? "sweep_spl_sur" : version >= 400 ? "sweepsur" : "exactsur";
  }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override { out.writeLogical(trailingLogical()); }

  CurveDef* profile() const { return m_profile.curve.get(); }
  CurveDef* path() const { return m_path.curve.get(); }
  double uStart() const { return m_uStart; }
  double uEnd() const { return m_uEnd; }
  const LawDef& law(int which) const {
    return which == 0 ? m_firstLaw : which == 1 ? m_secondLaw : m_thirdLaw;
  }

 private:
  AUXLogicalNormal m_firstNormal, m_secondNormal;
  OwnedCurveDef m_profile, m_path;
  OdGeVector3d m_directionA{0, 0, 1}, m_directionB;
  OdGePoint3d m_root;
  OdGeVector3d m_frameX{1, 0, 0}, m_frameY{0, 1, 0}, m_frameZ{0, 0, 1};
  double m_uStart = 0.0, m_uEnd = 1.0;
  double m_firstLow = 0.0, m_firstHigh = 1.0, m_secondLow = 0.0, m_secondHigh = 1.0;
  LawDef m_firstLaw{m_file}, m_secondLaw{m_file}, m_thirdLaw{m_file};
};

// The profile of a managed sweep: the curve, its range, its plane when it is planar and its
// frame; the draft manager adds a draft law, its range and the draft vector.
class ProfileManager : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  void moveToFile(File* file) override {
    BASE_OBJECT::moveToFile(file);
    m_profile.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  CurveDef* profile() const { return m_profile.curve.get(); }

 private:
  OwnedCurveDef m_profile;
  OdGeInterval m_range{1e-12};
  AUXLogicalIsPlanar m_planar{true};
  OdGePoint3d m_planePoint;
  OdGeVector3d m_planeNormal;
  OdGePoint3d m_frameOrigin;
  OdGeVector3d m_frameX, m_frameY, m_frameZ;
};

class ProfileDraftManager : public ProfileManager {
 public:
  using ProfileManager::ProfileManager;
  void moveToFile(File* file) override {
    ProfileManager::moveToFile(file);
    m_draftLaw.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

 private:
  SweepLaw m_draftLaw;
  OdGeInterval m_draftRange{1e-12};
  OdGeVector3d m_draftVector;
};

// The path of a managed sweep: the curve, its range and value, an optional scale law; each
// kind adds its own fields after these.
class SweepPathManager : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;
  void moveToFile(File* file) override {
    BASE_OBJECT::moveToFile(file);
    m_path.moveToFile(file);
    m_scaleLaw.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  CurveDef* path() const { return m_path.curve.get(); }

 protected:
  int m_readVersion = 0;

 private:
  AUXLogicalHasZ m_hasZ;
  OwnedCurveDef m_path;
  OdGeInterval m_range{1e-12};
  double m_value = 0.0;
  AUXLogicalHasScale m_hasScale;
  SweepLaw m_scaleLaw;
};

// Kind 1: a law path; its law always follows, then from 21800 the twist's periodicity.
class PathLawManager : public SweepPathManager {
 public:
  using SweepPathManager::SweepPathManager;
  void moveToFile(File* file) override {
    SweepPathManager::moveToFile(file);
    m_law.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

 private:
  SweepLaw m_law;
  AUXLogicalTwist_periodic m_twistPeriodic;
};

// Kind 2: two rails; with a rail curve its range, two counts and their values, else a point.
class Path2RailManager : public SweepPathManager {
 public:
  using SweepPathManager::SweepPathManager;
  void moveToFile(File* file) override {
    SweepPathManager::moveToFile(file);
    m_rail.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  bool hasRailCurve() const { return m_railKind.value(); }

 private:
  AUXLogicalHasRail m_railKind;
  OwnedCurveDef m_rail;
  OdGeInterval m_railRange{1e-12};
  std::int32_t m_firstCount = 0, m_secondCount = 0;
  std::vector<double> m_firstValues, m_secondValues;
  AUXLogicalPeriodic m_periodic;
  OdGePoint3d m_railPoint;
  AUXLogicalYesXScaling m_xScaling;
  AUXLogicalYesYScaling m_yScaling;
};

// Kind 3: a path with a normal surface, an optional curve on it and a correction.
class PathNormalManager : public SweepPathManager {
 public:
  using SweepPathManager::SweepPathManager;
  void moveToFile(File* file) override {
    SweepPathManager::moveToFile(file);
    moveHeldToFile(m_normalSurface, file);
    m_normalCurve.moveToFile(file);
  }
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;

 private:
  std::unique_ptr<SurfaceDef> m_normalSurface;
  AUXLogicalHasPCurve m_hasPCurve;
  OwnedCurveDef m_normalCurve;
  AUXLogicalHasSVec m_hasSVec;
  AUXLogicalHasCorrection m_hasCorrection;
  OdGeVector3d m_correctionA, m_correctionB;
};

class Sweep_sur : public Spl_sur {
 public:
  using Spl_sur::Spl_sur;
  void moveToFile(File* file) override {
    Spl_sur::moveToFile(file);
    moveHeldToFile(m_profile, file);
    moveHeldToFile(m_path, file);
  }
  ~Sweep_sur() override;
  // The position flag, the profile kind and manager, the path kind and manager (ABException 5
  // for a kind other than 1, 2 or 3), then the common fields.
  void readFields(AUXStreamIn& in) override;
  // As an exact spline surface below 21200, and a law-path sweep below the version it came
  // from.
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int version) const override {
    return writesAsExact(version) ? "exactsur" : "sweep_sur";
  }
  int defaultDataVersion() const override { return 21201; }
  void readTrailingFields(AUXStreamIn& in) override { in.readLogical(trailingLogical()); }
  void writeTrailingFields(AUXStreamOut& out) override {
    if (!writesAsExact(out.version())) out.writeLogical(trailingLogical());
  }

  int profileKind() const { return m_profileKind; }
  int pathKind() const { return m_pathKind; }
  const ProfileManager* profileManager() const { return m_profile.get(); }
  const SweepPathManager* pathManager() const { return m_path.get(); }

 private:
  bool writesAsExact(int version) const {
    return version < 21200 || (m_pathKind == 1 && version < m_readVersion);
  }

  AUXLogicalNotOnXY m_onXY;
  std::int32_t m_profileKind = 0;
  std::unique_ptr<ProfileManager> m_profile;
  std::int32_t m_pathKind = 0;
  std::unique_ptr<SweepPathManager> m_path;
  int m_readVersion = 0;
};

}  // namespace ACIS
