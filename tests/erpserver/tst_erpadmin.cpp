/*
 * Checks the database administration tool from the command line down to what a client then sees.
 * Most tests run the built program as a child process, then open the resulting SQLite file through
 * Store or log in through the server's COM classes in this process. The prompt test and two of the
 * demo data tests call the library directly instead. initTestCase has to run first: it registers
 * the classes that every login needs and makes the shared database against which the refused
 * commands run, and those must leave it unchanged. The other tests work on database files of their
 * own.
 */
#include "erptestsupport.h"

#include "platform/erpserver/admintool.h"
#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <deque>
#include <sstream>

#include <sys/stat.h>

using namespace erptest;
using erpserver::Statement;
using erpserver::Store;

namespace {

// The exit code stays -1 if the tool did not start, crashed or ran too long, so comparing it with
// any expected code fails.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool with `stdinText` on standard input (not a terminal).
ToolRun RunTool(const QStringList& args, const QByteArray& stdinText = {}, const QProcessEnvironment& env = {})
{
    QProcess process;
    // An empty environment means that the child inherits the one of this process.
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(QStringLiteral(DORVANE_ERP_TOOL), args);
    if (!process.waitForStarted())
        return {};
    process.write(stdinText);
    // Sends end of input once the text is written. Without it a tool that waits for a password
    // would block until the time limit, and the "no input" case could not be tested.
    process.closeWriteChannel();
    // When the limit of 60 seconds is passed, the QProcess destructor ends the child.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList WithDatabase(const QString& path, const QStringList& args)
{
    // The option goes before the command, so the rows of badUse begin right where the command is
    // expected.
    return QStringList{"--database", path} + args;
}

// Answers password prompts from a list.
class ScriptedPrompt : public erpserver::SecretPrompt {
public:
    explicit ScriptedPrompt(std::deque<std::string> answers) : m_answers(std::move(answers)) {}
    std::optional<com::SecretString> ask(const std::string& prompt) override
    {
        // Recorded before looking for an answer, so a question beyond the end of the list is
        // counted too.
        prompts.push_back(prompt);
        if (m_answers.empty())
            return std::nullopt;
        // Copied before pop_front, which destroys the element that front refers to.
        std::string answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    std::vector<std::string> prompts;

private:
    std::deque<std::string> m_answers;
};

bool CanLogIn(const std::string& path, const LoginData& login)
{
    // Tells the server classes in this process which database to open; the guard lasts until the
    // login attempt is over.
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path);
    return bool(OpenSession(login));
}

constexpr std::int64_t kDemoNow = 1749559800;  // 10 June 2025, 12:50 UTC

// A new database with demo data made from `options`.
void MakeDemoDatabase(const std::string& path, const erpserver::DemoOptions& options)
{
    // Makes the file and its schema; InitDatabase then fills it. This is the same work as `init
    // --demo`, but without a child process.
    Store store(path, Store::OpenMode::CreateIfMissing);
    erpserver::InitOptions init;
    init.demo = true;
    init.demoOptions = options;
    // Takes the report that InitDatabase writes; nobody reads it.
    std::ostringstream out;
    erpserver::InitDatabase(store, init, out);
}

// Everything the board reads, as one text.
std::string DemoDigest(const std::string& path)
{
    Store store(path, Store::OpenMode::ExistingOnly);
    std::string digest;
    // Each query folds a whole table into one text, so two databases can be compared as strings
    // without going through rows.
    for (const char* sql : {
             "SELECT group_concat(code || name || foreman || service_area || service_car, ';') FROM employees",
             "SELECT group_concat(code || description || responsible_engineer || location_address, ';')"
             " FROM configurations",
             "SELECT group_concat(number || configuration || status || engineer || planned_start || planned_finish"
             " || blocked || emergency || interrupted || description, ';') FROM orders",
             "SELECT group_concat(order_number || line || status || engineer || planned_start, ';') FROM activities",
             "SELECT group_concat(configuration || activity || activity_number || status || planned_start, ';')"
             " FROM planned_activities",
             "SELECT group_concat(code || name || street || postcode || city, ';') FROM addresses",
         }) {
        // prepare returns a reference, so the statement belongs to the store; clear ends its use
        // before the next query.
        Statement& q = store.prepare(sql);
        if (q.step())
            digest += q.columnText(0) + "\n";
        q.clear();
    }
    return digest;
}

std::int64_t Count(Store& store, const std::string& sql)
{
    Statement& q = store.prepare(sql);
    // A query without a row gives -1, which no count can be, so it never passes for an empty
    // table.
    const std::int64_t n = q.step() ? q.columnInt64(0) : -1;
    q.clear();
    return n;
}

}  // namespace

class TestErpAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void initAddUserAndLogIn();
    void interruptedInitIsCompleted();
    void databaseIsPrivate_data();
    void databaseIsPrivate();
    void initMakesAnOpenDatabasePrivate();
    void userPasswd();
    void databaseFromEnvironment();
    void help();
    void badUse_data();
    void badUse();
    void terminalPromptAsksTwice();
    void demoDataIsReproducible();
    void demoDataCoversTheBoard();
    void demoDataThroughTheTool();

private:
    // Shared by the tests and removed with the test object. File names in it must differ from test
    // to test, or one would find the database of another.
    QTemporaryDir m_dir;
    QString m_shared;  // an initialised database with the user "planner"
};

