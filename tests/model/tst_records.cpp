/*
 * Checks how the model's records are filled from separated text, written to tags and read back,
 * and how lists, status tables and the selection hold them. One table, Layouts(), drives the
 * parsing checks: it pairs a field order and a separator with a call that parses into a prefilled
 * record, and the tag round trips borrow two field orders from it by position. The list checks
 * share Walk, which uses the list's own cursor and so restarts a walk in progress. The status
 * tables are global, and init empties them before each test.
 */
#include "model/activityrecord.h"
#include "model/codetables.h"
#include "model/configurationrecord.h"
#include "model/employeerecord.h"
#include "model/orderrecord.h"
#include "model/pairlists.h"
#include "model/plannedactivityrecord.h"
#include "model/selection.h"
#include "model/servicecenterrecord.h"
#include "tests/fixtures/textprint.h"

#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

std::string Join(const Fields& values, char separator)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += values[i];
    }
    return text;
}

// Gives every field a value that names its own index, such as "old16" in field 16, so a value that
// lands in the wrong place or a field that is cleared shows up in a comparison.
template <class Record> Record Prefilled(const char* prefix)
{
    Record record;
    for (int k = 0; k < Record::kFieldCount; ++k) {
        record.SetField(k, prefix + std::to_string(k));
    }
    return record;
}

// Copies the fields so they can be compared as a whole. Both iterators must belong to one
// container, which needs Fields() to return a reference and not a fresh copy.
template <class Record> Fields FieldsOf(const Record& record)
{
    return Fields(record.Fields().begin(), record.Fields().end());
}

// One reading of a record: how many fields the record has, which field each
// value of the text goes to (as the ERP documents the layouts), the byte
// between the values, and the call that reads the text into a record that
// holds "old<k>" in every field.
struct Layout {
    const char* name;
    // The position is the place in the text, the entry is the field index: order[0] = 7 sends the
    // first value to field 7. A field missing here must come through the read unchanged, apart
    // from the employee code, which is passed beside the text.
    std::vector<int> order;
    char separator;
    std::function<Fields(const char* text)> read;
};

// Builds a new prefilled record on each call, so no reading sees what an earlier one left. A null
// text is handed on as it is.
template <class Record> std::function<Fields(const char*)> Reader(std::function<void(Record&, const char*)> read)
{
    return [read](const char* text) {
        Record record = Prefilled<Record>("old");
        read(record, text);
        return FieldsOf(record);
    };
}

// Both ends are included: Range(71, 89) gives 19 indices. With from above to, the result is empty.
std::vector<int> Range(int from, int to)
{
    std::vector<int> out;
    for (int k = from; k <= to; ++k) {
        out.push_back(k);
    }
    return out;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The tag round trips use entries 1 and 3 by position, and two tests look for the name "employee
// full", so neither may change unnoticed. In the full order layout the first 63 values go to
// fields 0 to 62. Values 63 to 66, counted from 0, go to fields 65, 66, 63 and 64, and value 67
// goes on to field 71.
const std::vector<Layout>& Layouts()
{
    // Built on the first call and kept, so the references handed out stay valid while the tests
    // run. An employee's full text does not hold the code, which is given as "E1" beside it. The
    // tag readers take a string, which must not be built from a null pointer, hence the empty text
    // in its place.
    static const std::vector<Layout> layouts = {
        {"order full", Concat({Range(0, 62), {65, 66, 63, 64}, Range(71, 89)}), '\x02',
         Reader<COrderRecord>([](COrderRecord& r, const char* t) { r.Parse(t); })},
        {"order tag",
         {16, 17, 18, 19, 5, 8, 86, 10, 11, 21, 23, 24, 25, 67, 68, 69, 70, 63},
         '\x01',
         Reader<COrderRecord>([](COrderRecord& r, const char* t) { r.SetFromTag(t != nullptr ? t : ""); })},
        {"activity full", Concat({Range(0, 53), {59, 58}, Range(60, 67), {72}}), '\x01',
         Reader<CActivityRecord>([](CActivityRecord& r, const char* t) { r.Parse(t); })},
        {"activity tag",
         {27, 44, 45, 46, 47, 48, 49, 4, 54, 68, 69, 70, 71, 64, 73, 65},
         '\x02',
         Reader<CActivityRecord>([](CActivityRecord& r, const char* t) { r.SetFromTag(t != nullptr ? t : ""); })},
        {"planned activity full", Concat({Range(0, 12), {14, 15, 13}, Range(16, 35)}), '\x01',
         Reader<CPlannedActivityRecord>([](CPlannedActivityRecord& r, const char* t) { r.Parse(t); })},
        {"configuration full", Concat({Range(0, 34), {36, 35, 37, 39, 38}}), '\x02',
         Reader<CConfigurationRecord>([](CConfigurationRecord& r, const char* t) { r.Parse(t); })},
        {"configuration short",
         {0, 1},
         '\x02',
         Reader<CConfigurationRecord>([](CConfigurationRecord& r, const char* t) { r.ParseShort(t); })},
        {"employee full",
         {7, 1, 8, 2, 9, 3, 10, 4, 5, 6, 11},
         '\x02',
         Reader<CEmployeeRecord>([](CEmployeeRecord& r, const char* t) { r.Parse("E1", t); })},
        {"employee short", {0, 7}, '\x01', Reader<CEmployeeRecord>([](CEmployeeRecord& r, const char* t) {
             r.ParseShort(t);
         })},
    };
    return layouts;
}

}  // namespace

