/*
 * Runs dialogs built from templates, modal through DoModal and modeless through Create. Both make
 * the window in CreateDialogWindow, let OnInitDialog fill it and set the first focus in
 * RunInitDialog. DialogWidget turns Esc, the close box and Enter into the notifications of the
 * Cancel and OK buttons, which the command map leads to OnCancel and OnOK. EndDialog records the
 * result in m_nModalResult and sets m_bEnded, which silences further notifications until a new
 * window is made.
 */
#include "platform/afx/dialog.h"

#include "platform/afx/appservices.h"
#include "platform/afx/msgbox.h"
#include "platform/afx/templates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog window: Esc and the close box go to OnCancel, Enter without a
// default button to OnOK, as a dialog's keyboard interface has it.
class DialogWidget : public QDialog {
public:
    DialogWidget(CDialog* owner, QWidget* parent) : QDialog(parent), m_owner(owner) {}
    void Disown() { m_owner = nullptr; }

    // With an owner the widget does not close itself: the dialog stays open unless OnCancel ends
    // it. After Disown the plain QDialog behaviour applies.
    void reject() override
    {
        if (m_owner == nullptr) {
            QDialog::reject();
            return;
        }
        m_owner->OnControlNotify(IDCANCEL, BN_CLICKED);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_owner != nullptr && event->modifiers() == Qt::NoModifier &&
            (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            const QList<QPushButton*> buttons = findChildren<QPushButton*>();
            // A default button, or a focused autoDefault one, is left to QDialog, which clicks it.
            // The window test leaves out buttons of dialogs nested below this one.
            const bool hasDefault = std::any_of(buttons.begin(), buttons.end(), [this](QPushButton* b) {
                return b->window() == this && b->isVisible() && (b->isDefault() || (b->autoDefault() && b->hasFocus()));
            });
            if (!hasDefault) {
                m_owner->OnControlNotify(IDOK, BN_CLICKED);
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    CDialog* m_owner;
};

}  // namespace

namespace afx {

// Walks the focus chain, a ring that leads back to the window and ends the search there.
// Visibility is asked relative to the window, because RunInitDialog calls this before the dialog
// is shown, when isVisible would be false for its controls.
QWidget* FirstTabControl(QWidget* window)
{
    if (window == nullptr) {
        return nullptr;
    }
    QWidget* w = window->nextInFocusChain();
    while (w != nullptr && w != window) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
            w->isVisibleTo(window)) {
            return w;
        }
        w = w->nextInFocusChain();
    }
    return nullptr;
}

QWidget* SafeOwner(CWnd* parent)
{
    if (parent != nullptr && parent->GetSafeHwnd() != nullptr) {
        return parent->GetSafeHwnd()->window();
    }
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->IsWindowVisible()) {
        return main->GetSafeHwnd();
    }
    return nullptr;
}

}  // namespace afx

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
    // The lambdas call virtual methods, so an override of OnOK or OnCancel in a subclass is the
    // one that runs.
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

CDialog::~CDialog()
{
    // The widget holds a bare pointer to this object and must forget it first. The cast gives null
    // for another kind of widget from an overridden MakeDialogWidget.
    if (auto* widget = dynamic_cast<DialogWidget*>(GetDialogWidget())) {
        widget->Disown();
    }
}

QDialog* CDialog::GetDialogWidget() const
{
    return qobject_cast<QDialog*>(GetSafeHwnd());
}

QDialog* CDialog::MakeDialogWidget(QWidget* parent)
{
    auto* widget = new DialogWidget(this, parent);
    if (!afx::BuildTemplate(m_nIDTemplate, widget)) {
        delete widget;
        return nullptr;
    }
    return widget;
}

