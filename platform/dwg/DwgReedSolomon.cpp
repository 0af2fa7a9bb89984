#include "platform/dwg/DwgReedSolomon.h"

#include <array>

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
};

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