void TestErpAdmin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // COM must be up before the classes are registered, and they must be registered before a
    // session can be created here. The tool's own runs do not depend on it.
    com::CoInitialize(nullptr);
    erpserver::RegisterClasses();
    m_shared = m_dir.filePath("shared.sqlite");
    QCOMPARE(RunTool(WithDatabase(m_shared, {"init"})).exitCode, 0);
    // The password is the first line of standard input. If any check in here fails, Qt skips all
    // the tests, which could not work without this database.
    QCOMPARE(RunTool(WithDatabase(m_shared, {"user", "add", "planner", "--company", "100"}), "pw\n").exitCode, 0);
}

void TestErpAdmin::cleanupTestCase()
{
    // Undoes initTestCase in reverse order.
    erpserver::UnregisterClasses();
    com::CoUninitialize();
}

void TestErpAdmin::initAddUserAndLogIn()
{
    const QString path = m_dir.filePath("sub/folder/erp.sqlite");  // folders made on the way
    // Has a blank and a special character in it, so a password that is cut at the blank would not
    // log in.
    const QByteArray password = "Tr0ub4dor&3 secret";
    // Host, environment and runtime program repeat what init is given below.
    const LoginData login{"erp.example", "dispatcher", password.toStdString(), "prod", "erprun7"};

    const ToolRun init =
        RunTool(WithDatabase(path, {"init", "--host", "erp.example", "--runtime", "erprun7", "--environment", "prod"}));
    QCOMPARE(init.exitCode, 0);
    QVERIFY2(init.out.contains("Created"), qPrintable(init.out));
    QVERIFY(init.err.isEmpty());

    const ToolRun add = RunTool(
        WithDatabase(path, {"user", "add", "dispatcher", "--company", "100", "--company", "200"}), password + "\n");
    QCOMPARE(add.exitCode, 0);
    QVERIFY2(add.out.contains("dispatcher"), qPrintable(add.out));
    // The password must not be echoed on either channel.
    QVERIFY(!add.out.contains(password) && !add.err.contains(password));

    // Nothing of the password in clear in the database folder.
    for (const QFileInfo& file : QDir(m_dir.filePath("sub/folder")).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        // Checked file by file, so any side file of SQLite in the folder is searched too, and the
        // message names the one that failed.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(password), qPrintable(file.fileName()));
    }

    QVERIFY(CanLogIn(path.toStdString(), login));
    {
        EnvironmentGuard env("DORVANE_ERP_DATABASE", path.toStdString());
        // The block releases the framework before the second init opens the same file.
        auto framework = AttachedFramework(OpenSession(login));
        QVERIFY(framework);
        // Call 120 takes a company number: 200 was given to this user with --company, while 300
        // was not and is answered with -1.
        QCOMPARE(CallI4(framework, 120, {com::Variant::I4(200)}), 1);
        QCOMPARE(CallI4(framework, 120, {com::Variant::I4(300)}), -1);
    }

    // A second init migrates and keeps everything, including server settings.
    const ToolRun again = RunTool(WithDatabase(path, {"init", "--host", "elsewhere"}));
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains("left as it is"), qPrintable(again.out));
    Store store(path.toStdString(), Store::OpenMode::ExistingOnly);
    // Still the first host: the --host of a repeated init is ignored once the database is set up.
    QCOMPARE(LoadServerSettings(store)->host, std::string("erp.example"));
    QVERIFY(FindUser(store, "dispatcher"));
    // Both companies come from init itself, not from adding the user; interruptedInitIsCompleted
    // finds two without any user.
    QCOMPARE(ListCompanies(store).size(), std::size_t(2));
}

