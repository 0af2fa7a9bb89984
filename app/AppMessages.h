// Texts of the application's string table, by their numbers.
#pragma once

namespace kx::msg {

// Holds the fixed wording for a conversion's progress, failures and outcome as inline constants,
// so several source files can include them and share one definition each. The number at the end of
// a line is only a comment: code reaches a text by its constant, never by number.
inline constexpr const char* kConverting = "Converting";                   // 106
inline constexpr const char* kPleaseWait = "please wait";                  // 107
inline constexpr const char* kGetFolderFailed = "Get The folder failed!";  // 108
inline constexpr const char* kNoFilesToConvert = "No files to convert!";   // 109
inline constexpr const char* kConvertFile = "Convert file";                // 138
inline constexpr const char* kFailed = "failed!";                          // 139
inline constexpr const char* kConversionDone = "Conversion done";
inline constexpr const char* kConversionStopped = "Conversion stopped";
inline constexpr const char* kPictureEmpty =
    "picture is empty: nothing of the layout could be drawn";
// Differs from kPictureEmpty, whose wording speaks of a picture: this one says that none was
// written.
inline constexpr const char* kNoLayoutToDraw = "no picture written: no layout has anything to draw";
inline constexpr const char* kNotDrawn = "not drawn";
inline constexpr const char* kRecovered = "recovered";
inline constexpr const char* kFontsSubstituted = "fonts substituted";

}  // namespace kx::msg
