// Secrets in memory: a text that overwrites its bytes whenever it lets them
// go (destroyed, assigned over, moved from, grown), so that a password does
// not linger in freed memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <string.h>

namespace com {

// Overwrites every byte the string holds, its whole capacity included (a
// moved-from short string keeps its old bytes there), then empties it.
inline void WipeString(std::string& text) noexcept
{
    text.resize(text.capacity());  // never allocates
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

class SecretString {
public:
    SecretString() = default;
    SecretString(std::string_view text) { assign(text); }
    SecretString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    // Takes the text over and wipes what the moved-from string kept.
    SecretString(std::string&& text) noexcept : m_text(std::move(text)) { WipeString(text); }
    SecretString(const SecretString& other) { assign(other.view()); }
    SecretString(SecretString&& other) noexcept : m_text(std::move(other.m_text)) { WipeString(other.m_text); }
    SecretString& operator=(const SecretString& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    SecretString& operator=(SecretString&& other) noexcept
    {
        if (this != &other) {
            WipeString(m_text);
            m_text.swap(other.m_text);
            WipeString(other.m_text);
        }
        return *this;
    }
    ~SecretString() { WipeString(m_text); }

    void assign(std::string_view text)
    {
        WipeString(m_text);
        reserve(text.size());
        m_text.assign(text.data(), text.size());
    }
    void push_back(char c)
    {
        if (m_text.size() == m_text.capacity())
            reserve(2 * m_text.capacity() + 16);
        m_text.push_back(c);
    }
    void pop_back()
    {
        if (!m_text.empty()) {
            m_text.back() = '\0';
            m_text.pop_back();
        }
    }
    void clear() noexcept { WipeString(m_text); }

    const char* c_str() const noexcept { return m_text.c_str(); }
    std::string_view view() const noexcept { return m_text; }
    std::size_t size() const noexcept { return m_text.size(); }
    bool empty() const noexcept { return m_text.empty(); }

    friend bool operator==(const SecretString& a, const SecretString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const SecretString& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const SecretString& a, const char* b) noexcept
    {
        return a.view() == std::string_view(b ? b : "");
    }

private:
    // Room for `size` characters; a move to a larger buffer wipes the old one.
    void reserve(std::size_t size)
    {
        if (size <= m_text.capacity())
            return;
        std::string larger;
        larger.reserve(size);
        larger.assign(m_text);
        WipeString(m_text);
        m_text.swap(larger);
    }

    std::string m_text;
};

}  // namespace com
