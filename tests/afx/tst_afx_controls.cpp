// List controls, date-time pickers, image lists and the colour chooser, on a
// modeless dialog as the release lists use them.
#include "tests/fixtures/dialogscript.h"
#include "tests/fixtures/guards.h"
#include "tests/fixtures/textprint.h"

#include "ui_testcontrols.h"

#include <QColorDialog>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>
#include <QtTest>

#include <cstdlib>
#include <ctime>

namespace {

// Drives the list, picker, image-list and colour-chooser wrappers through real Qt widgets and
// compares what they report with fixed values. A test that needs a window builds an OpenDialog,
// which creates a CControlsDlg from template 320 and destroys it at the end of the test. The
// dialog's handlers turn list notifications into text lines in events, so a test clicks a cell or
// calls the control and then compares that log. The template must be registered before the first
// dialog is created, and m_list and m_time work only once the dialog's data exchange has bound
// them.
constexpr UINT kControls = 320;
constexpr UINT kStrip = 142;
// Must name a QTreeWidget in the template: the notification map, the data exchange and ListOf all
// go by this id.
constexpr int kList = 1042;

using Log = std::vector<std::string>;

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(kControls)
    {
        const std::pair<int, const char*> codes[] = {
            {LVN_ITEMCHANGED, "changed"}, {NM_CLICK, "click"}, {NM_DBLCLK, "dblclk"}, {LVN_COLUMNCLICK, "column"}};
        for (const auto& [code, name] : codes) {
            // The init-captures copy both values. C++17 does not let a lambda capture a structured
            // binding by its plain name, and the handler runs long after the loop has ended.
            MapNotify(kList, code, [this, code = code, name = std::string(name)](NMHDR* header, LRESULT* result) {
                // All four codes in the table are read as NMLISTVIEW. A code that arrives with a
                // bare NMHDR must not be added there.
                auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
                std::string entry = name + " " + std::to_string(nm->iItem);
                if (code == LVN_ITEMCHANGED) {
                    // Moving the selection from row 0 to row 2 gives "changed 0 -" and then
                    // "changed 2 +".
                    entry += (nm->uNewState & LVIS_SELECTED) ? " +" : " -";
                } else {
                    // The other codes log row and column, so a click in row 2, column 1 reads
                    // "click 2/1".
                    entry += "/" + std::to_string(nm->iSubItem);
                }
                events.push_back(entry);
                *result = 0;
                // Runs after the line is logged, so a handler that deletes the row cannot alter
                // the entry. The check is needed because calling an empty std::function throws.
                if (onNotify) {
                    onNotify(code, nm);
                }
            });
        }
        // Reads the picker at the very moment it loses the focus, so typedTimeCountsAtKillFocus
        // can tell whether typed digits already count by then.
        MapNotify(1445, NM_KILLFOCUS, [this](NMHDR*, LRESULT* result) {
            m_time.GetTime(&m_seenAtKillFocus);
            *result = 0;
        });
    }

