#include "platform/page_ranges.h"

#include "lib/string_utils.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

constexpr int kLastPage = INT_MAX;

// Reads a page number at `text`; false when there is none or it is 0 or too large.
bool ReadPage(const char*& text, int* page)
{
    while (*text == ' ') {
        ++text;
    }
    if (!isdigit(static_cast<unsigned char>(*text))) {
        return false;
    }
    char* end = nullptr;
    const long value = strtol(text, &end, 10);
    if (value < 1 || value >= kLastPage) {
        return false;
    }
    text = end;
    while (*text == ' ') {
        ++text;
    }
    *page = static_cast<int>(value);
    return true;
}

}  // namespace

bool PageRanges::Parse(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    const std::string trimmed = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::vector<std::pair<int, int>> ranges;
    if (trimmed.empty() || StringEqualsNoCase(trimmed.c_str(), "all")) {
        m_ranges.clear();
        return true;
    }
    const char* at = trimmed.c_str();
    for (;;) {
        int from = 0;
        if (!ReadPage(at, &from)) {
            return false;
        }
        int to = from;
        if (*at == '-') {
            ++at;
            while (*at == ' ') {
                ++at;
            }
            if (*at == '\0' || *at == ',') {
                to = kLastPage;
            } else if (!ReadPage(at, &to) || to < from) {
                return false;
            }
        }
        ranges.emplace_back(from, to);
        if (*at == '\0') {
            break;
        }
        if (*at != ',') {
            return false;
        }
        ++at;
    }
    m_ranges = std::move(ranges);
    return true;
}

bool PageRanges::Contains(int page) const
{
    if (m_ranges.empty()) {
        return true;
    }
    for (const auto& [from, to] : m_ranges) {
        if (page >= from && page <= to) {
            return true;
        }
    }
    return false;
}

bool PageRanges::AllBefore(int page) const
{
    if (m_ranges.empty()) {
        return false;
    }
    for (const auto& range : m_ranges) {
        if (range.second >= page) {
            return false;
        }
    }
    return true;
}
