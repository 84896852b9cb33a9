/*
 * Holds the plain control models with their value rules. SettingsControlsModel builds one of each
 * control with the panel's ranges and items, and hands them out as references.
 */
#include "settings/settings_controls.h"

#include <algorithm>

#include "settings/effect_names.h"

ListIndexError::ListIndexError(int index)
    : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}

void SpinEditModel::SetValue(std::int32_t value) {
  // With the range 1..60, SetValue(0) stores 1 and SetValue(99) stores 60.
  value_ = std::clamp(value, min_, max_);
}

void ComboBoxModel::SetItemIndex(std::int32_t index) {
  // With the three image orders, SetItemIndex(3) or SetItemIndex(−2) stores −1, selecting nothing.
  index_ = (index >= 0 && index < static_cast<std::int32_t>(items_.size())) ? index : -1;
}

void TrackBarModel::SetPosition(std::int32_t position) {
  position_ = std::clamp(position, min_, max_);
}

bool CheckListModel::Checked(int index) const {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
  return checked_[static_cast<std::size_t>(index)];
}

void CheckListModel::SetChecked(int index, bool checked) {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
  checked_[static_cast<std::size_t>(index)] = checked;
}

const std::vector<std::string> ImageOrderItems = {"Sequential", "Random", "Mixed"};
const std::vector<std::string> DisplayModeItems = {"No resize", "Stretch image to fit desktop",
                                                   "Resize image to fit desktop"};

SettingsControlsModel::SettingsControlsModel()
    : cbxImageOrder(ImageOrderItems),
      cbxDisplayMode(DisplayModeItems),
      lbEffects(EffectNameCount) {}

SettingsControls SettingsControlsModel::Controls() {
  // The references point into this model, so it must outlive the returned SettingsControls.
  return SettingsControls{edSeconds, cbxImageOrder, cbDesktop, cbxDisplayMode, tbEffectSpeed,
                          lbEffects, cbLoop,        cbShuffle, cbMute};
}
