#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The faces a font falls back on for characters its own face lacks: fontconfig's list of the
// installed faces in order of preference for the font's pattern is asked for once, on the first
// missing character, and each character then goes to the first face in that list that has it.
// Faces are opened once and each character's answer (a face or none) is kept, so a frame never
// waits on fontconfig for a character it has already seen.
class FallbackFaces
{
public:
    // Takes the configuration and the substituted pattern the font's own face was matched with,
    // and draws at pixelSize pixels to the em. The library must outlive this.
    FallbackFaces(FT_Library library, FcConfig* config, FcPattern* pattern, int pixelSize);
    ~FallbackFaces();
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // The face to draw codePoint with, or nullptr when no installed face has it.
    FT_Face FaceFor(char32_t codePoint);

    // How many times fontconfig was asked for its list (at most once).
    int m_fontconfigQueries = 0;

private:
    struct ConfigDeleter {
        void operator()(FcConfig* config) const { FcConfigDestroy(config); }
    };
    struct PatternDeleter {
        void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
    };
    struct FontSetDeleter {
        void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
    };
    struct FaceDeleter {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

    // The face of entry `index` in the list, opened and sized on first use; nullptr when it
    // cannot be opened.
    FT_Face OpenEntry(int index);

    FT_Library m_library;
    std::unique_ptr<FcConfig, ConfigDeleter> m_config;
    std::unique_ptr<FcPattern, PatternDeleter> m_pattern;
    std::unique_ptr<FcFontSet, FontSetDeleter> m_sorted;
    int m_pixelSize;
    bool m_sortedAsked = false;
    std::vector<FaceHandle> m_entryFaces;  // by list entry; null until opened
    std::vector<bool> m_entryTried;
    std::unordered_map<char32_t, FT_Face> m_faceOfCodePoint;
};
