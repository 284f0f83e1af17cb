/*
 * Builds a tabbed dialog whose pages are dialogs of their own, placed in a QStackedWidget under a
 * QTabBar. The sheet's window is laid out from probed templates, while a page's real window is
 * made by ShowPage when the page is first needed. Moving off a page goes through LeaveActivePage,
 * where the page can refuse; OK and Apply then run ApplyAll over the created pages, and Cancel
 * resets them. Sheet and pages point at each other without owning each other, so both destructors
 * undo the link. m_tabs, m_stack and m_apply are null while there is no window, and m_nActive is
 * -1 while no page is shown.
 */
#include "platform/afx/propsheet.h"

#include "platform/afx/strings.h"
#include "platform/afx/templates.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window of a page: a child of the sheet's page stack. Esc inside it
// cancels the sheet; Enter goes on to the sheet's default button.
class PageWidget : public QDialog {
public:
    // A QDialog is a window of its own by default; Qt::Widget makes it an embedded child, so that
    // it can sit in the stack.
    PageWidget(CPropertySheet* sheet, QWidget* parent) : QDialog(parent), m_sheet(sheet) { setWindowFlags(Qt::Widget); }
    // Called before the sheet or page goes away, so that late events in the widget no longer reach
    // the sheet.
    void Disown() { m_sheet = nullptr; }

    void reject() override
    {
        // The base reject is not called, as it would hide just this page and leave an empty sheet
        // standing.
        if (m_sheet != nullptr) {
            m_sheet->OnControlNotify(IDCANCEL, BN_CLICKED);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Without a default button of the page's own, Enter travels on to
        // the sheet, whose default button is OK.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QList<QPushButton*> buttons = findChildren<QPushButton*>();
            if (std::none_of(buttons.begin(), buttons.end(),
                             [](const QPushButton* b) { return b->isDefault() && b->isVisible(); })) {
                // An ignored key event goes on to the parent widget, and so up to the sheet.
                event->ignore();
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    CPropertySheet* m_sheet;
};

// The sheet's window: Esc and the close box reach the sheet's Cancel.
class SheetWidget : public QDialog {
public:
    SheetWidget(CPropertySheet* sheet, QWidget* parent) : QDialog(parent), m_sheet(sheet) {}
    void Disown() { m_sheet = nullptr; }

    void reject() override
    {
        if (m_sheet == nullptr) {
            // Once disowned, it closes like an ordinary dialog.
            QDialog::reject();
            return;
        }
        m_sheet->OnControlNotify(IDCANCEL, BN_CLICKED);
    }

private:
    CPropertySheet* m_sheet;
};

struct TemplateInfo {
    QString caption;
    QSize size;
};

// What the sheet needs of a page before the page exists: the caption of its
// template (for the tab) and its size.
TemplateInfo ProbeTemplate(UINT nIDTemplate)
{
    // A throwaway dialog that is not shown. If the template cannot be built, the caption is empty
    // and the size is invalid, which leaves a maximum taken with expandedTo unchanged.
    QDialog probe;
    if (!afx::BuildTemplate(nIDTemplate, &probe)) {
        return {};
    }
    // Takes the larger value in each direction: a hint of 200x90 and a size of 180x120 give
    // 200x120.
    return {probe.windowTitle(), probe.sizeHint().expandedTo(probe.size())};
}

// The focus chain is a ring that also runs through widgets outside the page, hence the ancestor
// test and the stop on coming back to the page. Visibility is judged relative to the page, as the
// page itself may not be on screen yet.
QWidget* FirstControlOf(QWidget* page)
{
    for (QWidget* w = page->nextInFocusChain(); w != nullptr && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
            w->isVisibleTo(page)) {
            return w;
        }
    }
    return nullptr;
}

QPushButton* AddButton(QHBoxLayout* row, QWidget* parent, const char* name, const QString& text, int id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty(afx::kCtrlIdProperty, id);
    row->addWidget(button);
    return button;
}

}  // namespace

// ---------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CPropertyPage::~CPropertyPage()
{
    // The sheet is told through ForgetPage, not RemovePage, because RemovePage would call back
    // into a page that is half destroyed.
    if (auto* widget = dynamic_cast<PageWidget*>(GetDialogWidget())) {
        widget->Disown();
    }
    if (m_pSheet != nullptr) {
        m_pSheet->ForgetPage(this);
    }
}

// The parent passed in is ignored: a page lives in its sheet's stack, so the sheet's window has to
// exist first. The widget joins the stack only after its template was built, so a failure leaves
// nothing behind there.
QDialog* CPropertyPage::MakeDialogWidget(QWidget*)
{
    if (m_pSheet == nullptr || m_pSheet->m_stack == nullptr) {
        return nullptr;
    }
    auto* widget = new PageWidget(m_pSheet, m_pSheet->m_stack);
    if (!afx::BuildTemplate(GetTemplateId(), widget)) {
        delete widget;
        return nullptr;
    }
    m_pSheet->m_stack->addWidget(widget);
    return widget;
}

bool CPropertyPage::CreatePage()
{
    // A page may be created again after its window was destroyed, so both flags start afresh.
    m_bFirstSetActive = true;
    m_bModified = FALSE;
    return Create(GetTemplateId(), m_pSheet) != FALSE && GetSafeHwnd() != nullptr;
}

// The first activation after CreatePage leaves the controls as they are; later ones reload them
// from the members, which other pages may have changed meanwhile.
BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive) {
        m_bFirstSetActive = false;
    } else {
        UpdateData(FALSE);
    }
    return TRUE;
}

