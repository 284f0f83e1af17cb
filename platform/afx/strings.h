// The string table: texts of the program and of the framework by number.
#pragma once

#include "platform/afx/afxtypes.h"

#include <map>
#include <string>
#include <string_view>

// Adds or replaces one text.
void AfxSetString(UINT nID, std::string text);
// Adds every entry of a table, replacing texts of the same number.
void AfxAddStrings(const std::map<UINT, std::string>& table);
// Empties the program's part of the table (the framework's own texts stay).
void AfxResetStrings();

// TRUE and the text when the number is known; FALSE and an empty text else.
BOOL AfxLoadString(UINT nID, std::string& out);
// The text, or an empty text for an unknown number.
std::string LoadString(UINT nID);

// Part `index` (0-based) of a text whose parts are separated by '\n', as in
// the document string ("\nPlan\nPlan...") and command prompts ("prompt\ntip").
std::string AfxExtractSubString(const std::string& text, int index, char separator = '\n');

// Replaces %1 and %2 in a text.
std::string AfxFormatString2(const std::string& format, const std::string& s1, const std::string& s2 = {});

namespace afx {

// Reads a string table from text: one entry per line, a number, blanks and a
// quoted text with the C escapes \n \t \\ \" (a doubled quote also stands
// for a quote). Blank lines and lines starting with // or # are skipped.
// Answers false and leaves the table untouched when a line cannot be read;
// `error` then names the line.
bool ParseStringTable(std::string_view source, std::map<UINT, std::string>& out, std::string* error = nullptr);

}  // namespace afx
