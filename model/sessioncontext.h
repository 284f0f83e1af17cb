// The session context: the planning state of one board window (view
// settings, selection, login info, colour configuration), copied by value
// into nearly every ERP query, and the class-wide current context that
// every new context starts from.
#pragma once

#include "model/codepairs.h"
#include "model/selection.h"
#include "model/types.h"
#include "platform/com/secret.h"

#include <string>

class CViewSettings {
public:
    static constexpr int kBackgroundColorCount = 4;
    static constexpr int kStatusColorCount = 12;

    // Data views.
    enum {
        OrdersByEmployee = 1,
        ActivitiesByEmployee = 2,
        OrdersByConfiguration = 3,
        PlannedActivitiesByConfiguration = 4
    };
    // Time views.
    enum { Hours = 1, Days = 2, Weeks = 3, Months = 4, Quarters = 5, Years = 6 };
    // Colour schemes.
    enum { SchemeStatus = 1, SchemePriorityTimeScale = 2 };

    // Everything 0, colours black.
    CViewSettings() = default;
    // Sets the six scalars; the colour arrays start at zero.
    CViewSettings(int dataView, int timeView, time32_t beginDate, time32_t endDate, time32_t viewDate, int colorScheme);

    void Set(const CViewSettings& other) { *this = other; }

    // A non-zero value is stored; 0 only queries. Return the field.
    int DataView(int v);
    int TimeView(int v);
    int DataView() const { return m_dataView; }
    int TimeView() const { return m_timeView; }

    // t >= 0 is stored; a negative t only queries. Return the field.
    time32_t BeginDate(time32_t t);
    time32_t EndDate(time32_t t);
    time32_t ViewDate(time32_t t);
    time32_t BeginDate() const { return m_beginDate; }
    time32_t EndDate() const { return m_endDate; }
    time32_t ViewDate() const { return m_viewDate; }

    void SetColorScheme(int scheme) { m_colorScheme = scheme; }
    void GetColorScheme(int* out) const { *out = m_colorScheme; }
    int GetColorScheme() const { return m_colorScheme; }

    // index 0..3; any other index is ignored.
    void SetBackgroundColor(int index, COLORREF color);
    void GetBackgroundColor(int index, COLORREF* out) const;
    // index 0..11; any other index is ignored.
    void SetStatusColor(int index, COLORREF color);
    void GetStatusColor(int index, COLORREF* out) const;

    bool operator==(const CViewSettings&) const = default;

private:
    int m_dataView = 0;
    int m_timeView = 0;
    time32_t m_beginDate = 0;
    time32_t m_endDate = 0;
    time32_t m_viewDate = 0;
    int m_colorScheme = 0;
    COLORREF m_backgroundColors[kBackgroundColorCount] = {};
    COLORREF m_statusColors[kStatusColorCount] = {};
};

class CLoginInfo {
public:
    CLoginInfo() = default;
    // Username, password and environment empty.
    CLoginInfo(std::string host, std::string runtime, std::string settingCode, std::string settingDescription,
               int company);

    void Assign(const CLoginInfo* other)
    {
        if (other)
            *this = *other;
    }

    void SetHost(std::string host) { m_host = std::move(host); }
    std::string GetHost() const { return m_host; }
    const char* GetHostBuffer() const { return m_host.c_str(); }

    void SetRuntime(std::string runtime) { m_runtime = std::move(runtime); }
    std::string GetRuntime() const { return m_runtime; }
    const char* GetRuntimeBuffer() const { return m_runtime.c_str(); }

    CLoginInfo* SetSettingCode(std::string code);
    void GetSettingCode(std::string& out) const { out = m_settingCode; }
    const char* GetSettingCodeBuffer() const { return m_settingCode.c_str(); }

    CLoginInfo* SetSettingDescription(std::string description);
    void GetSettingDescription(std::string& out) const { out = m_settingDescription; }
    const char* GetSettingDescriptionBuffer() const { return m_settingDescription.c_str(); }

    void SetCompany(int company) { m_company = company; }
    int GetCompany() const { return m_company; }

    void SetUserName(std::string userName) { m_userName = std::move(userName); }
    std::string GetUserName() const { return m_userName; }
    const char* GetUserNameBuffer() const { return m_userName.c_str(); }

