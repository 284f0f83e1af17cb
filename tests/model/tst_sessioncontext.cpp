// Session context, its parts and the selection.
#include "model/conversions.h"
#include "model/sessioncontext.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/inplace.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

using TimescaleRows = QList<QPair<QString, int>>;

namespace {

// Converts local wall-clock fields to seconds since the epoch. The result depends on the time zone
// in force during the call, so setDefaults calls it only while its ZoneAndClock object is alive.
time32_t Local(int y, int mo, int d, int h, int mi, int s)
{
    return TimeFromDateTime(dorvane::DateTime(y, mo, d, h, mi, s));
}

// Fills all kRowCount rows, not just the given ones: a row past the end of the list gets an empty
// code and PriorityLow. A list longer than kRowCount is cut off without an error.
CColorConfig ConfigWithRows(const TimescaleRows& rows)
{
    CColorConfig config;
    for (int i = 0; i < CColorConfig::kRowCount; ++i) {
        const bool given = i < rows.size();
        config.SetTimescale(i, CCodeListEntry(given ? rows[i].first.toStdString() : "", "",
                                              given ? rows[i].second : CCodeListEntry::PriorityLow));
    }
    return config;
}

}  // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot ending in
// _data is not a test itself; it fills the table for the slot of the same name, which then runs
// once per row.
class TestSessionContext : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. A new CSessionContext takes its values
    // from the static s_current, so whatever an earlier test stored there would otherwise show up
    // in the next one.
    void init() { CSessionContext::s_current = dorvane::SessionContextParts{}; }
    void cleanup() { CSessionContext::s_current = dorvane::SessionContextParts{}; }

    void initialContextIsEmpty();
    void setDefaults();
    void setDefaultsKeepsLoginAndCodes();
    void viewSettingAccessorsQueryOnZeroOrNegative();
    void indexAccessorsIgnoreOutOfRange();
    void dueSeenThroughTimescaleRows_data();
    void dueSeenThroughTimescaleRows();
    void storeAsCurrentReachesNewContextsOnly();
    void setPartStoresInBothAssignInThisOnly();
    void loginInfoPasswordClearedAndCopied();

    void selectionTextSetters_data();
    void selectionTextSetters();
    void selectionFlagsAreIndependent();
    void selectionCopyCarriesEveryFlag();
};

void TestSessionContext::initialContextIsEmpty()
{
    const CSessionContext context;
    QCOMPARE(context.m_viewSettings, CViewSettings());
    QCOMPARE(context.m_viewSettings.DataView(), 0);
    QCOMPARE(context.m_viewSettings.BeginDate(), 0);
    // Starts at a value other than the expected 0, so a getter that leaves its output alone fails
    // the check. The -1 start values further down serve the same purpose.
    COLORREF color = 1;
    context.m_viewSettings.GetStatusColor(11, &color);
    QCOMPARE(color, COLORREF(0));

    std::string code;
    context.m_selection.GetServiceCenter(code);
    QCOMPARE(code, std::string("ALL"));
    context.m_selection.GetConfigurationTo(code);
    QCOMPARE(code, std::string("ALL"));
    for (int i = 0; i < CSelection::kOrderStatusCount; ++i) {
        int flag = -1;
        context.m_selection.GetOrderStatus(i, &flag);
        QCOMPARE(flag, 0);
    }
    int blocked = -1;
    context.m_selection.GetBlocked(&blocked);
    QCOMPARE(blocked, 0);
    QCOMPARE(context.m_loginInfo, CLoginInfo());
    // Row 9 is the last timescale row. Its priority is 0 in an untouched context but becomes 2
    // after SetDefaults, so the two states can be told apart.
    QCOMPARE(context.m_colorConfig.GetTimescalePriority(9), 0);
}

