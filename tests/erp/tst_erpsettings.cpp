// Named settings against the scripted ERP: the 48 values of a save and the
// settings file it rewrites, the 18 arguments of a load and what it stores,
// a save read back by a load, and the list and delete calls.
#include "erptest.h"

#include "erp/erpsettings.h"
#include "tests/fixtures/guards.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::ErpObject;

namespace {

// Serves both as the view date of SettingContext and as the time given to ClockGuard. A load takes
// its view date from the clock, not from the ERP's reply, so a loaded setting can equal the saved
// one only while the two agree.
constexpr time32_t kNow = 1750000000;

// Runs the test in an empty folder of its own, so the settings file that a
// save writes lands there.
class TempCurrentDir {
public:
    // The member initialisers run before the body, so m_old holds the folder from before the
    // switch and m_dir already exists when it becomes the current folder.
    TempCurrentDir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~TempCurrentDir() { QDir::setCurrent(m_old); }
    // Gives an empty array both when no file exists and when it cannot be opened; saveOutcomes
    // reads that as "nothing was written".
    QByteArray settingsFile() const
    {
        QFile f(m_dir.filePath("dorvane.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    // Members are destroyed after the destructor's body has gone back to m_old, so the temporary
    // folder is no longer the current one when it is removed.
    QTemporaryDir m_dir;
    QString m_old;
};

// A setting with a value of its own in every stored field.
CSessionContext SettingContext()
{
    // The selection's codes and dates come from SelectionContext; only the login, view and colour
    // parts are set here. The 12 turns up again as the company in the settings file.
    CSessionContext c = erptest::SelectionContext(12);
    c.m_loginInfo.SetSettingCode("PLAN-N");
    c.m_loginInfo.SetSettingDescription("");
    CViewSettings& v = c.m_viewSettings;
    v.DataView(3);
    v.TimeView(4);
    // The first and the last second of 2024 in UTC: 366 days of 86400 seconds, less one.
    v.BeginDate(1704067200);
    v.EndDate(1735689599);
    v.ViewDate(kNow);
    v.SetColorScheme(2);
    // Each row gets its own number, 0x100000 to 0x10000B, so rows that are swapped or shifted by
    // one show up in the comparison.
    for (int i = 0; i < 12; ++i)
        v.SetStatusColor(i, 0x100000u + COLORREF(i));
    for (int i = 0; i < 4; ++i)
        v.SetBackgroundColor(i, 0xC0C0C0u + COLORREF(i));
    CColorConfig& colors = c.m_colorConfig;
    // Rows 1 to 6 try the ways a code can turn into a number: plain, trailing blank, trailing
    // letter, empty, one digit, negative. Rows 0 and 7 hold 999 and 888, so a loop that starts or
    // ends one row off sends a number that the test does not expect.
    const char* hatchCodes[10] = {"999", "110", "120 ", "130x", "", "7", "-3", "888", "", ""};
    for (int i = 0; i < 10; ++i)
        colors.SetHatch(i, CCodeDescPair(hatchCodes[i], ""));
    // The 7 is none of the known priorities and must be sent as 1. The last row has 1 (sent as 5)
    // unlike its neighbours, which proves that the tenth row is really sent.
    const int priorities[10] = {0, 1, 2, 7, 2, 2, 2, 2, 2, 1};
    // The first three rows match kCodeList below, so a load can rebuild exactly these; the other
    // seven stay without threshold and text.
    const char* thresholds[10] = {"4", "24", "72", "", "", "", "", "", "", ""};
    const char* texts[10] = {"Within 4 hours", "Within a day", "Within three days", "", "", "", "", "", "", ""};
    for (int i = 0; i < 10; ++i)
        colors.SetTimescale(i, CCodeListEntry(thresholds[i], texts[i], priorities[i]));
    return c;
}

// The code list that gives the timescale rows their thresholds and texts.
const char* const kCodeList = "4\x02Within 4 hours\x01"
                              "24\x02Within a day\x01"
                              "72\x02Within three days";

std::string Describe(const std::vector<com::Variant>& values, std::size_t from, std::size_t to)
{
    // The range is zero-based and leaves out `to`, while the comments in the tests count from 1:
    // Describe(v, 6, 14) covers values 7 to 14. The text names the type as well, so a number sent
    // as a string fails too.
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i == from ? "" : ", ") + com::Describe(values.at(i));
    return out;
}

// The values of a list text, separated by 0x01 as the ERP keeps them.
std::string ListText(const std::vector<com::Variant>& values, std::size_t from, std::size_t to)
{
    // Puts the separator between the numbers only, never after the last: 110 and 120 become "110",
    // 0x01, "120".
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += (i == from ? "" : "\x01") + std::to_string(values.at(i).i4());
    return out;
}

}  // namespace

// Every test builds its own ConnectedErp and scripts it by dispatch id: 128 saves, 102 loads, 86
// fetches the code list, 104 lists and 40 deletes. A 120 call comes ahead of them each time.
class TestErpSettings : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void saveSendsTheWholeSetting();
    void saveOutcomes_data();
    void saveOutcomes();
    void loadStoresTheSetting();
    void loadUnknownSettingGivesDefaults();
    void loadFailureLeavesTheContext_data();
    void loadFailureLeavesTheContext();
    void savedSettingLoadsBack();
    void listAddsAtTheHead();
    void deleteAnswer_data();
    void deleteAnswer();
};

// Qt runs this after every test and every data row, so a call that fails and leaves the wait
// cursor on is caught in the row that caused it.
void TestErpSettings::cleanup()
{
    QCOMPARE(dorvane::WaitCursorDepth(), 0);
}

void TestErpSettings::saveSendsTheWholeSetting()
{
    TempCurrentDir dir;
    erptest::ConnectedErp erp;
    erp.on(128).answer(1);

    QCOMPARE(ErpSaveUserSetting(SettingContext()), 1);

    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, 128}));
    const std::vector<com::Variant> v = erp.callsTo(128).at(0).values;
    // Has to come before the checks below: a failing QCOMPARE leaves the test, so v[14] to v[43]
    // are never read from a shorter list.
    QCOMPARE(v.size(), std::size_t(48));
    // 1-2 code and description (the code, as the description is empty), 3-6 views and dates.
    QCOMPARE(Describe(v, 0, 6),
             std::string("BSTR(\"PLAN-N\"), BSTR(\"PLAN-N\"), I4(3), I4(4), I4(1704067200), I4(1735689599)"));
    // 7-14 the selection's codes and dates.
    QCOMPARE(Describe(v, 6, 14), std::string("BSTR(\"C10\"), BSTR(\"A20\"), BSTR(\"E100\"), BSTR(\"E200\"), "
                                             "I4(1700000000), I4(1710000000), BSTR(\"CF1\"), BSTR(\"CF9\")"));
    // 15 the status mask: orders 5, 15, 23, 35 (0x0AA), blocked (0x100), planned 5 and 15 (0xA00).
    QCOMPARE(v[14].i4(), 0xBAA);
    // 16-21 hatch rows 1 to 6 by the value of their codes; row 0 and row 7 are not stored.
    QCOMPARE(Describe(v, 15, 21), std::string("I4(110), I4(120), I4(130), I4(0), I4(7), I4(-3)"));
    // 22-31 priorities: High 10, Medium 5, anything else 1.
    QCOMPARE(Describe(v, 21, 31), std::string("I4(10), I4(5), I4(1), I4(1), I4(1), I4(1), I4(1), I4(1), I4(1), I4(5)"));
    // 32 scheme, 33-44 status colours, 45-48 background colours.
    QCOMPARE(v[31].i4(), 2);
    // Values 33 and 44 are the ends of the twelve status colours, 0x100000 + 0 and 0x100000 + 11.
    QCOMPARE(v[32].i4(), 0x100000);
    QCOMPARE(v[43].i4(), 0x10000B);
    // 12632256 is 0xC0C0C0, the base that SettingContext uses for its four background colours.
    QCOMPARE(Describe(v, 44, 48), std::string("I4(12632256), I4(12632257), I4(12632258), I4(12632259)"));

    const QByteArray file = dir.settingsFile();
    // Checking up to the line end makes sure that nothing follows the code; either kind of line
    // end will do.
    QVERIFY2(file.contains("user = PLAN-N\r\n") || file.contains("user = PLAN-N\n"), file.constData());
    QVERIFY(file.contains("company = 12"));
    QVERIFY(!file.contains("s3cret"));
}

