// Dialogs from templates: modal and modeless runs, data exchange and its
// messages, control notifications with their timing.
#include "tests/fixtures/dialogscript.h"

#include "ui_modeless.h"
#include "ui_testdialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Runs dialogs built from two registered templates and checks what goes into the controls, what
// comes back into the members and which notifications arrive with which focus. CTestDlg is the
// shared subject: its mapped notifications go through Note into a list of strings that the tests
// compare in order. Modal tests queue their steps in a DialogScript before DoModal, since that
// call returns only once the dialog has ended, and afterwards ask the script whether everything
// queued took place. Tests of the exchange alone create the dialog without a modal loop and call
// UpdateData directly.
constexpr UINT kTestTemplate = 300;
constexpr UINT kModelessTemplate = 301;

class CTestDlg : public CDialog {
public:
    // The handlers are mapped before any window exists, so they also hear what happens while the
    // dialog opens; tests that compare the events clear the list first. 1004 has no handler for
    // gaining the focus, hence no "set 1004" entry in any expected list. The lambdas keep this, so
    // the dialog must stay where it was built.
    explicit CTestDlg(UINT id = kTestTemplate) : CDialog(id)
    {
        for (UINT ctrl : {1001u, 1002u}) {
            // ctrl is captured by value because the handler runs long after the loop variable is
            // gone.
            MapControl(ctrl, EN_KILLFOCUS, [this, ctrl] { Note("kill", ctrl); });
            MapControl(ctrl, EN_SETFOCUS, [this, ctrl] { Note("set", ctrl); });
        }
        MapControl(1004, CBN_KILLFOCUS, [this] { Note("kill", 1004); });
        MapControl(1004, CBN_DROPDOWN, [this] { Note("dropdown", 1004); });
        MapControl(1004, CBN_SELCHANGE, [this] { Note("selchange", 1004); });
        MapControl(1004, CBN_CLOSEUP, [this] {
            Note("closeup", 1004);
            // The index is read inside the notification itself, so the test sees what a real
            // close-up handler would see, not what the box holds later.
            closeUpSelection = GetControlAs<QComboBox>(1004)->currentIndex();
        });
    }

    // The focus is read at the moment of the notification, which is how a test can tell whether
    // the focus had already moved: "kill 1001 focus 1002" means that 1001 was told after 1002 had
    // it. Without a focused window the entry ends in 0. The entry is stored before onNote runs, so
    // anything the hook sets off is listed after its cause.
    void Note(const char* what, UINT ctrl)
    {
        CWnd* focus = GetFocus();
        events.push_back(std::string(what) + " " + std::to_string(ctrl) + " focus " +
                         std::to_string(focus != nullptr ? focus->GetDlgCtrlID() : 0));
        if (onNote) {
            onNote(what, ctrl);
        }
    }

    // The items must be in the boxes before the base call, because the members are shown from
    // there on and "ga" can pick "Gamma" only from a filled list. A QComboBox selects its first
    // item when items are added to an empty box; setting -1 undoes that, so a selection seen later
    // comes from the exchange.
    BOOL OnInitDialog() override
    {
        for (int id : {1003, 1004}) {
            auto* combo = GetControlAs<QComboBox>(id);
            combo->addItems({"Alpha", "Beta", "Gamma"});
            combo->setCurrentIndex(-1);
        }
        return CDialog::OnInitDialog();
    }

    // Each check directly follows the transfer of its own value, so that a refusal sends the focus
    // to the right control: a long name to 1001, a bad number to 1002. The order also decides
    // which message comes first when several values are wrong, as a refusal ends the exchange
    // there. When showing, DDV_MaxChars also sets the length limit of the box.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_name);
        DDV_MaxChars(pDX, m_name, 5);
        DDX_Text(pDX, 1002, m_number);
        DDV_MinMaxLong(pDX, m_number, 1, 999);
        DDX_CBString(pDX, 1003, m_edit);
        DDX_CBString(pDX, 1004, m_list);
        DDX_Check(pDX, 1005, m_check);
        DDX_Radio(pDX, 1006, m_radio);
    }

    std::string m_name = "Ann";
    long m_number = 5;
    std::string m_edit;
    std::string m_list = "ga";
    int m_check = 0;
    int m_radio = -1;
    std::vector<std::string> events;
    std::function<void(const char*, UINT)> onNote;
    // -2 means that no close-up has come yet; -1 would not do, as it is the index of a box without
    // a selection.
    int closeUpSelection = -2;
};

