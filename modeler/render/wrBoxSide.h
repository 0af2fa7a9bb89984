// One side of a face's parameter box with the places where the face's boundary chains cross
// it. Seam closure records, per side, where chains leave and re-enter the box, then walks
// along the sides from crossing to crossing to close regions; the ordering and pairing rules
// here are what that walk relies on.
#pragma once

#include <cstdint>
#include <vector>

struct wrSideCrossing {
  // Position along the side.
  double param = 0.0;
  // +1 the chain enters the box here, -1 it leaves; 0 in a default record.
  std::int32_t kind = 0;
  // The caller's references.
  std::int32_t ref = -1;
  std::int32_t link = -1;
  // The side's id base plus the crossing's serial number.
  std::int32_t id = -1;
  bool used = false;
  void* data = nullptr;
};

class wrBoxSide {
 public:
  explicit wrBoxSide(std::int32_t idBase) : m_idBase(idBase) {}

  void setValue(double value) {
    m_value = value;
    m_isSet = 1;
  }
  bool isSet() const { return m_isSet != 0; }
  double value() const { return m_value; }
  void saveCount() { m_savedCount = std::int32_t(m_crossings.size()); }
  std::int32_t savedCount() const { return m_savedCount; }
  bool isEmpty() const { return m_crossings.empty(); }
  std::size_t size() const { return m_crossings.size(); }

  // Appends a crossing and answers its id.
  std::int32_t add(double param, std::int32_t kind, std::int32_t ref, std::int32_t link,
                   void* data);
  // Negates the kind of every entering or leaving crossing from index i on.
  void flipKindsFrom(std::size_t i);

  // Null when empty.
  wrSideCrossing* first();
  // The invalid-index error when empty.
  wrSideCrossing& last();
  wrSideCrossing& at(std::size_t i);
  std::vector<wrSideCrossing>::iterator end() { return m_crossings.end(); }
  // The first crossing not yet used whose ref is set.
  wrSideCrossing* firstOpen();
  // Marks the crossing with the id used and answers its partner: the leaving crossing right
  // after an entering one, the entering one right before a leaving one; null without.
  wrSideCrossing* takeById(std::int32_t id);

  // Sorts the crossings along the side and repairs the alternation of entering and leaving
  // between crossings at the same place.
  void sortAndPair();
  bool sortedEndsLeaving();
  bool sortedStartsEntering();

  // a before b: b lies farther along by more than 1e-10, or at the same place a enters and b
  // leaves.
  static bool before(const wrSideCrossing& a, const wrSideCrossing& b);

 private:
  void sort();

  std::int32_t m_isSet = 0;
  double m_value = 0.0;
  std::int32_t m_nextSerial = 0;
  std::int32_t m_idBase = 0;
  std::int32_t m_savedCount = 0;
  std::vector<wrSideCrossing> m_crossings;
};
