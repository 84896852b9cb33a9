#pragma once
// The two words a person may give the program instead of a run mode. No screen-saver host
// sends either, so they are answered on standard output before any window exists (and without
// a display).

#include <optional>
#include <string>
#include <vector>

// The text that `--help` or `--version` as the first argument asks for, or nothing when the
// command line is a run mode's.
std::optional<std::string> ProgramInfoRequest(const std::vector<std::string>& arguments);
