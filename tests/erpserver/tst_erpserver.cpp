#include "erptestsupport.h"

#include "platform/erpserver/messages.h"
#include "platform/erpserver/passwords.h"
#include "platform/erpserver/records.h"
#include "platform/erpserver/store.h"

#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace com;
using namespace erptest;
using erpserver::Store;

namespace {

// DISPIDs as the gateway calls them.
constexpr DISPID kLogin = 1, kOpen = 2, kLogout = 3;
// The ids count per class: 1 is Login on a session and Attach on a framework, so an id means
// something only together with the object it is sent to.
constexpr DISPID kAttach = 1, kSetCompany = 120, kGetMessage = 58, kGetBoardNumbers = 56;

// The one login the fixture accepts. CreateFixtureDatabase stores host, program and environment as
// server settings and the rest as a user, so a test can spoil a single field and know why it is
// refused.
const LoginData kPlanner{"erp-test-host", "planner", "correct horse battery", "test-env", "erprun-test"};

// The companies of the fixture database and what each shows.
constexpr int kWithNumbers = 100;     // numbers 3 / 30
constexpr int kWithoutNumbers = 200;  // service parameters, board numbers by default
// SetCompany refuses this company and the three below, each with an answer of its own: -3, -4, -2
// and -1 in this order.
constexpr int kNoServiceParams = 300;
constexpr int kBlocked = 400;
constexpr int kNoRight = 500;
constexpr int kUnknown = 999;

// Fills a new database in one transaction, so a failing save leaves no half-built fixture. The
// store closes on return, and later opens of the path are separate connections.
void CreateFixtureDatabase(const std::string& path)
{
    Store store(path, Store::OpenMode::CreateIfMissing);
    store.transaction([&] {
        SaveServerSettings(store, {kPlanner.host, kPlanner.runtimeProgram, kPlanner.environment});
        SaveCompany(store, {kWithNumbers, "Brightwater", false, true});
        SaveBoardNumbers(store, kWithNumbers, {3, 30});
        SaveCompany(store, {kWithoutNumbers, "Kestrel", false, true});
        // Of the two flags the first marks a blocked company and the second one that has service
        // parameters. False, false leads to answer -3 here; true, true leads to -4 for the next
        // company.
        SaveCompany(store, {kNoServiceParams, "Fenwick", false, false});
        SaveCompany(store, {kBlocked, "Ostrander", true, true});
        // The blocked company has numbers that no test expects to see: if a refused SetCompany
        // switched all the same, 5 / 45 would show up instead of 3 / 30.
        SaveBoardNumbers(store, kBlocked, {5, 45});
        SaveCompany(store, {kNoRight, "Larkspur", false, true});
        const int id = AddUser(store, kPlanner.user, erpserver::HashPassword(kPlanner.password));
        // kNoRight is left out: the company exists but the planner has no grant for it, which is
        // what separates answer -2 from the -1 of an unknown company.
        for (int c : {kWithNumbers, kWithoutNumbers, kNoServiceParams, kBlocked})
            GrantCompany(store, id, c);
    });
}

// Returns first day and snap, in that order. The server writes them into two holder objects, and a
// new holder reads 0, so a pair of zeros means that nothing was written.
std::pair<int, int> BoardNumbers(const Ptr<IDispatch>& framework)
{
    auto a = Create(erpserver::kNumberHolderClass);
    auto b = Create(erpserver::kNumberHolderClass);
    CallI4(framework, kGetBoardNumbers, {Variant::Dispatch(a), Variant::Dispatch(b)});
    return {HolderValue(a), HolderValue(b)};
}

}  // namespace

class TestErpServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void classesAndHolders();
    void login_data();
    void login();
    void unknownUserTakesAsLongAsWrongPassword();
    void loginWithoutUsableDatabase_data();
    void loginWithoutUsableDatabase();
    void sessionAndAttachStates();
    void methodsRefusedBeforeAttach_data();
    void methodsRefusedBeforeAttach();
    void setCompany_data();
    void setCompany();
    void setCompanyAnswersZeroOnDatabaseError();
    void boardNumbersWithoutCompany();
    void message_data();
    void message();
    void everyBuiltInMessageIsServed();
    void argumentChecks_data();
    void argumentChecks();

    void olderDatabaseIsMigrated();
    void newerDatabaseIsRefused();
    void transactionRollsBack();
    void storeFailuresAreNamed();
    void savesTheStoreCannotTakeAreRefusedWithTheReason_data();
    void savesTheStoreCannotTakeAreRefusedWithTheReason();
    void loginToAnUnwritableDatabaseIsRefusedWithTheReason();
    void loginMakesAnOpenDatabasePrivate();
    void defaultDatabasePath_data();
    void defaultDatabasePath();

private:
    QTemporaryDir m_dir;
    std::string m_path;
    // Set from initTestCase to cleanupTestCase. Tests with a database of their own put a second
    // guard over it for their scope, and later logins rely on the fixture path being back
    // afterwards.
    std::unique_ptr<EnvironmentGuard> m_database;
    Ptr<IDispatch> m_session;  // logged in and open for the whole run
};

