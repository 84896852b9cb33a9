// The main window's stored design and the configuration panel on it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/config_controls.h"
#include "app/picture_box.h"
#include "app/window_designs.h"
#include "settings/effect_names.h"

namespace {

// Runs the event loop several times so show and layout events are handled before any geometry is
// read.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Each test applies the main window's design to a fresh plain QWidget; the panel's controls are
// bound only in the tests that construct CfgBoxControls.
class SSWindowDesignTest : public testing::Test {
 protected:
  SSWindowDesignTest() { SetupSSWindowDesign(form); }

  // The default QWidget lets a test fetch any control without naming its class; a missing name
  // throws instead of returning null.
  template <typename Control = QWidget>
  Control& Child(const char* name) {
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *control;
  }

  // Tries a button, a label and a group box in turn; any other kind gives an empty string, which
  // matches the empty captions in the table for spin boxes, combo boxes, lists, frames, the
  // slider, the tab widget and the picture box.
  static QString Caption(QWidget& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(&control)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(&control)) return group->title();
    return {};
  }

  QWidget form;
};

TEST_F(SSWindowDesignTest, TheWindowIsABlackScreenSaverFormInTahoma) {
  EXPECT_EQ(form.windowTitle(), "Screen Saver");
  EXPECT_EQ(form.geometry(), QRect(245, 125, 587, 443));
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
  // The requested family comes first in the font's list, at 8 points; the face actually used is
  // checked next.
  EXPECT_EQ(form.font().families().value(0), "Tahoma");
  EXPECT_EQ(form.font().pointSize(), 8);
  // Tahoma, or the stand-in of similar width where it is missing (never a wide default face).
  const QString shown = QFontInfo(form.font()).family();
  EXPECT_TRUE(shown == "Tahoma" || shown == "DejaVu Sans Condensed" || shown == "DejaVu Sans")
      << shown.toStdString();
}

TEST_F(SSWindowDesignTest, ImageFillsTheClientAreaBelowThePanels) {
  auto& image = Child<PictureBox>("Image");
  EXPECT_EQ(image.parentWidget(), &form);
  form.show();
  Settle();
  // Shown at its designed size, the form is covered entirely by Image.
  EXPECT_EQ(image.geometry(), QRect(0, 0, 587, 443));
  form.resize(152, 112);  // the preview's size
  Settle();
  // After the resize Image follows the form, so it is laid out to fill the client area, not placed
  // at a fixed size.
  EXPECT_EQ(image.geometry(), QRect(0, 0, 152, 112));
  // With no picture the control shows the window's black.
  EXPECT_EQ(image.palette().color(QPalette::Window), QColor(Qt::black));

  // Siblings are stacked in the order of the children list: the panels lie above Image.
  const QObjectList& stack = form.children();
  EXPECT_LT(stack.indexOf(&image), stack.indexOf(&Child("PanelDisplay")));
  EXPECT_LT(stack.indexOf(&image), stack.indexOf(&Child("CfgBox")));
}

