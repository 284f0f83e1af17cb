// The shell's dialogs and helpers against the scripted ERP: the login
// checks, the setting and company dialogs, the progress helper, the message
// helper and the splash window.
#include "apptest.h"

#include "app/logindlg.h"
#include "app/messagehelper.h"
#include "app/progressdlg.h"
#include "app/settingdlgs.h"
#include "app/splashwnd.h"
#include "erp/erpconnection.h"
#include "res/resource.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/scriptederp.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using fixtures::DialogScript;
using fixtures::ErpObject;
using fixtures::HasFocus;
using fixtures::ScriptedErp;
using fixtures::Text;

namespace {

// The same number links a scripted answer to the call it serves and picks that call out of the log
// later, so a changed id has to be changed here for both uses.
constexpr com::DISPID kSetCompany = 120;
constexpr com::DISPID kGetMessage = 58;
constexpr com::DISPID kListSettings = 104;
constexpr com::DISPID kSaveSetting = 128;

// The defaults are what the dialog tests build on: 200 counts as another company because this
// context is in 100, and a list row "ABC" counts as the user's own setting because the code here
// is "ABC". The password is left out; init() adds one for the connection.
CSessionContext Context(int company = 100, const std::string& code = "ABC")
{
    CSessionContext c;
    c.m_loginInfo.SetCompany(company);
    c.m_loginInfo.SetSettingCode(code);
    c.m_loginInfo.SetUserName("planner");
    return c;
}

}  // namespace

// Each test runs real dialogs against a scripted ERP. DoModal() blocks, so the script is filled
// first: a Dialog entry acts as the planner inside the open dialog, and a Box entry names the
// expected text and the button to answer with. Boxes raised while a handler runs are listed after
// that dialog. Done() then tells whether the run followed the script. A failed check inside a
// handler leaves only the handler, but Qt Test still records the failure for the test.
class TestAppDialogs : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loginStartsFromTheSettingsFile_data();
    void loginStartsFromTheSettingsFile();
    void loginFieldCheckOnLeaving_data();
    void loginFieldCheckOnLeaving();
    void loginOkChecksTheFieldsInTabOrder();
    void loginCancelChecksNoField_data();
    void loginCancelChecksNoField();
    void loginCheckLooksOnlyAtTheFieldLeft();

    void firstSettingIsAskedForBeforeTheList();
    void newSettingIsSavedOnceInUpperCase();
    void okTakesTheSelectedSetting();
    void newSettingCode_data();
    void newSettingCode();

    void companyNotChanged_data();
    void companyNotChanged();
    void refusedCompanyKeepsTheDialogOpen();
    void existingSettingIsOverwrittenInTheNewCompany();
    void cancelledSelectionStillMovesToTheNewCompany();
    void failedSaveKeepsTheDialogOpen();

    void progressPercentages_data();
    void progressPercentages();
    void progressTextsRepaintWithoutRelayout();
    void progressShowsTextsAsTyped();
    void progressCancelAndOwner();

    void boxTextsCaptionsAndIcons_data();
    void boxTextsCaptionsAndIcons();
    void erpMessageFromTheErpOrTheFallback();

    void splashShowsOnceAndGoesAfterItsTime();
    void splashSwallowsThePressThatHidesIt_data();
    void splashSwallowsThePressThatHidesIt();
    void splashLeavesInputForOtherWindowsAlone();

private:
    std::unique_ptr<apptest::WorkFolder> m_folder;
    std::unique_ptr<ScriptedErp> m_erp;
    // Every message is scripted with the same "erp text", so the box alone cannot tell which
    // message was asked for. The first argument of each call, in call order, can.
    std::vector<std::string> MessageCodes() const
    {
        std::vector<std::string> codes;
        for (const auto& call : m_erp->callsTo(kGetMessage)) {
            codes.push_back(call.bstr(1));
        }
        return codes;
    }
};

// Runs before every test and again before each data row, so no row sees the settings file, ERP
// answers or calls of another.
void TestAppDialogs::init()
{
    apptest::ResetProgramState();
    m_folder = std::make_unique<apptest::WorkFolder>();
    m_erp = std::make_unique<ScriptedErp>();
    // The standing answer for any message request. Arguments 3 and 4 come back as the text and the
    // caption of the box.
    m_erp->always(kGetMessage).answer(1).text(3, "erp text").text(4, "erp caption");
    CSessionContext login = Context();
    login.m_loginInfo.SetPassword("secret");
    // The scripted ERP has to exist by now, as this connection is made to it.
    QVERIFY(ErpConnect(login) == 1);
    // Drops the calls made by connecting, so that a test can count from zero and read its own
    // first call at index 0.
    m_erp->clearCalls();
}

// Disconnects while the scripted ERP still exists, then puts the old working directory back by
// releasing the folder. The check comes last because a failing QCOMPARE returns at once and would
// skip any release after it.
void TestAppDialogs::cleanup()
{
    ErpDisconnect();
    m_erp.reset();
    m_folder.reset();
    // A wait cursor left on by the test shows up here as a depth other than 0.
    QCOMPARE(afx::WaitCursorDepth(), 0);
}

// ---------------------------------------------------------------------------
// Login

void TestAppDialogs::loginStartsFromTheSettingsFile_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("fields");  // user, host, vre, vrunner, company
    // QString() is null, not just empty, and the test uses that to leave the file unwritten.
    // Without a file only the company has a value, 999.
    QTest::newRow("no file") << QString() << QStringList{"", "", "", "", "999"};
    // A company below 1 counts as not given: both 0 here and -5 in the next row open the dialog
    // with 999, while the host of the same file is still taken over.
    QTest::newRow("company 0") << "company = 0\nhost = h1\n" << QStringList{"", "h1", "", "", "999"};
    QTest::newRow("company negative") << "company = -5\n" << QStringList{"", "", "", "", "999"};
    QTest::newRow("demo file") << apptest::kDemoIni << QStringList{"planner", "localhost", "demo", "erprun", "100"};
}

