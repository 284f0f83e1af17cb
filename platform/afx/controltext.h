// Text of any control or window as UTF-8, the way the window text of the
// control would read (the edit text of an editable combo box, the selected
// item of a drop-down list, a button's label, a window's caption).
#pragma once

#include <string>

class QWidget;

namespace afx {
std::string GetWidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const std::string& text);
// The control id of a widget, or 0.
int CtrlIdOf(const QWidget* widget);
// The descendant of `root` (itself included) with that control id.
QWidget* FindControl(const QWidget* root, int id);
}  // namespace afx
