/*
 * Binds the configuration panel's designed Qt widgets to the settings code. Thin wrappers give
 * spin boxes, combo boxes, check boxes, sliders and the effect check list the value interface that
 * code reads and writes, clamping or rejecting values out of range. CfgBoxControls looks every
 * control up by object name once, at construction, fills the effect list with the effect names and
 * finishes the panel's look; Controls() then bundles the wrappers for the settings code.
 */
#include "app/config_controls.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/window_designs.h"
#include "settings/effect_names.h"

std::int32_t QtSpinEdit::Value() const {
  return control_.value();
}

// Values outside the control's range are clamped: 500 into a 1..60 spin box becomes 60.
void QtSpinEdit::SetValue(std::int32_t value) {
  control_.setValue(std::clamp(value, control_.minimum(), control_.maximum()));
}

std::int32_t QtComboBox::ItemIndex() const {
  return control_.currentIndex();
}

// An index outside 0..count−1 clears the selection, so ItemIndex then reports -1; with three
// items, 3 gives -1.
void QtComboBox::SetItemIndex(std::int32_t index) {
  control_.setCurrentIndex(index >= 0 && index < control_.count() ? index : -1);
}

bool QtCheckBox::Checked() const {
  return control_.isChecked();
}

void QtCheckBox::SetChecked(bool checked) {
  control_.setChecked(checked);
}

std::int32_t QtTrackBar::Position() const {
  return control_.value();
}

void QtTrackBar::SetPosition(std::int32_t position) {
  control_.setValue(std::clamp(position, control_.minimum(), control_.maximum()));
}

// Replaces all rows; each new row is checkable and starts unchecked, so nothing is checked until
// settings are put in.
void QtCheckList::SetItems(const QStringList& names) {
  control_.clear();
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, &control_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

int QtCheckList::Count() const {
  return control_.count();
}

// Guard shared by Checked and SetChecked: an out-of-range index throws ListIndexError before
// item() could return null.
void QtCheckList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
}

bool QtCheckList::Checked(int index) const {
  CheckIndex(index);
  return control_.item(index)->checkState() == Qt::Checked;
}

void QtCheckList::SetChecked(int index, bool checked) {
  CheckIndex(index);
  control_.item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// -1 when nothing is selected, otherwise the row of the first item selectedItems() returns.
int QtCheckList::SelectedIndex() const {
  const QList<QListWidgetItem*> selected = control_.selectedItems();
  return selected.isEmpty() ? -1 : control_.row(selected.first());
}

namespace {

// Searches all descendants by object name and type; a missing or differently typed control becomes
// a logic_error naming it, so a design out of step with the code fails at construction.
template <typename Control>
Control& Find(QWidget& cfgBox, const char* name) {
  auto* control = cfgBox.findChild<Control*>(QString::fromLatin1(name));
  if (control == nullptr) {
    throw std::logic_error(std::string("the configuration panel has no control ") + name);
  }
  return *control;
}

// Rows of a fixed height, whatever the style would make of a check box and a line of text.
class FixedRowDelegate final : public QStyledItemDelegate {
 public:
  FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  // Keeps the style's width but forces the height, so every row of the effect list is equally
  // tall.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(height_);
    return size;
  }

 private:
  int height_;
};

// Tabs of a fixed size that light up under the mouse, drawn by the application's style. (A
// style sheet could size them too, but it would stop the pages' controls from taking the
// window's font.)
class PageTabStyle final : public QProxyStyle {
 public:
  explicit PageTabStyle(QSize size) : size_(size) {}

  // Every tab gets the same size whatever its caption; all other contents are sized by the base
  // style.
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    if (type == CT_TabBarTab) return size_;
    return QProxyStyle::sizeFromContents(type, option, contents, widget);
  }

  // The base style draws first; the tint goes on top only for the shape of an enabled, unselected
  // tab under the mouse.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_TabBarTabShape) return;
    const State state = option->state;
    if (!(state & State_MouseOver) || (state & State_Selected) || !(state & State_Enabled)) return;
    QColor light = option->palette.color(QPalette::Highlight);
    // Alpha 48 of 255 lets the tab's face show through the highlight colour.
    light.setAlpha(48);
    // Inset 2 px on the left, top and right, but not at the bottom edge.
    painter->fillRect(option->rect.adjusted(2, 2, -2, 0), light);
  }

 private:
  QSize size_;
};

// Names follow the order of EffectNames, so a list row is an index into EffectNames.
QStringList EffectNameList() {
  QStringList names;
  for (const char* name : EffectNames) names.append(QString::fromLatin1(name));
  return names;
}

void FinishPanelDesign(QWidget& cfgBox, QTabWidget& pages, QListWidget& effects) {
  // The window's black is meant for the slideshow only; the panel shows the system's face.
  QPalette palette = cfgBox.palette();
  const QPalette standard = QApplication::palette(&cfgBox);
  // Only the Window role is replaced, in all three colour groups, so every other role the design
  // set stays.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setBrush(group, QPalette::Window, standard.brush(group, QPalette::Window));
  }
  cfgBox.setPalette(palette);

  // Parented to the list, so the list deletes it.
  effects.setItemDelegate(new FixedRowDelegate(EffectRowHeight, &effects));

  // The tab bar does not own its style; the page control outlives it.
  auto* tabStyle = new PageTabStyle(QSize(PageTabWidth, PageTabHeight));
  tabStyle->setParent(&pages);
  pages.tabBar()->setStyle(tabStyle);

  // Fonts go in before labels and check boxes are resized, since their size hints depend on the
  // font.
  ApplyFontStandIns(cfgBox);
  for (QLabel* label : cfgBox.findChildren<QLabel*>()) label->adjustSize();
  // Check boxes only grow to their hint, never shrinking below the designed width.
  for (QCheckBox* box : cfgBox.findChildren<QCheckBox*>()) {
    const int needed = box->sizeHint().width();
    if (needed > box->width()) box->resize(needed, box->height());
  }
}

}  // namespace

// Each Find throws if its control is missing, so a bad design fails here; lbEffects is looked up
// again below to hand FinishPanelDesign the widget itself.
CfgBoxControls::CfgBoxControls(QWidget& cfgBox)
    : edSeconds(Find<QSpinBox>(cfgBox, "edSeconds")),
      cbxImageOrder(Find<QComboBox>(cfgBox, "cbxImageOrder")),
      cbDesktop(Find<QCheckBox>(cfgBox, "cbDesktop")),
      cbxDisplayMode(Find<QComboBox>(cfgBox, "cbxDisplayMode")),
      tbEffectSpeed(Find<QAbstractSlider>(cfgBox, "tbEffectSpeed")),
      lbEffects(Find<QListWidget>(cfgBox, "lbEffects")),
      cbLoop(Find<QCheckBox>(cfgBox, "cbLoop")),
      cbShuffle(Find<QCheckBox>(cfgBox, "cbShuffle")),
      cbMute(Find<QCheckBox>(cfgBox, "cbMute")) {
  lbEffects.SetItems(EffectNameList());
  FinishPanelDesign(cfgBox, Find<QTabWidget>(cfgBox, "PageControl4"),
                    Find<QListWidget>(cfgBox, "lbEffects"));
}

// Bundles the nine wrappers in the order SettingsControls takes them.
SettingsControls CfgBoxControls::Controls() {
  return SettingsControls{edSeconds, cbxImageOrder, cbDesktop, cbxDisplayMode, tbEffectSpeed,
                          lbEffects, cbLoop,        cbShuffle, cbMute};
}
