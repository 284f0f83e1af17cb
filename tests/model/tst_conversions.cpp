// Time and number conversions, across time zones and daylight-saving changes.
#include "model/conversions.h"
#include "tests/fixtures/guards.h"

#include <QtTest>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

using dorvane::DateTime;

namespace {

const char* const kCet = fixtures::kCentralEurope;
// A POSIX rule string, so no time zone database is needed: five hours behind UTC, with summer time
// from the second Sunday of March to the first Sunday of November. No hour is given, so both
// changes fall at the default 02:00 local time.
const char kEst[] = "EST5EDT,M3.2.0,M11.1.0";

}  // namespace

// Checks the conversions between 32-bit seconds, local date-time values and text, then number
// parsing and the replaceable clock. Qt Test runs a slot once for each row that its _data partner
// adds, and QFETCH picks the columns by name, so names and types must agree in both. Tests that
// depend on local time put a TimeZoneGuard on the stack first, because the expected seconds hold
// only in that zone.
class TestConversions : public QObject {
    Q_OBJECT

private slots:
    void roundTripsAcrossSwitchDays_data();
    void roundTripsAcrossSwitchDays();
    void textToTime_data();
    void textToTime();
    void badTextsAreRejected_data();
    void badTextsAreRejected();
    void fixedFormAroundSwitches_data();
    void fixedFormAroundSwitches();
    void dateTimeOutOfRangeGivesMinusOne();
    void timeFormatIsForDisplay_data();
    void timeFormatIsForDisplay();
    void integers_data();
    void integers();
    void doubles_data();
    void doubles();
    void numbersIgnoreProcessLocale();
    void clockIsInjectable();
};

void TestConversions::roundTripsAcrossSwitchDays_data()
{
    QTest::addColumn<QString>("tz");
    QTest::addColumn<int>("dayStart");  // UTC midnight of the day before a change

    QTest::newRow("CET spring") << kCet << 1743206400;  // 2025-03-29
    QTest::newRow("CET autumn") << kCet << 1761350400;  // 2025-10-25
    QTest::newRow("EST spring") << kEst << 1741392000;  // 2025-03-08
    QTest::newRow("EST autumn") << kEst << 1761955200;  // 2025-11-01
    QTest::newRow("UTC") << "UTC0" << 1761350400;
}

// Walks three days around a change and converts each instant to text and to a date-time value,
// then back from both. The two ways back must agree with each other even where the local time is
// ambiguous.
void TestConversions::roundTripsAcrossSwitchDays()
{
    QFETCH(QString, tz);
    QFETCH(int, dayStart);
    fixtures::TimeZoneGuard zone(tz.toLatin1().constData());

    int repeated = 0;
    // The step of 601 seconds shifts the seconds field as well as the minutes, and still puts at
    // least five samples into a repeated hour.
    for (time32_t t = dayStart; t < dayStart + 3 * 86400; t += 601) {
        const DateTime local = TimeToDateTime(t);
        QVERIFY(local.IsValid());
        const std::string text = TimeToText(t);
        time32_t fromText = 0;
        QVERIFY2(TimeFromText(text, &fromText), text.c_str());
        const time32_t fromDateTime = TimeFromDateTime(local);
        QCOMPARE(fromText, fromDateTime);
        // Example for CET autumn: 1761442200 is the second 02:30:00 of 2025-10-26. Its text reads
        // back as 1761438600, the first 02:30:00, which is 3600 seconds earlier and prints the
        // same text.
        if (fromText != t) {
            // Only the hour repeated at the end of summer time is ambiguous;
            // it reads back as its earlier occurrence.
            QCOMPARE(fromText, t - 3600);
            QCOMPARE(TimeToText(fromText), text);
            ++repeated;
        }
    }
    // The row's tag decides what is expected: a tag ending in "autumn" must have met the repeated
    // hour, and the other rows must have come back unchanged throughout. Renaming a row can
    // therefore change the result.
    QCOMPARE(repeated > 0, QString(QTest::currentDataTag()).endsWith("autumn"));
}

