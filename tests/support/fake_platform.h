#pragma once
// A platform that records every call in order, for tests.

#include <string>
#include <vector>

#include "platform/platform.h"

struct RecordedMessageBox {
  std::string Text;
  std::string Caption;
  MessageBoxIcon Icon;
};

class FakePlatform : public Platform {
 public:
  void MessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) override {
    MessageBoxes.push_back({text, caption, icon});
    Calls.push_back("MessageBox");
  }
  std::string ApplicationTitle() const override { return Title; }
  void SetApplicationTitle(const std::string& title) override {
    Title = title;
    Calls.push_back("SetApplicationTitle " + title);
  }
  void Terminate() override {
    ++TerminateRequests;
    Calls.push_back("Terminate");
  }

  std::string Title = InitialApplicationTitle;
  std::vector<RecordedMessageBox> MessageBoxes;
  int TerminateRequests = 0;
  std::vector<std::string> Calls;
};
