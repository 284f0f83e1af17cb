/*
 * Turns a command line into one action on the ERP database and an exit code: init creates or
 * migrates the database, user add and user passwd maintain its logins. RunAdminTool builds an
 * AdminTool for a single run, and the tool reads the global options, settles the database path and
 * hands the remaining arguments to the command. Errors travel as exceptions: UsageError for a
 * wrong command line, Failure for a command that cannot be carried out, and both become text and
 * an exit code in RunAdminTool. Arguments are checked before a store is opened, and a password is
 * asked for last. InitDatabase and ReadSecretLine stand outside the class and work without it.
 */
#include "admintool.h"

#include "passwords.h"
#include "privatefiles.h"
#include "records.h"
#include "store.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <istream>
#include <ostream>
#include <set>
#include <stdexcept>

namespace erpserver {

namespace {

// The defaults named in this text are not read by the code, which takes them from a default
// InitOptions; a change there has to be repeated here.
constexpr const char* kUsage = R"(Usage: dorvane-erp [--database PATH] COMMAND [ARGUMENTS]

The admin tool of the ERP server's database.

Commands:
  init [--host H] [--runtime R] [--environment E]
       [--demo [--scale N] [--seed N] [--now TIME]]
        Create the database with its schema, two demo companies and the
        server settings a login must name (defaults: host localhost, runtime
        program erprun, environment demo). An existing database is brought
        to the current schema and its data is left as it is.
        --demo adds a service department's planning data to both companies;
        --scale multiplies its engineers, configurations and orders, --seed
        chooses another variant of it, and --now places it around TIME
        (seconds since 1970, or YYYY-MM-DD) instead of the current time.
  user add NAME --company N [--company N ...]
        Add a user with the right to work in the given companies.
  user passwd NAME
        Change a user's password.
  help, --help
        Show this text.

Passwords are asked twice without echo when standard input is a terminal;
otherwise one line is read from standard input. Only a salted hash of the
password is stored.

The database is PATH, else $DORVANE_ERP_DATABASE, else
$XDG_DATA_HOME/dorvane/erp.sqlite (XDG_DATA_HOME defaults to ~/.local/share).
)";

// Bad use of the tool: exit code 2 with a hint at --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command could not be carried out: exit code 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pairs a company with its board numbers, which InitDatabase saves separately under
// company.number.
struct DemoCompany {
    Company company;
    BoardNumbers numbers;
};

// Written by every init that sets a database up, with or without --demo; that option adds planning
// data on top.
const DemoCompany kDemoCompanies[] = {
    {{100, "Brightwater Technical Services", false, true}, {1, 15}},
    {{200, "Kestrel Installations", false, true}, {1, 30}},
};

bool HasControlCharacter(const std::string& text)
{
    // Reading the bytes as unsigned keeps UTF-8 names valid: as a signed char, 0xC3 would be -61,
    // fall below 0x20 and be refused.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// Checks the form alone: the whole text must be one int. Whether such a company exists is checked
// in user(), once the store is open.
int ParseCompanyNumber(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw UsageError("not a company number: '" + text + "'");
    return value;
}

int ParseNumber(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "12x" leaves ptr at the x and
    // is refused. Empty text and a value too large for int arrive as an error in ec.
    if (ec != std::errc() || ptr != end || value < low || value > high)
        throw UsageError(option + ": not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": '" +
                         text + "'");
    return value;
}

// Seconds since 1970, or a date YYYY-MM-DD (local midnight).
std::int64_t ParseTime(const std::string& text)
{
    // Each text is tried as a date first. "2024-05-01" fills five fields and leaves nothing for
    // rest, hence the count of 5; one more character would make it 6. "1700000000" also fills five
    // fields, but its separators are '0' and not dashes, so it falls through to the number of
    // seconds.
    int year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c", &year, &dash1, &month, &dash2, &day, &rest) == 5 && dash1 == '-' &&
        dash2 == '-' && month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1971 && year <= 2037) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        // A negative value lets mktime find out whether summer time holds on that date; 0 would
        // put midnight an hour off for summer dates in zones that have it.
        tm.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&tm));
    }
    return ParseNumber("--now", text, 0, INT32_MAX);
}

