// The accelerator table of a frame as keys of its window. Each key runs its
// command in the frame from whichever control of the window has the focus:
// a control takes a key of the table for itself only where the key stands
// for an editing command (copy, cut, paste, undo), which the control does
// on its own text. Without that, a line edit's own bindings (Ctrl+A selects
// all, Ctrl+Y redoes, Ctrl+U erases the line under X11) would take the
// window's commands away whenever a box has the focus.
#pragma once

#include "platform/afx/afxtypes.h"
#include "platform/afx/resources.h"

#include <vector>

class QWidget;

namespace afx {

// Whether a command is one of the editing commands that a focused edit
// control carries out by itself.
bool IsEditCommand(UINT nID);
// Carries out an editing command on the edit control that has the focus
// (for a key of the table that the platform's own bindings leave to the
// window, Alt+Backspace under X11); FALSE when no edit control has it.
BOOL RunEditCommand(UINT nID);
BOOL CanRunEditCommand(UINT nID);

namespace detail {
// Makes an action for each key of the table in the window (its command id
// in kCmdIdProperty), connected to the frame's command handling, and keeps
// the window's controls from claiming the command keys.
void InstallAcceleratorKeys(QWidget* window, const std::vector<Accelerator>& table);
}  // namespace detail

}  // namespace afx
