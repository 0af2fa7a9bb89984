// The pseudo-random generator of the Windows C run time, kept so that procedural textures made
// from a seed come out the same as on the platform the drawings were made on:
// state = state * 214013 + 2531011 (mod 2^32), value = (state >> 16) & 0x7FFF.
#pragma once

#include "platform/kernel/OdTypes.h"

// Largest value the generator answers.
constexpr int kOdRandMax = 0x7FFF;

class OdRandom {
 public:
  explicit OdRandom(OdUInt32 seed = 1) : m_state(seed) {}
  void seed(OdUInt32 seed) { m_state = seed; }
  int next() {
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFFu);
  }
  OdUInt32 state() const { return m_state; }

 private:
  OdUInt32 m_state;
};

// The process's generator, one state per thread starting at 1 until seeded, as the C run time
// keeps it.
void odSrand(OdUInt32 seed);
int odRand();
