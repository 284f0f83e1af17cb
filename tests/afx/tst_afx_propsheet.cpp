// Property sheets: pages made when first shown, page activation with its
// refusals, OK / Cancel / Apply reaching the pages, and the holder pattern
// (a heap sheet deleted before or after its pages).
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/textprint.h"

#include "ui_testpage1.h"
#include "ui_testpage2.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace {

// Besides naming the template, this id decides in DoDataExchange whether a page has a text field
// to exchange.
constexpr UINT kPage1 = 310;
constexpr UINT kPage2 = 311;
constexpr UINT kThirdCaption = 61999;

using Log = std::vector<std::string>;

// Each override writes its entry before it does anything else, so the log shows the order in which
// the sheet calls its pages. The page name comes first, which lets several pages share one log.
class CTestPage : public CPropertyPage {
public:
    // With a caption id of 0 the tab takes the template's caption. The log is held by reference
    // and must outlive the page, so the tests declare it first.
    CTestPage(Log& log, std::string name, UINT nIDTemplate, UINT nIDCaption = 0)
        : CPropertyPage(nIDTemplate, nIDCaption), m_log(log), m_name(std::move(name))
    {
        MapControl(1001, EN_KILLFOCUS, [this] { Note("kill 1001"); });
    }

    void Note(const std::string& what) { m_log.push_back(m_name + " " + what); }

    BOOL OnInitDialog() override
    {
        Note("init");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        Note("setactive");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Note("killactive");
        return CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Note("apply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override
    {
        Note("reset");
        CPropertyPage::OnReset();
    }
    BOOL OnQueryCancel() override
    {
        Note("querycancel");
        // The base class is not called: the test alone decides, through allowCancel, whether the
        // sheet may close.
        return allowCancel;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Pages made from kPage2 have nothing to exchange. The limit is five characters, so
        // "Short" passes and "Toolong", with seven, is refused. The check follows directly on the
        // DDX call for the same field, so that a refusal puts the focus back there.
        if (GetTemplateId() == kPage1) {
            DDX_Text(pDX, 1001, m_text);
            DDV_MaxChars(pDX, m_text, 5);
        }
    }

    std::string m_text;
    BOOL allowCancel = TRUE;

private:
    Log& m_log;
    std::string m_name;
};

// Reads what the control shows, which can differ from the page's member until data is exchanged.
QString Text(CWnd& wnd, int id)
{
    return wnd.GetControlAs<QLineEdit>(id)->text();
}

// A real click in the middle of the tab takes the path a user's click takes, including a refusal
// by the page being left.
void ClickTab(CPropertySheet& sheet, int index)
{
    QTabBar* tabs = sheet.GetTabControl();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

}  // namespace

class TestAfxPropSheet : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        afx::RegisterUiTemplate<Ui::TestPage1, QWidget>(kPage1);
        afx::RegisterUiTemplate<Ui::TestPage2, QWidget>(kPage2);
        AfxSetString(kThirdCaption, "Third page");
    }
    // Runs after each test function and each data row, so widgets marked for later deletion don't
    // last into the next one.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void pagesAreMadeWhenShownAndLeftWithTheirKillFocusFirst();
    void refusedPageCannotBeLeft();
    void cancelReachesEveryMadePage_data();
    void cancelReachesEveryMadePage();
    void applyButtonFollowsModifiedPages();
    void sheetRunsAgainAndOutlivesOrPrecedesItsPages();
};

