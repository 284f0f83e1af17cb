// Shared pieces of the release tests: the program's state reset with the
// scripted ERP connected, the ERP messages shown, and the texts of the
// progress window as a release steps through it.
#pragma once

#include "app/progressdlg.h"
#include "dialogs/releaselists.h"
#include "erp/erpconnection.h"
#include "res/resource.h"
#include "tests/app/apptest.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/scriptederp.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace releasetest {

inline constexpr com::DISPID kSetCompany = 120;
inline constexpr com::DISPID kGetMessage = 58;

// The scripted ERP, connected, with every ERP message answering "erp text".
struct ScriptedSession {
    fixtures::ScriptedErp erp;

    ScriptedSession()
    {
        apptest::ResetProgramState();
        erp.always(kGetMessage).answer(1).text(3, "erp text").text(4, "erp caption");
        CSessionContext login;
        login.m_loginInfo.SetCompany(100);
        login.m_loginInfo.SetUserName("planner");
        login.m_loginInfo.SetPassword("secret");
        ErpConnect(login);
        erp.clearCalls();
    }
    ~ScriptedSession() { ErpDisconnect(); }

    // The codes of the ERP messages asked for, in order.
    std::vector<std::string> MessageCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& call : erp.callsTo(kGetMessage)) {
            codes.push_back(call.bstr(1));
        }
        return codes;
    }
    // The framework methods called, without the company and the messages.
    std::vector<int> Methods() const
    {
        std::vector<int> ids;
        for (com::DISPID id : erp.dispids()) {
            if (id != kSetCompany && id != kGetMessage) {
                ids.push_back(id);
            }
        }
        return ids;
    }
};

// A double click on a line, after selecting it, as the mouse gives them.
inline void DoubleClick(dorvane::ReleaseListDialog& list, int row, int column = 0)
{
    list.m_listCtrl.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    NMITEMACTIVATE nm;
    nm.iItem = row;
    nm.iSubItem = column;
    afx::SendNotify(list.m_listCtrl.GetList(), NM_DBLCLK, &nm.hdr);
}

// Types into the engineer box as the planner would: what was there is
// replaced, and typing leaves no item of the list picked.
inline void Type(CWnd& wnd, int id, const std::string& text)
{
    auto* box = wnd.GetControlAs<QComboBox>(id);
    QVERIFY(box != nullptr && box->lineEdit() != nullptr);
    fixtures::Focus(wnd, id);
    box->lineEdit()->selectAll();
    if (text.empty()) {
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    } else {
        QTest::keyClicks(box->lineEdit(), QString::fromStdString(text));
    }
}

// The message of the progress window that is up, or "" when none is.
inline std::string ProgressMessage()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->property("afxTemplateId").toUInt() == IDD_PROGRESS) {
            for (QWidget* child : window->findChildren<QWidget*>()) {
                if (child->property("ctrlId").toInt() == IDC_PROGRESS_MESSAGE) {
                    if (auto* label = qobject_cast<QLabel*>(child)) {
                        return label->text().toStdString();
                    }
                }
            }
        }
    }
    return {};
}

}  // namespace releasetest
