/*
 * Checks the combo box helpers that wrap a QComboBox and fill it from a list of records. The tests
 * pin down the order of the items after Fill, which item Select picks by whole code or prefix, and
 * what remains after a miss, a null list or a full box. The helpers differ: some sort and some do
 * not, and Select answers with an index on some and with true or false on others. Each test has
 * its own widgets, so none depends on another.
 */
#include "model/combohelpers.h"
#include "tests/fixtures/controls.h"
#include "tests/fixtures/textprint.h"

#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace {

using fixtures::ComboItems;

// Adds the codes in the order given, which the employee box also shows, so an index in a test can
// be counted off from the call.
CEmployeeList Employees(std::initializer_list<const char*> codes)
{
    CEmployeeList list;
    for (const char* code : codes) {
        list.Add(CEmployeeRecord(code));
    }
    return list;
}

}  // namespace

class TestComboHelpers : public QObject {
    Q_OBJECT

private slots:
    void fillShowsCodesInListOrderOrSorted();
    void fillEmptiesTheBoxFirst();
    void fillReportsAFailedAdd();
    void selectPrefersTheWholeCode_data();
    void selectPrefersTheWholeCode();
    void selectMissKeepsSelection();
    void getSelected();
};

// Fills one box of each kind from codes that are out of order, which tells the boxes that keep the
// list's order from those that sort.
void TestComboHelpers::fillShowsCodesInListOrderOrSorted()
{
    QComboBox engineerBox, configurationBox, centreBox, areaBox, settingBox;

    CEmployeeCombo engineers(&engineerBox);
    const CEmployeeList employees = Employees({"E2", "e1", "E3"});
    QVERIFY(engineers.Fill(&employees));
    QCOMPARE(ComboItems(engineers), (std::vector<std::string>{"E2", "e1", "E3"}));

    CConfigurationCombo configurations(&configurationBox);
    CConfigurationList configurationList;
    configurationList.Add(CConfigurationRecord("CF9"));
    configurationList.Add(CConfigurationRecord("CF1"));
    QVERIFY(configurations.Fill(&configurationList));
    QCOMPARE(ComboItems(configurations), (std::vector<std::string>{"CF9", "CF1"}));

    // Centres loaded A, b, C are held C, b, A; the box sorts them, and a
    // copy of the list (A, b, C) shows the same.
    CServiceCenterList centreList;
    for (const char* code : {"A", "b", "C"}) {
        centreList.Add(CServiceCenterRecord(code, "description"));
    }
    CServiceCenterCombo centres(&centreBox);
    QVERIFY(centres.Fill(&centreList));
    QCOMPARE(ComboItems(centres), (std::vector<std::string>{"A", "b", "C"}));
    const CServiceCenterList centreCopy(centreList);
    QVERIFY(centres.Fill(&centreCopy));
    QCOMPARE(ComboItems(centres), (std::vector<std::string>{"A", "b", "C"}));
    // AddItem returns the place of the new item. Ignoring case, B2 belongs between b and C, at
    // index 2; a comparison by bytes would put it right after A.
    QCOMPARE(centres.AddItem(CServiceCenterRecord("B2", "")), 2);

    CServiceAreaList areaList;
    areaList.Add(CServiceAreaRecord("Z", "", ""));
    areaList.Add(CServiceAreaRecord("M", "", ""));
    CServiceAreaCombo areas(&areaBox);
    QVERIFY(areas.Fill(&areaList));
    QCOMPARE(ComboItems(areas), (std::vector<std::string>{"M", "Z"}));

    // Settings added S1, S2 are shown S2, S1.
    CSettingList settingList;
    settingList.Add(CSettingPair("S1", ""));
    settingList.Add(CSettingPair("S2", ""));
    CSettingCombo settings(&settingBox);
    QVERIFY(settings.Fill(&settingList));
    QCOMPARE(ComboItems(settings), (std::vector<std::string>{"S2", "S1"}));
    // QComboBox itself selects the first item added to an empty box, so Fill has to leave the box
    // without a selection.
    QCOMPARE(settings.GetCurSel(), CB_ERR);
}

void TestComboHelpers::fillEmptiesTheBoxFirst()
{
    QComboBox widget;
    CEmployeeCombo box(&widget);
    const CEmployeeList two = Employees({"E1", "E2"});
    QVERIFY(box.Fill(&two));
    // Gives the next Fill a selection to clear; index 1 does not exist in the shorter list either.
    box.SetCurSel(1);
    const CEmployeeList one = Employees({"E9"});
    QVERIFY(box.Fill(&one));
    QCOMPARE(ComboItems(box), std::vector<std::string>{"E9"});
    QCOMPARE(box.GetCurSel(), CB_ERR);

    // An empty list is a valid one: Fill succeeds and leaves the box empty.
    const CEmployeeList none;
    QVERIFY(box.Fill(&none));
    QCOMPARE(box.GetCount(), 0);

    // Puts an item back so that the null list has something to remove: Fill then reports failure
    // but empties the box all the same.
    box.AddItem(CEmployeeRecord("E1"));
    QVERIFY(!box.Fill(nullptr));
    QCOMPARE(box.GetCount(), 0);
}

