#include "model/tokenizer.h"

#include <cstring>

CTokenizer& CTokenizer::SetText(const char* text)
{
    m_text.assign(text ? text : "");
    m_pos = 0;
    return *this;
}

CTokenizer& CTokenizer::SetText(const std::string& text)
{
    return SetText(text.c_str());
}

void CTokenizer::SetSeparators(const char* separators)
{
    m_separators.assign(separators ? separators : "");
}

CTokenizer& CTokenizer::AddSeparator(char c)
{
    if (c != '\0')
        m_separators.push_back(c);
    return *this;
}

// With ',' as the separator, ",,a,b" gives a (position left at 3, on the comma), then b (position
// 5, the end), then no value.
std::optional<std::string> CTokenizer::NextToken()
{
    const std::size_t size = m_text.size();
    while (m_pos < size && IsSeparator(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= size)
        return std::nullopt;
    const std::size_t start = m_pos;
    while (m_pos < size && !IsSeparator(m_text[m_pos]))
        ++m_pos;
    // The separator that ends the token stays; the next call drops it.
    return m_text.substr(start, m_pos - start);
}

namespace dorvane {

FieldReader::FieldReader(const char* text, std::string_view separators)
    : m_text(text ? text : ""), m_null(text == nullptr), m_atEnd(m_text.empty())
{
    // A zero byte can never occur in the text, so it is no separator.
    for (char c : separators)
        if (c != '\0')
            m_isSeparator.set(static_cast<unsigned char>(c));
}

std::string FieldReader::Next()
{
    return std::string(NextView());
}

std::string_view FieldReader::NextView()
{
    if (m_atEnd)
        return {};
    const std::size_t size = m_text.size();
    std::size_t end = m_pos;
    while (end < size && !m_isSeparator.test(static_cast<unsigned char>(m_text[end])))
        ++end;
    const std::string_view field = m_text.substr(m_pos, end - m_pos);
    m_pos = end + 1;
    // One separator closing the text ends the last field; it opens none.
    if (m_pos >= size)
        m_atEnd = true;
    return field;
}

}  // namespace dorvane

std::vector<std::string> SplitRecords(const char* text, char separator)
{
    std::vector<std::string> records;
    if (!text)
        return records;
    CTokenizer tokenizer;
    tokenizer.SetText(text).AddSeparator(separator);
    while (auto record = tokenizer.NextToken())
        records.push_back(std::move(*record));
    return records;
}

std::vector<std::string> SplitRecords(const std::string& text, char separator)
{
    return SplitRecords(text.c_str(), separator);
}