void TestAfxPropSheet::pagesAreMadeWhenShownAndLeftWithTheirKillFocusFirst()
{
    Log log;
    CTestPage general(log, "general", kPage1);
    CTestPage times(log, "times", kPage2);
    CTestPage third(log, "third", kPage1, kThirdCaption);
    // Set before the page has a window; the value reaches the control when the page is made.
    general.m_text = "Ann";
    CPropertySheet sheet("Properties");
    sheet.AddPage(&general);
    sheet.AddPage(&times);
    sheet.AddPage(&third);

    fixtures::DialogScript script;
    // The lambda runs while DoModal below has the sheet open, so it must be queued before that
    // call.
    script.Dialog<CPropertySheet>([&](CPropertySheet& s) {
        QCOMPARE(s.GetDialogWidget()->windowTitle(), QString("Properties"));
        QTabBar* tabs = s.GetTabControl();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QString("General"));  // the template's caption
        QCOMPARE(tabs->tabText(1), QString("Times"));
        QCOMPARE(tabs->tabText(2), QString("Third page"));  // the caption string wins
        QVERIFY(general.IsCreated());
        QVERIFY(!times.IsCreated());
        QCOMPARE(Text(general, 1001), QString("Ann"));
        QCOMPARE(QApplication::focusWidget(), general.GetControl(1001));
        QCOMPARE(log, (Log{"general init", "general setactive"}));

        log.clear();
        fixtures::SetText(general, 1001, "Bob");
        ClickTab(s, 1);
        // The field loses the focus first, then the page is asked to let go, and only then is the
        // next page made and activated.
        QCOMPARE(log, (Log{"general kill 1001", "general killactive", "times init", "times setactive"}));
        QCOMPARE(general.m_text, std::string("Bob"));
        QCOMPARE(s.GetActiveIndex(), 1);
        QVERIFY(times.IsWindowVisible());
        QVERIFY(!general.IsWindowVisible());

        // Shown again, the page shows its members again.
        log.clear();
        // Changed while the page is hidden. Activation copies members to controls again, so "Cy"
        // replaces "Bob", and the missing "general init" shows that the page is made once per run.
        general.m_text = "Cy";
        ClickTab(s, 0);
        QCOMPARE(log, (Log{"times killactive", "general setactive"}));
        QCOMPARE(Text(general, 1001), QString("Cy"));

        log.clear();
        fixtures::Click(s, IDOK);
    });
    QCOMPARE(sheet.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    // The page never shown takes no part in OK.
    QCOMPARE(log, (Log{"general killactive", "general apply", "times apply"}));
    // The page windows are gone after DoModal, but the page objects and their members stay.
    QVERIFY(!general.IsCreated());
    QVERIFY(!times.IsCreated());
}

void TestAfxPropSheet::refusedPageCannotBeLeft()
{
    Log log;
    CTestPage general(log, "general", kPage1);
    CTestPage times(log, "times", kPage2);
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&general);
    sheet.AddPage(&times);

    fixtures::DialogScript script;
    script
        .Dialog<CPropertySheet>([&](CPropertySheet& s) {
            // Seven characters against a limit of five: leaving the page brings up the first box,
            // and the sheet stays on tab 0. The refusal comes before the next page is made, so
            // times has no window yet.
            fixtures::SetText(general, 1001, "Toolong");
            ClickTab(s, 1);
            QCOMPARE(s.GetTabControl()->currentIndex(), 0);
            QCOMPARE(s.GetActiveIndex(), 0);
            QVERIFY(!times.IsCreated());
            QCOMPARE(QApplication::focusWidget(), general.GetControl(1001));
            // OK passes the same check, so it brings up the second box and the sheet stays open.
            // With "Short", exactly five characters, the next press ends it.
            fixtures::Press(s, IDOK);
            QVERIFY(!s.IsEnded());
            fixtures::SetText(general, 1001, "Short");
            fixtures::Press(s, IDOK);
        })
        .Box(IDOK)
        .Box(IDOK);
    QCOMPARE(sheet.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes().size(), std::size_t(2));
    QCOMPARE(general.m_text, std::string("Short"));
}

void TestAfxPropSheet::cancelReachesEveryMadePage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("refuseFirst");
    QTest::newRow("cancel button") << "button" << false;
    QTest::newRow("escape in a page") << "escape" << false;
    QTest::newRow("close box") << "close" << false;
    // Only this row makes the page say no, and it has to cancel twice to get out.
    QTest::newRow("page refuses the first cancel") << "button" << true;
}

void TestAfxPropSheet::cancelReachesEveryMadePage()
{
    QFETCH(QString, how);
    QFETCH(bool, refuseFirst);
    Log log;
    CTestPage general(log, "general", kPage1);
    CTestPage times(log, "times", kPage2);
    CTestPage third(log, "third", kPage1);
    general.m_text = "Ann";
    // The last argument is the index of the page to start on. The sheet opens on times, and
    // general is made only by SetActivePage below. The third page is never made, so it must not
    // turn up in the log.
    CPropertySheet sheet("Sheet", nullptr, 1);
    sheet.AddPage(&general);
    sheet.AddPage(&times);
    sheet.AddPage(&third);

    fixtures::DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& s) {
        QCOMPARE(s.GetActiveIndex(), 1);
        QVERIFY(!general.IsCreated());
        s.SetActivePage(0);
        fixtures::SetText(general, 1001, "Bob");
        general.allowCancel = refuseFirst ? FALSE : TRUE;
        // Cleared once the setup is over, so that only the effects of cancelling are compared.
        log.clear();
        auto cancel = [&] {
            if (how == "escape") {
                fixtures::Focus(general, 1001);
                QTest::keyClick(general.GetControl(1001), Qt::Key_Escape);
            } else if (how == "close") {
                s.GetDialogWidget()->close();
            } else {
                fixtures::Press(s, IDCANCEL);
            }
        };
        cancel();
        if (refuseFirst) {
            QVERIFY(!s.IsEnded());
            general.allowCancel = TRUE;
            cancel();
        }
    });
    QCOMPARE(sheet.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    Log expected;
    if (refuseFirst) {
        expected.push_back("general querycancel");
    }
    // Only the active page is asked, but every page that was made gets the reset. A refused
    // attempt adds one more "general querycancel" in front and no reset.
    expected.insert(expected.end(), {"general querycancel", "general reset", "times reset"});
    QCOMPARE(log, expected);
    QCOMPARE(general.m_text, std::string("Ann"));  // nothing was taken back
}

