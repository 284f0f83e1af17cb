// The tokenizer, the field reader and the record split: tokens never hold a
// separator and are never empty; fields put back together give the text.
#include "model/tokenizer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string separators = input.ConsumeRandomLengthString(4);
    const std::string text = input.ConsumeRemainingBytesAsString();
    // The tokenizer gets C strings, which end at the first zero byte, so the checks must compare
    // against the text and separators cut off at that point.
    const std::string visible = text.substr(0, text.find('\0'));
    const std::string usedSeparators = separators.substr(0, separators.find('\0'));

    CTokenizer tokenizer;
    tokenizer.SetSeparators(separators.c_str());
    tokenizer.SetText(text.c_str());
    std::size_t tokens = 0;
    while (auto token = tokenizer.NextToken()) {
        if (token->empty() || token->find_first_of(usedSeparators) != std::string::npos)
            std::abort();
        // Each token uses up at least one character, so more tokens than characters means the
        // tokenizer is not advancing.
        if (++tokens > visible.size())
            std::abort();
    }

    if (!usedSeparators.empty()) {
        dorvane::FieldReader reader(text.c_str(), usedSeparators);
        std::string joined;
        std::size_t fields = 0;
        while (!reader.AtEnd()) {
            joined += reader.Next();
            // Text of n characters has at most n separators and so n + 1 fields: two separators
            // alone give three empty ones.
            if (++fields > visible.size() + 1)
                std::abort();
        }
        std::string stripped;
        for (char ch : visible) {
            if (usedSeparators.find(ch) == std::string::npos)
                stripped += ch;
        }
        // Joined fields must equal the text without its separators: with ";" as separator,
        // "a;b;;c" has to give "abc".
        if (joined != stripped)
            std::abort();
    }
    for (const std::string& record : SplitRecords(text.c_str(), '\x01')) {
        if (record.empty() || record.find('\x01') != std::string::npos)
            std::abort();
    }
    return 0;
}
