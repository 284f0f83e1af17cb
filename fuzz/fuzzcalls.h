// Automation calls read from a fuzzing input, front to back, so that an
// input can also be written by hand (the regression inputs are):
//
//   call:   dispid, argument count, arguments, result type
//   dispid: byte k < known.size() picks known[k]; any other byte is
//           followed by a raw little-endian 16-bit id
//   count:  byte, taken modulo 64
//   arg:    byte tag modulo 6, then
//           0 I2 (2 bytes), 1 I4 (4 bytes), 2 BOOL (1 byte),
//           3 BSTR (length byte, then that many bytes), 4 a date-time text
//           (day, hour, minute bytes), 5 an object (the maker's choice)
//   result: byte modulo 4: EMPTY, I4, BOOL, BSTR
// A read past the end gives zeros.
#pragma once

#include "platform/com/com.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t u8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int16_t i16() { return static_cast<std::int16_t>(u8() | (u8() << 8)); }
    std::int32_t i32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::string text()
    {
        const std::size_t n = u8();
        std::string s;
        for (std::size_t i = 0; i < n && !atEnd(); ++i)
            s += static_cast<char>(u8());
        return s;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

struct Call {
    com::DISPID id = 0;
    com::Args args;
    com::VARTYPE result = com::VT_EMPTY;
};

inline Call ReadCall(ByteReader& in, const std::vector<com::DISPID>& known,
                     const std::function<com::Variant(ByteReader&)>& makeObject)
{
    Call call;
    const std::uint8_t pick = in.u8();
    call.id = pick < known.size() ? known[pick] : in.i16();
    const int count = in.u8() % 64;
    for (int i = 0; i < count; ++i) {
        switch (in.u8() % 6) {
        case 0: call.args.push_back(com::Variant::I2(in.i16())); break;
        case 1: call.args.push_back(com::Variant::I4(in.i32())); break;
        case 2: call.args.push_back(com::Variant::Bool(in.u8() & 1)); break;
        case 3: call.args.push_back(com::Variant::BStr(in.text())); break;
        case 4: {
            char date[32];
            std::snprintf(date, sizeof date, "2024-03-%02d %02d:%02d:00", in.u8() % 32, in.u8() % 25, in.u8() % 61);
            call.args.push_back(com::Variant::BStr(date));
            break;
        }
        default: call.args.push_back(makeObject(in)); break;
        }
    }
    static const com::VARTYPE kResults[] = {com::VT_EMPTY, com::VT_I4, com::VT_BOOL, com::VT_BSTR};
    call.result = kResults[in.u8() % 4];
    return call;
}

}  // namespace fuzz
