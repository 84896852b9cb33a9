#pragma once
// What the windows' stored designs need around them: stand-ins for the fonts they were laid out
// in, and the main window's design built onto a widget for code that reaches its controls by
// name.

class QWidget;

// The windows are laid out in pixels for the Windows faces Tahoma and MS Sans Serif. Where those
// are missing, a face of similar width stands in (condensed DejaVu, else DejaVu), so that the
// captions still fit the controls designed for them. Adds the stand-ins behind the designed
// face of root and of every widget under it that has a font of its own; calling it again
// changes nothing.
void ApplyFontStandIns(QWidget& root);

// Builds the main window's stored design (Ui::TSSWindowDesign) onto form: its children,
// caption, geometry (left 245, top 125, 587 x 443), colour and font with its stand-ins.
void SetupSSWindowDesign(QWidget& form);