void TestAppDialogs::loginStartsFromTheSettingsFile()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, fields);
    if (!ini.isNull()) {
        m_folder->WriteIni(ini.toStdString());
    }
    QStringList shown;
    DialogScript script;
    script.Dialog<CLoginDlg>([&shown](CLoginDlg& d) {
        // The ids stand in the order of the "fields" column, since the two lists are compared
        // position by position.
        for (int id :
             {IDC_LOGIN_USERNAME, IDC_LOGIN_HOST, IDC_LOGIN_ENVIRONMENT, IDC_LOGIN_RUNTIME, IDC_LOGIN_COMPANY}) {
            shown << QString::fromStdString(Text(d, id));
        }
        // The password starts empty in every row, also with the demo file, and the focus starts on
        // the user name even when that is already filled in.
        QVERIFY(Text(d, IDC_LOGIN_PASSWORD).empty());
        QVERIFY(HasFocus(d, IDC_LOGIN_USERNAME));
        fixtures::Press(d, IDCANCEL);
    });
    CLoginDlg dlg;
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(shown, fields);
}

void TestAppDialogs::loginFieldCheckOnLeaving_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("after");

    // One character over the limit of 256.
    const QString longText(257, 'h');
    // Blanks count as no entry. After the box the field returns to the value it had from the file,
    // here "planner".
    QTest::newRow("user name of blanks") << IDC_LOGIN_USERNAME << "   "
                                         << QStringList{"No username. Please enter a username!"} << "planner";
    // The password has no earlier value to return to, so it stays empty after the box.
    QTest::newRow("empty password is emptied")
        << IDC_LOGIN_PASSWORD << "" << QStringList{"No password. Please enter a password!"} << "";
    QTest::newRow("empty host") << IDC_LOGIN_HOST << "" << QStringList{"No host. Please enter a host!"} << "localhost";
    // A refused length brings two boxes: first the one about the limit, then the one for a missing
    // host. The field ends at "localhost", not at the first 256 characters.
    QTest::newRow("host too long") << IDC_LOGIN_HOST << longText
                                   << QStringList{"Please enter no more than 256 characters.",
                                                  "No host. Please enter a host!"}
                                   << "localhost";
    QTest::newRow("empty environment") << IDC_LOGIN_ENVIRONMENT << " " << QStringList{"No VRE. Please enter a VRE!"}
                                       << "demo";
    QTest::newRow("empty runtime") << IDC_LOGIN_RUNTIME << "" << QStringList{"No vrunner. Please enter a vrunner!"}
                                   << "erprun";
    // The same pair of steps for a number: 1000 fails the range 1 to 999, then the company check
    // adds its own box and the field goes back to 100.
    QTest::newRow("company 1000") << IDC_LOGIN_COMPANY << "1000"
                                  << QStringList{"Please enter a whole number from 1 to 999.", "Company not allowed."}
                                  << "100";
    QTest::newRow("company not a number")
        << IDC_LOGIN_COMPANY << "abc" << QStringList{"Please enter a whole number.", "Company not allowed."} << "100";
    // The one row without a box: the typed value stays and the focus is free to move on.
    QTest::newRow("good user name") << IDC_LOGIN_USERNAME << "bob" << QStringList{} << "bob";
}

// The check is set off by the focus leaving the field, so the order of steps matters: focus the
// field, type, then move on to the OK button without pressing it.
void TestAppDialogs::loginFieldCheckOnLeaving()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, after);
    m_folder->WriteIni(apptest::kDemoIni);

    DialogScript script;
    script.Dialog<CLoginDlg>([&](CLoginDlg& d) {
        fixtures::Focus(d, field);
        fixtures::SetText(d, field, typed.toStdString());
        fixtures::Focus(d, IDOK);  // leaves the field
        QCOMPARE(QString::fromStdString(Text(d, field)), after);
        // A refusal pulls the focus back into the field, an accepted value lets it go. With "   "
        // as user name the focus returns, with "bob" it does not.
        QCOMPARE(HasFocus(d, field), !boxes.isEmpty());
        fixtures::Press(d, IDCANCEL);
    });
    // These entries follow the dialog's because the boxes come up while its handler is still
    // running.
    for (const QString& box : boxes) {
        script.Box(IDOK, box.toStdString());
    }
    CLoginDlg dlg;
    dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
    if (!boxes.isEmpty()) {
        // The last box is the field's own complaint; in the rows with two boxes the first is the
        // one about length or number format.
        const fixtures::ShownBox& last = script.Boxes().back();
        QCOMPARE(last.caption, std::string("Dorvane Error"));
        QCOMPARE(last.type, MB_OK | MB_ICONSTOP);
        QVERIFY(last.owner != nullptr);  // the dialog
    }
}

// OK stops at the first bad field, so two bad fields need two presses, each with one box. The
// dialog ends only with the third press, when all fields hold.
void TestAppDialogs::loginOkChecksTheFieldsInTabOrder()
{
    // The demo file already has an empty "user" line. The line added at the end is the one that
    // counts, as the setting code comes out as "NTH".
    m_folder->WriteIni(apptest::kDemoIni + std::string("user = NTH\n"));
    DialogScript script;
    script
        .Dialog<CLoginDlg>([](CLoginDlg& d) {
            fixtures::SetText(d, IDC_LOGIN_USERNAME, "");
            fixtures::SetText(d, IDC_LOGIN_HOST, "");
            fixtures::Press(d, IDOK);  // user name first: one box, the dialog stays
            QVERIFY(!d.IsEnded());
            QVERIFY(HasFocus(d, IDC_LOGIN_USERNAME));
            // The refused user name is already back at the file's value, so the next press gets
            // past it and reaches the host.
            QCOMPARE(Text(d, IDC_LOGIN_USERNAME), std::string("planner"));
            fixtures::SetText(d, IDC_LOGIN_PASSWORD, "pw");
            fixtures::Press(d, IDOK);  // then the host
            QVERIFY(!d.IsEnded());
            QVERIFY(HasFocus(d, IDC_LOGIN_HOST));
            fixtures::SetText(d, IDC_LOGIN_PASSWORD, "pw");
            // Only the company is changed to a value unlike the file's 100; the host needs no
            // typing, since its refusal brought "localhost" back.
            fixtures::SetText(d, IDC_LOGIN_COMPANY, "200");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "No username. Please enter a username!")
        .Box(IDOK, "No host. Please enter a host!");
    CLoginDlg dlg;
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    const CLoginInfo& login = dlg.GetLoginInfo();
    QCOMPARE(login.GetUserName(), std::string("planner"));
    QCOMPARE(login.GetHost(), std::string("localhost"));
    QCOMPARE(login.GetCompany(), 200);
    QCOMPARE(login.GetPassword(), std::string("pw"));
    // The dialog has no step here that sets the code; it travels from the settings file through
    // the login info.
    std::string code;
    login.GetSettingCode(code);
    QCOMPARE(code, std::string("NTH"));
}

void TestAppDialogs::loginCancelChecksNoField_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel clicked") << false;
    QTest::newRow("Esc") << true;
}

