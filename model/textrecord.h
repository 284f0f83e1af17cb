// A record of a fixed number of text fields, as the ERP sends it. Field
// layouts (the order in which an answer or a bar tag carries the fields) are
// tables of field indices; reading one assigns the next field of the text to
// each index of the table, empty fields included, so later fields keep their
// places and a field missing at the end becomes empty.
#pragma once

#include "model/tokenizer.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// Field separators of ERP answers and bar tags.
inline constexpr char kRecordSeparator = '\x01';
inline constexpr char kFieldSeparator = '\x02';
// Both separators, read alike: one-record answers use either, tags use 0x01.
inline constexpr std::string_view kAnyFieldSeparator = "\x01\x02";

namespace dorvane {

template <std::size_t N> class TextRecord {
public:
    static constexpr int kFieldCount = static_cast<int>(N);

    // Index accessors ignore an index outside 0..N-1: the setter stores
    // nothing, the getter leaves out untouched and answers false.
    bool GetField(int index, std::string& out) const
    {
        if (!InRange(index)) {
            return false;
        }
        out = m_fields[static_cast<std::size_t>(index)];
        return true;
    }
    // The field's text; the empty text outside 0..N-1.
    const std::string& Field(int index) const
    {
        static const std::string empty;
        return InRange(index) ? m_fields[static_cast<std::size_t>(index)] : empty;
    }
    void SetField(int index, std::string value)
    {
        if (InRange(index)) {
            m_fields[static_cast<std::size_t>(index)] = std::move(value);
        }
    }
    const std::array<std::string, N>& Fields() const { return m_fields; }

protected:
    static constexpr bool InRange(int index) { return index >= 0 && index < kFieldCount; }

    // Assigns the reader's next field to each index of `layout`, in order.
    void ReadLayout(FieldReader& reader, std::span<const int> layout)
    {
        // Each field is written where it stays, from the text itself.
        for (int index : layout) {
            m_fields[static_cast<std::size_t>(index)].assign(reader.NextView());
        }
    }
    // Writes the fields of `layout` separated by 0x01; with `terminateEach`
    // every field, the last one too, is followed by 0x01.
    std::string WriteLayout(std::span<const int> layout, bool terminateEach) const
    {
        // Sized once: a tag is written for every block of a load.
        std::size_t size = layout.size();
        for (int index : layout) {
            size += m_fields[static_cast<std::size_t>(index)].size();
        }
        std::string out;
        out.reserve(size);
        bool first = true;
        for (int index : layout) {
            if (!first && !terminateEach) {
                out += kRecordSeparator;
            }
            out += m_fields[static_cast<std::size_t>(index)];
            if (terminateEach) {
                out += kRecordSeparator;
            }
            first = false;
        }
        return out;
    }

    // The two values of a re-plan answer (start, finish) into the two
    // fields; nothing changes unless the text carries both.
    void ReadTimePair(const std::string& text, int startIndex, int finishIndex)
    {
        FieldReader reader(text.c_str(), kAnyFieldSeparator);
        std::string start = reader.Next();
        std::string finish = reader.Next();
        if (start.empty() || finish.empty()) {
            return;
        }
        m_fields[static_cast<std::size_t>(startIndex)] = std::move(start);
        m_fields[static_cast<std::size_t>(finishIndex)] = std::move(finish);
    }

    std::array<std::string, N> m_fields;
};

}  // namespace dorvane
