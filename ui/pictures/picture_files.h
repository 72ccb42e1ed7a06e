#pragma once
// The file names of the pictures the windows show, as their descriptions name them. Each
// toolkit finds a picture by its file name among its own compiled-in pictures.

namespace mekanor::pictures::files {

inline constexpr char kGeneral[] = "general.png";
inline constexpr char kGovernor[] = "governor.png";
inline constexpr char kCalculator[] = "calculator.png";
inline constexpr char kMusicOn[] = "music_on.png";
inline constexpr char kMusicOff[] = "music_off.png";
inline constexpr char kSettings[] = "settings.png";
inline constexpr char kInformation[] = "information.png";
inline constexpr char kDonateBadge[] = "donate_badge.png";
inline constexpr char kDonatePanel[] = "donate_panel.jpg";

}  // namespace mekanor::pictures::files
