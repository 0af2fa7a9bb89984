// The text a multiline text shows when a field makes it: the field's stored value, composed
// afresh at every layout, so that a drawing saved with stale contents shows its fields' values.
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"

OdString OdDbMTextImpl::shownContents(const OdDbObject* self, bool& fromField) const {
  fromField = false;
  if (!self || !self->ownsFieldDictionary()) return m_contents;
  const OdDbFieldPtr field = OdDbField::cast(self->openFieldByName(u"TEXT").get());
  // Only a text made of child fields has a value to show; any other keeps the contents.
  if (field.isNull() || !field->isTextFieldWithChildren()) return m_contents;
  fromField = true;
  // Each child's value between "%<" and ">%", as the layout reads field text.
  return field->composeFieldCode(0x12);
}
