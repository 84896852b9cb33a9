#pragma once
// Runs the built programs (slidesaver-pack above all) and reads back what they wrote.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "os/file.h"
#include "showdata/show_reader.h"
#include "support/show_fixture.h"

extern char** environ;

inline const std::string PackCommand = SLIDESAVER_BINARY_DIR "/bin/slidesaver-pack";
inline const std::string SaverProgram = SLIDESAVER_BINARY_DIR "/bin/slidesaver";

struct CommandResult {
  int Status = -1;  // the exit status; 128 + signal when killed
  std::string Out;
  std::string Err;
};

// Runs `program` with `args`; its output goes through files in `scratch`.
inline CommandResult RunProgram(const ScratchFolder& scratch, const std::string& program,
                                const std::vector<std::string>& args) {
  const std::string outPath = scratch.File(".stdout"), errPath = scratch.File(".stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot run " + program);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  CommandResult result;
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.Out = ReadWholeFile(outPath);
  result.Err = ReadWholeFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

// Runs slidesaver-pack with `args`.
inline CommandResult RunPack(const ScratchFolder& scratch, const std::vector<std::string>& args) {
  return RunProgram(scratch, PackCommand, args);
}

// The show a program file carries, through the program's own reader.
inline ShowPackage ReadShow(const std::string& path) {
  const File file = File::OpenRead(path);
  ShowPackage package;
  ReadPackage(file, /*settingsOnly=*/false, package, {});
  return package;
}

// The names in a folder, for checking that nothing was left behind.
inline std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The files that stderr warns cannot be played, in order; any other line is returned as is.
inline std::vector<std::string> MediaWarnings(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::string prefix = "slidesaver-pack: warning: ";
  while (start < err.size()) {
    std::size_t end = err.find('\n', start);
    if (end == std::string::npos) end = err.size();
    std::string line = err.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0 && line.find("packed all the same") != std::string::npos)
      line = line.substr(prefix.size(), line.find(": ", prefix.size()) - prefix.size());
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A scratch folder to write the inputs into, and slidesaver-pack run over it.
class PackFolderTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    WriteWholeFile(dir.File(name), bytes);
    return dir.File(name);
  }
  CommandResult Pack(const std::vector<std::string>& args) { return RunPack(dir, args); }
  std::string Out() const { return dir.File("out"); }

  ScratchFolder dir;
};
