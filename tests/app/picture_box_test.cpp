/*
 * Tests the picture box, a widget that shows either a bitmap it can draw on or another kind of
 * picture. On first canvas access it creates a blank bitmap of its own size, it repaints only the
 * rectangle a drawing changed, it can stretch its picture, and a transition onto a picture that is
 * not a bitmap ends without effect. One QApplication serves the whole suite, and Settle runs the
 * event loop so queued paints are delivered before they are checked.
 */
#include "app/picture_box.h"
#include "app/picture_box_target.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "trans/transition.h"

namespace {

class PictureBoxTest : public testing::Test {
 protected:
  // A QApplication is created only if none exists yet, since a process may hold just one; argc and
  // argv are static because Qt keeps referring to them while the application lives.
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "app_tests";
      static char* argv[] = {name, nullptr};
      new QApplication(argc, argv);  // lives until the program ends
    }
  }
};

// Records the region of every paint event the widget receives.
class PaintRecorder : public QObject {
 public:
  std::vector<QRegion> regions;
  // Returns false, so each paint still reaches the widget after it is recorded.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      regions.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

// Runs the event loop several times so posted updates become delivered paint events.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

TEST_F(PictureBoxTest, FirstCanvasAccessCreatesABlankBitmapOfTheControlSize) {
  PictureBox box;
  box.resize(120, 90);
  EXPECT_FALSE(box.HasPicture());
  Canvas& canvas = box.Canvas();
  EXPECT_EQ(canvas.Width(), 120);
  EXPECT_EQ(canvas.Height(), 90);
  ASSERT_NE(box.GetBitmap(), nullptr);
  EXPECT_EQ(box.GetBitmap()->Pixel(119, 89), kWhite);
  EXPECT_EQ(&box.Canvas(), &canvas);  // the same bitmap from then on
}

TEST_F(PictureBoxTest, APictureThatIsNotABitmapCannotBeDrawnOn) {
  PictureBox box;
  box.resize(50, 50);
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::transparent);
  box.SetPicture(icon);
  EXPECT_TRUE(box.HasPicture());
  EXPECT_EQ(box.GetBitmap(), nullptr);
  try {
    box.Canvas();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Can only modify an image if it contains a bitmap");
  }
  box.SetBitmap(Bitmap(10, 10));
  EXPECT_EQ(box.Canvas().Width(), 10);
}

TEST_F(PictureBoxTest, DrawingRepaintsOnlyTheChangedRectangle) {
  PictureBox box;
  box.resize(200, 150);
  box.show();
  box.Canvas();
  Settle();
  PaintRecorder recorder;
  // The recorder is installed only after the first full paint has settled, so it sees just the
  // paint the drawing causes.
  box.installEventFilter(&recorder);

  Canvas& canvas = box.Canvas();
  canvas.SetBrushColor(0x000000FF);
  canvas.FillRect({10, 20, 30, 25});
  EXPECT_TRUE(recorder.regions.empty());  // shown only when messages are processed
  Settle();
  ASSERT_EQ(recorder.regions.size(), 1u);
  // The fill takes left, top, right and bottom edges, so {10, 20, 30, 25} invalidates a 20 by 5
  // rectangle at (10, 20): width 30 − 10 and height 25 − 20.
  EXPECT_EQ(recorder.regions[0], QRegion(10, 20, 20, 5));

  const QImage shown = box.grab().toImage();
  EXPECT_EQ(shown.pixel(15, 22), qRgb(0xFF, 0, 0));
  // Row 26 lies just past the bottom edge at 25, so it stays white.
  EXPECT_EQ(shown.pixel(15, 26), qRgb(0xFF, 0xFF, 0xFF));
  box.removeEventFilter(&recorder);
}

TEST_F(PictureBoxTest, StretchShowsThePictureOverTheWholeControl) {
  PictureBox box;
  box.resize(40, 40);
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(10, 20, 30));
  picture.setPixel(1, 0, qRgb(40, 50, 60));
  picture.setPixel(0, 1, qRgb(70, 80, 90));
  picture.setPixel(1, 1, qRgb(100, 110, 120));
  box.SetPicture(picture);
  QImage shown = box.grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_NE(shown.pixel(35, 35), qRgb(100, 110, 120));  // unscaled: only the corner
  box.SetStretch(true);
  shown = box.grab().toImage();
  // Stretched, each of the four source pixels covers a 20 by 20 quarter of the 40 by 40 control,
  // so points 5 and 35 fall in the first and second source pixel of each axis.
  EXPECT_EQ(shown.pixel(5, 5), qRgb(10, 20, 30));
  EXPECT_EQ(shown.pixel(35, 5), qRgb(40, 50, 60));
  EXPECT_EQ(shown.pixel(35, 35), qRgb(100, 110, 120));
}

TEST_F(PictureBoxTest, ATransitionOntoAPictureThatIsNotABitmapFailsQuietly) {
  // The hooks are replaced so the transition runs without waiting or pumping events and hands its
  // swallowed error to the test; they are restored before the checks, so later tests see the saved
  // ones.
  const TransitionHooks saved = TransitionContacts();
  TransitionContacts().Sleep = [](std::int32_t) {};
  TransitionContacts().ProcessMessages = [] {};
  std::string discarded;
  TransitionContacts().Discarded = [&](const char* what) { discarded = what; };
  PictureBox box;
  box.resize(40, 30);
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  box.SetPicture(picture);
  PictureBoxTarget target(box);
  Bitmap newPicture(40, 30);
  RunTransition(target, newPicture.Canvas(), 0, 0, 64);
  TransitionContacts() = saved;
  EXPECT_EQ(discarded, "Can only modify an image if it contains a bitmap");
  // The busy flag is clear again after the failed run, and no bitmap has replaced the picture.
  EXPECT_FALSE(TransitionBusy);
  EXPECT_EQ(box.GetBitmap(), nullptr);
}

}  // namespace
