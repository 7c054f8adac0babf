/*
 * Stores the first three complaints and merely counts later ones, then joins them into one
 * message.
 */
#include "lib/problem_list.h"

#include "lib/debug_utils.h"

namespace {

// Three quoted lines and the count fit the warning box's 512 characters.
constexpr size_t kNamed = 3;
constexpr size_t kExcerptLength = 60;

}  // namespace

void ProblemList::Add(std::string text)
{
    ++m_count;
    if (m_first.size() < kNamed) {
        // Text() puts nothing between complaints, so each must end its own line.
        if (text.empty() || text.back() != '\n') {
            text += '\n';
        }
        m_first.push_back(std::move(text));
    }
}

std::string ProblemList::Text() const
{
    std::string text;
    for (const std::string& problem : m_first) {
        text += problem;
    }
    // After 500 calls of Add, three are stored and this is 497.
    const int unnamed = m_count - static_cast<int>(m_first.size());
    if (unnamed > 0) {
        text += "... and " + std::to_string(unnamed) + " more.\n";
    }
    return text;
}

void ProblemList::Warn() const
{
    if (m_count > 0) {
        // Passed as an argument because a complaint may contain percent signs.
        ReleaseWarning(false, "%s", Text().c_str());
    }
}

// Sixty characters come back whole; 61 become 63 with the dots.
std::string Excerpt(const std::string& text)
{
    return text.size() <= kExcerptLength ? text : text.substr(0, kExcerptLength) + "...";
}
