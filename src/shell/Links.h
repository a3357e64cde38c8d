#pragma once

// Every outside address the program opens or reads, in one place.
namespace Links {
// The maker's site, as the menu names it, and its pages.
inline constexpr const char* makerSiteName = "venhollis.com";
inline constexpr const char* makerAboutPage = "https://venhollis.com/about";
inline constexpr const char* makerSocialProfile = "https://x.com/Venhollis";
// The version manifest read by "Check for Updates...".
inline constexpr const char* updateManifest = "https://venhollis.com/tobrenvalt/latest.json";
}  // namespace Links
