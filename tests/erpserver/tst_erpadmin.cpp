#include "erptestsupport.h"

#include "platform/erpserver/admintool.h"
#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QProcess>
#include <QtTest>

#include <deque>
#include <sstream>

using namespace erptest;
using erpserver::Store;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool with `stdinText` on standard input (not a terminal).
ToolRun RunTool(const QStringList& args, const QByteArray& stdinText = {}, const QProcessEnvironment& env = {})
{
    QProcess process;
    if (!env.isEmpty())
        process.setProcessEnvironment(env);
    process.start(QStringLiteral(DORVANE_ERP_TOOL), args);
    if (!process.waitForStarted())
        return {};
    process.write(stdinText);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QStringList WithDatabase(const QString& path, const QStringList& args)
{
    return QStringList{"--database", path} + args;
}

// Answers password prompts from a list.
class ScriptedPrompt : public erpserver::SecretPrompt {
public:
    explicit ScriptedPrompt(std::deque<std::string> answers) : m_answers(std::move(answers)) {}
    std::optional<std::string> ask(const std::string& prompt) override
    {
        prompts.push_back(prompt);
        if (m_answers.empty())
            return std::nullopt;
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
    EnvGuard env("DORVANE_ERP_DATABASE", QByteArray::fromStdString(path));
    return bool(OpenSession(login));
}

}  // namespace

class TestErpAdmin : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void initAddUserAndLogIn();
    void userPasswd();
    void databaseFromEnvironment();
    void help();
    void badUse_data();
    void badUse();
    void terminalPromptAsksTwice();

private:
    QTemporaryDir m_dir;
    QString m_shared;  // an initialised database with the user "planner"
};

void TestErpAdmin::initTestCase()
{
    QVERIFY(m_dir.isValid());
    com::CoInitialize(nullptr);
    erpserver::RegisterClasses();
    m_shared = m_dir.filePath("shared.sqlite");
    QCOMPARE(RunTool(WithDatabase(m_shared, {"init"})).exitCode, 0);
    QCOMPARE(RunTool(WithDatabase(m_shared, {"user", "add", "planner", "--company", "100"}), "pw\n").exitCode, 0);
}

void TestErpAdmin::cleanupTestCase()
{
    erpserver::UnregisterClasses();
    com::CoUninitialize();
}

void TestErpAdmin::initAddUserAndLogIn()
{
    const QString path = m_dir.filePath("sub/folder/erp.sqlite");  // folders made on the way
    const QByteArray password = "Tr0ub4dor&3 secret";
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
    QVERIFY(!add.out.contains(password) && !add.err.contains(password));

    // Nothing of the password in clear in the database folder.
    for (const QFileInfo& file : QDir(m_dir.filePath("sub/folder")).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(password), qPrintable(file.fileName()));
    }

    QVERIFY(CanLogIn(path.toStdString(), login));
    {
        EnvGuard env("DORVANE_ERP_DATABASE", path.toUtf8());
        auto framework = AttachedFramework(OpenSession(login));
        QVERIFY(framework);
        QCOMPARE(CallI4(framework, 120, {com::Variant::I4(200)}), 1);
        QCOMPARE(CallI4(framework, 120, {com::Variant::I4(300)}), -1);
    }

    // A second init migrates and keeps everything, including server settings.
    const ToolRun again = RunTool(WithDatabase(path, {"init", "--host", "elsewhere"}));
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains("left as it is"), qPrintable(again.out));
    Store store(path.toStdString(), Store::OpenMode::ExistingOnly);
    QCOMPARE(LoadServerSettings(store)->host, std::string("erp.example"));
    QVERIFY(FindUser(store, "dispatcher"));
    QCOMPARE(ListCompanies(store).size(), std::size_t(2));
}

void TestErpAdmin::userPasswd()
{
    const QString path = m_dir.filePath("passwd.sqlite");
    QCOMPARE(RunTool(WithDatabase(path, {"init"})).exitCode, 0);
    QCOMPARE(RunTool(WithDatabase(path, {"user", "add", "planner", "--company", "200"}), "old one\n").exitCode, 0);
    const ToolRun change = RunTool(WithDatabase(path, {"user", "passwd", "planner"}), "new one\r\n");
    QCOMPARE(change.exitCode, 0);
    LoginData login{"localhost", "planner", "new one", "demo", "erprun"};
    QVERIFY(CanLogIn(path.toStdString(), login));
    login.password = "old one";
    QVERIFY(!CanLogIn(path.toStdString(), login));
}

