// The values a material's textures hold: an image file name, a raster image, the colours and
// parameters of the procedural textures, or a variant for a generic one. The texture manager
// compares textures only through `isEqualTo`; the generators give them their effect.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "gi/raster/OdGiRasterImage.h"
#include "gi/OdGiVariant.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdString.h"

class OdGiMaterialTexture : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMaterialTexture);
  // Same class and equal values.
  using OdRxObject::isEqualTo;
  virtual bool isEqualTo(const OdGiMaterialTexture* other) const = 0;
};
using OdGiMaterialTexturePtr = OdSmartPtr<OdGiMaterialTexture>;

class OdGiImageTexture : public OdGiMaterialTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageTexture);
};

class OdGiProceduralTexture : public OdGiMaterialTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiProceduralTexture);
  enum Kind { kWood = 0, kMarble = 1, kGeneric = 2 };
  virtual int proceduralKind() const = 0;
};

// First and second colour of wood and marble; the generator reads only the colour.
struct OdGiMaterialColorRecord {
  OdInt32 source = 0;
  double factor = 1.0;
  OdCmEntityColor color{OdCmEntityColor::kByColor};
  bool operator==(const OdGiMaterialColorRecord& o) const {
    return source == o.source && factor == o.factor && color.color() == o.color.color();
  }
};

class OdGiImageFileTexture : public OdGiImageTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiImageFileTexture);
  void setSourceFileName(const OdString& name) { m_fileName = name; }
  OdString sourceFileName() const { return m_fileName; }
  bool isEqualTo(const OdGiMaterialTexture* other) const override;
  void copyFrom(const OdRxObject* source) override;

 private:
  OdString m_fileName;
};

class OdGiRasterImageTexture : public OdGiImageTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiRasterImageTexture);
  void setRasterImage(const OdGiRasterImage* image) { m_image = image; }
  const OdGiRasterImage* rasterImage() const { return m_image.get(); }
  // Equal only when both hold the very same image object.
  bool isEqualTo(const OdGiMaterialTexture* other) const override;
  void copyFrom(const OdRxObject* source) override;

 private:
  OdGiRasterImagePtr m_image;
};

// The colours and parameters wood and marble share.
class OdGiTwoColorTexture : public OdGiProceduralTexture {
 public:
  void setFirstColor(const OdGiMaterialColorRecord& c) { m_first = c; }
  const OdGiMaterialColorRecord& firstColor() const { return m_first; }
  void setSecondColor(const OdGiMaterialColorRecord& c) { m_second = c; }
  const OdGiMaterialColorRecord& secondColor() const { return m_second; }
  void setParameter1(double v) { m_p1 = v; }
  double parameter1() const { return m_p1; }
  void setParameter2(double v) { m_p2 = v; }
  double parameter2() const { return m_p2; }

 protected:
  bool sameValues(const OdGiTwoColorTexture& o) const {
    return m_first == o.m_first && m_second == o.m_second && m_p1 == o.m_p1 && m_p2 == o.m_p2;
  }
  void copyValues(const OdGiTwoColorTexture& o) {
    setFirstColor(o.firstColor()), setSecondColor(o.secondColor());
    setParameter1(o.parameter1()), setParameter2(o.parameter2());
  }

 private:
  OdGiMaterialColorRecord m_first, m_second;
  double m_p1 = 0.0, m_p2 = 0.0;
};

class OdGiWoodTexture : public OdGiTwoColorTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWoodTexture);
  int proceduralKind() const override { return kWood; }
  void setParameter3(double v) { m_p3 = v; }
  double parameter3() const { return m_p3; }
  bool isEqualTo(const OdGiMaterialTexture* other) const override;
  void copyFrom(const OdRxObject* source) override;

 private:
  double m_p3 = 0.0;
};

class OdGiMarbleTexture : public OdGiTwoColorTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiMarbleTexture);
  int proceduralKind() const override { return kMarble; }
  bool isEqualTo(const OdGiMaterialTexture* other) const override;
  void copyFrom(const OdRxObject* source) override;
};

class OdGiGenericTexture : public OdGiProceduralTexture {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGenericTexture);
  int proceduralKind() const override { return kGeneric; }
  // Copies into the variant already held (its other holders see the value), else holds a new
  // copy. No variant drops the held one.
  void setVariantData(const OdGiVariant* variant);
  // A new variant: a copy of the held one, or an undefined one.
  OdGiVariantPtr variantData() const;
  OdGiVariantPtr variantDataReference() const { return m_variant; }
  bool isEqualTo(const OdGiMaterialTexture* other) const override;
  void copyFrom(const OdRxObject* source) override;

 private:
  OdGiVariantPtr m_variant;
};
