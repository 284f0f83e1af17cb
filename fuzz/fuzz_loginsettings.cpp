// The login settings reader on any file: it reads without fault, never takes
// a password from the file, and what it read is written and read back alike.
#include "model/loginsettings.h"
#include "model/sessioncontext.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::string ScratchFile(const char* name)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/dorvane-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder + "/" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = ScratchFile("dorvane.ini");
    static const std::string copy = ScratchFile("written.ini");
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CLoginInfo read;
    read.SetPassword("kept");
    if (IniReadLoginSettings(path.c_str(), &read) != 1 || !(read.GetPassword() == "kept"))
        std::abort();

    // A value holds no blank, no '=' and no trailing carriage return, so the
    // written file reads back as the same login data.
    for (const std::string& value : {read.GetHost(), read.GetRuntime(), read.GetUserName(), read.GetEnvironment(),
                                     std::string(read.GetSettingCodeBuffer())}) {
        if (!value.empty() && value.back() == '\r')
            std::abort();
    }
    if (IniWriteLoginSettings(copy.c_str(), read) != 1)
        std::abort();
    CLoginInfo back;
    back.SetPassword("kept");
    IniReadLoginSettings(copy.c_str(), &back);
    if (!(back == read))
        std::abort();
    return 0;
}
