/*
 * Loads the shipped language definitions once into the global g_syntaxLanguages and compares them
 * with a table of expectations written by hand. The table gives, per language, the file names it
 * opens, its markers, its settings and a sample with the colours of chosen pieces. The tests look
 * up a loaded language by its name and read its fields, ask it about file names, or run its
 * matcher over the sample through ColourSample. The load has to come first, as the suite's set-up
 * does, and the tests only read what it left.
 */
#include "editor/highlighter_language.h"

#include "config/prefs_manager.h"
#include "config/setting.h"
#include "lib/debug_utils.h"
#include "lib/string_utils.h"
#include "platform/message_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The syntax files shipped in data/syntax, loaded the way the editor loads them at start-up,
// checked for what a user sees: which files open in which language, and how typical text of
// each language is coloured.

namespace {

// The colours a reader can tell apart, fewer than the matcher's token kinds: line and block
// comments share Comment, and one-line and multi-line strings share String.
enum class Colour { Plain, Comment, Keyword, Number, String };

// Gives failure messages a word in place of an enumerator's number. The switch has no default, so
// a compiler can warn when a new colour lacks a case; the last return serves a value outside the
// enumerators.
const char* ColourName(Colour colour)
{
    switch (colour) {
    case Colour::Plain: return "plain";
    case Colour::Comment: return "comment";
    case Colour::Keyword: return "keyword";
    case Colour::Number: return "number";
    case Colour::String: return "string";
    }
    return "?";
}

// A piece of the sample and the one colour that its bytes must have, line breaks aside. Only the
// first occurrence is looked up, so a text that occurs earlier in another role needs more context:
// Ruby's keyword is written "\nend" because a bare "end" would be found inside "=end", which is a
// comment.
struct Expected {
    const char* text;  // its first occurrence in the sample
    Colour colour;
};

// One row per syntax file. The defaults let a row leave out what its language lacks, and leaving
// it out is itself checked. Rows use designated initialisers, so they must name the fields in the
// order declared here.
struct ShippedLanguage {
    const char* name;                    // LanguageName, and the file data/syntax/<name>.syntax
    std::vector<const char*> fileNames;  // each opens in this language and is claimed by no other
    // Null claims that the file defines no such marker. A syntax file that gains one therefore
    // fails until its row names it too.
    const char* lineComment = nullptr;
    const char* blockCommentStart = nullptr;
    const char* blockCommentEnd = nullptr;
    const char* multilineString = nullptr;
    std::vector<std::pair<const char*, int>> settings = {};  // all of the file's own values
    const char* sample = "";                                 // lines separated by "\n"
    std::vector<Expected> colours = {};
};

using enum Colour;

// The expectations, built on the first call and shared by the tests afterwards. A new syntax file
// needs a row here, and a row needs its file, or EveryFileLoadsWithoutAnErrorAndIsListed fails.
// The order of rows does not matter, as languages are found by name.
const std::vector<ShippedLanguage>& ShippedLanguages()
{
    // The samples follow what the loaded definitions can express, not the full grammar of the
    // language. Lua's row has no block comment, so "--[[ long" is a comment only to the end of its
    // line. The Plain entries guard against near misses: delete is a C++ keyword but stays plain
    // after the dot in "x.delete", and the digit in "-O2" belongs to a word.
    static const std::vector<ShippedLanguage> languages = {
        {.name = "c",
         .fileNames = {"main.c"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .sample = "#include <stdio.h>\n"
                   "static int hits = 0x1F; /* seen */\n"
                   "int main(void) { printf(\"%d\\n\", hits); return 0; } // end",
         .colours = {{"#include", Keyword}, {"stdio", Plain}, {"static", Keyword},
                     {"0x1F", Number}, {"/* seen */", Comment}, {"void", Keyword},
                     {"printf", Plain}, {"\"%d\\n\"", String}, {"return", Keyword},
                     {"// end", Comment}}},
        {.name = "cpp",
         .fileNames = {"widget.cpp", "widget.h", "list.hpp", "impl.cc", "Sketch.ino"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .sample = "#include \"widget.h\"\n"
                   "template <typename T> concept Small = sizeof(T) <= 8; // fits\n"
                   "/* not\n"
                   "   yet */ co_return x.delete;",
         .colours = {{"#include", Keyword}, {"\"widget.h\"", String}, {"template", Keyword},
                     {"typename", Keyword}, {"concept", Keyword}, {"Small", Plain},
                     {"sizeof", Keyword}, {"8", Number}, {"// fits", Comment},
                     {"/* not\n   yet */", Comment}, {"co_return", Keyword},
                     {"x.delete", Plain}}},
        {.name = "csharp",
         .fileNames = {"Program.cs", "build.csx"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "\"\"\"",
         .sample = "#region Types\n"
                   "public sealed record Pair(int X, int Y); // value type\n"
                   "var s = \"\"\"\n"
                   "  raw \"text\"\n"
                   "  \"\"\";",
         .colours = {{"#region", Keyword}, {"public", Keyword}, {"sealed", Keyword},
                     {"record", Keyword}, {"Pair", Plain}, {"int", Keyword},
                     {"// value type", Comment}, {"var", Keyword},
                     {"\"\"\"\n  raw \"text\"\n  \"\"\"", String}}},
        {.name = "java",
         .fileNames = {"Main.java"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "\"\"\"",
         .sample = "@Override\n"
                   "private static final int LIMIT = 64; /* cap */ return null; // none\n"
                   "String t = \"\"\"\n"
                   "    block\n"
                   "    \"\"\";",
         .colours = {{"@Override", Keyword}, {"private", Keyword}, {"final", Keyword},
                     {"LIMIT", Plain}, {"64", Number}, {"/* cap */", Comment},
                     {"null", Keyword}, {"// none", Comment}, {"String", Plain},
                     {"\"\"\"\n    block\n    \"\"\"", String}}},
        {.name = "javascript",
         .fileNames = {"app.js", "module.mjs", "View.jsx"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "`",
         .sample = "export async function load(base) {\n"
                   "  const r = await fetch(`${base}//api\n"
                   "  ?q=1`); // fetch\n"
                   "  return r.ok ?? null;\n"
                   "}",
         .colours = {{"export", Keyword}, {"async", Keyword}, {"function", Keyword},
                     {"const", Keyword}, {"await", Keyword}, {"fetch", Plain},
                     {"`${base}//api\n  ?q=1`", String}, {"// fetch", Comment},
                     {"return", Keyword}, {"r.ok", Plain}, {"null", Keyword}}},
        {.name = "typescript",
         .fileNames = {"app.ts", "View.tsx"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "`",
         .sample = "interface Box<T> { readonly value: T; } // shape\n"
                   "export type Id = string | number;\n"
                   "let n: number = 42;",
         .colours = {{"interface", Keyword}, {"Box", Plain}, {"readonly", Keyword},
                     {"value", Plain}, {"// shape", Comment}, {"type", Keyword},
                     {"string", Keyword}, {"number", Keyword}, {"let", Keyword},
                     {"42", Number}}},
        {.name = "python",
         .fileNames = {"setup.py", "stubs.pyi"},
         .lineComment = "#", .multilineString = "\"\"\"",
         .settings = {{"TabSize", 4}, {"TabsAsSpaces", 1}},
         .sample = "def area(r: float) -> float:\n"
                   "    \"\"\"Area of a circle\n"
                   "    of radius r.\"\"\"\n"
                   "    return 3.14159 * r ** 2 if r is not None else 0  # approx\n"
                   "found = pattern.match(text)",
         .colours = {{"def", Keyword}, {"float", Plain},
                     {"\"\"\"Area of a circle\n    of radius r.\"\"\"", String},
                     {"return", Keyword}, {"3.14159", Number}, {"not", Keyword},
                     {"None", Keyword}, {"# approx", Comment}, {"pattern.match", Plain}}},
        {.name = "go",
         .fileNames = {"main.go"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "`",
         .settings = {{"TabSize", 4}, {"TabsAsSpaces", 0}, {"ConvertTabsToSpacesOnSave", 0}},
         .sample = "func main() {\n"
                   "    var ok bool = true\n"
                   "    fmt.Println(`raw\n"
                   "\\n text`, 0x1F) // hi\n"
                   "}",
         .colours = {{"func", Keyword}, {"var", Keyword}, {"bool", Keyword},
                     {"true", Keyword}, {"Println", Plain}, {"`raw\n\\n text`", String},
                     {"0x1F", Number}, {"// hi", Comment}}},
        {.name = "rust",
         .fileNames = {"lib.rs"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .settings = {{"TabSize", 4}, {"TabsAsSpaces", 1}},
         .sample = "pub fn main() -> Result<(), String> {\n"
                   "    let mut n: u32 = 7; // seven\n"
                   "    println!(\"{}\", n);\n"
                   "    /* not\n"
                   "       yet */ Ok(())\n"
                   "}",
         .colours = {{"pub", Keyword}, {"fn", Keyword}, {"Result", Plain}, {"let", Keyword},
                     {"mut", Keyword}, {"u32", Keyword}, {"7", Number},
                     {"// seven", Comment}, {"println", Plain}, {"\"{}\"", String},
                     {"/* not\n       yet */", Comment}, {"Ok", Keyword}}},
        {.name = "swift",
         .fileNames = {"App.swift"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "\"\"\"",
         .sample = "#if DEBUG\n"
                   "@MainActor final class Model { var name = \"\"\"\n"
                   "    multi\n"
                   "    \"\"\" } // end\n"
                   "guard let m = model else { return nil }",
         .colours = {{"#if", Keyword}, {"DEBUG", Plain}, {"@MainActor", Keyword},
                     {"final", Keyword}, {"class", Keyword}, {"Model", Plain},
                     {"var", Keyword}, {"\"\"\"\n    multi\n    \"\"\"", String},
                     {"// end", Comment}, {"guard", Keyword}, {"nil", Keyword}}},
        {.name = "kotlin",
         .fileNames = {"Main.kt", "build.gradle.kts"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .multilineString = "\"\"\"",
         .sample = "data class User(val name: String, var age: Int = 30) // model\n"
                   "val ok = x !in range && y.value\n"
                   "val raw = \"\"\"\n"
                   "C:\\dir\n"
                   "\"\"\"",
         .colours = {{"data", Keyword}, {"class", Keyword}, {"val", Keyword},
                     {"String", Plain}, {"var", Keyword}, {"30", Number},
                     {"// model", Comment}, {"!in", Keyword}, {"y.value", Plain},
                     {"\"\"\"\nC:\\dir\n\"\"\"", String}}},
        {.name = "php",
         .fileNames = {"index.php"},
         .lineComment = "//", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .sample = "<?php\n"
                   "function greet(string $name): string { return \"Hi \" . $name; } // hi\n"
                   "$this->count = 5; /* five */",
         .colours = {{"<?php", Keyword}, {"function", Keyword}, {"greet", Plain},
                     {"string", Keyword}, {"$name", Plain}, {"return", Keyword},
                     {"\"Hi \"", String}, {"// hi", Comment}, {"$this", Keyword},
                     {"5", Number}, {"/* five */", Comment}}},
        {.name = "ruby",
         .fileNames = {"app.rb", "Gemfile", "Rakefile"},
         .lineComment = "#", .blockCommentStart = "=begin", .blockCommentEnd = "=end",
         .settings = {{"TabSize", 2}, {"TabsAsSpaces", 1}},
         .sample = "=begin\n"
                   "notes\n"
                   "=end\n"
                   "class Greeter < Base # greets\n"
                   "  attr_reader :count\n"
                   "  def hello(name) = puts(\"hi #{name}\") unless name.nil?\n"
                   "end",
         .colours = {{"=begin\nnotes\n=end", Comment}, {"class", Keyword}, {"Greeter", Plain},
                     {"# greets", Comment}, {"attr_reader", Keyword}, {"count", Plain},
                     {"def", Keyword}, {"\"hi #{name}\"", String}, {"unless", Keyword},
                     {"nil?", Plain}, {"\nend", Keyword}}},
        {.name = "perl",
         .fileNames = {"script.pl", "Module.pm"},
         .lineComment = "#", .blockCommentStart = "=pod", .blockCommentEnd = "=cut",
         .sample = "use strict;\n"
                   "my $count = 0; # none yet\n"
                   "print \"done\\n\" if $count eq '0';\n"
                   "=pod\n"
                   "Docs here.\n"
                   "=cut",
         .colours = {{"use", Keyword}, {"strict", Plain}, {"my", Keyword}, {"count", Plain},
                     {"0", Number}, {"# none yet", Comment}, {"print", Plain},
                     {"\"done\\n\"", String}, {"if", Keyword}, {"eq", Keyword},
                     {"'0'", String}, {"=pod\nDocs here.\n=cut", Comment}}},
        {.name = "lua",
         .fileNames = {"init.lua"},
         .lineComment = "--",
         .sample = "local function add(a, b) return a + b end -- sum\n"
                   "--[[ long\n"
                   "comment ]] x = nil",
         .colours = {{"local", Keyword}, {"function", Keyword}, {"add", Plain},
                     {"return", Keyword}, {"end", Keyword}, {"-- sum", Comment},
                     {"--[[ long", Comment}, {"nil", Keyword}}},
        {.name = "shell",
         .fileNames = {"build.sh", ".bashrc", ".profile"},
         .lineComment = "#",
         .sample = "#!/bin/bash\n"
                   "if [[ -n \"$1\" ]]; then export NAME='x'; fi # check\n"
                   "for f in *.txt; do echo \"$f\"; done",
         .colours = {{"#!/bin/bash", Comment}, {"if", Keyword}, {"[[", Keyword},
                     {"\"$1\"", String}, {"]]", Keyword}, {"then", Keyword},
                     {"export", Keyword}, {"NAME", Plain}, {"'x'", String}, {"fi", Keyword},
                     {"# check", Comment}, {"for", Keyword}, {"do", Keyword},
                     {"echo", Plain}, {"done", Keyword}}},
        {.name = "powershell",
         .fileNames = {"setup.ps1", "Tools.psm1", "Tools.psd1"},
         .lineComment = "#",
         .sample = "function Get-Size {\n"
                   "    param([int]$Limit = 10)\n"
                   "    if ($Limit -gt 5 -and $true) { return \"big\" } # size\n"
                   "    ForEach ($x in $list) {}\n"
                   "}",
         .colours = {{"function", Keyword}, {"Get-Size", Plain}, {"param", Keyword},
                     {"$Limit", Plain}, {"10", Number}, {"if", Keyword}, {"-gt", Keyword},
                     {"-and", Keyword}, {"$true", Keyword}, {"return", Keyword},
                     {"\"big\"", String}, {"# size", Comment}, {"ForEach", Keyword}}},
        {.name = "sql",
         .fileNames = {"schema.sql"},
         .lineComment = "--", .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .sample = "SELECT name, COUNT(*) FROM users WHERE age >= 18 -- adults\n"
                   "select id from t where flag is not null and name = 'Ann'; /* lower */",
         .colours = {{"SELECT", Keyword}, {"COUNT", Plain}, {"FROM", Keyword},
                     {"users", Plain}, {"WHERE", Keyword}, {"18", Number},
                     {"-- adults", Comment}, {"select", Keyword}, {"from", Keyword},
                     {"where", Keyword}, {"is", Keyword}, {"not", Keyword},
                     {"null", Keyword}, {"'Ann'", String}, {"/* lower */", Comment}}},
        {.name = "html",
         .fileNames = {"index.html", "page.htm"},
         .blockCommentStart = "<!--", .blockCommentEnd = "-->",
         .sample = "<!DOCTYPE html>\n"
                   "<p class=\"intro\">Hi <b>there</b></p> <!-- greeting -->",
         .colours = {{"<!DOCTYPE", Keyword}, {"<p", Keyword}, {"class", Plain},
                     {"\"intro\"", String}, {"Hi", Plain}, {"<b", Keyword},
                     {"there", Plain}, {"/b", Keyword}, {"/p", Keyword},
                     {"<!-- greeting -->", Comment}}},
        {.name = "xml",
         .fileNames = {"pom.xml", "icon.svg", "Info.plist", "schema.xsd", "App.csproj"},
         .blockCommentStart = "<!--", .blockCommentEnd = "-->",
         .sample = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<config xmlns:x=\"urn:x\"><![CDATA[a < b]]><!-- note --></config>",
         .colours = {{"<?xml", Keyword}, {"version", Plain}, {"\"1.0\"", String},
                     {"config", Plain}, {"xmlns", Keyword}, {"<![CDATA", Keyword},
                     {"<!-- note -->", Comment}}},
        {.name = "css",
         .fileNames = {"site.css"},
         .blockCommentStart = "/*", .blockCommentEnd = "*/",
         .sample = "@media (max-width: 600px) {\n"
                   "  .card { margin-top: 8px; color: red !important; } /* small */\n"
                   "}",
         .colours = {{"@media", Keyword}, {"max-width", Keyword}, {"600", Number},
                     {"card", Plain}, {"margin-top", Keyword}, {"8", Number},
                     {"color", Keyword}, {"red", Plain}, {"!important", Keyword},
                     {"/* small */", Comment}}},
        {.name = "json",
         .fileNames = {"package.json"},
         .sample = "{\"name\": \"scrivlet\", \"tabs\": 4, \"wrap\": false, \"font\": null}",
         .colours = {{"\"name\"", String}, {"\"scrivlet\"", String}, {"4", Number},
                     {"false", Keyword}, {"null", Keyword}}},
        {.name = "yaml",
         .fileNames = {"ci.yml", "config.yaml", ".clang-format"},
         .lineComment = "#",
         .settings = {{"TabSize", 2}, {"TabsAsSpaces", 1}},
         .sample = "---\n"
                   "name: build # job\n"
                   "on:\n"
                   "  push: true\n"
                   "steps: [~, 'a', 2]",
         .colours = {{"---", Keyword}, {"name", Plain}, {"# job", Comment}, {"on", Plain},
                     {"true", Keyword}, {"~", Keyword}, {"'a'", String}, {"2", Number}}},
        {.name = "toml",
         .fileNames = {"Cargo.toml"},
         .lineComment = "#", .multilineString = "\"\"\"",
         .sample = "[package]\n"
                   "name = \"scrivlet\" # the editor\n"
                   "version = 3\n"
                   "desc = \"\"\"\n"
                   "multi\n"
                   "\"\"\"\n"
                   "fast = true",
         .colours = {{"package", Plain}, {"\"scrivlet\"", String}, {"# the editor", Comment},
                     {"3", Number}, {"\"\"\"\nmulti\n\"\"\"", String}, {"true", Keyword}}},
        {.name = "ini",
         .fileNames = {"php.ini", "setup.cfg", "nginx.conf", ".editorconfig"},
         .lineComment = "#",
         .sample = "[core]\n"
                   "autocrlf = false # keep\n"
                   "size = 12\n"
                   "name = \"main\"",
         .colours = {{"core", Plain}, {"autocrlf", Plain}, {"false", Keyword},
                     {"# keep", Comment}, {"12", Number}, {"\"main\"", String}}},
        {.name = "markdown",
         .fileNames = {"README.md", "notes.markdown"},
         .blockCommentStart = "<!--", .blockCommentEnd = "-->", .multilineString = "```",
         .settings = {{"RemoveTrailingSpaceOnSave", 0}},
         .sample = "# Title\n"
                   "- 2 items\n"
                   "<!-- hidden -->\n"
                   "```\n"
                   "int x = 1; // code\n"
                   "```",
         .colours = {{"#", Keyword}, {"Title", Plain}, {"-", Keyword}, {"2", Number},
                     {"items", Plain}, {"<!-- hidden -->", Comment},
                     {"```\nint x = 1; // code\n```", String}}},
        {.name = "makefile",
         .fileNames = {"Makefile", "makefile", "GNUmakefile", "rules.mk"},
         .lineComment = "#",
         .settings = {{"TabSize", 8}, {"TabsAsSpaces", 0}, {"ConvertTabsToSpacesOnSave", 0}},
         .sample = "CFLAGS := -O2 # optimise\n"
                   ".PHONY: all\n"
                   "objects := $(patsubst %.c,%.o,$(wildcard *.c)) $(filter-out x.o,$(y))\n"
                   "ifeq ($(CC),gcc)\n"
                   "        $(CC) -o app $^\n"
                   "endif",
         .colours = {{"CFLAGS", Plain}, {"O2", Plain}, {"# optimise", Comment},
                     {".PHONY", Keyword}, {"patsubst", Keyword}, {"wildcard", Keyword},
                     {"filter-out", Keyword}, {"ifeq", Keyword}, {"endif", Keyword}}},
        {.name = "cmake",
         .fileNames = {"CMakeLists.txt", "Toolchain.cmake"},
         .lineComment = "#",
         .sample = "cmake_minimum_required(VERSION 3.20)\n"
                   "project(scrivlet LANGUAGES CXX) # the editor\n"
                   "if(NOT WIN32 AND UNIX)\n"
                   "  target_link_libraries(app PRIVATE pcre2)\n"
                   "  message(STATUS \"done\")\n"
                   "endif()",
         .colours = {{"cmake_minimum_required", Keyword}, {"3.20", Number},
                     {"project", Keyword}, {"scrivlet", Plain}, {"# the editor", Comment},
                     {"if", Keyword}, {"NOT", Keyword}, {"WIN32", Plain}, {"AND", Keyword},
                     {"target_link_libraries", Keyword}, {"PRIVATE", Keyword},
                     {"STATUS", Keyword}, {"\"done\"", String}, {"endif", Keyword}}},
        {.name = "dockerfile",
         .fileNames = {"Dockerfile", "Dockerfile.dev", "app.dockerfile", "Containerfile"},
         .lineComment = "#",
         .sample = "FROM debian:12 AS build # base\n"
                   "RUN apt-get update && apt-get install -y cmake\n"
                   "COPY . /src\n"
                   "ENV MODE=\"release\"",
         .colours = {{"FROM", Keyword}, {"debian", Plain}, {"12", Number}, {"AS", Keyword},
                     {"# base", Comment}, {"RUN", Keyword}, {"cmake", Plain},
                     {"COPY", Keyword}, {"ENV", Keyword}, {"\"release\"", String}}},
        {.name = "text",
         .fileNames = {"notes.txt", "requirements.txt", "README", "LICENSE", "build.log"},
         .sample = "Version 2 of the notes, see \"intro\" # not a comment",
         .colours = {{"Version", Plain}, {"2", Number}, {"\"intro\"", String},
                     {"# not a comment", Plain}}},
    };
    return languages;
}

// Colours a sample the way the view draws it: the matcher is asked at every position, and
// inside a block comment or a multi-line string only the token that ends it counts. The state
// carries from one line to the next. Line breaks keep the colour of the state around them.
std::vector<Colour> ColourSample(const HighlighterLanguage& language, const std::string& sample)
{
    std::vector<Colour> colours(sample.size(), Plain);
    // The two flags are never set together: inside a comment only its end marker gets through, so
    // no string can open, and inside a string only the string marker does, so no comment can.
    bool inComment = false;
    bool inString = false;
    size_t lineStart = 0;
    // The bound is inclusive so that text after a final line break, even if empty, is taken as a
    // line. For the last line lineEnd is the sample's size, so lineStart becomes size + 1 and the
    // loop ends.
    while (lineStart <= sample.size()) {
        size_t lineEnd = sample.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = sample.size();
        }
        // A copy of one line ends where the line does, so the matcher cannot see across the break.
        // It gets the whole line and a position rather than the tail, so what stands before the
        // position is open to it as well.
        const std::string line = sample.substr(lineStart, lineEnd - lineStart);
        const int length = static_cast<int>(line.size());
        int position = 0;
        while (position < length) {
            const HighlighterToken* token = language.MatchToken(line.c_str(), position);
            // Text inside a comment can still look like code to the matcher, which is not told of
            // the state. Only the end marker may act, or a quote or a keyword in the comment would
            // be coloured as its own.
            if (token != nullptr && inComment &&
                token->m_kind != HighlighterToken::BlockCommentEnd) {
                token = nullptr;
            }
            // The same for an open string: in the Markdown sample the number in "int x = 1; //
            // code" keeps the string's colour, and the closing fence is the next token to count.
            if (token != nullptr && inString &&
                token->m_kind != HighlighterToken::MultilineString) {
                token = nullptr;
            }
            // With no usable token the byte takes the colour of the open state and the scan moves
            // on by one. A token of zero length goes this way too, as it would leave position
            // unchanged and the loop would not end.
            if (token == nullptr || token->m_length <= 0) {
                colours[lineStart + position] = inComment ? Comment : inString ? String : Plain;
                ++position;
                continue;
            }
            int end = position + token->m_length;
            Colour colour = Plain;
            switch (token->m_kind) {
            case HighlighterToken::LineComment:
                // The token is only as long as its marker, 2 for "//", while the comment runs to
                // the end of the line. No flag is set, so the next line starts afresh.
                end = length;
                colour = Comment;
                break;
            case HighlighterToken::BlockCommentStart:
                inComment = true;
                colour = Comment;
                break;
            case HighlighterToken::BlockCommentEnd:
                // An end marker with no open comment is plain. The colour is chosen before the
                // flag is cleared, since the marker still belongs to the comment it closes.
                colour = inComment ? Comment : Plain;
                inComment = false;
                break;
            case HighlighterToken::Keyword:
                colour = Keyword;
                break;
            case HighlighterToken::Number:
                colour = Number;
                break;
            case HighlighterToken::String:
                colour = String;
                break;
            case HighlighterToken::MultilineString:
                colour = String;
                // Opening and closing markers are the same token, so each one flips the state;
                // both are coloured as part of the string.
                inString = !inString;
                break;
            }
            // Keeps a token from colouring the line break or the start of the next line, and from
            // writing past the end on the last line.
            end = std::min(end, length);
            for (int i = position; i < end; ++i) {
                colours[lineStart + i] = colour;
            }
            position = end;
        }
        // The last line has no line break, so lineEnd would be one past the last colour.
        if (lineEnd < sample.size()) {
            colours[lineEnd] = inComment ? Comment : inString ? String : Plain;
        }
        lineStart = lineEnd + 1;
    }
    return colours;
}

// Holds the load that the tests share. They only read g_syntaxLanguages, so they can run in
// whatever order, and pointers into it stay valid until the suite's tear-down empties it.
class ShippedSyntax : public testing::Test
{
protected:
    // The files are loaded once, from the source tree's data/syntax, by the start-up call.
    static void SetUpTestSuite()
    {
        // LoadLanguages is given no folder, so the working directory decides where it looks. It is
        // set to the source root for the load and put back at the end, for the tests that come
        // after in the same process.
        const std::filesystem::path previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(SourceRoot());

        // With no display an unanswered assertion would end the test run, so a few answers
        // are queued; any of them being taken is a failure reported by the test below.
        ClearMessageDialogAnswers();
        // The errors are read from the boxes shown, so assertion boxes must not be silenced during
        // the load. The flag is reset again afterwards so that the load leaves no silencing behind
        // for other tests.
        g_releaseAssertsSilenced = false;
        for (int i = 0; i < 8; ++i) {
            QueueMessageDialogAnswer(ResultNo);
        }
        // Languages left by an earlier test would be counted beside the new ones, and the check
        // for exactly one of each name would fail.
        g_syntaxLanguages.clear();
        PrefsManager prefs;
        prefs.AddDefaults();
        LoadLanguages(prefs);
        // Taken before the unused answers are cleared, and kept in a static because no test object
        // exists yet to hold them. EveryFileLoadsWithoutAnErrorAndIsListed reports them.
        s_loadMessages = TakeAnsweredMessageDialogs();
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;

        std::filesystem::current_path(previousFolder);
    }

    // The list is global, so it is emptied for whatever suite runs next.
    static void TearDownTestSuite() { g_syntaxLanguages.clear(); }

    static std::filesystem::path SourceRoot()
    {
        // This file is tests/unit/editor/shipped_syntax_test.cpp.
        const std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path();
        // Three steps up from tests/unit/editor: to tests/unit, to tests, to the root. Moving this
        // file to another depth means changing the count here.
        return folder.parent_path().parent_path().parent_path();
    }

    // Finds a language by its exact name, or returns null when none was loaded under it; callers
    // assert on that before use. The pointer belongs to g_syntaxLanguages.
    static const HighlighterLanguage* Loaded(const char* name)
    {
        for (const auto& language : g_syntaxLanguages) {
            if (language->m_name == name) {
                return language.get();
            }
        }
        return nullptr;
    }

    static std::vector<AnsweredMessageDialog> s_loadMessages;
};

std::vector<AnsweredMessageDialog> ShippedSyntax::s_loadMessages;

// Checks the table and the loaded list against each other in both directions, so neither a file
// without a row nor a row without a file goes unnoticed.
TEST_F(ShippedSyntax, EveryFileLoadsWithoutAnErrorAndIsListed)
{
    for (const AnsweredMessageDialog& message : s_loadMessages) {
        ADD_FAILURE() << message.caption << ": " << message.text;
    }

    // A file whose name line is missing or misspelt would load as "Unknown" or under a name
    // the table does not know.
    for (const auto& language : g_syntaxLanguages) {
        bool listed = false;
        for (const ShippedLanguage& row : ShippedLanguages()) {
            listed = listed || language->m_name == row.name;
        }
        EXPECT_TRUE(listed) << "no row for the shipped language '" << language->m_name << "'";
    }
    for (const ShippedLanguage& row : ShippedLanguages()) {
        SCOPED_TRACE(row.name);
        // A language goes by the name written inside its file, so the file's own name is checked
        // separately; the table uses one name for both.
        EXPECT_TRUE(std::filesystem::is_regular_file(SourceRoot() / "data" / "syntax" /
                                                     (std::string(row.name) + ".syntax")));
        // Counted rather than merely looked up: 0 means that no file was loaded under this name, 2
        // that it was loaded twice, which Loaded would hide by returning the first.
        int loaded = 0;
        for (const auto& language : g_syntaxLanguages) {
            loaded += language->m_name == row.name ? 1 : 0;
        }
        EXPECT_EQ(loaded, 1) << "languages named '" << row.name << "'";
    }
}

// Compares the parsed markers and settings with the row, checking absence as well as presence. The
// asserts end the whole test at the first missing language, marker or setting, so the rows after
// it are not looked at in that run.
TEST_F(ShippedSyntax, MarkersAndSettingValuesAreReadAsWritten)
{
    for (const ShippedLanguage& row : ShippedLanguages()) {
        SCOPED_TRACE(row.name);
        const HighlighterLanguage* language = Loaded(row.name);
        ASSERT_NE(language, nullptr);

        // Pairs each loaded marker with the row's text and the kind it must carry. The kind
        // matters as much as the text, since the switch in ColourSample goes by it.
        const struct {
            const HighlighterToken* token;
            const char* expected;
            HighlighterToken::Kind kind;
        } markers[] = {
            {language->m_lineComment.get(), row.lineComment, HighlighterToken::LineComment},
            {language->m_blockCommentStart.get(), row.blockCommentStart,
             HighlighterToken::BlockCommentStart},
            {language->m_blockCommentEnd.get(), row.blockCommentEnd,
             HighlighterToken::BlockCommentEnd},
            {language->m_multilineString.get(), row.multilineString,
             HighlighterToken::MultilineString},
        };
        for (const auto& marker : markers) {
            SCOPED_TRACE(static_cast<int>(marker.kind));
            // Leaves before the checks below, which read the token and take strlen of the expected
            // text; a null expected text would break both.
            if (marker.expected == nullptr) {
                EXPECT_EQ(marker.token, nullptr);
                continue;
            }
            ASSERT_NE(marker.token, nullptr);
            EXPECT_EQ(marker.token->m_text, marker.expected);
            // The stored length is what the scan advances by, so it has to agree with the text: 4
            // for "<!--", 3 for "```".
            EXPECT_EQ(marker.token->m_length, static_cast<int>(strlen(marker.expected)));
            EXPECT_EQ(marker.token->m_kind, marker.kind);
        }

        for (const auto& [setting, value] : row.settings) {
            // Settings are stored under a name with the language appended, so TabSize of the
            // python row is looked up as "TabSize.python".
            const std::string key = std::string(setting) + "." + row.name;
            const Setting* stored = language->m_settings.GetData(key.c_str(), nullptr);
            ASSERT_NE(stored, nullptr) << key;
            // The type has to be known before the cast below, which is unchecked: reading another
            // kind of setting as an IntSetting would be undefined.
            ASSERT_EQ(stored->m_type, Setting::Int) << key;
            EXPECT_EQ(static_cast<const IntSetting*>(stored)->m_value, value) << key;
        }
        // The other direction: whatever the file set must be in the row. The settings are walked
        // by slot and a slot can be unused, so it is tested before its name is read. For Go the
        // three names such as "TabSize.go" are expected, while a fourth would be reported.
        for (int slot = 0; slot < language->m_settings.Size(); ++slot) {
            if (!language->m_settings.ValidIndex(slot)) {
                continue;
            }
            const char* key = language->m_settings.GetName(slot);
            bool expected = false;
            for (const auto& [setting, value] : row.settings) {
                const std::string own = std::string(setting) + "." + row.name;
                expected = expected || StringEqualsNoCase(key, own.c_str());
            }
            EXPECT_TRUE(expected) << "unexpected setting " << key;
        }
    }
}

// The languages are tried in the order the folder listing gives the files, which differs
// between file systems, so a name claimed by two languages (CMakeLists.txt by CMake and by
// plain text's *.txt, a header by C and C++) would open in either one.
TEST_F(ShippedSyntax, TypicalFileNamesOpenInExactlyTheirOwnLanguage)
{
    for (const ShippedLanguage& row : ShippedLanguages()) {
        const HighlighterLanguage* own = Loaded(row.name);
        ASSERT_NE(own, nullptr) << row.name;
        for (const char* fileName : row.fileNames) {
            SCOPED_TRACE(fileName);
            const std::string path = std::string("/home/user/project/") + fileName;
            const HighlighterLanguage* found = FindLanguageForFile(path.c_str());
            // A null result becomes a text that equals no row's name, so it fails the comparison
            // with a readable message and is not dereferenced.
            EXPECT_EQ(found ? found->m_name : "no language", row.name);
            for (const auto& language : g_syntaxLanguages) {
                // Every loaded language is asked, as the lookup shows only one winner. For
                // "php.ini" the ini language has to answer true, and php, despite the name, false.
                EXPECT_EQ(language->DoesPatternMatchFilename(fileName), language.get() == own)
                    << language->m_name;
            }
        }
    }
}

// Runs the loaded matcher over the row's sample and compares only the pieces listed, so bytes
// outside them are not checked. A missing language or a text not found ends the test; a wrong
// colour is noted and the checks go on.
TEST_F(ShippedSyntax, SamplesColourAsTheViewDrawsThem)
{
    for (const ShippedLanguage& row : ShippedLanguages()) {
        SCOPED_TRACE(row.name);
        const HighlighterLanguage* language = Loaded(row.name);
        ASSERT_NE(language, nullptr);
        const std::string sample = row.sample;
        const std::vector<Colour> colours = ColourSample(*language, sample);
        for (const Expected& expected : row.colours) {
            SCOPED_TRACE(expected.text);
            const size_t start = sample.find(expected.text);
            // Has to stop here: npos used as an offset into colours would read far outside it.
            ASSERT_NE(start, std::string::npos) << "not in the sample";
            // Compared byte by byte, so a piece coloured only in part fails. With "margin-top", a
            // match of "margin" alone would fail from the hyphen at offset 6.
            for (size_t i = start; i < start + strlen(expected.text); ++i) {
                // Line breaks are listed only to let a piece reach over lines or to find it, as in
                // "\nend", whose break is plain while the word is a keyword.
                if (sample[i] == '\n') {
                    continue;
                }
                EXPECT_STREQ(ColourName(colours[i]), ColourName(expected.colour))
                    << "at '" << sample[i] << "', offset " << i - start;
            }
        }
    }
}

// A keyword listed after a shorter one that it starts with, where the rest begins with a
// delimiter ("margin" before "margin-top"), or listed twice, or starting with a comment marker
// or a digit, is never coloured as itself.
TEST_F(ShippedSyntax, EveryKeywordIsMatchedAsItself)
{
    // Goes by the loaded keywords rather than by the table, so keywords that occur in no sample
    // are covered too.
    for (const auto& language : g_syntaxLanguages) {
        SCOPED_TRACE(language->m_name);
        for (const std::vector<HighlighterToken>& bucket : language->m_keywords) {
            // Taken by reference, since the address is compared below; a copy would not equal the
            // matcher's result.
            for (const HighlighterToken& keyword : bucket) {
                EXPECT_EQ(keyword.m_kind, HighlighterToken::Keyword) << keyword.m_text;
                EXPECT_EQ(keyword.m_length, static_cast<int>(keyword.m_text.size()))
                    << keyword.m_text;
                // Compares addresses, not texts. Of two entries with the same text the matcher
                // gives back one, so the other fails here; comparing texts would let it pass. The
                // keyword stands alone as the line, so nothing around it can influence the match.
                EXPECT_EQ(language->MatchToken(keyword.m_text.c_str(), 0), &keyword)
                    << keyword.m_text;
            }
        }
    }
}

}  // namespace
