/*
 * Keeps the pairs in a vector in the order of first assignment and finds them through a map from
 * the key's stub to the position there.
 */
#include "db/core/object/OdDbIdMapping.h"

void OdDbIdMapping::assign(const OdDbIdPair& pair) {
  if (pair.key.isNull()) return;
  const auto [place, added] = m_index.try_emplace(pair.key.stub(), m_pairs.size());
  if (added)
    m_pairs.push_back(pair);
  else
    m_pairs[place->second] = pair;
}

bool OdDbIdMapping::compute(OdDbIdPair& pair) const {
  const auto place = m_index.find(pair.key.stub());
  if (place == m_index.end()) return false;
  pair = m_pairs[place->second];
  return true;
}

OdDbObjectId OdDbIdMapping::destinationOf(const OdDbObjectId& key) const {
  const auto place = m_index.find(key.stub());
  return place == m_index.end() ? OdDbObjectId() : m_pairs[place->second].value;
}

bool OdDbIdMapping::del(const OdDbObjectId& key) {
  const auto place = m_index.find(key.stub());
  if (place == m_index.end()) return false;
  // The slot is emptied, not removed, because m_index holds positions: erasing slot 1 of three
  // would leave the third pair's index, 2, past the end.
  m_pairs[place->second] = OdDbIdPair{};
  m_index.erase(place);
  return true;
}

std::vector<OdDbIdPair> OdDbIdMapping::pairs() const {
  std::vector<OdDbIdPair> live;
  live.reserve(m_index.size());
  for (const OdDbIdPair& pair : m_pairs)
    if (!pair.key.isNull()) live.push_back(pair);
  return live;
}