class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readsLayoutInOrder_data();
    void readsLayoutInOrder();
    void nullOrEmptyTextLeavesRecordUnchanged();
    void activityFullAnswerSplitsOnlyAt01();
    void employeeParseKeepsCodeAndSkills();

    void tagRoundTrip_data();
    void tagRoundTrip();
    void tagTextLayout();
    void plannedTagSecondServiceTypeWinsWhenPresent();
    void setPlannedTimes_data();
    void setPlannedTimes();

    void smallRecordsKeepEmptyFieldsInPlace();

    void listsKeepTheirInsertOrder();
    void cursorWalkSurvivesLookupsAndCopies();
    void getAtOutOfRangeLeavesOutUnchanged();
    void lookupsByKey();
    void codeDescFindTrimsTrailingSpace();
    void centreAndAreaCopies();

    void statusTables();

    void selectionSettersFromRecords_data();
    void selectionSettersFromRecords();
};

// QtTest calls this before each test function and, for tests with data, before each row. The
// tables are global and would otherwise carry entries from one run to the next.
void TestRecords::init()
{
    g_statusTable.RemoveAll();
    g_plannedStatusTable.RemoveAll();
}

void TestRecords::readsLayoutInOrder_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("given");    // values in the text; -1: the whole layout
    QTest::addColumn<int>("emptyAt");  // position of an empty value, -1: none

    for (int i = 0; i < static_cast<int>(Layouts().size()); ++i) {
        const Layout& layout = Layouts()[static_cast<std::size_t>(i)];
        const int size = static_cast<int>(layout.order.size());
        QTest::addRow("%s: full", layout.name) << i << -1 << -1;
        QTest::addRow("%s: empty first value", layout.name) << i << -1 << 0;
        QTest::addRow("%s: empty middle value", layout.name) << i << -1 << size / 2;
        QTest::addRow("%s: empty last value", layout.name) << i << -1 << size - 1;
        QTest::addRow("%s: short text", layout.name) << i << 1 << -1;
    }
}

// Each value lands in its field whatever the values before it hold; fields
// of the layout that the text does not reach become empty; fields outside
// the layout keep their values.
void TestRecords::readsLayoutInOrder()
{
    QFETCH(int, layout);
    QFETCH(int, given);
    QFETCH(int, emptyAt);
    const Layout& l = Layouts()[static_cast<std::size_t>(layout)];
    const int size = static_cast<int>(l.order.size());
    if (given < 0) {
        given = size;
    }

    Fields values;
    for (int i = 0; i < given; ++i) {
        values.push_back(i == emptyAt ? std::string() : "v" + std::to_string(i));
    }
    const std::string text = Join(values, l.separator);
    const Fields got = l.read(text.c_str());

    // The expectation starts as the untouched record and is then overwritten along the layout. For
    // "order full" with a full text, value 63 is "v63" and is expected in field 65. With the short
    // text, the layout's fields after the first are expected to be empty.
    Fields expected;
    for (std::size_t k = 0; k < got.size(); ++k) {
        expected.push_back("old" + std::to_string(k));
    }
    if (std::string(l.name).starts_with("employee full")) {
        expected[0] = "E1";
    }
    for (int i = 0; i < size; ++i) {
        expected[static_cast<std::size_t>(l.order[static_cast<std::size_t>(i)])] =
            i < given ? values[static_cast<std::size_t>(i)] : std::string();
    }
    QCOMPARE(got, expected);
}

// Nothing to read means nothing to change. This differs from a short text, where a single value is
// enough to empty the rest of the layout.
void TestRecords::nullOrEmptyTextLeavesRecordUnchanged()
{
    for (const Layout& l : Layouts()) {
        if (std::string(l.name) == "employee full") {
            continue;  // a NULL answer empties the employee's fields (below)
        }
        // The tag readers take a text: there the NULL stands for an empty text.
        Fields unchanged = l.read(nullptr);
        for (std::size_t k = 0; k < unchanged.size(); ++k) {
            QCOMPARE(unchanged[k], "old" + std::to_string(k));
        }
    }
}