// The order matters: the database has to exist and the variable has to name it before OpenSession
// logs in, and the classes have to be registered before a session can be created.
void TestErpServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("erp.sqlite").toStdString();
    CreateFixtureDatabase(m_path);
    m_database = std::make_unique<EnvironmentGuard>("DORVANE_ERP_DATABASE", m_path);
    CoInitialize(nullptr);
    erpserver::RegisterClasses();
    m_session = OpenSession(kPlanner);
    QVERIFY(m_session);
}

// Undoes the setup in reverse: the shared session is released while its class is still registered
// and COM is still initialized.
void TestErpServer::cleanupTestCase()
{
    m_session = nullptr;
    erpserver::UnregisterClasses();
    CoUninitialize();
    m_database.reset();
}

void TestErpServer::classesAndHolders()
{
    for (const char* clsid : {erpserver::kSessionClass, erpserver::kFrameworkClass, erpserver::kTextHolderClass,
                              erpserver::kNumberHolderClass, erpserver::kAuxHolderClass})
        QVERIFY2(Create(clsid), clsid);

    // A new number holder reads 0 and a new text holder reads as empty. Other tests depend on this
    // when they check that a refused call wrote nothing.
    auto number = Create(erpserver::kNumberHolderClass);
    QCOMPARE(HolderValue(number), 0);
    // DISPID 1 sets the value of either kind of holder; HolderValue and HolderText read it back.
    QVERIFY(CallBool(number, 1, {Variant::I4(-7)}));
    QCOMPARE(HolderValue(number), -7);

    for (const char* clsid : {erpserver::kTextHolderClass, erpserver::kAuxHolderClass}) {
        auto text = Create(clsid);
        QCOMPARE(HolderText(text), std::string());
        // A letter outside ASCII and a control character must both survive the way through the
        // BSTR. The hex escape ends before the t, which is no hex digit; a following word that
        // began with a to f would be swallowed by it.
        QVERIFY(CallBool(text, 1, {Variant::BStr("Wärme\x01two")}));
        QCOMPARE(HolderText(text), std::string("Wärme\x01two"));
    }
}

void TestErpServer::login_data()
{
    // The number is an index into the fields array in login(): 0 host, 1 user, 2 password, 3
    // environment, 4 runtime program, 5 command line.
    QTest::addColumn<int>("field");  // which field differs: -1 none
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << -1 << "" << true;
    // This is the beginning of the right password, so a comparison that stopped early would be
    // noticed.
    QTest::newRow("wrong password") << 2 << "correct horse" << false;
    QTest::newRow("empty password") << 2 << "" << false;
    QTest::newRow("unknown user") << 1 << "intruder" << false;
    QTest::newRow("user name differs in case") << 1 << "Planner" << false;
    QTest::newRow("wrong host") << 0 << "other-host" << false;
    QTest::newRow("wrong environment") << 3 << "prod" << false;
    QTest::newRow("wrong runtime program") << 4 << "erprun" << false;
    // kPlanner leaves the sixth field at its default, which the accepted row sends; this row
    // replaces it.
    QTest::newRow("wrong command line") << 5 << "-set VAPI_SERVER=1 -nodebug" << false;
}

// Takes the accepted login, changes at most one field, and expects the same outcome from Login,
// Open and Attach: a refused login must block the two steps after it as well.
void TestErpServer::login()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    LoginData d = kPlanner;
    // Pointers into the copy d, so that kPlanner stays as it is for the other rows. The order has
    // to match the field numbers in login_data.
    std::string* fields[] = {&d.host, &d.user, &d.password, &d.environment, &d.runtimeProgram, &d.commandLine};
    if (field >= 0)
        *fields[field] = value.toStdString();

    auto session = Create(erpserver::kSessionClass);
    QCOMPARE(CallBool(session, kLogin, LoginArgs(d)), accepted);
    QCOMPARE(CallBool(session, kOpen), accepted);
    auto framework = Create(erpserver::kFrameworkClass);
    QCOMPARE(CallBool(framework, kAttach, {Variant::Dispatch(session)}), accepted);
}

void TestErpServer::unknownUserTakesAsLongAsWrongPassword()
{
    // A refusal must not tell whether the user exists: an unknown user and a
    // wrong password each cost one password verification (the one thing in
    // a login that takes time), and so does an accepted login.
    LoginData wrongPassword = kPlanner;
    wrongPassword.password = "not it";
    LoginData unknownUser = kPlanner;
    unknownUser.user = "nobody";
    // The list type is written out because the pointers differ in constness, and a plain braced
    // list could not deduce one type from them.
    for (const LoginData* login : std::initializer_list<const LoginData*>{&unknownUser, &wrongPassword, &kPlanner}) {
        auto session = Create(erpserver::kSessionClass);
        const long before = erpserver::PasswordVerifications();
        // Only the third entry points to kPlanner itself, so it is the only login expected to
        // succeed.
        QCOMPARE(CallBool(session, kLogin, LoginArgs(*login)), login == &kPlanner);
        // PasswordVerifications is a running count, so the test compares it around a single call
        // instead of expecting a fixed number.
        QCOMPARE(erpserver::PasswordVerifications(), before + 1);
    }
}