void TestSessionContext::setDefaults()
{
    // 10 June 2025 14:35:07 in Central Europe (summer time, UTC+2).
    fixtures::ZoneAndClock fixed(fixtures::kCentralEurope, 1749558907);
    CSessionContext context;
    context.SetDefaults();

    const CViewSettings& view = context.m_viewSettings;
    QCOMPARE(view.DataView(), 1);
    QCOMPARE(view.TimeView(), 2);
    // Winter time at both ends while the clock reads summer time: the
    // local time of day is kept, not the offset.
    QCOMPARE(view.BeginDate(), Local(2024, 1, 1, 14, 35, 7));
    // A literal that does not pass through Local, so an error shared by Local and SetDefaults
    // cannot hide. It is 13:35:07 UTC, which is 14:35:07 at the winter offset of UTC+1.
    QCOMPARE(view.BeginDate(), 1704116107);
    QCOMPARE(view.EndDate(), Local(2025, 12, 31, 14, 35, 7));
    QCOMPARE(view.ViewDate(), 1749558907);
    QCOMPARE(view.GetColorScheme(), 1);

    // COLORREF holds blue in the high byte and red in the low byte, so 0xC08000 means blue C0,
    // green 80, red 00. The loop below indexes this table, so it needs one entry for each of the
    // kStatusColorCount colours.
    const COLORREF statusColors[] = {0xC08000, 0x86BFF9, 0x3FA63C, 0x726758, 0x800040, 0x008080,
                                     0x80FFFF, 0x8080FF, 0x8000FF, 0xC08000, 0x57A7B5, 0x008000};
    for (int i = 0; i < CViewSettings::kStatusColorCount; ++i) {
        COLORREF color = 0;
        view.GetStatusColor(i, &color);
        QCOMPARE(color, statusColors[i]);
    }
    for (int i = 0; i < CViewSettings::kBackgroundColorCount; ++i) {
        COLORREF color = 0;
        view.GetBackgroundColor(i, &color);
        QCOMPARE(color, COLORREF(0xC0C0C0));
    }

    const CSelection& sel = context.m_selection;
    time32_t from = 0, to = 0;
    sel.GetFromTime(&from);
    sel.GetToTime(&to);
    // The selection gets the same time range as the view, so a change to one default range has to
    // be made to the other as well.
    QCOMPARE(from, view.BeginDate());
    QCOMPARE(to, view.EndDate());
    for (int code = 0; code < CSelection::kOrderStatusCount; ++code) {
        const bool wanted =
            code == 5 || code == 10 || code == 15 || code == 20 || code == 23 || code == 25 || code == 35;
        int flag = -1;
        sel.GetOrderStatus(code, &flag);
        QCOMPARE(flag, wanted ? 1 : 0);
    }
    for (int code = 0; code < CSelection::kPlannedActivityStatusCount; ++code) {
        int flag = -1;
        sel.GetPlannedActivityStatus(code, &flag);
        QCOMPARE(flag, code == 5 || code == 10 || code == 15 ? 1 : 0);
    }
    // 1 stands for a set blocked flag. selectionFlagsAreIndependent shows the other answer, 2, for
    // a flag that is not set.
    QCOMPARE(sel.GetBlockedYesNo(), 1);

    for (int i = 0; i < CColorConfig::kRowCount; ++i) {
        // The row is seeded with values no default has, so a GetTimescale that writes only some of
        // its fields is noticed.
        CCodeListEntry row("x", "x", -1);
        context.m_colorConfig.GetTimescale(i, &row);
        QCOMPARE(row, CCodeListEntry("", "", 2));
        QCOMPARE(std::string(context.m_colorConfig.GetHatchCodeBuffer(i)), std::string("0"));
    }
    // The current context is not touched.
    QCOMPARE(CSessionContext().m_viewSettings, CViewSettings());
}

// SetDefaults is not a full reset. It replaces the view settings, the time range and the listed
// status flags, but the login and codes such as the service centre survive.
void TestSessionContext::setDefaultsKeepsLoginAndCodes()
{
    fixtures::ZoneAndClock fixed("EST5EDT,M3.2.0,M11.1.0", 1749558907);
    CSessionContext context;
    CLoginInfo login("erp1", "run", "S1", "Setting one", 7);
    login.SetPassword("secret");
    context.AssignLoginInfo(&login);
    context.m_selection.SetServiceCenter(std::string("C1"));
    // Order status 0 is not among the codes SetDefaults switches on, which makes it a fit probe
    // for flags that must be left alone.
    context.m_selection.SetOrderStatus(0, 1);
    context.SetDefaults();

    QCOMPARE(context.m_loginInfo, login);
    std::string code;
    context.m_selection.GetServiceCenter(code);
    QCOMPARE(code, std::string("C1"));
    int flag = 0;
    context.m_selection.GetOrderStatus(0, &flag);
    QCOMPARE(flag, 1);  // flags not listed keep their values
}