    // The password is a text that wipes itself: no copy of a login info
    // leaves it behind in freed memory.
    void SetPassword(com::SecretString password) { m_password = std::move(password); }
    com::SecretString GetPassword() const { return m_password; }
    const char* GetPasswordBuffer() const { return m_password.c_str(); }
    // Overwrites and empties the password (done once the login was sent).
    void ClearPassword() { m_password.clear(); }

    void SetEnvironment(std::string environment) { m_environment = std::move(environment); }
    std::string GetEnvironment() const { return m_environment; }
    const char* GetEnvironmentBuffer() const { return m_environment.c_str(); }

    bool operator==(const CLoginInfo&) const = default;

private:
    std::string m_host;
    std::string m_runtime;
    std::string m_settingCode;
    std::string m_settingDescription;
    int m_company = 0;
    std::string m_userName;
    com::SecretString m_password;
    int m_reserved = 0;  // copied with the record; nothing sets or reads it
    std::string m_environment;
};

class CColorConfig {
public:
    static constexpr int kRowCount = 10;

    // Ten empty rows of each kind.
    CColorConfig() = default;

    // index 0..9; any other index is ignored (setters store nothing,
    // getters leave *out untouched).
    void SetTimescale(int index, const CCodeListEntry& row);
    void GetTimescale(int index, CCodeListEntry* out) const;
    // The priority of row index; -1 outside 0..9.
    int GetTimescalePriority(int index) const;

    void SetHatch(int index, const CCodeDescPair& row);
    void GetHatch(int index, CCodeDescPair* out) const;
    // The code of hatch row index; NULL outside 0..9.
    const char* GetHatchCodeBuffer(int index) const;

    // Priority 0 (high), 1 (medium) or 2 (low) of an item due at `due`,
    // seen from `reference`, by the timescale rows; due 0 means no due time.
    int GetDuePriority(time32_t reference, time32_t due) const;

    bool operator==(const CColorConfig&) const = default;

private:
    CCodeListEntry m_timescale[kRowCount];
    CCodeDescPair m_hatch[kRowCount];
};

namespace dorvane {

// The four parts of a context as the class-wide current context holds them.
struct SessionContextParts {
    CViewSettings m_viewSettings;
    CSelection m_selection;
    CLoginInfo m_loginInfo;
    CColorConfig m_colorConfig;

    bool operator==(const SessionContextParts&) const = default;
};

}  // namespace dorvane

class CSessionContext {
public:
    // The current context: a new CSessionContext starts as a copy of it.
    // Assigning dorvane::SessionContextParts{} restores the initial values.
    static dorvane::SessionContextParts& s_current;

    // A copy of the current context.
    CSessionContext();
    CSessionContext(const CSessionContext&) = default;
    CSessionContext& operator=(const CSessionContext&) = default;
    ~CSessionContext() = default;

    // Overwrites the dates, views, colours, status flags and rows with the
    // built-in defaults, reading the clock once; login info, codes and the
    // current context stay as they are.
    void SetDefaults();
    // This context := current context.
    void LoadCurrent();
    // Current context := this context.
    void StoreAsCurrent() const;

    // Store the part in the current context and in this context.
    void SetViewSettings(CViewSettings viewSettings);
    void SetSelection(CSelection selection);
    void SetLoginInfo(CLoginInfo loginInfo);
    void SetColorConfig(CColorConfig colorConfig);

    // Copy the part into this context only.
    void AssignViewSettings(const CViewSettings* viewSettings) { m_viewSettings = *viewSettings; }
    void AssignSelection(const CSelection* selection) { m_selection = *selection; }
    void AssignLoginInfo(const CLoginInfo* loginInfo) { m_loginInfo = *loginInfo; }
    void AssignColorConfig(const CColorConfig* colorConfig) { m_colorConfig = *colorConfig; }

    CLoginInfo* GetLoginInfo() { return &m_loginInfo; }
    const CLoginInfo* GetLoginInfo() const { return &m_loginInfo; }

    bool operator==(const CSessionContext&) const = default;

    CViewSettings m_viewSettings;
    CSelection m_selection;
    CLoginInfo m_loginInfo;
    CColorConfig m_colorConfig;

private:
    static dorvane::SessionContextParts& Current();
};