void TestErpAdmin::interruptedInitIsCompleted()
{
    // The schema was made, then the init stopped before its data.
    const QString path = m_dir.filePath("interrupted.sqlite");
    {
        // Opening with CreateIfMissing makes the schema but adds no data. The block closes the
        // store before the tool opens the file.
        Store store(path.toStdString(), Store::OpenMode::CreateIfMissing);
    }

    const ToolRun init = RunTool(WithDatabase(path, {"init"}));
    QCOMPARE(init.exitCode, 0);
    QVERIFY2(init.out.contains("not set up completely"), qPrintable(init.out));
    Store store(path.toStdString(), Store::OpenMode::ExistingOnly);
    // Settings and companies are what the first attempt lacked, so both must be there now.
    QVERIFY(LoadServerSettings(store).has_value());
    QCOMPARE(ListCompanies(store).size(), std::size_t(2));
}

void TestErpAdmin::databaseIsPrivate_data()
{
    // Octal masks. 0 takes nothing away, so private modes must be asked for; 0277 takes too much:
    // 0700 would become 0500 and 0600 would become 0400. Only modes that are set explicitly come
    // out the same under all three.
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 0") << 0;
    QTest::newRow("umask 0277") << 0277;
}

void TestErpAdmin::databaseIsPrivate()
{
    QFETCH(int, mask);
    QTemporaryDir dir;
    const QString path = dir.filePath("made/for/it/erp.sqlite");
    // The child inherits the mask, and it also covers the side files that this process makes
    // below. It is put back before the first check, because a failing QCOMPARE leaves the function
    // and would hand the mask on to later tests.
    const mode_t old = ::umask(static_cast<mode_t>(mask));
    const ToolRun init = RunTool(WithDatabase(path, {"init"}));
    {
        // A write leaves the -wal and -shm files while the store is open.
        Store store(path.toStdString(), Store::OpenMode::ExistingOnly);
        store.exec("CREATE TABLE probe (x)");
        ::umask(old);
        QCOMPARE(init.exitCode, 0);
        // The expected value names both owner and user because Qt reports both sets of bits when
        // the file belongs to the current user. The store is still open here, as the -wal and -shm
        // files normally go when the last connection closes.
        for (const char* file : {"made/for/it/erp.sqlite", "made/for/it/erp.sqlite-wal", "made/for/it/erp.sqlite-shm"})
            QCOMPARE(QFileInfo(dir.filePath(file)).permissions(),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    // Every folder made on the way must be private, not just the innermost one.
    for (const char* folder : {"made", "made/for", "made/for/it"}) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(folder)).constData(), &info), 0);
        // 07777 drops the file type but keeps the set-id and sticky bits, so a stray one of those
        // fails as well.
        QCOMPARE(info.st_mode & 07777, mode_t(0700));
    }
}

void TestErpAdmin::initMakesAnOpenDatabasePrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.sqlite");
    QCOMPARE(RunTool(WithDatabase(path, {"init"})).exitCode, 0);
    // Opens the file up to 0644, as if it had been made without care for its mode.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    // A repeated init tightens the mode and reports that it did; the third run below finds nothing
    // to change and stays quiet.
    const ToolRun again = RunTool(WithDatabase(path, {"init"}));
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains("readable by its owner only"), qPrintable(again.out));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
    // Already private: nothing to say.
    QVERIFY(!RunTool(WithDatabase(path, {"init"})).out.contains("owner only"));
}