// Two fields are bad at once, the focused password and the host. Leaving by Cancel or Esc must
// still end the dialog without a box, although moving to the Cancel button takes the focus out of
// the password.
void TestAppDialogs::loginCancelChecksNoField()
{
    QFETCH(bool, escape);
    m_folder->WriteIni(apptest::kDemoIni);
    DialogScript script;
    script.Dialog<CLoginDlg>([escape](CLoginDlg& d) {
        fixtures::Focus(d, IDC_LOGIN_PASSWORD);  // empty: leaving it would complain
        fixtures::SetText(d, IDC_LOGIN_HOST, "");
        if (escape) {
            // Esc is sent as a key to the field that has the focus, the way it arrives from a
            // keyboard.
            QTest::keyClick(fixtures::Control(d, IDC_LOGIN_PASSWORD), Qt::Key_Escape);
        } else {
            fixtures::Click(d, IDCANCEL);
        }
    });
    CLoginDlg dlg;
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    // The script expects no box, and this makes sure that none was recorded either.
    QVERIFY(script.Boxes().empty());
}

// Leaving the user name must not bring up the complaint about the host: 300 characters are over
// its limit of 256, but the focus was not in it.
void TestAppDialogs::loginCheckLooksOnlyAtTheFieldLeft()
{
    m_folder->WriteIni(apptest::kDemoIni);
    DialogScript script;
    script.Dialog<CLoginDlg>([](CLoginDlg& d) {
        fixtures::SetText(d, IDC_LOGIN_HOST, std::string(300, 'h'));  // bad, but not left yet
        fixtures::Focus(d, IDC_LOGIN_USERNAME);
        fixtures::SetText(d, IDC_LOGIN_USERNAME, "bob");
        fixtures::Focus(d, IDC_LOGIN_PASSWORD);
        QCOMPARE(Text(d, IDC_LOGIN_USERNAME), std::string("bob"));
        fixtures::Press(d, IDCANCEL);
    });
    CLoginDlg dlg;
    dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
    QVERIFY(script.Boxes().empty());
}

// ---------------------------------------------------------------------------
// Settings

void TestAppDialogs::firstSettingIsAskedForBeforeTheList()
{
    // Declared ahead of the script because the first handler looks at this dialog while it is
    // still waiting behind the question for a new setting.
    CSelectSettingDlg dlg;
    DialogScript script;
    script
        .Dialog<CNewSettingDlg>([&dlg](CNewSettingDlg& d) {
            // The request for a first setting comes before the list is on screen.
            QVERIFY(!dlg.IsWindowVisible());
            fixtures::Press(d, IDCANCEL);
        })
        .Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) {
            // Cancelling the first setting does not end the selection. The list opens empty, and
            // OK then has nothing to take: it shows the ERP's message, keeps the dialog open and
            // puts the focus on the list.
            QCOMPARE(d.GetControlAs<QComboBox>(IDC_SELECT_SETTING)->count(), 0);
            fixtures::Press(d, IDOK);
            QVERIFY(!d.IsEnded());
            QVERIFY(HasFocus(d, IDC_SELECT_SETTING));
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDOK, "erp text");
    // The context has to be handed over before DoModal(), as the dialog uses it while opening.
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(dlg.m_nSettingsExisted, 0);
    // The one message is the refusal of OK on the empty list; cancelling the new setting asks the
    // ERP for none.
    QCOMPARE(MessageCodes(), std::vector<std::string>{"svplnm2742"});
    QVERIFY(m_erp->callsTo(kSaveSetting).empty());
}

// The first new setting clashes with a code already in the list, the second is free. Between them
// they show that the clash is found after upper-casing: "abc" is refused because of "ABC".
void TestAppDialogs::newSettingIsSavedOnceInUpperCase()
{
    // A row is code, \x02, description, and \x01 stands between rows. The literal is split because
    // a hex escape takes every hex digit that follows: in one piece, the "B" of "Board" would
    // become part of the escape.
    m_erp->always(kListSettings)
        .text(1, "ABC\x02"
                 "Board north");
    // The answer 1 lets the save succeed; failedSaveKeepsTheDialogOpen answers 0.
    m_erp->always(kSaveSetting).answer(1);
    DialogScript script;
    script
        .Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) {
            fixtures::Press(d, IDC_SELECT_NEW);  // a code already there
            fixtures::Press(d, IDC_SELECT_NEW);  // a new one
            // After the save the list already stands on the new code and its description, so OK
            // needs no further choice.
            QCOMPARE(d.GetControlAs<QComboBox>(IDC_SELECT_SETTING)->currentText(), QString("XY"));
            QCOMPARE(Text(d, IDC_SELECT_DESCRIPTION), std::string("Extra yard"));
            fixtures::Press(d, IDOK);
        })
        .Box(IDNO, "Do you want to copy the existing setting?")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            fixtures::SetText(d, IDC_NEW_CODE, "abc");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "erp text")
        .Box(IDNO, "Do you want to copy the existing setting?")
        .Dialog<CNewSettingDlg>([](CNewSettingDlg& d) {
            fixtures::SetText(d, IDC_NEW_CODE, "xy");
            fixtures::SetText(d, IDC_NEW_DESCRIPTION, "Extra yard");
            fixtures::Press(d, IDOK);
        })
        .Box(IDOK, "erp text");
    CSelectSettingDlg dlg;
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    // The first code belongs to the refused "abc", the second to the stored "XY".
    QCOMPARE(MessageCodes(), (std::vector<std::string>{"svplnm2727", "svplnm2729"}));
    const auto saves = m_erp->callsTo(kSaveSetting);
    // One save in all: the clash did not reach the ERP, and OK on the selection did not store "XY"
    // a second time.
    QCOMPARE(saves.size(), std::size_t(1));
    QCOMPARE(saves[0].bstr(1), std::string("XY"));
    QCOMPARE(saves[0].bstr(2), std::string("Extra yard"));
    std::string code;
    dlg.m_context.m_loginInfo.GetSettingCode(code);
    QCOMPARE(code, std::string("XY"));
    // "ABC" from the ERP and "XY" added here; the refused entry left no row behind.
    QCOMPARE(dlg.m_settings.GetCount(), 2);
}

