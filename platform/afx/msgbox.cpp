/*
 * Sends message boxes and modal dialogs through two replaceable hooks, falling back to Qt's own
 * loops when no hook is set. The AfxMessageBox and MessageBox variants differ in how they find
 * owner, text and caption; each packs them into a request for ShowMessageBox. RealMessageBox
 * translates the Win32 style bits into a QMessageBox and the pressed button back into an ID code.
 * RunModal does the same job for ready-made dialogs and passes their end code on unchanged.
 */
#include "platform/afx/msgbox.h"

#include "platform/afx/appservices.h"
#include "platform/afx/strings.h"
#include "platform/afx/wnd.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace afx {

namespace {

// A local static is built on first use, so a hook can be installed even during the start-up of
// other static objects.
MessageBoxHook& BoxHook()
{
    static MessageBoxHook hook;
    return hook;
}

ModalHook& TheModalHook()
{
    static ModalHook hook;
    return hook;
}

// While a box or a dialog of our own is up, the pointer is an arrow even in
// the middle of a wait.
class ArrowWhileUp {
public:
    // Qt keeps override cursors on a stack. One push is matched by one pop on every way out, and
    // copying is forbidden because a copy's destructor would pop once too often.
    ArrowWhileUp() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileUp() { QApplication::restoreOverrideCursor(); }
    ArrowWhileUp(const ArrowWhileUp&) = delete;
    ArrowWhileUp& operator=(const ArrowWhileUp&) = delete;
};

int RealMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(request.owner);
    box.setWindowTitle(QString::fromStdString(request.caption));
    box.setText(QString::fromStdString(request.text));
    // Every box of the program keeps the rest of the program waiting.
    box.setWindowModality(Qt::ApplicationModal);
    switch (request.type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Button {
        QMessageBox::StandardButton button;
        int answer;
    };
    // The order matters: the default-button bits count along this list.
    std::vector<Button> buttons;
    switch (request.type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const Button& b : buttons) {
        all |= b.button;
    }
    box.setStandardButtons(all);
    // The default button is a number in the bits from 8 up: MB_DEFBUTTON2 is 0x100, and 0x100 >> 8
    // = 1 picks No in a Yes/No box. A number past the end falls back to the first button.
    const std::size_t defaultIndex = (request.type & MB_DEFMASK) >> 8;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].button);
    ArrowWhileUp arrow;
    const int pressed = box.exec();
    for (const Button& b : buttons) {
        if (pressed == b.button) {
            return b.answer;
        }
    }
    // Closed without a button: the answer of the box's cancelling button.
    if ((request.type & MB_TYPEMASK) == MB_OK) {
        return IDOK;
    }
    // A Yes/No box has no Cancel, so closing it counts as No.
    return (request.type & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

}  // namespace

// The old hook is handed back so that a caller can put it in place again afterwards.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook old = std::move(BoxHook());
    BoxHook() = std::move(hook);
    return old;
}

int ShowMessageBox(const MessageBoxRequest& request)
{
    if (BoxHook()) {
        return BoxHook()(request);
    }
    return RealMessageBox(request);
}

ModalHook SetModalHook(ModalHook hook)
{
    ModalHook old = std::move(TheModalHook());
    TheModalHook() = std::move(hook);
    return old;
}

// The hook is asked first, even for a request without a dialog; on the real path a missing dialog
// gives -1.
int RunModal(const ModalRequest& request)
{
    if (TheModalHook()) {
        return TheModalHook()(request);
    }
    if (request.dialog == nullptr) {
        return -1;
    }
    ArrowWhileUp arrow;
    request.dialog->setWindowModality(Qt::ApplicationModal);
    return request.dialog->exec();
}

// The string table supplies the caption while no application object is running.
std::string DefaultCaption()
{
    if (afx::AppServices* app = afx::RunningApp()) {
        return app->m_pszAppName;
    }
    return LoadString(AFX_IDS_APP_TITLE);
}

}  // namespace afx

namespace {

// A modal dialog comes first because it blocks the other windows, so a box must belong to it to be
// in front. The main window serves when the program has no active window, and null means no owner.
HWND ActiveOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    if (CWnd* main = AfxGetMainWnd()) {
        return main->GetSafeHwnd();
    }
    return nullptr;
}

}  // namespace

// The help id is not used.
int AfxMessageBox(const std::string& text, UINT nType, UINT /*nIDHelp*/)
{
    return afx::ShowMessageBox({ActiveOwner(), text, afx::DefaultCaption(), nType});
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    return AfxMessageBox(LoadString(nIDPrompt), nType, nIDHelp);
}

// The caption is passed on as given, even when empty, unlike in CWnd::MessageBox, which then puts
// in the application's name.
int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType)
{
    return afx::ShowMessageBox({hWnd, text, caption, uType});
}

int CWnd::MessageBox(const std::string& text, const std::string& caption, UINT nType)
{
    return afx::ShowMessageBox({m_hWnd, text, caption.empty() ? afx::DefaultCaption() : caption, nType});
}