void TestErpAdmin::userPasswd()
{
    const QString path = m_dir.filePath("passwd.sqlite");
    QCOMPARE(RunTool(WithDatabase(path, {"init"})).exitCode, 0);
    QCOMPARE(RunTool(WithDatabase(path, {"user", "add", "planner", "--company", "200"}), "old one\n").exitCode, 0);
    // The line ends in a carriage return and a line feed. The login below uses "new one" alone, so
    // both must have been stripped.
    const ToolRun change = RunTool(WithDatabase(path, {"user", "passwd", "planner"}), "new one\r\n");
    QCOMPARE(change.exitCode, 0);
    // The values that a plain init sets for host, environment and runtime program.
    LoginData login{"localhost", "planner", "new one", "demo", "erprun"};
    QVERIFY(CanLogIn(path.toStdString(), login));
    login.password = "old one";
    // The old password must stop working: passwd replaces it and does not add a second one.
    QVERIFY(!CanLogIn(path.toStdString(), login));
}

void TestErpAdmin::databaseFromEnvironment()
{
    const QString path = m_dir.filePath("from-env.sqlite");
    // Starts from a copy of the system's environment, because setProcessEnvironment replaces the
    // child's whole environment and not just one variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DORVANE_ERP_DATABASE", path);
    // Run without --database, so the path can only come from the variable.
    QCOMPARE(RunTool({"init"}, {}, env).exitCode, 0);
    QVERIFY(QFileInfo::exists(path));
}

void TestErpAdmin::help()
{
    // Help needs no database and goes to standard output with exit code 0. Asking for it after
    // `user` gives the full text as well.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"help"}, QStringList{"user", "--help"}}) {
        const ToolRun run = RunTool(args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Usage: dorvane-erp") && run.out.contains("user passwd"), qPrintable(run.out));
    }
}

void TestErpAdmin::badUse_data()
{
    // The exit code tells two kinds of refusal apart: 2 when the command line itself is wrong, 1
    // when it is well formed but cannot be carried out, such as an unknown company or an existing
    // user.
    QTest::addColumn<QStringList>("args");  // after --database <shared>
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Most rows supply a usable password, so the refusal must come from the arguments. badUse also
    // looks for these words in the output.
    const QByteArray pw = "some password\n";
    QTest::newRow("no command") << QStringList{} << pw << 2 << "no command given";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << pw << 2 << "unknown command 'frobnicate'";
    QTest::newRow("unknown option") << QStringList{"--verbose", "init"} << pw << 2 << "unknown option '--verbose'";
    QTest::newRow("init, value missing") << QStringList{"init", "--host"} << pw << 2 << "--host needs a value";
    QTest::newRow("init, unknown argument") << QStringList{"init", "--port", "1"} << pw << 2 << "unknown argument";
    QTest::newRow("init, demo shape without --demo") << QStringList{"init", "--scale", "2"} << pw << 2 << "need --demo";
    QTest::newRow("init, scale not a number")
        << QStringList{"init", "--demo", "--scale", "lots"} << pw << 2 << "--scale: not a number";
    // Zero gets the same message as a word, since a scale has to be at least 1.
    QTest::newRow("init, scale zero") << QStringList{"init", "--demo", "--scale", "0"} << pw << 2
                                      << "--scale: not a number";
    QTest::newRow("init, now not a time")
        << QStringList{"init", "--demo", "--now", "yesterday"} << pw << 2 << "--now: not a number";
    QTest::newRow("user, no action") << QStringList{"user"} << pw << 2 << "'add' or 'passwd'";
    QTest::newRow("user add, no name") << QStringList{"user", "add"} << pw << 2 << "a user name is needed";
    QTest::newRow("user add, no company")
        << QStringList{"user", "add", "newbie"} << pw << 2 << "at least one --company";
    QTest::newRow("user add, company not a number")
        << QStringList{"user", "add", "newbie", "--company", "10x"} << pw << 2 << "not a company number: '10x'";
    // 100 exists and 999 does not: one bad company refuses the whole command, and the user must
    // not be left behind with only the first.
    QTest::newRow("user add, unknown company")
        << QStringList{"user", "add", "newbie", "--company", "100", "--company", "999"} << pw << 1
        << "company 999 does not exist";
    // An empty line and no line at all are different cases with messages of their own; the next
    // row covers the second.
    QTest::newRow("user add, empty password")
        << QStringList{"user", "add", "newbie", "--company", "100"} << QByteArray("\n") << 1 << "empty password";
    QTest::newRow("user add, no input") << QStringList{"user", "add", "newbie", "--company", "100"} << QByteArray() << 1
                                        << "no password given";
    // planner was made by initTestCase. The message points to the command that changes an existing
    // user's password.
    QTest::newRow("user add, existing user")
        << QStringList{"user", "add", "planner", "--company", "100"} << pw << 1 << "user passwd planner";
    QTest::newRow("user passwd, unknown user")
        << QStringList{"user", "passwd", "newbie"} << pw << 1 << "does not exist";
}