bool CDialog::CreateDialogWindow(QWidget* parent)
{
    if (GetSafeHwnd() != nullptr) {
        return false;
    }
    QDialog* widget = MakeDialogWidget(parent);
    if (widget == nullptr) {
        return false;
    }
    widget->setProperty(afx::detail::kHooksControlsProperty, true);
    widget->setProperty("afxTemplateId", m_nIDTemplate);
    // Reset before the controls are hooked: after an earlier run m_bEnded is still true, and
    // CanNotify would refuse their notifications.
    m_bEnded = false;
    m_nModalResult = -1;
    Attach(widget, true);
    HookControls();
    return true;
}

void CDialog::RunInitDialog()
{
    // OnInitDialog may end the dialog or destroy its window; the guarded pointer shows whether the
    // window is still the same.
    QPointer<QWidget> widget = GetSafeHwnd();
    const BOOL focusFirst = OnInitDialog();
    if (focusFirst && widget != nullptr && GetSafeHwnd() == widget && !m_bEnded) {
        if (QWidget* first = afx::FirstTabControl(widget)) {
            first->setFocus(Qt::TabFocusReason);
        }
    }
}

INT_PTR CDialog::DoModal()
{
    if (!CreateDialogWindow(afx::SafeOwner(m_pParentWnd))) {
        return -1;
    }
    // Set before OnInitDialog, so that an EndDialog called there already takes the modal way.
    m_bModal = true;
    QPointer<QDialog> widget = GetDialogWidget();
    RunInitDialog();
    int result = m_nModalResult;
    // An EndDialog(IDOK) in OnInitDialog skips the modal run, and DoModal answers 1 at once.
    if (!m_bEnded && widget != nullptr && GetDialogWidget() == widget) {
        result = afx::RunModal({this, widget});
        // The code given to EndDialog wins over the answer of the modal run.
        if (m_bEnded) {
            result = m_nModalResult;
        }
    }
    if (GetDialogWidget() == widget) {
        DestroyWindow();
    }
    m_bModal = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    QWidget* parent =
        pParentWnd != nullptr && pParentWnd->GetSafeHwnd() != nullptr ? pParentWnd->GetSafeHwnd()->window() : nullptr;
    if (!CreateDialogWindow(parent)) {
        return FALSE;
    }
    m_bModal = false;
    QPointer<QDialog> widget = GetDialogWidget();
    widget->setModal(false);
    RunInitDialog();
    // Shown only after OnInitDialog, so the window appears with its values in place.
    if (widget != nullptr && GetDialogWidget() == widget && widget->property(afx::kVisibleOnCreateProperty).toBool() &&
        !m_bEnded) {
        widget->show();
    }
    return widget != nullptr;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused value leaves the dialog open, with the focus on the control at fault.
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    m_bEnded = true;
    m_nModalResult = nResult;
    if (QDialog* widget = GetDialogWidget()) {
        if (m_bModal) {
            widget->done(nResult);
        } else {
            // A modeless window is only hidden; it exists until DestroyWindow, and m_bEnded stays
            // true as long.
            widget->hide();
        }
    }
}

void CDialog::NextDlgCtrl()
{
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == GetSafeHwnd()) {
        focus->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
}

void CDialog::PrevDlgCtrl()
{
    if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == GetSafeHwnd()) {
        focus->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
    }
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl == nullptr || pWndCtrl->GetSafeHwnd() == nullptr) {
        return;
    }
    pWndCtrl->GetSafeHwnd()->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(pWndCtrl->GetSafeHwnd())) {
        edit->selectAll();
    }
}

BOOL CDialog::DestroyWindow()
{
    if (auto* widget = dynamic_cast<DialogWidget*>(GetDialogWidget())) {
        widget->Disown();
    }
    // No notification reaches the dialog once it is going away.
    m_bEnded = true;
    return CWnd::DestroyWindow();
}

void CDialog::OnClose()
{
    OnControlNotify(IDCANCEL, BN_CLICKED);
}

bool CDialog::CanNotify() const
{
    return !m_bEnded && CWnd::CanNotify();
}
