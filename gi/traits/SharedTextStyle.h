// A text style held by reference and copied on change: the fragments that parsing cuts from
// one formatting all share its style, so copying a fragment copies one reference instead of a
// style's names and fonts (each with its reference count), and a format code that changes the
// style copies it once. A handle that was never given a style reads as the default style.
#pragma once

#include <atomic>
#include <memory>
#include "gi/traits/OdGiTextStyle.h"

class SharedTextStyle {
 public:
  SharedTextStyle() = default;
  // Implicit: a fragment's style is set from a plain style as it was before it was shared.
  SharedTextStyle(const OdGiTextStyle& style) : m_style(std::make_shared<OdGiTextStyle>(style)) {}
  SharedTextStyle& operator=(const OdGiTextStyle& style) {
    if (soleOwner())
      *m_style = style;
    else
      m_style = std::make_shared<OdGiTextStyle>(style);
    return *this;
  }

  const OdGiTextStyle& get() const { return m_style ? *m_style : defaultStyle(); }
  const OdGiTextStyle& operator*() const { return get(); }
  const OdGiTextStyle* operator->() const { return &get(); }
  operator const OdGiTextStyle&() const { return get(); }

  // The style to change: this handle's own, copied first while another handle shares it.
  OdGiTextStyle& edit() {
    if (!m_style)
      m_style = std::make_shared<OdGiTextStyle>();
    else if (!soleOwner())
      m_style = std::make_shared<OdGiTextStyle>(*m_style);
    return *m_style;
  }

  // True when both read the one style object: then they are the same style, whatever it holds.
  bool sharesWith(const SharedTextStyle& other) const { return m_style == other.m_style; }

 private:
  // The count is read without ordering: a handle on another thread may have let go just
  // before, and what it read of the style must come before this one writes it.
  bool soleOwner() const {
    if (!m_style || m_style.use_count() != 1) return false;
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
  }
  static const OdGiTextStyle& defaultStyle() {
    static const OdGiTextStyle style;
    return style;
  }

  std::shared_ptr<OdGiTextStyle> m_style;
};
