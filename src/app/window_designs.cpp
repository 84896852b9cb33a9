#include "app/window_designs.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui_sswindow.h"

namespace {

void AddStandIns(QWidget& widget) {
  // Plain DejaVu Sans is about a tenth wider than Tahoma at the same size: enough to cut the
  // ends off check box captions, so the condensed face comes first.
  static const QStringList standIns = {QStringLiteral("DejaVu Sans Condensed"),
                                       QStringLiteral("DejaVu Sans")};
  QFont font = widget.font();
  QStringList families = font.families();
  if (families.isEmpty()) families.append(font.family());
  bool changed = false;
  for (const QString& standIn : standIns) {
    if (families.contains(standIn)) continue;
    families.append(standIn);
    changed = true;
  }
  if (!changed) return;
  font.setFamilies(families);
  widget.setFont(font);
}

}  // namespace

void ApplyFontStandIns(QWidget& root) {
  AddStandIns(root);
  // Widgets without a font of their own take root's.
  for (QWidget* child : root.findChildren<QWidget*>()) {
    if (child->testAttribute(Qt::WA_SetFont)) AddStandIns(*child);
  }
}

void SetupSSWindowDesign(QWidget& form) {
  // The generated members only point at the widgets, which the form owns.
  Ui::TSSWindowDesign design;
  design.setupUi(&form);
  // Designs keep no place for a top-level window; this one was placed.
  form.move(245, 125);
  ApplyFontStandIns(form);
}