QComboBox* Combo(CWnd& wnd, int id)
{
    return wnd.GetControlAs<QComboBox>(id);
}

}  // namespace

// Qt Test finds the slots by name and runs them in the order declared. A slot ending in _data
// supplies the rows of the slot with the same stem, initTestCase runs once before the others, and
// cleanup runs after each test and each row. Renaming one of these silently changes its role.
class TestAfxDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        afx::RegisterUiTemplate<Ui::TestDialog>(kTestTemplate);
        afx::RegisterUiTemplate<Ui::ModelessDialog>(kModelessTemplate);
    }
    // Objects released with deleteLater stay until an event loop or this call handles the request,
    // so without it the windows of one row could still be there in the next.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void modalRunShowsAndTakesBackMembers();
    void endings_data();
    void endings();
    void refusedValues_data();
    void refusedValues();
    void numberReading_data();
    void numberReading();
    void comboAndButtonExchange();
    void killFocusArrivesWithFocusOnNewControl();
    void boxFromKillFocusAndRefocus();
    void noNotificationsDuringExchangeOrAfterEnd();
    void comboDropDownAndCloseUp();
    void modelessDialogShowsAndHides();
    void disabledControlKeepsTheFocus_data();
    void disabledControlKeepsTheFocus();
    void unknownTemplateFailsWithoutRun();
};

void TestAfxDialog::modalRunShowsAndTakesBackMembers()
{
    CTestDlg dlg;
    fixtures::DialogScript script;
    // A failed QCOMPARE in here leaves only the lambda, not the test, and the steps after it, the
    // closing press included, are skipped. That is why the result of DoModal and script.Done() are
    // checked afterwards as well.
    script.Dialog<CTestDlg>([](CTestDlg& d) {
        QCOMPARE(d.GetControlAs<QLineEdit>(1001)->text(), QString("Ann"));
        QCOMPARE(d.GetControlAs<QLineEdit>(1002)->text(), QString("5"));
        QCOMPARE(Combo(d, 1004)->currentText(), QString("Gamma"));  // "ga" picks the first item it begins
        // The first control of the tab order has the focus.
        QCOMPARE(QApplication::focusWidget(), d.GetControl(1001));
        fixtures::SetText(d, 1001, "Bob");
        fixtures::SetText(d, 1002, "42");
        fixtures::Press(d, IDOK);
    });
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(dlg.m_name, std::string("Bob"));
    QCOMPARE(dlg.m_number, 42L);
    // The member started as "ga" and comes back as the full text of the item it selected, so an
    // exchange that nobody edits can still change a member.
    QCOMPARE(dlg.m_list, std::string("Gamma"));
    QVERIFY(dlg.GetSafeHwnd() == nullptr);  // the window goes with the run
}

void TestAfxDialog::endings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("cancel button") << "cancel" << IDCANCEL;
    QTest::newRow("escape") << "escape" << IDCANCEL;
    QTest::newRow("close box") << "close" << IDCANCEL;
    QTest::newRow("enter") << "enter" << IDOK;
}

