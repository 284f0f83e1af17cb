// String table, message boxes and their hook, the wait cursor, the command
// line.
#include "tests/fixtures/dialogscript.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Checks the framework's process-wide services: texts by id, message boxes, wait cursor, command
// line and help. Table-driven tests take their input from the matching _data slot and compare
// results field by field. Boxes are either answered by a DialogScript, which hooks them before
// they show, or really opened and pressed from a timer. Strings, hooks and cursor depth are shared
// by all tests in the process, so init resets the strings before each one, and a test that sets a
// hook or cursor must undo it.
class TestAfxCore : public QObject {
    Q_OBJECT

private slots:
    // Drops texts set by an earlier test, which would otherwise hide the framework's own.
    void init() { AfxResetStrings(); }

    void parseStringTable_data();
    void parseStringTable();
    void loadStringPrefersProgramTextsAndKnowsFrameworkOnes();
    void extractSubString_data();
    void extractSubString();

    void hookRecordsBoxesAndAnswersInOrder();
    void afxMessageBoxUsesApplicationName();
    void realBoxAnswersWithPressedButton_data();
    void realBoxAnswersWithPressedButton();

    void waitCursorNests();

    void commandLine_data();
    void commandLine();

    void helpGoesThroughHook();
};

void TestAfxCore::parseStringTable_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << "128 \"dorvane\"" << true << 128 << "dorvane";
    // The parser sees a backslash and an n here and has to turn them into one line break.
    QTest::newRow("escapes") << "61469 \"\\nDo you want to continue?\"" << true << 61469
                             << "\nDo you want to continue?";
    // The source line reads 1 "a\tb\\c\"d": three escapes, for tab, backslash and quote.
    QTest::newRow("tab backslash quote") << "1 \"a\\tb\\\\c\\\"d\"" << true << 1 << "a\tb\\c\"d";
    QTest::newRow("doubled quote") << "2 \"say \"\"hi\"\"\"" << true << 2 << "say \"hi\"";
    // Lines beginning with // or # and blank lines are skipped; blanks around the entry and a
    // carriage return at its end do no harm.
    QTest::newRow("comments and blanks") << "// head\n\n# note\n  7   \"x\"  \r\n" << true << 7 << "x";
    QTest::newRow("empty text") << "9 \"\"" << true << 9 << "";
    // For the refused sources the id and text columns are mere fillers; only ok and the error are
    // compared.
    QTest::newRow("no quote") << "5 text" << false << 0 << "";
    QTest::newRow("unclosed") << "5 \"text" << false << 0 << "";
    QTest::newRow("trailing junk") << "5 \"a\" b" << false << 0 << "";
    QTest::newRow("unknown escape") << "5 \"\\q\"" << false << 0 << "";
    QTest::newRow("no number") << "\"a\"" << false << 0 << "";
}

void TestAfxCore::parseStringTable()
{
    QFETCH(QString, source);
    QFETCH(bool, ok);
    QFETCH(int, id);
    QFETCH(QString, text);

    // The entry set beforehand shows that a failed parse leaves the caller's table as it was.
    std::map<UINT, std::string> table{{99, "kept"}};
    std::string error;
    QCOMPARE(afx::ParseStringTable(source.toStdString(), table, &error), ok);
    if (ok) {
        // at() throws when the id is missing, so an entry that was not stored cannot pass as an
        // empty text.
        QCOMPARE(QString::fromStdString(table.at(static_cast<UINT>(id))), text);
    } else {
        QVERIFY(error.find("line") != std::string::npos);
        QCOMPARE(table.size(), std::size_t(1));  // a bad table changes nothing
    }
}

void TestAfxCore::loadStringPrefersProgramTextsAndKnowsFrameworkOnes()
{
    // The old content shows that a failed load empties the string instead of leaving it.
    std::string out = "stale";
    QVERIFY(!AfxLoadString(4711, out));
    QVERIFY(out.empty());
    // No program text is set yet, so the framework's own is found. A program text under the same
    // id hides it until the reset.
    QCOMPARE(LoadString(AFX_IDS_IDLEMESSAGE), std::string("Ready"));
    AfxSetString(AFX_IDS_IDLEMESSAGE, "Bereit");
    QCOMPARE(LoadString(AFX_IDS_IDLEMESSAGE), std::string("Bereit"));
    AfxResetStrings();
    QCOMPARE(LoadString(AFX_IDS_IDLEMESSAGE), std::string("Ready"));
}

