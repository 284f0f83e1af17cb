// Service centres and service areas, the reference data that narrow the
// board, with their lists. Both lists hold the ERP load in reverse answer
// order (the load inserts at the head).
#pragma once

#include "model/recordlist.h"

#include <string>

class CServiceCenterRecord {
public:
    CServiceCenterRecord() = default;
    CServiceCenterRecord(std::string code, std::string description);

    // One record text: code, description (fields separated by 0x01 or 0x02;
    // an empty field stays in its place). NULL changes nothing.
    void Parse(const char* text);

    void SetCode(std::string code) { m_code = std::move(code); }
    const std::string& GetCode() const { return m_code; }
    const char* GetCodeBuffer() const { return m_code.c_str(); }
    void SetDescription(std::string description) { m_description = std::move(description); }
    const std::string& GetDescription() const { return m_description; }

    bool operator==(const CServiceCenterRecord&) const = default;

private:
    std::string m_code;
    std::string m_description;
};

class CServiceAreaRecord {
public:
    CServiceAreaRecord() = default;
    CServiceAreaRecord(std::string code, std::string description, std::string extra = {});

    // One record text: code, description, the third text that the ERP sends
    // with each area. NULL changes nothing.
    void Parse(const char* text);

    void SetCode(std::string code) { m_code = std::move(code); }
    const std::string& GetCode() const { return m_code; }
    const char* GetCodeBuffer() const { return m_code.c_str(); }
    void SetDescription(std::string description) { m_description = std::move(description); }
    const std::string& GetDescription() const { return m_description; }
    // Stored and copied, shown nowhere.
    void SetExtra(std::string extra) { m_extra = std::move(extra); }
    const std::string& GetExtra() const { return m_extra; }

    bool operator==(const CServiceAreaRecord&) const = default;

private:
    std::string m_code;
    std::string m_description;
    std::string m_extra;
};

class CServiceCenterList : public dorvane::RecordList<CServiceCenterRecord> {
public:
    CServiceCenterList() = default;
    // Copies by Copy, so a copy holds the source in reverse order.
    CServiceCenterList(const CServiceCenterList& source);
    CServiceCenterList& operator=(const CServiceCenterList& source);

    // Inserts a copy at the head.
    void Add(const CServiceCenterRecord& record) { AddHead(record); }
    // Empties this list, then Adds each element of the source from its
    // head. Copying a list onto itself changes nothing.
    void Copy(const CServiceCenterList& source);
    // The first centre whose code equals inout's exactly is copied into inout.
    bool FindByCode(CServiceCenterRecord& inout) const;
};

class CServiceAreaList : public dorvane::RecordList<CServiceAreaRecord> {
public:
    CServiceAreaList() = default;
    CServiceAreaList(const CServiceAreaList& source);
    CServiceAreaList& operator=(const CServiceAreaList& source);

    // Appends a copy at the tail (the ERP load uses AddHead).
    void Add(const CServiceAreaRecord& record) { AddTail(record); }
    // Empties this list, then Adds each element of the source from its head,
    // so the copy keeps the source's order. Copying onto itself changes
    // nothing.
    void Copy(const CServiceAreaList& source);
    // The first area whose code equals inout's exactly is copied into inout.
    bool FindByCode(CServiceAreaRecord& inout) const;
};