TEST_F(SSWindowDesignTest, PanelDisplayIsAHiddenBlackPanel) {
  auto& panel = Child<QFrame>("PanelDisplay");
  // The panel is hidden in the design and fills its own background with black.
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(panel.parentWidget(), &form);
  EXPECT_TRUE(panel.autoFillBackground());
  EXPECT_EQ(panel.palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(panel.accessibleName(), "Media player screen");
}

TEST_F(SSWindowDesignTest, CfgBoxIsAHiddenPanelOf531By305) {
  auto& cfgBox = Child("CfgBox");
  EXPECT_TRUE(cfgBox.isHidden());
  EXPECT_EQ(cfgBox.parentWidget(), &form);
  EXPECT_EQ(cfgBox.geometry(), QRect(0, 0, 531, 305));
}

// Every control of the panel: kind, container, position and size (labels size themselves, so
// only their position counts) and caption.
struct ControlDesign {
  const char* name;
  const char* kind;
  // The object name of the control's parent widget; the tab pages are named tsImages, tsEffects
  // and tsSound.
  const char* container;
  QRect geometry;
  const char* caption;
};

// Marks a label's width and height as unchecked, since labels take the size their caption needs.
constexpr int kAuto = -1;

// Listed page by page; the same table drives both the position and caption test and the check that
// captions fit.
const std::vector<ControlDesign> kCfgBoxControls = {
    {"PageControl4", "QTabWidget", "CfgBox", {12, 12, 421, 281}, ""},
    {"btnAbout", "QPushButton", "CfgBox", {444, 34, 75, 25}, "About..."},
    {"btnWebsite", "QPushButton", "CfgBox", {444, 66, 75, 25}, "Website..."},
    {"btnClose", "QPushButton", "CfgBox", {444, 268, 75, 25}, "Close"},
    // Images
    {"gbDuration", "QGroupBox", "tsImages", {9, 8, 394, 57}, "Duration"},
    {"lblSeconds", "QLabel", "gbDuration", {16, 24, kAuto, kAuto}, "&Display each image for"},
    {"edSeconds", "QSpinBox", "gbDuration", {136, 20, 65, 21}, ""},
    {"lblSecondsUnit", "QLabel", "gbDuration", {216, 24, kAuto, kAuto}, "seconds"},
    {"gbOrder", "QGroupBox", "tsImages", {10, 78, 393, 89}, "Order"},
    {"lblImageOrder", "QLabel", "gbOrder", {16, 24, kAuto, kAuto}, "Select Display &Order:"},
    {"cbxImageOrder", "QComboBox", "gbOrder", {136, 20, 241, 21}, ""},
    {"cbDesktop", "QCheckBox", "gbOrder", {136, 56, 169, 17}, "S&tart with desktop screenshot"},
    {"gbResize", "QGroupBox", "tsImages", {10, 180, 393, 57}, "Resize"},
    {"lblDisplayMode", "QLabel", "gbResize", {16, 24, kAuto, kAuto}, "Select Display &Mode:"},
    {"cbxDisplayMode", "QComboBox", "gbResize", {136, 20, 241, 21}, ""},
    // Effects
    {"gbEffectSpeed", "QGroupBox", "tsEffects", {9, 8, 394, 49}, "Effect Speed"},
    {"lblSmooth", "QLabel", "gbEffectSpeed", {16, 20, kAuto, kAuto}, "Smooth"},
    {"tbEffectSpeed", "QSlider", "gbEffectSpeed", {64, 18, 273, 20}, ""},
    {"lblFast", "QLabel", "gbEffectSpeed", {352, 20, kAuto, kAuto}, "Fast"},
    {"gbUseEffects", "QGroupBox", "tsEffects", {10, 68, 393, 169}, "Use Effects"},
    {"lbEffects", "QListWidget", "gbUseEffects", {16, 24, 225, 97}, ""},
    {"btnSelectAll", "QPushButton", "gbUseEffects", {52, 132, 75, 25}, "Select All"},
    {"btnSelectNone", "QPushButton", "gbUseEffects", {132, 132, 75, 25}, "Select None"},
    {"frmPreviewTrans", "QFrame", "gbUseEffects", {256, 24, 121, 97}, ""},
    {"ImgPreviewTrans", "PictureBox", "gbUseEffects", {257, 25, 119, 95}, ""},
    // Sound
    {"gbOptions", "QGroupBox", "tsSound", {10, 8, 393, 89}, "Options"},
    {"cbLoop", "QCheckBox", "gbOptions", {16, 20, 105, 17}, "&Repeat melodies"},
    {"cbShuffle", "QCheckBox", "gbOptions", {16, 40, 121, 17}, "S&huffle melody order"},
    {"cbMute", "QCheckBox", "gbOptions", {16, 60, 89, 17}, "&Mute sounds"},
};

TEST_F(SSWindowDesignTest, EveryPanelControlHasItsDesignedPlaceAndCaption) {
  for (const ControlDesign& design : kCfgBoxControls) {
    SCOPED_TRACE(design.name);
    QWidget& control = Child(design.name);
    // The class name is the most derived one, so each control must be exactly the listed kind,
    // such as PictureBox rather than a plain widget.
    EXPECT_STREQ(control.metaObject()->className(), design.kind);
    ASSERT_NE(control.parentWidget(), nullptr);
    // The parent is compared by object name, so a control moved into another group box fails even
    // at the same position.
    EXPECT_EQ(control.parentWidget()->objectName(), design.container);
    EXPECT_EQ(control.pos(), design.geometry.topLeft());
    if (design.geometry.width() != kAuto) {
      EXPECT_EQ(control.size(), design.geometry.size());
    }
    EXPECT_EQ(Caption(control), design.caption);
  }
  // The preview picture sits just inside its sunken frame.
  auto& frame = Child<QFrame>("frmPreviewTrans");
  EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);
  // The frame's contents rectangle, moved into the group box's coordinates, must equal the
  // picture's geometry: a 121 by 97 frame at (256, 24) with a one-pixel border gives (257, 25,
  // 119, 95).
  EXPECT_EQ(frame.contentsRect().translated(frame.pos()), Child("ImgPreviewTrans").geometry());
}

