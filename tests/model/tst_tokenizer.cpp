// Tokenizer, field reader and record splitting.
#include "model/codepairs.h"
#include "model/tokenizer.h"

#include <QtTest>

namespace {

// Drains the tokenizer until NextToken gives an empty optional, then asks once more. A token
// returned after the end goes into the list as a marker text, so the caller's single comparison
// fails on it too.
QStringList Tokens(const char* text, const char* separators)
{
    CTokenizer tokenizer;
    tokenizer.SetSeparators(separators);
    tokenizer.SetText(text);
    QStringList tokens;
    while (auto token = tokenizer.NextToken())
        tokens << QString::fromStdString(*token);
    // Once used up it stays used up.
    if (tokenizer.NextToken())
        tokens << "<token after end>";
    return tokens;
}

// Loops on AtEnd and not on the value, because an empty string is a valid field here. Past the end
// Next must give an empty string; anything else adds a marker that no data row expects.
QStringList Fields(const char* text, const char* separators)
{
    dorvane::FieldReader reader(text, separators);
    QStringList fields;
    while (!reader.AtEnd())
        fields << QString::fromStdString(reader.Next());
    if (!reader.Next().empty())
        fields << "<field after end>";
    return fields;
}

}  // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row added there, so the two must be renamed together.
class TestTokenizer : public QObject {
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void nullAndEmptyTexts();
    void separatorsBuiltUp();
    void fields_data();
    void fields();
    void nullFieldReader();
    void splitRecords();
    void pairsKeepEmptyFields();
};

void TestTokenizer::tokens_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separators");
    QTest::addColumn<QStringList>("tokens");

    // The literals are cut after a hex escape because the escape takes every hex digit that
    // follows: \x02 before "Free" would swallow the F, and \x01 before "15" both digits.
    // "Released" starts with no hex digit and needs no cut.
    QTest::newRow("both separators") << QByteArray("10\x02"
                                                   "Free\x01"
                                                   "15\x02Released")
                                     << QByteArray("\x01\x02") << QStringList{"10", "Free", "15", "Released"};
    QTest::newRow("record separator only") << QByteArray("10\x02"
                                                         "Free\x01"
                                                         "15\x02Released")
                                           << QByteArray("\x01")
                                           << QStringList{"10\x02"
                                                          "Free",
                                                          "15\x02Released"};
    QTest::newRow("settings line") << QByteArray("host = server1") << QByteArray(" =")
                                   << QStringList{"host", "server1"};
    // The same shape gives three fields in fields_data, where the empty middle one is kept.
    QTest::newRow("run folds, empty field vanishes") << QByteArray("a\x02\x02"
                                                                   "b")
                                                     << QByteArray("\x01\x02") << QStringList{"a", "b"};
    QTest::newRow("leading and trailing") << QByteArray("\x01\x01"
                                                        "a\x01")
                                          << QByteArray("\x01") << QStringList{"a"};
    QTest::newRow("separators only") << QByteArray(" == ") << QByteArray(" =") << QStringList{};
    QTest::newRow("no separators: one token") << QByteArray("a b") << QByteArray("") << QStringList{"a b"};
    // Bytes such as 0xC3 are negative where char is signed, so this row catches a separator lookup
    // that mistakes them.
    QTest::newRow("high bytes are plain text") << QByteArray("\xc3\xa9t\xc3\xa9|x") << QByteArray("|")
                                               << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "x"};
}

void TestTokenizer::tokens()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separators);
    QFETCH(QStringList, tokens);
    QCOMPARE(Tokens(text.constData(), separators.constData()), tokens);
}

void TestTokenizer::nullAndEmptyTexts()
{
    CTokenizer tokenizer;
    QVERIFY(tokenizer.IsEmpty());
    QVERIFY(!tokenizer.NextToken());
    tokenizer.AddSeparator(',');
    QVERIFY(!tokenizer.SetText(nullptr).NextToken());
    QVERIFY(!tokenizer.SetText("").NextToken());
    QVERIFY(!tokenizer.SetText(",,,").NextToken());

    // A token that is the whole remaining text, then nothing.
    tokenizer.SetText("a,b");
    QVERIFY(!tokenizer.IsEmpty());
    QCOMPARE(tokenizer.NextToken().value(), std::string("a"));
    QCOMPARE(tokenizer.NextToken().value(), std::string("b"));
    // IsEmpty turns true with the last token taken, before any call has come back without one.
    QVERIFY(tokenizer.IsEmpty());

    // A text from a string ends at its zero byte.
    tokenizer.SetText(std::string("x,y\0,z", 6));
    QCOMPARE(tokenizer.NextToken().value(), std::string("x"));
    QCOMPARE(tokenizer.NextToken().value(), std::string("y"));
    // The explicit length 6 keeps the zero byte and ",z" inside the string. Reading on past the
    // zero would change the second token or yield another one here.
    QVERIFY(!tokenizer.NextToken());
}