void TestRecords::activityFullAnswerSplitsOnlyAt01()
{
    CActivityRecord record = Prefilled<CActivityRecord>("old");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x0210"
    // would be one escape and not a separator before 10.
    record.Parse("O1\x02"
                 "10\x02"
                 "ref");
    // With 0x01 as the separator, the whole text is one value and fills field 0. The rest of the
    // layout is emptied as for a short text, while fields 54 and 73 lie outside the layout and
    // keep their values.
    QCOMPARE(record.Field(CActivityRecord::kOrderNumber), std::string("O1\x02"
                                                                      "10\x02"
                                                                      "ref"));
    QCOMPARE(record.Field(CActivityRecord::kActivityLine), std::string());
    QCOMPARE(record.Field(CActivityRecord::kDurationUnit), std::string());
    QCOMPARE(record.Field(CActivityRecord::kServiceProcedure), std::string("old54"));
    QCOMPARE(record.Field(CActivityRecord::kEmergency), std::string("old73"));
}

void TestRecords::employeeParseKeepsCodeAndSkills()
{
    CEmployeeRecord record = Prefilled<CEmployeeRecord>("old");
    // The layout starts with fields 7 and 1, so the name comes first in the text and the foreman
    // second. The values that are missing after them empty their fields.
    record.Parse("E1", "Smith\x02"
                       "F1");
    QCOMPARE(record.Field(CEmployeeRecord::kCode), std::string("E1"));
    QCOMPARE(record.Field(CEmployeeRecord::kName), std::string("Smith"));
    QCOMPARE(record.Field(CEmployeeRecord::kForeman), std::string("F1"));
    QCOMPARE(record.Field(CEmployeeRecord::kForemanName), std::string());
    QCOMPARE(record.Field(CEmployeeRecord::kSkills), std::string("old12"));

    // A null text still sets the code and empties fields 1 to 11, so details of E1 do not stay
    // under the code E2. Field 12, the skills, is not part of this answer and stays.
    record.Parse("E2", nullptr);
    QCOMPARE(record.Field(CEmployeeRecord::kCode), std::string("E2"));
    for (int k = 1; k <= 11; ++k) {
        QCOMPARE(record.Field(k), std::string());
    }
    QCOMPARE(record.Field(CEmployeeRecord::kSkills), std::string("old12"));
}

void TestRecords::tagRoundTrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("emptyField");  // a tag field left empty, -1: none

    QTest::newRow("order") << "order" << -1;
    QTest::newRow("order, empty appointment") << "order" << int(COrderRecord::kAppointment);
    QTest::newRow("order, empty last field") << "order" << int(COrderRecord::kEngineerName);
    QTest::newRow("activity") << "activity" << -1;
    QTest::newRow("activity, empty emergency") << "activity" << int(CActivityRecord::kEmergency);
    QTest::newRow("activity, empty last field") << "activity" << int(CActivityRecord::kEngineerDescription);
    QTest::newRow("planned activity") << "planned" << -1;
    QTest::newRow("planned activity, empty earliest start") << "planned" << int(CPlannedActivityRecord::kEarliestStart);
}

// A record written to a tag and read back into an empty record gives the
// tag fields unchanged, empty ones included, and nothing else.
void TestRecords::tagRoundTrip()
{
    QFETCH(QString, kind);
    QFETCH(int, emptyField);

    // The source is taken by value, since the check empties one of its fields. SetFromTag must
    // read what GetTag writes, so the field orders of the two have to change together.
    auto check = [emptyField](auto source, const std::vector<int>& tagFields) {
        using Record = decltype(source);
        // With -1 this does nothing: an index outside the record is ignored.
        source.SetField(emptyField, "");
        std::string tag;
        source.GetTag(tag);
        Record back;
        back.SetFromTag(tag);
        // Starts with all fields empty, as in a new record, so a value that is read into a field
        // outside the tag is caught too.
        Fields expected(Record::kFieldCount);
        for (int k : tagFields) {
            expected[static_cast<std::size_t>(k)] = source.Field(k);
        }
        QCOMPARE(FieldsOf(back), expected);
    };
    // Entries 1 and 3 are "order tag" and "activity tag". The planned tag has no entry there; its
    // field 7 is listed once below although the tag holds it twice.
    if (kind == "order") {
        check(Prefilled<COrderRecord>("f"), Layouts()[1].order);
    } else if (kind == "activity") {
        check(Prefilled<CActivityRecord>("f"), Layouts()[3].order);
    } else {
        check(Prefilled<CPlannedActivityRecord>("f"), {0, 1, 2, 7, 14, 15, 12, 13, 25, 26});
    }
}