// The text is cut at line breaks and pieces count from 0. An index outside the pieces gives an
// empty string, which looks just like an empty piece.
void TestAfxCore::extractSubString_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("part");
    QTest::newRow("window title") << 0 << "";
    QTest::newRow("doc name") << 1 << "Plan";
    QTest::newRow("empty filter") << 3 << "";
    QTest::newRow("type id") << 5 << "Dorvane.Document";
    QTest::newRow("last") << 6 << "Plan Document";
    QTest::newRow("past end") << 7 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestAfxCore::extractSubString()
{
    QFETCH(int, index);
    QFETCH(QString, part);
    // Splits into "", "Plan", "Plan", "", "", "Dorvane.Document" and "Plan Document", that is
    // indexes 0 to 6.
    const std::string doc = "\nPlan\nPlan\n\n\nDorvane.Document\nPlan Document";
    QCOMPARE(QString::fromStdString(AfxExtractSubString(doc, index)), part);
}

void TestAfxCore::hookRecordsBoxesAndAnswersInOrder()
{
    {
        // The inner block ends the script's life before the hook is looked at again below.
        fixtures::DialogScript script;
        // Answers are used up in the order queued. The first also names the text it expects; the
        // second gives none.
        script.Box(IDYES, "first").Box(IDOK);
        QCOMPARE(MessageBox(nullptr, "first", "cap", MB_YESNO | MB_ICONQUESTION), IDYES);
        QCOMPARE(MessageBox(nullptr, "second", "cap2", MB_OK | MB_ICONSTOP | MB_TASKMODAL), IDOK);
        // Nothing more is expected: an extra question is answered No.
        QCOMPARE(MessageBox(nullptr, "extra", "cap", MB_YESNO), IDNO);
        // Both queued answers were used, but the extra box keeps the script from counting as done.
        QVERIFY(!script.Done());
        // The unexpected box is recorded too, so three boxes are listed.
        QCOMPARE(script.Boxes().size(), std::size_t(3));
        QCOMPARE(script.Boxes()[1].caption, std::string("cap2"));
        // The type arrives with all its flags, not only the button part.
        QCOMPARE(script.Boxes()[1].type, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
    }
    // The script restores the previous hook on its way out.
    afx::MessageBoxHook previous = afx::SetMessageBoxHook({});
    // Setting a hook returns the one in place; an empty one proves that the script took its own
    // away.
    QVERIFY(!previous);
}

void TestAfxCore::afxMessageBoxUsesApplicationName()
{
    CWinApp app("dorvane");
    AfxSetString(100, "OLE initialization failed.");
    fixtures::DialogScript script;
    script.Box(IDOK, "OLE initialization failed.");
    // The id is looked up in the string table, and the caption comes from the CWinApp alive at
    // that moment.
    QCOMPARE(AfxMessageBox(100, MB_OK), IDOK);
    QVERIFY2(script.Done(), script.Report().c_str());
    QCOMPARE(script.Boxes().front().caption, std::string("dorvane"));
}

void TestAfxCore::realBoxAnswersWithPressedButton_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << uint(MB_OK) << int(QMessageBox::Ok) << IDOK;
    QTest::newRow("yes") << uint(MB_YESNO | MB_ICONQUESTION) << int(QMessageBox::Yes) << IDYES;
    QTest::newRow("no") << uint(MB_YESNO) << int(QMessageBox::No) << IDNO;
    QTest::newRow("cancel") << uint(MB_YESNOCANCEL) << int(QMessageBox::Cancel) << IDCANCEL;
    QTest::newRow("retry") << uint(MB_RETRYCANCEL) << int(QMessageBox::Retry) << IDRETRY;
    // -1 is no button: it makes the test reject the box as Escape does. A box with only OK then
    // still answers IDOK.
    QTest::newRow("escape on ok") << uint(MB_OK) << -1 << IDOK;
}

void TestAfxCore::realBoxAnswersWithPressedButton()
{
    QFETCH(uint, type);
    QFETCH(int, button);
    QFETCH(int, answer);
    bool seen = false;
    // Queued before the box opens, because MessageBox blocks; the box's own event loop runs the
    // timer.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen = true;
        // The bytes C3 BC and C3 9F are UTF-8 for the two letters U+00FC and U+00DF, so the text
        // must be decoded as UTF-8.
        QCOMPARE(box->text(), QString("Gr\u00fc\u00dfe"));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        if (button == -1) {
            box->reject();
        } else {
            box->button(static_cast<QMessageBox::StandardButton>(button))->click();
        }
    });
    // The literal is split before the e because a hex escape takes every hex digit that follows:
    // \x9fe would be one character.
    QCOMPARE(MessageBox(nullptr,
                        "Gr\xc3\xbc\xc3\x9f"
                        "e",
                        "caption", type),
             answer);
    // Shows that the checks inside the timer really ran; without a box they are skipped.
    QVERIFY(seen);
}

