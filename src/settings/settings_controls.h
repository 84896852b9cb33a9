#pragma once
// The configuration controls as the settings see them: each kind keeps the value rules of its
// control (a spin edit and a track bar clamp, a drop-down list selects nothing for an index it
// has no item for, a check list refuses an index it has no item for). The configuration panel
// binds its real controls to these interfaces; the plain models serve every other run mode and
// the tests.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// The check list's error for an item it does not have.
class ListIndexError : public std::out_of_range {
 public:
  explicit ListIndexError(int index);
};

class SpinEditControl {
 public:
  virtual ~SpinEditControl() = default;
  virtual std::int32_t Value() const = 0;
  virtual void SetValue(std::int32_t value) = 0;  // clamped to the control's range
};

class ComboBoxControl {
 public:
  virtual ~ComboBoxControl() = default;
  virtual std::int32_t ItemIndex() const = 0;         // −1 when no item is selected
  virtual void SetItemIndex(std::int32_t index) = 0;  // an index with no item selects none
};

class CheckBoxControl {
 public:
  virtual ~CheckBoxControl() = default;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
};

class TrackBarControl {
 public:
  virtual ~TrackBarControl() = default;
  virtual std::int32_t Position() const = 0;
  virtual void SetPosition(std::int32_t position) = 0;  // clamped to the control's range
};

class CheckListControl {
 public:
  virtual ~CheckListControl() = default;
  virtual int Count() const = 0;
  virtual bool Checked(int index) const = 0;             // ListIndexError outside 0..Count−1
  virtual void SetChecked(int index, bool checked) = 0;  // ListIndexError outside 0..Count−1
};

// The nine controls that show the settings.
struct SettingsControls {
  SpinEditControl& edSeconds;
  ComboBoxControl& cbxImageOrder;
  CheckBoxControl& cbDesktop;
  ComboBoxControl& cbxDisplayMode;
  TrackBarControl& tbEffectSpeed;
  CheckListControl& lbEffects;
  CheckBoxControl& cbLoop;
  CheckBoxControl& cbShuffle;
  CheckBoxControl& cbMute;
};

// Plain models with the controls' rules.
class SpinEditModel final : public SpinEditControl {
 public:
  SpinEditModel(std::int32_t minimum, std::int32_t maximum)
      : min_(minimum), max_(maximum), value_(minimum) {}
  std::int32_t Value() const override { return value_; }
  void SetValue(std::int32_t value) override;

 private:
  std::int32_t min_, max_, value_;
};

class ComboBoxModel final : public ComboBoxControl {
 public:
  explicit ComboBoxModel(std::vector<std::string> items) : items_(std::move(items)) {}
  std::int32_t ItemIndex() const override { return index_; }
  void SetItemIndex(std::int32_t index) override;
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::vector<std::string> items_;
  std::int32_t index_ = -1;
};

class CheckBoxModel final : public CheckBoxControl {
 public:
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }

 private:
  bool checked_ = false;
};

class TrackBarModel final : public TrackBarControl {
 public:
  TrackBarModel(std::int32_t minimum, std::int32_t maximum)
      : min_(minimum), max_(maximum), position_(minimum) {}
  std::int32_t Position() const override { return position_; }
  void SetPosition(std::int32_t position) override;

 private:
  std::int32_t min_, max_, position_;
};

class CheckListModel final : public CheckListControl {
 public:
  explicit CheckListModel(int count) : checked_(static_cast<std::size_t>(count), false) {}
  int Count() const override { return static_cast<int>(checked_.size()); }
  bool Checked(int index) const override;
  void SetChecked(int index, bool checked) override;

 private:
  std::vector<bool> checked_;
};

// The nine controls as plain models, with the ranges and items of the configuration panel.
class SettingsControlsModel {
 public:
  SettingsControlsModel();
  SettingsControls Controls();

  SpinEditModel edSeconds{1, 60};
  ComboBoxModel cbxImageOrder;
  CheckBoxModel cbDesktop;
  ComboBoxModel cbxDisplayMode;
  TrackBarModel tbEffectSpeed{1, 10};
  CheckListModel lbEffects;
  CheckBoxModel cbLoop, cbShuffle, cbMute;
};

// The items of the two drop-down lists.
extern const std::vector<std::string> ImageOrderItems;
extern const std::vector<std::string> DisplayModeItems;