void TestRecords::tagTextLayout()
{
    std::string tag;
    COrderRecord order;
    order.SetField(COrderRecord::kPlannedStart, "100");
    order.SetField(COrderRecord::kEngineerName, "Smith");
    order.GetTag(tag);
    // The tag has 18 values, so 17 separators lie between the first and the last, and none follows
    // the last.
    QCOMPARE(tag, "100" + std::string(17, '\x01') + "Smith");

    CActivityRecord activity;
    activity.SetField(CActivityRecord::kStatus, "10");
    activity.GetTag(tag);
    // Here a separator follows each of the 16 values, the last one included. It is 0x01, while the
    // layout table feeds SetFromTag with 0x02, so that reader has to accept both.
    QCOMPARE(tag, "10" + std::string(16, '\x01'));

    CPlannedActivityRecord planned;
    planned.SetField(CPlannedActivityRecord::kServiceType, "ST");
    planned.GetTag(tag);
    // Eleven values, each closed by a separator: three empty keys, the service type, six empty
    // values and the service type again. The run of seven is the one that closes the first ST plus
    // the six.
    QCOMPARE(tag, std::string("\x01\x01\x01ST") + std::string(7, '\x01') + "ST\x01");
}

void TestRecords::plannedTagSecondServiceTypeWinsWhenPresent()
{
    // Key record: 0, 1, 2, 7, 14, 15, 12, 13, 25, 26, 7.
    const std::string head = "f0\x01"
                             "f1\x01"
                             "f2\x01"
                             "first\x01"
                             "f14\x01"
                             "f15\x01"
                             "f12\x01"
                             "f13\x01"
                             "f25\x01"
                             "f26\x01";
    CPlannedActivityRecord record = Prefilled<CPlannedActivityRecord>("old");
    // The eleventh value goes to the same field as the fourth, so it overwrites "first" when it
    // holds something. An empty or absent eleventh value must leave the fourth in place, which the
    // two calls further down check.
    record.SetFromTag(head + "second\x01");
    for (int k = 0; k < CPlannedActivityRecord::kFieldCount; ++k) {
        const bool inTag = k <= 2 || (k >= 12 && k <= 15) || k == 25 || k == 26;
        if (k != CPlannedActivityRecord::kServiceType) {
            QCOMPARE(record.Field(k), (inTag ? "f" : "old") + std::to_string(k));
        }
    }
    QCOMPARE(record.Field(CPlannedActivityRecord::kServiceType), std::string("second"));
    record.SetFromTag(head + "\x01");
    QCOMPARE(record.Field(CPlannedActivityRecord::kServiceType), std::string("first"));
    record.SetFromTag(head);
    QCOMPARE(record.Field(CPlannedActivityRecord::kServiceType), std::string("first"));
}

void TestRecords::setPlannedTimes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("applied");

    QTest::newRow("both values") << QByteArray("100\x02"
                                               "200")
                                 << true;
    QTest::newRow("separated by 0x01") << QByteArray("100\x01"
                                                     "200\x01")
                                       << true;
    // All or nothing: with the start or the finish missing, neither field is set, so a record does
    // not get a new start beside an old finish.
    QTest::newRow("empty text") << QByteArray() << false;
    QTest::newRow("start only") << QByteArray("100") << false;
    QTest::newRow("empty start") << QByteArray("\x02"
                                               "200")
                                 << false;
}

void TestRecords::setPlannedTimes()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, applied);

    COrderRecord order = Prefilled<COrderRecord>("old");
    order.SetPlannedTimes(text.toStdString());
    CActivityRecord activity = Prefilled<CActivityRecord>("old");
    activity.SetPlannedTimes(text.toStdString());

    const std::string start = applied ? "100" : "old";
    QCOMPARE(order.Field(COrderRecord::kPlannedStart), applied ? start : "old16");
    QCOMPARE(order.Field(COrderRecord::kPlannedFinish), applied ? "200" : "old17");
    QCOMPARE(activity.Field(CActivityRecord::kPlannedStart), applied ? start : "old45");
    QCOMPARE(activity.Field(CActivityRecord::kPlannedFinish), applied ? "200" : "old46");
    QCOMPARE(order.Field(COrderRecord::kEarliestStart), std::string("old18"));
}

