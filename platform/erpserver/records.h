// Reading and writing the ERP's own records in the store: server settings,
// companies with their board parameters, users with their company rights,
// and ERP messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace erpserver {

class Store;

// The host, runtime program and environment a login must name.
struct ServerSettings {
    std::string host;
    std::string runtimeProgram;
    std::string environment;
};

struct Company {
    int number = 0;
    std::string name;
    bool blocked = false;
    bool hasServiceParameters = false;
};

// The two numbers the planning board takes from the ERP for a company.
struct BoardNumbers {
    int firstDayOfWeek = 1;  // 1 Monday ... 7 Sunday
    int dragSnapMinutes = 15;
};

// What a company without parameters of its own (or no company) gets.
inline constexpr BoardNumbers kDefaultBoardNumbers{};

struct User {
    int id = 0;
    std::string name;
    std::string passwordHash;
};

// A message text of the ERP, kept by its code.
struct Message {
    std::string code;
    std::string caption;
    std::string text;
};

std::optional<ServerSettings> LoadServerSettings(Store& store);
void SaveServerSettings(Store& store, const ServerSettings& settings);

std::optional<Company> FindCompany(Store& store, int number);
std::vector<Company> ListCompanies(Store& store);
// Adds the company or replaces the one with its number.
void SaveCompany(Store& store, const Company& company);

std::optional<BoardNumbers> FindBoardNumbers(Store& store, int company);
void SaveBoardNumbers(Store& store, int company, const BoardNumbers& numbers);

std::optional<User> FindUser(Store& store, const std::string& name);
// Returns the new user's id; throws StoreError when the name is taken.
int AddUser(Store& store, const std::string& name, const std::string& passwordHash);
void SetPasswordHash(Store& store, int userId, const std::string& passwordHash);
void GrantCompany(Store& store, int userId, int company);
bool HasCompanyRight(Store& store, int userId, int company);

std::optional<Message> FindMessage(Store& store, const std::string& code);
void SaveMessage(Store& store, const Message& message);

}  // namespace erpserver