void TestErpServer::loginWithoutUsableDatabase_data()
{
    QTest::addColumn<bool>("newer");
    QTest::newRow("no database file") << false;
    QTest::newRow("schema newer than the program") << true;
}

void TestErpServer::loginWithoutUsableDatabase()
{
    QFETCH(bool, newer);
    QTemporaryDir dir;
    const std::string path = dir.filePath("erp.sqlite").toStdString();
    if (newer) {
        CreateFixtureDatabase(path);
        Store(path, Store::OpenMode::ExistingOnly)
            .exec("PRAGMA user_version = " + std::to_string(Store::LatestVersion() + 1));
    }
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path);
    auto session = Create(erpserver::kSessionClass);
    // A failed call that says what is wrong with the file.
    try {
        com::Call(session.get(), kLogin, LoginArgs(kPlanner), com::VT_BOOL);
        QFAIL("the login must fail");
    } catch (const com::ComError& e) {
        QCOMPARE(e.hr(), com::E_ACCESSDENIED);
        QVERIFY2(QString::fromStdString(e.description()).contains(newer ? "newer" : "no ERP database"),
                 e.description().c_str());
    }
    QCOMPARE(CallBool(session, kOpen), false);
    QVERIFY(!QFileInfo::exists(QString::fromStdString(path)) || newer);
}

// Leads one session and one framework through their states in sequence: not logged in, logged in,
// open, attached, logged out, logged in again, refused. Each check builds on the state left by the
// ones before it, so the steps cannot be reordered.
void TestErpServer::sessionAndAttachStates()
{
    auto session = Create(erpserver::kSessionClass);
    auto framework = Create(erpserver::kFrameworkClass);
    const Args attachSession{Variant::Dispatch(session)};

    // Before any login Open, Logout and Attach answer false; they do not fail as calls.
    QCOMPARE(CallBool(session, kOpen), false);
    QCOMPARE(CallBool(session, kLogout), false);
    QCOMPARE(CallBool(framework, kAttach, attachSession), false);

    QVERIFY(CallBool(session, kLogin, LoginArgs(kPlanner)));
    QCOMPARE(CallBool(framework, kAttach, attachSession), false);  // logged in, not open
    QVERIFY(CallBool(session, kOpen));

    // Only our own session objects attach.
    QCOMPARE(CallBool(framework, kAttach, {Variant::Dispatch(nullptr)}), false);
    QCOMPARE(CallBool(framework, kAttach, {Variant::Dispatch(Create(erpserver::kTextHolderClass))}), false);
    QVERIFY(CallBool(framework, kAttach, attachSession));
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(kWithNumbers)}), 1);

    // After logout the framework refuses, and a new login of the same session
    // needs a new attach, which starts without a company.
    QVERIFY(CallBool(session, kLogout));
    QCOMPARE(ResultOf(framework, kSetCompany, {Variant::I4(kWithNumbers)}), E_ACCESSDENIED);
    QVERIFY(CallBool(session, kLogin, LoginArgs(kPlanner)));
    QVERIFY(CallBool(session, kOpen));
    // The session is open again, but the earlier attach does not come back to life with it.
    QCOMPARE(ResultOf(framework, kSetCompany, {Variant::I4(kWithNumbers)}), E_ACCESSDENIED);
    QVERIFY(CallBool(framework, kAttach, attachSession));
    // 1 / 15 are the default numbers. Company 100, chosen before the logout, would give 3 / 30, so
    // this shows that the choice was dropped.
    QCOMPARE(BoardNumbers(framework), std::make_pair(1, 15));

    // A refused login ends the login before it.
    QCOMPARE(
        CallBool(session, kLogin,
                 LoginArgs({kPlanner.host, kPlanner.user, "wrong", kPlanner.environment, kPlanner.runtimeProgram})),
        false);
    QCOMPARE(CallBool(session, kOpen), false);
    // Both holders are null, yet the answer is access denied and not E_POINTER: the attach is
    // checked before the holders are looked at.
    QCOMPARE(ResultOf(framework, kGetBoardNumbers, {Variant::Dispatch(nullptr), Variant::Dispatch(nullptr)}),
             E_ACCESSDENIED);
}

void TestErpServer::methodsRefusedBeforeAttach_data()
{
    QTest::addColumn<int>("dispid");
    QTest::newRow("SetCompany") << int(kSetCompany);
    QTest::newRow("GetMessage") << int(kGetMessage);
    QTest::newRow("GetBoardNumbers") << int(kGetBoardNumbers);
}