// Serves one call of run(). It keeps references to the caller's streams, so it must not outlive
// them.
class AdminTool {
public:
    AdminTool(std::istream& in, std::ostream& out, SecretPrompt* prompt) : m_in(in), m_out(out), m_prompt(prompt) {}

    int run(const std::vector<std::string>& args)
    {
        std::size_t i = 0;
        std::string database;
        // Takes the options before the command and leaves i on the command's name. With --database
        // x.sqlite init --demo, i stops at 2, and rest becomes just --demo. A repeated --database
        // replaces the earlier one.
        for (; i < args.size() && args[i].starts_with("-"); ++i) {
            if (args[i] == "--help" || args[i] == "-h") {
                m_out << kUsage;
                return 0;
            }
            if (args[i] != "--database")
                throw UsageError("unknown option '" + args[i] + "'");
            if (++i == args.size() || args[i].empty())
                throw UsageError("--database needs a path");
            database = args[i];
        }
        if (i == args.size())
            throw UsageError("no command given");
        const std::string command = args[i++];
        const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
        // Help is looked for in all remaining arguments before any of them is interpreted, so
        // "user add --help" shows the text instead of complaining about a missing name.
        for (const std::string& arg : rest) {
            if (arg == "--help" || arg == "-h") {
                m_out << kUsage;
                return 0;
            }
        }
        if (command == "help") {
            m_out << kUsage;
            return 0;
        }
        // The path is settled after the help cases, so help also works where no database location
        // can be found. The commands below rely on m_path being set.
        m_path = database.empty() ? DefaultDatabasePath() : database;
        if (m_path.empty())
            throw Failure("cannot tell where the ERP database is: set DORVANE_ERP_DATABASE or HOME");
        if (command == "init")
            return init(rest);
        if (command == "user")
            return user(rest);
        throw UsageError("unknown command '" + command + "'");
    }

private:
    int init(const std::vector<std::string>& args)
    {
        InitOptions options;
        // Set before the arguments are read, so that --now replaces it.
        options.demoOptions.now = static_cast<std::int64_t>(std::time(nullptr));
        bool settingsGiven = false;
        bool demoShaped = false;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--demo") {
                options.demo = true;
                continue;
            }
            if (arg == "--scale" || arg == "--seed" || arg == "--now") {
                // Steps on to the value; i then stands on it, and the loop's own increment moves
                // past it.
                if (++i == args.size() || args[i].empty())
                    throw UsageError("init: " + arg + " needs a value");
                if (arg == "--scale")
                    options.demoOptions.scale = ParseNumber(arg, args[i], 1, 1000);
                else if (arg == "--seed")
                    options.demoOptions.seed = static_cast<std::uint64_t>(ParseNumber(arg, args[i], 0, INT32_MAX));
                else
                    options.demoOptions.now = ParseTime(args[i]);
                demoShaped = true;
                continue;
            }
            // The three text settings differ just in their destination, so the option is mapped to
            // the field it fills, and null marks an unknown argument.
            std::string* target = arg == "--host"          ? &options.host
                                  : arg == "--runtime"     ? &options.runtimeProgram
                                  : arg == "--environment" ? &options.environment
                                                           : nullptr;
            if (!target)
                throw UsageError("init: unknown argument '" + arg + "'");
            if (++i == args.size() || args[i].empty())
                throw UsageError("init: " + arg + " needs a value");
            *target = args[i];
            settingsGiven = true;
        }
        // Can be judged only after the loop, because --demo may come after the options that depend
        // on it.
        if (demoShaped && !options.demo)
            throw UsageError("init: --scale, --seed and --now shape the demo data and need --demo");

        const std::filesystem::path path(m_path);
        // Must be asked before the store opens, since CreateIfMissing makes the file. The answer
        // decides later whether a failed init may delete it.
        const bool existed = std::filesystem::exists(path);
        if (existed)
            keepPrivate();

        // An optional, so that the error path below can close the store before it removes the
        // file.
        std::optional<Store> store;
        store.emplace(m_path, Store::OpenMode::CreateIfMissing);
        // A database whose schema stands but which has no server settings
        // is what an interrupted init leaves behind: set it up now, rather
        // than keep a database that refuses every login.
        const bool setUp = store->versionWhenOpened() > 0 && LoadServerSettings(*store).has_value();
        if (store->versionWhenOpened() > 0 && !setUp)
            m_out << "The ERP database in " << m_path << " was not set up completely; setting it up now.\n";
        if (setUp) {
            // Opening the store has already brought the schema up to date; comparing the two
            // versions just selects the message. From version 3 to 5 it reports a migration, from
            // 5 to 5 an existing database.
            if (store->versionWhenOpened() < store->version())
                m_out << "Migrated the ERP database in " << m_path << " from schema version "
                      << store->versionWhenOpened() << " to " << store->version() << ".\n";
            else
                m_out << "The ERP database in " << m_path << " already exists (schema version " << store->version()
                      << ").\n";
            m_out << "Its data was left as it is";
            if (settingsGiven || options.demo)
                m_out << "; the server settings and demo data asked for were not applied";
            m_out << ".\n";
            // Running init again on a finished database counts as success, though the options
            // given are not applied.
            return 0;
        }
        try {
            InitDatabase(*store, options, m_out);
        } catch (...) {
            // Leave no half-made database behind that a second init would keep.
            store.reset();
            // A file that was there before this run is kept even when the setup fails, as it may
            // hold data that init did not write.
            if (!existed)
                std::filesystem::remove(path);
            // Passed on unchanged, so that RunAdminTool reports the original cause.
            throw;
        }
        m_out << "Created the ERP database in " << m_path << " (schema version " << store->version() << ").\n";
        return 0;
    }

    int user(const std::vector<std::string>& args)
    {
        if (args.empty())
            throw UsageError("user: say 'add' or 'passwd'");
        const std::string& action = args[0];
        if (action != "add" && action != "passwd")
            throw UsageError("user: unknown action '" + action + "'");
        // A leading dash is refused so that a forgotten name is noticed: in "user add --company
        // 100" the option would otherwise become the user's name.
        if (args.size() < 2 || args[1].empty() || args[1].starts_with("-"))
            throw UsageError("user " + action + ": a user name is needed");
        const std::string& name = args[1];
        if (HasControlCharacter(name))
            throw UsageError("user " + action + ": a user name must not contain control characters");

        // The set drops repeated companies and sorts them: 200, 100, 200 becomes 100, 200, so each
        // right is granted once.
        std::set<int> companies;
        for (std::size_t i = 2; i < args.size(); ++i) {
            if (action != "add" || args[i] != "--company")
                throw UsageError("user " + action + ": unknown argument '" + args[i] + "'");
            if (++i == args.size())
                throw UsageError("user add: --company needs a company number");
            companies.insert(ParseCompanyNumber(args[i]));
        }
        if (action == "add" && companies.empty())
            throw UsageError("user add: give at least one --company");

        // The user and the companies are looked up before the password is read, so nobody types a
        // password twice for a command that is bound to fail.
        Store store = openExisting();
        const auto existing = FindUser(store, name);
        if (action == "add") {
            if (existing)
                throw Failure("user '" + name +
                              "' already exists; to change the password use 'dorvane-erp user passwd " + name + "'");
            for (int company : companies) {
                if (!FindCompany(store, company))
                    throw Failure("company " + std::to_string(company) + " does not exist");
            }
        } else if (!existing) {
            throw Failure("user '" + name + "' does not exist; add it with 'dorvane-erp user add'");
        }

        // The temporary SecretString lives until the end of this statement, which keeps its view
        // valid during the hashing; then its destructor wipes the password. Just the hash stays in
        // a plain string.
        const std::string hash = HashPassword(readNewPassword(name).view());

        if (action == "passwd") {
            SetPasswordHash(store, existing->id, hash);
            m_out << "Changed the password of user '" << name << "'.\n";
            return 0;
        }
        // User and rights are stored in one transaction, so a failing grant does not leave a user
        // with part of the companies.
        store.transaction([&] {
            const int id = AddUser(store, name, hash);
            for (int company : companies)
                GrantCompany(store, id, company);
        });
        m_out << "Added user '" << name << "' with the right to work in ";
        m_out << (companies.size() == 1 ? "company " : "companies ");
        const char* separator = "";
        for (int company : companies) {
            m_out << separator << company;
            separator = ", ";
        }
        m_out << ".\n";
        return 0;
    }

    // An older database may be readable by others: it holds the password
    // hashes, so it is made its owner's alone again.
    void keepPrivate()
    {
        const Tightened tightened = MakeDatabasePrivate(m_path);
        // Throwing here stops init before it opens the database.
        if (!tightened.failure.empty())
            throw Failure(tightened.failure);
        if (!tightened.files.empty())
            m_out << "The ERP database in " << m_path
                  << " could be read by other users; it is now readable by its owner only.\n";
    }

    // The check gives a message that names the remedy; ExistingOnly keeps a mistyped path from
    // producing a new, empty database.
    Store openExisting()
    {
        if (!std::filesystem::exists(m_path))
            throw Failure("there is no ERP database at " + m_path + "; create it with 'dorvane-erp init'");
        return Store(m_path, Store::OpenMode::ExistingOnly);
    }

    // With a prompt the password is asked for twice and compared; without one a single line of
    // m_in is taken as it is. Both ways end at the same check for an empty password.
    com::SecretString readNewPassword(const std::string& name)
    {
        com::SecretString password;
        if (m_prompt) {
            auto first = m_prompt->ask("Password for " + name + ": ");
            if (!first)
                throw Failure("no password given");
            // Moving a SecretString wipes the source, so no second copy stays behind in first.
            password = std::move(*first);
            const auto second = m_prompt->ask("Repeat the password: ");
            // An abandoned second prompt is treated like a mismatch.
            if (!second || !(*second == password))
                throw Failure("the passwords do not match");
        } else {
            auto line = ReadSecretLine(m_in);
            if (!line)
                throw Failure("no password given on standard input");
            password = std::move(*line);
        }
        // Catches a bare Enter, which ReadSecretLine returns as an empty text, unlike the end of
        // input, which gives no value at all.
        if (password.empty())
            throw Failure("an empty password is not allowed");
        return password;
    }

    std::istream& m_in;
    std::ostream& m_out;
    // Null when there is nobody to ask; passwords then come from m_in.
    SecretPrompt* m_prompt;
    // Set by run() before a command starts, and empty until then.
    std::string m_path;
};

}  // namespace