// One method both reads and writes, depending on its argument. For DataView and TimeView, 0 means
// query; for the dates a negative value means query, because 0 is itself a time that can be
// stored.
void TestSessionContext::viewSettingAccessorsQueryOnZeroOrNegative()
{
    CViewSettings view(3, 4, 100, 200, 300, 2);
    QCOMPARE(view.DataView(0), 3);
    QCOMPARE(view.TimeView(0), 4);
    // A positive argument is stored and the new value returned, so the 3 from the constructor is
    // now gone.
    QCOMPARE(view.DataView(2), 2);
    QCOMPARE(view.BeginDate(-1), 100);
    // Here 0 is not a query: it overwrites the 100 that the line above has just read.
    QCOMPARE(view.BeginDate(0), 0);
    QCOMPARE(view.EndDate(-5), 200);
    QCOMPARE(view.ViewDate(400), 400);
    COLORREF color = 7;
    view.GetStatusColor(0, &color);
    QCOMPARE(color, COLORREF(0));  // the six-value constructor starts the colours at zero
}

// Bad indexes are dropped without an error. Setters change nothing, GetTimescalePriority answers
// -1, GetHatchCodeBuffer returns null, and getters with an output argument leave it as it was, so
// callers must initialise that variable.
void TestSessionContext::indexAccessorsIgnoreOutOfRange()
{
    CColorConfig config;
    // Rows run from 0 to 9, so 10 is the first index past the end.
    config.SetHatch(10, CCodeDescPair("X", "x"));
    config.SetHatch(-1, CCodeDescPair("X", "x"));
    config.SetTimescale(10, CCodeListEntry("1", "", 1));
    QCOMPARE(config, CColorConfig());
    QCOMPARE(config.GetTimescalePriority(10), -1);
    QCOMPARE(config.GetTimescalePriority(-1), -1);
    QVERIFY(config.GetHatchCodeBuffer(10) == nullptr);
    CCodeDescPair pair("keep", "me");
    config.GetHatch(10, &pair);
    QCOMPARE(pair, CCodeDescPair("keep", "me"));

    CViewSettings view;
    // Status colours run from 0 to 11, so 12 is the first index past the end.
    view.SetStatusColor(12, 0xFF);
    view.SetBackgroundColor(4, 0xFF);
    QCOMPARE(view, CViewSettings());
    COLORREF color = 5;
    view.GetBackgroundColor(-1, &color);
    QCOMPARE(color, COLORREF(5));
}

// The time left is counted in whole hours, and the first row whose threshold is not below that
// count supplies the priority. If no row fits, the result is 2. A due time of 0 means there is
// none and leads to the last row.
void TestSessionContext::dueSeenThroughTimescaleRows_data()
{
    QTest::addColumn<TimescaleRows>("rows");  // rows 0..; the rest empty, priority 2
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("priority");

    const TimescaleRows rows = {{"4", 1}, {"24", 2}};
    // 14340 seconds are left, which is 3 whole hours; 3 is within the threshold of 4, so row 0
    // gives priority 1.
    QTest::newRow("3h59 -> hours 3, row 0") << rows << 1000 << 1000 + 3 * 3600 + 59 * 60 << 1;
    QTest::newRow("exactly 4h, row 0") << rows << 1000 << 1000 + 4 * 3600 << 1;
    // 5 hours exceed the 4 of row 0 but fit the 24 of row 1.
    QTest::newRow("5h -> row 1") << rows << 1000 << 1000 + 5 * 3600 << 2;
    QTest::newRow("30h -> none") << rows << 1000 << 1000 + 30 * 3600 << 2;
    // The due time lies 1000 seconds before the reference. Row 0 has priority 0 here, which
    // differs from the fallback of 2, so the result proves that the row was chosen.
    QTest::newRow("overdue -> row 0") << TimescaleRows{{"4", 0}} << 5000 << 4000 << 0;
    QTest::newRow("reference == due -> row 0") << TimescaleRows{{"4", 0}} << 5000 << 5000 << 0;
    // All ten rows are given so that the last can have a priority of its own. If a due time of 0
    // were treated as long overdue, row 0 would win and the result would be 0 instead of 1.
    TimescaleRows lastRowMedium(10, {"", 2});
    lastRowMedium[0] = {"100", 0};
    lastRowMedium[9] = {"", 1};
    QTest::newRow("no due time -> row 9") << lastRowMedium << 1000 << 0 << 1;
    // An empty threshold counts as 0 hours. 3599 seconds are 0 whole hours, so row 0 already fits;
    // one second more would no longer match it.
    QTest::newRow("empty thresholds, under 1h -> row 0") << TimescaleRows{{"", 0}, {"", 1}} << 1000 << 1000 + 3599 << 0;
    // 3 whole hours are more than 2.5, so row 0 is passed over and the 8 of row 1 matches. The
    // reference time of 0 is an ordinary time, unlike a due time of 0.
    QTest::newRow("fractional threshold") << TimescaleRows{{"2.5", 0}, {"8", 1}} << 0 << 3 * 3600 << 1;
    // The number is read past a leading blank and up to the first character that does not belong
    // to it, giving 12; 11 hours fit.
    QTest::newRow("threshold with trailing text") << TimescaleRows{{" 12h", 0}} << 0 << 11 * 3600 << 0;
    // The gap is 4000000000 seconds, more than a signed 32-bit value can hold. Wrapped, it would
    // be -294967296, look overdue and give 0, so the subtraction needs a wider type.
    QTest::newRow("far apart, no overflow") << TimescaleRows{{"1", 0}} << -2000000000 << 2000000000 << 2;
}