void TestErpServer::methodsRefusedBeforeAttach()
{
    QFETCH(int, dispid);
    auto text = Create(erpserver::kTextHolderClass);
    auto caption = Create(erpserver::kTextHolderClass);
    auto number = Create(erpserver::kNumberHolderClass);
    // Count and types are right for each method, which leaves the missing attach as the only
    // reason to refuse.
    const std::map<int, Args> validArgs = {
        {kSetCompany, {Variant::I4(kWithNumbers)}},
        {kGetMessage,
         {Variant::BStr("svplnm2737"), Variant::I4(1), Variant::Dispatch(text), Variant::Dispatch(caption)}},
        {kGetBoardNumbers, {Variant::Dispatch(number), Variant::Dispatch(number)}},
    };
    auto framework = Create(erpserver::kFrameworkClass);
    QCOMPARE(ResultOf(framework, dispid, validArgs.at(dispid)), E_ACCESSDENIED);
    // A failed attach leaves it refused as well.
    QCOMPARE(CallBool(framework, kAttach, {Variant::Dispatch(Create(erpserver::kSessionClass))}), false);
    QCOMPARE(ResultOf(framework, dispid, validArgs.at(dispid)), E_ACCESSDENIED);
    // Neither of the two refused calls may have written to a holder.
    QCOMPARE(HolderText(text), std::string());
    QCOMPARE(HolderValue(number), 0);
}

void TestErpServer::setCompany_data()
{
    QTest::addColumn<int>("company");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("firstDay");  // board numbers afterwards
    QTest::addColumn<int>("snap");
    // Each row starts from company 100 (numbers 3 / 30) being current.
    QTest::newRow("accepted, own numbers") << kWithNumbers << 1 << 3 << 30;
    // The new company has no numbers of its own, so the defaults must replace the 3 / 30 of
    // company 100 and not leave them standing.
    QTest::newRow("accepted, default numbers") << kWithoutNumbers << 1 << 1 << 15;
    // From here on the change is refused. The company chosen before stays current, so its 3 / 30
    // must still be there.
    QTest::newRow("unknown") << kUnknown << -1 << 3 << 30;
    QTest::newRow("no right") << kNoRight << -2 << 3 << 30;
    QTest::newRow("no service parameters") << kNoServiceParams << -3 << 3 << 30;
    QTest::newRow("blocked") << kBlocked << -4 << 3 << 30;
}

// Makes company 100 current first, so that a refused change has something to leave intact. Each
// row attaches a new framework to the shared session, so no row sees the company of another.
void TestErpServer::setCompany()
{
    QFETCH(int, company);
    QFETCH(int, answer);
    QFETCH(int, firstDay);
    QFETCH(int, snap);
    auto framework = AttachedFramework(m_session);
    QVERIFY(framework);
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(kWithNumbers)}), 1);
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(company)}), answer);
    QCOMPARE(BoardNumbers(framework), std::make_pair(firstDay, snap));
}

// Breaks its database for good, so it cannot use the shared fixture. The first SetCompany proves
// that the call works before the damage.
void TestErpServer::setCompanyAnswersZeroOnDatabaseError()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("erp.sqlite").toStdString();
    CreateFixtureDatabase(path);
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path);
    auto framework = AttachedFramework(OpenSession(kPlanner));
    QVERIFY(framework);
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(kWithNumbers)}), 1);
    // A second connection renames the table while the session has the file open, so the next
    // company lookup fails inside SQLite.
    Store(path, Store::OpenMode::ExistingOnly).exec("ALTER TABLE companies RENAME TO companies_gone");
    // 0 stands for the database error and differs from the -1 to -4 of setCompany_data, which each
    // give a known reason.
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(kWithoutNumbers)}), 0);
}

void TestErpServer::boardNumbersWithoutCompany()
{
    auto framework = AttachedFramework(m_session);
    QCOMPARE(BoardNumbers(framework), std::make_pair(1, 15));
    auto holder = Create(erpserver::kNumberHolderClass);
    // One usable holder and one null, tried both ways round, so that a check of only one position
    // would fail.
    QCOMPARE(ResultOf(framework, kGetBoardNumbers, {Variant::Dispatch(holder), Variant::Dispatch(nullptr)}), E_POINTER);
    QCOMPARE(ResultOf(framework, kGetBoardNumbers, {Variant::Dispatch(nullptr), Variant::Dispatch(holder)}), E_POINTER);
    QCOMPARE(HolderValue(holder), 0);  // nothing half-written
}

