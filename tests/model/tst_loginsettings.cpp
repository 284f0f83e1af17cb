// The login settings file, read and written.
#include "model/loginsettings.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sstream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// QVERIFY and QCOMPARE return only from this helper: a failure is recorded, but the calling test
// goes on. The file is closed when the function ends, so the content is on disk before the code
// under test opens it.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// A file that can't be opened looks the same as an empty one. The callers compare with non-empty
// content, so a missing file still fails their checks.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Start values that differ from those in the test files, so a field the reader left alone can be
// told from one it set.
CLoginInfo Filled()
{
    CLoginInfo info("oldhost", "oldrun", "OLDSET", "Old description", 99);
    info.SetUserName("olduser");
    info.SetPassword("oldpw");
    info.SetEnvironment("oldvre");
    return info;
}

// The expected file, byte for byte, including the blank after "# user". It serves both as the
// writer's expected output and as reader input, so a change of format has to be made here as well.
const QByteArray kWritten = "# host\n"
                            "host = erp1\n"
                            "\n"
                            "# vrunner\n"
                            "vrunner = run.exe\n"
                            "\n"
                            "# user \n"
                            "user = PLAN1\n"
                            "# Company\n"
                            "company = 400\n"
                            "# Username\n"
                            "username = jdoe\n"
                            "# VRE\n"
                            "vre = prod\n";

// The settings behind kWritten. Description and password are filled too, although the file has no
// line for them, so that a leak into it would show.
CLoginInfo Written()
{
    CLoginInfo info("erp1", "run.exe", "PLAN1", "Planning one", 400);
    info.SetUserName("jdoe");
    info.SetPassword("s3cret-pw");
    info.SetEnvironment("prod");
    return info;
}

}  // namespace

// Tests the login settings reader, its line splitter and the writer on real files in temporary
// folders. Reader and writer take a file name in bytes and return 1 for success and 0 for failure.
// Filled and Written supply the settings before a read and for a write, and kWritten ties the two
// directions together.
class TestLoginSettings : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readMissingOrNull();
    void readLine_data();
    void readLine();
    void writeExactLinesWithoutPassword();
    void writeThenReadBack();
    void failedWriteKeepsOldFile();
    void bareNameIsInCurrentDirectory();
};

void TestLoginSettings::read_data()
{
    // Expected fields: host, runtime, setting code, company, username, environment.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    const QStringList old{"oldhost", "oldrun", "OLDSET", "99", "olduser", "oldvre"};
    QTest::newRow("written file") << kWritten << QStringList{"erp1", "run.exe", "PLAN1", "400", "jdoe", "prod"};
    QTest::newRow("key case ignored, no blanks")
        << QByteArray("HOST=alpha\n") << QStringList{"alpha", "oldrun", "OLDSET", "99", "olduser", "oldvre"};
    QTest::newRow("value ends at blank") << QByteArray("host = alpha beta\n")
                                         << QStringList{"alpha", "oldrun", "OLDSET", "99", "olduser", "oldvre"};
    // A known key without a value still counts as set: the text becomes empty and the company 0,
    // instead of the old values staying.
    QTest::newRow("key without value") << QByteArray("user\ncompany =\n")
                                       << QStringList{"oldhost", "oldrun", "", "0", "olduser", "oldvre"};
    QTest::newRow("company letter") << QByteArray("company = x\n")
                                    << QStringList{"oldhost", "oldrun", "OLDSET", "0", "olduser", "oldvre"};
    QTest::newRow("company leading digits")
        << QByteArray("company = 12ab\n") << QStringList{"oldhost", "oldrun", "OLDSET", "12", "olduser", "oldvre"};
    // Keys are compared whole, so "hosts" doesn't match "host". A password line changes nothing,
    // which read() checks separately because the password is not among the expected fields.
    QTest::newRow("unknown keys and password ignored") << QByteArray("password = x\nhosts = y\nfoo\n") << old;
    QTest::newRow("later line wins") << QByteArray("vre = a\nvre = b\n")
                                     << QStringList{"oldhost", "oldrun", "OLDSET", "99", "olduser", "b"};
    QTest::newRow("last line without line end")
        << QByteArray("username = u1\nvrunner = r1") << QStringList{"oldhost", "r1", "OLDSET", "99", "u1", "oldvre"};
    QTest::newRow("CR before LF stripped")
        << QByteArray("host = h1\r\nvre = v1\r\n") << QStringList{"h1", "oldrun", "OLDSET", "99", "olduser", "v1"};
    QTest::newRow("CRLF file that lost its last LF")
        << QByteArray("host = h1\r\nvre = v1\r") << QStringList{"h1", "oldrun", "OLDSET", "99", "olduser", "v1"};
    // Carriage returns at the end of a line are stripped however many there are. One inside a
    // value ends it as a blank does, so "PLN\r x" gives "PLN". The last line has nothing left
    // after the stripping and sets an empty environment.
    QTest::newRow("doubled CR before LF, and a value's own CR")
        << QByteArray("host = localhost\r\r\nuser = PLN\r x\r\r\nvre = \r\r\n")
        << QStringList{"localhost", "oldrun", "PLN", "99", "olduser", ""};
    QTest::newRow("comments, blank and separator-only lines")
        << QByteArray("#host = no\n   \n = = \n\n# vre = no\n") << old;
    QTest::newRow("comment mark must lead the key")
        << QByteArray("host#x = h2\n") << QStringList{"oldhost", "oldrun", "OLDSET", "99", "olduser", "oldvre"};
    // A value of 10000 characters must arrive complete, and the line after it must still be
    // recognised, so lines can't be read in pieces of a fixed size.
    QTest::newRow("long line read whole") << (QByteArray("username = ") + QByteArray(10000, 'u') + "\nvre = v\n")
                                          << QStringList{"oldhost", "oldrun", "OLDSET", "99", QString(10000, 'u'), "v"};
    QTest::newRow("empty file") << QByteArray() << old;
}

