// An ordered list of records held by value, with a read cursor that belongs
// to the list object (GetFirst/GetNext). Each list of the data model derives
// from it and decides at which end its Add inserts.
//
// Copies take the elements in the same order and start with a fresh cursor;
// lookups and const iteration never move the cursor, so they can run while a
// walk is in progress.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <utility>

namespace dorvane {

template <class Record> class RecordList {
public:
    using value_type = Record;
    using const_iterator = typename std::list<Record>::const_iterator;

    RecordList() = default;
    RecordList(const RecordList& other) : m_items(other.m_items) {}
    RecordList& operator=(const RecordList& other)
    {
        if (this != &other) {
            m_items = other.m_items;
            m_cursor = m_items.end();
        }
        return *this;
    }
    ~RecordList() = default;

    void AddHead(const Record& record) { m_items.push_front(record); }
    void AddTail(const Record& record) { m_items.push_back(record); }
    // A record the caller is done with moves in instead of being copied.
    void AddHead(Record&& record) { m_items.push_front(std::move(record)); }
    void AddTail(Record&& record) { m_items.push_back(std::move(record)); }

    // A fresh record in a place of its own, filled there and then linked
    // into a list whole: a record of many fields is never moved or copied
    // on its way in. Dropped unadded, it goes with the Slot.
    class Slot {
    public:
        Slot() { m_one.emplace_back(); }
        Record& record() { return m_one.front(); }

    private:
        friend class RecordList;
        std::list<Record> m_one;
    };
    void AddHead(Slot&& slot) { m_items.splice(m_items.begin(), slot.m_one); }
    void AddTail(Slot&& slot) { m_items.splice(m_items.end(), slot.m_one); }

    // Moves the cursor to the head, then works as GetNext; false when empty.
    bool GetFirst(Record& out)
    {
        m_cursor = m_items.begin();
        return GetNext(out);
    }
    // Copies the element at the cursor and advances; false past the end (and
    // before the first GetFirst).
    bool GetNext(Record& out)
    {
        if (m_cursor == m_items.end()) {
            return false;
        }
        out = *m_cursor;
        ++m_cursor;
        return true;
    }
    // Element `index` counted from the head; false (out untouched) outside
    // 0..count-1.
    bool GetAt(int index, Record& out) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
            return false;
        }
        out = *std::next(m_items.begin(), index);
        return true;
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void RemoveAll()
    {
        m_items.clear();
        m_cursor = m_items.end();
    }

    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

protected:
    // The first element that satisfies `match`, found without the cursor.
    template <class Match> const Record* FindFirst(Match match) const
    {
        for (const Record& item : m_items) {
            if (match(item)) {
                return &item;
            }
        }
        return nullptr;
    }

private:
    std::list<Record> m_items;
    typename std::list<Record>::iterator m_cursor = m_items.end();
};

}  // namespace dorvane