void TestErpAdmin::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // All rows use the same database, so a command that wrongly succeeds would show in the checks
    // below.
    const ToolRun run = RunTool(WithDatabase(m_shared, args), input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!run.err.contains("some password") && !run.out.contains("some password"));

    // Refused commands change nothing.
    Store store(m_shared.toStdString(), Store::OpenMode::ExistingOnly);
    // No row may create this user, not even those that fail only after the name has been read.
    QVERIFY(!FindUser(store, "newbie"));
    // The rows with a broken init must not have touched the settings either; localhost is what the
    // plain init stored.
    QCOMPARE(LoadServerSettings(store)->host, std::string("localhost"));
}

void TestErpAdmin::terminalPromptAsksTwice()
{
    const std::string path = m_dir.filePath("prompt.sqlite").toStdString();
    // Stays empty, so the passwords can only come from the prompt object that is passed as the
    // last argument.
    std::istringstream noInput;
    std::ostringstream out, err;
    QCOMPARE(erpserver::RunAdminTool({"--database", path, "init"}, noInput, out, err), 0);
    const std::vector<std::string> add{"--database", path, "user", "add", "ana", "--company", "100"};

    ScriptedPrompt mismatch({"first try", "first tyr"});
    // Two different answers refuse the command with exit code 1.
    QCOMPARE(erpserver::RunAdminTool(add, noInput, out, err, &mismatch), 1);
    QVERIFY(err.str().find("do not match") != std::string::npos);
    // Exactly two questions: a mismatch ends the command and does not ask again.
    QCOMPARE(mismatch.prompts.size(), std::size_t(2));

    ScriptedPrompt match({"same words", "same words"});
    // Works only because the mismatch created nothing; an existing user would be refused.
    QCOMPARE(erpserver::RunAdminTool(add, noInput, out, err, &match), 0);
    Store store(path, Store::OpenMode::ExistingOnly);
    const auto user = FindUser(store, "ana");
    QVERIFY(user);
    // The database holds a hash, so the password is checked through VerifyPassword and not
    // compared as text.
    QVERIFY(erpserver::VerifyPassword("same words", user->passwordHash));
    QVERIFY(out.str().find("same words") == std::string::npos);
}

void TestErpAdmin::demoDataIsReproducible()
{
    // Fixes the zone so that any date worked out in local time is the same on every machine.
    fixtures::TimeZoneGuard tz(fixtures::kCentralEurope);
    const std::string a = m_dir.filePath("demo-a.sqlite").toStdString();
    const std::string b = m_dir.filePath("demo-b.sqlite").toStdString();
    const std::string c = m_dir.filePath("demo-c.sqlite").toStdString();
    // a and b get equal options and must match; c differs in the seed alone and must not.
    MakeDemoDatabase(a, {7, 1, kDemoNow});
    MakeDemoDatabase(b, {7, 1, kDemoNow});
    MakeDemoDatabase(c, {8, 1, kDemoNow});
    const std::string digest = DemoDigest(a);
    // Two empty databases would match as well, so the text must first be long enough to hold real
    // data.
    QVERIFY(digest.size() > 100000);
    QVERIFY(digest == DemoDigest(b));
    QVERIFY(digest != DemoDigest(c));
}

