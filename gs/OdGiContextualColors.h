// The colours a drawing context keeps per view that depend on the kind of view being drawn
// (model, paper, shaded ...). The graphics system asks the view's object to take a kind; the
// object then resets its colours to that kind's defaults. Objects are made through the class
// registered as "OdGiContextualColorsImpl"; without it views keep no contextual colours.
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiContextualColors : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContextualColors);
  // The kind of view the colours are set for (-1 before the first).
  virtual int contextKind() const = 0;
  virtual void setContextKind(int kind) = 0;
  // Sets the colours of the current kind.
  virtual void resetToDefaults() = 0;

  // Fifteen colours (0-14) and three byte values (0-2). Objects that keep none raise "Not
  // applicable" rather than answer a made-up colour.
  virtual OdCmEntityColor colorAt(int index) const;
  virtual OdUInt8 valueAt(int index) const;
  // Sets or clears the mask's bits; testFlags answers whether any of them is set.
  virtual void setFlags(OdUInt32 mask, bool on);
  virtual bool testFlags(OdUInt32 mask) const;
};
using OdGiContextualColorsPtr = OdSmartPtr<OdGiContextualColors>;

// The name of the class whose pseudo-constructor makes the stored contextual colours.
inline constexpr const OdChar* kOdGiContextualColorsImplClassName = u"OdGiContextualColorsImpl";

// The stored colours: unset (by layer, the colour word has no "nothing") and kind -1 until a
// kind is set and the defaults are taken.
class OdGiContextualColorsImpl : public OdGiContextualColors {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContextualColorsImpl);
  int contextKind() const override { return m_kind; }
  void setContextKind(int kind) override { m_kind = kind; }
  // Kinds 0 to 4 have defaults; any other kind changes nothing. Flags are not touched.
  void resetToDefaults() override;
  // "Invalid index" outside 0-14 / 0-2.
  OdCmEntityColor colorAt(int index) const override;
  OdUInt8 valueAt(int index) const override;
  void setColorAt(int index, const OdCmEntityColor& color);
  void setValueAt(int index, OdUInt8 value);
  // A Windows RGB value: red in the low byte.
  void setRgbAt(int index, OdUInt32 rgb);
  void setFlags(OdUInt32 mask, bool on) override {
    m_flags = on ? (m_flags | mask) : (m_flags & ~mask);
  }
  bool testFlags(OdUInt32 mask) const override { return (m_flags & mask) != 0; }
  // Colours and values of any contextual colours (kind and flags stay); "Not applicable" else.
  void copyFrom(const OdRxObject* source) override;

 private:
  OdCmEntityColor m_colors[15] = {};
  OdUInt8 m_values[3] = {};
  OdUInt32 m_flags = 0;
  int m_kind = -1;
};

// Forwards every question to another contextual colours object; "Null object pointer" without one.
class OdGiContextualColorsRedir : public OdGiContextualColors {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContextualColorsRedir);
  void setRedirection(OdGiContextualColors* target) { m_target = target; }
  OdGiContextualColors* redirection() const { return m_target.get(); }
  int contextKind() const override { return target().contextKind(); }
  void setContextKind(int kind) override { target().setContextKind(kind); }
  void resetToDefaults() override { target().resetToDefaults(); }
  OdCmEntityColor colorAt(int index) const override { return target().colorAt(index); }
  OdUInt8 valueAt(int index) const override { return target().valueAt(index); }
  void setFlags(OdUInt32 mask, bool on) override { target().setFlags(mask, on); }
  bool testFlags(OdUInt32 mask) const override { return target().testFlags(mask); }

 private:
  OdGiContextualColors& target() const;
  OdSmartPtr<OdGiContextualColors> m_target;
};
