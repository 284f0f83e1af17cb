// Splitting texts on separator bytes. ERP answers separate records by 0x01
// and the fields of a record by 0x02 (a one-record answer and a bar tag may
// use either byte); a text ends at its zero byte.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits a text into tokens on a set of separator bytes. A run of
// separators counts as one and an empty token is never returned (leading,
// trailing and repeated separators produce nothing).
class CTokenizer {
public:
    CTokenizer() = default;

    // Replaces the text with a copy, up to its zero byte; NULL gives an
    // empty text.
    CTokenizer& SetText(const char* text);
    CTokenizer& SetText(const std::string& text);
    // Replaces the separator set; NULL gives an empty set.
    void SetSeparators(const char* separators);
    // Appends one separator; a zero byte is ignored.
    CTokenizer& AddSeparator(char c);

    // No text left.
    bool IsEmpty() const { return m_pos >= m_text.size(); }
    // The next token, or no value once the text holds no further token.
    std::optional<std::string> NextToken();

private:
    bool IsSeparator(char c) const { return m_separators.find(c) != std::string::npos; }

    std::string m_text;
    std::size_t m_pos = 0;  // start of the part not yet consumed
    std::string m_separators;
};

namespace dorvane {

// Reads the fields of one record in order, keeping empty fields in their
// place: the text is split at every separator byte, and exactly one
// separator at the very end of the text does not make an extra empty field
// ("a|b|" gives a, b; "a||b" gives a, "", b; "" gives no field).
class FieldReader {
public:
    // A NULL text has no fields at all. The text is read in place, so it
    // must outlive the reader.
    FieldReader(const char* text, std::string_view separators);

    // Constructed from a NULL text.
    bool IsNull() const { return m_null; }
    // No field left.
    bool AtEnd() const { return m_atEnd; }
    // The next field, also when it is empty; "" once the fields are used up.
    std::string Next();
    // The same, as a view into the text (which must outlive it).
    std::string_view NextView();

private:
    std::string_view m_text;
    std::bitset<256> m_isSeparator;
    std::size_t m_pos = 0;
    bool m_null = false;
    bool m_atEnd = true;
};

}  // namespace dorvane

// The record texts of an answer split at `separator` by CTokenizer's rule:
// runs of separators count as one and empty records are skipped. A NULL
// text gives no record.
std::vector<std::string> SplitRecords(const char* text, char separator = '\x01');
std::vector<std::string> SplitRecords(const std::string& text, char separator = '\x01');