void TestAfxDialog::endings()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    CTestDlg dlg;
    fixtures::DialogScript script;
    script.Dialog<CTestDlg>([&](CTestDlg& d) {
        QWidget* window = d.GetSafeHwnd();
        if (how == "cancel") {
            fixtures::Press(d, IDCANCEL);
        } else if (how == "escape") {
            // The key goes to the edit box, not to the dialog, so the row also covers the way an
            // unhandled key takes up to the window. Return below works the same way and ends with
            // the default button's result.
            QTest::keyClick(d.GetControl(1001), Qt::Key_Escape);
        } else if (how == "close") {
            window->close();
        } else {
            QTest::keyClick(d.GetControl(1001), Qt::Key_Return);
        }
    });
    QCOMPARE(dlg.DoModal(), INT_PTR(result));
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestAfxDialog::refusedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // Each row has just one bad value. The name is checked before the number, so a row with both
    // wrong would show only the message about the name.
    QTest::newRow("not a number") << "Ann"
                                  << "12a"
                                  << "Please enter a whole number." << 1002;
    QTest::newRow("empty number") << "Ann"
                                  << ""
                                  << "Please enter a whole number." << 1002;
    QTest::newRow("over the range") << "Ann"
                                    << "1000"
                                    << "Please enter a whole number from 1 to 999." << 1002;
    QTest::newRow("under the range") << "Ann"
                                     << "0"
                                     << "Please enter a whole number from 1 to 999." << 1002;
    QTest::newRow("too long") << "Annabel"
                              << "5"
                              << "Please enter no more than 5 characters." << 1001;
}

void TestAfxDialog::refusedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(int, focus);
    // The application object gives the message box its caption, checked at the end as "dorvane",
    // and has to live until the dialog has closed.
    CWinApp app("dorvane");
    CTestDlg dlg;
    fixtures::DialogScript script;
    script
        .Dialog<CTestDlg>([&](CTestDlg& d) {
            fixtures::SetText(d, 1001, name.toStdString());
            fixtures::SetText(d, 1002, number.toStdString());
            fixtures::Press(d, IDOK);
            // Refused: the dialog stays, the control at fault has the focus.
            QVERIFY(!d.IsEnded());
            QCOMPARE(QApplication::focusWidget(), d.GetControl(focus));
            // IDOK was refused, so the dialog still runs; without this press DoModal would not
            // return.
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDOK, message.toStdString());
    // The box comes while the dialog runs, so it is queued after the dialog.
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes().front().caption, std::string("dorvane"));
    QCOMPARE(script.Boxes().front().type, MB_OK | MB_ICONEXCLAMATION);
}

void TestAfxDialog::numberReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<long>("value");
    QTest::newRow("blanks around") << "  42 " << true << 42L;
    QTest::newRow("signs") << "-7" << true << -7L;
    QTest::newRow("plus") << "+3" << true << 3L;
    QTest::newRow("32-bit top") << "2147483647" << true << 2147483647L;
    QTest::newRow("32-bit bottom") << "-2147483648" << true << -2147483648L;
    // One past the 32-bit top is refused even on platforms where long has 64 bits, so the limit
    // does not depend on the size of long.
    QTest::newRow("past 32 bits") << "2147483648" << false << 0L;
    QTest::newRow("exponent") << "1e3" << false << 0L;
    QTest::newRow("inner blank") << "12 3" << false << 0L;
    QTest::newRow("sign only") << "-" << false << 0L;
    QTest::newRow("empty") << "" << false << 0L;
}

void TestAfxDialog::numberReading()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(long, value);
    long out = 0;
    QCOMPARE(afx::ParseDialogNumber(text.toStdString(), out), ok);
    // The value column matters only for accepted texts; the 0 in the refused rows is a filler, and
    // nothing is checked about out after a refusal.
    if (ok) {
        QCOMPARE(out, value);
    }
}

