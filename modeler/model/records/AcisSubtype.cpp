#include "modeler/model/records/AcisSubtype.h"
#include "modeler/model/stream/AcisKeywords.h"

namespace ACIS {
SUBTYPE_OBJECT* readSubtype(File* file, AUXStreamIn& in) {
  in.openSubtype();
  std::string name;
  in.readIdentifier(name);
  if (keywordEqualsNoCase(name, "ref")) {
    std::int32_t number = 0;
    in.readInt32(number);
    in.closeSubtype();
    return file->subtypeByIndex(number);
  }
  SUBTYPE_OBJECT* made = nullptr;
  for (std::size_t i = 0; i < kSubtypeKindCount && !made; ++i)
    if (keywordEqualsNoCase(name, kSubtypeKinds[i].name))
      made = kSubtypeKinds[i].create(file, name);
  if (!made) made = file->createSubtype<SubUnknown>(name);
  made->setIndex(file->nextSubtypeIndex());
  if (in.version() >= 21200)
    made->readLeadingFields(in);
  else
    made->defaultLeadingFields();
  made->readFields(in);
  if (in.version() >= 21500) made->readTrailingFields(in);
  in.closeSubtype();
  return made;
}

AUXStreamOut& writeSubtype(SUBTYPE_OBJECT& subtype, AUXStreamOut& out) {
  out.openSubtype();
  if (subtype.index() == -1) {
    out.writeIdentifier(subtype.typeName(out.version()));
    File* file = subtype.file();
    subtype.setIndex(file ? file->nextSubtypeIndex() : 0);
    subtype.writeLeadingFields(out);
    subtype.writeFields(out);
    if (out.version() >= 21500) subtype.writeTrailingFields(out);
  } else {
    out.writeIdentifier("ref");
    out.writeInt32(subtype.index());
  }
  return out.closeSubtype();
}

}  // namespace ACIS
