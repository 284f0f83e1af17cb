// Basic value types of the planning data model.
#pragma once

#include <cstdint>

// Colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
// Seconds since 1 January 1970, 32 bits; converted with local time.
using time32_t = std::int32_t;