void TestRecords::smallRecordsKeepEmptyFieldsInPlace()
{
    CServiceAreaRecord area("a", "b", "c");
    // Two separators in a row hold an empty value between them, so "extra" stays third and does
    // not move up.
    area.Parse("A1\x02\x02"
               "extra");
    QCOMPARE(area, CServiceAreaRecord("A1", "", "extra"));
    area.Parse(nullptr);
    QCOMPARE(area, CServiceAreaRecord("A1", "", "extra"));
    area.Parse("A2");
    QCOMPARE(area, CServiceAreaRecord("A2", "", ""));

    CServiceCenterRecord centre("x", "y");
    centre.Parse("\x02"
                 "Central");
    QCOMPARE(centre, CServiceCenterRecord("", "Central"));
    centre.Parse(nullptr);
    QCOMPARE(centre, CServiceCenterRecord("", "Central"));

    CSettingPair setting("x", "y");
    setting.Parse("S1\x01"
                  "Mine");
    QCOMPARE(setting, CSettingPair("S1", "Mine"));
    setting.Parse(nullptr);
    QCOMPARE(setting, CSettingPair("S1", "Mine"));
}

namespace {

// Reads the codes from the head through the list's own cursor. GetFirst restarts it, so a walk
// that the caller had in progress is lost. List and Record are named in the call, since Record
// appears in no parameter.
template <class List, class Record, class CodeOf> std::vector<std::string> Walk(List& list, CodeOf codeOf)
{
    std::vector<std::string> codes;
    Record record;
    for (bool ok = list.GetFirst(record); ok; ok = list.GetNext(record)) {
        codes.push_back(codeOf(record));
    }
    return codes;
}

// Returns the codes in walk order, or a single "GetAt differs" when access by index disagrees.
// That text equals no expected order, so the caller's comparison fails.
template <class List, class Record>
std::vector<std::string> AddAndWalk(std::function<Record(const std::string&)> make,
                                    std::function<std::string(const Record&)> codeOf)
{
    List list;
    for (const char* code : {"A", "B", "C"}) {
        list.Add(make(code));
    }
    std::vector<std::string> walked = Walk<List, Record>(list, codeOf);
    // GetAt counts from the head, like the walk.
    for (int i = 0; i < list.GetCount(); ++i) {
        Record record;
        if (!list.GetAt(i, record) || codeOf(record) != walked[static_cast<std::size_t>(i)]) {
            return {"GetAt differs"};
        }
    }
    return walked;
}

template <class Record> Record WithField0(const std::string& code)
{
    Record record;
    record.SetField(0, code);
    return record;
}

template <class Record> std::string Field0(const Record& record)
{
    return record.Field(0);
}

template <class Pair> Pair Coded(const std::string& code)
{
    Pair pair;
    pair.SetCode(code);
    return pair;
}

template <class Pair> std::string CodeOfPair(const Pair& pair)
{
    return pair.GetCode();
}

}  // namespace

void TestRecords::listsKeepTheirInsertOrder()
{
    const std::vector<std::string> answerOrder = {"A", "B", "C"};
    // Service centres and settings add at the head, so A, B, C comes back as C, B, A; the other
    // lists checked here add at the tail.
    const std::vector<std::string> reversed = {"C", "B", "A"};

    // The extra parentheses keep the commas between the template arguments from being taken as
    // separators of macro arguments.
    QCOMPARE((AddAndWalk<COrderList, COrderRecord>(WithField0<COrderRecord>, Field0<COrderRecord>)), answerOrder);
    QCOMPARE((AddAndWalk<CActivityList, CActivityRecord>(WithField0<CActivityRecord>, Field0<CActivityRecord>)),
             answerOrder);
    QCOMPARE((AddAndWalk<CPlannedActivityList, CPlannedActivityRecord>(WithField0<CPlannedActivityRecord>,
                                                                       Field0<CPlannedActivityRecord>)),
             answerOrder);
    QCOMPARE((AddAndWalk<CConfigurationList, CConfigurationRecord>(WithField0<CConfigurationRecord>,
                                                                   Field0<CConfigurationRecord>)),
             answerOrder);
    QCOMPARE((AddAndWalk<CEmployeeList, CEmployeeRecord>(WithField0<CEmployeeRecord>, Field0<CEmployeeRecord>)),
             answerOrder);
    QCOMPARE(
        (AddAndWalk<CServiceAreaList, CServiceAreaRecord>(Coded<CServiceAreaRecord>, CodeOfPair<CServiceAreaRecord>)),
        answerOrder);
    QCOMPARE((AddAndWalk<CCodeDescList, CCodeDescPair>(Coded<CCodeDescPair>, CodeOfPair<CCodeDescPair>)), answerOrder);
    QCOMPARE((AddAndWalk<CCodeList, CCodeListEntry>(Coded<CCodeListEntry>, CodeOfPair<CCodeListEntry>)), answerOrder);
    QCOMPARE((AddAndWalk<CServiceCenterList, CServiceCenterRecord>(Coded<CServiceCenterRecord>,
                                                                   CodeOfPair<CServiceCenterRecord>)),
             reversed);
    QCOMPARE((AddAndWalk<CSettingList, CSettingPair>(Coded<CSettingPair>, CodeOfPair<CSettingPair>)), reversed);
}

