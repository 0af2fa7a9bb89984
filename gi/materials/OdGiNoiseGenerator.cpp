/*
 * Computes gradient noise from a shuffled table of 256 numbers and random gradients, which are
 * drawn once and then reused. Each noise method splits its coordinates into lattice cells, hashes
 * the cell corners through the shuffled table and blends the corner values smoothly. Turbulence,
 * the fractal sum and the Brownian sum add several octaves of the three-dimensional noise. The
 * tables come from the shared random generator, so repeatable results need setSeed before the
 * first noise call; otherwise that call builds them from the generator's current state.
 */
#include "gi/materials/OdGiNoiseGenerator.h"
#include <cmath>
#include "platform/kernel/OdRandom.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Must stay a power of two, since indices are wrapped with the mask kNoiseLattice - 1.
constexpr int kNoiseLattice = 256;
// Two copies of the lattice plus two entries, 514 in all. The sum of two wrapped indices reaches
// at most 255 + 255 = 510, so it needs no second wrap.
constexpr int kNoiseTable = kNoiseLattice + kNoiseLattice + 2;
// Lifts coordinates above -4096 to positive values, where truncation equals rounding down. As a
// multiple of 256 it does not shift the cells: -0.25 becomes 4095.75, which is cell 255 with
// fraction 0.75.
constexpr double kNoiseOffset = 4096.0;

// The lattice cell of one coordinate. A coordinate past the range of an integer (or not a
// number) lands in cell 0 with a fraction that is not a number: the noise there is not a
// number, never an index outside the tables.
struct NoiseCell {
  int b0, b1;
  double r0, r1;
  explicit NoiseCell(double c) {
    const double t = c + kNoiseOffset;
    const double whole = std::trunc(t);
    // The bound lies just under 2 to the power 63, so the conversion is defined; a comparison with
    // a value that is not a number fails and gives cell 0.
    b0 = std::fabs(whole) < 9.0e18 ? int(static_cast<long long>(whole) & (kNoiseLattice - 1)) : 0;
    // The upper neighbour wraps as well: after cell 255 comes cell 0, so the noise repeats every
    // 256 units.
    b1 = (b0 + 1) & (kNoiseLattice - 1);
    r0 = t - whole;
    // The signed distance to the upper lattice point: a fraction of 0.75 gives -0.25.
    r1 = r0 - 1.0;
  }
};

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease. An
// input of 0.25 gives 0.15625.
double noiseCurve(double r) { return r * r * (3.0 - 2.0 * r); }
double noiseLerp(double s, double a, double b) { return a + s * (b - a); }

class OdGiNoiseGeneratorImpl : public OdGiNoiseGenerator {
 public:
  void setSeed(int seed) override {
    odSrand(OdUInt32(seed));
    buildTables();
  }
  double noise1(double x) override {
    ensureTables();
    const NoiseCell cx(x);
    // Gradient times distance for both ends. At a whole coordinate the distance and the blend
    // weight are 0, so the noise is 0 there.
    const double u = cx.r0 * m_g1[m_p[cx.b0]], v = cx.r1 * m_g1[m_p[cx.b1]];
    return noiseLerp(noiseCurve(cx.r0), u, v);
  }
  double noise2(const double xy[2]) override {
    ensureTables();
    const NoiseCell cx(xy[0]), cy(xy[1]);
    const int i = m_p[cx.b0], j = m_p[cx.b1];
    // The second lookup mixes y into the hashed x, so each of the four corners gets a gradient
    // number from 0 to 255.
    const int b00 = m_p[i + cy.b0], b10 = m_p[j + cy.b0], b01 = m_p[i + cy.b1],
              b11 = m_p[j + cy.b1];
    const double sx = noiseCurve(cx.r0);
    // Blends along x on the lower and then the upper edge; the last step blends the two along y.
    const double a = noiseLerp(sx, dot2(b00, cx.r0, cy.r0), dot2(b10, cx.r1, cy.r0));
    const double b = noiseLerp(sx, dot2(b01, cx.r0, cy.r1), dot2(b11, cx.r1, cy.r1));
    return noiseLerp(noiseCurve(cy.r0), a, b);
  }
  double noise3(const OdGePoint3d& point) override {
    ensureTables();
    const NoiseCell cx(point.x), cy(point.y), cz(point.z);
    const int i = m_p[cx.b0], j = m_p[cx.b1];
    const int b00 = m_p[i + cy.b0], b10 = m_p[j + cy.b0], b01 = m_p[i + cy.b1],
              b11 = m_p[j + cy.b1];
    const double sx = noiseCurve(cx.r0), sy = noiseCurve(cy.r0);
    // One z layer of the cell. The z index is added to the corner hash without another lookup,
    // which is why the gradient table is doubled too.
    auto plane = [&](int bz, double rz) {
      const double a =
          noiseLerp(sx, dot3(b00 + bz, cx.r0, cy.r0, rz), dot3(b10 + bz, cx.r1, cy.r0, rz));
      const double b =
          noiseLerp(sx, dot3(b01 + bz, cx.r0, cy.r1, rz), dot3(b11 + bz, cx.r1, cy.r1, rz));
      return noiseLerp(sy, a, b);
    };
    return noiseLerp(noiseCurve(cz.r0), plane(cz.b0, cz.r0), plane(cz.b1, cz.r1));
  }
  double noiseOfDimension(const OdGePoint3d& point, int dimension) override {
    if (dimension == 0) return 0.0;
    if (dimension == 1) return noise1(point.x);
    if (dimension == 2) {
      const double xy[2] = {point.x, point.y};
      return noise2(xy);
    }
    return noise3(point);
  }
  double turbulence(const OdGePoint3d& point, double frequency) override {
    double sum = 0.0;
    // An infinite frequency never halves below 1.
    if (!std::isfinite(frequency)) return sum;
    // Frequency 4 adds octaves 4, 2 and 1 with weights 1/4, 1/2 and 1. A frequency below 1 adds
    // nothing.
    for (double f = frequency; f >= 1.0; f /= 2.0) sum += std::fabs(noise3(scaled(point, f))) / f;
    return sum;
  }
  double fractalSum(const OdGePoint3d& point, double frequency) override {
    // Written with a negation so that a frequency that is not a number also answers 0.
    if (!(frequency >= 1.0) || !std::isfinite(frequency)) return 0.0;
    double sum = 0.0;
    for (double f = frequency; f >= 1.0; f /= 2.0) sum += noise3(scaled(point, f)) / f;
    return sum < -1.0 ? -1.0 : (sum > 1.0 ? 1.0 : sum);
  }
  double fractionalBrownian(const OdGePoint3d& point, double h, double lacunarity,
                            double octaves) override {
    // The weight table has ten entries; counts outside 0..9 would index past it.
    if (!(octaves > 0.0)) octaves = 0.0;
    if (octaves > 9.0) octaves = 9.0;
    const double whole = std::trunc(octaves), remainder = octaves - whole;
    // With both values zero the weights of the previous call stay in use, or zeros if there was
    // none.
    if (h != 0.0 || lacunarity != 0.0) {
      const int last = int(whole) + (remainder != 0.0 ? 1 : 0);
      double frequency = 1.0;
      for (int i = 0; i <= last; ++i) {
        // With h = 1 and lacunarity 2 the weights are 1, 0.5, 0.25 and so on.
        m_weights[i] = std::pow(frequency, -h);
        frequency *= lacunarity;
      }
    }
    OdGePoint3d p = point;
    double value = 0.0;
    int i = 0;
    // For 2.5 octaves the loop runs with i = 0, 1 and 2, and the remainder 0.5 then scales octave
    // 3. The highest index used is 9, reached by 8.5 octaves.
    for (; i < octaves; ++i) {
      value += noise3(p) * m_weights[i];
      p = scaled(p, lacunarity);
    }
    if (remainder != 0.0) value += noise3(p) * remainder * m_weights[i];
    return value;
  }

