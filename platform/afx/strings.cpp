/*
 * Looks up texts by number in two layers: a changeable program table in front of a constant
 * framework table. Loading tries the program's table first, so setting a text hides the
 * framework's and resetting brings it back. Helpers split a text into parts and fill in
 * placeholders. The parser turns string table source into a map, which AfxAddStrings can then put
 * into the program's layer.
 */
#include "platform/afx/strings.h"

#include <cctype>
#include <cstdlib>

namespace {

// The framework's own texts; the program may replace any of them.
const std::map<UINT, std::string>& FrameworkStrings()
{
    static const std::map<UINT, std::string> table = {
        {AFX_IDS_IDLEMESSAGE, "Ready"},
        {AFX_IDS_RECENT_FILE_NONE, "Recent File"},
        {AFX_IDS_UNTITLED, "Untitled"},
        {AFX_IDP_PARSE_INT, "Please enter a whole number."},
        {AFX_IDP_PARSE_INT_RANGE, "Please enter a whole number from %1 to %2."},
        {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
        {AFX_IDP_PARSE_DATETIME, "Please enter a valid date and time."},
        {AFX_IDP_FAILED_TO_OPEN_DOC, "The document could not be opened."},
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
    };
    return table;
}

std::map<UINT, std::string>& ProgramStrings()
{
    static std::map<UINT, std::string> table;
    return table;
}

}  // namespace

void AfxSetString(UINT nID, std::string text)
{
    ProgramStrings()[nID] = std::move(text);
}

void AfxAddStrings(const std::map<UINT, std::string>& table)
{
    for (const auto& [id, text] : table) {
        ProgramStrings()[id] = text;
    }
}

void AfxResetStrings()
{
    ProgramStrings().clear();
}

// An empty text set by the program still counts as found: it answers TRUE and hides the
// framework's text.
BOOL AfxLoadString(UINT nID, std::string& out)
{
    const auto& program = ProgramStrings();
    if (auto it = program.find(nID); it != program.end()) {
        out = it->second;
        return TRUE;
    }
    const auto& framework = FrameworkStrings();
    if (auto it = framework.find(nID); it != framework.end()) {
        out = it->second;
        return TRUE;
    }
    out.clear();
    return FALSE;
}

std::string LoadString(UINT nID)
{
    std::string text;
    AfxLoadString(nID, text);
    return text;
}

// Each round moves start just past the next separator. For "\nPlan\nDoc" and index 1, start
// becomes 1, end is 5, and the 4 characters "Plan" are returned. Index 0 gives an empty text, and
// so does an index past the last part.
std::string AfxExtractSubString(const std::string& text, int index, char separator)
{
    if (index < 0) {
        return {};
    }
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const std::size_t next = text.find(separator, start);
        if (next == std::string::npos) {
            return {};
        }
        start = next + 1;
    }
    const std::size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string AfxFormatString2(const std::string& format, const std::string& s1, const std::string& s2)
{
    std::string out;
    out.reserve(format.size() + s1.size() + s2.size());
    // One pass over the format: inserted text is not scanned again, so a "%2" inside s1 stays as
    // it is. Only one digit is read, so "%10" gives s1 followed by "0". Any other percent sign is
    // copied.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            out += format[i + 1] == '1' ? s1 : s2;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace afx {

namespace {

bool ParseLine(std::string_view line, UINT& id, std::string& text)
{
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipBlanks();
    const std::size_t digits = i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
        ++i;
    }
    // At least one digit is needed. At most nine keep the number at 999999999 or below, which fits
    // a 32-bit UINT.
    if (i == digits || i - digits > 9) {
        return false;
    }
    id = static_cast<UINT>(std::strtoul(std::string(line.substr(digits, i - digits)).c_str(), nullptr, 10));
    skipBlanks();
    if (i >= line.size() || line[i] != '"') {
        return false;
    }
    ++i;
    text.clear();
    for (;;) {
        if (i >= line.size()) {
            return false;  // no closing quote
        }
        const char c = line[i++];
        if (c == '"') {
            // A quote ends the text unless another follows directly: "a""b" reads as a"b.
            if (i < line.size() && line[i] == '"') {
                text += '"';
                ++i;
                continue;
            }
            break;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= line.size()) {
            return false;
        }
        // An unknown escape fails the whole line instead of being copied.
        switch (line[i++]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '\\': text += '\\'; break;
        case '"': text += '"'; break;
        default: return false;
        }
    }
    // Blanks here include '\r', so lines ending in "\r\n" are read. Anything else after the
    // closing quote, even a comment, fails the line.
    skipBlanks();
    return i == line.size();
}

}  // namespace

bool ParseStringTable(std::string_view source, std::map<UINT, std::string>& out, std::string* error)
{
    // Entries collect in a local map first, so a bad line further down leaves the caller's map as
    // it was.
    std::map<UINT, std::string> table;
    int lineNumber = 0;
    std::size_t pos = 0;
    // Setting pos to size + 1 after the last line ends the loop. With pos equal to size, after a
    // final '\n' or for an empty source, one more empty line is read and skipped.
    while (pos <= source.size()) {
        const std::size_t end = source.find('\n', pos);
        std::string_view line = source.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? source.size() + 1 : end + 1;
        // Counted before the skip below, so blank and comment lines are included in the number
        // reported.
        ++lineNumber;
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line.substr(first, 2) == "//" || line[first] == '#') {
            continue;
        }
        UINT id = 0;
        std::string text;
        if (!ParseLine(line, id, text)) {
            if (error != nullptr) {
                *error = "line " + std::to_string(lineNumber) + ": expected a number and a quoted text";
            }
            return false;
        }
        // When a number occurs twice, the later line wins.
        table[id] = std::move(text);
    }
    // Merges into the caller's map: the same numbers are replaced, other entries stay.
    for (auto& [id, text] : table) {
        out[id] = std::move(text);
    }
    return true;
}

}  // namespace afx
