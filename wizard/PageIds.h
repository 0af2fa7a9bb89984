// The keys of the wizard's pages (a page may name another's key as its Back or Next target) and
// the picture of their header band.
#pragma once

#include <QString>

namespace page_id {
inline constexpr int kInputFile = 136;
inline constexpr int kInputArea = 137;
inline constexpr int kOutputFormat = 138;
inline constexpr int kPenSetting = 139;
inline constexpr int kOutputFileName = 140;
inline constexpr int kFontSetting = 141;
inline constexpr int kWelcome = 142;
inline constexpr int kFinish = 143;
}  // namespace page_id

inline QString headerPicture() { return QStringLiteral(":/wizard/header.png"); }