void TestConversions::textToTime_data()
{
    QTest::addColumn<QString>("tz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("time");

    QTest::newRow("CET winter") << kCet << "2024-01-01 14:35:07" << 1704116107;
    QTest::newRow("CET last second before spring") << kCet << "2025-03-30 01:59:59" << 1743296399;
    QTest::newRow("CET first summer second") << kCet << "2025-03-30 03:00:00" << 1743296400;
    // At 02:30:00 summer time, two hours ahead of UTC, it is 00:30:00 UTC. The later 02:30:00
    // would be 1761442200.
    QTest::newRow("CET repeated hour: earlier") << kCet << "2025-10-26 02:30:00" << 1761438600;
    QTest::newRow("EST before spring") << kEst << "2025-03-09 01:59:59" << 1741503599;
    QTest::newRow("EST repeated hour: earlier") << kEst << "2025-11-02 01:30:00" << 1762061400;
    QTest::newRow("UTC epoch") << "UTC0"
                               << "1970-01-01 00:00:00" << 0;
    // Here -1 is a real time, so success has to be told from the return value of TimeFromText and
    // not from the number it stores.
    QTest::newRow("UTC one second before epoch") << "UTC0"
                                                 << "1969-12-31 23:59:59" << -1;
    QTest::newRow("UTC last 32-bit second") << "UTC0"
                                            << "2038-01-19 03:14:07" << std::numeric_limits<int>::max();
    QTest::newRow("UTC first 32-bit second") << "UTC0"
                                             << "1901-12-13 20:45:52" << std::numeric_limits<int>::min();
}

void TestConversions::textToTime()
{
    QFETCH(QString, tz);
    QFETCH(QString, text);
    QFETCH(int, time);
    fixtures::TimeZoneGuard zone(tz.toLatin1().constData());
    // The start value differs from the time in every row, so a call that reports success without
    // storing anything is noticed.
    time32_t parsed = 12345;
    QVERIFY(TimeFromText(text.toStdString(), &parsed));
    QCOMPARE(parsed, time);
    QCOMPARE(TimeFromDateTime(TimeToDateTime(time)), time);
    if (!QString(QTest::currentDataTag()).contains("repeated"))
        QCOMPARE(QString::fromStdString(TimeToText(time)), text);
}

void TestConversions::badTextsAreRejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("short month") << "2025-1-01 00:00:00";
    QTest::newRow("no leap day") << "2025-02-29 00:00:00";
    QTest::newRow("month 13") << "2025-13-01 00:00:00";
    QTest::newRow("day 0") << "2025-01-00 00:00:00";
    QTest::newRow("hour 24") << "2025-01-01 24:00:00";
    QTest::newRow("minute 60") << "2025-01-01 00:60:00";
    QTest::newRow("T separator") << "2025-01-01T00:00:00";
    QTest::newRow("trailing blank") << "2025-01-01 00:00:00 ";
    QTest::newRow("leading blank") << " 2025-01-01 00:00:00";
    // Same length as a good text, but with a sign where a digit belongs. A general integer parser
    // would take "+1" as 1, so the digits have to be checked one by one.
    QTest::newRow("sign in field") << "2025-+1-01 00:00:00";
    // The last 32-bit second is 03:14:07 UTC on this day, so the row depends on the zone being
    // UTC. One hour east of UTC the same text would mean 03:00:00 UTC and still fit.
    QTest::newRow("after 2038") << "2038-01-19 04:00:00";
    QTest::newRow("year 1900") << "1900-06-01 00:00:00";
    QTest::newRow("seconds number") << "1749558907";
}

void TestConversions::badTextsAreRejected()
{
    QFETCH(QString, text);
    fixtures::TimeZoneGuard zone("UTC0");
    // A rejected text must leave the output alone, so a caller may keep a default in it. 777
    // stands for such a default.
    time32_t out = 777;
    QVERIFY(!TimeFromText(text.toStdString(), &out));
    QCOMPARE(out, 777);
}

