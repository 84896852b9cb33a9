/*
 * The Platform used by the running program; it keeps the application title in title_, which starts
 * as InitialApplicationTitle and is what ApplicationTitle returns.
 */
#pragma once
// The real platform: Qt widgets on X11.

#include <string>

#include "platform/platform.h"

class LinuxPlatform : public Platform {
 public:
  void MessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override;
  std::string ApplicationTitle() const override { return title_; }
  void SetApplicationTitle(const std::string& title) override;
  void Terminate() override;

 private:
  std::string title_ = InitialApplicationTitle;
};