TEST_F(SSWindowDesignTest, PagesAreImagesEffectsSoundWithImagesFirst) {
  // The panel's controls are bound before the pages are checked.
  CfgBoxControls controls(Child("CfgBox"));
  auto& pages = Child<QTabWidget>("PageControl4");
  ASSERT_EQ(pages.count(), 3);
  const char* titles[] = {"Images", "Effects", "Sound"};
  const char* names[] = {"tsImages", "tsEffects", "tsSound"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pages.tabText(i), titles[i]);
    EXPECT_EQ(pages.widget(i)->objectName(), names[i]);
  }
  EXPECT_EQ(pages.currentIndex(), 0);
  // Every tab is 70 by 20, whatever its caption's length.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pages.tabBar()->tabRect(i).size(), QSize(70, 20));

  // A tab that is not the current one lights up under the mouse.
  QTabBar& bar = *pages.tabBar();
  // Paints only the shape of one tab, with the bar's own style, into a white 70 by 20 image;
  // State_Selected is never set, so the tab drawn is not the current one.
  auto drawTab = [&bar](QStyle::State hover) {
    QStyleOptionTab option;
    option.initFrom(&bar);
    option.rect = QRect(0, 0, 70, 20);
    option.text = "Effects";
    option.shape = QTabBar::RoundedNorth;
    option.state = QStyle::State_Enabled | hover;
    QImage image(70, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    bar.style()->drawControl(QStyle::CE_TabBarTabShape, &option, &painter, &bar);
    return image;
  };
  // Different pixels with and without State_MouseOver show that the style gives a hovered tab its
  // own look.
  EXPECT_NE(drawTab(QStyle::State_MouseOver), drawTab(QStyle::State_None));
}

TEST_F(SSWindowDesignTest, ValueControlsHaveTheirRangesItemsAndStates) {
  auto& seconds = Child<QSpinBox>("edSeconds");
  EXPECT_EQ(seconds.minimum(), 1);
  EXPECT_EQ(seconds.maximum(), 60);
  EXPECT_EQ(seconds.value(), 5);

  auto& speed = Child<QSlider>("tbEffectSpeed");
  EXPECT_EQ(speed.orientation(), Qt::Horizontal);
  EXPECT_EQ(speed.minimum(), 1);
  EXPECT_EQ(speed.maximum(), 10);
  EXPECT_EQ(speed.value(), 4);
  EXPECT_EQ(speed.tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(speed.tickInterval(), 1);
  // Ticks under every position and a page step of 1 make a click in the groove move the slider by
  // one position.
  EXPECT_EQ(speed.pageStep(), 1);

  // Collects a combo box's item texts in order, for comparison with the expected list.
  auto items = [](QComboBox& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts.append(list.itemText(i));
    return texts;
  };
  EXPECT_EQ(items(Child<QComboBox>("cbxImageOrder")),
            QStringList({"Sequential", "Random", "Mixed"}));
  EXPECT_EQ(
      items(Child<QComboBox>("cbxDisplayMode")),
      QStringList({"No resize", "Stretch image to fit desktop", "Resize image to fit desktop"}));
  // Not editable, so only the three listed orders can be chosen.
  EXPECT_FALSE(Child<QComboBox>("cbxImageOrder").isEditable());

  EXPECT_TRUE(Child<QCheckBox>("cbLoop").isChecked());
  EXPECT_FALSE(Child<QCheckBox>("cbShuffle").isChecked());
  EXPECT_FALSE(Child<QCheckBox>("cbMute").isChecked());
  EXPECT_FALSE(Child<QCheckBox>("cbDesktop").isChecked());

  EXPECT_TRUE(Child<QPushButton>("btnClose").isDefault());
  EXPECT_FALSE(Child<QPushButton>("btnAbout").isDefault());
  EXPECT_FALSE(Child<QPushButton>("btnWebsite").isDefault());
}

TEST_F(SSWindowDesignTest, LabelAcceleratorsLeadToTheirControls) {
  // Each label's buddy is the control beside it, so the label's accelerator moves focus to that
  // control.
  const std::pair<const char*, const char*> buddies[] = {
      {"lblSeconds", "edSeconds"},
      {"lblImageOrder", "cbxImageOrder"},
      {"lblDisplayMode", "cbxDisplayMode"},
  };
  for (const auto& [label, control] : buddies) {
    SCOPED_TRACE(label);
    EXPECT_EQ(Child<QLabel>(label).buddy(), &Child(control));
  }
}

TEST_F(SSWindowDesignTest, TheEffectListHoldsTheEffectNamesInOrderAllUnchecked) {
  CfgBoxControls controls(Child("CfgBox"));
  auto& list = Child<QListWidget>("lbEffects");
  // One item per effect name, in the names' order, each with a check box the user can toggle and
  // none checked.
  ASSERT_EQ(list.count(), EffectNameCount);
  for (int i = 0; i < EffectNameCount; ++i) {
    SCOPED_TRACE(i);
    const QListWidgetItem* item = list.item(i);
    EXPECT_EQ(item->text(), EffectNames[static_cast<std::size_t>(i)]);
    EXPECT_EQ(item->checkState(), Qt::Unchecked);
    EXPECT_TRUE(item->flags() & Qt::ItemIsUserCheckable);
  }
  EXPECT_EQ(list.item(0)->text(), "Slide From Up Left");
  EXPECT_EQ(list.item(101)->text(), "Sweep From Outside In");
  EXPECT_EQ(controls.lbEffects.SelectedIndex(), -1);
}

TEST_F(SSWindowDesignTest, EffectRowsAre16PixelsHigh) {
  CfgBoxControls controls(Child("CfgBox"));
  // The panel is shown and the Effects page made current, so the list is laid out and its item
  // rectangles are real before they are measured.
  Child("CfgBox").show();
  Child<QTabWidget>("PageControl4").setCurrentIndex(1);
  form.show();
  Settle();
  auto& list = Child<QListWidget>("lbEffects");
  const QRect first = list.visualItemRect(list.item(0));
  const QRect second = list.visualItemRect(list.item(1));
  EXPECT_EQ(first.height(), 16);
  // The step from one row's top to the next is also 16, so rows neither overlap nor leave gaps.
  EXPECT_EQ(second.top() - first.top(), 16);
}

TEST_F(SSWindowDesignTest, ThePanelShowsTheSystemFaceNotTheWindowsBlack) {
  auto& cfgBox = Child("CfgBox");
  CfgBoxControls controls(cfgBox);
  EXPECT_TRUE(cfgBox.autoFillBackground());
  const QColor face = QApplication::palette().color(QPalette::Window);
  // After binding, the panel fills its background with the application's window colour, and the
  // group box on it shares that colour.
  EXPECT_EQ(cfgBox.palette().color(QPalette::Window), face);
  EXPECT_EQ(Child("gbEffectSpeed").palette().color(QPalette::Window), face);
  EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));  // the window stays black
}