void TestSessionContext::dueSeenThroughTimescaleRows()
{
    // The names must match the columns added in the _data slot. The TimescaleRows alias is needed
    // because the comma inside the QPair type would split the macro's arguments.
    QFETCH(TimescaleRows, rows);
    QFETCH(int, reference);
    QFETCH(int, due);
    QFETCH(int, priority);
    QCOMPARE(ConfigWithRows(rows).GetDuePriority(reference, due), priority);
}

void TestSessionContext::storeAsCurrentReachesNewContextsOnly()
{
    CSessionContext window;
    window.SetDefaults();
    CLoginInfo login("host", "run", "S1", "desc", 3);
    login.SetPassword("pw");
    window.AssignLoginInfo(&login);
    window.m_selection.SetPlannedActivityStatus(15, 0);
    window.m_colorConfig.SetHatch(7, CCodeDescPair("P7", "seven"));

    // Has to be created before StoreAsCurrent, since a context takes over the current values only
    // at construction or through LoadCurrent.
    CSessionContext openBefore;
    window.StoreAsCurrent();
    const CSessionContext openedAfter;
    QCOMPARE(openedAfter, window);
    QCOMPARE(openedAfter.GetLoginInfo()->GetPassword(), std::string("pw"));
    QVERIFY(!(openBefore == window));  // an open window keeps its own copy

    openBefore.LoadCurrent();
    QCOMPARE(openBefore, window);

    // A copy is independent of its source.
    CSessionContext copy(window);
    // Stores 4 in the copy only; the source still reports the 1 it got from SetDefaults.
    copy.m_viewSettings.DataView(4);
    QCOMPARE(window.m_viewSettings.DataView(), 1);
}

// The two name prefixes differ in reach. AssignSelection changes this context alone, while
// SetViewSettings and SetLoginInfo also write their part to s_current, where each later context
// picks it up.
void TestSessionContext::setPartStoresInBothAssignInThisOnly()
{
    CSessionContext context;
    CSelection sel;
    sel.SetServiceArea(std::string("A1"));
    context.AssignSelection(&sel);
    QCOMPARE(context.m_selection, sel);
    // A temporary context shows what s_current holds at this moment, so an empty selection here
    // means the assignment stayed local.
    QCOMPARE(CSessionContext().m_selection, CSelection());

    CViewSettings view(2, 3, 10, 20, 30, 1);
    context.SetViewSettings(view);
    QCOMPARE(context.m_viewSettings, view);
    QCOMPARE(CSessionContext().m_viewSettings, view);
    QCOMPARE(CSessionContext().m_selection, CSelection());  // other parts stay

    CLoginInfo login("h", "r", "c", "d", 5);
    login.SetPassword("pw");
    context.SetLoginInfo(login);
    QCOMPARE(CSessionContext().m_loginInfo, login);
    QCOMPARE(context.m_loginInfo, login);
}

