/*
 * Test doubles for the saver form and its panels. Each one appends a text line to a log vector it
 * holds by reference. That vector may also be a FakePlatform's log, so calls on both show up in
 * one order. Public fields set by the test decide what the getters report: PanelList, State,
 * FormWidth and Visible. SetBounds and SetSize also change the width that Width reports
 * afterwards.
 */
#pragma once
// A form that records what is done to it, into a log it may share with a FakePlatform.

#include <string>
#include <vector>

#include "saver/saver_form.h"

// Each log line starts with the panel's name. The width and height are fixed when the panel is
// built.
class FakePanel : public FormPanel {
 public:
  // The log is held by reference, so it must outlive the panel.
  FakePanel(std::string name, std::int32_t w, std::int32_t h, std::vector<std::string>& log)
      : name_(std::move(name)), w_(w), h_(h), log_(log) {}
  std::string Name() const override { return name_; }
  // The comma operator sets Visible first, then logs.
  void Show() override { Visible = true, log_.push_back(name_ + ".Show"); }
  void Hide() override { Visible = false, log_.push_back(name_ + ".Hide"); }
  void Move(std::int32_t l, std::int32_t t) override {
    log_.push_back(name_ + ".Move " + std::to_string(l) + " " + std::to_string(t));
  }
  void BringToFront() override { log_.push_back(name_ + ".BringToFront"); }
  std::int32_t Width() const override { return w_; }
  std::int32_t Height() const override { return h_; }
  bool Visible = true;

 private:
  std::string name_;
  std::int32_t w_, h_;
  std::vector<std::string>& log_;
};

class FakeForm : public SaverForm {
 public:
  explicit FakeForm(std::vector<std::string>& log) : log_(log) {}
  std::vector<FormPanel*> Panels() override { return PanelList; }
  // Logs the call, then returns the fixed id 77.
  WindowId Handle() override { return log_.push_back("Handle"), 77; }
  WindowState GetWindowState() const override { return State; }
  void SetWindowState(WindowState s) override {
    State = s;
    // Any state other than Normal or Minimized is logged as "maximized".
    log_.push_back(std::string("WindowState ") + (s == WindowState::Normal      ? "normal"
                                                  : s == WindowState::Minimized ? "minimized"
                                                                                : "maximized"));
  }
  void SetBorderStyle(FormBorderStyle s) override {
    // Any style other than None is logged as "dialog", just as any placement other than Designed
    // is logged as "centre".
    log_.push_back(std::string("Border ") + (s == FormBorderStyle::None ? "none" : "dialog"));
  }
  void SetStayOnTop() override { log_.push_back("StayOnTop"); }
  void SetPlacement(FormPlacement p) override {
    log_.push_back(std::string("Placement ") +
                   (p == FormPlacement::Designed ? "designed" : "centre"));
  }
  // FormWidth starts at 587. SetBounds and SetSize change it, but SetClientSize and ScaleBy do
  // not.
  std::int32_t Width() const override { return FormWidth; }
  void SetLeft(std::int32_t l) override { log_.push_back("Left " + std::to_string(l)); }
  void SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override {
    FormWidth = w;
    log_.push_back("Bounds " + std::to_string(l) + " " + std::to_string(t) + " " +
                   std::to_string(w) + " " + std::to_string(h));
  }
  void SetSize(std::int32_t w, std::int32_t h) override {
    FormWidth = w;
    log_.push_back("Size " + std::to_string(w) + " " + std::to_string(h));
  }
  void SetClientSize(std::int32_t w, std::int32_t h) override {
    log_.push_back("ClientSize " + std::to_string(w) + " " + std::to_string(h));
  }
  void ScaleBy(std::int32_t m, std::int32_t d) override {
    log_.push_back("ScaleBy " + std::to_string(m) + " " + std::to_string(d));
  }
  bool EmbedInto(WindowId parent) override {
    log_.push_back("EmbedInto " + std::to_string(parent));
    // Embedding always reports success.
    return true;
  }

  // Non-owning pointers that the test fills in. Panels returns a copy of the list.
  std::vector<FormPanel*> PanelList;
  WindowState State = WindowState::Normal;
  std::int32_t FormWidth = 587;

 private:
  std::vector<std::string>& log_;
};