void TestComboHelpers::fillReportsAFailedAdd()
{
    QComboBox widget;
    // QComboBox ignores items beyond this count, which is how the test makes an add fail.
    widget.setMaxCount(2);
    CServiceAreaCombo box(&widget);
    CServiceAreaList list;
    for (const char* code : {"A3", "A1", "A2"}) {
        list.Add(CServiceAreaRecord(code, "", ""));
    }
    // A3 and A1 go in and are sorted to A1, A3; A2 finds the box full. Fill reports the failure
    // and keeps what was added before it.
    QVERIFY(!box.Fill(&list));
    QCOMPARE(ComboItems(box), (std::vector<std::string>{"A1", "A3"}));
    QVERIFY(box.AddItem(CServiceAreaRecord("A0", "", "")) < 0);
}

void TestComboHelpers::selectPrefersTheWholeCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("selected");

    // Items, unsorted: E10, E1, e2, E3
    QTest::newRow("whole code before an earlier prefix match") << "E1" << 1;
    QTest::newRow("whole code, first item") << "E10" << 0;
    // No item is E as a whole, so the first one that begins with it wins, E10 at index 0.
    QTest::newRow("prefix when no whole match") << "E" << 0;
    QTest::newRow("prefix ignores case") << "E2" << 2;
    QTest::newRow("no item") << "X" << int(CB_ERR);
}

// Runs each search on an employee box, whose Select gives the index, and on a setting box, whose
// Select gives only true or false.
void TestComboHelpers::selectPrefersTheWholeCode()
{
    QFETCH(QString, code);
    QFETCH(int, selected);

    QComboBox engineerBox, settingBox;
    CEmployeeCombo engineers(&engineerBox);
    const CEmployeeList list = Employees({"E10", "E1", "e2", "E3"});
    engineers.Fill(&list);
    QCOMPARE(engineers.Select(CEmployeeRecord(code.toStdString())), selected);
    QCOMPARE(engineers.GetCurSel(), selected);

    CSettingCombo settings(&settingBox);
    // Added one by one because Fill shows settings in reverse, and both boxes need the same order
    // for the comparison.
    for (const char* item : {"E10", "E1", "e2", "E3"}) {
        settings.AddItem(CSettingPair(item, ""));
    }
    QCOMPARE(settings.Select(CSettingPair(code.toStdString(), "")), selected >= 0);
    // GetSelected leaves its argument alone when nothing is selected, so after a miss both strings
    // still read none.
    std::string chosen = "none";
    settings.GetSelected(chosen);
    std::string expected = "none";
    if (selected >= 0) {
        // The expected text comes from the other box and not from the code searched for: a search
        // for E2 selects the item e2, and that spelling must come back.
        engineers.GetSelected(expected);
    }
    QCOMPARE(chosen, expected);
}

void TestComboHelpers::selectMissKeepsSelection()
{
    QComboBox widget;
    CServiceCenterCombo box(&widget);
    CServiceCenterList list;
    // Added out of order; the box sorts them, so SC2 ends up at index 1.
    list.Add(CServiceCenterRecord("SC2", ""));
    list.Add(CServiceCenterRecord("SC1", ""));
    box.Fill(&list);
    QVERIFY(box.Select(CServiceCenterRecord("SC2", "")));
    QCOMPARE(box.GetCurSel(), 1);
    // This Select answers true or false. CB_ERR is -1 and would count as true here.
    QVERIFY(!box.Select(CServiceCenterRecord("ALL", "")));
    QCOMPARE(box.GetCurSel(), 1);
}

void TestComboHelpers::getSelected()
{
    QComboBox widget;
    CConfigurationCombo box(&widget);
    box.AddItem(CConfigurationRecord("CF1"));
    box.AddItem(CConfigurationRecord("CF2"));
    std::string out = "kept";
    // AddItem selects nothing, so there is no selected item yet and the string must stay as it
    // was.
    QCOMPARE(box.GetSelected(out), CB_ERR);
    QCOMPARE(out, std::string("kept"));
    QCOMPARE(box.Select(CConfigurationRecord("CF2")), 1);
    QCOMPARE(box.GetSelected(out), 1);
    QCOMPARE(out, std::string("CF2"));
}

// These tests create widgets, so they need the full application object that this macro sets up.
QTEST_MAIN(TestComboHelpers)
#include "tst_combohelpers.moc"