void TestAppDialogs::okTakesTheSelectedSetting()
{
    // The list holds "AB" before "A"; the current code is "A".
    m_erp->always(kListSettings)
        .text(1, "A\x02"
                 "Alpha\x01"
                 "AB\x02"
                 "Alpha bravo");
    // The code "A" is also the beginning of "AB", so the opening selection has to go by the whole
    // code. A match on the beginning would stop at "AB" and show "AB/Alpha bravo".
    std::string shownAtOpening;
    DialogScript script;
    script.Dialog<CSelectSettingDlg>([&shownAtOpening](CSelectSettingDlg& d) {
        auto* combo = d.GetControlAs<QComboBox>(IDC_SELECT_SETTING);
        shownAtOpening = combo->currentText().toStdString() + "/" + Text(d, IDC_SELECT_DESCRIPTION);
        // The index changes while the focus stays put, so OK itself must read the selection.
        // Relying on the list being left would keep "A".
        combo->setCurrentIndex(combo->findText("AB"));  // picked, the list not left
        fixtures::Press(d, IDOK);
    });
    CSelectSettingDlg dlg;
    dlg.m_context = Context(100, "A");
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(shownAtOpening, std::string("A/Alpha"));
    std::string code;
    std::string description;
    dlg.m_context.m_loginInfo.GetSettingCode(code);
    // The description has to move together with the code, or the context would pair "AB" with
    // "Alpha".
    dlg.m_context.m_loginInfo.GetSettingDescription(description);
    QCOMPARE(code, std::string("AB"));
    QCOMPARE(description, std::string("Alpha bravo"));
}

// "displayed" and "code" are separate because blanks are treated differently: the field keeps
// them, the resulting code does not.
void TestAppDialogs::newSettingCode_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("displayed");  // once the code field is left
    QTest::addColumn<QString>("code");       // empty: refused
    QTest::newRow("lower case") << "pl1"
                                << "PL1"
                                << "PL1";
    // The field takes three characters, so the fourth key has no effect.
    QTest::newRow("a fourth character") << "abcd"
                                        << "ABC"
                                        << "ABC";
    // The blank uses up one of the three places on screen and is then cut off: " ab" shows as "
    // AB" and gives the two-character code "AB".
    QTest::newRow("blank before") << " ab"
                                  << " AB"
                                  << "AB";
    // The letter outside ASCII stays in lower case while the "x" beside it becomes "X".
    QTest::newRow("only ASCII is upper-cased")
        << QString::fromUtf8("\xc3\xa4x") << QString::fromUtf8("\xc3\xa4X") << QString::fromUtf8("\xc3\xa4X");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // Three blanks stay visible in the field but leave no code, so they are refused just like an
    // empty field.
    QTest::newRow("blanks only") << "   "
                                 << "   "
                                 << "";
}

void TestAppDialogs::newSettingCode()
{
    QFETCH(QString, typed);
    QFETCH(QString, displayed);
    QFETCH(QString, code);
    DialogScript script;
    script.Dialog<CNewSettingDlg>([&](CNewSettingDlg& d) {
        auto* edit = d.GetControlAs<QLineEdit>(IDC_NEW_CODE);
        QCOMPARE(edit->maxLength(), 3);
        QCOMPARE(d.GetControlAs<QLineEdit>(IDC_NEW_DESCRIPTION)->maxLength(), 30);
        fixtures::Focus(d, IDC_NEW_CODE);
        // Both encodings agree only when the text is pure ASCII; any other letter takes one byte
        // in Latin-1, or a replacement, and several in UTF-8. ASCII text is typed key by key,
        // which also tries the length limit, and the rest is set directly.
        if (typed.toLatin1() == typed.toUtf8()) {
            QTest::keyClicks(edit, typed);
        } else {
            fixtures::SetText(d, IDC_NEW_CODE, typed.toStdString());
        }
        fixtures::Focus(d, IDC_NEW_DESCRIPTION);  // the code is shown upper-cased
        QCOMPARE(edit->text(), displayed);
        fixtures::Press(d, IDOK);
        // A refused code keeps the dialog open with the focus on the code, so the handler has to
        // cancel it or DoModal() would not return.
        if (code.isEmpty()) {
            QVERIFY(!d.IsEnded());
            QVERIFY(HasFocus(d, IDC_NEW_CODE));
            fixtures::Press(d, IDCANCEL);
        }
    });
    // Matches the refusal above: rows with a code must run without any box.
    if (code.isEmpty()) {
        script.Box(IDOK, "Empty setting not allowed.");
    }
    CNewSettingDlg dlg;
    const INT_PTR result = dlg.DoModal();
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(result, INT_PTR(code.isEmpty() ? IDCANCEL : IDOK));
    if (!code.isEmpty()) {
        QCOMPARE(QString::fromStdString(dlg.m_strSettingCode), code);
    }
}

// ---------------------------------------------------------------------------
// Change company

void TestAppDialogs::companyNotChanged_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("same company") << "100" << QStringList{"Company is not changed."};
    // 0 and 1000 lie just outside the range 1 to 999. The range box is followed by the one for an
    // unchanged company, because the rejected number does not replace the current 100.
    QTest::newRow("company 0") << "0"
                               << QStringList{"Please enter a whole number from 1 to 999.", "Company is not changed."};
    QTest::newRow("company 1000") << "1000"
                                  << QStringList{"Please enter a whole number from 1 to 999.",
                                                 "Company is not changed."};
}

// In all rows the field ends at the context's company 100 with the focus in it, whether the number
// was the same or out of range.
void TestAppDialogs::companyNotChanged()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    DialogScript script;
    script.Dialog<CChangeCompanyDlg>([&typed](CChangeCompanyDlg& d) {
        fixtures::SetText(d, IDC_CHANGE_COMPANY, typed.toStdString());
        fixtures::Press(d, IDOK);
        QVERIFY(!d.IsEnded());
        QCOMPARE(Text(d, IDC_CHANGE_COMPANY), std::string("100"));
        QVERIFY(HasFocus(d, IDC_CHANGE_COMPANY));
        fixtures::Press(d, IDCANCEL);
    });
    for (const QString& box : boxes) {
        script.Box(IDOK, box.toStdString());
    }
    CChangeCompanyDlg dlg;
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    // The company is checked in the dialog alone; the ERP is not asked to switch.
    QVERIFY(m_erp->callsTo(kSetCompany).empty());
}