void TestErpAdmin::demoDataCoversTheBoard()
{
    fixtures::TimeZoneGuard tz(fixtures::kCentralEurope);
    const std::string path = m_dir.filePath("demo-cover.sqlite").toStdString();
    // Seed 1 and scale 1; the scaled database further down changes only the scale.
    MakeDemoDatabase(path, {1, 1, kDemoNow});
    Store store(path, Store::OpenMode::ExistingOnly);
    const std::string now = std::to_string(kDemoNow);

    // 40 is the number of engineers at scale 1, on which the expected 120 further down is based.
    QCOMPARE(Count(store, "SELECT count(*) FROM employees WHERE company = 100"), 40);
    QVERIFY(Count(store, "SELECT count(*) FROM configurations WHERE company = 100") >= 300);
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE company = 100") >= 300);
    // Every engineer has work and a foreman or leads others; every order
    // has at least one activity.
    QCOMPARE(Count(store, "SELECT count(*) FROM employees e WHERE company = 100 AND NOT EXISTS"
                          " (SELECT 1 FROM orders o WHERE o.company = 100 AND o.engineer = e.code)"),
             0);
    QCOMPARE(Count(store, "SELECT count(*) FROM orders o WHERE NOT EXISTS (SELECT 1 FROM activities a"
                          " WHERE a.company = o.company AND a.order_number = o.number)"),
             0);
    // The message names the status, as the loop would otherwise not tell which one is missing.
    for (int status : {5, 10, 15, 20, 23, 25, 35})
        QVERIFY2(
            Count(store, "SELECT count(*) FROM orders WHERE company = 100 AND status = " + std::to_string(status)) > 0,
            qPrintable(QString::number(status)));
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE company = 100 AND blocked = 1") > 0);
    // Special cases are tied to a status here: an emergency that is still free, and an interrupted
    // order that has been started.
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE company = 100 AND emergency = 1 AND status = 5") > 0);
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE company = 100 AND interrupted = 1 AND status = 15") > 0);
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE status = 15 AND execution_start > 0") > 0);
    // Released and later orders have actuals, planned and free ones none.
    QCOMPARE(Count(store, "SELECT count(*) FROM orders WHERE status IN (20, 23, 25) AND execution_finish = 0"), 0);
    QCOMPARE(Count(store, "SELECT count(*) FROM orders WHERE status IN (5, 10) AND execution_start <> 0"), 0);
    // Planned maintenance over two years around now, in every status.
    for (int status : {5, 10, 15})
        QVERIFY(Count(store, "SELECT count(*) FROM planned_activities WHERE status = " + std::to_string(status)) > 0);
    // A margin of 330 days on either side leaves room for the dates to spread within each year.
    QVERIFY(Count(store, "SELECT min(planned_start) FROM planned_activities") < kDemoNow - 330 * 86400);
    QVERIFY(Count(store, "SELECT max(planned_start) FROM planned_activities") > kDemoNow + 330 * 86400);
    // Finished work lies in the past, free work in the future.
    QCOMPARE(Count(store, "SELECT count(*) FROM orders WHERE status IN (20, 23, 25) AND planned_finish > " + now), 0);
    // The hatch codes of the board are service procedures.
    QCOMPARE(Count(store, "SELECT count(*) FROM activities a WHERE NOT EXISTS (SELECT 1 FROM service_procedures p"
                          " WHERE p.company = a.company AND p.code = a.service_procedure)"),
             0);
    // Company 200 has data of its own.
    QVERIFY(Count(store, "SELECT count(*) FROM orders WHERE company = 200") > 0);

    // --scale multiplies engineers, configurations and orders.
    const std::string scaled = m_dir.filePath("demo-scaled.sqlite").toStdString();
    // Same seed and time as before, so the counts can be compared exactly: 3 times 40 engineers is
    // 120.
    MakeDemoDatabase(scaled, {1, 3, kDemoNow});
    Store big(scaled, Store::OpenMode::ExistingOnly);
    QCOMPARE(Count(big, "SELECT count(*) FROM employees WHERE company = 100"), 120);
    QCOMPARE(Count(big, "SELECT count(*) FROM configurations WHERE company = 100"),
             3 * Count(store, "SELECT count(*) FROM configurations WHERE company = 100"));
    QCOMPARE(Count(big, "SELECT count(*) FROM orders WHERE company = 100"),
             3 * Count(store, "SELECT count(*) FROM orders WHERE company = 100"));
}

