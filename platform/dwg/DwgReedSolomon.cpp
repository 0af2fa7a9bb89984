#include "platform/dwg/DwgReedSolomon.h"

#include <array>
#include <utility>

namespace {

struct GaloisField {
  std::array<OdUInt8, 512> exp{};
  std::array<int, 256> log{};
  GaloisField() {
    unsigned x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = OdUInt8(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= 0x169;
    }
    for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
  }
  OdUInt8 multiply(OdUInt8 a, OdUInt8 b) const { return (a == 0 || b == 0) ? 0 : exp[log[a] + log[b]]; }
  // a / b for b != 0.
  OdUInt8 divide(OdUInt8 a, OdUInt8 b) const { return a == 0 ? 0 : exp[log[a] + 255 - log[b]]; }
  // alpha^power for any power (negative ones included).
  OdUInt8 power(int power) const { return exp[((power % 255) + 255) % 255]; }
};

// p(x) at x, coefficients from the constant term up.
OdUInt8 evaluate(const GaloisField& gf, const std::vector<OdUInt8>& p, OdUInt8 x) {
  OdUInt8 value = 0;
  for (std::size_t i = p.size(); i-- > 0;) value = gf.multiply(value, x) ^ p[i];
  return value;
}

// Corrects one block of 255 bytes (byte j the coefficient of x^j) with `parity` check bytes.
bool correctBlock(const GaloisField& gf, std::array<OdUInt8, 255>& block, std::size_t parity) {
  const std::vector<OdUInt8> word(block.begin(), block.end());
  // Syndromes S_1 .. S_parity: the word at the generator's roots alpha^1 .. alpha^parity.
  std::vector<OdUInt8> syndromes(parity);
  bool clean = true;
  for (std::size_t i = 0; i < parity; ++i) {
    syndromes[i] = evaluate(gf, word, gf.exp[i + 1]);
    clean = clean && syndromes[i] == 0;
  }
  if (clean) return true;

  // Berlekamp-Massey: the shortest error locator Lambda(x) (Lambda(0) = 1) that generates the
  // syndromes.
  std::vector<OdUInt8> locator{1}, previous{1};
  std::size_t errors = 0, shift = 1;
  OdUInt8 previousDiscrepancy = 1;
  for (std::size_t n = 0; n < parity; ++n) {
    OdUInt8 discrepancy = syndromes[n];
    for (std::size_t i = 1; i <= errors && i < locator.size(); ++i)
      discrepancy ^= gf.multiply(locator[i], syndromes[n - i]);
    if (discrepancy == 0) {
      ++shift;
      continue;
    }
    const OdUInt8 scale = gf.divide(discrepancy, previousDiscrepancy);
    std::vector<OdUInt8> next = locator;
    if (next.size() < previous.size() + shift) next.resize(previous.size() + shift, 0);
    for (std::size_t i = 0; i < previous.size(); ++i) next[i + shift] ^= gf.multiply(scale, previous[i]);
    if (2 * errors <= n) {
      previous = locator;
      errors = n + 1 - errors;
      previousDiscrepancy = discrepancy;
      shift = 1;
    } else {
      ++shift;
    }
    locator = std::move(next);
  }
  while (locator.size() > 1 && locator.back() == 0) locator.pop_back();
  if (errors * 2 > parity || locator.size() - 1 != errors) return false;

  // Chien search: an error at position j makes alpha^-j a root of the locator.
  std::vector<std::size_t> positions;
  for (std::size_t j = 0; j < 255; ++j)
    if (evaluate(gf, locator, gf.power(-int(j))) == 0) positions.push_back(j);
  if (positions.size() != errors) return false;

  // Forney (first root alpha^1): e_j = Omega(X^-1) / Lambda'(X^-1), with
  // Omega(x) = S(x) Lambda(x) mod x^parity and S(x) = S_1 + S_2 x + ...
  std::vector<OdUInt8> evaluator(parity, 0);
  for (std::size_t i = 0; i < parity; ++i)
    for (std::size_t l = 0; l < locator.size() && l <= i; ++l)
      evaluator[i] ^= gf.multiply(syndromes[i - l], locator[l]);
  // The formal derivative over GF(2^8) keeps the odd powers only.
  std::vector<OdUInt8> derivative(locator.size() > 1 ? locator.size() - 1 : 1, 0);
  for (std::size_t i = 1; i < locator.size(); i += 2) derivative[i - 1] = locator[i];
  std::array<OdUInt8, 255> repaired = block;
  for (std::size_t j : positions) {
    const OdUInt8 inverse = gf.power(-int(j));
    const OdUInt8 denominator = evaluate(gf, derivative, inverse);
    if (denominator == 0) return false;
    repaired[j] ^= gf.divide(evaluate(gf, evaluator, inverse), denominator);
  }
  // The repaired block must be a code word; otherwise there were more errors than the code sees.
  const std::vector<OdUInt8> check(repaired.begin(), repaired.end());
  for (std::size_t i = 0; i < parity; ++i)
    if (evaluate(gf, check, gf.exp[i + 1]) != 0) return false;
  block = repaired;
  return true;
}

const GaloisField& field() {
  static const GaloisField instance;
  return instance;
}

}  // namespace

std::vector<OdUInt8> dwgReedSolomonDeinterleave(const OdUInt8* in, std::size_t blockCount, std::size_t k) {
  std::vector<OdUInt8> out(blockCount * k);
  for (std::size_t block = 0; block < blockCount; ++block)
    for (std::size_t j = 0; j < k; ++j) out[block * k + j] = in[j * blockCount + block];
  return out;
}

bool dwgReedSolomonCheck(const OdUInt8* in, std::size_t blockCount, std::size_t k) {
  const GaloisField& gf = field();
  const std::size_t parity = 255 - k;
  for (std::size_t block = 0; block < blockCount; ++block) {
    for (std::size_t root = 1; root <= parity; ++root) {
      // Horner from the highest coefficient (the block's last byte) down.
      const OdUInt8 alpha = gf.exp[root];
      OdUInt8 syndrome = 0;
      for (std::size_t j = 255; j-- > 0;) syndrome = gf.multiply(syndrome, alpha) ^ in[j * blockCount + block];
      if (syndrome != 0) return false;
    }
  }
  return true;
}

bool dwgReedSolomonCorrect(OdUInt8* in, std::size_t blockCount, std::size_t k) {
  const GaloisField& gf = field();
  const std::size_t parity = 255 - k;
  bool all = true;
  for (std::size_t block = 0; block < blockCount; ++block) {
    std::array<OdUInt8, 255> bytes{};
    for (std::size_t j = 0; j < 255; ++j) bytes[j] = in[j * blockCount + block];
    if (!correctBlock(gf, bytes, parity)) {
      all = false;
      continue;
    }
    for (std::size_t j = 0; j < 255; ++j) in[j * blockCount + block] = bytes[j];
  }
  return all;
}