void TestAfxPropSheet::applyButtonFollowsModifiedPages()
{
    Log log;
    CTestPage general(log, "general", kPage1);
    CTestPage times(log, "times", kPage2);
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&general);
    sheet.AddPage(&times);

    fixtures::DialogScript script;
    script.Dialog<CPropertySheet>([&](CPropertySheet& s) {
        auto* apply = s.GetControlAs<QPushButton>(ID_APPLY_NOW);
        QVERIFY(apply != nullptr);
        QVERIFY(!apply->isEnabled());
        // Nothing is modified yet, so the button is disabled and pressing it from code is refused
        // as well.
        QVERIFY(!s.PressButton(PSBTN_APPLYNOW));
        fixtures::SetText(general, 1001, "Dee");
        general.SetModified();
        QVERIFY(apply->isEnabled());
        log.clear();
        QVERIFY(s.PressButton(PSBTN_APPLYNOW));
        // Apply validates the active page first and then calls the pages that were made. The times
        // page was never shown and stays out. Afterwards the modified mark is gone and the sheet
        // is still open.
        QCOMPARE(log, (Log{"general killactive", "general apply"}));
        QCOMPARE(general.m_text, std::string("Dee"));
        QVERIFY(!apply->isEnabled());
        QVERIFY(!general.IsModified());
        QVERIFY(!s.IsEnded());
        s.PressButton(PSBTN_CANCEL);
    });
    QCOMPARE(sheet.DoModal(), INT_PTR(IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());

    // Without the Apply button.
    CPropertySheet plain("Plain");
    // Must be set before DoModal, which builds the buttons.
    plain.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    plain.AddPage(&general);
    script.Dialog<CPropertySheet>([](CPropertySheet& s) {
        QVERIFY(s.GetControl(ID_APPLY_NOW) == nullptr);
        s.PressButton(PSBTN_OK);
    });
    QCOMPARE(plain.DoModal(), INT_PTR(IDOK));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(plain.GetPageCount(), 1);
    QCOMPARE(sheet.GetPageCount(), 1);  // the page moved over to the other sheet
}

void TestAfxPropSheet::sheetRunsAgainAndOutlivesOrPrecedesItsPages()
{
    Log log;
    fixtures::DialogScript script;
    {
        // The detail sheets' holder: a heap sheet, deleted before its pages.
        struct Holder {
            // The pages are members and exist before this body runs, so the pointers given to
            // AddPage are valid.
            explicit Holder(Log& log) : general(log, "general", kPage1), times(log, "times", kPage2)
            {
                sheet = new CPropertySheet("Service Order");
                sheet->AddPage(&general);
                sheet->AddPage(&times);
            }
            // A destructor's body runs before the members are destroyed, so the sheet goes while
            // both of its pages still exist.
            ~Holder() { delete sheet; }
            CPropertySheet* sheet;
            CTestPage general;
            CTestPage times;
        } holder(log);
        for (int run = 0; run < 2; ++run) {
            script.Dialog<CPropertySheet>([](CPropertySheet& s) {
                // Shows the second page in each run. Page windows don't survive a run, so each
                // page logs "init" twice over the two rounds.
                ClickTab(s, 1);
                s.PressButton(PSBTN_OK);
            });
            QCOMPARE(holder.sheet->DoModal(), INT_PTR(IDOK));
        }
        QVERIFY2(script.Done(), script.Report().c_str());
        QCOMPARE(std::count(log.begin(), log.end(), "times init"), 2);
        QCOMPARE(std::count(log.begin(), log.end(), "general init"), 2);
    }
    // Pages gone first: the sheet forgets them.
    auto* sheet = new CPropertySheet("Sheet");
    {
        // The page is destroyed at the end of this block while still in the sheet. The count drops
        // from 1 to 0, so the sheet keeps no pointer to it.
        CTestPage general(log, "general", kPage1);
        sheet->AddPage(&general);
        QCOMPARE(sheet->GetPageCount(), 1);
    }
    QCOMPARE(sheet->GetPageCount(), 0);
    // A sheet without pages returns -1 and opens no dialog, so nothing is scripted for it.
    QCOMPARE(sheet->DoModal(), INT_PTR(-1));  // nothing to show
    delete sheet;
}

QTEST_MAIN(TestAfxPropSheet)
#include "tst_afx_propsheet.moc"
