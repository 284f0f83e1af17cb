// The ERP database holds the users' password hashes: the file and its
// companions (-wal, -shm) are for their owner alone.
#pragma once

#include <string>
#include <vector>

namespace erpserver {

struct Tightened {
    std::vector<std::string> files;  // made readable by their owner only
    std::string failure;             // why a file could not be, if one could not
};

// Makes the database at `path` and its companions, those that this process
// owns and that others may read or write, readable and writable by their
// owner only (0600). Files that are missing, or not regular files, are
// left alone.
Tightened MakeDatabasePrivate(const std::string& path);

}  // namespace erpserver
