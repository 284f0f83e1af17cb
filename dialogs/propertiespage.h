// What the four pages of the Properties sheet share: each control stores
// what it holds in the sheet's working context when it loses the focus, and
// a control whose value is refused keeps the focus. Leaving the page (another
// tab, OK, Enter) first runs the check of the control that has the focus, as
// leaving that control would, so no typed value is lost and a refused one
// keeps the page.
#pragma once

#include "platform/afx/propsheet.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace dorvane {

class PropertiesPage : public CPropertyPage {
public:
    explicit PropertiesPage(UINT nIDTemplate);
    ~PropertiesPage() override;

    BOOL OnInitDialog() override;
    // Runs the check of the control that has the focus; a refusal keeps the
    // page. Then the framework's exchange.
    BOOL OnKillActive() override;

protected:
    // The check of control nID when it loses the focus (a combo box, a
    // date-time picker); it answers false when it refused the value. Not
    // run while the page shows a message of its own, nor when the focus goes
    // to the sheet's Cancel button (cancelling needs no valid value).
    void MapLeave(int nID, std::function<bool()> check);
    // The ERP message (exclamation icon, OK button) that refuses the value
    // of control nID; the control gets the focus back. Answers false, for
    // the check to return.
    bool Refuse(int nID, const std::string& code);
    // An ERP message through a helper built from the working context, with
    // the page's checks held back while it is up.
    int ShowMessage(const std::string& code, int kind, UINT buttons);
    // A message of the program's own, under its title, the same way.
    int ShowText(const std::string& text, int kind, UINT buttons);
    // A modal run (a dialog the page opens) with the checks held back.
    template <class Run> auto HoldingChecks(Run run)
    {
        ++m_nHoldBack;
        struct Release {
            int& n;
            ~Release() { --n; }
        } release{m_nHoldBack};
        return run();
    }
    void FocusControl(int nID);

private:
    class KeyWatch;
    struct Leave {
        int nID;
        std::function<bool()> check;
    };
    bool HasCheck(int nID) const;
    // Runs the check of control nID; a value accepted ends its refusal.
    bool RunCheck(int nID);
    void OnKeyPress();

    std::vector<Leave> m_leaves;
    int m_nHoldBack = 0;
    // The control whose value was refused last, until the planner presses a
    // key: the sheet's OK or a tab clicked right after the refusal is kept
    // back without telling the planner twice.
    QPointer<QWidget> m_refused;
};

}  // namespace dorvane
