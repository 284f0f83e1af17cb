// Helpers shared by the framework's query methods: the company a method
// works in, the codes and filters it receives, and paging.
#pragma once

#include "platform/com/com.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace erpserver {

class CErpFramework;
class Statement;

// The framework's current company; a method called before any accepted
// SetCompany fails with E_FAIL.
int RequireCompany(const CErpFramework& framework);

// A code as the ERP compares it: trailing blanks are not part of it.
std::string Code(std::string_view text);

// A text's leading decimal number as the C library reads it (blanks, an
// optional sign, digits), held to 32 bits; 0 when there are no digits.
std::int32_t LeadingNumber(std::string_view text);

// The key of an activity among the answers read ahead for its single read.
std::string ActivityKey(std::string_view order, std::int32_t line);

// "ALL" (or nothing) stands for no restriction.
bool IsAll(std::string_view code);

// The bounds of an inclusive code range in which "ALL" leaves a side open:
// bind `low` and `highOpen`/`high` as "col >= low AND (highOpen OR col <= high)".
struct CodeRange {
    std::string low;
    bool highOpen;
    std::string high;
};
CodeRange MakeRange(std::string_view from, std::string_view to);

// The statuses whose flag is set, as ",5,10," for "instr(?, ',' || status || ',')".
std::string WantedStatuses(const com::Args& args, std::size_t firstFlag, std::initializer_list<int> statuses);

// The page size of the lists: $DORVANE_ERP_PAGE_SIZE when it is a positive
// number, else 200.
int PageSize();

// The handler of a method that writes, answering a failure of the store
// (busy, read-only, disk full, ...) as a refusal: the reason goes into the
// text holder at argument `reasonArg` (none when negative) and `refusal` is
// answered.
com::DispatchObject::Handler RefusingStoreFailures(int reasonArg, std::int32_t refusal,
                                                   com::DispatchObject::Handler handler);

// The text a holder carries (its GetText); E_POINTER for a null holder.
std::string ReadText(const com::Ptr<com::IDispatch>& holder);

// Steps `query` (bound, and limited to at least pageSize + 1 rows) and
// appends at most pageSize records with `appendRecord`; `more` tells
// whether another row was there.
struct Page {
    std::string answer;
    bool more = false;
};
Page CollectPage(Statement& query, int pageSize,
                 const std::function<void(const Statement&, std::string&)>& appendRecord);
// One page: the records into `answer`, 1 or 0 into `more`.
void AnswerPage(const com::Ptr<com::IDispatch>& answer, const com::Ptr<com::IDispatch>& more, const Page& page);

}  // namespace erpserver
