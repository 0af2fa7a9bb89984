// OdDbAttributeDefinition: the definition of an attribute in a block: its tag, prompt, default
// value (the text string) and mode flags. In model or paper space it shows its tag; inside a
// block only a constant one is drawn, as its value.
#pragma once

#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbText.h"

class OdDbAttributeDefinitionImpl : public OdDbAttributeImpl {
 public:
  // The tag where the definition is shown as one (outside any database, or in model or paper
  // space), else its default value.
  OdString displayString(const OdDbObject* self) const override;

  OdString m_prompt;
  OdUInt32 m_furtherWord = 0;
  OdUInt8 m_definitionFlag = 1;
  OdUInt8 m_definitionVersion = 0;
};

class OdDbAttributeDefinition : public OdDbText {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAttributeDefinition);

  OdString fetchTag() const;
  void storeTag(const OdString& tag);
  OdString fetchPrompt() const;
  void storePrompt(const OdString& prompt);
  bool fetchInvisible() const;
  void storeInvisible(bool on);
  bool fetchConstant() const;
  void storeConstant(bool on);
  bool isPositionLocked() const;
  OdInt16 fetchFieldLength() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  void closeHook() override;

 protected:
  explicit OdDbAttributeDefinition(OdDbObjectImpl* impl) : OdDbText(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbAttributeDefinitionImpl* definitionImpl() const {
    return static_cast<OdDbAttributeDefinitionImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;

// Whether a definition is drawn, and with which text: true to draw its tag; false otherwise,
// with `drawValue` telling whether its value is drawn.
bool odAttributeDefinitionDrawDecision(const OdDbAttributeDefinition* definition, OdDbDatabase* db,
                                       const OdGiCommonDraw* draw, bool& drawValue);
