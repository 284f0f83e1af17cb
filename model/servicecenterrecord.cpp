/*
 * Fills service centre and area records from separated text and gives their lists copying and
 * lookup by code. Copy construction and assignment both go through Copy, which refills the list by
 * Add, so the end at which Add inserts decides the order of the result. FindByCode takes one
 * record as both search key and result.
 */
#include "model/servicecenterrecord.h"

#include "model/textrecord.h"

CServiceCenterRecord::CServiceCenterRecord(std::string code, std::string description)
    : m_code(std::move(code)), m_description(std::move(description))
{
}

void CServiceCenterRecord::Parse(const char* text)
{
    if (text == nullptr) {
        return;
    }
    dorvane::FieldReader reader(text, kAnyFieldSeparator);
    m_code = reader.Next();
    m_description = reader.Next();
}

CServiceAreaRecord::CServiceAreaRecord(std::string code, std::string description, std::string extra)
    : m_code(std::move(code)), m_description(std::move(description)), m_extra(std::move(extra))
{
}

void CServiceAreaRecord::Parse(const char* text)
{
    if (text == nullptr) {
        return;
    }
    dorvane::FieldReader reader(text, kAnyFieldSeparator);
    m_code = reader.Next();
    m_description = reader.Next();
    m_extra = reader.Next();
}

// The base starts empty because Copy fills it: A, B, C arrives as C, B, A, and copying that copy
// restores A, B, C. With no move constructor, std::move on a list takes this path too.
CServiceCenterList::CServiceCenterList(const CServiceCenterList& source) : RecordList()
{
    Copy(source);
}

CServiceCenterList& CServiceCenterList::operator=(const CServiceCenterList& source)
{
    Copy(source);
    return *this;
}

void CServiceCenterList::Copy(const CServiceCenterList& source)
{
    // Without this test RemoveAll would empty the source before the loop reads it.
    if (this == &source) {
        return;
    }
    RemoveAll();
    for (const CServiceCenterRecord& record : source) {
        Add(record);
    }
}

bool CServiceCenterList::FindByCode(CServiceCenterRecord& inout) const
{
    const std::string& code = inout.GetCode();
    const CServiceCenterRecord* found =
        FindFirst([&code](const CServiceCenterRecord& item) { return item.GetCode() == code; });
    if (found == nullptr) {
        return false;
    }
    inout = *found;
    return true;
}

CServiceAreaList::CServiceAreaList(const CServiceAreaList& source) : RecordList()
{
    Copy(source);
}

CServiceAreaList& CServiceAreaList::operator=(const CServiceAreaList& source)
{
    Copy(source);
    return *this;
}

void CServiceAreaList::Copy(const CServiceAreaList& source)
{
    if (this == &source) {
        return;
    }
    RemoveAll();
    for (const CServiceAreaRecord& record : source) {
        Add(record);
    }
}

bool CServiceAreaList::FindByCode(CServiceAreaRecord& inout) const
{
    const std::string& code = inout.GetCode();
    const CServiceAreaRecord* found =
        FindFirst([&code](const CServiceAreaRecord& item) { return item.GetCode() == code; });
    if (found == nullptr) {
        return false;
    }
    // The key refers into inout, so inout is overwritten only after the search has ended.
    inout = *found;
    return true;
}
