/*
 * Splits one record text into the members of a small value row, taking the fields strictly in
 * order, so the Next calls must not be swapped.
 */
#include "model/codepairs.h"

#include "model/conversions.h"
#include "model/tokenizer.h"

namespace {
constexpr std::string_view kFieldSeparators = "\x01\x02";
}

CCodeDescPair::CCodeDescPair(std::string code, std::string description)
    : m_code(std::move(code)), m_description(std::move(description))
{
}

void CCodeDescPair::Parse(const char* text)
{
    if (!text)
        return;
    dorvane::FieldReader reader(text, kFieldSeparators);
    m_code = reader.Next();
    m_description = reader.Next();
}

CCodeListEntry::CCodeListEntry(std::string code, std::string description, int priority)
    : m_code(std::move(code)), m_description(std::move(description)), m_priority(priority)
{
}

void CCodeListEntry::Parse(const char* text)
{
    dorvane::FieldReader reader(text, kFieldSeparators);
    m_code = reader.Next();
    m_description = reader.Next();
    // The text carries no priority; resetting it keeps a reused row from holding its earlier one.
    m_priority = PriorityLow;
}

double CCodeListEntry::GetThresholdHours() const
{
    // Text after the number is ignored: "2.5 h" gives 2.5.
    return StrToDouble(m_code);
}
