/*
 * Moves dates and times between SYSTEMTIME and a QDateTimeEdit, for the control wrapper and for
 * dialog data exchange. Both ways go through PrepareDateTimeEdit, which once per widget switches
 * it to UTC and sets the display format of its style. A picker may show only a date or only a
 * time, so WriteDateTime keeps the whole value in a property of the widget, and ReadDateTime takes
 * the hidden part from there.
 */
#include "platform/afx/datetimectrl.h"

#include "platform/afx/ddx.h"

#include <QDateTimeEdit>
#include <QLocale>

namespace {

// Adds seconds to the short time format of the locale where it lacks them: "h:mm AP" has "mm" at
// 2, so ":ss" goes in at 4 and gives "h:mm:ss AP".
QString TimeWithSeconds()
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1Char('s'))) {
        const qsizetype minutes = format.lastIndexOf(QLatin1String("mm"));
        if (minutes >= 0) {
            format.insert(minutes + 2, QLatin1String(":ss"));
        } else {
            format = QStringLiteral("HH:mm:ss");
        }
    }
    return format;
}

}  // namespace

namespace afx::detail {

void PrepareDateTimeEdit(QDateTimeEdit* edit)
{
    // Reading, writing and GetPicker all call this, so the mark keeps later calls from setting the
    // format again.
    if (edit == nullptr || edit->property("afxPickerPrepared").toBool()) {
        return;
    }
    edit->setProperty("afxPickerPrepared", true);
    // Plain fields: no time zone moves or refuses a local time.
    const QDateTime value = edit->dateTime();
    // UTC has no clock changes, so 02:30 remains a valid value on a day when local time jumps from
    // 02:00 to 03:00.
    edit->setTimeSpec(Qt::UTC);
    edit->setDateTime(QDateTime(value.date(), value.time(), Qt::UTC));
    // With no style, or an unknown one, the display format stays as it was.
    const QString style = edit->property(kDateTimeStyleProperty).toString();
    if (style == QLatin1String("shortDate")) {
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    } else if (style == QLatin1String("longDate")) {
        edit->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    } else if (style == QLatin1String("time")) {
        edit->setDisplayFormat(TimeWithSeconds());
    }
}

namespace {

// A picker that shows only a time of day (or only a date) still holds a
// whole date and time: the part it does not show is kept here.
constexpr const char* kValueProperty = "afxPickerValue";

// Judged by the display format, so PrepareDateTimeEdit must have run before.
bool ShowsDate(const QDateTimeEdit* edit)
{
    return (edit->displayedSections() & QDateTimeEdit::DateSections_Mask) != 0;
}

bool ShowsTime(const QDateTimeEdit* edit)
{
    return (edit->displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0;
}

}  // namespace

bool ReadDateTime(QDateTimeEdit* edit, SYSTEMTIME& out)
{
    if (edit == nullptr) {
        return false;
    }
    PrepareDateTimeEdit(edit);
    // Takes in what the user has typed but not yet committed, so that dateTime() matches the
    // field.
    edit->interpretText();
    const QDateTime shown = edit->dateTime();
    const QDateTime kept = edit->property(kValueProperty).toDateTime();
    // If 5 March 10:00 was written to a time picker and the user sets 11:30, this gives 5 March
    // 11:30. Before the first write nothing is kept, and the widget's own hidden part is used.
    const QDate date = ShowsDate(edit) || !kept.isValid() ? shown.date() : kept.date();
    const QTime time = ShowsTime(edit) || !kept.isValid() ? shown.time() : kept.time();
    out.wYear = static_cast<WORD>(date.year());
    out.wMonth = static_cast<WORD>(date.month());
    out.wDay = static_cast<WORD>(date.day());
    // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0; 7 % 7 gives 0 and the
    // other days stay.
    out.wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
    out.wHour = static_cast<WORD>(time.hour());
    out.wMinute = static_cast<WORD>(time.minute());
    out.wSecond = static_cast<WORD>(time.second());
    out.wMilliseconds = static_cast<WORD>(time.msec());
    return true;
}

bool WriteDateTime(QDateTimeEdit* edit, const SYSTEMTIME& value)
{
    if (edit == nullptr) {
        return false;
    }
    PrepareDateTimeEdit(edit);
    const QDate date(value.wYear, value.wMonth, value.wDay);
    const QTime time(value.wHour, value.wMinute, value.wSecond, value.wMilliseconds);
    // Refused before anything is stored, so after a value such as 30 February the picker keeps its
    // earlier one.
    if (!date.isValid() || !time.isValid()) {
        return false;
    }
    const QDateTime wanted(date, time, Qt::UTC);
    // A time picker only remembers the date, so the date is not held against the range of the
    // widget.
    if (!ShowsDate(edit)) {
        edit->setProperty(kValueProperty, wanted);
        edit->setTime(time);
        return true;
    }
    // Checked before the property is set, so that a refused value cannot make the kept value
    // differ from the shown one.
    if (wanted < edit->minimumDateTime() || wanted > edit->maximumDateTime()) {
        return false;
    }
    edit->setProperty(kValueProperty, wanted);
    edit->setDateTime(wanted);
    return true;
}

}  // namespace afx::detail

QDateTimeEdit* CDateTimeCtrl::GetPicker() const
{
    auto* edit = qobject_cast<QDateTimeEdit*>(GetSafeHwnd());
    afx::detail::PrepareDateTimeEdit(edit);
    return edit;
}

DWORD CDateTimeCtrl::GetTime(LPSYSTEMTIME pTime) const
{
    // Read into a local first, so the caller's structure stays untouched on failure.
    SYSTEMTIME value;
    if (pTime == nullptr || !afx::detail::ReadDateTime(GetPicker(), value)) {
        return GDT_ERROR;
    }
    *pTime = value;
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* pTime)
{
    return pTime != nullptr && afx::detail::WriteDateTime(GetPicker(), *pTime) ? TRUE : FALSE;
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, SYSTEMTIME& value)
{
    auto* edit = qobject_cast<QDateTimeEdit*>(pDX->PrepareCtrl(nIDC));
    if (edit == nullptr) {
        qWarning("data exchange: control %d is not a date-time picker", nIDC);
        throw CUserException();
    }
    if (pDX->m_bSaveAndValidate) {
        afx::detail::ReadDateTime(edit, value);
    } else {
        // A value that the picker refuses raises no exception; the picker goes on showing what it
        // had.
        afx::detail::WriteDateTime(edit, value);
    }
}
