/*
 * Fills pairs from record texts and looks them up by code in their lists. Both lookups use inout
 * as the search key and, on a match, as the result; CCodeDescList ignores trailing white space,
 * while CSettingList compares exactly.
 */
#include "model/pairlists.h"

#include "model/textrecord.h"

#include <string_view>

namespace {

std::string_view TrimTrailingSpace(std::string_view text)
{
    std::size_t end = text.size();
    // The range from tab to CR also covers LF, VT and FF; "A1 \t" goes from length 4 to 2.
    while (end > 0 && (text[end - 1] == ' ' || (text[end - 1] >= '\t' && text[end - 1] <= '\r'))) {
        --end;
    }
    return text.substr(0, end);
}

}  // namespace

CSettingPair::CSettingPair(std::string code, std::string description)
    : m_code(std::move(code)), m_description(std::move(description))
{
}

void CSettingPair::Parse(const char* text)
{
    if (text == nullptr) {
        return;
    }
    dorvane::FieldReader reader(text, kAnyFieldSeparator);
    m_code = reader.Next();
    m_description = reader.Next();
}

bool CCodeDescList::FindByCode(CCodeDescPair& inout) const
{
    // The copy keeps the characters that wanted points to alive throughout the search.
    const std::string code = inout.GetCode();
    const std::string_view wanted = TrimTrailingSpace(code);
    const CCodeDescPair* found =
        FindFirst([wanted](const CCodeDescPair& item) { return TrimTrailingSpace(item.GetCode()) == wanted; });
    if (found == nullptr) {
        return false;
    }
    inout.SetCode(std::string(TrimTrailingSpace(found->GetCode())));
    inout.SetDescription(found->GetDescription());
    return true;
}

bool CSettingList::FindByCode(CSettingPair& inout) const
{
    const std::string& code = inout.GetCode();
    const CSettingPair* found = FindFirst([&code](const CSettingPair& item) { return item.GetCode() == code; });
    if (found == nullptr) {
        return false;
    }
    // code refers into inout, so the search must be finished before this overwrites it.
    inout = *found;
    return true;
}
