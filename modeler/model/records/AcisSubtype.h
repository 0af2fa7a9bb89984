// Subtype objects: the nested blocks ("{ name ... }") in which curve, surface and
// parameter-curve records keep their defining data, created by name from a table; a block met
// again later in the data is a back-reference "ref n" to the n-th full block.
//
// A subtype kind is added with one line in AcisSubtypeKinds.cpp (see README.md).
#pragma once

#include <cstddef>
#include <string>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/topology/AcisFile.h"

namespace ACIS {

class SUBTYPE_OBJECT : public BASE_OBJECT {
 public:
  using BASE_OBJECT::BASE_OBJECT;

  // The number within the current read or write; -1 when it has none.
  int index() const { return m_index; }
  void setIndex(int index) { m_index = index; }
  void resetIndex() { m_index = -1; }
  AUXLogicalTF& trailingLogical() { return m_trailingLogical; }

  // The name written for a version.
  virtual std::string typeName(int version) const = 0;
  // Instead of reading the leading fields below version 21200.
  virtual void defaultLeadingFields() {}
  // Before readFields from version 21200.
  virtual void readLeadingFields(AUXStreamIn&) {}
  // Before writeFields on every write.
  virtual void writeLeadingFields(AUXStreamOut&) {}
  // After readFields / writeFields from version 21500.
  virtual void readTrailingFields(AUXStreamIn&) {}
  virtual void writeTrailingFields(AUXStreamOut&) {}

 private:
  int m_index = -1;
  AUXLogicalTF m_trailingLogical;
};

// A subtype of a name the table does not hold: the name as read and the rest of its block as
// kept tokens, written back unchanged.
class SubUnknown : public SUBTYPE_OBJECT {
 public:
  SubUnknown(File* file, std::string name) : SUBTYPE_OBJECT(file), m_name(std::move(name)) {}
  void readFields(AUXStreamIn& in) override { in.readSubtypeRestAsTokens(m_tokens); }
  void writeFields(AUXStreamOut& out) override { out.writeKeptTokens(m_tokens); }
  std::string typeName(int) const override { return m_name; }
  const KeptTokens& tokens() const { return m_tokens; }

 private:
  std::string m_name;
  KeptTokens m_tokens;
};

using SubtypeCreator = SUBTYPE_OBJECT* (*)(File* file, const std::string& name);

struct SubtypeKind {
  const char* name;
  SubtypeCreator create;
};

template <class T>
SUBTYPE_OBJECT* createSubtype(File* file, const std::string&) {
  return file->createSubtype<T>();
}

// The table of every known subtype name (AcisSubtypeKinds.cpp), searched without regard to
// case.
extern const SubtypeKind kSubtypeKinds[];
extern const std::size_t kSubtypeKindCount;

// Reads one subtype block; null for a back-reference that names no block read before.
SUBTYPE_OBJECT* readSubtype(File* file, AUXStreamIn& in);
// Writes one block: in full the first time in a write, as "ref n" after that.
AUXStreamOut& writeSubtype(SUBTYPE_OBJECT& subtype, AUXStreamOut& out);

}  // namespace ACIS