// Copies the controls into the members. If that fails, the FALSE keeps the page active, because
// LeaveActivePage passes the refusal on.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// An override that returns FALSE stops ApplyAll and so keeps the sheet open.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

// A page stays silent as long as its sheet does, for example while the sheet is not yet ready for
// notifications.
bool CPropertyPage::CanNotify() const
{
    return CDialog::CanNotify() && (m_pSheet == nullptr || m_pSheet->CanNotify());
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged != FALSE;
    if (m_pSheet != nullptr) {
        m_pSheet->PageModifiedChanged();
    }
}

// ---------------------------------------------------------------------------
// CPropertySheet

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(caption)
{
    // Stored unchecked, as pages are added later; OnInitDialog checks it against the page count.
    m_psh.nStartPage = iSelectPage;
    MapCommand(static_cast<UINT>(ID_APPLY_NOW), [this] { OnApplyNow(); });
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(LoadString(nIDCaption), pParentWnd, iSelectPage)
{
}

CPropertySheet::~CPropertySheet()
{
    if (auto* widget = dynamic_cast<SheetWidget*>(GetDialogWidget())) {
        widget->Disown();
    }
    DestroyWindow();
    // The pages may outlive the sheet, and their destructors would otherwise call ForgetPage on a
    // sheet that is gone.
    for (CPropertyPage* page : m_pages) {
        page->m_pSheet = nullptr;
    }
}

// Null and pages already in this sheet are ignored. A page of another sheet is taken out of that
// one first, so it has one sheet at a time. The caller keeps ownership.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr || GetPageIndex(pPage) >= 0) {
        return;
    }
    if (pPage->m_pSheet != nullptr) {
        pPage->m_pSheet->RemovePage(pPage);
    }
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_tabs != nullptr) {
        const TemplateInfo info = ProbeTemplate(pPage->GetTemplateId());
        // A tab bar selects the first tab it gets and signals it; blocked, this does not start a
        // page switch.
        const QSignalBlocker block(m_tabs);
        m_tabs->addTab(pPage->GetCaptionId() != 0 ? afx::ToQt(LoadString(pPage->GetCaptionId())) : info.caption);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount()) {
        return;
    }
    CPropertyPage* page = m_pages[static_cast<std::size_t>(nPage)];
    const bool wasActive = nPage == m_nActive;
    // The window goes while the page still knows its sheet; the link is cut afterwards.
    if (page->IsCreated()) {
        page->DestroyWindow();
    }
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_tabs != nullptr) {
        // Removing the current tab makes the bar pick another and signal it; the switch is done by
        // hand below instead.
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(nPage);
    }
    // Keeps the index on the same page: with page 2 active, removing page 0 makes it 1.
    if (m_nActive > nPage) {
        --m_nActive;
    } else if (wasActive) {
        m_nActive = -1;
        if (m_tabs != nullptr && !m_pages.empty()) {
            // The page that moved into the gap is shown, or the last one: removing page 2 of three
            // gives min(2, 1) = 1. The removed page is not asked for leave, as it is already gone.
            ShowPage(std::min(nPage, GetPageCount() - 1), false);
        }
    }
}

