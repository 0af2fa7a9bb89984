// Gradient noise for the procedural textures: one-, two- and three-dimensional lattice noise
// over seeded random tables, and the octave sums built on the three-dimensional one.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGiNoiseGenerator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiNoiseGenerator);
  // Seeds the process's random generator (of this thread) and rebuilds the tables from it.
  virtual void setSeed(int seed) = 0;
  virtual double noise1(double x) = 0;
  virtual double noise2(const double xy[2]) = 0;
  virtual double noise3(const OdGePoint3d& point) = 0;
  // 0 answers 0.0, 1 and 2 the noise of the first one or two coordinates, anything else noise3.
  virtual double noiseOfDimension(const OdGePoint3d& point, int dimension) = 0;
  virtual double turbulence(const OdGePoint3d& point, double frequency) = 0;
  // The octave sum clamped into -1..1.
  virtual double fractalSum(const OdGePoint3d& point, double frequency) = 0;
  // Octaves from 0 to 9 (below 9 with a fractional part); outside that they are clamped.
  virtual double fractionalBrownian(const OdGePoint3d& point, double h, double lacunarity,
                                    double octaves) = 0;
};
using OdGiNoiseGeneratorPtr = OdSmartPtr<OdGiNoiseGenerator>;
