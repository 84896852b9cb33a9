#pragma once
// The About window: a small modal dialog that names the show, shows its author's text and offers
// the show's web address as a link. Its designed captions stand in for texts the show leaves
// empty.

#include <QDialog>
#include <memory>

class Platform;
class QEvent;
class QShowEvent;
struct ShowTexts;

namespace Ui {
class TAboutWindowDesign;
}

class TAboutWindow : public QDialog {
  Q_OBJECT

 public:
  // texts may be nullptr until the show is read (SetTexts); the window only reads them.
  explicit TAboutWindow(Platform& platform, const ShowTexts* texts = nullptr,
                        QWidget* parent = nullptr);
  ~TAboutWindow() override;

  void SetTexts(const ShowTexts* texts) { texts_ = texts; }

  // Handlers. FormShow runs each time the window is shown.
  void FormShow(QObject* sender);
  void LinkClick(QObject* sender);
  void btnCloseClick(QObject* sender);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CenterOnScreen();

  Platform& platform_;
  const ShowTexts* texts_;
  std::unique_ptr<Ui::TAboutWindowDesign> ui_;
};