    BOOL OnInitDialog() override
    {
        // The base call comes first because it runs the data exchange that binds m_list; the
        // columns cannot be inserted into an unbound control.
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "Order", LVCFMT_LEFT, 100);
        m_list.InsertColumn(1, "Planned Start Time", LVCFMT_LEFT, 125);
        m_list.InsertColumn(2, "Engineer", LVCFMT_LEFT, 110);
        return TRUE;
    }

    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, kList, m_list);
        DDX_Control(pDX, 1445, m_time);
        // Off by default. Otherwise the exchange that runs while the dialog opens would push the
        // zeroed m_value, which is no valid date, into the picker.
        if (exchangeTime) {
            DDX_DateTimeCtrl(pDX, 1445, m_value);
        }
        if (exchangeLabel) {
            DDX_DateTimeCtrl(pDX, 1005, m_value);
        }
    }

    // Replaces all rows with numbered ones: row 1 reads "SO1", "start 1", "ENG1". It needs the
    // three columns of OnInitDialog, and Fill(0) just empties the list.
    void Fill(int rows)
    {
        m_list.DeleteAllItems();
        for (int i = 0; i < rows; ++i) {
            // The row has to exist before its other cells are set: SetItemText refuses a row that
            // is not there.
            m_list.InsertItem(i, "SO" + std::to_string(i));
            m_list.SetItemText(i, 1, "start " + std::to_string(i));
            m_list.SetItemText(i, 2, "ENG" + std::to_string(i));
        }
    }

    CListCtrl m_list;
    CDateTimeCtrl m_time;
    SYSTEMTIME m_value{};
    // Written by the NM_KILLFOCUS handler and by nothing else.
    SYSTEMTIME m_seenAtKillFocus{};
    bool exchangeTime = false;
    bool exchangeLabel = false;
    Log events;
    // Optional hook for a test; it gets the code and the raw notification after the log entry is
    // made.
    std::function<void(int, NMLISTVIEW*)> onNotify;
};

