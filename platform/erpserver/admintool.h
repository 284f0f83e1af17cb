// The logic of the `dorvane-erp` admin tool, kept apart from main() so it can
// be run in-process.
#pragma once

#include "platform/com/secret.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace erpserver {

class Store;

// Asks for a secret without showing it (a terminal with echo off).
class SecretPrompt {
public:
    virtual ~SecretPrompt() = default;
    // The line typed, or nothing when input ended.
    virtual std::optional<com::SecretString> ask(const std::string& prompt) = 0;
};

// Reads one line (without its line feed and a carriage return before it)
// straight into a secret, so that no growing buffer leaves copies behind;
// nothing at the end of the input.
std::optional<com::SecretString> ReadSecretLine(std::istream& in);

// What the demo planning data is made from: the same options give the same
// data.
struct DemoOptions {
    std::uint64_t seed = 1;
    // Multiplies engineers, sites, configurations and orders.
    int scale = 1;
    // The reference time, seconds since 1970; the data lies around it.
    std::int64_t now = 0;
};

// What `init` sets up in a new database.
struct InitOptions {
    std::string host = "localhost";
    std::string runtimeProgram = "erprun";
    std::string environment = "demo";
    // Also add the demo planning data (see AddDemoPlanningData).
    bool demo = false;
    DemoOptions demoOptions;
};

// Fills a new, migrated database: server settings and the demo companies
// with their service parameters, then whatever `options` asks for beyond
// that. Runs in one transaction.
void InitDatabase(Store& store, const InitOptions& options, std::ostream& out);

// The demo planning data that `init --demo` adds to a new database.
void AddDemoPlanningData(Store& store, const DemoOptions& options, std::ostream& out);

// Runs the tool with `args` (without the program name). Passwords are asked
// through `prompt` twice when it is given (a terminal), else read as one
// line from `in`. Returns the process exit code: 0 done, 1 failed, 2 bad use.
int RunAdminTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 SecretPrompt* prompt = nullptr);

}  // namespace erpserver