 private:
  static OdGePoint3d scaled(const OdGePoint3d& p, double f) { return {p.x * f, p.y * f, p.z * f}; }
  double dot2(int at, double a, double b) const { return m_g2[at][0] * a + m_g2[at][1] * b; }
  double dot3(int at, double a, double b, double c) const {
    return m_g3[at][0] * a + m_g3[at][1] * b + m_g3[at][2] * c;
  }
  static double randomComponent() {
    // A remainder of 0 gives -1, 256 gives 0 and 511 gives 255/256.
    return double(odRand() % (kNoiseLattice + kNoiseLattice) - kNoiseLattice) / kNoiseLattice;
  }
  template <int N>
  static void normalise(double (&v)[N]) {
    double sum = 0.0;
    for (double c : v) sum += c * c;
    const double length = std::sqrt(sum);
    // A vector of almost no length becomes zero instead of being divided by zero.
    for (double& c : v) c = std::fabs(length) > 1e-10 ? c / length : 0.0;
  }
  void ensureTables() {
    if (m_tablesMissing) buildTables();
  }
  void buildTables() {
    // The order of the draws is part of the result: one, two and three components per entry, then
    // the shuffle. Reordering them changes the noise for a given seed.
    for (int i = 0; i < kNoiseLattice; ++i) {
      m_p[i] = i;
      m_g1[i] = randomComponent();
      for (double& c : m_g2[i]) c = randomComponent();
      normalise(m_g2[i]);
      for (double& c : m_g3[i]) c = randomComponent();
      normalise(m_g3[i]);
    }
    for (int i = kNoiseLattice - 1; i > 0; --i) {
      const int j = odRand() % kNoiseLattice;
      // Swapping keeps each number from 0 to 255 in the table exactly once.
      std::swap(m_p[i], m_p[j]);
    }
    // Repeats the start of each table after its end. The last two passes read entries 256 and 257,
    // which the first two have already written.
    for (int i = 0; i < kNoiseLattice + 2; ++i) {
      m_p[kNoiseLattice + i] = m_p[i];
      m_g1[kNoiseLattice + i] = m_g1[i];
      for (int k = 0; k < 2; ++k) m_g2[kNoiseLattice + i][k] = m_g2[i][k];
      for (int k = 0; k < 3; ++k) m_g3[kNoiseLattice + i][k] = m_g3[i][k];
    }
    m_tablesMissing = false;
  }

  int m_p[kNoiseTable] = {};
  double m_g3[kNoiseTable][3] = {};
  double m_g2[kNoiseTable][2] = {};
  double m_g1[kNoiseTable] = {};
  bool m_tablesMissing = true;
  double m_weights[10] = {};
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdGiNoiseGenerator, OdRxObject, OdGiNoiseGeneratorImpl)