void TestTokenizer::separatorsBuiltUp()
{
    CTokenizer tokenizer;
    // A zero byte given as separator must not cut off the ones added after it: \x01 and \x02 each
    // follow a zero, and both still split the text below.
    tokenizer.AddSeparator('\0').AddSeparator('\x01').AddSeparator('\0').AddSeparator('\x02');
    tokenizer.SetText("a\x01"
                      "b\x02"
                      "c");
    QStringList tokens;
    while (auto t = tokenizer.NextToken())
        tokens << QString::fromStdString(*t);
    QCOMPARE(tokens, QStringList({"a", "b", "c"}));

    // SetSeparators replaces the set; NULL empties it.
    tokenizer.SetSeparators(nullptr);
    tokenizer.SetText("a\x01"
                      "b");
    QCOMPARE(tokenizer.NextToken().value(), std::string("a\x01"
                                                        "b"));
}

void TestTokenizer::fields_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("plain") << QByteArray("a\x01"
                                         "b")
                           << QStringList{"a", "b"};
    // A separator ends a field and does not open a new one, so the last separator adds no empty
    // field.
    QTest::newRow("one trailing separator") << QByteArray("a\x01"
                                                          "b\x01")
                                            << QStringList{"a", "b"};
    QTest::newRow("empty middle field kept") << QByteArray("a\x01\x01"
                                                           "b")
                                             << QStringList{"a", "", "b"};
    QTest::newRow("either byte") << QByteArray("a\x02\x01"
                                               "b\x02")
                                 << QStringList{"a", "", "b"};
    QTest::newRow("empty first field") << QByteArray("\x02"
                                                     "b")
                                       << QStringList{"", "b"};
    // The first separator ends "a", the second ends an empty field, and nothing is left after it:
    // two fields, not three.
    QTest::newRow("two trailing separators") << QByteArray("a\x01\x01") << QStringList{"a", ""};
    QTest::newRow("separator only") << QByteArray("\x01") << QStringList{""};
    QTest::newRow("empty text") << QByteArray("") << QStringList{};
    QTest::newRow("blanks are content") << QByteArray(" \x01 x ") << QStringList{" ", " x "};
}

void TestTokenizer::fields()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, fields);
    QCOMPARE(Fields(text.constData(), "\x01\x02"), fields);
}

void TestTokenizer::nullFieldReader()
{
    dorvane::FieldReader null(nullptr, "\x01");
    QVERIFY(null.IsNull());
    QVERIFY(null.AtEnd());
    QCOMPARE(null.Next(), std::string());
    dorvane::FieldReader empty("", "\x01");
    // A null text and an empty one are both at their end at once; IsNull is what tells them apart.
    QVERIFY(!empty.IsNull());
    QVERIFY(empty.AtEnd());
}

void TestTokenizer::splitRecords()
{
    const char* answer = "\x01"
                         "1\x02"
                         "A\x01\x01"
                         "2\x02\x02"
                         "B\x01";
    // Leading, doubled and trailing \x01 give no empty records, while \x02\x02 inside a record
    // stays as it is for the field reader to split.
    QCOMPARE(SplitRecords(answer), (std::vector<std::string>{"1\x02"
                                                             "A",
                                                             "2\x02\x02"
                                                             "B"}));
    QCOMPARE(SplitRecords(std::string(answer)), SplitRecords(answer));
    QCOMPARE(SplitRecords("a;b", ';'), (std::vector<std::string>{"a", "b"}));
    QVERIFY(SplitRecords(static_cast<const char*>(nullptr)).empty());
    QVERIFY(SplitRecords("\x01\x01").empty());
}

void TestTokenizer::pairsKeepEmptyFields()
{
    CCodeDescPair pair("old", "old");
    pair.Parse(nullptr);
    // A null text leaves a pair untouched, unlike the list entry further down.
    QCOMPARE(pair, CCodeDescPair("old", "old"));
    pair.Parse("P1\x02Repair");
    QCOMPARE(pair, CCodeDescPair("P1", "Repair"));
    pair.Parse("P2");
    // A text without a separator is all code, and the old description "Repair" is cleared, not
    // kept.
    QCOMPARE(pair, CCodeDescPair("P2", ""));
    pair.Parse("\x02Only description");
    QCOMPARE(pair, CCodeDescPair("", "Only description"));

    CCodeListEntry entry("x", "y", 0);
    entry.Parse("24");
    QCOMPARE(entry, CCodeListEntry("24", "", CCodeListEntry::PriorityLow));
    // The hours are read from the code: "24" gives 24.0, and the empty code below gives 0.0.
    QCOMPARE(entry.GetThresholdHours(), 24.0);
    entry.Parse("\x01Solution time to");
    QCOMPARE(entry, CCodeListEntry("", "Solution time to", 2));
    QCOMPARE(entry.GetThresholdHours(), 0.0);
    entry.SetPriority(0);
    entry.Parse(nullptr);
    // A null text empties the entry and puts the priority back to 2, although 0 was set just
    // before.
    QCOMPARE(entry, CCodeListEntry("", "", 2));
}

// No test here needs an event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestTokenizer)
#include "tst_tokenizer.moc"
