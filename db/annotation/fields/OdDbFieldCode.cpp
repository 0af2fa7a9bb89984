// A field's code as text: the displayed value, the code with its child fields filled in, or the
// wrapped form that marks field text inside a string; and the assignment of a new code.
#include <algorithm>
#include <vector>
#include "db/annotation/fields/OdDbField.h"

namespace {
OdString fieldDecimal(unsigned long long number) {
  OdString text;
  text.format(u"%llu", number);
  return text;
}

OdString marker(const char16_t* kind, unsigned long long number) {
  return OdString(u"%<\\") + OdString(kind) + OdString(u" ") + fieldDecimal(number) +
         OdString(u">%");
}

OdString composeCode(const OdDbField* self, int flags, std::vector<const OdDbField*>& composing);

constexpr std::size_t kDeepestChildField = 1024;

// Each "%<\_FldIdx i>%" becomes child i's own text (children that are null or erased stay as
// markers). A child that is one of the fields being composed (a damaged file's child list that
// leads back to a field above) also stays as its marker, where it would recurse without end.
void expandChildFields(const OdDbField* field, OdString& code, int childFlags,
                       std::vector<const OdDbField*>& composing) {
  const int count = field->countChildFields();
  for (int i = 0; i < count; ++i) {
    OdDbFieldPtr child = field->openChildAt(i, OdDb::kForRead);
    if (child.isNull()) continue;
    if (std::find(composing.begin(), composing.end(), child.get()) != composing.end()) continue;
    // A chain of children deeper than any drawing nests its fields (a hostile file's) ends in a
    // marker too, before it takes the thread's whole stack.
    if (composing.size() >= kDeepestChildField) continue;
    code.replace(marker(u"_FldIdx", OdUInt64(i)), composeCode(child.get(), childFlags, composing));
  }
}
}  // namespace

OdString odWrapFieldCode(const OdString& code) {
  if (code.getLength() >= 2 && (code[0] == u'%' || code[1] == u'<')) return code;
  return OdString(u"%<") + code + OdString(u">%");
}

namespace {
// `composing` holds the fields whose texts are being made, this one's parents first.
OdString composeCode(const OdDbField* self, int flags, std::vector<const OdDbField*>& composing) {
  self->assertReadEnabled();
  const OdDbFieldImpl* field = OdDbFieldImpl::getImpl(self);
  composing.push_back(self);
  int childFlags = flags;
  if (flags & 0x800) {
    childFlags = (flags & ~0x800) | 0x08;
    flags &= ~0x08;
  }
  if ((flags & 0x04) && !(flags & 0x08) && !(flags & 0x800))
    childFlags = (childFlags & ~0x04) | 0x02;

  OdString text = field->m_fieldCode;
  if (field->m_evaluatorId == OdString(u"_text")) {
    expandChildFields(self, text, childFlags, composing);
    composing.pop_back();
    return text;
  }
  if (flags & 0x02) {
    // The stored text stands for the value: showing a field never evaluates it again.
    if (field->m_evaluationStatus == 4) {
      text = field->m_valueString;
    } else if (flags & 0x1000) {
      text = field->m_value.format(field->m_value.formatString(), OdValue::kForEditing,
                                   self->hostDatabase());
    } else {
      text = field->m_valueString.isEmpty() ? field->m_value.formattedText() : field->m_valueString;
      // A value without its text is written by the field's format, at the drawing's precision
      // when the format gives none.
      if (text.isEmpty())
        text = field->m_value.format(self->formatWithDefaultPrecision(), 0, self->hostDatabase());
      if (text.isEmpty()) text = OdString(u"----");
    }
  } else if (flags & 0x08) {
    text = marker(u"_FldId", self->selfId().handle());
  } else {
    if (flags & 0x40) {
      text.replace(OdString(u"\\") + field->m_evaluatorId + OdString(u" "), OdString());
      const int format = text.find(OdString(u" \\f "));
      if (format >= 0) text = text.left(format);
      text.trim();
    }
    for (OdUInt32 i = 0; i < field->m_objectIds.size(); ++i) {
      const OdUInt64 handle = field->m_objectIds[i].handle();
      const OdString byId = (flags & 0x801) ? marker(u"_ObjId", handle) : fieldDecimal(handle);
      text.replace(marker(u"_ObjIdx", i), byId);
    }
    expandChildFields(self, text, childFlags, composing);
  }
  if ((flags & 0x10) && ((flags & 0x02) || !(flags & 0x800))) text = odWrapFieldCode(text);
  composing.pop_back();
  return text;
}
}  // namespace

OdString OdDbField::composeFieldCode(int flags) const {
  std::vector<const OdDbField*> composing;
  return composeCode(this, flags, composing);
}

OdResult OdDbField::assignFieldCode(const OdString& code, int flags) {
  assertWriteEnabled();
  OdDbFieldImpl* field = OdDbFieldImpl::getImpl(this);
  field->m_fieldCode = code;
  if (flags & 0x100) field->m_evaluatorId = OdString(u"_text");
  if (!(flags & 0x80)) field->m_childIds.clear();
  if (!(flags & 0x100) && code.getLength() > 0 && code[0] == u'\\') {
    int start = 0;
    if (field->m_evaluatorId != OdString(u"_text")) {
      const int blank = code.find(u' ');
      if (blank >= 0) {
        OdString id = code.left(blank);
        id.remove(u'\\');
        field->m_evaluatorId = id;
        start = blank;
      }
    }
    const int format = code.find(OdString(u"\\f "), start);
    if (format >= 0) {
      OdString text = code.mid(format + 3);
      if (text.getLength() > 0 && text[0] == u'"') text = text.mid(1);
      if (text.getLength() > 0 && text[text.getLength() - 1] == u'"')
        text = text.left(text.getLength() - 1);
      field->m_formatString = text;
      field->m_value.setFormatString(text);
    }
  }
  auto& data = field->m_data;
  for (size_t i = data.size(); i-- > 0;)
    if (data[i].first != OdString(u"ObjectPropertyId"))
      data.erase(data.begin() + std::ptrdiff_t(i));
  if (flags & 0x100) data.emplace_back(OdString(u"ACFD_FIELDTEXT_CHECKSUM"), OdValue(0.0));
  field->m_fieldState = 4;
  OdDbFieldImpl::compileField(this);
  return eOk;
}