// Two ways for a switch to fail, both leaving the dialog open. The first try, answered with -2,
// shows a message fetched from the ERP; the second shows the program's own text for a failed
// connection.
void TestAppDialogs::refusedCompanyKeepsTheDialogOpen()
{
    m_erp->on(kSetCompany).answer(-2);
    m_erp->on(kSetCompany).answer(0);
    DialogScript script;
    script
        .Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) {
            fixtures::SetText(d, IDC_CHANGE_COMPANY, "200");
            fixtures::Press(d, IDOK);
            QVERIFY(!d.IsEnded());
            fixtures::Press(d, IDOK);
            QVERIFY(!d.IsEnded());
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDOK, "erp text")
        .Box(IDOK, LoadString(IDS_CONNECT_FAILED));
    CChangeCompanyDlg dlg;
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    // One code for two failed tries: the connection text comes from the program's resources and
    // needs no request to the ERP.
    QCOMPARE(MessageCodes(), std::vector<std::string>{"svplnm2738"});
    // The refusal is fetched in the company the request was made from.
    const auto companies = m_erp->callsTo(kSetCompany);
    QCOMPARE(companies[0].i4(1), 200);
    QCOMPARE(companies[1].i4(1), 100);
    QVERIFY(script.Boxes()[1].owner != nullptr);
    QCOMPARE(script.Boxes()[1].caption, std::string("Dorvane Error"));
    // Neither try may leave the new number in the context, since the caller goes on with it after
    // Cancel.
    QCOMPARE(dlg.m_context.m_loginInfo.GetCompany(), 100);
}

// The list of the new company holds "ABC", the code of the current context, so the dialog asks
// whether to overwrite it. Yes saves the current setting there, and neither the selection nor the
// new-setting dialog comes up.
void TestAppDialogs::existingSettingIsOverwrittenInTheNewCompany()
{
    m_erp->always(kSetCompany).answer(1);
    m_erp->always(kListSettings)
        .text(1, "ABC\x02"
                 "Board north");
    m_erp->always(kSaveSetting).answer(1);
    DialogScript script;
    script
        .Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) {
            fixtures::SetText(d, IDC_CHANGE_COMPANY, "200");
            fixtures::Press(d, IDOK);
        })
        .Box(IDYES, "Setting already exist in the new company. \nDo you want to overwrite?");
    CChangeCompanyDlg dlg;
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(dlg.m_context.m_loginInfo.GetCompany(), 200);
    const auto saves = m_erp->callsTo(kSaveSetting);
    QCOMPARE(saves.size(), std::size_t(1));
    QCOMPARE(saves[0].bstr(1), std::string("ABC"));
    // The save went to the new company.
    const auto companies = m_erp->callsTo(kSetCompany);
    QCOMPARE(companies.back().i4(1), 200);
}

// "ABC" is missing from the new company, so the planner is offered its existing settings. By then
// the company has been switched, and cancelling the selection does not take that back: the dialog
// still ends with OK in company 200.
void TestAppDialogs::cancelledSelectionStillMovesToTheNewCompany()
{
    m_erp->always(kSetCompany).answer(1);
    m_erp->always(kListSettings)
        .text(1, "ZZZ\x02"
                 "Other");
    DialogScript script;
    script
        .Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) {
            fixtures::SetText(d, IDC_CHANGE_COMPANY, "200");
            fixtures::Press(d, IDOK);
        })
        .Box(IDYES, "Do you want to select the existing setting?")
        .Dialog<CSelectSettingDlg>([](CSelectSettingDlg& d) {
            // The selection dialog gets the new company passed on in its context, not the one the
            // planner came from.
            QCOMPARE(d.m_context.m_loginInfo.GetCompany(), 200);
            fixtures::Press(d, IDCANCEL);
        });
    CChangeCompanyDlg dlg;
    CSessionContext context = Context();
    // A value that has nothing to do with the company, set to see that the rest of the context
    // survives the change.
    context.m_viewSettings.DataView(3);
    dlg.m_context = context;
    QCOMPARE(dlg.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(dlg.m_context.m_loginInfo.GetCompany(), 200);
    QCOMPARE(dlg.m_context.m_viewSettings.DataView(), 3);
}