void TestErpServer::message_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("nullCaption");
    QTest::addColumn<int>("hr");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("text");  // "keep": holders untouched
    QTest::addColumn<QString>("caption");
    QTest::newRow("known") << "svplnm2738" << false << int(S_OK) << 1
                           << "You are not authorized to work in this company."
                           << "Company";
    QTest::newRow("unknown") << "svplnm9999" << false << int(S_OK) << 0 << "keep"
                             << "keep";
    QTest::newRow("empty code") << "" << false << int(S_OK) << 0 << "keep"
                                << "keep";
    // Codes are matched with case, so this one counts as unknown and not as an error.
    QTest::newRow("code differs in case") << "SVPLNM2738" << false << int(S_OK) << 0 << "keep"
                                          << "keep";
    // The null caption matters only when there is a message to write. A known code then fails
    // before the text holder is touched, while the unknown code in the next row answers 0 as
    // usual. The 0 in this row is not compared, because the call does not return S_OK.
    QTest::newRow("known, null holder") << "svplnm2738" << true << int(E_POINTER) << 0 << "keep"
                                        << "keep";
    QTest::newRow("unknown, null holder") << "svplnm9999" << true << int(S_OK) << 0 << "keep"
                                          << "keep";
}

// Asks for one message by code and checks the call result, the answer and both holders. It uses
// Invoke directly because one row expects a failed call.
void TestErpServer::message()
{
    QFETCH(QString, code);
    QFETCH(bool, nullCaption);
    QFETCH(int, hr);
    QFETCH(int, answer);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    auto framework = AttachedFramework(m_session);
    auto textHolder = Create(erpserver::kTextHolderClass);
    auto captionHolder = nullCaption ? nullptr : Create(erpserver::kTextHolderClass);
    // Filled beforehand so that a holder left alone can be told from one that was overwritten with
    // an empty text.
    CallBool(textHolder, 1, {Variant::BStr("keep")});
    if (captionHolder)
        CallBool(captionHolder, 1, {Variant::BStr("keep")});

    Variant result;
    const Args args{Variant::BStr(code.toStdString()), Variant::I4(1), Variant::Dispatch(textHolder),
                    Variant::Dispatch(captionHolder)};
    QCOMPARE(framework->Invoke(kGetMessage, args, VT_I4, &result), hr);
    if (hr == S_OK)
        QCOMPARE(result.i4(), answer);
    QCOMPARE(QString::fromStdString(HolderText(textHolder)), text);
    if (captionHolder)
        QCOMPARE(QString::fromStdString(HolderText(captionHolder)), caption);
}

// CreateFixtureDatabase saves no messages, so the built-in ones must be served without any setup.
void TestErpServer::everyBuiltInMessageIsServed()
{
    auto framework = AttachedFramework(m_session);
    auto text = Create(erpserver::kTextHolderClass);
    auto caption = Create(erpserver::kTextHolderClass);
    for (const auto& m : erpserver::BuiltInMessages()) {
        // Text and caption must be the same for kinds 0, 1 and 2.
        for (int kind : {0, 1, 2}) {
            QVERIFY2(CallI4(framework, kGetMessage,
                            {Variant::BStr(m.code), Variant::I4(kind), Variant::Dispatch(text),
                             Variant::Dispatch(caption)}) != 0,
                     m.code);
            // The same two holders serve the whole loop, so each message has to replace the text
            // of the one before.
            QCOMPARE(HolderText(text), std::string(m.text));
            QCOMPARE(HolderText(caption), std::string(m.caption));
        }
    }
}

namespace {

// Names the kind of object a case is sent to; argumentChecks creates the object when the case
// runs.
enum Target { Session, Framework, TextHolder, NumberHolder };

// One call and the HRESULT it must end with.
struct ArgumentCase {
    const char* name;
    Target target;
    DISPID id;
    Args args;
    HRESULT hr;
};

const std::vector<ArgumentCase>& ArgumentCases()
{
    // A string, a number and a null object, so that each argument list reads like a signature.
    // Login takes s n s s s s s n s: eight arguments give a bad count, and nine with a wrong first
    // or second one give a type mismatch. The null d never leads to E_POINTER here, since count
    // and types are checked first.
    const Variant s = Variant::BStr("x"), n = Variant::I4(1), d = Variant::Dispatch(nullptr);
    // Built at the first call and then kept, so the index that argumentChecks_data puts in a row
    // still finds the same case in argumentChecks.
    static const std::vector<ArgumentCase> cases = {
        {"Login, eight arguments", Session, kLogin, {s, n, s, s, s, s, s, n}, DISP_E_BADPARAMCOUNT},
        {"Login, I4 host", Session, kLogin, {n, n, s, s, s, s, s, n, s}, DISP_E_TYPEMISMATCH},
        {"Login, BSTR for the I4 constant", Session, kLogin, {s, s, s, s, s, s, s, n, s}, DISP_E_TYPEMISMATCH},
        {"Open with an argument", Session, kOpen, {n}, DISP_E_BADPARAMCOUNT},
        {"session, unknown dispid", Session, 4, {}, DISP_E_MEMBERNOTFOUND},
        {"Attach, I4", Framework, kAttach, {n}, DISP_E_TYPEMISMATCH},
        {"Attach, no argument", Framework, kAttach, {}, DISP_E_BADPARAMCOUNT},
        {"SetCompany, BSTR", Framework, kSetCompany, {s}, DISP_E_TYPEMISMATCH},
        {"SetCompany, two arguments", Framework, kSetCompany, {n, n}, DISP_E_BADPARAMCOUNT},
        {"GetMessage, three arguments", Framework, kGetMessage, {s, n, d}, DISP_E_BADPARAMCOUNT},
        {"GetMessage, I4 code", Framework, kGetMessage, {n, n, d, d}, DISP_E_TYPEMISMATCH},
        {"GetBoardNumbers, I4 holder", Framework, kGetBoardNumbers, {n, d}, DISP_E_TYPEMISMATCH},
        {"framework, unknown dispid", Framework, 999, {}, DISP_E_MEMBERNOTFOUND},
        {"SetText, no argument", TextHolder, 1, {}, DISP_E_BADPARAMCOUNT},
        {"SetText, I4", TextHolder, 1, {n}, DISP_E_TYPEMISMATCH},
        {"SetValue, BSTR", NumberHolder, 1, {s}, DISP_E_TYPEMISMATCH},
        {"GetValue with an argument", NumberHolder, 3, {n}, DISP_E_BADPARAMCOUNT},
        {"holder, unknown dispid", NumberHolder, 2, {}, DISP_E_MEMBERNOTFOUND},
    };
    return cases;
}

}  // namespace