void TestRecords::cursorWalkSurvivesLookupsAndCopies()
{
    CEmployeeList list;
    for (const char* code : {"E1", "E2", "E3"}) {
        list.Add(CEmployeeRecord(code));
    }
    CEmployeeRecord record;
    QVERIFY(!list.GetNext(record));  // no walk started yet
    QVERIFY(list.GetFirst(record));
    QCOMPARE(record.Field(0), std::string("E1"));

    // A lookup and several copies happen in the middle of the walk. The cursor must still stand on
    // E1 afterwards, so the next element is E2.
    CEmployeeRecord probe("E3");
    QVERIFY(list.FindByCode(probe));
    const CEmployeeList copy = list;
    CEmployeeList assigned;
    assigned = list;
    assigned = assigned;

    QVERIFY(list.GetNext(record));
    QCOMPARE(record.Field(0), std::string("E2"));

    // Copies start without a walk of their own and hold every element.
    CEmployeeList walkable = copy;
    QVERIFY(!walkable.GetNext(record));
    QCOMPARE((Walk<CEmployeeList, CEmployeeRecord>(walkable, Field0<CEmployeeRecord>)),
             (std::vector<std::string>{"E1", "E2", "E3"}));
    QCOMPARE(assigned.GetCount(), 3);

    // Removing the elements also ends the walk. Adding one does not start a new walk: GetNext
    // stays false until GetFirst is called.
    list.RemoveAll();
    QCOMPARE(list.GetCount(), 0);
    QVERIFY(!list.GetNext(record));
    QVERIFY(!list.GetFirst(record));
    list.Add(CEmployeeRecord("E9"));
    QVERIFY(!list.GetNext(record));
    QVERIFY(list.GetFirst(record));
    QCOMPARE(record.Field(0), std::string("E9"));
}

void TestRecords::getAtOutOfRangeLeavesOutUnchanged()
{
    COrderList list;
    list.Add(WithField0<COrderRecord>("O1"));
    COrderRecord out = WithField0<COrderRecord>("kept");
    // Valid indices run from 0 to the count less one. With one element, 1 and -1 both fail, and a
    // failed call leaves the output as it was.
    QVERIFY(!list.GetAt(1, out));
    QVERIFY(!list.GetAt(-1, out));
    QCOMPARE(out.Field(0), std::string("kept"));
    QVERIFY(list.GetAt(0, out));
    QCOMPARE(out.Field(0), std::string("O1"));

    std::string field = "kept";
    QVERIFY(!out.GetField(COrderRecord::kFieldCount, field));
    QCOMPARE(field, std::string("kept"));
    // Writing outside the record is ignored and reading there gives an empty text, so neither
    // reports the wrong index; GetField does, by returning false.
    out.SetField(-1, "x");
    QCOMPARE(out.Field(-1), std::string());
}