void TestLoginSettings::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("dorvane.ini");
    WriteFile(path, content);

    CLoginInfo info = Filled();
    // The reader updates the object it is given, so fields without a line in the file keep what
    // Filled put there.
    QCOMPARE(IniReadLoginSettings(QFile::encodeName(path).constData(), &info), 1);
    std::string code;
    info.GetSettingCode(code);
    const QStringList got{QString::fromStdString(info.GetHost()),
                          QString::fromStdString(info.GetRuntime()),
                          QString::fromStdString(code),
                          QString::number(info.GetCompany()),
                          QString::fromStdString(info.GetUserName()),
                          QString::fromStdString(info.GetEnvironment())};
    QCOMPARE(got, expected);
    // Never touched by the file.
    std::string description;
    info.GetSettingDescription(description);
    QCOMPARE(description, std::string("Old description"));
    QCOMPARE(info.GetPassword(), std::string("oldpw"));
}

void TestLoginSettings::readMissingOrNull()
{
    QTemporaryDir dir;
    CLoginInfo info = Filled();
    QCOMPARE(IniReadLoginSettings(QFile::encodeName(dir.filePath("missing.ini")).constData(), &info), 0);
    QCOMPARE(IniReadLoginSettings(nullptr, &info), 0);
    // Neither failed call may have altered any field that the comparison of CLoginInfo covers.
    QCOMPARE(info, Filled());
    const QString path = dir.filePath("dorvane.ini");
    WriteFile(path, kWritten);
    QCOMPARE(IniReadLoginSettings(QFile::encodeName(path).constData(), nullptr), 0);
}

void TestLoginSettings::readLine_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("plain") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("last line without LF") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("empty lines kept") << QByteArray("\n\na\n") << QStringList{"", "", "a"};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("CRLF, last line without LF") << QByteArray("a\r\nb\r") << QStringList{"a", "b"};
    QTest::newRow("doubled CR") << QByteArray("a\r\r\nb\r\r") << QStringList{"a", "b"};
    // Only carriage returns at the end of a line belong to the line end. Here the splitter keeps
    // the one in the middle; it is the reader that later ends a value there.
    QTest::newRow("lone CR inside is content") << QByteArray("a\rb\n") << QStringList{"a\rb"};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void TestLoginSettings::readLine()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    std::istringstream in(content.toStdString());
    std::string line = "stale";
    QStringList got;
    // A last line without a line feed must still return true, while the end of the stream after a
    // final line feed must not produce an extra empty line. The "stale" text must not show up in
    // the result.
    while (IniReadLine(in, line))
        got << QString::fromStdString(line);
    QCOMPARE(got, lines);
}

