/*
 * Ties a control to a check that runs when the focus leaves it, and once more before the page is
 * left. MapLeave stores the check in m_leaves and hooks the focus notifications; RunCheck finds it
 * by control id. Refuse notes the refused control in m_refused, which makes OnKillActive hold the
 * page until KeyWatch sees a key press or the value is accepted. While m_nHoldBack is above zero,
 * losing the focus runs no check.
 */
#include "dialogs/propertiespage.h"

#include "app/messagehelper.h"
#include "dialogs/propertiessheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace dorvane {

// Sees the keys that reach the page from its controls (Enter on its way to
// the sheet's OK among them).
class PropertiesPage::KeyWatch : public QObject {
public:
    // The filter is a child of the page's widget, so it can outlive the page object; m_page is
    // then null.
    KeyWatch(PropertiesPage* page, QObject* parent) : QObject(parent), m_page(page) {}
    void Disown() { m_page = nullptr; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (m_page != nullptr && event->type() == QEvent::KeyPress) {
            m_page->OnKeyPress();
        }
        return false;
    }

private:
    PropertiesPage* m_page;
};

namespace {

// The control (the widget that carries a control id) that holds `widget`.
QWidget* ControlHolding(QWidget* widget, const QWidget* page)
{
    // The focus can sit in an inner widget without an id, such as a combo box's edit field, so the
    // search climbs to the parent that has one.
    for (QWidget* w = widget; w != nullptr && w != page; w = w->parentWidget()) {
        if (w->property(afx::kCtrlIdProperty).isValid()) {
            return w;
        }
    }
    return nullptr;
}

bool FocusGoesToCancel()
{
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button != nullptr && button->property(afx::kCtrlIdProperty).toInt() == IDCANCEL;
}

}  // namespace

PropertiesPage::PropertiesPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

PropertiesPage::~PropertiesPage()
{
    if (QWidget* page = GetSafeHwnd()) {
        for (KeyWatch* watch : page->findChildren<KeyWatch*>(Qt::FindDirectChildrenOnly)) {
            watch->Disown();
        }
    }
}

BOOL PropertiesPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (QWidget* page = GetSafeHwnd()) {
        page->installEventFilter(new KeyWatch(this, page));
    }
    return TRUE;
}

void PropertiesPage::MapLeave(int nID, std::function<bool()> check)
{
    m_leaves.push_back({nID, check});
    // The id is captured, not the check: RunCheck looks the check up when the focus leaves.
    auto guarded = [this, nID] {
        if (m_nHoldBack == 0 && !FocusGoesToCancel()) {
            RunCheck(nID);
        }
    };
    // A combo box reports the loss as a command and a date-time picker as a notification, so both
    // are mapped for the id.
    MapControl(static_cast<UINT>(nID), CBN_KILLFOCUS, guarded);
    MapNotify(static_cast<UINT>(nID), NM_KILLFOCUS, [guarded](NMHDR*, LRESULT* pResult) {
        guarded();
        *pResult = 0;
    });
}

bool PropertiesPage::HasCheck(int nID) const
{
    for (const Leave& leave : m_leaves) {
        if (leave.nID == nID) {
            return true;
        }
    }
    return false;
}

bool PropertiesPage::RunCheck(int nID)
{
    for (const Leave& leave : m_leaves) {
        if (leave.nID != nID) {
            continue;
        }
        // A copy: the check runs message boxes and may change the page.
        const std::function<bool()> check = leave.check;
        if (!check()) {
            return false;
        }
        // Accepting one control's value leaves the refusal of another in force.
        if (m_refused != nullptr && m_refused == GetControl(nID)) {
            m_refused = nullptr;
        }
        return true;
    }
    return true;
}

BOOL PropertiesPage::OnKillActive()
{
    QWidget* page = GetSafeHwnd();
    QWidget* focus = page != nullptr ? ControlHolding(QApplication::focusWidget(), page) : nullptr;
    if (focus != nullptr && page->isAncestorOf(focus)) {
        // No key since the refusal means the same value, so the page stays without a second
        // message.
        if (focus == m_refused) {
            return FALSE;
        }
        const int id = focus->property(afx::kCtrlIdProperty).toInt();
        if (HasCheck(id) && !RunCheck(id)) {
            return FALSE;
        }
    }
    return CPropertyPage::OnKillActive();
}

int PropertiesPage::ShowMessage(const std::string& code, int kind, UINT buttons)
{
    return HoldingChecks([&] { return CMessageHelper(g_propertiesContext).ShowErpMessage(code, kind, buttons); });
}

int PropertiesPage::ShowText(const std::string& text, int kind, UINT buttons)
{
    return HoldingChecks([&] { return CMessageHelper(g_propertiesContext).ShowMessageBox(text, kind, buttons); });
}

bool PropertiesPage::Refuse(int nID, const std::string& code)
{
    // The message box takes the focus, so the control gets it back afterwards.
    ShowMessage(code, 1, MB_OK);
    FocusControl(nID);
    m_refused = GetControl(nID);
    return false;
}

void PropertiesPage::FocusControl(int nID)
{
    if (QWidget* control = GetControl(nID)) {
        // Moving the focus makes another control lose it, and that must not start its check.
        ++m_nHoldBack;
        control->setFocus(Qt::OtherFocusReason);
        --m_nHoldBack;
    }
}

void PropertiesPage::OnKeyPress()
{
    m_refused = nullptr;
}

}  // namespace dorvane