void TestAppDialogs::failedSaveKeepsTheDialogOpen()
{
    m_erp->always(kSetCompany).answer(1);
    m_erp->always(kListSettings)
        .text(1, "ZZZ\x02"
                 "Other");
    // Makes every save fail, so that both tries take the same path.
    m_erp->always(kSaveSetting).answer(0);
    // Shared by both tries, which ask for the new setting again from the start.
    const auto newSetting = [](CNewSettingDlg& d) {
        fixtures::SetText(d, IDC_NEW_CODE, "NEW");
        fixtures::Press(d, IDOK);
    };
    DialogScript script;
    script
        .Dialog<CChangeCompanyDlg>([](CChangeCompanyDlg& d) {
            fixtures::SetText(d, IDC_CHANGE_COMPANY, "200");
            fixtures::Press(d, IDOK);
            QVERIFY(!d.IsEnded());
            fixtures::Press(d, IDOK);  // a second try fills the list afresh
            QVERIFY(!d.IsEnded());
            // The list holds just "ZZZ". Rows left from the first try would make it 2 or more, as
            // would keeping "NEW" although its save failed.
            QCOMPARE(d.m_settings.GetCount(), 1);
            fixtures::Press(d, IDCANCEL);
        })
        .Box(IDNO, "Do you want to select the existing setting?")
        .Dialog<CNewSettingDlg>(newSetting)
        .Box(IDOK, "erp text")
        .Box(IDNO, "Do you want to select the existing setting?")
        .Dialog<CNewSettingDlg>(newSetting)
        .Box(IDOK, "erp text");
    CChangeCompanyDlg dlg;
    dlg.m_context = Context();
    QCOMPARE(dlg.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    // One message for each failed save, and none for the switch of company, which succeeded both
    // times.
    QCOMPARE(MessageCodes(), (std::vector<std::string>{"svplnm2728", "svplnm2728"}));
}

// ---------------------------------------------------------------------------
// Progress

void TestAppDialogs::progressPercentages_data()
{
    QTest::addColumn<int>("upper");
    QTest::addColumn<QStringList>("shown");
    // The fifth step goes past the range of four. The display starts over at 25% instead of
    // passing 100%.
    QTest::newRow("four rows and one more") << 4 << QStringList{"25%", "50%", "75%", "100%", "25%"};
    // Percentages are cut off, not rounded: one of six is 16.67 and shows 16%, four of six is
    // 66.67 and shows 66%.
    QTest::newRow("six checks") << 6 << QStringList{"16%", "33%", "50%", "66%", "83%", "100%"};
    // With a range of 0 there is nothing to divide by; the first step shows 100%.
    QTest::newRow("empty range") << 0 << QStringList{"100%"};
    // One step out of two billion is far below one percent and shows 0%. The range is close to the
    // largest 32-bit int, so multiplying it by 100 would not fit.
    QTest::newRow("large range") << 2000000000 << QStringList{"0%"};
}

void TestAppDialogs::progressPercentages()
{
    QFETCH(int, upper);
    QFETCH(QStringList, shown);
    CProgress progress;
    progress.Start(upper, 1, "Loading service employees data...");
    CProgressDlg* dlg = progress.GetDialog();
    QVERIFY(dlg->IsWindowVisible());
    // Every range starts at 0%, the empty one included.
    QCOMPARE(Text(*dlg, IDC_PROGRESS_PERCENT), std::string("0%"));
    QCOMPARE(dlg->GetWindowText(), std::string("Loading data"));
    QStringList seen;
    for (int i = 0; i < shown.size(); ++i) {
        // Step() returns true as long as nobody has cancelled. The percentage is read right after
        // it, with no event handling in between, so the text has to be current at once even if
        // painting comes later.
        QVERIFY(progress.Step("row " + std::to_string(i)));
        seen << QString::fromStdString(Text(*dlg, IDC_PROGRESS_PERCENT));
    }
    QCOMPARE(seen, shown);
    // The rows count from 0, so after five steps the message left standing is "row 4".
    QCOMPARE(Text(*dlg, IDC_PROGRESS_MESSAGE), "row " + std::to_string(shown.size() - 1));
}

namespace {

// Watches the widgets of the progress window: each time the window (or a
// part of it) is asked to lay itself out, and every percentage painted.
class ProgressWatch : public QObject {
public:
    // Set on the application, not on the window, because the progress window does not exist yet
    // when the watch is made. The filter sees the events of all widgets and sorts them itself.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    // The test sets this back to 0 once the window has settled, while the painted percentages are
    // kept from the first one on.
    int layoutRequests = 0;
    QStringList paintedPercents;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(target);
        // Only windows that contain a progress bar are of interest; events of other windows and of
        // objects that are not widgets pass by uncounted.
        if (widget == nullptr || widget->window()->findChild<QProgressBar*>() == nullptr) {
            return false;
        }
        if (event->type() == QEvent::LayoutRequest) {
            ++layoutRequests;
        } else if (event->type() == QEvent::Paint && afx::CtrlIdOf(widget) == IDC_PROGRESS_PERCENT) {
            // Keeps the text as it is when the paint arrives, so texts replaced between two paints
            // do not appear in the list.
            paintedPercents << qobject_cast<QLabel*>(widget)->text();
        }
        // Returning false lets the event go on to its widget; the watch must not change what it
        // observes.
        return false;
    }
};

}  // namespace

void TestAppDialogs::progressTextsRepaintWithoutRelayout()
{
    ProgressWatch watch;
    CProgress progress;
    progress.Start(40, 1, "Loading service employees data...");
    CProgressDlg* dlg = progress.GetDialog();
    QWidget* window = dlg->GetSafeHwnd();
    // Percentages can be painted only once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Works off the layout requests that come from opening the window, so that the count below
    // starts after them.
    QCoreApplication::processEvents();
    const QSize size = window->size();
    watch.layoutRequests = 0;

    // Messages of every width that fits, steps fast and slow: the texts and
    // the bar repaint, the window is never laid out again.
    const char* codes[] = {"E1", "W7", "E00012", "ii", "M42"};
    // Forty steps for a range of forty, which ends at exactly 100%. The last one has i = 39, and
    // 39 % 5 = 4 picks "M42".
    for (int i = 0; i < 40; ++i) {
        QVERIFY(progress.Step(std::string("Loading order data of employee: ") + codes[i % 5]));
        // Pauses after steps 0, 8, 16, 24 and 32, long enough for a repaint; the steps between
        // them follow each other without a break.
        if (i % 8 == 0) {
            QTest::qWait(CProgressDlg::kRepaintMilliseconds + 5);
        }
    }
    // Gives the last step time to be painted before the counts are read.
    QTest::qWait(CProgressDlg::kRepaintMilliseconds + 5);
    QCOMPARE(watch.layoutRequests, 0);
    QCOMPARE(window->size(), size);
    QCOMPARE(Text(*dlg, IDC_PROGRESS_MESSAGE), std::string("Loading order data of employee: M42"));
    QCOMPARE(Text(*dlg, IDC_PROGRESS_PERCENT), std::string("100%"));

    // One form of percentage from the first paint on.
    QVERIFY(watch.paintedPercents.size() > 2);
    QCOMPARE(watch.paintedPercents.front(), QString("0%"));
    for (const QString& painted : watch.paintedPercents) {
        QVERIFY2(QRegularExpression("^[0-9]{1,3}%$").match(painted).hasMatch(), qPrintable(painted));
    }

    // A message too wide for the window keeps the window as it is.
    const std::string wide = "Loading Planned Activity data of: " + std::string(60, 'W');
    // Sixty wide letters do not fit. The label has to keep the full text, and its wish for more
    // room must not resize the window.
    progress.Step(wide);
    QTest::qWait(CProgressDlg::kRepaintMilliseconds + 5);
    QCOMPARE(Text(*dlg, IDC_PROGRESS_MESSAGE), wide);
    QCOMPARE(window->size(), size);
}

