/*
 * Walks a shell face list both ways, keeping the list position, the face number and the place
 * inside the face in step. Going forward reads each count as it is reached. Going back to an
 * earlier face rescans from the start, since indices do not tell where their count lies.
 */
#include "gi/materials/OdGiMappingIterators.h"

void OdGiMappingIteratorShell::enterFace(OdUInt32 at) {
  m_vertexInFace = 0;
  while (at < m_length) {
    m_faceVertices = odGiFaceCount(m_list[at]);
    if (m_faceVertices) break;
    at += 1, ++m_face;  // a face of no vertices holds nothing to visit
  }
  m_position = at + 1;
  if (at >= m_length) m_position = m_length;
}

void OdGiMappingIteratorShell::reset() {
  m_face = 0;
  enterFace(0);
}

bool OdGiMappingIteratorShell::next() {
  if (isDone()) return false;
  ++m_position;
  // In a list 3, a, b, c, 4 and so on, the step from position 3 lands on the 4, a count, so
  // enterFace moves on to position 5.
  if (++m_vertexInFace >= m_faceVertices && m_position < m_length) {
    ++m_face;
    enterFace(m_position);
  }
  return !isDone();
}

void OdGiMappingIteratorShell::previous() {
  if (m_vertexInFace > 0) {
    --m_vertexInFace, --m_position;
    return;
  }
  if (m_face == 0) return;
  // The previous face, found from the list's start.
  const OdUInt32 wanted = m_face - 1;
  OdUInt32 at = 0, face = 0;
  while (at < m_length && face < wanted) {
    at += odGiFaceCount(m_list[at]) + 1;
    ++face;
  }
  if (at >= m_length) return;
  m_face = face;
  m_faceVertices = odGiFaceCount(m_list[at]);
  if (m_faceVertices == 0) return;
  m_vertexInFace = m_faceVertices - 1;
  m_position = at + m_faceVertices;
}

OdUInt32 OdGiMappingIteratorShell::count() const {
  OdUInt32 total = 0;
  for (OdUInt32 at = 0; at < m_length;) {
    const OdUInt32 n = odGiFaceCount(m_list[at]);
    const OdUInt32 left = m_length - at - 1;
    total += n < left ? n : left;
    // A count that reaches or overruns the end finishes the sum: the list 5, a, b gives 2.
    if (n >= left) break;
    at += n + 1;
  }
  return total;
}