void TestErpAdmin::databaseFromEnvironment()
{
    const QString path = m_dir.filePath("from-env.sqlite");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DORVANE_ERP_DATABASE", path);
    QCOMPARE(RunTool({"init"}, {}, env).exitCode, 0);
    QVERIFY(QFileInfo::exists(path));
}

void TestErpAdmin::help()
{
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"help"}, QStringList{"user", "--help"}}) {
        const ToolRun run = RunTool(args);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Usage: dorvane-erp") && run.out.contains("user passwd"), qPrintable(run.out));
    }
}

void TestErpAdmin::badUse_data()
{
    QTest::addColumn<QStringList>("args");  // after --database <shared>
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QByteArray pw = "some password\n";
    QTest::newRow("no command") << QStringList{} << pw << 2 << "no command given";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << pw << 2 << "unknown command 'frobnicate'";
    QTest::newRow("unknown option") << QStringList{"--verbose", "init"} << pw << 2 << "unknown option '--verbose'";
    QTest::newRow("init, value missing") << QStringList{"init", "--host"} << pw << 2 << "--host needs a value";
    QTest::newRow("init, unknown argument") << QStringList{"init", "--port", "1"} << pw << 2 << "unknown argument";
    QTest::newRow("user, no action") << QStringList{"user"} << pw << 2 << "'add' or 'passwd'";
    QTest::newRow("user add, no name") << QStringList{"user", "add"} << pw << 2 << "a user name is needed";
    QTest::newRow("user add, no company")
        << QStringList{"user", "add", "newbie"} << pw << 2 << "at least one --company";
    QTest::newRow("user add, company not a number")
        << QStringList{"user", "add", "newbie", "--company", "10x"} << pw << 2 << "not a company number: '10x'";
    QTest::newRow("user add, unknown company")
        << QStringList{"user", "add", "newbie", "--company", "100", "--company", "999"} << pw << 1
        << "company 999 does not exist";
    QTest::newRow("user add, empty password")
        << QStringList{"user", "add", "newbie", "--company", "100"} << QByteArray("\n") << 1 << "empty password";
    QTest::newRow("user add, no input") << QStringList{"user", "add", "newbie", "--company", "100"} << QByteArray() << 1
                                        << "no password given";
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
    const ToolRun run = RunTool(WithDatabase(m_shared, args), input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!run.err.contains("some password") && !run.out.contains("some password"));

    // Refused commands change nothing.
    Store store(m_shared.toStdString(), Store::OpenMode::ExistingOnly);
    QVERIFY(!FindUser(store, "newbie"));
    QCOMPARE(LoadServerSettings(store)->host, std::string("localhost"));
}

void TestErpAdmin::terminalPromptAsksTwice()
{
    const std::string path = m_dir.filePath("prompt.sqlite").toStdString();
    std::istringstream noInput;
    std::ostringstream out, err;
    QCOMPARE(erpserver::RunAdminTool({"--database", path, "init"}, noInput, out, err), 0);
    const std::vector<std::string> add{"--database", path, "user", "add", "ana", "--company", "100"};

    ScriptedPrompt mismatch({"first try", "first tyr"});
    QCOMPARE(erpserver::RunAdminTool(add, noInput, out, err, &mismatch), 1);
    QVERIFY(err.str().find("do not match") != std::string::npos);
    QCOMPARE(mismatch.prompts.size(), std::size_t(2));

    ScriptedPrompt match({"same words", "same words"});
    QCOMPARE(erpserver::RunAdminTool(add, noInput, out, err, &match), 0);
    Store store(path, Store::OpenMode::ExistingOnly);
    const auto user = FindUser(store, "ana");
    QVERIFY(user);
    QVERIFY(erpserver::VerifyPassword("same words", user->passwordHash));
    QVERIFY(out.str().find("same words") == std::string::npos);
}

QTEST_GUILESS_MAIN(TestErpAdmin)
#include "tst_erpadmin.moc"