void TestAfxDialog::comboAndButtonExchange()
{
    CTestDlg dlg;
    QVERIFY(dlg.Create(kTestTemplate));
    fixtures::Activate(dlg.GetSafeHwnd());
    struct Load {
        const char* value;
        int editIndex;
        const char* editText;
    };
    // Editable box: prefix match ignoring case, else the text itself.
    for (const Load& c : {Load{"be", 1, "Beta"}, Load{"zz", -1, "zz"}, Load{"", -1, ""}}) {
        dlg.m_edit = c.value;
        QVERIFY(dlg.UpdateData(FALSE));
        QCOMPARE(Combo(dlg, 1003)->currentIndex(), c.editIndex);
        QCOMPARE(Combo(dlg, 1003)->currentText(), QString(c.editText));
    }
    // Drop-down list: an unknown text keeps the selection; an empty one clears it.
    dlg.m_list = "Alpha";
    dlg.UpdateData(FALSE);
    dlg.m_list = "zz";
    dlg.UpdateData(FALSE);
    QCOMPARE(Combo(dlg, 1004)->currentIndex(), 0);
    dlg.m_list.clear();
    dlg.UpdateData(FALSE);
    QCOMPARE(Combo(dlg, 1004)->currentIndex(), -1);

    // Radio group: 1006..1008; 1009 starts a group of its own.
    dlg.m_radio = 1;
    dlg.m_check = 2;
    dlg.UpdateData(FALSE);
    QVERIFY(dlg.GetControlAs<QRadioButton>(1007)->isChecked());
    QCOMPARE(dlg.GetControlAs<QCheckBox>(1005)->checkState(), Qt::PartiallyChecked);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so this checks
    // that the exchange does clear a group for -1.
    dlg.m_radio = -1;
    dlg.UpdateData(FALSE);
    QVERIFY(!dlg.GetControlAs<QRadioButton>(1007)->isChecked());
    dlg.GetControlAs<QRadioButton>(1009)->setChecked(true);
    dlg.GetControlAs<QCheckBox>(1005)->setCheckState(Qt::Checked);
    QVERIFY(dlg.UpdateData(TRUE));
    // The checked 1009 lies outside the group that starts at 1006, so the group still reads as -1.
    // Checking 1008 further down gives 2, its distance from 1006.
    QCOMPARE(dlg.m_radio, -1);
    QCOMPARE(dlg.m_check, 1);
    dlg.GetControlAs<QRadioButton>(1008)->setChecked(true);
    QVERIFY(dlg.UpdateData(TRUE));
    QCOMPARE(dlg.m_radio, 2);

    // A text longer than the limit stays whole when shown, from its
    // beginning; typing more stops.
    dlg.m_name = "Annabel";
    dlg.UpdateData(FALSE);
    QCOMPARE(dlg.GetControlAs<QLineEdit>(1001)->text(), QString("Annabel"));
    QCOMPARE(dlg.GetControlAs<QLineEdit>(1001)->cursorPosition(), 0);
    // The limit grows to the length of the text shown, 7 for "Annabel" against the allowed 5,
    // since QLineEdit would otherwise cut the text. With "Ann" it returns to 5.
    QCOMPARE(dlg.GetControlAs<QLineEdit>(1001)->maxLength(), 7);
    dlg.m_name = "Ann";
    dlg.UpdateData(FALSE);
    QCOMPARE(dlg.GetControlAs<QLineEdit>(1001)->maxLength(), 5);
    dlg.DestroyWindow();
}

void TestAfxDialog::killFocusArrivesWithFocusOnNewControl()
{
    CTestDlg dlg;
    fixtures::DialogScript script;
    script.Dialog<CTestDlg>([](CTestDlg& d) {
        d.events.clear();
        fixtures::Focus(d, 1002);
        fixtures::Focus(d, 1004);
        fixtures::Press(d, IDCANCEL);
    });
    dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
    // Moving from 1001 to 1002 gives a kill and a set, moving on to 1004 only the kill of 1002.
    // Cancel adds nothing, so a "kill 1004" at the end would be a failure.
    const std::vector<std::string> expected = {"kill 1001 focus 1002", "set 1002 focus 1002", "kill 1002 focus 1004"};
    QCOMPARE(dlg.events, expected);
}

