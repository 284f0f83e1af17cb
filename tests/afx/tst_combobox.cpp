/*
 * Exercises an index-and-return-code combo box interface laid over a Qt widget. The tests create a
 * QComboBox on the stack, wrap it in a CComboBox and drive the wrapper, while keystrokes go
 * straight to the widget's line edit, so both ways into the same control meet. The widget is
 * declared ahead of its wrapper and therefore outlives it. Nothing is carried from one test to the
 * next, and slots ending in _data fill the table whose rows QTest feeds to the slot of the same
 * name.
 */
#include "platform/afx/combobox.h"
#include "tests/fixtures/controls.h"
#include "tests/fixtures/textprint.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using fixtures::ComboItems;

}  // namespace

class TestComboBox : public QObject {
    Q_OBJECT

private slots:
    void addKeepsOrderOrSortsCaseInsensitively_data();
    void addKeepsOrderOrSortsCaseInsensitively();
    void freshBoxHasNoSelection();
    void fullBoxRefusesItems();
    void findStringSearchesPrefixesAndWraps_data();
    void findStringSearchesPrefixesAndWraps();
    void selectStringKeepsSelectionOnMiss();
    void setCurSelOutOfRangeClearsSelection();
    void typingClearsSelectionButKeepsText();
    void resetContentEmptiesListAndEditText();
    void itemDataAndTextsRoundTrip();
};

void TestComboBox::addKeepsOrderOrSortsCaseInsensitively_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<int>("lastIndex");

    QTest::newRow("unsorted keeps order") << false << QStringList{"c", "A", "b"} << QStringList{"c", "A", "b"} << 2;
    // With "c" in place, "A" goes in at 0 and "b" between the two, so the last AddString returns
    // 1.
    QTest::newRow("sorted ignores case") << true << QStringList{"c", "A", "b"} << QStringList{"A", "b", "c"} << 1;
    QTest::newRow("sorted equal texts stay in order")
        << true << QStringList{"b", "B", "a"} << QStringList{"a", "b", "B"} << 0;
    // The accented text starts with a byte above the ASCII range and sorts behind "Zoo"; "abc" is
    // added last and lands at 0.
    QTest::newRow("sorted utf-8") << true << QStringList{"\xC3\xA9t\xC3\xA9", "Zoo", "abc"}
                                  << QStringList{"abc", "Zoo", "\xC3\xA9t\xC3\xA9"} << 0;
}

void TestComboBox::addKeepsOrderOrSortsCaseInsensitively()
{
    QFETCH(bool, sorted);
    QFETCH(QStringList, added);
    QFETCH(QStringList, shown);
    QFETCH(int, lastIndex);

    QComboBox widget;
    CComboBox box(&widget);
    box.SetSorted(sorted);
    int index = CB_ERR;
    for (const QString& text : added) {
        index = box.AddString(text.toStdString());
    }
    QCOMPARE(index, lastIndex);
    std::vector<std::string> expected;
    for (const QString& text : shown) {
        expected.push_back(text.toStdString());
    }
    QCOMPARE(ComboItems(box), expected);
}

void TestComboBox::freshBoxHasNoSelection()
{
    for (bool editable : {false, true}) {
        QComboBox widget;
        widget.setEditable(editable);
        CComboBox box(&widget);
        // Qt makes the first item inserted into an empty QComboBox current by itself, so the
        // wrapper has to undo that to report CB_ERR.
        box.AddString("one");
        box.AddString("two");
        QCOMPARE(box.GetCurSel(), CB_ERR);
        // A non-empty start value shows that GetWindowText overwrites the string even when there
        // is no text to report.
        std::string text = "x";
        box.GetWindowText(text);
        QCOMPARE(text, std::string());
    }
}

void TestComboBox::fullBoxRefusesItems()
{
    QComboBox widget;
    widget.setMaxCount(2);
    CComboBox box(&widget);
    QCOMPARE(box.InitStorage(2, 8), 2);
    QCOMPARE(box.InitStorage(3, 8), CB_ERRSPACE);
    QCOMPARE(box.AddString("a"), 0);
    QCOMPARE(box.AddString("b"), 1);
    // QComboBox silently drops inserts beyond its maximum count, so the wrapper must notice the
    // limit of 2 itself and report it.
    QCOMPARE(box.AddString("c"), CB_ERRSPACE);
    QCOMPARE(box.GetCount(), 2);

    // Without a widget these calls must answer CB_ERR instead of reaching for a control.
    CComboBox unattached;
    QCOMPARE(unattached.AddString("a"), CB_ERR);
    QCOMPARE(unattached.GetCurSel(), CB_ERR);
    QCOMPARE(unattached.FindString(-1, "a"), CB_ERR);
}