void TestErpServer::argumentChecks_data()
{
    // Only an index goes into the row, so ArgumentCase needs no registration as a Qt metatype.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < ArgumentCases().size(); ++i)
        QTest::newRow(ArgumentCases()[i].name) << int(i);
}

void TestErpServer::argumentChecks()
{
    QFETCH(int, index);
    const ArgumentCase& c = ArgumentCases()[static_cast<std::size_t>(index)];
    Ptr<IDispatch> target;
    switch (c.target) {
    case Session: target = Create(erpserver::kSessionClass); break;
    case Framework: target = AttachedFramework(m_session); break;  // attached: the checks come first anyway
    case TextHolder: target = Create(erpserver::kTextHolderClass); break;
    case NumberHolder: target = Create(erpserver::kNumberHolderClass); break;
    }
    QVERIFY(target);
    QCOMPARE(ResultOf(target, c.id, c.args), c.hr);
}

void TestErpServer::olderDatabaseIsMigrated()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("erp.sqlite").toStdString();
    {
        // The third argument stops the schema at version 1, which produces an old database. The
        // inner block closes it before it is opened again.
        Store v1(path, Store::OpenMode::CreateIfMissing, 1);
        QCOMPARE(v1.version(), 1);
        SaveCompany(v1, {700, "Old Data Ltd", false, true});
    }
    Store store(path, Store::OpenMode::ExistingOnly);
    // versionWhenOpened keeps the version found in the file, 1, while version() already gives the
    // one after the migration.
    QCOMPARE(store.versionWhenOpened(), 1);
    QCOMPARE(store.version(), Store::LatestVersion());
    // Guards the test itself: if 1 were the latest version, nothing would be migrated and the
    // other checks would prove little.
    QVERIFY(Store::LatestVersion() > 1);
    // The row written under version 1 must survive the migration.
    const auto kept = FindCompany(store, 700);
    QVERIFY(kept);
    QCOMPARE(kept->name, std::string("Old Data Ltd"));
    QVERIFY(FindMessage(store, "svplnm2737"));

    // Opening again finds nothing to do.
    Store again(path, Store::OpenMode::ExistingOnly);
    QCOMPARE(again.versionWhenOpened(), Store::LatestVersion());
}

void TestErpServer::newerDatabaseIsRefused()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("erp.sqlite").toStdString();
    // The file is closed at the end of the statement. 99 has to stay above LatestVersion, and the
    // number is looked for again in the error text below.
    Store(path, Store::OpenMode::CreateIfMissing).exec("PRAGMA user_version = 99");
    try {
        Store store(path, Store::OpenMode::ExistingOnly);
        QFAIL("a newer database must be refused");
    } catch (const erpserver::StoreError& e) {
        const QString what = e.what();
        QVERIFY2(what.contains("version 99") && what.contains("newer"), e.what());
    }
}

void TestErpServer::storeFailuresAreNamed()
{
    // A full disk: SQLite rolls the transaction back itself; the store
    // reports that first error and stays usable.
    QTemporaryDir dir;
    Store store(dir.filePath("full.sqlite").toStdString(), Store::OpenMode::CreateIfMissing);
    store.exec("CREATE TABLE filler (x BLOB)");
    // prepare returns a reference, so the statement stays with the store. The count is read before
    // clear() finishes the statement, which must not stay open during the writes.
    erpserver::Statement& pages = store.prepare("PRAGMA page_count");
    QVERIFY(pages.step());
    const int count = pages.columnInt(0);
    pages.clear();
    // Leaves room for a single further page. With pages of 4096 bytes one blob of 20000 bytes
    // already needs about five, so the inserts cannot fit.
    store.exec("PRAGMA max_page_count = " + std::to_string(count + 1));
    try {
        store.transaction([&] {
            for (int i = 0; i < 20; ++i)
                store.exec("INSERT INTO filler VALUES (zeroblob(20000))");
        });
        QFAIL("the writes must not fit");
    } catch (const erpserver::StoreError& e) {
        QCOMPARE(e.cause(), erpserver::StoreError::Cause::DiskFull);
        QVERIFY2(QByteArray(e.what()).contains("full"), e.what());
        QCOMPARE(e.reason(), std::string("The ERP database cannot be written: the disk is full."));
    }
    // Shows that the lookup still works and that 800 is absent, which gives the find after the
    // next save its meaning. A row this small fits where the blobs did not.
    QVERIFY(!FindCompany(store, 800));
    store.transaction([&] { SaveCompany(store, {800, "Small", false, true}); });
    QVERIFY(FindCompany(store, 800));
}

