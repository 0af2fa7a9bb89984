// The control codes of a text turned into what a device-context text draws: "%%c", "%%d" and
// "%%p" into their symbols, "%%nnn" into the character of that code, "\U+xxxx" and
// "\M+nxxxx" (a double-byte character of an Asian code page) into Unicode, and the underline,
// overline and strike-through toggles "%%u", "%%o" and "%%k" into runs of decorations.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// From `position` on (a character index of the translated text) the decorations `flags`: 1
// underline, 2 overline, 4 strike-through.
struct ExGDITextRun {
  int position = 0;
  unsigned flags = 0;
  friend bool operator==(const ExGDITextRun&, const ExGDITextRun&) = default;
};

struct ExGDITranslatedText {
  std::u16string text;
  // Starts at (0, 0) and ends with flags 0 at the end of the text.
  std::vector<ExGDITextRun> runs;
};

// Scans left to right, going on after each replacement with the character that follows it.
// `fontHas` answers whether the style's font has a character (for "%%c": U+2205, else U+00D8).
// False only for a "\M+" sequence whose code the code page does not define.
bool exgdiTranslateControlCodes(std::u16string_view text,
                                const std::function<bool(char16_t)>& fontHas,
                                ExGDITranslatedText& out);
