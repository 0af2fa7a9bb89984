// The light distribution of a web light: the vertical and horizontal angles of its photometric
// file and the candela table, completed to the full turn by the file's symmetry and scaled by its
// peak, so that the glyph can draw the web as a wire net of the distribution's shape.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbHostAppServices;
class OdGiGeometry;
struct OdIesFileRecord;

class OdDbPhotometricWeb {
 public:
  // How the file's horizontal angles cover the turn.
  enum Symmetry : OdInt32 { kNone = 0, kBilateral = 1, kQuadrant = 2, kAxial = 3 };

  // Reads the file the name leads to and builds the web from it. False leaves the web as it was,
  // with `notFound` when no file was found and otherwise `reason` saying why it was not read.
  bool load(const OdString& fileName, OdDbHostAppServices* services, OdDbDatabase* database,
            std::string& reason, bool& notFound);
  // The second half of load, from a parsed file.
  bool loadRecord(const OdIesFileRecord& record, std::string& reason);
  // Classifies the symmetry of the horizontal angles (degrees), completes angles and rows
  // (`candela`: one row of vertical.size() values per horizontal angle) to the full turn and
  // scales every value by the table's peak. False, the web as it was, when the completed table
  // would pass kOdIesMostValues or no value is above 0.
  bool build(const std::vector<double>& vertical, const std::vector<double>& horizontal,
             const std::vector<double>& candela, std::string& reason);
  // The wire net with the light at the origin: each point along its direction at `scale` times
  // its scaled candela value; meridians along the vertical angles, rings between neighbouring
  // meridians, the last meridian joined to the first.
  void draw(OdGiGeometry& geometry, double scale) const;
  void clear();

  // The bytes its tables hold.
  std::uint64_t bytesHeld() const;

  const std::vector<double>& verticalAngles() const { return m_verticalAngles; }
  const std::vector<double>& horizontalAngles() const { return m_horizontalAngles; }
  OdInt32 verticalCount() const { return OdInt32(m_verticalAngles.size()); }
  OdInt32 horizontalCount() const { return OdInt32(m_horizontalAngles.size()); }
  // The value at horizontal index i and vertical index j, 0 .. 1.
  double candela(int i, int j) const {
    return m_candela[std::size_t(i) * m_verticalAngles.size() + std::size_t(j)];
  }
  double peakCandela() const { return m_peakCandela; }
  OdInt32 photometricType() const { return m_photometricType; }
  OdInt32 symmetry() const { return m_symmetry; }
  bool range90To270() const { return m_range90To270; }

 private:
  std::vector<double> m_verticalAngles;
  std::vector<double> m_horizontalAngles;
  std::vector<double> m_candela;  // horizontal-major rows, as the file's table
  double m_peakCandela = 0.0;
  OdInt32 m_photometricType = 0;
  OdInt32 m_symmetry = kNone;
  bool m_range90To270 = false;
};

// One photometric file's web as the lights of a drawing share it, the way a picture file many
// image definitions name is decoded once: read at the first light that asks for it, whatever
// the number of lights naming the file, and its tables held from the memory budget of the
// conversion that read it while any light keeps it.
struct OdDbSharedPhotometricWeb {
  OdDbPhotometricWeb web;  // empty unless loaded
  bool loaded = false;
  bool notFound = false;  // no file was found by the name
  std::string failure;    // why a file found was not read
  OdMemoryClaim memory;
};

// The web of the file `fileName` leads to for the drawing: the one the drawing's lights share
// when that file was read already, else read now (a file not found is not kept: another light
// may be drawn once it is there). A web the budget has no room for is not read, and says so.
// An allocation the system refuses raises the out-of-memory error.
std::shared_ptr<const OdDbSharedPhotometricWeb> odDbSharedPhotometricWeb(const OdString& fileName,
                                                                         OdDbDatabase* database);