// A row code is the ERP's text, never markup: the window shows it as a
// label of plain text shows it, every character (markup would turn
// "<b>E1</b>" into a bold "E1" and break the line at "<br>").
void TestAppDialogs::progressShowsTextsAsTyped()
{
    CProgress progress;
    progress.Start(3, 1, "Loading service employees data...");
    CProgressDlg* dlg = progress.GetDialog();
    QLabel* message = dlg->GetControlAs<QLabel>(IDC_PROGRESS_MESSAGE);
    QVERIFY(message != nullptr);
    // The three samples try a tag pair, a line break and a tag left open.
    for (const std::string code : {"<b>E1</b>", "E<br>2", "<i>W7"}) {
        const std::string text = "Loading order data of employee: " + code;
        QVERIFY(progress.Step(text));
        // Not enough alone: a label returns the text it was given even when it draws it as markup.
        // That is why the drawn pictures are compared as well.
        QCOMPARE(Text(*dlg, IDC_PROGRESS_MESSAGE), text);
        // A label of plain text beside it in the same window.
        QLabel plain(message->parentWidget());
        // Without this a QLabel guesses the format from the text and would treat the samples as
        // markup, making the reference wrong too.
        plain.setTextFormat(Qt::PlainText);
        plain.setAlignment(message->alignment());
        // Parent, alignment and size all match, so any difference in the pictures comes from how
        // the text is drawn.
        plain.setFixedSize(message->size());
        plain.setText(QString::fromStdString(text));
        // Both labels are drawn into an image of the same pixel format. grab() also works for the
        // reference label, which is not shown.
        const auto shown = [](QLabel* label) { return label->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        QVERIFY2(shown(message) == shown(&plain), code.c_str());
    }
}

void TestAppDialogs::progressCancelAndOwner()
{
    CWinApp app("dorvane");
    app.InitApplication();
    auto* main = new CMDIFrameWnd;
    QVERIFY(main->LoadFrame(IDR_MAINFRAME));
    // Must be set before Start(), for the progress window takes the application's main window as
    // the one to disable.
    app.m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    {
        // The block ends the life of the progress object, which is what enables the main window
        // again and clears the busy state checked after it.
        CProgress progress;
        QVERIFY(!CProgress::IsBusy());
        progress.Start(10, 1, "Loading configuration data...");
        QVERIFY(CProgress::IsBusy());
        CProgressDlg* dlg = progress.GetDialog();
        // The main window is locked while loading, but the progress window has to stay usable or
        // Cancel could not be pressed.
        QVERIFY(!main->IsWindowEnabled());
        QVERIFY(dlg->IsWindowEnabled());

        // Cancel twice between two steps counts once.
        fixtures::Press(*dlg, IDCANCEL);
        fixtures::Press(*dlg, IDCANCEL);
        // Step() reports a cancel by returning false, and doing so uses it up: the next step
        // returns true again although Cancel was pressed twice.
        QVERIFY(!progress.Step("one"));
        QVERIFY(progress.Step("two"));
        // Esc is Cancel; Enter (IDOK) does nothing; the window stays up.
        fixtures::Activate(dlg->GetSafeHwnd());
        QTest::keyClick(dlg->GetSafeHwnd(), Qt::Key_Escape);
        dlg->OnControlNotify(IDOK, BN_CLICKED);
        // The false comes from Esc; the Enter sent after it neither takes the cancel back nor
        // closes the window.
        QVERIFY(!progress.Step("three"));
        QVERIFY(dlg->IsWindowVisible());
    }
    QVERIFY(!CProgress::IsBusy());
    QVERIFY(main->IsWindowEnabled());
    main->DestroyWindow();
    // Deferred deletes wait for an event loop, and none runs here, so they are carried out by hand
    // before the local application object goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---------------------------------------------------------------------------
// Message helper

void TestAppDialogs::boxTextsCaptionsAndIcons_data()
{
    QTest::addColumn<bool>("error");  // ShowErrorBox, else ShowMessageBox
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("buttons");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<uint>("icon");

    // Blank and empty texts are replaced by this resource text, as the rows with "  " and "" show.
    const QString unknown = QString::fromStdString(LoadString(IDS_UNKNOWN_ERROR));
    const QString suffix = "\nDo you want to continue?";
    // The kind picks the icon: 0 stop, 1 exclamation mark, 2 information, and for 3 or -1 none.
    // Blanks and line breaks at the end of the text are cut off.
    QTest::newRow("error, stop") << true << "Order is not released  \n"
                                 << 0 << MB_OK << "Order is not released" << MB_ICONSTOP;
    // The one row in which the question is added to the text. The replacement for the blank text
    // comes first, so the box does not ask about nothing.
    QTest::newRow("error question, empty") << true << "  " << 1 << MB_YESNO << unknown + suffix << MB_ICONEXCLAMATION;
    QTest::newRow("error, yes-no-cancel") << true << "Go?" << 2 << MB_YESNOCANCEL << "Go?" << MB_ICONINFORMATION;
    // A further bit beside MB_YESNO is passed on unchanged to the box and does not bring the added
    // question.
    QTest::newRow("error, yes-no and more bits")
        << true << "Go?" << 2 << (MB_YESNO | MB_DEFBUTTON2) << "Go?" << MB_ICONINFORMATION;
    QTest::newRow("error, kind 3") << true << "Go?" << 3 << MB_OK << "Go?" << 0u;
    QTest::newRow("message question") << false << "Company is not changed." << 2 << MB_YESNO
                                      << "Company is not changed." << MB_ICONINFORMATION;
    QTest::newRow("message, empty") << false << "" << -1 << MB_OK << unknown << 0u;
}

void TestAppDialogs::boxTextsCaptionsAndIcons()
{
    QFETCH(bool, error);
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(uint, buttons);
    QFETCH(QString, shown);
    QFETCH(uint, icon);
    DialogScript script;
    // The box is answered with Yes even where it offers only OK, so each row can check in the same
    // way that the helper returns the box's answer.
    script.Box(IDYES, shown.toStdString());
    CMessageHelper helper(Context());
    const int answer = error ? helper.ShowErrorBox(text.toStdString(), kind, buttons)
                             : helper.ShowMessageBox(text.toStdString(), kind, buttons);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(answer, IDYES);
    const fixtures::ShownBox& box = script.Boxes().front();
    QCOMPARE(box.caption, std::string(error ? "Dorvane Error" : "dorvane"));
    // The caller's buttons are kept and task-modal is added. The helper's boxes have no owner
    // window, as the last check shows.
    QCOMPARE(box.type, buttons | MB_TASKMODAL | icon);
    QVERIFY(box.owner == nullptr);
}

void TestAppDialogs::erpMessageFromTheErpOrTheFallback()
{
    DialogScript script;
    script.Box(IDYES, "erp text").Box(IDOK, "Unknow errorcode");
    // The connection from init() was made for company 100. A helper for 200 shows whether the
    // message is fetched in its own company.
    CMessageHelper helper(Context(200));
    QCOMPARE(helper.ShowErpMessage("svplnm2734", 1, MB_YESNO), IDYES);
    const auto calls = m_erp->callsTo(kGetMessage);
    QCOMPARE(calls[0].bstr(1), std::string("svplnm2734"));
    QCOMPARE(calls[0].i4(2), 1);
    QCOMPARE(m_erp->callsTo(kSetCompany).back().i4(1), 200);  // the helper's company
    QCOMPARE(afx::WaitCursorDepth(), 0);

    // The ERP cannot answer: the question is not asked and counts as No.
    m_erp->on(kGetMessage).fail(com::E_FAIL);
    // The result is 0, which is neither IDYES nor IDNO, so a caller has to compare with IDYES to
    // read it as a refusal. The fallback box's own answer, IDOK, is not passed on.
    QCOMPARE(helper.ShowErpMessage("svplnm2734", 2, MB_YESNO), 0);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes()[0].caption, std::string("erp caption"));
    QCOMPARE(script.Boxes()[0].type, MB_YESNO | MB_TASKMODAL | MB_ICONEXCLAMATION);
    QCOMPARE(script.Boxes()[1].caption, std::string("Error"));
    // The fallback looks the same whatever was asked for: kind 2 and yes-no were requested, yet it
    // has the exclamation mark and just an OK button.
    QCOMPARE(script.Boxes()[1].type, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    // The wait cursor must also be taken off on the path where the request fails.
    QCOMPARE(afx::WaitCursorDepth(), 0);
}

// ---------------------------------------------------------------------------
// Splash window

void TestAppDialogs::splashShowsOnceAndGoesAfterItsTime()
{
    // While the splash screen is switched off, asking for it creates no window.
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(nullptr);
    QVERIFY(CSplashWnd::Instance() == nullptr);

    CSplashWnd::EnableSplashScreen(TRUE);
    QElapsedTimer clock;
    // Started ahead of the window, so the time measured covers at least the whole time it was up.
    clock.start();
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd* splash = CSplashWnd::Instance();
    QVERIFY(splash != nullptr);
    QVERIFY(splash->IsWindowVisible());
    QCOMPARE(splash->GetSafeHwnd()->size(), QSize(520, 317));
    // A second request while the window is up keeps the one already there.
    CSplashWnd::ShowSplashScreen(nullptr);
    QCOMPARE(CSplashWnd::Instance(), splash);
    // Waits with events running, since the window's timer could not fire otherwise. It must be
    // gone within 3 seconds, but by the next check not before 700 milliseconds.
    QTRY_VERIFY_WITH_TIMEOUT(CSplashWnd::Instance() == nullptr, 3000);
    QVERIFY(clock.elapsed() >= 700);
    // The switch belongs to the class and ResetProgramState() does not touch it, so it is turned
    // off here for the tests that follow.
    CSplashWnd::EnableSplashScreen(FALSE);
}

// Presses of keys and buttons, in the window and on its caption, both hide the picture and are
// used up by it. Releasing a key does neither.
void TestAppDialogs::splashSwallowsThePressThatHidesIt_data()
{
    QTest::addColumn<uint>("message");
    QTest::addColumn<bool>("swallowed");
    QTest::newRow("key") << WM_KEYDOWN << true;
    QTest::newRow("system key") << WM_SYSKEYDOWN << true;
    QTest::newRow("left button") << WM_LBUTTONDOWN << true;
    QTest::newRow("right button") << WM_RBUTTONDOWN << true;
    QTest::newRow("middle button") << WM_MBUTTONDOWN << true;
    QTest::newRow("caption click") << WM_NCLBUTTONDOWN << true;
    QTest::newRow("caption right click") << WM_NCRBUTTONDOWN << true;
    QTest::newRow("caption middle click") << WM_NCMBUTTONDOWN << true;
    QTest::newRow("key up") << WM_KEYUP << false;
}

void TestAppDialogs::splashSwallowsThePressThatHidesIt()
{
    QFETCH(uint, message);
    QFETCH(bool, swallowed);
    // No target window is set in the message; the next test covers messages meant for a particular
    // window.
    MSG msg;
    msg.message = message;
    QVERIFY(!CSplashWnd::PreTranslateAppMessage(&msg));  // no splash window: nothing to do
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    // Switching off does not close the window already shown; it only leaves the switch as the
    // other tests expect it.
    CSplashWnd::EnableSplashScreen(FALSE);
    QCOMPARE(CSplashWnd::PreTranslateAppMessage(&msg) != FALSE, swallowed);
    // Being used up and closing the window go together: for the key-up row the message passes and
    // the picture stays.
    QCOMPARE(CSplashWnd::Instance() == nullptr, swallowed);
    // Needed for the key-up row, where the window is still there; in the other rows it is already
    // gone.
    CSplashWnd::CloseSplashScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAppDialogs::splashLeavesInputForOtherWindowsAlone()
{
    // The first load's progress window (or a box) is up beside the picture.
    QWidget other;
    other.show();
    // A child stands for a button in the other window, so the message's target is not itself a
    // top-level window. Its parent deletes it.
    QWidget* cancel = new QWidget(&other);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(nullptr);
    CSplashWnd::EnableSplashScreen(FALSE);
    for (UINT message : {WM_LBUTTONDOWN, WM_KEYDOWN}) {
        MSG msg;
        msg.message = message;
        // These are the same presses that hide the picture when they have no target. Aimed at
        // another window they must get through, or a click on Cancel would be lost.
        msg.hwnd = cancel;
        QVERIFY(!CSplashWnd::PreTranslateAppMessage(&msg));
        QVERIFY(CSplashWnd::Instance() != nullptr);
    }
    // A press on the picture itself still takes it away.
    MSG onSplash;
    onSplash.message = WM_LBUTTONDOWN;
    // The address is taken while the window still exists; the press that follows removes it.
    onSplash.hwnd = CSplashWnd::Instance()->GetSafeHwnd();
    QVERIFY(CSplashWnd::PreTranslateAppMessage(&onSplash));
    QVERIFY(CSplashWnd::Instance() == nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Supplies a main() that creates the application and runs the private slots in the order of their
// declaration. The moc output is included below it because the class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestAppDialogs)
#include "platform/afx/mdiframe.h"
#include "tst_app_dialogs.moc"