void TestErpSettings::saveOutcomes_data()
{
    // Chooses the ERP's reaction in the switch of saveOutcomes; the number itself is not sent
    // anywhere.
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("fileWritten");

    QTest::newRow("accepted") << 0 << 1 << true;
    QTest::newRow("refused") << 1 << 0 << false;
    QTest::newRow("call fails") << 2 << 0 << false;
}

void TestErpSettings::saveOutcomes()
{
    QFETCH(int, script);
    QFETCH(int, expected);
    QFETCH(bool, fileWritten);

    TempCurrentDir dir;
    erptest::ConnectedErp erp;
    switch (script) {
    // Answers -1 where the previous test answers 1: any nonzero answer counts as accepted, and the
    // caller still gets 1.
    case 0: erp.on(128).answer(-1); break;
    case 1: erp.on(128).answer(0); break;
    case 2: erp.on(128).fail(com::E_FAIL); break;
    }
    QCOMPARE(ErpSaveUserSetting(SettingContext()), expected);
    // The file may be written only once the ERP has accepted the setting, so a refused or failed
    // save leaves the folder empty.
    QCOMPARE(!dir.settingsFile().isEmpty(), fileWritten);
}

void TestErpSettings::loadStoresTheSetting()
{
    fixtures::ClockGuard clock(kNow);
    erptest::ConnectedErp erp;
    erp.on(86).text(1, kCodeList);
    // The numbers are the argument positions of call 102, counted from 1. The lists are split into
    // many literals because a hex escape swallows all hex digits after it: "\x01120" would be read
    // as one character. One hatch code ends in 0x02 instead of 0x01, and row 6 can only become 160
    // if that separates too.
    erp.on(102)
        .answer(1)
        .text(2, "North region, day shift")
        .number(3, 3)
        .number(4, 5)
        .number(5, 1704067200)
        .number(6, 1735689599)
        .text(7, "C10")
        .text(8, "")
        .text(9, "E100")
        .text(10, "   ")
        .number(11, 1700000000)
        .number(12, 1710000000)
        .text(13, "CF1")
        .text(14, "ALL")
        .number(15, 0x001 | 0x002 | 0x100 | 0x400 | 0x1000)
        .text(16, "110\x01"
                  "120\x02"
                  "130\x01"
                  "140\x01"
                  "150\x01"
                  "160")
        .text(17, "10\x01"
                  "5\x01"
                  "1\x01"
                  "7")
        .text(18, "2\x01"
                  "1\x01"
                  "2\x01"
                  "3\x01"
                  "4\x01"
                  "5\x01"
                  "6\x01"
                  "7\x01"
                  "8\x01"
                  "9\x01"
                  "10\x01"
                  "11\x01"
                  "12");

    CSessionContext context = erptest::Context();
    context.m_loginInfo.SetSettingCode("PLAN-N");
    // These values are set beforehand to tell "overwritten" from "left alone": the background
    // colour must change to 0, while the two hatch rows and the timescale row must survive the
    // load.
    context.m_viewSettings.SetBackgroundColor(2, 0xFFFFFF);
    context.m_colorConfig.SetHatch(0, CCodeDescPair("999", "kept"));
    context.m_colorConfig.SetHatch(7, CCodeDescPair("888", "kept"));
    context.m_colorConfig.SetTimescale(3, CCodeListEntry("96", "kept", 1));
    QCOMPARE(ErpLoadUserSetting(&context), 1);

    // Both 120 calls come first, and the code list is fetched before the setting itself.
    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, 120, 86, 102}));
    // Holders are numbered per class across the whole test. The code list call used TextHolder#1,
    // so the load starts at TextHolder#2 but at NumberHolder#1.
    QCOMPARE(erp.callsTo(102).at(0).argList(),
             std::string("BSTR(\"PLAN-N\"), TextHolder#2, NumberHolder#1, NumberHolder#2, NumberHolder#3, "
                         "NumberHolder#4, TextHolder#3, TextHolder#4, TextHolder#5, TextHolder#6, NumberHolder#5, "
                         "NumberHolder#6, TextHolder#7, TextHolder#8, NumberHolder#7, TextHolder#9, TextHolder#10, "
                         "TextHolder#11"));

    std::string text;
    context.m_loginInfo.GetSettingDescription(text);
    QCOMPARE(text, std::string("North region, day shift"));
    const CViewSettings& v = context.m_viewSettings;
    QCOMPARE(v.DataView(), 3);
    QCOMPARE(v.TimeView(), 5);
    QCOMPARE(v.ViewDate(), kNow);
    QCOMPARE(v.BeginDate(), 1704067200);
    QCOMPARE(v.EndDate(), 1735689599);
    QCOMPARE(v.GetColorScheme(), 2);
    // Starts at a value that no colour here has, so a getter that leaves it untouched is noticed.
    COLORREF color = 99;
    v.GetStatusColor(11, &color);
    // The list's first number is the colour scheme, so status row 11 takes the thirteenth, which
    // is 12.
    QCOMPARE(color, COLORREF(12));
    v.GetBackgroundColor(2, &color);  // not in the 13 numbers: 0
    QCOMPARE(color, COLORREF(0));

    const CSelection& s = context.m_selection;
    // The area came as an empty text and the last employee as three blanks; both are stored as
    // "ALL".
    s.GetServiceArea(text);
    QCOMPARE(text, std::string("ALL"));
    s.GetEmployeeTo(text);
    QCOMPARE(text, std::string("ALL"));
    s.GetEmployeeFrom(text);
    QCOMPARE(text, std::string("E100"));
    time32_t t = 0;
    s.GetToTime(&t);
    QCOMPARE(t, 1710000000);
    // Three bits of the mask show up here: 0x002 as free orders, 0x100 as blocked and 0x400 as
    // released planned activities. The flags that read 0 had no bit set.
    QCOMPARE(s.GetFreeOrders(), 1);
    QCOMPARE(s.GetPlannedOrders(), 0);
    QCOMPARE(s.GetCanceledOrders(), 0);
    QCOMPARE(s.GetFreePlannedActivities(), 0);
    QCOMPARE(s.GetReleasedPlannedActivities(), 1);
    QCOMPARE(s.GetFinalPlannedActivities(), 0);
    int blocked = 0;
    s.GetBlocked(&blocked);
    QCOMPARE(blocked, 1);

    // Hatch rows 1 to 6 take the codes; rows 0 and 7 keep theirs.
    const CColorConfig& c = context.m_colorConfig;
    CCodeDescPair hatch;
    c.GetHatch(0, &hatch);
    QCOMPARE(hatch, CCodeDescPair("999", "kept"));
    c.GetHatch(1, &hatch);
    QCOMPARE(hatch, CCodeDescPair("110", ""));
    c.GetHatch(6, &hatch);
    QCOMPARE(hatch, CCodeDescPair("160", ""));
    c.GetHatch(7, &hatch);
    QCOMPARE(hatch, CCodeDescPair("888", "kept"));

    // The code list's three rows with the priorities 10, 5, 1; row 3 keeps its values.
    CCodeListEntry row;
    // A row is put together from two replies: threshold and text from the code list, priority from
    // position 17, where 10, 5 and 1 stand for high, medium and low.
    c.GetTimescale(0, &row);
    QCOMPARE(row, CCodeListEntry("4", "Within 4 hours", CCodeListEntry::PriorityHigh));
    c.GetTimescale(1, &row);
    QCOMPARE(row, CCodeListEntry("24", "Within a day", CCodeListEntry::PriorityMedium));
    c.GetTimescale(2, &row);
    QCOMPARE(row, CCodeListEntry("72", "Within three days", CCodeListEntry::PriorityLow));
    // The reply has a fourth priority, 7, but the code list has no fourth row to put it in.
    c.GetTimescale(3, &row);
    QCOMPARE(row, CCodeListEntry("96", "kept", 1));
}

