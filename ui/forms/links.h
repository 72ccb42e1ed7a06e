#pragma once

// The program's four web addresses, fixed at build time. The main window's two links point at
// the game's community forum, the About window's two at the author's video channel and social
// page. Each is opened in the user's default browser without waiting for it.

namespace mekanor::links {

// Main window, Label2 ">>>ZORTAN<<<": the author's profile on the game's community forum
// ("/vornhold/ru/profile/" + the percent-encoded forum user name).
inline constexpr char kForumProfile[] = "https://forum.vornhold.net/vornhold/ru/profile/ZORTAN";

// Main window, Label4: the Russian section of the forum; the label shows this very text.
inline constexpr char kForumRussian[] = "https://forum.vornhold.net/vornhold/ru/";

// About window, Label5 "Я на Yutube": the author's channel ("/user/" + channel name).
inline constexpr char kVideoChannel[] = "https://www.youtube.com/user/zortanvornhold";

// About window, Label6 "Я в VKонтакте": the author's page ("/" + page name).
inline constexpr char kSocialPage[] = "https://vk.com/zortanvornhold";

}  // namespace mekanor::links