void TestSessionContext::loginInfoPasswordClearedAndCopied()
{
    CLoginInfo login("h", "r", "c", "d", 5);
    login.SetUserName("u");
    login.SetPassword("pw");
    login.SetEnvironment("e");
    CLoginInfo copy;
    copy.Assign(&login);
    QCOMPARE(copy, login);

    login.ClearPassword();
    QCOMPARE(login.GetPassword(), std::string());
    QCOMPARE(std::string(login.GetPasswordBuffer()), std::string());
    QCOMPARE(copy.GetPassword(), std::string("pw"));
    QCOMPARE(login.GetUserName(), std::string("u"));

    std::string text;
    // The setters return the object itself, which allows chained calls.
    login.SetSettingCode("S2")->SetSettingDescription("two")->GetSettingDescription(text);
    QCOMPARE(text, std::string("two"));

    // Copies wipe the password when they die or are assigned over.
    const char* password = "pw-9q";
    // Set again because ClearPassword has emptied it above; without text to look for, the checks
    // below would prove nothing.
    login.SetPassword(password);
    fixtures::InPlace<CLoginInfo> dying(login);
    // Confirms that the password can be found in the object's storage while it is alive. Only then
    // does its absence after destroy() show that it was wiped.
    QVERIFY(dying.holds(password));
    dying.destroy();
    QVERIFY(!dying.holds(password));
    fixtures::InPlace<CLoginInfo> overwritten(login);
    *overwritten = CLoginInfo();
    QVERIFY(!overwritten.holds(password));
    // The context does not handle the password itself here: destroying it must also destroy its
    // login part, which does the wiping.
    fixtures::InPlace<CSessionContext> context;
    context->m_loginInfo = login;
    QVERIFY(context.holds(password));
    context.destroy();
    QVERIFY(!context.holds(password));
}

// The fields follow different rules. Centre and area turn only an empty text into ALL, employee
// codes also treat blanks and tabs as empty, and configurations accept ALL with trailing blanks.
// Any other text is stored as given, without trimming.
void TestSessionContext::selectionTextSetters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("centre empty") << "centre"
                                  << ""
                                  << "ALL";
    QTest::newRow("centre blanks kept") << "centre"
                                        << "   "
                                        << "   ";
    QTest::newRow("centre ALL+blank kept") << "centre"
                                           << "ALL "
                                           << "ALL ";
    QTest::newRow("area code") << "area"
                               << " A1 "
                               << " A1 ";
    QTest::newRow("area empty") << "area"
                                << ""
                                << "ALL";
    QTest::newRow("employee blanks") << "employeeFrom"
                                     << "   "
                                     << "ALL";
    QTest::newRow("employee tab") << "employeeTo"
                                  << "\t"
                                  << "ALL";
    QTest::newRow("employee code kept untrimmed") << "employeeTo"
                                                  << "E1  "
                                                  << "E1  ";
    QTest::newRow("config ALL+blank") << "configTo"
                                      << "ALL "
                                      << "ALL";
    // The comparison with ALL is case-sensitive, so this text stays a code of its own.
    QTest::newRow("config lower-case all is a code") << "configFrom"
                                                     << "all"
                                                     << "all";
    // Only trailing blanks are disregarded; with a leading one the text no longer counts as ALL.
    QTest::newRow("config leading blank") << "configFrom"
                                          << " ALL"
                                          << " ALL";
}

void TestSessionContext::selectionTextSetters()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    const std::string t = text.toStdString();
    CSelection sel;
    // A new selection already reads ALL for the centre. Starting from X makes the empty case prove
    // that the setter really writes ALL.
    sel.SetServiceCenter(std::string("X"));
    std::string out;
    const char* buffer = nullptr;
    if (field == "centre") {
        sel.SetServiceCenter(t);
        sel.GetServiceCenter(out);
        buffer = sel.GetServiceCenterBuffer();
    } else if (field == "area") {
        sel.SetServiceArea(t);
        sel.GetServiceArea(out);
        buffer = sel.GetServiceAreaBuffer();
    } else if (field == "employeeFrom") {
        sel.SetEmployeeFrom(t);
        sel.GetEmployeeFrom(out);
        buffer = sel.GetEmployeeFromBuffer();
    } else if (field == "employeeTo") {
        sel.SetEmployeeTo(t);
        sel.GetEmployeeTo(out);
        buffer = sel.GetEmployeeToBuffer();
    } else if (field == "configFrom") {
        sel.SetConfigurationFrom(t);
        sel.GetConfigurationFrom(out);
        buffer = sel.GetConfigurationFromBuffer();
    } else {
        // Handles configTo, but a misspelt field name in the table would end up here too.
        sel.SetConfigurationTo(t);
        sel.GetConfigurationTo(out);
        buffer = sel.GetConfigurationToBuffer();
    }
    QCOMPARE(QString::fromStdString(out), stored);
    QCOMPARE(QString::fromUtf8(buffer), stored);
}

