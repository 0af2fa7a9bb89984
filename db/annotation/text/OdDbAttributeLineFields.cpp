// The fields of a multi-line attribute written split into single-line attributes: the field its
// text held waits under "MATT_ATTR_FIELDS", and each line attribute gets a field of its own for
// its paragraph, made of copies of the child fields that paragraph shows, renumbered from 0.
#include <algorithm>
#include <vector>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeCodes.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar* const kParkedField = u"MATT_ATTR_FIELDS";

OdString childMarker(int index) {
  OdString marker;
  marker.format(u"%%<\\_FldIdx %d>%%", index);
  return marker;
}

// Adds to `parent` a copy of `source` with copies of its children, and theirs: a bare copy would
// list the source's own children, and a child owned by two fields goes wrong the first time
// either is erased, copied or filed.
void attachFieldCopy(OdDbField* parent, const OdDbField* source) {
  OdDbFieldPtr copy = OdDbField::cast(source->clone().get());
  if (copy.isNull()) throw OdError_NotThatKindOfClass();
  for (int i = copy->countChildFields(); i-- > 0;) copy->removeChildId(copy->childIdAt(i));
  parent->setField(OdString(), copy.get());
  for (int i = 0; i < source->countChildFields(); ++i)
    if (OdDbFieldPtr child = source->openChildAt(i, OdDb::kForRead); !child.isNull())
      attachFieldCopy(copy.get(), child.get());
}

// The paragraphs of a field code, split at each "\P".
std::vector<OdString> paragraphsOf(const OdString& code) {
  std::vector<OdString> paragraphs;
  const OdString breakCode(u"\\P");
  int from = 0;
  for (int at = code.find(breakCode, from); at >= 0; at = code.find(breakCode, from)) {
    paragraphs.push_back(code.mid(from, at - from));
    from = at + breakCode.getLength();
  }
  paragraphs.push_back(code.mid(from));
  return paragraphs;
}
}  // namespace

int odAssignFieldToAttributeLine(OdDbEntity* attribute, const OdString& lineText,
                                 const OdDbField* sourceField, int startIndex) {
  OdString code = lineText;
  std::vector<OdDbFieldPtr> children;
  int index = startIndex;
  for (; code.find(childMarker(index)) >= 0; ++index) {
    OdDbFieldPtr child = sourceField->openChildAt(index, OdDb::kForRead);
    // A marker of a child that is gone shows nothing; the numbers after it stay in step.
    code.replace(childMarker(index),
                 child.isNull() ? OdString() : childMarker(int(children.size())));
    if (!child.isNull()) children.push_back(child);
  }
  if (!children.empty()) {
    OdDbFieldPtr field = OdDbField::createObject();
    attribute->setField(OdString(u"TEXT"), field.get());
    for (const OdDbFieldPtr& child : children) attachFieldCopy(field.get(), child.get());
    field->assignFieldCode(code, 0x180);
    // The line's field is live in the older file, children included: the copies come from the
    // kept field, which was set to evaluate nowhere.
    odFieldSetOptionRecursive(field.get(), 63);
  }
  return index - startIndex;
}

void OdDbAttributeImpl::distributeMultilineFields(OdDbObject* object,
                                                  OdMTextLineCollector& collector) {
  if (!object->ownsFieldDictionary()) return;
  OdDbObjectPtr found = object->openFieldByName(kParkedField, OdDb::kForWrite);
  if (found.isNull()) return;
  OdDbFieldPtr parked = OdDbField::cast(found.get());
  if (parked.isNull()) throw OdError_NotThatKindOfClass();
  // Only a text made of child fields has paragraphs to hand out; the code of any other field
  // is an expression, and its single piece would take every line but the first with it.
  if (parked->evaluatorId() != OdString(u"_text")) return;

  const std::vector<OdString> paragraphs = paragraphsOf(parked->fieldCode());
  std::vector<OdDbEntityPtr>& lines = collector.attributes;
  const std::size_t kept = std::min(paragraphs.size(), lines.size());
  // Lines and paragraphs go one to one unless the text wraps or stacks; then the line
  // attributes past the paragraphs go, and each kept one must show its whole paragraph, or the
  // wrapped rest would be lost to the older file (and to a later load, which rebuilds the
  // multiline text from the single lines once they disagree with it).
  const bool linesAreParagraphs = lines.size() <= paragraphs.size() + 1;
  int taken = 0;
  for (std::size_t i = 0; i < kept; ++i) {
    OdDbEntity* line = lines[i].get();
    const int gathered = odAssignFieldToAttributeLine(line, paragraphs[i], parked.get(), taken);
    taken += gathered;
    OdDbAttributeImpl* record = OdDbAttributeImpl::getImpl(line);
    if (gathered > 0) {
      OdDbFieldPtr own = OdDbField::cast(line->openFieldByName(u"TEXT").get());
      if (!own.isNull()) record->m_text = own->composeFieldCode(2);
    } else if (!linesAreParagraphs) {
      record->m_text = odMTextToSingleLineCodes(paragraphs[i]);
    }
  }
  while (lines.size() > kept) {
    OdDbEntityPtr surplus = lines.back();
    lines.pop_back();
    if (surplus.get() != object) surplus->setErasedState(true);
  }
}