void TestErpSettings::loadUnknownSettingGivesDefaults()
{
    fixtures::TimeZoneGuard tz("UTC0");
    // The expected defaults are made here and the real ones inside the load, so both must see the
    // same time to compare equal.
    fixtures::ClockGuard clock(kNow);
    erptest::ConnectedErp erp;
    erp.on(102).answer(0).text(2, "never read");

    // Starts from a full setting, so that every part that SetDefaults resets has an old value to
    // lose.
    CSessionContext context = SettingContext();
    CSessionContext expected = context;
    expected.SetDefaults();
    // An unknown setting counts as success: the load returns 1 and leaves defaults behind.
    QCOMPARE(ErpLoadUserSetting(&context), 1);
    QVERIFY(context == expected);
    // Only the code list's answer was read.
    QCOMPARE(int(erp.callsTo(3, ErpObject::TextHolder).size()), 1);
}

void TestErpSettings::loadFailureLeavesTheContext_data()
{
    QTest::addColumn<int>("script");
    QTest::newRow("code list fails") << 0;
    QTest::newRow("load call fails") << 1;
    QTest::newRow("a holder read fails midway") << 2;
}

void TestErpSettings::loadFailureLeavesTheContext()
{
    QFETCH(int, script);

    fixtures::ClockGuard clock(kNow);
    erptest::ConnectedErp erp;
    // An `always` script answers every call that has no `on` entry waiting; the `on` entries added
    // in the switch go first, one for each call.
    erp.always(86).text(1, kCodeList);
    // Each of these differs from SettingContext (view 2 against 3, C99 against C10), so even a
    // partly stored reply would break the comparison below.
    erp.always(102).answer(1).text(2, "changed").number(3, 2).text(7, "C99").text(16, "555");
    switch (script) {
    case 0: erp.on(86).fail(com::E_FAIL); break;
    case 1: erp.on(102).fail(com::E_FAIL); break;
    case 2:
        // Queues four reads without a failure, so the fifth one fails when some values have
        // already been fetched.
        for (int i = 0; i < 4; ++i)
            erp.on(ErpObject::TextHolder, 3);  // code list, description, centre, area
        erp.on(ErpObject::TextHolder, 3).fail(com::E_OUTOFMEMORY);
        break;
    }

    CSessionContext context = SettingContext();
    const CSessionContext before = context;
    QCOMPARE(ErpLoadUserSetting(&context), 0);
    QVERIFY(context == before);
    // Holders must be released on the failing paths as well, whichever step stopped the load.
    QCOMPARE(erp.alive(ErpObject::TextHolder), 0);
    QCOMPARE(erp.alive(ErpObject::NumberHolder), 0);
}