void TestErpServer::savesTheStoreCannotTakeAreRefusedWithTheReason_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("reason");
    // The sentence names 5 seconds although the test shortens the wait to 50 ms: it is a fixed
    // text, not worked out from the timeout in force.
    QTest::newRow("busy") << true
                          << "The ERP database is busy: other saves kept it locked for more than 5 seconds. "
                             "Nothing was saved.";
    QTest::newRow("read-only") << false << "The ERP database cannot be written (it is read-only). Nothing was saved.";
}

// Has a save refused in one of two ways, by a lock held on another connection or by a connection
// that may not write, and expects the answer 0 with the matching sentence.
void TestErpServer::savesTheStoreCannotTakeAreRefusedWithTheReason()
{
    QFETCH(bool, busy);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::string path = dir.filePath("erp.sqlite").toStdString();
    CreateFixtureDatabase(path);
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path);
    auto session = OpenSession(kPlanner);
    auto framework = AttachedFramework(session);
    QVERIFY(framework);
    QCOMPARE(CallI4(framework, kSetCompany, {Variant::I4(kWithNumbers)}), 1);
    auto* server = dynamic_cast<erpserver::CErpSession*>(session.get());
    QVERIFY(server);

    // Calls member 122 and returns its answer with the text of the last holder, which carries the
    // reason for a refusal. The holders are new for each call.
    auto save = [&] {
        auto times = Create(erpserver::kTextHolderClass);
        auto refusal = Create(erpserver::kTextHolderClass);
        const int answer = CallI4(framework, 122,
                                  {Variant::BStr("ORD1"), Variant::I4(1000), Variant::I4(2000), Variant::BStr(""),
                                   Variant::Dispatch(times), Variant::Dispatch(refusal)});
        return std::make_pair(answer, HolderText(refusal));
    };
    std::pair<int, std::string> refused;
    if (busy) {
        // Another planner's save holds the database past the wait.
        server->store()->exec("PRAGMA busy_timeout = 50");
        Store other(path, Store::OpenMode::ExistingOnly);
        other.transaction([&] {
            // The write comes before save() so that the other connection holds SQLite's write lock
            // by then; a transaction that has written nothing may not have taken it yet.
            SaveCompany(other, {800, "Held", false, true});
            refused = save();
        });
    } else {
        // Stays in force on this connection, so the setting save further down is refused without
        // further preparation.
        server->store()->exec("PRAGMA query_only = 1");
        refused = save();
    }
    QCOMPARE(refused.first, 0);
    QCOMPARE(QString::fromStdString(refused.second), reason);
    // A setting save has no text, and is refused all the same.
    std::vector<Variant> setting(48, Variant::I4(0));
    // These eight positions take strings and the other forty numbers. With a wrong type the call
    // would be turned down for its arguments and never reach the database.
    for (std::size_t i : {0, 1, 6, 7, 8, 9, 12, 13})
        setting[i] = Variant::BStr("S1");
    if (busy) {
        // The first lock ended with its transaction, so it is taken again. The 50 ms wait still
        // applies to the server's connection.
        Store other(path, Store::OpenMode::ExistingOnly);
        other.transaction([&] {
            SaveCompany(other, {801, "Held", false, true});
            QCOMPARE(CallI4(framework, 128, setting), 0);
        });
    } else {
        QCOMPARE(CallI4(framework, 128, setting), 0);
    }
}

void TestErpServer::loginToAnUnwritableDatabaseIsRefusedWithTheReason()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.sqlite");
    CreateFixtureDatabase(path.toStdString());
    // A file format that this SQLite may read but not write (byte 18 of the
    // header is the write version): as unwritable as a read-only file, and
    // for the superuser too.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(18));
        // 3 lies above the write versions 1 and 2 that SQLite knows. The read version in byte 19
        // is left alone, so the file can still be read. The block closes the file before the login
        // opens it.
        QVERIFY(file.putChar(3));
    }
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path.toStdString());
    auto session = Create(erpserver::kSessionClass);
    // Unlike a missing or newer database, which makes Login answer false, this one makes the call
    // itself fail. com::Call is used so that the description can be read from the exception.
    try {
        com::Call(session.get(), kLogin, LoginArgs(kPlanner), com::VT_BOOL);
        QFAIL("the login must fail");
    } catch (const com::ComError& e) {
        QCOMPARE(e.hr(), com::E_ACCESSDENIED);
        QCOMPARE(e.description(), std::string("The ERP database cannot be written (it is read-only)."));
    }
    QVERIFY(!CallBool(session, kOpen));
}

