// The About window: its design, what it shows of the show's texts, and its link.
#include "app/about_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "showdata/package.h"
#include "support/fake_platform.h"

namespace {

// Each test gets a new About window, bound to a fake platform that records the URLs it is asked to
// open and to an empty set of show texts held by pointer. Texts set after construction therefore
// appear when the window is next shown.
class AboutWindowTest : public testing::Test {
 protected:
  template <typename Control>
  Control& Child(const char* name) {
    return *about.findChild<Control*>(QString::fromLatin1(name));
  }
  QLabel& Title() { return Child<QLabel>("Title"); }
  QLabel& Text() { return Child<QLabel>("Text"); }
  QLabel& Link() { return Child<QLabel>("Link"); }

  // Sends a press and then a release at the same point, in the link label's own coordinates,
  // straight to the label and not through the event loop. The release reports no buttons held, as
  // a real one does.
  void ClickLink(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint global = Link().mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&Link(), &press);
    QApplication::sendEvent(&Link(), &release);
  }

  // These are declared before the window, so they are built before it and destroyed after it.
  FakePlatform platform;
  ShowTexts texts;
  TAboutWindow about{platform, &texts};
};

TEST_F(AboutWindowTest, DesignIsAFixedAboutDialogWithItsFourControls) {
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.size(), QSize(298, 144));
  // Equal minimum and maximum sizes keep the dialog at its designed 298 by 144.
  EXPECT_EQ(about.minimumSize(), about.maximumSize());

  EXPECT_EQ(Title().pos(), QPoint(16, 16));
  EXPECT_TRUE(Title().font().bold());
  EXPECT_EQ(QFontInfo(Title().font()).pixelSize(), 16);
  EXPECT_EQ(Text().geometry(), QRect(16, 48, 273, 49));
  EXPECT_TRUE(Text().wordWrap());
  EXPECT_TRUE(Text().alignment() & Qt::AlignTop) << "a long text is cut at the bottom edge";
  EXPECT_EQ(Link().pos(), QPoint(16, 111));
  EXPECT_EQ(Link().maximumWidth(), 193);
  EXPECT_TRUE(Link().font().underline());
  EXPECT_EQ(Link().palette().color(QPalette::WindowText), QColor(Qt::blue));
  EXPECT_EQ(Link().cursor().shape(), Qt::PointingHandCursor);
  auto& close = Child<QPushButton>("btnClose");
  EXPECT_EQ(close.geometry(), QRect(215, 111, 75, 25));
  EXPECT_EQ(close.text(), "Close");
  EXPECT_TRUE(close.isDefault());
}

TEST_F(AboutWindowTest, EmptyTextsKeepTheDesignedCaptionsAndShowNoLink) {
  about.show();
  EXPECT_EQ(Title().text(), "Screen Saver");
  EXPECT_EQ(Text().text(), "Created by Unknown Author");
  EXPECT_TRUE(Link().isHidden());

  about.close();
  about.SetTexts(nullptr);  // before the show is read
  about.show();
  EXPECT_EQ(Title().text(), "Screen Saver");
  EXPECT_TRUE(Link().isHidden());
  // The click goes straight to the hidden label, so an empty list of opened URLs shows that the
  // window itself opens nothing when there is no link.
  ClickLink({2, 2});
  EXPECT_TRUE(platform.OpenedUrls.empty());
}

TEST_F(AboutWindowTest, TheShowsTextsReplaceTheCaptionsEachTimeItIsShown) {
  texts.ShowTitle() = "Caf\xE9 \x93Night\x94 Lights";  // Windows-1252
  texts.AboutText() = "<b>Made</b> by Ann";
  about.show();
  EXPECT_EQ(Title().text(), QString::fromUtf8("Café “Night” Lights"));
  EXPECT_GE(Title().width(), Title().sizeHint().width()) << "the title sizes itself";
  EXPECT_EQ(Text().text(), "<b>Made</b> by Ann");
  EXPECT_EQ(Text().textFormat(), Qt::PlainText) << "show texts are never markup";
  EXPECT_TRUE(Link().isHidden());
  about.close();

  texts.WebsiteLink() = "https://example.org/night";
  about.show();
  EXPECT_FALSE(Link().isHidden());
  EXPECT_EQ(Link().text(), "https://example.org/night");
  // A short address gives the label exactly its preferred width, well below the 193-pixel limit.
  EXPECT_EQ(Link().width(), Link().sizeHint().width());
}

TEST_F(AboutWindowTest, ALongAddressIsCutAt193Pixels) {
  texts.WebsiteLink() = "https://example.org/" + std::string(200, 'a');
  about.show();
  // The 200 extra characters make the preferred width far larger, so the width stops at the
  // maximum of 193 set in the design.
  EXPECT_EQ(Link().width(), 193);
}

TEST_F(AboutWindowTest, ALongTextKeepsItsArea) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "words that wrap ";
  texts.AboutText() = text;
  about.show();
  EXPECT_EQ(Text().geometry(), QRect(16, 48, 273, 49));
  // At the designed width of 273 the label would need more than its 49 pixels, so the unchanged
  // geometry means the text is cut, not the label grown.
  EXPECT_GT(Text().heightForWidth(273), 49) << "the text is longer than the area shows";
}

TEST_F(AboutWindowTest, ClickingTheLinkOpensTheWebsite) {
  texts.WebsiteLink() = "https://example.org/night";
  about.show();
  ClickLink({3, 3});
  EXPECT_EQ(platform.OpenedUrls, std::vector<std::string>{"https://example.org/night"});

  // A right click and a left release 5 pixels past the label's right edge must both be ignored,
  // leaving the single URL from the left click.
  ClickLink({3, 3}, Qt::RightButton);
  ClickLink({Link().width() + 5, 3});  // released off the link
  EXPECT_EQ(platform.OpenedUrls.size(), 1u);
}

TEST_F(AboutWindowTest, CloseEndsTheModalShowing) {
  // A zero-delay timer fires only once exec has started its event loop, so the close button is
  // clicked while the dialog runs modally; exec returning shows the click ended it.
  QTimer::singleShot(0, &about, [this] {
    EXPECT_TRUE(about.isVisible());
    Child<QPushButton>("btnClose").click();
  });
  about.exec();
  EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutWindowTest, TheWindowIsCentredOnTheScreen) {
  about.show();
  const QPoint screenCentre = about.screen()->geometry().center();
  const QPoint centre = about.frameGeometry().center();
  // The centres may differ by up to one pixel, which allows for a centre that falls between pixels
  // when a size is odd.
  EXPECT_LE(std::abs(centre.x() - screenCentre.x()), 1);
  EXPECT_LE(std::abs(centre.y() - screenCentre.y()), 1);
}

}  // namespace