// Used from a page's destructor, so the page is compared by address but not called, and no other
// page is shown in its place.
void CPropertySheet::ForgetPage(CPropertyPage* pPage)
{
    const int index = GetPageIndex(pPage);
    if (index < 0) {
        return;
    }
    m_pages.erase(m_pages.begin() + index);
    if (m_tabs != nullptr) {
        const QSignalBlocker block(m_tabs);
        m_tabs->removeTab(index);
    }
    if (m_nActive == index) {
        m_nActive = -1;
    } else if (m_nActive > index) {
        --m_nActive;
    }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(nPage)];
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    // The -1 for an unknown page is turned down by the overloads that take an index.
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Before a page is shown, the start page stands in; the result is null if that number has no
    // page.
    return GetPage(m_nActive >= 0 ? m_nActive : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nActive >= 0 ? m_nActive : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount()) {
        return FALSE;
    }
    // Without a window there is nothing to switch, so the number becomes the start page and the
    // call succeeds.
    if (m_tabs == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (nPage == m_nActive) {
        return TRUE;
    }
    // The current page may refuse, and then it stays active.
    if (!LeaveActivePage()) {
        return FALSE;
    }
    return ShowPage(nPage, false) ? TRUE : FALSE;
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(const std::string& title)
{
    m_strCaption = title;
    if (QDialog* widget = GetDialogWidget()) {
        widget->setWindowTitle(afx::ToQt(title));
    }
}

QDialog* CPropertySheet::MakeDialogWidget(QWidget* parent)
{
    auto* widget = new SheetWidget(this, parent);
    widget->setObjectName(QStringLiteral("propertySheet"));
    widget->setWindowTitle(afx::ToQt(m_strCaption));
    auto* layout = new QVBoxLayout(widget);
    m_tabs = new QTabBar(widget);
    m_tabs->setObjectName(QStringLiteral("sheetTabs"));
    m_tabs->setExpanding(false);
    // Clicking a tab takes the focus, so the control being left sends its
    // kill-focus before the page is left.
    m_tabs->setFocusPolicy(Qt::StrongFocus);
    m_stack = new QStackedWidget(widget);
    m_stack->setObjectName(QStringLiteral("sheetPages"));
    layout->addWidget(m_tabs);
    layout->addWidget(m_stack, 1);

    // The stack is made as large as the largest page, so the sheet keeps its size when a page is
    // created later.
    QSize largest;
    for (CPropertyPage* page : m_pages) {
        const TemplateInfo info = ProbeTemplate(page->GetTemplateId());
        largest = largest.expandedTo(info.size);
        m_tabs->addTab(page->GetCaptionId() != 0 ? afx::ToQt(LoadString(page->GetCaptionId())) : info.caption);
    }
    m_stack->setMinimumSize(largest);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* ok = AddButton(buttons, widget, "ok", QStringLiteral("OK"), IDOK);
    ok->setDefault(true);
    AddButton(buttons, widget, "cancel", QStringLiteral("Cancel"), IDCANCEL);
    // With PSH_NOAPPLYNOW, m_apply stays null, which the code using it checks for.
    if ((m_psh.dwFlags & PSH_NOAPPLYNOW) == 0) {
        m_apply = AddButton(buttons, widget, "apply", QStringLiteral("&Apply"), ID_APPLY_NOW);
        m_apply->setEnabled(false);
    }
    layout->addLayout(buttons);

    // Connected after the tabs are added, so the bar's own selection of the first tab does not
    // reach OnTabChanged.
    QObject::connect(m_tabs, &QTabBar::currentChanged, widget, [this](int index) { OnTabChanged(index); });
    m_nActive = -1;
    return widget;
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_pages.empty()) {
        return -1;
    }
    const INT_PTR result = CDialog::DoModal();
    if (result == -1) {
        return -1;
    }
    // Callers see three results: -1 when there are no pages or the dialog failed, IDOK, and
    // IDCANCEL for any other end code.
    return result == IDOK ? IDOK : IDCANCEL;
}

BOOL CPropertySheet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A start page past the end becomes the first: 7 with three pages gives 0.
    const int start = m_psh.nStartPage < m_pages.size() ? static_cast<int>(m_psh.nStartPage) : 0;
    ShowPage(start, true);
    // The focus is placed on the page's first control, not on the tabs.
    return FALSE;
}

// Does not ask the page being left; callers do that beforehand with LeaveActivePage. False means
// that the switch did not happen.
bool CPropertySheet::ShowPage(int nPage, bool focusFirst)
{
    CPropertyPage* page = GetPage(nPage);
    if (page == nullptr || m_stack == nullptr) {
        return false;
    }
    // The page's own code runs during creation and OnSetActive and may close the sheet. The
    // QPointer turns null if the widget dies, so the check below can stop before the stack and
    // tabs are used.
    QPointer<QDialog> sheetWidget = GetDialogWidget();
    if (!page->IsCreated() && !page->CreatePage()) {
        return false;
    }
    // The page learns it is shown before it appears.
    page->OnSetActive();
    if (sheetWidget == nullptr || GetDialogWidget() != sheetWidget || page->GetSafeHwnd() == nullptr) {
        return false;
    }
    m_nActive = nPage;
    {
        // The bar follows the page here; its signal would start a second switch.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(nPage);
    }
    m_stack->setCurrentWidget(page->GetSafeHwnd());
    if (focusFirst) {
        if (QWidget* first = FirstControlOf(page->GetSafeHwnd())) {
            first->setFocus(Qt::TabFocusReason);
        }
    }
    return true;
}

