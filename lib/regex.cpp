#include "lib/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <string>

static_assert(Regex::kNoMatch == PCRE2_ERROR_NOMATCH);

namespace {

struct CodeFree {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};

struct MatchDataFree {
    void operator()(pcre2_match_data* matchData) const { pcre2_match_data_free(matchData); }
};

struct MatchContextFree {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

struct JitStackFree {
    void operator()(pcre2_jit_stack* stack) const { pcre2_jit_stack_free(stack); }
};

// The compiled matcher's default stack (32 KiB) gives up on a backtracking pattern over a long
// line where the interpreter would succeed; an engine error stops a search, so allow more.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 4 * 1024 * 1024;

// A pattern that backtracks catastrophically ((a+)+[bc] over a long run of a's) is typed by the
// user: it must fail with an error within a fraction of a second (about 20 ms compiled, 0.2 s
// interpreted, per line), not hang the editor. Ordinary searches stay far below these.
constexpr uint32_t kMatchLimit = 10000000;
constexpr uint32_t kDepthLimit = 250000;

int ToOffset(PCRE2_SIZE offset)
{
    return offset == PCRE2_UNSET ? -1 : static_cast<int>(offset);
}

}  // namespace

// The match data is made with the code, with a pair for the whole match and each group of the
// pattern, so Execute never allocates: searching a large file calls it once a line. It also
// keeps the interpreter's backtracking frames between calls. Execute is const but writes into
// it, so one Regex must not be used by two threads at once.
struct Regex::Compiled {
    std::unique_ptr<pcre2_code, CodeFree> code;
    std::unique_ptr<pcre2_match_data, MatchDataFree> matchData;
    std::unique_ptr<pcre2_match_context, MatchContextFree> matchContext;
    std::unique_ptr<pcre2_jit_stack, JitStackFree> jitStack;
    int pairCount = 0;
};

Regex::Regex() = default;

Regex::~Regex() = default;

bool Regex::Compile(const char* pattern, bool caseless, bool multiline, Text text)
{
    m_compiled.reset();
    m_errorText.clear();
    m_errorOffset = 0;
    m_utf8 = text == Text::Utf8;

    // Single bytes: a pattern may not switch UTF-8 on with (*UTF). UTF-8: invalid bytes in the
    // text are tolerated (they match nothing), and "\C" would take one byte of a character.
    const uint32_t textOptions = m_utf8 ? PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF |
                                              PCRE2_NEVER_BACKSLASH_C
                                        : PCRE2_NEVER_UTF;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    std::unique_ptr<pcre2_code, CodeFree> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                      (caseless ? PCRE2_CASELESS : 0) | (multiline ? PCRE2_MULTILINE : 0) |
                          textOptions,
                      &errorCode,
                      &errorOffset, nullptr));
    if (!code) {
        PCRE2_UCHAR message[256];
        if (pcre2_get_error_message(errorCode, message, sizeof(message)) < 0) {
            m_errorText = "Unknown regular expression error";
        } else {
            m_errorText = reinterpret_cast<const char*>(message);
        }
        m_errorOffset = static_cast<int>(errorOffset);
        return false;
    }

    // Without JIT support (or memory for it) pcre2_match runs the interpreter instead.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);

    std::unique_ptr<pcre2_match_data, MatchDataFree> matchData(
        pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!matchData) {
        m_errorText = "Out of memory";
        return false;
    }

    m_compiled = std::make_unique<Compiled>();
    m_compiled->matchContext.reset(pcre2_match_context_create(nullptr));
    m_compiled->jitStack.reset(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr));
    if (m_compiled->matchContext) {
        pcre2_set_match_limit(m_compiled->matchContext.get(), kMatchLimit);
        pcre2_set_depth_limit(m_compiled->matchContext.get(), kDepthLimit);
    }
    if (m_compiled->matchContext && m_compiled->jitStack) {
        pcre2_jit_stack_assign(m_compiled->matchContext.get(), nullptr,
                               m_compiled->jitStack.get());
    }
    m_compiled->pairCount = static_cast<int>(pcre2_get_ovector_count(matchData.get()));
    m_compiled->code = std::move(code);
    m_compiled->matchData = std::move(matchData);
    return true;
}

bool Regex::IsCompiled() const
{
    return m_compiled != nullptr;
}

const char* Regex::ErrorText() const
{
    return m_errorText.c_str();
}

int Regex::ErrorOffset() const
{
    return m_errorOffset;
}

int Regex::Execute(const char* text, int length, int start, int* offsets, int offsetCount) const
{
    if (!m_compiled) {
        return PCRE2_ERROR_NULL;
    }

    // A negative start becomes a huge offset, which pcre2_match rejects as a bad offset.
    int result = pcre2_match(m_compiled->code.get(), reinterpret_cast<PCRE2_SPTR>(text),
                             static_cast<PCRE2_SIZE>(length), static_cast<PCRE2_SIZE>(start), 0,
                             m_compiled->matchData.get(), m_compiled->matchContext.get());
    if (result < 0) {
        return result;
    }

    // The match data holds every group of the pattern; the caller's array may hold fewer, and
    // then the result is 0 with the pairs that fit, as a match data of the caller's size gives.
    const int callerPairs = std::max(offsetCount, 0) / 3;
    if (result > callerPairs) {
        result = 0;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_compiled->matchData.get());
    const int copied = std::min(callerPairs, m_compiled->pairCount);
    for (int i = 0; i < copied * 2; ++i) {
        offsets[i] = ToOffset(ovector[i]);
    }
    std::fill(offsets + copied * 2, offsets + callerPairs * 2, -1);
    return result;
}

int Regex::RequiredByte() const
{
    uint32_t type = 0;
    uint32_t unit = 0;
    if (!m_compiled ||
        pcre2_pattern_info(m_compiled->code.get(), PCRE2_INFO_LASTCODETYPE, &type) != 0 ||
        type != 1 ||
        pcre2_pattern_info(m_compiled->code.get(), PCRE2_INFO_LASTCODEUNIT, &unit) != 0) {
        return -1;
    }
    return static_cast<int>(unit);
}

std::string Regex::MatchErrorText(int error)
{
    if (error == PCRE2_ERROR_MATCHLIMIT || error == PCRE2_ERROR_DEPTHLIMIT ||
        error == PCRE2_ERROR_HEAPLIMIT || error == PCRE2_ERROR_JIT_STACKLIMIT) {
        return "the expression needs too much backtracking";
    }
    PCRE2_UCHAR message[256];
    if (pcre2_get_error_message(error, message, sizeof(message)) < 0) {
        return "regular expression matching error " + std::to_string(error);
    }
    return reinterpret_cast<const char*>(message);
}