void TestErpAdmin::demoDataThroughTheTool()
{
    using com::Variant;
    // Also decides what the mktime calls below return, since they work in local time.
    fixtures::TimeZoneGuard tz(fixtures::kCentralEurope);
    const QString path = m_dir.filePath("demo-tool.sqlite");
    // --now takes a calendar date here, while the other tests pass seconds.
    const ToolRun init = RunTool(WithDatabase(path, {"init", "--demo", "--seed", "3", "--now", "2025-06-10"}));
    QCOMPARE(init.exitCode, 0);
    QVERIFY2(init.out.contains("40 engineers"), qPrintable(init.out));
    QCOMPARE(RunTool(WithDatabase(path, {"user", "add", "planner", "--company", "100"}), "pw\n").exitCode, 0);

    // Set for the rest of the test, because the server objects find their database through it.
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path.toStdString());
    auto framework = AttachedFramework(OpenSession({"localhost", "planner", "pw", "demo", "erprun"}));
    QVERIFY(framework);
    // Chooses the company before any data is read.
    QCOMPARE(CallI4(framework, 120, {Variant::I4(100)}), 1);

    // All engineers by pages, then each engineer's orders in the default
    // selection: last year and this year, every status, blocked ones too.
    std::vector<std::string> engineers;
    std::string restart;
    // `first` is 1 for the first page only; after that, the last code received tells the server
    // where to go on. The loop ends when the holder for "more" reads 0.
    for (int first = 1, more = 1; more != 0; first = 0) {
        // New holders for every page, so a page cannot be mistaken for what an earlier one left.
        auto answer = erptest::Create(erpserver::kTextHolderClass);
        auto moreHolder = erptest::Create(erpserver::kNumberHolderClass);
        CallI4(framework, 98,
               {Variant::I4(first), Variant::BStr(restart), Variant::Dispatch(nullptr), Variant::Dispatch(moreHolder),
                Variant::BStr("ALL"), Variant::BStr("ALL"), Variant::BStr("ALL"), Variant::BStr("ALL"),
                Variant::Dispatch(answer)});
        more = HolderValue(moreHolder);
        const std::string text = HolderText(answer);
        for (std::size_t at = 0; at < text.size();) {
            // The last entry has no 0x01 after it: find gives npos, min cuts that to the text's
            // size, and the next start lies beyond the end. With "E1", 0x02, "Ann", 0x01, "E2",
            // 0x02, "Bob", the entries start at 0 and 7.
            const std::size_t end = std::min(text.find('\x01', at), text.size());
            // The code is what comes before the entry's first 0x02; the fields after it are
            // skipped.
            engineers.push_back(text.substr(at, text.find('\x02', at) - at));
            restart = engineers.back();
            at = end + 1;
        }
    }
    // A page that was repeated or skipped would change the number.
    QCOMPARE(engineers.size(), std::size_t(40));
    // Fields that are not set stay 0, so this is 1 January 2024 at midnight. The -1 for tm_isdst
    // leaves it to mktime to work out whether summer time applies.
    std::tm from{};
    from.tm_year = 2024 - 1900;
    from.tm_mday = 1;
    from.tm_isdst = -1;
    std::tm to{};
    to.tm_year = 2025 - 1900;
    // Months count from 0, so 11 is December: the range ends on 31 December 2025 at 23:00.
    to.tm_mon = 11;
    to.tm_mday = 31;
    to.tm_hour = 23;
    to.tm_isdst = -1;
    int orders = 0;
    for (const std::string& engineer : engineers) {
        auto answer = erptest::Create(erpserver::kTextHolderClass);
        // The call takes 18 arguments in all: these nine, seven status flags, the flag for blocked
        // orders and the holder for the answer.
        com::Args args{Variant::I4(1),
                       Variant::BStr(""),
                       Variant::Dispatch(nullptr),
                       Variant::I4(1),
                       Variant::BStr(engineer),
                       Variant::BStr("ALL"),
                       Variant::BStr("ALL"),
                       Variant::I4(static_cast<int>(std::mktime(&from))),
                       Variant::I4(static_cast<int>(std::mktime(&to)))};
        // One flag for each of the seven order statuses, all switched on.
        for (int i = 0; i < 7; ++i)
            args.push_back(Variant::I4(1));
        args.push_back(Variant::I4(1));
        args.push_back(Variant::Dispatch(answer));
        CallI4(framework, 76, args);
        const std::string text = HolderText(answer);
        // Counts separators and adds one, as none follows the last order. An empty text has to be
        // handled apart, or it would count as one order.
        const int count = text.empty() ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.end(), '\x01'));
        QCOMPARE(count, 20);
        orders += count;
    }
    // 40 engineers with 20 orders each.
    QCOMPARE(orders, 800);
}

// QProcess needs only the QCoreApplication that this main creates.
QTEST_GUILESS_MAIN(TestErpAdmin)
#include "tst_erpadmin.moc"
