// Each top-level source folder is a layer that includes only its own headers and those of the
// layers below it, so a layer can be built and tested without the ones above.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every layer and the other layers it may use, as the README's layout table and the layers'
// libraries in CMakeLists.txt have them.
const std::map<std::string, std::set<std::string>> kLayers = {
    {"lib", {}},
    {"system", {"lib"}},
    {"platform", {"lib", "system"}},
    {"command", {"lib"}},
    {"document", {"lib", "system"}},
    {"search", {"lib", "system", "document"}},
    {"config", {"lib", "system", "command"}},
    {"gui", {"lib", "system", "platform", "command", "config"}},
    {"editor",
     {"lib", "system", "platform", "command", "document", "search", "config", "gui"}},
    {"script",
     {"lib", "system", "platform", "command", "document", "search", "config", "gui", "editor"}},
    {"app",
     {"lib", "system", "platform", "command", "document", "search", "config", "gui", "editor",
      "script"}},
};

// What is wrong with a quoted include in a file of the layer, or empty when nothing is.
std::string Fault(const std::string& layer, const std::string& included)
{
    const size_t slash = included.find('/');
    const std::string folder = slash == std::string::npos ? "" : included.substr(0, slash);
    if (kLayers.count(folder) == 0) {
        return "names no layer";
    }
    if (folder != layer && kLayers.at(layer).count(folder) == 0) {
        return layer + " may not use " + folder;
    }
    return "";
}

// The .h and .cpp files of the layer, in path order.
std::vector<std::filesystem::path> SourceFiles(const std::filesystem::path& root,
                                               const std::string& layer)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(root / layer)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / layer)) {
            const std::filesystem::path extension = entry.path().extension();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(Layers, EveryIncludeIsOfTheOwnLayerOrOneItMayUse)
{
    const std::filesystem::path root = SCRIVLET_SOURCE_DIR;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]*)")re");
    std::ostringstream faults;
    int count = 0;
    for (const auto& [layer, uses] : kLayers) {
        for (const std::filesystem::path& path : SourceFiles(root, layer)) {
            std::ifstream file(path);
            std::string line;
            for (int number = 1; std::getline(file, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string fault = Fault(layer, match[1]);
                if (!fault.empty()) {
                    faults << "  " << path.lexically_relative(root).string() << ":" << number
                           << ": #include \"" << match[1] << "\" (" << fault << ")\n";
                    ++count;
                }
            }
        }
    }
    if (count > 0) {
        ADD_FAILURE() << count << " includes cross the layers:\n" << faults.str();
    }
}