void TestLoginSettings::writeExactLinesWithoutPassword()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dorvane.ini");
    WriteFile(path, QByteArray(5000, 'x'));  // truncated, not appended to
    QCOMPARE(IniWriteLoginSettings(QFile::encodeName(path).constData(), Written()), 1);
    const QByteArray content = ReadFile(path);
    QCOMPARE(content, kWritten);
    QCOMPARE(content.count('\n'), 14);
    QVERIFY(!content.contains("s3cret"));
    QVERIFY(!content.contains("Planning one"));
    // Nothing else is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dorvane.ini"});
}

void TestLoginSettings::writeThenReadBack()
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("dorvane.ini"));
    // Covers values that a round trip could damage: backslashes, a negative company and, below, a
    // user name with UTF-8 bytes beyond ASCII.
    CLoginInfo written("h-1", "C:\\vesk\\run", "S", "desc", -3);
    written.SetUserName("j\xc3\xbcrgen");
    // Written as a key without a value. Reading it must replace "oldvre" with an empty string and
    // not skip the line.
    written.SetEnvironment("");
    QCOMPARE(IniWriteLoginSettings(path.constData(), written), 1);

    CLoginInfo read = Filled();
    QCOMPARE(IniReadLoginSettings(path.constData(), &read), 1);
    QCOMPARE(read.GetHost(), written.GetHost());
    QCOMPARE(read.GetRuntime(), written.GetRuntime());
    std::string a, b;
    read.GetSettingCode(a);
    written.GetSettingCode(b);
    QCOMPARE(a, b);
    QCOMPARE(read.GetCompany(), -3);
    QCOMPARE(read.GetUserName(), written.GetUserName());
    QCOMPARE(read.GetEnvironment(), std::string());
    QCOMPARE(read.GetPassword(), std::string("oldpw"));
}

void TestLoginSettings::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dorvane.ini");
    const QByteArray name = QFile::encodeName(path);
    WriteFile(path, "host = old\n");

    // A write that runs out of room half-way (file size limit: EFBIG).
    struct rlimit oldLimit {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with EFBIG, so this must come before the limit is lowered.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = oldLimit;
    // 20 bytes hold the old 11-byte file but not the new content. Only the soft limit is lowered,
    // so an ordinary user can raise it again afterwards.
    small.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int tooBig = IniWriteLoginSettings(name.constData(), Written());
    // Limit and handler are put back before any check, since a failing check returns at once and
    // would leave the whole process, its log output included, under the limit.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(tooBig, 0);
    QCOMPARE(ReadFile(path), QByteArray("host = old\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"dorvane.ini"});

    // A folder that cannot be written to (permissions do not stop root).
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        const int readOnly = IniWriteLoginSettings(name.constData(), Written());
        // Write permission has to return before the checks, or the temporary folder's contents
        // could not be removed when the test ends.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readOnly, 0);
        QCOMPARE(ReadFile(path), QByteArray("host = old\n"));
    }
}

void TestLoginSettings::bareNameIsInCurrentDirectory()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // The current directory belongs to the whole process. The results are therefore collected
    // first and compared after the return to the old directory, which also happens before the
    // temporary folder is deleted.
    QVERIFY(QDir::setCurrent(dir.path()));
    // The name has no folder part, so the writer has to work in the current directory. The check
    // on dir.filePath below proves where the file ended up.
    const int written = IniWriteLoginSettings(kLoginSettingsFileName, Written());
    CLoginInfo info;
    const int read = IniReadLoginSettings(kLoginSettingsFileName, &info);
    // A name whose folder does not exist cannot be written.
    const int missingFolder = IniWriteLoginSettings("no-such-folder/dorvane.ini", Written());
    const int nullName = IniWriteLoginSettings(nullptr, Written());
    QVERIFY(QDir::setCurrent(old));

    QCOMPARE(written, 1);
    QCOMPARE(read, 1);
    QCOMPARE(info.GetHost(), std::string("erp1"));
    QCOMPARE(ReadFile(dir.filePath("dorvane.ini")), kWritten);
    QCOMPARE(missingFolder, 0);
    QCOMPARE(nullName, 0);
}

QTEST_APPLESS_MAIN(TestLoginSettings)
#include "tst_loginsettings.moc"
