/*
 * Takes group and other permissions off a database file and its companions, returning the changed
 * files and any chmod failure together.
 */
#include "privatefiles.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace erpserver {

Tightened MakeDatabasePrivate(const std::string& path)
{
    Tightened result;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string file = path + suffix;
        struct stat info {};
        // Mode 0644 & 077 leaves 044, so the file goes on to chmod; 0600 leaves 0 and is skipped
        // unlisted.
        if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0 ||
            info.st_uid != ::geteuid())
            continue;
        if (::chmod(file.c_str(), 0600) != 0) {
            // Files changed before the failure stay listed, so both fields can be filled.
            result.failure = "cannot make " + file + " private: " + std::strerror(errno);
            break;
        }
        result.files.push_back(file);
    }
    return result;
}

}  // namespace erpserver
