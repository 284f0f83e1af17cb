// Lists of {code, description} pairs: the service procedures that the hatch
// patterns stand for (in answer order) and the user's named settings (the
// last one added first).
#pragma once

#include "model/codepairs.h"
#include "model/recordlist.h"

#include <string>

class CSettingPair {
public:
    CSettingPair() = default;
    CSettingPair(std::string code, std::string description);

    // One record text: setting code, setting description (fields separated
    // by 0x01 or 0x02; an empty field stays in its place). NULL changes
    // nothing.
    void Parse(const char* text);

    void SetCode(std::string code) { m_code = std::move(code); }
    const std::string& GetCode() const { return m_code; }
    const char* GetCodeBuffer() const { return m_code.c_str(); }
    void SetDescription(std::string description) { m_description = std::move(description); }
    const std::string& GetDescription() const { return m_description; }
    const char* GetDescriptionBuffer() const { return m_description.c_str(); }

    bool operator==(const CSettingPair&) const = default;

private:
    std::string m_code;
    std::string m_description;
};

class CCodeDescList : public dorvane::RecordList<CCodeDescPair> {
public:
    // Appends a copy at the tail.
    void Add(const CCodeDescPair& pair) { AddTail(pair); }
    // Compares the codes with trailing white space removed from both; the
    // first match gives inout its trimmed code and its description. False,
    // inout unchanged, when none matches.
    bool FindByCode(CCodeDescPair& inout) const;
};

class CSettingList : public dorvane::RecordList<CSettingPair> {
public:
    // Inserts a copy at the head.
    void Add(const CSettingPair& pair) { AddHead(pair); }
    // The first setting whose code equals inout's exactly is copied into inout.
    bool FindByCode(CSettingPair& inout) const;
};
