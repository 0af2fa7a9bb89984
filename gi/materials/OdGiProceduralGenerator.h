// Wood and marble pixels from a texture's two colours: a colour ramp indexed by a position
// computed from gradient noise. A host may take over a whole generation through the protocol
// extension OdGiProceduralGeneratorPE of the generator's class.
#pragma once

#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGiProceduralTexture;
class OdGiNoiseGenerator;

// A block of pixels a generator writes: width × height words, row after row, each alpha, red,
// green, blue from the high byte down (blue, green, red, alpha in memory).
struct OdGiProceduralImage {
  OdUInt32* pixels = nullptr;
  OdUInt32 width = 0, height = 0;
};

// The ramp's colours are kept with red and blue exchanged (alpha, blue, green, red from the
// high byte down). With the wrap flag, positions outside 0..1 and indices past the ramp wrap
// around; without it they are clamped.
struct OdGiColorRamp {
  OdArray<OdUInt32> colors;
  bool wrap = true;
};

class OdGiProceduralGenerator : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiProceduralGenerator);
  // The generator class's OdGiProceduralGeneratorPE fills the block when there is one.
  virtual bool delegateGeneration(const OdGiProceduralTexture* texture,
                                  const OdGiProceduralImage& image, double scale) = 0;
  virtual void generateWood(OdUInt32 first, OdUInt32 second, double p1, double p2, double p3,
                            const OdGiProceduralImage& image, double scale) = 0;
  virtual void generateMarble(OdUInt32 first, OdUInt32 second, double p1, double p2,
                              const OdGiProceduralImage& image, double scale) = 0;
  // Shares the record's colours (no copy) and takes its wrap flag.
  virtual void setColorRamp(const OdGiColorRamp& ramp) = 0;
  virtual OdGiColorRamp& colorRamp() = 0;
};
using OdGiProceduralGeneratorPtr = OdSmartPtr<OdGiProceduralGenerator>;

// What a host supplies to generate procedural textures itself; true when it filled the block.
class OdGiProceduralGeneratorPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiProceduralGeneratorPE);
  virtual bool generateProceduralTexture(const OdGiProceduralTexture* texture,
                                         const OdGiProceduralImage& image, double scale) = 0;
};
using OdGiProceduralGeneratorPEPtr = OdSmartPtr<OdGiProceduralGeneratorPE>;

// The ramp arithmetic, on a ramp record, for the generator and its tests.
namespace OdGiRampMath {
OdUInt32 redBlueSwap(OdUInt32 color);
// Ramp index of a position: wrapped (t - floor t) or clamped into 0..1, times n - 1, truncated.
// 0 for an empty ramp or a position that is not a number.
OdUInt32 rampIndex(const OdGiColorRamp& ramp, double t);
// Byte by byte: 0 linear, 1 and 2 exponential from either end, 3 cosine.
OdUInt32 interpolateColor(OdUInt32 a, OdUInt32 b, double t, int mode, bool wrap);
void fillRampRange(OdGiColorRamp& ramp, OdUInt32 color, OdUInt32 start, OdUInt32 end);
void fillRampGradient(OdGiColorRamp& ramp, OdUInt32 a, OdUInt32 b, OdUInt32 start, OdUInt32 end,
                      int mode);
void buildThreeColorRamp(OdGiColorRamp& ramp, OdUInt32 a, OdUInt32 b, OdUInt32 c, OdUInt32 n,
                         int mode);
// The ramp entry of a point of wood and of marble (0 for an empty ramp).
OdUInt32 woodColor(const OdGiColorRamp& ramp, double x, double y, OdGiNoiseGenerator& noise,
                   double p1, double p2, double p3);
OdUInt32 marbleColor(const OdGiColorRamp& ramp, double x, double y, OdGiNoiseGenerator& noise,
                     double p1, double p2);
}  // namespace OdGiRampMath
