// local_settings.txt: every value read must be one its setting can take, and what a save
// writes must read back as the same settings, without a warning.
#include "config/prefs_manager.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

// Maps each setting's name, in lower case, to its value as text, so that two managers can be
// compared in one step. Aborts when a string setting of a kind other than Text holds a value it
// does not accept.
std::map<std::string, std::string> Values(const PrefsManager& prefs)
{
    std::map<std::string, std::string> values;
    for (int slot = 0; slot < prefs.m_settings.Size(); ++slot) {
        if (!prefs.m_settings.ValidIndex(slot)) {
            continue;
        }
        const Setting* setting = prefs.m_settings.GetData(slot);
        char text[1024];
        setting->ToString(text, sizeof(text));
        if (setting->m_type == Setting::String) {
            const auto* string = static_cast<const StringSetting*>(setting);
            if (string->GetKind() != StringSetting::Kind::Text && !string->Accepts(text)) {
                std::fprintf(stderr, "fuzz: %s holds a value it refuses: %s\n",
                             prefs.m_settings.GetName(slot), text);
                std::abort();
            }
        }
        std::string name = prefs.m_settings.GetName(slot);
        for (char& c : name) {
            // The cast to unsigned char is needed because tolower is undefined for a negative char
            // other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        values[name] = text;
    }
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(true);
    const std::string path = WriteFuzzFile("local_settings.txt", data, size);
    std::map<std::string, std::string> loaded;
    {
        PrefsManager prefs;
        prefs.AddDefaults();
        prefs.Load(path.c_str());
        // Taken before Save, so that the comparison below is with what Load produced.
        loaded = Values(prefs);
        prefs.Save();
    }
    // A fresh manager starts from the defaults alone, so a changed value that did not reach the
    // file shows up as its default and fails the comparison.
    PrefsManager again;
    again.AddDefaults();
    again.Load(path.c_str());
    if (Values(again) != loaded) {
        std::fprintf(stderr, "fuzz: the saved settings read back differently\n");
        std::abort();
    }
    return 0;
}