void TestAfxDialog::boxFromKillFocusAndRefocus()
{
    // A validator shows a box owned by the dialog and puts the focus back on
    // its field: the field the planner moved to is left again.
    CTestDlg dlg;
    int guard = 0;
    HWND boxOwner = nullptr;
    // The hook acts on the first loss of focus by 1001 and ignores all else. The guard covers the
    // box and the focus change it makes itself, either of which could bring another kill for 1001
    // and open a second box from within the first.
    dlg.onNote = [&](const char* what, UINT ctrl) {
        if (std::string(what) != "kill" || ctrl != 1001 || guard != 0) {
            return;
        }
        guard = 1;
        // The handle is noted while the dialog is open, because GetSafeHwnd gives null after the
        // run. Later it is only compared with the box's owner, never used as a window.
        boxOwner = dlg.GetSafeHwnd();
        dlg.MessageBox("No name. Please enter a name!", "Dorvane Error", MB_OK | MB_ICONSTOP);
        dlg.GotoDlgCtrl(dlg.GetDlgItem(static_cast<int>(ctrl)));
        guard = 0;
    };
    fixtures::DialogScript script;
    script
        .Dialog<CTestDlg>([](CTestDlg& d) {
            d.events.clear();
            fixtures::Focus(d, 1002);
            QCOMPARE(QApplication::focusWidget(), d.GetControl(1001));
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDOK, "No name. Please enter a name!");
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes().front().owner, boxOwner);
    QCOMPARE(script.Boxes().front().caption, std::string("Dorvane Error"));
    // The field moved to never got the focus for good: no notice for it.
    const std::vector<std::string> expected = {"kill 1001 focus 1002", "set 1001 focus 1001"};
    QCOMPARE(dlg.events, expected);
}

void TestAfxDialog::noNotificationsDuringExchangeOrAfterEnd()
{
    CWinApp app("dorvane");
    CTestDlg dlg;
    fixtures::DialogScript script;
    script
        .Dialog<CTestDlg>([](CTestDlg& d) {
            fixtures::Focus(d, 1001);
            d.events.clear();
            // 1001 has the focus and 1002 gets a text that is no number, so the exchange has to
            // move the focus by itself. Outside an exchange that move would give "kill 1001" and
            // "set 1002".
            fixtures::SetText(d, 1002, "x");
            // The refused number takes the focus from 1001: not reported.
            QVERIFY(!d.UpdateData(TRUE));
            QCOMPARE(QApplication::focusWidget(), d.GetControl(1002));
            QVERIFY(d.events.empty());
            fixtures::SetText(d, 1002, "7");
            d.EndDialog(IDOK);
        })
        .Box(IDOK, "Please enter a whole number.");
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    // Ending and destroying the window moved the focus away: nothing arrived.
    QVERIFY(dlg.events.empty());
}

void TestAfxDialog::comboDropDownAndCloseUp()
{
    CTestDlg dlg;
    fixtures::DialogScript script;
    script.Dialog<CTestDlg>([](CTestDlg& d) {
        QComboBox* combo = Combo(d, 1004);
        fixtures::Focus(d, 1004);
        d.events.clear();
        combo->showPopup();
        QTest::qWait(50);
        QAbstractItemView* view = combo->view();
        // This only moves the highlight in the list; Return then picks the item and closes the
        // list. The close-up may arrive a little later, so the test waits for the index to leave
        // -2.
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(d.closeUpSelection != -2);
        fixtures::Press(d, IDCANCEL);
    });
    dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
    // The list's own pop-up does not take the focus from the box, and the
    // close-up sees the item just picked.
    QCOMPARE(dlg.closeUpSelection, 2);
    QCOMPARE(dlg.events.front(), std::string("dropdown 1004 focus 1004"));
    QVERIFY(std::find(dlg.events.begin(), dlg.events.end(), "kill 1004 focus 1004") == dlg.events.end());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // it finds a kill of 1004 whatever focus number follows, where the line before looks for one
    // exact entry.
    QVERIFY(std::find_if(dlg.events.begin(), dlg.events.end(),
                         [](const std::string& e) { return e.rfind("kill 1004", 0) == 0; }) == dlg.events.end());
    QVERIFY(std::find_if(dlg.events.begin(), dlg.events.end(),
                         [](const std::string& e) { return e.rfind("closeup", 0) == 0; }) != dlg.events.end());
}

