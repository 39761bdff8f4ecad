#pragma once

#include <string>

// The user's folders as the XDG base directory and user directory conventions name them.
namespace dorvane::platform::xdg {

// HOME, or the password database's entry when HOME is unset or empty; "" when neither is known.
std::string HomeDirectory();

// $XDG_CONFIG_HOME when it is absolute, otherwise HOME/.config; "" without a home.
std::string ConfigHome();

// $XDG_CACHE_HOME when it is absolute, otherwise HOME/.cache; "" without a home.
std::string CacheHome();

// The user's pictures folder: XDG_PICTURES_DIR of ConfigHome()/user-dirs.dirs, else HOME/Pictures.
std::string PicturesDirectory();

// The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file, with "$HOME" expanded;
// "" when the file does not set it.
std::string PicturesDirectoryFromUserDirs(const std::string& text, const std::string& home);

}  // namespace dorvane::platform::xdg