void TestSessionContext::selectionFlagsAreIndependent()
{
    CSelection sel;
    sel.SetBlocked(1);
    // Sets and clears the highest activity code while blocked is on; the lines after it do the
    // reverse. Neither flag may disturb the other.
    sel.SetPlannedActivityStatus(15, 1);
    sel.SetPlannedActivityStatus(15, 0);
    QCOMPARE(sel.GetBlockedYesNo(), 1);
    sel.SetPlannedActivityStatus(15, 1);
    sel.SetBlocked(0);
    QCOMPARE(sel.GetFinalPlannedActivities(), 1);
    QCOMPARE(sel.GetBlockedYesNo(), 2);

    sel.SetOrderStatus(35, 1);
    // 35 is the highest order code. The loop below then checks that setting it did not spill into
    // the planned activity flags, where only 15 is on.
    QCOMPARE(sel.GetCanceledOrders(), 1);
    int flag = -1;
    for (int code = 0; code < CSelection::kPlannedActivityStatusCount; ++code) {
        sel.GetPlannedActivityStatus(code, &flag);
        QCOMPARE(flag, code == 15 ? 1 : 0);
    }
    sel.SetBlocked(5);
    QCOMPARE(sel.GetBlockedYesNo(), 2);

    // Out-of-range codes are ignored both ways.
    const CSelection before = sel;
    // 36 and 16 are the first codes past the end of their ranges.
    sel.SetOrderStatus(36, 1);
    sel.SetOrderStatus(-1, 1);
    sel.SetPlannedActivityStatus(16, 1);
    QCOMPARE(sel, before);
    flag = 42;
    sel.GetOrderStatus(36, &flag);
    sel.GetPlannedActivityStatus(16, &flag);
    QCOMPARE(flag, 42);

    // Named getters read their own codes.
    CSelection named;
    const int orderCodes[] = {5, 10, 15, 20, 23, 25, 35};
    // Uses each code as its own flag value, so a getter that reads the wrong code returns a number
    // that gives it away. This works because the status flags keep any integer, not just 0 and 1.
    for (int code : orderCodes)
        named.SetOrderStatus(code, code);
    QCOMPARE(QList<int>({named.GetFreeOrders(), named.GetPlannedOrders(), named.GetReleasedOrders(),
                         named.GetCompletedOrders(), named.GetCostedOrders(), named.GetClosedOrders(),
                         named.GetCanceledOrders()}),
             QList<int>({5, 10, 15, 20, 23, 25, 35}));
    // Codes 5, 10 and 15 exist for orders as well. The added 100 shows whether a getter reads the
    // wrong one of the two groups.
    named.SetPlannedActivityStatus(5, 105);
    named.SetPlannedActivityStatus(10, 110);
    named.SetPlannedActivityStatus(15, 115);
    QCOMPARE(QList<int>({named.GetFreePlannedActivities(), named.GetReleasedPlannedActivities(),
                         named.GetFinalPlannedActivities()}),
             QList<int>({105, 110, 115}));
}

void TestSessionContext::selectionCopyCarriesEveryFlag()
{
    CSelection sel;
    // 35 and 15 are the last codes of their groups, so a copy that stops one element short would
    // lose them.
    sel.SetOrderStatus(35, 1);
    sel.SetPlannedActivityStatus(15, 1);
    sel.SetBlocked(1);
    sel.SetFromTime(11);
    sel.SetToTime(22);
    sel.SetEmployeeFrom(std::string("E1"));
    CSelection copy(sel);
    CSelection assigned;
    assigned.Assign(&sel);
    // Checks the copy constructor and Assign alike. The separate reads come before the comparison
    // of whole objects, so they would still catch a lost value that operator== did not look at.
    for (const CSelection* s : {&copy, &assigned}) {
        QCOMPARE(s->GetCanceledOrders(), 1);
        QCOMPARE(s->GetFinalPlannedActivities(), 1);
        QCOMPARE(s->GetBlockedYesNo(), 1);
        time32_t t = 0;
        s->GetToTime(&t);
        QCOMPARE(t, 22);
        QCOMPARE(*s, sel);
    }
}

QTEST_APPLESS_MAIN(TestSessionContext)
#include "tst_sessioncontext.moc"
