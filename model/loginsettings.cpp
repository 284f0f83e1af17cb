#include "model/loginsettings.h"

#include "model/conversions.h"
#include "model/tokenizer.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string FileText(const CLoginInfo& info)
{
    std::string settingCode;
    info.GetSettingCode(settingCode);
    std::string text;
    text += "# host\n";
    text += "host = " + info.GetHost() + "\n";
    text += "\n";
    text += "# vrunner\n";
    text += "vrunner = " + info.GetRuntime() + "\n";
    text += "\n";
    text += "# user \n";
    // The key "user" carries the setting code; the user name has its own key, "username".
    text += "user = " + settingCode + "\n";
    text += "# Company\n";
    text += "company = " + std::to_string(info.GetCompany()) + "\n";
    text += "# Username\n";
    text += "username = " + info.GetUserName() + "\n";
    text += "# VRE\n";
    text += "vre = " + info.GetEnvironment() + "\n";
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: with 100 left and n = 60, the next round sends
        // the last 40.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool IniReadLine(std::istream& in, std::string& line)
{
    line.clear();
    if (!std::getline(in, line))
        return false;
    // Carriage returns at the end of a line belong to its line end (an
    // editor may have doubled them), also on a last line that lost its
    // line feed.
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

int IniReadLoginSettings(const char* fileName, CLoginInfo* info)
{
    if (!fileName || !info)
        return 0;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return 0;

    std::string line;
    CTokenizer tokenizer;
    tokenizer.SetSeparators(" =");
    while (IniReadLine(in, line)) {
        tokenizer.SetText(line);
        const auto key = tokenizer.NextToken();
        if (!key || key->empty() || (*key)[0] == '#')
            continue;
        // A value never ends in a carriage return: the file could not carry
        // it back, and a host or user name with one matches nothing.
        auto nextValue = [&tokenizer] {
            std::string value = tokenizer.NextToken().value_or(std::string());
            while (!value.empty() && value.back() == '\r')
                value.pop_back();
            return value;
        };
        if (EqualsNoCase(*key, "host"))
            info->SetHost(nextValue());
        else if (EqualsNoCase(*key, "vrunner"))
            info->SetRuntime(nextValue());
        else if (EqualsNoCase(*key, "user"))
            info->SetSettingCode(nextValue());
        else if (EqualsNoCase(*key, "company"))
            info->SetCompany(StrToLong(nextValue()));
        else if (EqualsNoCase(*key, "username"))
            info->SetUserName(nextValue());
        else if (EqualsNoCase(*key, "vre"))
            info->SetEnvironment(nextValue());
    }
    return 1;
}

int IniWriteLoginSettings(const char* fileName, CLoginInfo info)
{
    info.ClearPassword();  // never part of the file; don't keep a copy either
    if (!fileName || !*fileName)
        return 0;

    // Write a temporary file beside the target and rename it over the
    // target, so that a failed write leaves the old file as it was.
    std::string tempName = std::string(fileName) + ".XXXXXX";
    // mkstemp puts the chosen name over the six X's in place, so it needs a writable,
    // null-terminated buffer.
    std::vector<char> pattern(tempName.begin(), tempName.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return 0;
    tempName.assign(pattern.data());

    // mkstemp creates the file for its owner alone, so the target's permission bits are carried
    // over, or 0644 for a new file.
    struct stat existing {};
    const mode_t mode = ::stat(fileName, &existing) == 0 ? (existing.st_mode & 07777) : 0644;

    // The data must reach the disk before the rename, or a crash could leave the target name on an
    // incomplete file.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, FileText(info)) && ::fsync(fd) == 0;
    // close stands before ok so that the descriptor is released even after a failed step.
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(tempName.c_str(), fileName) == 0;
    if (!ok) {
        ::unlink(tempName.c_str());
        return 0;
    }
    return 1;
}
