/*
 * Small helpers that bring a method's arguments into one form and shape its answers. Codes are
 * trimmed before the range and ALL tests use them, and lists go through a page that is collected
 * completely before it is written to the holders. Failures take two routes: exceptions for a
 * missing company or null holder, and a plain refusal value for store errors.
 */
#include "methodsupport.h"

#include "answers.h"
#include "framework.h"
#include "holders.h"
#include "store.h"

#include <cctype>
#include <cstdlib>
#include <limits>

namespace erpserver {

int RequireCompany(const CErpFramework& framework)
{
    const auto company = framework.currentCompany();
    if (!company)
        throw com::ComError(com::E_FAIL);
    return *company;
}

std::string Code(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

std::int32_t LeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    // The limit is one above the largest 32-bit value so that -2147483648 survives, while
    // 2147483648 without a sign is lowered to 2147483647 below. Capping after each digit also
    // keeps the next multiplication by ten from overflowing.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

bool IsAll(std::string_view code)
{
    const std::string trimmed = Code(code);
    return trimmed.empty() || trimmed == "ALL";
}

CodeRange MakeRange(std::string_view from, std::string_view to)
{
    // An open lower side becomes the empty string, which sorts before every code, so only the
    // upper side needs a flag.
    return CodeRange{IsAll(from) ? std::string() : Code(from), IsAll(to), IsAll(to) ? std::string() : Code(to)};
}

std::string WantedStatuses(const com::Args& args, std::size_t firstFlag, std::initializer_list<int> statuses)
{
    // Commas on both sides stop 5 from matching inside 15. Flags 1, 0, 1 for statuses 5, 10, 20
    // give ",5,20,"; with no flag set, the lone comma matches no status.
    std::string wanted = ",";
    std::size_t i = firstFlag;
    for (int status : statuses) {
        if (args.at(i++).i4() != 0)
            wanted += std::to_string(status) + ",";
    }
    return wanted;
}

std::string ActivityKey(std::string_view order, std::int32_t line)
{
    std::string key(order);
    key += '\x02';
    key += std::to_string(line);
    return key;
}

int PageSize()
{
    constexpr int kDefault = 200;
    const char* value = std::getenv("DORVANE_ERP_PAGE_SIZE");
    if (!value)
        return kDefault;
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // Empty text, trailing characters as in "50x", and values outside 1 to 1000000 all fall back
    // to the default.
    if (end == value || *end != '\0' || n < 1 || n > 1000000)
        return kDefault;
    return static_cast<int>(n);
}

com::DispatchObject::Handler RefusingStoreFailures(int reasonArg, std::int32_t refusal,
                                                   com::DispatchObject::Handler handler)
{
    return [reasonArg, refusal, handler = std::move(handler)](const com::Args& a) {
        try {
            // Only StoreError is turned into a refusal; a ComError, such as the one from
            // RequireCompany, passes through to the caller.
            return handler(a);
        } catch (const StoreError& e) {
            // The transaction has been rolled back: nothing of the change stands.
            if (reasonArg >= 0)
                WriteText(a[static_cast<std::size_t>(reasonArg)].dispatch(), e.reason() + " Nothing was saved.");
            return com::Variant::I4(refusal);
        }
    };
}

std::string ReadText(const com::Ptr<com::IDispatch>& holder)
{
    RequireHolder(holder);
    return com::Call(holder.get(), kHolderGet, {}, com::VT_BSTR).bstr();
}

Page CollectPage(Statement& query, int pageSize,
                 const std::function<void(const Statement&, std::string&)>& appendRecord)
{
    Page page;
    int rows = 0;
    while (query.step()) {
        // The extra row is stepped to but not appended: with a page size of 2 and three rows, two
        // records are answered and more is true.
        if (rows == pageSize) {
            page.more = true;
            break;
        }
        StartRecord(page.answer);
        appendRecord(query, page.answer);
        ++rows;
    }
    query.clear();
    return page;
}

void AnswerPage(const com::Ptr<com::IDispatch>& answer, const com::Ptr<com::IDispatch>& more, const Page& page)
{
    WriteText(answer, page.answer);
    WriteNumber(more, page.more ? 1 : 0);
}

}  // namespace erpserver
