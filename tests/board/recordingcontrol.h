// A stand-in for the scheduling control in the board's tests: records every
// call (its member name and the arguments as com::Describe gives them) and
// keeps just enough of a model (counts, rows, bars, blocks, marks) for the
// board to read back what it wrote. Index and time arguments are checked as
// the control checks them: a call with a row, bar or block that does not
// exist, or a date-time text that does not read, fails with E_INVALIDARG.
#pragma once

#include "platform/com/com.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace boardtest {

class RecordingControl : public com::IDispatch {
public:
    struct Row {
        std::string name;
        std::string key;
        int height = 0;
    };
    struct Block {
        int row = -1;
        std::string begin;
        std::string end;
        int bar = 0;
        int group = 0;
        std::array<std::string, 4> user;
        int mark = 0;
    };
    struct Bar {
        com::Args attributes;  // SetBar's 26 values; attribute n at index n - 1
        int mark = 0;
    };

    static com::Ptr<RecordingControl> Make() { return com::Ptr<RecordingControl>(new RecordingControl); }

    com::ULONG AddRef() override { return ++m_refs; }
    com::ULONG Release() override;
    com::HRESULT QueryInterface(com::Iid iid, void** out) override;
    com::HRESULT Invoke(com::DISPID id, const com::Args& args, com::VARTYPE resultType, com::Variant* result) override;
    // The same, writing the block of HitTestBlock back into args.
    com::HRESULT InvokeRef(com::DISPID id, com::Args& args, com::VARTYPE resultType, com::Variant* result);

    // "Name(arg, arg)" for every call since the last clearCalls().
    std::vector<std::string> calls() const;
    // The calls that change something: no property reads, block walks or
    // hit tests.
    std::vector<std::string> writes() const;
    // The calls of one member (its name as in calls()).
    std::vector<std::string> callsOf(const std::string& name) const;
    void clearCalls() { m_log.clear(); }

    // Every call of `id` fails with hr from now on, once `after` more calls
    // of it have gone through.
    void failOn(com::DISPID id, com::HRESULT hr = com::E_FAIL, int after = 0) { m_failures[id] = {hr, after}; }
    // Answers of the hit tests (-1: nothing there).
    int hitRow = -1;
    int hitBlock = -1;

    std::vector<Row> rows;
    std::vector<Block> blocks;
    std::vector<Bar> bars{Bar{}};
    int currentRow = -1;
    int currentBlock = -1;
    std::map<com::DISPID, com::Variant> scalars;                  // other scalar properties written
    std::map<std::pair<com::DISPID, int>, com::Variant> indexed;  // other indexed properties written

    // Attribute n (1..26) of a bar as its Describe text ("" when not set).
    std::string barAttribute(int bar, int n) const;

    static std::string NameOf(com::DISPID id);

private:
    RecordingControl() = default;
    ~RecordingControl() override = default;

    com::Variant run(com::DISPID id, const com::Args& args, com::Args* refs);

    struct Logged {
        com::DISPID id;
        bool read;
        std::string text;
    };
    std::vector<Logged> m_log;
    com::ULONG m_refs = 0;
    struct Failure {
        com::HRESULT hr;
        int after;  // calls still to go through
    };
    std::map<com::DISPID, Failure> m_failures;
};

}  // namespace boardtest
