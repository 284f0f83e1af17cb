// The numbered steps that bring an ERP database from one schema version to
// the next. Step n takes a database at version n - 1 to version n.
#pragma once

#include <functional>
#include <vector>

namespace erpserver {

class Store;

struct Migration {
    int version;
    const char* description;
    std::function<void(Store&)> apply;
};

const std::vector<Migration>& Migrations();

}  // namespace erpserver