TEST_F(SSWindowDesignTest, CaptionsFitWithoutMovingAnyControl) {
  CfgBoxControls controls(Child("CfgBox"));
  const QString face = QFontInfo(Child("cbDesktop").font()).family();
  // The captions are laid out for Tahoma or DejaVu Sans Condensed; DejaVu Sans, which the window
  // test accepts, is not as narrow, so the check is skipped there.
  if (face != "Tahoma" && face != "DejaVu Sans Condensed") {
    GTEST_SKIP() << "the captions are laid out for Tahoma or a face as narrow; this machine "
                    "has "
                 << face.toStdString();
  }
  for (const ControlDesign& design : kCfgBoxControls) {
    QWidget& control = Child(design.name);
    // Only check boxes and labels are measured, since their captions must fit where they stand.
    if (qobject_cast<QCheckBox*>(&control) == nullptr && qobject_cast<QLabel*>(&control) == nullptr)
      continue;
    SCOPED_TRACE(design.name);
    EXPECT_EQ(control.pos(), design.geometry.topLeft());
    // The width is at least the preferred one, so no caption is cut at its right end.
    EXPECT_GE(control.width(), control.sizeHint().width());
    // A check box keeps its designed height, which holds its caption's line.
    if (qobject_cast<QLabel*>(&control) != nullptr) {
      EXPECT_GE(control.height(), control.sizeHint().height());
    } else {
      EXPECT_EQ(control.height(), design.geometry.height());
      EXPECT_GE(control.height(), control.fontMetrics().height());
    }
  }
  // A label ends before the control it names.
  for (const char* name : {"lblSeconds", "lblImageOrder", "lblDisplayMode"}) {
    SCOPED_TRACE(name);
    auto& label = Child<QLabel>(name);
    // The label's right edge lies left of its control's left edge, so the caption never runs under
    // the control.
    EXPECT_LT(label.geometry().right(), label.buddy()->geometry().left());
  }
  EXPECT_LT(Child("lblSmooth").geometry().right(), Child("tbEffectSpeed").geometry().left());
}

TEST_F(SSWindowDesignTest, APanelWithoutOneOfTheControlsIsRefused) {
  // Deleting the check box also removes it from its parent, so the panel no longer has a control
  // of that name.
  delete &Child("cbMute");
  try {
    CfgBoxControls controls(Child("CfgBox"));
    FAIL() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "the configuration panel has no control cbMute");
  }
}

}  // namespace
