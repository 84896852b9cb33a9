#pragma once
// The configuration panel's real controls behind the settings' control interfaces. Each adapter
// keeps the rules of its plain model: a spin edit and a track bar clamp to their range, a
// drop-down list selects nothing for an index it has no item for, and a check list refuses an
// index it has no item for with ListIndexError.

#include <QStringList>
#include <cstdint>

#include "settings/settings_controls.h"

class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QWidget;

class QtSpinEdit final : public SpinEditControl {
 public:
  explicit QtSpinEdit(QSpinBox& control) : control_(control) {}
  std::int32_t Value() const override;
  void SetValue(std::int32_t value) override;

 private:
  QSpinBox& control_;
};

class QtComboBox final : public ComboBoxControl {
 public:
  explicit QtComboBox(QComboBox& control) : control_(control) {}
  std::int32_t ItemIndex() const override;
  void SetItemIndex(std::int32_t index) override;

 private:
  QComboBox& control_;
};

class QtCheckBox final : public CheckBoxControl {
 public:
  explicit QtCheckBox(QCheckBox& control) : control_(control) {}
  bool Checked() const override;
  void SetChecked(bool checked) override;

 private:
  QCheckBox& control_;
};

class QtTrackBar final : public TrackBarControl {
 public:
  explicit QtTrackBar(QAbstractSlider& control) : control_(control) {}
  std::int32_t Position() const override;
  void SetPosition(std::int32_t position) override;

 private:
  QAbstractSlider& control_;
};

// A list whose rows each carry a check box and a name.
class QtCheckList final : public CheckListControl {
 public:
  explicit QtCheckList(QListWidget& control) : control_(control) {}
  // Replaces the items by unchecked, checkable rows with these names.
  void SetItems(const QStringList& names);

  int Count() const override;
  bool Checked(int index) const override;
  void SetChecked(int index, bool checked) override;
  // The selected row (which need not be checked), or −1 when none is.
  int SelectedIndex() const;

 private:
  void CheckIndex(int index) const;

  QListWidget& control_;
};

// The nine settings controls of the panel CfgBox, found by name among its children. Building it
// also finishes the panel's design where the stored design cannot: the page control gets tabs
// of 70 x 20 pixels that light up under the mouse, the effect list gets its 102 effect names in
// rows of 16 pixels, the panel gets the system's own face colour back (the window around it is
// black) and the font stand-ins (window_designs.h), labels size themselves to their captions, and a
// check box whose caption needs more room in a stand-in font is widened (never moved). Build it
// right after the window's design.
class CfgBoxControls {
 public:
  // Throws std::logic_error when the panel lacks one of the controls.
  explicit CfgBoxControls(QWidget& cfgBox);
  CfgBoxControls(const CfgBoxControls&) = delete;
  CfgBoxControls& operator=(const CfgBoxControls&) = delete;

  SettingsControls Controls();

  QtSpinEdit edSeconds;
  QtComboBox cbxImageOrder;
  QtCheckBox cbDesktop;
  QtComboBox cbxDisplayMode;
  QtTrackBar tbEffectSpeed;
  QtCheckList lbEffects;
  QtCheckBox cbLoop;
  QtCheckBox cbShuffle;
  QtCheckBox cbMute;
};

// The height of a row of the effect list, and the size of the page control's tabs.
inline constexpr int EffectRowHeight = 16;
inline constexpr int PageTabWidth = 70;
inline constexpr int PageTabHeight = 20;