void TestComboBox::findStringSearchesPrefixesAndWraps_data()
{
    QTest::addColumn<int>("startAfter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("prefixHit");
    QTest::addColumn<int>("exactHit");

    // Items: E10, e1, E2, X
    QTest::newRow("from top, first prefix wins") << -1 << "E1" << 0 << 1;
    QTest::newRow("case-insensitive") << -1 << "x" << 3 << 3;
    // The search begins behind item 0 and meets "e1" at 1; no item is exactly "E".
    QTest::newRow("starts after the given item") << 0 << "E" << 1 << CB_ERR;
    QTest::newRow("wraps round to the top") << 2 << "E1" << 0 << 1;
    // The order is 2, 3, 0, 1: "E10" at 0 already has the prefix, while the exact match is found
    // at the very end, on the start item.
    QTest::newRow("start item itself is searched last") << 1 << "e1" << 0 << 1;
    QTest::newRow("no hit") << -1 << "Y" << CB_ERR << CB_ERR;
    QTest::newRow("longer than every item") << -1 << "E100" << CB_ERR << CB_ERR;
}

void TestComboBox::findStringSearchesPrefixesAndWraps()
{
    QFETCH(int, startAfter);
    QFETCH(QString, text);
    QFETCH(int, prefixHit);
    QFETCH(int, exactHit);

    QComboBox widget;
    CComboBox box(&widget);
    for (const char* item : {"E10", "e1", "E2", "X"}) {
        box.AddString(item);
    }
    QCOMPARE(box.FindString(startAfter, text.toStdString()), prefixHit);
    QCOMPARE(box.FindStringExact(startAfter, text.toStdString()), exactHit);
}

void TestComboBox::selectStringKeepsSelectionOnMiss()
{
    QComboBox widget;
    CComboBox box(&widget);
    box.AddString("alpha");
    box.AddString("beta");
    QCOMPARE(box.SelectString(-1, "BE"), 1);
    QCOMPARE(box.GetCurSel(), 1);
    QCOMPARE(box.SelectString(-1, "gamma"), CB_ERR);
    QCOMPARE(box.GetCurSel(), 1);
}

void TestComboBox::setCurSelOutOfRangeClearsSelection()
{
    QComboBox widget;
    widget.setEditable(true);
    CComboBox box(&widget);
    box.AddString("alpha");
    QCOMPARE(box.SetCurSel(0), 0);
    std::string text;
    box.GetWindowText(text);
    QCOMPARE(text, std::string("alpha"));
    // Index 1 is one past the single item; the call fails and yet drops the selection, and the
    // edit text with it.
    QCOMPARE(box.SetCurSel(1), CB_ERR);
    QCOMPARE(box.GetCurSel(), CB_ERR);
    box.GetWindowText(text);
    QCOMPARE(text, std::string());
}

void TestComboBox::typingClearsSelectionButKeepsText()
{
    QComboBox widget;
    widget.setEditable(true);
    CComboBox box(&widget);
    box.AddString("E1");
    box.AddString("E2");
    box.SetCurSel(1);
    QTest::keyClicks(widget.lineEdit(), "7");
    QCOMPARE(box.GetCurSel(), CB_ERR);
    std::string text;
    box.GetWindowText(text);
    QCOMPARE(text, std::string("E27"));
    // Enter must not turn the typed text into an item.
    QTest::keyClick(widget.lineEdit(), Qt::Key_Return);
    QCOMPARE(box.GetCount(), 2);
    // A second wrapper on the same control does not hook it twice.
    CComboBox again(&widget);
    again.SetCurSel(0);
    QTest::keyClicks(widget.lineEdit(), "x");
    again.GetWindowText(text);
    QCOMPARE(text, std::string("E1x"));
    QCOMPARE(again.GetCurSel(), CB_ERR);
    // Setting the text from code keeps the selection.
    again.SetCurSel(0);
    again.SetWindowText("typed");
    QCOMPARE(again.GetCurSel(), 0);
}

void TestComboBox::resetContentEmptiesListAndEditText()
{
    QComboBox widget;
    widget.setEditable(true);
    CComboBox box(&widget);
    box.AddString("a");
    box.SetWindowText("typed");
    // "typed" was not an item, so emptying the list alone would leave it standing in the edit
    // field.
    box.ResetContent();
    QCOMPARE(box.GetCount(), 0);
    QCOMPARE(box.GetCurSel(), CB_ERR);
    QCOMPARE(box.GetWindowTextLength(), 0);
}

void TestComboBox::itemDataAndTextsRoundTrip()
{
    QComboBox widget;
    CComboBox box(&widget);
    box.AddString("first");
    // The literal is split because b and e are hex digits and would be read as part of the \xBC
    // escape.
    box.InsertString(0, "\xC3\xBC"
                        "ber");
    // Lengths count UTF-8 bytes: two for the first letter and three for "ber".
    QCOMPARE(box.GetLBTextLen(0), 5);
    std::string text = "kept";
    QCOMPARE(box.GetLBText(2, text), CB_ERR);
    QCOMPARE(text, std::string("kept"));

    int value = 0;
    const auto pointer = reinterpret_cast<std::uintptr_t>(&value);
    QCOMPARE(box.SetItemData(1, pointer), 0);
    QCOMPARE(box.GetItemData(1), pointer);
    QCOMPARE(box.SetItemData(5, 1), CB_ERR);
    // The error value comes back through the unsigned return type, so stored data equal to CB_ERR
    // could not be told from a failure.
    QCOMPARE(box.GetItemData(5), static_cast<std::uintptr_t>(CB_ERR));

    // DeleteString returns the number of items left, and the data moves with its item from index 1
    // to 0.
    QCOMPARE(box.DeleteString(0), 1);
    QCOMPARE(box.GetItemData(0), pointer);
    QCOMPARE(box.DeleteString(3), CB_ERR);

    // A drop list reports the selected item as its text.
    box.SetCurSel(0);
    box.GetWindowText(text);
    QCOMPARE(text, std::string("first"));
}

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
