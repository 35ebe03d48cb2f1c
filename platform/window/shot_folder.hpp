#pragma once
// Where the window's screenshots (F12) go: the user's pictures folder, each
// under a name of its own so that none is written over.

#include <functional>
#include <string>

namespace sc {

using EnvLookup = std::function<const char*(const char*)>;

// The pictures folder of the desktop's user folders (XDG_PICTURES_DIR in
// user-dirs.dirs), else ~/Pictures when it exists, else the home folder,
// else the current folder.
std::string pictures_folder(const EnvLookup& env);

// A file in `folder` that does not exist yet: sitecrew-STAMP.png, then
// sitecrew-STAMP-2.png and so on.
std::string new_shot_path(const std::string& folder, const std::string& stamp);

}  // namespace sc
