// Property sheets and their pages. A sheet is a modal dialog with one tab
// per page and the buttons OK, Cancel and (unless PSH_NOAPPLYNOW) Apply; it
// runs through the modal hook like every dialog. A page is a child window
// built from its template the first time it is shown: OnInitDialog runs
// then, OnSetActive every time it is shown, OnKillActive when it is left
// (a FALSE answer keeps it). The tab of a page is the caption of its
// template (the root's window title), or the string nIDCaption.
//
// OK: the shown page's OnKillActive, then OnApply of every page made so far
// (a FALSE answer shows that page and keeps the sheet), then the sheet ends
// with IDOK. Cancel, Esc and the close box: the shown page's OnQueryCancel,
// then OnReset of every page made, then IDCANCEL.
//
// The pages belong to the caller; the sheet only refers to them. Either may
// be destroyed first.
#pragma once

#include "platform/afx/dialog.h"

#include <string>
#include <vector>

class CPropertySheet;
class QStackedWidget;
class QTabBar;
class QPushButton;

inline constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;

// Buttons of a sheet (PressButton).
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;

// Control id of the Apply button.
inline constexpr int ID_APPLY_NOW = 0x3021;

struct PROPSHEETHEADER {
    DWORD dwFlags = 0;
    UINT nStartPage = 0;
};

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // Every time the page is shown; after the first time the members are
    // exchanged into the controls again. Answers TRUE.
    virtual BOOL OnSetActive();
    // The page is left (another tab, OK, Apply): exchanges the controls
    // into the members; FALSE keeps the page shown.
    virtual BOOL OnKillActive();
    // OK or Apply reached this page: runs OnOK and answers TRUE.
    virtual BOOL OnApply();
    // Cancel reached this page: runs OnCancel.
    virtual void OnReset();
    // Cancel was asked while this page is shown; FALSE keeps the sheet.
    virtual BOOL OnQueryCancel();
    // The page's part of OK and Cancel; nothing by default (the sheet ends).
    void OnOK() override;
    void OnCancel() override;

    // A changed page enables the sheet's Apply button until it is applied.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }

    CPropertySheet* GetSheet() const { return m_pSheet; }
    UINT GetCaptionId() const { return m_nIDCaption; }
    // The window exists (the page has been shown in this run).
    bool IsCreated() const { return GetSafeHwnd() != nullptr; }

    INT_PTR DoModal() override { return -1; }
    // Not once the sheet is ending.
    bool CanNotify() const override;

protected:
    QDialog* MakeDialogWidget(QWidget* parent) override;

private:
    friend class CPropertySheet;
    bool CreatePage();

    CPropertySheet* m_pSheet = nullptr;
    UINT m_nIDCaption;
    bool m_bFirstSetActive = true;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog {
public:
    explicit CPropertySheet(const std::string& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    // Header flags (PSH_NOAPPLYNOW) and the first page shown.
    PROPSHEETHEADER m_psh;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    // Leaves the shown page (OnKillActive may refuse) and shows another.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);

    void SetTitle(const std::string& title);
    std::string GetTitle() const { return m_strCaption; }

    // Answers IDOK, IDCANCEL, or -1 when the sheet could not be made.
    INT_PTR DoModal() override;
    // Acts as if the button had been pressed.
    BOOL PressButton(int nButton);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL DestroyWindow() override;

    // Called by a page whose modified state changed.
    void PageModifiedChanged();

    // The tab bar and the page stack of the running sheet (for tests and
    // callers that need the widgets).
    QTabBar* GetTabControl() const { return m_tabs; }

protected:
    QDialog* MakeDialogWidget(QWidget* parent) override;

private:
    friend class CPropertyPage;
    void ForgetPage(CPropertyPage* pPage);
    bool ShowPage(int nPage, bool focusFirst);
    bool LeaveActivePage();
    void OnApplyNow();
    bool ApplyAll();
    void OnTabChanged(int index);

    std::string m_strCaption;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_stack = nullptr;
    QPushButton* m_apply = nullptr;
    bool m_bSwitching = false;
};