void TestRecords::lookupsByKey()
{
    // Orders: the whole record comes back for an exact number.
    COrderList orders;
    COrderRecord o2 = WithField0<COrderRecord>("O2");
    o2.SetField(COrderRecord::kStatus, "10");
    orders.Add(WithField0<COrderRecord>("O1"));
    orders.Add(o2);
    // The same record is key and result: it goes in with the key field set and comes back with the
    // whole stored record.
    COrderRecord key = WithField0<COrderRecord>("O2");
    QVERIFY(orders.FindByKey(key));
    QCOMPARE(key.Field(COrderRecord::kStatus), std::string("10"));
    key = WithField0<COrderRecord>("O");
    QVERIFY(!orders.FindByKey(key));

    // Activities need order and line.
    CActivityList activities;
    CActivityRecord a = WithField0<CActivityRecord>("O1");
    a.SetField(CActivityRecord::kActivityLine, "10");
    a.SetField(CActivityRecord::kDescription, "ten");
    activities.Add(a);
    CActivityRecord probe = WithField0<CActivityRecord>("O1");
    probe.SetField(CActivityRecord::kActivityLine, "20");
    QVERIFY(!activities.FindByKey(probe));
    probe.SetField(CActivityRecord::kActivityLine, "10");
    QVERIFY(activities.FindByKey(probe));
    QCOMPARE(probe.Field(CActivityRecord::kDescription), std::string("ten"));

    // Planned activities need all three key fields.
    CPlannedActivityList planned;
    CPlannedActivityRecord p;
    p.SetField(0, "C1");
    p.SetField(1, "A");
    p.SetField(2, "1");
    p.SetField(CPlannedActivityRecord::kDescription, "found");
    planned.Add(p);
    // Changes one key field at a time, so a comparison that leaves out any of the three would find
    // the record and fail here.
    for (int differing = 0; differing < 3; ++differing) {
        CPlannedActivityRecord q = p;
        q.SetField(differing, "other");
        q.SetField(CPlannedActivityRecord::kDescription, "");
        QVERIFY(!planned.FindByKey(q));
    }
    CPlannedActivityRecord q = p;
    q.SetField(CPlannedActivityRecord::kDescription, "");
    QVERIFY(planned.FindByKey(q));
    QCOMPARE(q.Field(CPlannedActivityRecord::kDescription), std::string("found"));

    // Employees, centres, areas and settings compare codes byte for byte.
    CEmployeeList employees;
    employees.Add(CEmployeeRecord("E1"));
    CEmployeeRecord e("E1 ");
    QVERIFY(!employees.FindByCode(e));
    CServiceCenterList centres;
    centres.Add(CServiceCenterRecord("SC1", "North"));
    CServiceCenterRecord c("SC1 ", "");
    QVERIFY(!centres.FindByCode(c));
    c.SetCode("SC1");
    QVERIFY(centres.FindByCode(c));
    QCOMPARE(c.GetDescription(), std::string("North"));
    CServiceAreaList areas;
    areas.AddHead(CServiceAreaRecord("AR", "Area", "x"));
    CServiceAreaRecord ar("AR", "");
    QVERIFY(areas.FindByCode(ar));
    QCOMPARE(ar, CServiceAreaRecord("AR", "Area", "x"));
    CSettingList settings;
    settings.Add(CSettingPair("S1", "Mine"));
    CSettingPair s("s1", "");
    QVERIFY(!settings.FindByCode(s));

    // Configurations: by code equality, never another code.
    CConfigurationList configurations;
    for (const char* code : {"CF1", "CF10", "CF2"}) {
        configurations.Add(CConfigurationRecord(code));
    }
    // Find gives a pointer, null when nothing matches, and does not fill a record passed in. The
    // code CF, which begins all three stored codes, must not match any of them.
    const CConfigurationRecord* found = configurations.Find(CConfigurationRecord("CF2"));
    QVERIFY(found != nullptr);
    QCOMPARE(found->Field(0), std::string("CF2"));
    QVERIFY(configurations.Find(CConfigurationRecord("CF")) == nullptr);
}

void TestRecords::codeDescFindTrimsTrailingSpace()
{
    CCodeDescList list;
    list.Add(CCodeDescPair("P1  ", "Horizontal"));
    list.Add(CCodeDescPair("P2", "Vertical"));

    CCodeDescPair probe("P1", "");
    // Trailing white space is ignored on both sides: the stored "P1  " matches "P1", and the
    // stored "P2" matches a probe that ends in a tab and a blank. The pair that comes back holds
    // the trimmed code. White space in front still counts, and a miss leaves the probe alone.
    QVERIFY(list.FindByCode(probe));
    QCOMPARE(probe, CCodeDescPair("P1", "Horizontal"));
    probe = CCodeDescPair("P2\t ", "");
    QVERIFY(list.FindByCode(probe));
    QCOMPARE(probe, CCodeDescPair("P2", "Vertical"));
    probe = CCodeDescPair(" P2", "kept");
    QVERIFY(!list.FindByCode(probe));
    QCOMPARE(probe, CCodeDescPair(" P2", "kept"));
}