// Narrows to WORD without a range check, so impossible times such as 24:00:00 or 29 February 2023
// reach SetTime as they are.
SYSTEMTIME Fields(int y, int mo, int d, int h, int mi, int s)
{
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

// Gives the same zero-padded form as the rows of pickerKeepsFields_data, so times can be compared
// as text. Only these six fields count in a comparison.
std::string Show(const SYSTEMTIME& t)
{
    // Six 16-bit numbers take at most 30 digits, with five separators 35 characters, so the text
    // is never cut.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

QTreeWidget* ListOf(CControlsDlg& dlg)
{
    return dlg.GetControlAs<QTreeWidget>(kList);
}

// The result is in viewport coordinates, and the cell must exist: an invalid index has an empty
// rectangle.
QPoint CellCenter(CControlsDlg& dlg, int row, int column)
{
    QTreeWidget* list = ListOf(dlg);
    const QRect rect = list->visualRect(list->model()->index(row, column));
    return rect.center();
}

void ClickCell(CControlsDlg& dlg, int row, int column)
{
    // Item views take their mouse input on the viewport, so the event goes there and not to the
    // list itself.
    QTest::mouseClick(ListOf(dlg)->viewport(), Qt::LeftButton, {}, CellCenter(dlg, row, column));
}

// Sends the sequence of a real double click. The leading click yields the "click" line that
// listDoubleClick expects before "dblclk"; the closing release must not add a second one.
void DoubleClickAt(CControlsDlg& dlg, QPoint pos)
{
    QWidget* viewport = ListOf(dlg)->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

// Keeps one created and activated dialog for the length of a test, also when a failed check
// returns early.
struct OpenDialog {
    OpenDialog()
    {
        QVERIFY(dlg.Create(kControls));
        // Focus changes and key strokes need an active window.
        fixtures::Activate(dlg.GetSafeHwnd());
    }
    // The window goes while dlg is still whole, since its handlers use dlg's members.
    ~OpenDialog() { dlg.DestroyWindow(); }
    CControlsDlg dlg;
};

}  // namespace

// The time zone guard is a member, so the zone holds for the whole run. The daylight-saving rows
// of the picker test mean something only in a zone that changes its clocks on those dates.
class TestAfxControls : public QObject {
    Q_OBJECT

    fixtures::TimeZoneGuard m_tz{fixtures::kCentralEurope};

private slots:
    void initTestCase() { afx::RegisterUiTemplate<Ui::TestControls>(kControls); }
    // Objects released with deleteLater wait for an event loop to delete them. Flushing them here
    // keeps one test's widgets out of the next.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void listRowsColumnsAndData();
    void listSelectionNotifies();
    void listDoubleClick_data();
    void listDoubleClick();
    void listHeadingClickDoesNotSort();
    void imageListAndRowIcons();
    void pickerKeepsFields_data();
    void pickerKeepsFields();
    void typedTimeCountsAtKillFocus();
    void pickerExchange();
    void colourDialog_data();
    void colourDialog();
};

void TestAfxControls::listRowsColumnsAndData()
{
    OpenDialog open;
    CListCtrl& list = open.dlg.m_list;
    QTreeWidget* widget = ListOf(open.dlg);
    QCOMPARE(list.GetColumnCount(), 3);
    QCOMPARE(widget->headerItem()->text(1), QString("Planned Start Time"));
    QCOMPARE(list.GetColumnWidth(1), 125);

    // The list is empty, so index 7 becomes row 0. The return value is the row really used.
    QCOMPARE(list.InsertItem(7, "A"), 0);  // past the end: appended
    // B takes row 0 and pushes A down to row 1, where the next checks look for it.
    QCOMPARE(list.InsertItem(0, "B"), 0);
    QCOMPARE(list.GetItemText(1, 0), std::string("A"));
    QVERIFY(list.SetItemText(1, 2, "a2"));
    QVERIFY(!list.SetItemText(1, 3, "none"));  // no such column
    QVERIFY(!list.SetItemText(2, 0, "none"));  // no such row
    QCOMPARE(list.GetItemText(9, 0), std::string());
    QVERIFY(list.SetItemData(1, 42));
    QCOMPARE(list.GetItemData(1), DWORD_PTR(42));
    // A missing row answers 0, the same as a row whose data is 0.
    QCOMPARE(list.GetItemData(5), DWORD_PTR(0));

    // Row 1 moves up to row 0 and must bring its texts and its 42 along.
    QVERIFY(list.DeleteItem(0));
    QVERIFY(!list.DeleteItem(5));
    QCOMPARE(list.GetItemCount(), 1);
    QCOMPARE(list.GetItemText(0, 0), std::string("A"));
    QCOMPARE(list.GetItemData(0), DWORD_PTR(42));

    // A column inserted in the middle moves the texts right of it along.
    QCOMPARE(list.InsertColumn(1, "Mid", LVCFMT_RIGHT, 50), 1);
    // A's texts are now "A", "", "", "a2": column 2 is the former column 1, which was never filled
    // for this row, and "a2" moved from 2 to 3.
    QCOMPARE(list.GetItemText(0, 2), std::string());
    QCOMPARE(list.GetItemText(0, 3), std::string("a2"));
    QCOMPARE(widget->headerItem()->text(2), QString("Planned Start Time"));
}

void TestAfxControls::listSelectionNotifies()
{
    OpenDialog open;
    CControlsDlg& dlg = open.dlg;
    dlg.Fill(3);
    QVERIFY(dlg.events.empty());  // inserting rows notifies nothing

    ClickCell(dlg, 0, 0);
    // The selection changes on the press, so "changed" comes before "click".
    QCOMPARE(dlg.events, (Log{"changed 0 +", "click 0/0"}));
    dlg.events.clear();
    ClickCell(dlg, 2, 1);
    // The old row is reported as deselected before the new one as selected.
    QCOMPARE(dlg.events, (Log{"changed 0 -", "changed 2 +", "click 2/1"}));
    QCOMPARE(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    // The search starts after the given row: -1 begins at row 0, while 2 has nothing left to look
    // at.
    QCOMPARE(dlg.m_list.GetNextItem(2, LVNI_SELECTED), -1);
    QCOMPARE(dlg.m_list.GetSelectedCount(), 1u);
    QCOMPARE(dlg.m_list.GetItemState(2, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);

    // The program's selection notifies as the planner's does.
    dlg.events.clear();
    // The list holds one selected row, so selecting row 1 from code also deselects row 2 and
    // reports both.
    dlg.m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    QCOMPARE(dlg.events, (Log{"changed 2 -", "changed 1 +"}));

    // Deleting rows, the selected one too, and refilling notify nothing.
    dlg.events.clear();
    dlg.m_list.DeleteItem(1);
    dlg.Fill(2);
    QVERIFY(dlg.events.empty());
    QCOMPARE(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    // The deleted selection leaves no trace: only the new row is reported, with no "-" line for
    // the old one.
    ClickCell(dlg, 1, 0);
    QCOMPARE(dlg.events, (Log{"changed 1 +", "click 1/0"}));

    // No notification while the dialog exchanges its data.
    dlg.events.clear();
    dlg.onNotify = [&](int, NMLISTVIEW*) {};
    dlg.UpdateData(FALSE);
    QVERIFY(dlg.events.empty());
}

void TestAfxControls::listDoubleClick_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first column") << 1 << 0 << "dblclk 1/0";
    QTest::newRow("third column") << 1 << 2 << "dblclk 1/2";
    // Row -1 stands for the empty area under the last row; the notification reports it as item -1,
    // subitem 0.
    QTest::newRow("below the rows") << -1 << 0 << "dblclk -1/0";
}

void TestAfxControls::listDoubleClick()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);
    OpenDialog open;
    CControlsDlg& dlg = open.dlg;
    dlg.Fill(3);
    // The release road deletes the row inside the double-click handler.
    dlg.onNotify = [&](int code, NMLISTVIEW* nm) {
        if (code == NM_DBLCLK && nm->iItem >= 0) {
            // The closing release of the double click still follows, so the list has to cope with
            // the row being gone by then.
            dlg.m_list.DeleteItem(nm->iItem);
        }
    };
    QPoint pos;
    if (row >= 0) {
        pos = CellCenter(dlg, row, column);
    } else {
        // Fill(3) makes row 2 the last one. Three row heights under its bottom edge lies clear of
        // any row.
        const QRect last = ListOf(dlg)->visualRect(ListOf(dlg)->model()->index(2, 0));
        pos = QPoint(last.center().x(), last.bottom() + 3 * last.height());
    }
    DoubleClickAt(dlg, pos);
    Log clicks;
    // Selection lines are dropped because they differ between a hit on a row and one on empty
    // space. Asking rfind for position 0 makes it a prefix test.
    std::copy_if(dlg.events.begin(), dlg.events.end(), std::back_inserter(clicks),
                 [](const std::string& e) { return e.rfind("changed", 0) != 0; });
    const std::string click = "click " + std::to_string(row) + "/" + std::to_string(column);
    // Exactly one click and one double click, in that order, for example "click 1/2" and "dblclk
    // 1/2".
    QCOMPARE(clicks, (Log{click, expected.toStdString()}));
    QCOMPARE(dlg.m_list.GetItemCount(), row >= 0 ? 2 : 3);
}

void TestAfxControls::listHeadingClickDoesNotSort()
{
    OpenDialog open;
    CControlsDlg& dlg = open.dlg;
    dlg.m_list.InsertItem(0, "B");
    dlg.m_list.InsertItem(1, "A");
    QHeaderView* header = ListOf(dlg)->header();
    // Ten pixels into the 125 pixel wide section keeps the click off its edge, where a press would
    // start a resize.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    // A heading belongs to no row, hence item -1; the subitem is the column clicked.
    QCOMPARE(dlg.events, (Log{"column -1/1"}));
    QCOMPARE(dlg.m_list.GetItemText(0, 0), std::string("B"));
}

void TestAfxControls::imageListAndRowIcons()
{
    // A strip of two 19 by 16 images on the mask colour, one blue dot each.
    QPixmap strip(38, 16);
    strip.fill(QColor(250, 0, 0));
    {
        QPainter painter(&strip);
        painter.fillRect(5, 5, 2, 2, Qt::blue);
        // The second image starts at x = 19, so 24 puts its dot at the same place, 5 pixels in.
        painter.fillRect(24, 5, 2, 2, Qt::blue);
    }
    afx::RegisterBitmap(kStrip, strip);
    CImageList images;
    // No bitmap is registered under 999, so nothing can be created from it.
    QVERIFY(!images.Create(999, 19, 1, RGB(250, 0, 0)));
    QVERIFY(images.Create(kStrip, 19, 1, RGB(250, 0, 0)));
    // The count follows from the strip's width: 38 / 19 = 2.
    QCOMPARE(images.GetImageCount(), 2);
    // Returns the index of the first image added, here 2, since 0 and 1 are taken.
    QCOMPARE(images.Add(kStrip, RGB(250, 0, 0)), 2);
    QCOMPARE(images.GetImageCount(), 4);
    const QImage first = images.GetIcon(0).pixmap(QSize(19, 16)).toImage();
    QCOMPARE(first.size(), QSize(19, 16));
    QCOMPARE(qAlpha(first.pixel(0, 0)), 0);  // the mask colour is transparent
    QCOMPARE(QColor(first.pixel(5, 5)), QColor(Qt::blue));

    OpenDialog open;
    CListCtrl& list = open.dlg.m_list;
    list.SetImageList(&images, LVSIL_SMALL);
    // The list hands back this very pointer, so images is declared before open and outlives the
    // dialog.
    QCOMPARE(list.GetImageList(LVSIL_SMALL), &images);
    list.InsertItem(0, "with", 1);
    // Without an image index the row shows no icon, not image 0.
    list.InsertItem(1, "without");
    QVERIFY(!ListOf(open.dlg)->topLevelItem(0)->icon(0).isNull());
    QVERIFY(ListOf(open.dlg)->topLevelItem(1)->icon(0).isNull());
    QCOMPARE(ListOf(open.dlg)->iconSize(), QSize(19, 16));

    QVERIFY(list.SetBkColor(RGB(0xC0, 0xC0, 0xC0)));
    QCOMPARE(list.GetBkColor(), COLORREF(0xC0C0C0));
    QCOMPARE(ListOf(open.dlg)->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
}

void TestAfxControls::pickerKeepsFields_data()
{
    QTest::addColumn<int>("picker");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("time picker keeps the date") << 1445 << "2024-05-06 07:08:09" << true;
    QTest::newRow("date picker keeps the time") << 1444 << "2024-05-06 07:08:09" << true;
    // Clocks go from 02:00 straight to 03:00 that night, so 02:30 never occurs locally. The picker
    // must still give it back unchanged instead of moving it by an hour.
    QTest::newRow("hour skipped by daylight saving") << 1445 << "2024-03-31 02:30:00" << true;
    QTest::newRow("hour repeated by daylight saving") << 1445 << "2024-10-27 02:30:00" << true;
    QTest::newRow("leap day") << 1444 << "2024-02-29 23:59:59" << true;
    QTest::newRow("no such day") << 1444 << "2023-02-29 10:00:00" << false;
    QTest::newRow("no such hour") << 1445 << "2024-01-01 24:00:00" << false;
}

void TestAfxControls::pickerKeepsFields()
{
    QFETCH(int, picker);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    OpenDialog open;
    CDateTimeCtrl dateControl;
    // The dialog's exchange binds 1445 but not 1444, so the date picker is attached here.
    QVERIFY(dateControl.SubclassDlgItem(1444, &open.dlg));
    CDateTimeCtrl& control = picker == 1444 ? dateControl : open.dlg.m_time;
    // A valid starting value that differs from all the rows, so a refused SetTime shows as
    // 2000-01-02 03:04:05 left in place.
    const SYSTEMTIME before = Fields(2000, 1, 2, 3, 4, 5);
    QVERIFY(control.SetTime(&before));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    QCOMPARE(std::sscanf(value.toLatin1().constData(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6);
    const SYSTEMTIME wanted = Fields(y, mo, d, h, mi, s);
    QCOMPARE(control.SetTime(&wanted), accepted ? TRUE : FALSE);
    SYSTEMTIME read;
    QCOMPARE(control.GetTime(&read), GDT_VALID);
    QCOMPARE(Show(read), accepted ? value.toStdString() : Show(before));
    QVERIFY(!control.SetTime(nullptr));
}

void TestAfxControls::typedTimeCountsAtKillFocus()
{
    OpenDialog open;
    CControlsDlg& dlg = open.dlg;
    auto* edit = dlg.GetControlAs<QDateTimeEdit>(1445);
    QVERIFY(edit->displayFormat().contains(QLatin1Char('s')));  // the time style shows seconds
    const SYSTEMTIME start = Fields(2024, 5, 6, 8, 0, 0);
    dlg.m_time.SetTime(&start);
    fixtures::Focus(dlg, 1445);
    // With the hour section selected, the digits replace 08 and leave the rest alone.
    edit->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(edit, "11");
    // Moving the focus away fires the NM_KILLFOCUS handler, which stores the time. The date has to
    // survive although only the time was typed.
    fixtures::Focus(dlg, 1001);
    QCOMPARE(Show(dlg.m_seenAtKillFocus), std::string("2024-05-06 11:00:00"));
}

void TestAfxControls::pickerExchange()
{
    OpenDialog open;
    CControlsDlg& dlg = open.dlg;
    // Set only after the dialog is open, so the first exchange leaves the picker alone.
    dlg.exchangeTime = true;
    dlg.m_value = Fields(2024, 1, 2, 13, 14, 15);
    // FALSE carries the member to the control; TRUE further down carries it back.
    QVERIFY(dlg.UpdateData(FALSE));
    SYSTEMTIME shown;
    dlg.m_time.GetTime(&shown);
    QCOMPARE(Show(shown), std::string("2024-01-02 13:14:15"));
    const SYSTEMTIME typed = Fields(2025, 6, 7, 1, 2, 3);
    dlg.m_time.SetTime(&typed);
    QVERIFY(dlg.UpdateData(TRUE));
    QCOMPARE(Show(dlg.m_value), std::string("2025-06-07 01:02:03"));

    // A template whose control is no picker ends the exchange.
    dlg.exchangeLabel = true;
    // The picker's exchange still succeeds; the one for 1005 fails and makes UpdateData return
    // false.
    QVERIFY(!dlg.UpdateData(TRUE));
}

void TestAfxControls::colourDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<uint>("expected");
    // A COLORREF keeps red in the lowest byte, so red 0x12, green 0x34, blue 0x56 reads 0x563412.
    // Cancelling leaves the colour given at the start, 0x332211.
    QTest::newRow("accepted") << true << uint(0x563412);
    QTest::newRow("cancelled") << false << uint(0x332211);
}

void TestAfxControls::colourDialog()
{
    QFETCH(bool, accept);
    QFETCH(uint, expected);
    CColorDialog dlg(RGB(0x11, 0x22, 0x33));
    QColor initial;
    fixtures::DialogScript script;
    script.Modal([&](const afx::ModalRequest& r) {
        auto* chooser = qobject_cast<QColorDialog*>(r.dialog);
        if (chooser == nullptr) {
            // Any other dialog is cancelled, so that the run ends and the comparisons below fail
            // instead of hanging.
            return IDCANCEL;
        }
        initial = chooser->currentColor();
        chooser->setCurrentColor(QColor(0x12, 0x34, 0x56));
        if (accept) {
            chooser->accept();
        } else {
            chooser->reject();
        }
        // Qt's result is 1 or 0, yet DoModal must answer IDOK or IDCANCEL, so the 0 of a rejected
        // chooser has to be translated.
        return chooser->result();
    });
    QCOMPARE(dlg.DoModal(), INT_PTR(accept ? IDOK : IDCANCEL));
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(initial, QColor(0x11, 0x22, 0x33));
    QCOMPARE(dlg.GetColor(), COLORREF(expected));
}

QTEST_MAIN(TestAfxControls)
#include "tst_afx_controls.moc"