bool CPropertySheet::LeaveActivePage()
{
    CPropertyPage* page = GetPage(m_nActive);
    // With no active page, or one without a window, there is nothing to refuse.
    return page == nullptr || !page->IsCreated() || page->OnKillActive() != FALSE;
}

// The tab bar has already moved when this runs. If page 0 refuses a click on tab 2, the bar is set
// back to 0, with signals blocked so that this does not count as another switch.
void CPropertySheet::OnTabChanged(int index)
{
    if (m_bSwitching || index == m_nActive) {
        return;
    }
    // Page handlers can change the tab again while this runs; the flag makes such nested signals
    // return at once.
    m_bSwitching = true;
    const int previous = m_nActive;
    if (!LeaveActivePage() || !ShowPage(index, false)) {
        // A handler may have destroyed the sheet's window, which sets m_tabs to null.
        if (m_tabs != nullptr) {
            const QSignalBlocker block(m_tabs);
            m_tabs->setCurrentIndex(previous);
        }
    }
    m_bSwitching = false;
}

bool CPropertySheet::ApplyAll()
{
    // A copy: a page's handler may change the sheet.
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages) {
        // Skips pages that left the sheet during the loop, tested by address before the page is
        // used, and pages that were not opened and so have nothing to apply.
        if (GetPageIndex(page) < 0 || !page->IsCreated()) {
            continue;
        }
        if (!page->OnApply()) {
            // Pages before the refusing one have already applied. The modified flags are kept, so
            // Apply remains available.
            return false;
        }
    }
    for (CPropertyPage* page : m_pages) {
        page->m_bModified = FALSE;
    }
    PageModifiedChanged();
    return true;
}

void CPropertySheet::OnApplyNow()
{
    // Leaving the page first brings its controls into its members, which OnApply then works from.
    if (!LeaveActivePage()) {
        return;
    }
    ApplyAll();
}

void CPropertySheet::OnOK()
{
    // A refusal from either step leaves the sheet open.
    if (!LeaveActivePage() || !ApplyAll()) {
        return;
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    // Only the active page can veto the cancel; after that each created page is reset.
    CPropertyPage* active = GetPage(m_nActive);
    if (active != nullptr && active->IsCreated() && !active->OnQueryCancel()) {
        return;
    }
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages) {
        if (GetPageIndex(page) >= 0 && page->IsCreated()) {
            page->OnReset();
        }
    }
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::PressButton(int nButton)
{
    switch (nButton) {
    case PSBTN_OK: return OnControlNotify(IDOK, BN_CLICKED);
    case PSBTN_CANCEL: return OnControlNotify(IDCANCEL, BN_CLICKED);
    case PSBTN_APPLYNOW:
        // A disabled button cannot be clicked, so pressing it from code fails too. The other
        // buttons take the same path as a real click.
        if (m_apply == nullptr || !m_apply->isEnabled()) {
            return FALSE;
        }
        return OnControlNotify(static_cast<UINT>(ID_APPLY_NOW), BN_CLICKED);
    default: return FALSE;
    }
}

void CPropertySheet::PageModifiedChanged()
{
    if (m_apply == nullptr) {
        return;
    }
    // Apply is enabled as long as at least one page has unsaved changes.
    const bool any =
        std::any_of(m_pages.begin(), m_pages.end(), [](const CPropertyPage* p) { return p->IsModified(); });
    m_apply->setEnabled(any);
}

BOOL CPropertySheet::DestroyWindow()
{
    // A second call ends here, so the destructor may call this after the window is already gone.
    if (GetSafeHwnd() == nullptr) {
        return FALSE;
    }
    // The pages go first, each through its own window's end.
    for (CPropertyPage* page : m_pages) {
        if (page->IsCreated()) {
            if (auto* widget = dynamic_cast<PageWidget*>(page->GetDialogWidget())) {
                widget->Disown();
            }
            page->DestroyWindow();
        }
    }
    if (auto* widget = dynamic_cast<SheetWidget*>(GetDialogWidget())) {
        widget->Disown();
    }
    // Cleared before the base call destroys the widgets, so that code run during the teardown
    // finds null instead of dead pointers.
    m_tabs = nullptr;
    m_stack = nullptr;
    m_apply = nullptr;
    m_nActive = -1;
    return CDialog::DestroyWindow();
}
