// The view property objects: what a view keeps of the database objects its viewport refers to
// (the viewport itself, its background, visual style, render environment and render settings).
// Each captures the object's values through the object's apply-traits operation, recaptures them
// only when the object changed, and has a display step run by the vectorizer. A word of kind bits
// drives both steps: an object works only when its own bit is in the word.
#pragma once

#include <functional>
#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiDrawable.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

class OdGiContext;
class OdGiRasterImage;
class OdGsBaseVectorizer;
class OdGsViewImpl;

// A device that can draw backgrounds itself receives them here instead of as geometry.
class OdGsPropertiesDirectRenderOutput {
 public:
  enum DirectOutputFlags : OdUInt32 {
    kPolygonOut = 0x20,
    kGradientPolygonOut = 0x40,
    kRasterImageOut = 0x80,
  };
  virtual ~OdGsPropertiesDirectRenderOutput() = default;
  virtual void polygonOut(int count, const OdGePoint3d* points, const OdCmEntityColor& color) = 0;
  // One colour per vertex.
  virtual void gradientPolygonOut(int count, const OdGePoint3d* points,
                                  const OdCmEntityColor* colors) = 0;
  // Four corners; `textureExtents` tells how often the image repeats along each side.
  virtual void rasterImageOut(const OdGePoint3d* corners, const OdGiRasterImage* image,
                              const OdGePoint2d& textureExtents) = 0;
  virtual OdUInt32 directOutputFlags() const = 0;
};

class OdGsProperties : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGsProperties);
  enum PropertiesType : OdUInt32 {
    kViewport = 1,
    kBackground = 2,
    kVisualStyle = 4,
    kRenderEnvironment = 8,
    kRenderSettings = 16,
  };
  // Opens the object of a database id; stands in for the view's drawing context.
  using OpenCallback = std::function<OdGiDrawablePtr(OdDbStub*)>;

  virtual PropertiesType propertyType() const = 0;
  // The object of that kind in this set (a reference added), or null.
  virtual OdSmartPtr<OdGsProperties> propertiesForType(OdUInt32 /*type*/) const {
    return OdSmartPtr<OdGsProperties>();
  }
  virtual void update(const OdGiDrawable* drawable, OdGsViewImpl* view, OdUInt32 flags) = 0;
  virtual void display(OdGsBaseVectorizer& vectorizer, OdGsPropertiesDirectRenderOutput* output,
                       OdUInt32 flags) = 0;

  // A database drawable is kept by its id and opened again when needed; another one is held.
  // Null forgets the drawable, the context and the open callback (the kind stays).
  void setUnderlyingDrawable(const OdGiDrawable* drawable, OdGiContext* context);
  bool isOtherDrawable(const OdGiDrawable* drawable) const { return drawable != m_passed; }
  bool hasUnderlyingDrawable() const {
    return m_passed && (m_persistentId || !m_transient.isNull());
  }
  OdGiDrawablePtr openUnderlyingDrawable() const;
  OdDbStub* persistentUnderlyingId() const { return m_persistent ? m_persistentId : nullptr; }
  int underlyingKind() const { return m_kind; }
  void setOpenCallback(OpenCallback callback) { m_openCallback = std::move(callback); }
  const OpenCallback& openCallback() const { return m_openCallback; }
  OdGiContext* underlyingContext() const { return m_context; }

 protected:
  // The drawing context a view opens objects through; none without a view.
  static OdGiContext* contextOf(const OdGsViewImpl* view);
  // Through the open callback when one is set, else through the context; null for a null id.
  static OdGiDrawablePtr openObject(OdDbStub* id, const OpenCallback& callback,
                                    OdGiContext* context);

 private:
  OdDbStub* m_persistentId = nullptr;
  OdGiDrawablePtr m_transient;
  // Only to recognise the same drawable again; never dereferenced.
  const OdGiDrawable* m_passed = nullptr;
  OdGiContext* m_context = nullptr;
  OpenCallback m_openCallback;
  bool m_persistent = false;
  int m_kind = -1;
};
using OdGsPropertiesPtr = OdSmartPtr<OdGsProperties>;

// A traits object that only watches: a drawable applying its traits to it sets bit i of
// `result` when it asks for the i-th listed class, and is answered as by plain drawable traits.
class OdGsCheckDrawableTraits : public OdGiDrawableTraits {
 public:
  explicit OdGsCheckDrawableTraits(std::vector<const OdRxClass*> watched)
      : m_watched(std::move(watched)) {}
  OdRxObject* queryX(const OdRxClass* cls) const override;
  OdUInt32 result() const { return m_result; }

 private:
  std::vector<const OdRxClass*> m_watched;
  mutable OdUInt32 m_result = 0;
};

// An object made through the class `cls` and seen as a `T`: 255 "Not initialized yet" while the
// class is not registered, OdError_NotThatKindOfClass when it makes something else.
template <class T>
OdSmartPtr<T> odgsCreateThrough(const OdRxClass* cls) {
  if (!cls) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = cls->create();
  OdSmartPtr<T> typed = T::cast(made.get());
  if (typed.isNull()) throw OdError_NotThatKindOfClass();
  return typed;
}

// A view property object, a drawer or a traits sink of class `T`, made through its class.
template <class T>
OdSmartPtr<T> odgsCreateProperties() {
  return odgsCreateThrough<T>(T::desc());
}
template <class T>
OdSmartPtr<T> odgsCreateTraitsSink() {
  return odgsCreateThrough<T>(T::desc());
}