// Where "read" is false the text must be refused, and the last two columns are mere fillers.
// Otherwise "time" is the instant expected and "written" is its text, which differs from the input
// only for skipped local times.
void TestConversions::fixedFormAroundSwitches_data()
{
    QTest::addColumn<QString>("tz");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("time");
    QTest::addColumn<QString>("written");  // the text of the time read

    // South of the equator summer time starts in October and ends in April, so it spans the new
    // year and its start month is greater than its end month. The "/3" moves the end to 03:00
    // summer time. POSIX offsets count westward, hence -10 for ten hours ahead of UTC.
    const char sydney[] = "AEST-10AEDT,M10.1.0,M4.1.0/3";
    const char lordHowe[] = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";  // half an hour forward
    // A local time skipped when the clocks go forward reads with the offset
    // before the change, so it lands as far after the change as it lies
    // after its start.
    QTest::newRow("CET skipped hour, start") << kCet << "2025-03-30 02:00:00" << true << 1743296400
                                             << "2025-03-30 03:00:00";
    // With the winter offset of one hour, 02:30:00 is 01:30:00 UTC, or 1743298200. That is half an
    // hour after the change, when clocks show 03:30:00.
    QTest::newRow("CET skipped hour, middle") << kCet << "2025-03-30 02:30:00" << true << 1743298200
                                              << "2025-03-30 03:30:00";
    QTest::newRow("CET skipped hour, last second") << kCet << "2025-03-30 02:59:59" << true << 1743299999
                                                   << "2025-03-30 03:59:59";
    QTest::newRow("EST skipped hour") << kEst << "2025-03-09 02:30:00" << true << 1741505400 << "2025-03-09 03:30:00";
    QTest::newRow("Sydney skipped hour in October") << sydney << "2025-10-05 02:30:00" << true << 1759595400
                                                    << "2025-10-05 03:30:00";
    QTest::newRow("Sydney repeated hour in April: earlier") << sydney << "2025-04-06 02:30:00" << true << 1743867000
                                                            << "2025-04-06 02:30:00";
    // This text is half an hour later on the clock than the row before, but 5400 seconds later in
    // time, since the repeated hour lies between them.
    QTest::newRow("Sydney after the repeated hour") << sydney << "2025-04-06 03:00:00" << true << 1743872400
                                                    << "2025-04-06 03:00:00";
    QTest::newRow("Sydney summer across the new year") << sydney << "2025-12-31 23:59:59" << true << 1767185999
                                                       << "2025-12-31 23:59:59";
    // Shows that the shift comes from the zone's rule and is not a fixed hour: 02:15 at +10:30 is
    // 15:45 UTC, which reads 02:45 at +11.
    QTest::newRow("half-hour skip") << lordHowe << "2025-10-05 02:15:00" << true << 1759592700
                                    << "2025-10-05 02:45:00";
    QTest::newRow("half-hour repeat: earlier") << lordHowe << "2025-04-06 01:45:00" << true << 1743864300
                                               << "2025-04-06 01:45:00";
    // At 02:00 summer time the clock goes back to 01:30, so 02:00:00 itself occurs once, with the
    // standard offset. The repeated stretch excludes its end.
    QTest::newRow("half-hour repeat: end") << lordHowe << "2025-04-06 02:00:00" << true << 1743867000
                                           << "2025-04-06 02:00:00";
    QTest::newRow("leap day") << kCet << "2024-02-29 12:00:00" << true << 1709204400 << "2024-02-29 12:00:00";
    // The range limit applies to the instant in UTC and not to the local text. One hour ahead of
    // UTC, the last second therefore reads 04:14:07 instead of 03:14:07, and the next row but two
    // goes one second over.
    QTest::newRow("CET last 32-bit second") << kCet << "2038-01-19 04:14:07" << true << std::numeric_limits<int>::max()
                                            << "2038-01-19 04:14:07";
    QTest::newRow("CET first 32-bit second") << kCet << "1901-12-13 21:45:52" << true
                                             << std::numeric_limits<int>::min() << "1901-12-13 21:45:52";

    QTest::newRow("CET one past the 32-bit range") << kCet << "2038-01-19 04:14:08" << false << 0 << "";
    QTest::newRow("CET one before the 32-bit range") << kCet << "1901-12-13 21:45:51" << false << 0 << "";
    QTest::newRow("year 0") << kCet << "0000-01-01 00:00:00" << false << 0 << "";
    QTest::newRow("year 9999") << kCet << "9999-12-31 23:59:59" << false << 0 << "";
    QTest::newRow("June 31") << kCet << "2025-06-31 12:00:00" << false << 0 << "";
    QTest::newRow("leap second") << kCet << "2016-12-31 23:59:60" << false << 0 << "";
    QTest::newRow("letter in the year") << kCet << "2O25-03-30 02:30:00" << false << 0 << "";
    QTest::newRow("slashes") << kCet << "2025/03/30 02:30:00" << false << 0 << "";
    // The second blank keeps the text at full width, so a check of the length alone would let it
    // pass.
    QTest::newRow("hour in one digit") << kCet << "2025-03-30  2:30:00" << false << 0 << "";
    QTest::newRow("minutes only") << kCet << "2025-03-30 02:30" << false << 0 << "";
}