// Collects the line character by character straight into a SecretString, so no ordinary string
// holds the password, and what follows the newline stays unread. No value means that the input had
// already ended; a bare newline gives an empty text, and a last line without a newline still
// counts.
std::optional<com::SecretString> ReadSecretLine(std::istream& in)
{
    com::SecretString line;
    bool any = false;
    for (char c; in.get(c);) {
        any = true;
        if (c == '\n')
            break;
        line.push_back(c);
        c = '\0';
    }
    if (!any)
        return std::nullopt;
    // Drops the carriage return of a CRLF line end, so "abc\r\n" gives "abc". Without this the \r
    // would become part of the password.
    if (!line.empty() && line.view().back() == '\r')
        line.pop_back();
    return line;
}

// Settings, companies and demo data are written in one transaction, because init takes stored
// server settings as the sign of a complete setup. The companies are saved before the planning
// data that is added to them.
void InitDatabase(Store& store, const InitOptions& options, std::ostream& out)
{
    store.transaction([&] {
        SaveServerSettings(store, ServerSettings{options.host, options.runtimeProgram, options.environment});
        for (const DemoCompany& demo : kDemoCompanies) {
            SaveCompany(store, demo.company);
            SaveBoardNumbers(store, demo.company.number, demo.numbers);
        }
        if (options.demo)
            AddDemoPlanningData(store, options.demoOptions, out);
    });
    // Reported after the transaction has returned, so a setup that threw does not announce these
    // settings.
    out << "Server settings: host " << options.host << ", runtime program " << options.runtimeProgram
        << ", environment " << options.environment << ".\n";
    for (const DemoCompany& demo : kDemoCompanies)
        out << "Company " << demo.company.number << ": " << demo.company.name << ".\n";
}

// Answers 0 for success, 2 for a wrong command line and 1 for other failures, including standard
// exceptions from the store or the file system. UsageError must be caught first: it is a
// std::exception too, and the general handler would turn its 2 into a 1.
int RunAdminTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 SecretPrompt* prompt)
{
    try {
        return AdminTool(in, out, prompt).run(args);
    } catch (const UsageError& e) {
        err << "dorvane-erp: " << e.what() << "\nTry 'dorvane-erp --help' for more information.\n";
        return 2;
    } catch (const std::exception& e) {
        err << "dorvane-erp: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace erpserver