void TestAfxDialog::modelessDialogShowsAndHides()
{
    class CModeless : public CDialog {
    public:
        CModeless() : CDialog(kModelessTemplate) {}
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1001, text); }
        std::string text = "Connecting";
    };
    // Nothing is queued, so Done() at the end holds only if no dialog or box came up that the test
    // did not expect.
    fixtures::DialogScript script;  // a modeless window runs no modal loop
    CModeless dlg;
    QVERIFY(dlg.Create(kModelessTemplate));
    QVERIFY(dlg.IsWindowVisible());
    QCOMPARE(dlg.GetControlAs<QLineEdit>(1001)->text(), QString("Connecting"));
    fixtures::SetText(dlg, 1001, "done");
    // IDOK still takes the text back into the member, but the window outlives the ending and its
    // owner has to call DestroyWindow.
    fixtures::Press(dlg, IDOK);
    QCOMPARE(dlg.text, std::string("done"));
    QVERIFY(dlg.GetSafeHwnd() != nullptr);  // ended: hidden, not destroyed
    QVERIFY(!dlg.IsWindowVisible());
    QVERIFY(dlg.DestroyWindow());
    QVERIFY(dlg.GetSafeHwnd() == nullptr);
    QVERIFY2(script.Done(), script.Report().c_str());
}

void TestAfxDialog::disabledControlKeepsTheFocus_data()
{
    QTest::addColumn<int>("disabled");        // a control, or 0 for the dialog
    QTest::addColumn<int>("focusMeanwhile");  // given the focus while it is disabled
    QTest::addColumn<int>("focusAfter");
    QTest::newRow("the control") << 1002 << 0 << 1002;
    QTest::newRow("its dialog") << 0 << 0 << 1002;
    // The focus goes back to 1002 only if nothing else has taken it: here 1005 gets it while 1002
    // is disabled and keeps it after 1002 is enabled again.
    QTest::newRow("the control, the focus moved on") << 1002 << 1005 << 1005;
}

void TestAfxDialog::disabledControlKeepsTheFocus()
{
    QFETCH(int, disabled);
    QFETCH(int, focusMeanwhile);
    QFETCH(int, focusAfter);
    CTestDlg dlg;
    QVERIFY(dlg.Create(kTestTemplate));
    fixtures::Focus(dlg, 1002);
    // Disabling the dialog disables its children too, so 1002 loses the focus in either case and
    // the next check holds for all rows.
    CWnd* target = disabled == 0 ? &dlg : dlg.GetDlgItem(disabled);
    QVERIFY(target != nullptr);
    target->EnableWindow(FALSE);
    QVERIFY(!dlg.GetControl(1002)->hasFocus());
    if (focusMeanwhile != 0) {
        fixtures::Focus(dlg, focusMeanwhile);
    }
    target->EnableWindow(TRUE);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus == dlg.GetControl(focusAfter), focus != nullptr ? qPrintable(focus->objectName()) : "no focus");
    dlg.DestroyWindow();
}

void TestAfxDialog::unknownTemplateFailsWithoutRun()
{
    fixtures::DialogScript script;
    CTestDlg dlg(999);
    // The expected warning has to be announced before the call that causes it; the test also fails
    // if the warning never comes. The constructor accepts the unknown number, and only DoModal
    // reports it, with -1 and without running a dialog.
    QTest::ignoreMessage(QtWarningMsg, "dialog template 999 is not registered");
    QCOMPARE(dlg.DoModal(), INT_PTR(-1));
    QVERIFY2(script.Done(), script.Report().c_str());
}

// The widgets need a QApplication, which this macro creates before it runs the tests. The include
// after it brings in the meta-object code of the test class, which is declared in this source
// file, so its name has to follow the file's name.
QTEST_MAIN(TestAfxDialog)
#include "tst_afx_dialog.moc"