void TestConversions::fixedFormAroundSwitches()
{
    QFETCH(QString, tz);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(int, time);
    QFETCH(QString, written);
    fixtures::TimeZoneGuard zone(tz.toLatin1().constData());
    time32_t parsed = 777;
    QCOMPARE(TimeFromText(text.toStdString(), &parsed), read);
    if (!read) {
        QCOMPARE(parsed, 777);
        return;
    }
    QCOMPARE(parsed, time);
    QCOMPARE(QString::fromStdString(TimeToText(time)), written);
    // The text written reads back as the same instant, and the same fields
    // as a date-time value give it as well.
    time32_t again = 0;
    QVERIFY(TimeFromText(written.toStdString(), &again));
    QCOMPARE(again, time);
    // Cuts the fields from their fixed columns, e.g. the month from 5 and the hour from 11. This
    // works because rejected rows, whose texts may be shorter, have already returned.
    const auto field = [&text](int from, int length) { return text.mid(from, length).toInt(); };
    // The fields come from the original text, so a skipped local time goes in as it stands:
    // 2025-03-30 02:30:00 must give the same instant as the text does.
    QCOMPARE(TimeFromDateTime(DateTime(field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2))),
             time);
}

void TestConversions::dateTimeOutOfRangeGivesMinusOne()
{
    fixtures::TimeZoneGuard zone(kCet);
    QCOMPARE(TimeFromDateTime(DateTime()), -1);
    // The constructor takes an impossible date without complaint; IsValid reports it, and the
    // conversion answers -1. A valid date outside the 32-bit range, such as 2040, gives -1 too.
    const DateTime noLeapDay(2025, 2, 29, 0, 0, 0);
    QVERIFY(!noLeapDay.IsValid());
    QCOMPARE(TimeFromDateTime(noLeapDay), -1);
    QCOMPARE(TimeFromDateTime(DateTime(2040, 1, 1, 0, 0, 0)), -1);
    QCOMPARE(TimeFromDateTime(DateTime(1900, 1, 1, 0, 0, 0)), -1);
    QCOMPARE(TimeFromDateTime(DateTime(2024, 2, 29, 12, 0, 0)), 1709204400);

    const DateTime local = TimeToDateTime(1749558907);
    QCOMPARE(local, DateTime(2025, 6, 10, 14, 35, 7));
    QVERIFY(local.IsValid());
}

void TestConversions::timeFormatIsForDisplay_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    // The user's formats, but never a two-digit year.
    QTest::newRow("C") << QByteArray("C") << "06/10/2025 14:35:07"
                       << "06/10/2025";
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "10.06.2025 14:35:07"
                            << "10.06.2025";
    QTest::newRow("not installed") << QByteArray("xx_XX.UTF-8") << "06/10/2025 14:35:07"
                                   << "06/10/2025";
}

