// Texts between UTF-8 and Qt, the properties a template gives its controls,
// and the text of any control or window as UTF-8, the way the window text of
// the control would read (the edit text of an editable combo box, the
// selected item of a drop-down list, a button's label, a window's caption).
#pragma once

#include <string>

class QString;
class QWidget;

namespace afx {
// Name of the dynamic property that carries a control's id.
inline constexpr const char* kCtrlIdProperty = "ctrlId";
// Name of the dynamic property that carries the command id of a menu item or
// toolbar button.
inline constexpr const char* kCmdIdProperty = "cmdId";
// Root property of a template that shows the window at creation.
inline constexpr const char* kVisibleOnCreateProperty = "visibleOnCreate";
// Property of a radio button that starts a new group.
inline constexpr const char* kGroupProperty = "group";

QString ToQt(const std::string& text);
std::string FromQt(const QString& text);

std::string GetWidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const std::string& text);
// The control id of a widget, or 0.
int CtrlIdOf(const QWidget* widget);
// The descendant of `root` (itself included) with that control id.
QWidget* FindControl(const QWidget* root, int id);
}  // namespace afx
