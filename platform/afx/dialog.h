// Dialogs from templates: modal (DoModal, through the modal hook) and
// modeless (Create). OK and Cancel buttons (ids 1 and 2), Enter, Esc and the
// close box reach OnOK and OnCancel.
#pragma once

#include "platform/afx/ddx.h"
#include "platform/afx/wnd.h"

class QDialog;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window, runs OnInitDialog and the modal run; answers the
    // end code (IDOK, IDCANCEL, ...) or -1 when the window could not be made.
    virtual INT_PTR DoModal();
    // Modeless: creates the window and runs OnInitDialog; the window shows
    // at once when its template says so (root property "visibleOnCreate").
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Answers TRUE to give the focus to the first control.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);

    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(CWnd* pWndCtrl);

    UINT GetTemplateId() const { return m_nIDTemplate; }
    QDialog* GetDialogWidget() const;
    // EndDialog ran since the window was made, with this result.
    bool IsEnded() const { return m_bEnded; }
    int GetModalResult() const { return m_nModalResult; }
    bool IsModal() const { return m_bModal; }

    BOOL DestroyWindow() override;
    void OnClose() override;
    bool CanNotify() const override;

protected:
    CWnd* m_pParentWnd;
    // Called when the dialog's window is about to be made; subclasses that
    // need another kind of dialog widget override it.
    virtual QDialog* MakeDialogWidget(QWidget* parent);

private:
    bool CreateDialogWindow(QWidget* parent);
    void RunInitDialog();

    UINT m_nIDTemplate;
    bool m_bModal = false;
    bool m_bEnded = false;
    int m_nModalResult = -1;
};

namespace afx {
// The first control of the window's tab order that can take the focus.
QWidget* FirstTabControl(QWidget* window);
// The owner a modal window gets when none is given: the main window while
// it is visible.
QWidget* SafeOwner(CWnd* parent);
}  // namespace afx