void TestAfxCore::waitCursorNests()
{
    QCOMPARE(afx::WaitCursorDepth(), 0);
    {
        CWaitCursor outer;
        AfxBeginWaitCursor();
        // The object and the plain call share one counter: 1 + 1 = 2.
        QCOMPARE(afx::WaitCursorDepth(), 2);
        QVERIFY(QApplication::overrideCursor() != nullptr);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Something changed the pointer meanwhile; Restore brings the wait back.
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
        AfxRestoreWaitCursor();
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Takes the depth from 2 to 1, which must not remove the cursor yet.
        AfxEndWaitCursor();
        QVERIFY(QApplication::overrideCursor() != nullptr);  // the outer one still waits
    }
    // The destructor of outer took away the last level.
    QCOMPARE(afx::WaitCursorDepth(), 0);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    AfxEndWaitCursor();  // unmatched: nothing happens
    QCOMPARE(afx::WaitCursorDepth(), 0);
    AfxRestoreWaitCursor();  // nothing pending: no cursor
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestAfxCore::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("splash");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<bool>("automated");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("file");

    // The enumerators are copied to int because the command column holds int.
    const int fileNew = CCommandLineInfo::FileNew;
    const int fileOpen = CCommandLineInfo::FileOpen;
    const int nothing = CCommandLineInfo::FileNothing;
    // With no arguments the program shows its splash and starts a new document.
    QTest::newRow("none") << QStringList{} << true << false << false << fileNew << "";
    QTest::newRow("slash embedding") << QStringList{"/Embedding"} << false << true << false << nothing << "";
    QTest::newRow("dash any case") << QStringList{"-eMbEdDiNg"} << false << true << false << nothing << "";
    QTest::newRow("automation") << QStringList{"/AUTOMATION"} << false << false << true << nothing << "";
    QTest::newRow("file") << QStringList{"plan.dvp"} << true << false << false << fileOpen << "plan.dvp";
    QTest::newRow("first file only") << QStringList{"a", "b"} << true << false << false << fileOpen << "a";
    QTest::newRow("unknown flags ignored")
        << QStringList{"/p", "-dde", "/x"} << true << false << false << fileNew << "";
    // The file name is still recorded, but no open command follows from it.
    QTest::newRow("embedding wins over file")
        << QStringList{"/Embedding", "a"} << false << true << false << nothing << "a";
}

void TestAfxCore::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, splash);
    QFETCH(bool, embedded);
    QFETCH(bool, automated);
    QFETCH(int, command);
    QFETCH(QString, file);

    CWinApp app("test");
    std::vector<std::string> list;
    for (const QString& a : args) {
        list.push_back(a.toStdString());
    }
    // The arguments go in without a program name, and must be set before ParseCommandLine reads
    // them.
    app.SetCommandLine(list);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    // QCOMPARE wants the same type on both sides, hence the conversions here and below.
    QCOMPARE(bool(info.m_bShowSplash), splash);
    QCOMPARE(bool(info.m_bRunEmbedded), embedded);
    QCOMPARE(bool(info.m_bRunAutomated), automated);
    QCOMPARE(int(info.m_nShellCommand), command);
    QCOMPARE(QString::fromStdString(info.m_strFileName), file);
}

void TestAfxCore::helpGoesThroughHook()
{
    std::vector<afx::HelpRequest> seen;
    // Returning true tells HtmlHelp that the request was handled, which makes it answer TRUE. The
    // former hook is kept to be put back.
    afx::HelpHook old = afx::SetHelpHook([&](const afx::HelpRequest& r) {
        seen.push_back(r);
        return true;
    });
    // No length limit on the path.
    const std::string path = "/usr/share/doc/dorvane/help/" + std::string(300, 'x') + "/index.html";
    QCOMPARE(HtmlHelp(nullptr, path, HH_HELP_CONTEXT, 0), TRUE);
    // Put back before the comparisons: a failed one leaves the function at once, and the hook
    // would go on referring to seen after its end.
    afx::SetHelpHook(std::move(old));
    QCOMPARE(seen.size(), std::size_t(1));
    QCOMPARE(seen.front().path, path);
    QCOMPARE(seen.front().command, HH_HELP_CONTEXT);
    // Without the hook a missing page opens nothing.
    QCOMPARE(HtmlHelp(nullptr, "/nonexistent/dorvane/help", HH_HELP_CONTEXT, 0), FALSE);
}

QTEST_MAIN(TestAfxCore)
#include "tst_afx_core.moc"