void TestErpSettings::savedSettingLoadsBack()
{
    TempCurrentDir dir;
    fixtures::ClockGuard clock(kNow);
    erptest::ConnectedErp erp;
    erp.on(128).answer(1);
    CSessionContext saved = SettingContext();
    // Replaces the empty description, which would be saved as the code and so could not come back
    // equal.
    saved.m_loginInfo.SetSettingDescription("North region");
    QCOMPARE(ErpSaveUserSetting(saved), 1);

    // The ERP hands the stored values back: numbers as numbers, the three
    // lists as texts.
    const std::vector<com::Variant> v = erp.callsTo(128).at(0).values;
    erp.on(86).text(1, kCodeList);
    auto reply = erp.on(102).answer(1);
    // Positions 2 to 15 mean the same in both calls, so each value goes back to where it came
    // from; the -1 turns a position into an index.
    for (int position : {2, 7, 8, 9, 10, 13, 14})
        reply.text(position, v.at(std::size_t(position - 1)).bstr());
    for (int position : {3, 4, 5, 6, 11, 12, 15})
        reply.number(position, v.at(std::size_t(position - 1)).i4());
    // The save's last 33 values fold into three texts: 6 hatch codes, 10 priorities, then 17
    // colour numbers (scheme, 12 status, 4 background).
    reply.text(16, ListText(v, 15, 21)).text(17, ListText(v, 21, 31)).text(18, ListText(v, 31, 48));

    // Only the company and the code are set here; the rest of what is compared has to arrive
    // through the load.
    CSessionContext loaded = erptest::Context(12);
    loaded.m_loginInfo.SetSettingCode("PLAN-N");
    QCOMPARE(ErpLoadUserSetting(&loaded), 1);

    std::string description;
    loaded.m_loginInfo.GetSettingDescription(description);
    QCOMPARE(description, std::string("North region"));
    QVERIFY(loaded.m_viewSettings == saved.m_viewSettings);
    QVERIFY(loaded.m_selection == saved.m_selection);
    for (int row = 0; row < 3; ++row) {  // the rows that the code list gives back
        CCodeListEntry a, b;
        saved.m_colorConfig.GetTimescale(row, &a);
        loaded.m_colorConfig.GetTimescale(row, &b);
        QCOMPARE(b, a);
    }
    // Hatch codes travel as numbers and come back normalised: "130x" returns as "130" and an empty
    // code as "0". The empty case is handled apart because std::stoi throws on it.
    for (int row = 1; row <= 6; ++row) {
        const std::string code = saved.m_colorConfig.GetHatchCodeBuffer(row);
        QCOMPARE(std::string(loaded.m_colorConfig.GetHatchCodeBuffer(row)),
                 std::to_string(code.empty() ? 0 : std::stoi(code)));
    }
}

