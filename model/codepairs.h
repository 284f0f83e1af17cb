// Small value rows shared by the colour configuration and the code lists:
// {code, description} pairs (service procedures, hatch rows) and the
// priority-timescale rows {threshold text, description, priority}.
#pragma once

#include <string>

class CCodeDescPair {
public:
    CCodeDescPair() = default;
    CCodeDescPair(std::string code, std::string description);

    // Reads code and description from one record text (fields separated by
    // 0x01 or 0x02; an empty field stays in its place). A missing field
    // becomes empty; a NULL text leaves the pair unchanged.
    void Parse(const char* text);

    void SetCode(std::string code) { m_code = std::move(code); }
    std::string GetCode() const { return m_code; }
    const char* GetCodeBuffer() const { return m_code.c_str(); }

    void SetDescription(std::string description) { m_description = std::move(description); }
    std::string GetDescription() const { return m_description; }
    const char* GetDescriptionBuffer() const { return m_description.c_str(); }

    bool operator==(const CCodeDescPair&) const = default;

private:
    std::string m_code;
    std::string m_description;
};

class CCodeListEntry {
public:
    // Priorities of a timescale row.
    enum { PriorityHigh = 0, PriorityMedium = 1, PriorityLow = 2 };

    CCodeListEntry() = default;
    CCodeListEntry(std::string code, std::string description, int priority);

    // Reads threshold text and description from one record text (fields
    // separated by 0x01 or 0x02; an empty field stays in its place) and
    // sets the priority to low. A NULL text gives two empty texts and low.
    void Parse(const char* text);

    // The threshold text: a number of hours as decimal text.
    void SetCode(std::string code) { m_code = std::move(code); }
    std::string GetCode() const { return m_code; }
    const char* GetCodeBuffer() const { return m_code.c_str(); }
    // The threshold read as a number (0 for an empty or non-numeric text).
    double GetThresholdHours() const;

    void SetDescription(std::string description) { m_description = std::move(description); }
    std::string GetDescription() const { return m_description; }
    const char* GetDescriptionBuffer() const { return m_description.c_str(); }

    void SetPriority(int priority) { m_priority = priority; }
    int GetPriority() const { return m_priority; }

    bool operator==(const CCodeListEntry&) const = default;

private:
    std::string m_code;
    std::string m_description;
    int m_priority = 0;
};
