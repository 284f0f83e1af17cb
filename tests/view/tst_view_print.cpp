// File/Print in the running shell: from the menu of the active board
// window, through the print dialog, to a PDF file that says whose board it
// is.
#include "viewtest.h"

#include "app/settingdlgs.h"
#include "res/resource.h"
#include "tests/app/apptest.h"
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/printed.h"

#include <QAction>
#include <QtTest>

using fixtures::DialogScript;
using viewtest::ViewOf;

namespace {

// Reads code and description from the view's own login info, so the expected line follows whatever
// setting that window holds at the moment of the call.
QString Setting(CDorvaneView* view)
{
    std::string code, description;
    view->m_context.m_loginInfo.GetSettingCode(code);
    view->m_context.m_loginInfo.GetSettingDescription(description);
    return QString::fromStdString("Setting: " + code + " " + description);
}

}  // namespace

class TestViewPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void printFromTheMenuShowsTheActiveWindowsBoard();

private:
    std::unique_ptr<viewtest::DemoErp> m_erp;
};

void TestViewPrint::initTestCase()
{
    m_erp = std::make_unique<viewtest::DemoErp>(viewtest::DemoErp::ForTheShell);
    apptest::ResetProgramState();
    erpserver::RegisterClasses();
    dorvane::InstallPlanningView();
}

void TestViewPrint::cleanupTestCase()
{
    m_erp.reset();
}

void TestViewPrint::printFromTheMenuShowsTheActiveWindowsBoard()
{
    apptest::WorkFolder folder;
    folder.WriteIni(apptest::kDemoIni);
    // The dialogs of the first start have to be queued before Start(), which meets them before it
    // returns; Done() right after it shows that each of them came up.
    DialogScript script;
    apptest::ScriptFirstDemoStart(script, fixtures::kDemoPassword);
    apptest::AppRun run;
    QVERIFY(run.Start());
    QVERIFY2(script.Done(), script.Report().c_str());
    CMainFrame* main = run.Main();
    CMDIChildWnd* first = main->GetChildren().front();

    // A second window in the other company, at weeks.
    QVERIFY(main->ExecuteCommand(ID_FILE_NEW));
    CMDIChildWnd* second = main->MDIGetActive();
    QVERIFY(second != first);
    viewtest::ScriptChangeToCompanyWithoutSetting(script, viewtest::kOtherCompany);
    QVERIFY(main->ExecuteCommand(ID_OPTIONS_CHANGE_COMPANY));
    QVERIFY(main->ExecuteCommand(ID_TIMESCALE_WEEK));
    QVERIFY2(script.Done(), script.Report().c_str());
    CDorvaneView* secondView = ViewOf(second);
    // Shows that the change of company reached the second window; were both windows still in
    // company 100, the cases below could not tell them apart.
    QCOMPARE(secondView->m_context.m_loginInfo.GetCompany(), 200);

    QTemporaryDir dir;
    // The second window is active already, so printing the first one afterwards is the case that
    // needs a real change of active window. The tiers differ too, since only the second window was
    // set to weeks.
    const struct {
        CMDIChildWnd* window;
        const char* company;
        const char* other;
        const char* tier;  // the upper tier of its timescale, with the year
    } cases[] = {{second, "Company: 200", "Company: 100", "March 2026"},
                 {first, "Company: 100", "Company: 200", "Week 10, 2 Mar \u2013 8 Mar 2026"}};
    for (const auto& c : cases) {
        main->MDIActivate(c.window);
        // The last three characters of "Company: 200" give "200.pdf". With a file for each case,
        // the text read back cannot stem from the case before.
        const QString path = dir.filePath(QString::fromLatin1(c.company).right(3) + ".pdf");
        viewtest::PrintToPdf(script, path);
        QAction* print = main->FindMenuAction(ID_FILE_PRINT);
        QVERIFY(print != nullptr);
        // The update pass comes after MDIActivate and before the question, so that the enabled
        // state asked for belongs to the window just made active.
        main->UpdateCommandUI();
        QVERIFY(print->isEnabled());
        print->trigger();
        QVERIFY2(script.Done(), script.Report().c_str());
        const QString text = fixtures::PdfText(path);
        QVERIFY2(text.contains(QString::fromLatin1(c.company)), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromLatin1(c.other)), qPrintable(text));
        QVERIFY2(text.contains(Setting(ViewOf(c.window))), qPrintable(text));
        QVERIFY2(text.contains(QString::fromUtf8(c.tier)), qPrintable(text));
        const sched::SchedModel& board = ViewOf(c.window)->GetBoardWidget()->model();
        // Without this an empty board would let the loop over the rows pass with nothing compared.
        QVERIFY(board.rowCount() > 0);
        for (int r = 0; r < board.rowCount(); ++r)
            QVERIFY2(text.contains(QString::fromStdString(board.row(r).name)), board.row(r).name.c_str());
    }

    QCOMPARE(run.Shutdown(), 0);
}

QTEST_MAIN(TestViewPrint)
#include "tst_view_print.moc"