void TestErpServer::loginMakesAnOpenDatabasePrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("erp.sqlite");
    CreateFixtureDatabase(path.toStdString());
    const QStringList files{path, path + "-wal", path + "-shm"};
    const auto modes = [&] {
        QStringList out;
        for (const QString& file : files) {
            struct stat info {};
            out << (::stat(QFile::encodeName(file).constData(), &info) == 0 ? QString::number(info.st_mode & 0777, 8)
                                                                              : QString("none"));
        }
        return out;
    };
    // Standard error of the logins, into a file.
    const auto loginSays = [&] {
        QTemporaryFile log;
        if (!log.open())
            return QString("no log");
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(log.handle(), 2);
        auto session = Create(erpserver::kSessionClass);
        const bool accepted = CallBool(session, kLogin, LoginArgs(kPlanner));
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        log.seek(0);
        return (accepted ? "" : "refused: ") + QString::fromUtf8(log.readAll());
    };
    EnvironmentGuard env("DORVANE_ERP_DATABASE", path.toStdString());
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    {
        // Another connection with a write keeps -wal and -shm, made with the
        // database's open mode.
        Store other(path.toStdString(), Store::OpenMode::ExistingOnly);
        other.exec("CREATE TABLE probe (x)");
        QCOMPARE(modes(), (QStringList{"644", "644", "644"}));
        QCOMPARE(loginSays(), "dorvane ERP server: the ERP database " + path +
                                  " could be read by other users; it is now readable by its owner only.\n");
        QCOMPARE(modes(), (QStringList{"600", "600", "600"}));
        // Once private, nothing more to say.
        QCOMPARE(loginSays(), QString());
    }
}

void TestErpServer::transactionRollsBack()
{
    QTemporaryDir dir;
    Store store(dir.filePath("erp.sqlite").toStdString(), Store::OpenMode::CreateIfMissing);
    // The exception must undo the write and still reach the caller.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, store.transaction([&] {
        SaveCompany(store, {800, "Half Written", false, true});
        throw std::runtime_error("stop");
    }));
    QVERIFY(!FindCompany(store, 800));
    // transaction passes on what the function returns, here the id 800 used for the lookup after
    // it.
    const int n = store.transaction([&] {
        SaveCompany(store, {800, "Written", false, true});
        return 800;
    });
    QVERIFY(FindCompany(store, n));

    // A nested transaction that fails takes back only its own writes.
    store.transaction([&] {
        SaveCompany(store, {801, "Outer", false, true});
        // The inner failure is caught inside the outer function, so the outer transaction ends
        // normally and keeps 801. Let through, it would take back 801 too, as in the first case
        // above.
        try {
            store.transaction([&] {
                SaveCompany(store, {802, "Inner", false, true});
                throw std::runtime_error("stop");
            });
        } catch (const std::runtime_error&) {
        }
    });
    QVERIFY(FindCompany(store, 801));
    QVERIFY(!FindCompany(store, 802));
}

void TestErpServer::defaultDatabasePath_data()
{
    QTest::addColumn<QByteArray>("database");  // empty: unset
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("explicit") << QByteArray("/srv/erp/main.sqlite") << QByteArray("/xdg") << "/srv/erp/main.sqlite";
    QTest::newRow("XDG data home") << QByteArray() << QByteArray("/xdg") << "/xdg/dorvane/erp.sqlite";
    QTest::newRow("XDG default") << QByteArray() << QByteArray() << "/home/tester/.local/share/dorvane/erp.sqlite";
    // A relative XDG_DATA_HOME counts as unset, so the path falls back to the one below HOME.
    QTest::newRow("relative XDG is ignored")
        << QByteArray() << QByteArray("data") << "/home/tester/.local/share/dorvane/erp.sqlite";
}

void TestErpServer::defaultDatabasePath()
{
    QFETCH(QByteArray, database);
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    // Fixes HOME so that the expected paths do not depend on who runs the test.
    EnvironmentGuard home("HOME", "/home/tester");
    // An empty column removes the variable instead of setting it to an empty text. The guards must
    // be kept in db and data: one that was not stored would end before the path is asked for.
    auto set = [](const char* name, const QByteArray& value) {
        return value.isEmpty() ? std::make_unique<EnvironmentGuard>(name, nullptr)
                               : std::make_unique<EnvironmentGuard>(name, value.toStdString());
    };
    const auto db = set("DORVANE_ERP_DATABASE", database);
    const auto data = set("XDG_DATA_HOME", xdg);
    QCOMPARE(QString::fromStdString(erpserver::DefaultDatabasePath()), expected);
}

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestErpServer)
#include "tst_erpserver.moc"
