// The login settings file: login defaults kept between runs (host, runtime
// program, setting code, company, user name, environment). The password and
// the setting description are never written.
#pragma once

#include "model/sessioncontext.h"

#include <istream>
#include <string>

// The file's name, opened in the current working directory.
inline constexpr const char* kLoginSettingsFileName = "dorvane.ini";

// Reads the file into *info (only host, runtime, setting code, company,
// user name and environment change; a value never ends in a carriage
// return). 1 when the file was opened, 0 when
// fileName or info is NULL or the file cannot be read (info unchanged).
int IniReadLoginSettings(const char* fileName, CLoginInfo* info);

// Writes the fourteen lines of the file through a temporary file in the
// same folder that replaces it. 1 on success; 0 when fileName is NULL or
// anything fails, in which case an existing file is left as it was.
int IniWriteLoginSettings(const char* fileName, CLoginInfo info);

// Reads one line of any length up to a line feed or the end of the stream;
// the line feed, and the carriage returns at the end of the line (before
// the line feed or the end of the stream), are not part of the line. False
// at the end of the stream with nothing read.
bool IniReadLine(std::istream& in, std::string& line);
