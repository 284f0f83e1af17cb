// The message pane of a frame's status bar follows the menus as a frame of
// the system's does: while a menu item is highlighted the pane shows the
// item's prompt, and once the menu has closed it reads "Ready" (the idle
// message) again. A toolbar button shows its prompt when the pointer comes
// onto it; the button that the pointer happens to rest on as a menu closes
// does not bring its prompt back before the pointer moves.
#pragma once

class QStatusBar;

namespace afx::detail {
// Makes the status bar of a frame's window keep its message pane so.
void KeepMessagePane(QStatusBar* bar);
}  // namespace afx::detail
