#pragma once
// A panel of the main form (a child widget) as the screen-saver component sees it.

#include <QWidget>

#include "saver/saver_form.h"

class WidgetPanel final : public FormPanel {
 public:
  explicit WidgetPanel(QWidget& widget) : widget_(widget) {}
  std::string Name() const override { return widget_.objectName().toStdString(); }
  void Show() override { widget_.show(); }
  void Hide() override { widget_.hide(); }
  void Move(std::int32_t left, std::int32_t top) override { widget_.move(left, top); }
  void BringToFront() override { widget_.raise(); }
  std::int32_t Width() const override { return widget_.width(); }
  std::int32_t Height() const override { return widget_.height(); }
  QWidget& Widget() { return widget_; }

 private:
  QWidget& widget_;
};