void TestConversions::timeFormatIsForDisplay()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, time);
    QFETCH(QString, date);
    fixtures::TimeZoneGuard zone(kCet);
    const QByteArray oldLcAll = qgetenv("LC_ALL");
    // An unset variable and an empty one both come back from qgetenv as empty, so this flag is
    // needed to restore the right state.
    const bool hadLcAll = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", locale);
    const std::string shownTime = TimeFormat(1749558907);
    const std::string shownDate = DateFormat(1749558907);
    const std::string noTime = TimeFormat(0);
    const std::string noDate = DateFormat(0);
    // The environment is restored before the first check, because a failing QCOMPARE leaves the
    // function at once and the changed LC_ALL would reach later tests.
    if (hadLcAll)
        qputenv("LC_ALL", oldLcAll);
    else
        qunsetenv("LC_ALL");
    QCOMPARE(QString::fromStdString(shownTime), time);
    QCOMPARE(QString::fromStdString(shownDate), date);
    QCOMPARE(noTime, std::string());
    QCOMPARE(noDate, std::string());
}

void TestConversions::integers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("trailing letters") << QByteArray("1234abc") << 1234;
    QTest::newRow("leading white space and sign") << QByteArray(" \t\n-42") << -42;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    // A sign counts only when a digit follows it directly, so this reads as 0 and not as -5.
    QTest::newRow("sign then blank") << QByteArray("- 5") << 0;
    QTest::newRow("hex is not read") << QByteArray("0x10") << 0;
    QTest::newRow("decimal point ends") << QByteArray("3.9") << 3;
    QTest::newRow("time") << QByteArray("1749558907") << 1749558907;
    QTest::newRow("max") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    // Values beyond the range stop at the nearest limit instead of wrapping round. The "huge" row
    // has 24 digits, too many even for 64 bits, so the limit must hold while digits are still
    // being read.
    QTest::newRow("just above max") << QByteArray("2147483648") << std::numeric_limits<int>::max();
    QTest::newRow("min") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    QTest::newRow("below min") << QByteArray("-2147483649") << std::numeric_limits<int>::min();
    QTest::newRow("huge") << QByteArray("999999999999999999999999") << std::numeric_limits<int>::max();
}

void TestConversions::integers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(StrToLong(text.toStdString()), value);
    QCOMPARE(StrToInt(text.toStdString()), value);
}

void TestConversions::doubles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("integer") << QByteArray("24") << 24.0;
    QTest::newRow("fraction and unit") << QByteArray("2.5h") << 2.5;
    QTest::newRow("exponent, blank, sign") << QByteArray(" -1e2") << -100.0;
    QTest::newRow("comma ends") << QByteArray("2,5") << 2.0;
    QTest::newRow("empty") << QByteArray("") << 0.0;
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
}

void TestConversions::doubles()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    // QCOMPARE allows a tiny relative difference between doubles, but a row that expects 0.0
    // passes only with an exact zero.
    QCOMPARE(StrToDouble(text.toStdString()), value);
}

void TestConversions::numbersIgnoreProcessLocale()
{
    // Copied into a string, because the buffer setlocale returns may be overwritten by the calls
    // below.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* chosen = nullptr;
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        QSKIP("no locale with a decimal comma is installed");
    // Both results are taken while the comma locale is active and compared after the old one is
    // back. A parser that followed the locale would read "2,5" as 2.5 and stop "2.5" at the point.
    const double value = StrToDouble("2.5");
    const double comma = StrToDouble("2,5");
    std::setlocale(LC_ALL, old.c_str());
    QCOMPARE(value, 2.5);
    QCOMPARE(comma, 2.0);
}

void TestConversions::clockIsInjectable()
{
    SetClockForTesting([] { return std::int64_t(1000); });
    QCOMPARE(CurrentTime(), 1000);
    // 1 << 40 is 1099511627776, far above the 32-bit maximum of 2147483647, so the clock value
    // must be capped and not cut to its low bits.
    SetClockForTesting([] { return std::int64_t(1) << 40; });
    QCOMPARE(CurrentTime(), std::numeric_limits<time32_t>::max());
    SetClockForTesting(nullptr);
    // Back on the system clock.
    QVERIFY(std::abs(std::int64_t(CurrentTime()) - std::int64_t(std::time(nullptr))) <= 2);
}

QTEST_APPLESS_MAIN(TestConversions)
#include "tst_conversions.moc"
