// Who the app is, written once: its name in the window's title bar, the names of
// its folders, and the store page it links to.
#pragma once

namespace pf::identity {

inline constexpr const char* kTitle = "Phone Fixer";  // also the data and the pictures folders' name
inline constexpr const char* kVersion = PF_VERSION;         // the project's version in CMakeLists.txt
inline constexpr const char* kEarlierDataFolder = "PhoneFixer/phonefixer";  // the data folder before 0.1.0
inline constexpr const char* kFolder = "phonefixer";                        // settings and cache folders
inline constexpr const char* kStoreHost = "play.google.com";
inline constexpr const char* kApplicationId = "com.phonefixer.kids";
inline constexpr const char* kDeveloperName = "Phone Fixer Studio";

}  // namespace pf::identity
