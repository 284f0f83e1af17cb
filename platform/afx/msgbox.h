// Message boxes and modal runs, each behind one replaceable hook. Every box
// and every modal dialog of the program comes through here, so a test can
// answer them in order; nothing else calls QMessageBox or exec().
#pragma once

#include "platform/afx/afxtypes.h"

#include <functional>
#include <string>

class CWnd;
class QDialog;

namespace afx {

struct MessageBoxRequest {
    HWND owner = nullptr;  // the window the box belongs to, or none
    std::string text;
    std::string caption;
    UINT type = MB_OK;  // buttons | icon | default button | modality
};

// Answers IDOK, IDCANCEL, IDYES, ... like the box the request describes.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;

// Installs a hook (an empty one restores the real box); answers the old one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);
int ShowMessageBox(const MessageBoxRequest& request);

// A modal run: `window` is the framework object (a CDialog, a property
// sheet, a colour or file dialog), `dialog` its widget, already initialised.
// The hook answers the end code; the real one runs the dialog's own loop.
struct ModalRequest {
    CWnd* window = nullptr;
    QDialog* dialog = nullptr;
};
using ModalHook = std::function<int(const ModalRequest&)>;

ModalHook SetModalHook(ModalHook hook);
int RunModal(const ModalRequest& request);

// The standard caption of framework boxes: the application's name.
std::string DefaultCaption();

}  // namespace afx

// A box with the application's name as its caption, owned by the active
// window of the program.
int AfxMessageBox(const std::string& text, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// A box with the given owner (none for nullptr), text and caption.
int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType);
