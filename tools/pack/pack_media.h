#pragma once
// Tries each melody and video as the saver will open it, and warns about those that nothing
// installed can play. They are packed all the same: another machine may have the plugin.

#include <string>
#include <vector>

void WarnAboutUnplayableMedia(const std::vector<std::string>& files);
