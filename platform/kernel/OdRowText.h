// A constant table's text held in its row, not pointed at. In a position-independent program a
// row that points at its literal holds an address the loader writes at every start, and a table
// of such rows is a page of relocated data each process copies for itself; rows that hold their
// units are plain constant data, read from the program's file and shared by every process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/kernel/OdKeyHash.h"
#include "platform/kernel/OdTypes.h"

// Up to `Capacity - 1` units and a closing null. Made only by the compiler: a text longer than
// the row's room does not compile. A row made of a null pointer holds an empty text and says it
// has none (`present()`), as the null it replaces did.
template <std::size_t Capacity>
struct OdRowText {
  static_assert(Capacity >= 2 && Capacity < 256, "a row's text keeps its length in one byte");

  OdChar units[Capacity] = {};
  std::uint8_t length = 0;
  bool isPresent = false;

  consteval OdRowText(const OdChar* text)  // NOLINT: rows give their texts as literals
  {
    if (!text) return;
    isPresent = true;
    std::size_t size = std::char_traits<OdChar>::length(text);
    if (size >= Capacity) throw "a row's text is longer than the room its table gives it";
    for (std::size_t i = 0; i < size; ++i) units[i] = text[i];
    length = std::uint8_t(size);
  }

  // The text, or null where the row was given none.
  constexpr const OdChar* c_str() const noexcept { return isPresent ? units : nullptr; }
  constexpr operator const OdChar*() const noexcept {
    return c_str();
  }  // NOLINT: as the pointer it replaces
  constexpr std::u16string_view view() const noexcept { return {units, length}; }
  constexpr bool present() const noexcept { return isPresent; }
};

// A row's name with its length and caseless hash made at compile time, held in the row: the
// members OdLiteralKey has, the text in place of its address. The row lasts as long as the
// process, so the key it gives (`key()`) stands on it. It holds its name rather than being one,
// so that it converts to a key alone, never to the text pointer a row's text gives.
template <std::size_t Capacity>
struct OdRowKey {
  OdRowText<Capacity> name;
  std::size_t hash = 0;

  consteval OdRowKey(const OdChar* text)  // NOLINT: rows give their names as literals
      : name(text), hash(OdKeyHash::caseless(name.view())) {}

  constexpr const OdChar* c_str() const noexcept { return name.c_str(); }
  constexpr std::u16string_view view() const noexcept { return name.view(); }
  constexpr bool present() const noexcept { return name.present(); }
  constexpr OdLiteralKey key() const noexcept { return OdLiteralKey(c_str(), name.length, hash); }
  constexpr operator OdLiteralKey() const noexcept {
    return key();
  }  // NOLINT: where a key is asked for
};