void TestRecords::centreAndAreaCopies()
{
    // The load inserts at the head: answer A, B, C is held as C, B, A.
    CServiceCenterList centres;
    for (const char* code : {"A", "B", "C"}) {
        centres.Add(CServiceCenterRecord(code, ""));
    }
    auto centreCodes = [](CServiceCenterList& list) {
        return Walk<CServiceCenterList, CServiceCenterRecord>(list, CodeOfPair<CServiceCenterRecord>);
    };
    // Copying turns the order round: the source is held as C, B, A and its copy as A, B, C, as
    // adding at the head in walk order would do.
    CServiceCenterList copied(centres);
    QCOMPARE(centreCodes(copied), (std::vector<std::string>{"A", "B", "C"}));
    CServiceCenterList assigned;
    assigned.Add(CServiceCenterRecord("old", ""));
    assigned = centres;
    QCOMPARE(centreCodes(assigned), (std::vector<std::string>{"A", "B", "C"}));
    // Neither form of copying a list onto itself may reverse or empty it.
    centres = centres;
    centres.Copy(centres);
    QCOMPARE(centreCodes(centres), (std::vector<std::string>{"C", "B", "A"}));

    CServiceAreaList areas;
    for (const char* code : {"C", "B", "A"}) {
        areas.AddHead(CServiceAreaRecord(code, ""));
    }
    CServiceAreaList areaCopy;
    areaCopy.Add(CServiceAreaRecord("old", ""));
    areaCopy.Copy(areas);
    areas = areas;
    for (CServiceAreaList* list : {&areas, &areaCopy}) {
        QCOMPARE((Walk<CServiceAreaList, CServiceAreaRecord>(*list, CodeOfPair<CServiceAreaRecord>)),
                 (std::vector<std::string>{"A", "B", "C"}));
    }
}

void TestRecords::statusTables()
{
    // The loader inserts each entry of the answer (5 Free), (10 Planned),
    // (10 Twice) at the head of its table.
    CCodeTable loaded;
    loaded.AddHead(CCodeTableEntry(5, "Free"));
    loaded.AddHead(CCodeTableEntry(10, "Planned"));
    loaded.AddHead(CCodeTableEntry(10, "Twice"));

    QCOMPARE(StatusTableFill(loaded), 1);
    // Two entries share the number 10. The text must be the one that came first in the answer,
    // Planned, although Twice stands nearer the head of the loaded table. Twice can still be found
    // by its text.
    QCOMPARE(StatusTableGetText(10), std::string("Planned"));
    QCOMPARE(StatusTableGetText(5), std::string("Free"));
    QCOMPARE(StatusTableGetText(7), std::string());
    QCOMPARE(StatusTableGetNumber("Twice"), 10);
    QCOMPARE(StatusTableGetNumber("free"), 0);
    QCOMPARE(PlannedStatusTableGetText(5), std::string());

    // An empty table is refused with 0 and the three entries from before stay, so an empty answer
    // does not wipe the texts.
    QCOMPARE(StatusTableFill(CCodeTable()), 0);
    QCOMPARE(g_statusTable.GetCount(), 3);

    CCodeTable planned;
    planned.AddHead(CCodeTableEntry(15, "Final"));
    QCOMPARE(PlannedStatusTableFill(planned), 1);
    QCOMPARE(PlannedStatusTableGetText(15), std::string("Final"));
    QCOMPARE(PlannedStatusTableGetNumber("Final"), 15);
    QCOMPARE(StatusTableGetText(15), std::string());
}

void TestRecords::selectionSettersFromRecords_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");

    // Empty and blank codes are stored as ALL, and a trailing blank after ALL is dropped. Other
    // codes are stored as they come, blanks included, and "all" in lower case is such a code.
    QTest::newRow("empty") << ""
                           << "ALL";
    QTest::newRow("blanks only") << "   "
                                 << "ALL";
    QTest::newRow("ALL") << "ALL"
                         << "ALL";
    QTest::newRow("ALL and a blank") << "ALL "
                                     << "ALL";
    QTest::newRow("lower-case all is a code") << "all"
                                              << "all";
    QTest::newRow("code kept untrimmed") << "E1  "
                                         << "E1  ";
}

void TestRecords::selectionSettersFromRecords()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    const std::string c = code.toStdString();

    CSelection selection;
    selection.SetServiceCenter(CServiceCenterRecord(c, "description"));
    selection.SetServiceArea(CServiceAreaRecord(c, "description", "x"));
    selection.SetEmployeeFrom(CEmployeeRecord(c));
    selection.SetEmployeeTo(CEmployeeRecord(c));
    selection.SetConfigurationFrom(CConfigurationRecord(c));
    selection.SetConfigurationTo(CConfigurationRecord(c));

    std::string out;
    const std::string expected = stored.toStdString();
    selection.GetServiceCenter(out);
    QCOMPARE(out, expected);
    selection.GetServiceArea(out);
    QCOMPARE(out, expected);
    selection.GetEmployeeFrom(out);
    QCOMPARE(out, expected);
    selection.GetEmployeeTo(out);
    QCOMPARE(out, expected);
    selection.GetConfigurationFrom(out);
    QCOMPARE(out, expected);
    selection.GetConfigurationTo(out);
    QCOMPARE(out, expected);
}

QTEST_APPLESS_MAIN(TestRecords)
#include "tst_records.moc"