void TestErpSettings::listAddsAtTheHead()
{
    erptest::ConnectedErp erp;
    erp.always(104).text(1, "S1\x02Service north\x01S2\x02Workshop\x01");

    CSettingList list;
    // The same list is passed twice on purpose: a call neither clears it nor looks for duplicates.
    // Each entry goes in front, so S1 and then S2 end up as S2, S1, and the 0x01 at the end of the
    // text adds no empty entry.
    QCOMPARE(ErpListUserSettings(erptest::Context(), &list), 1);
    QCOMPARE(ErpListUserSettings(erptest::Context(), &list), 1);

    std::vector<std::string> codes;
    for (const CSettingPair& p : list)
        codes.push_back(p.GetCode() + "|" + p.GetDescription());
    QCOMPARE(codes, (std::vector<std::string>{"S2|Workshop", "S1|Service north", "S2|Workshop", "S1|Service north"}));
    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, 104, 120, 104}));
    QCOMPARE(erp.callsTo(104).at(0).argList(), std::string("TextHolder#1"));

    // This single failure takes precedence over the `always` script; the list must keep its four
    // entries.
    erp.on(104).fail(com::E_FAIL);
    QCOMPARE(ErpListUserSettings(erptest::Context(), &list), 0);
    QCOMPARE(list.GetCount(), 4);
}

void TestErpSettings::deleteAnswer_data()
{
    // The ERP's answer, except for 99, which makes the call itself fail.
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("expected");
    QTest::newRow("deleted") << 1 << 1;
    QTest::newRow("any nonzero") << -1 << 1;
    QTest::newRow("refused") << 0 << 0;
    QTest::newRow("call fails") << 99 << 0;
}

void TestErpSettings::deleteAnswer()
{
    QFETCH(int, script);
    QFETCH(int, expected);

    erptest::ConnectedErp erp;
    if (script == 99)
        erp.on(40).fail(com::E_FAIL);
    else
        erp.on(40).answer(script);
    CSessionContext context = erptest::Context();
    context.m_loginInfo.SetSettingCode("OLD-1");
    QCOMPARE(ErpDeleteUserSetting(context), expected);
    // Holds for the failing rows too: the delete is tried once and not repeated.
    QCOMPARE(erp.dispids(), (std::vector<com::DISPID>{120, 40}));
    QCOMPARE(erp.callsTo(40).at(0).argList(), std::string("BSTR(\"OLD-1\")"));
}

// Makes a main with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestErpSettings)
#include "tst_erpsettings.moc"
