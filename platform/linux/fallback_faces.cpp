/*
 * Finds a face for a character in two stages: FaceFor walks fontconfig's sorted list, passing over
 * entries whose character set lacks the character, and OpenEntry opens and sizes the files that
 * remain. The plain FT_Face pointers remembered by character stay valid because m_entryFaces owns
 * the faces and keeps them until this object goes.
 */
#include "platform/linux/fallback_faces.h"

#include <climits>
#include <cstdlib>

// Takes ownership of config and pattern, which are destroyed with this object; the library is only
// borrowed.
FallbackFaces::FallbackFaces(FT_Library library, FcConfig* config, FcPattern* pattern,
                             int pixelSize)
    : m_library(library), m_config(config), m_pattern(pattern), m_pixelSize(pixelSize)
{
}

FallbackFaces::~FallbackFaces() = default;

FT_Face FallbackFaces::FaceFor(char32_t codePoint)
{
    const auto known = m_faceOfCodePoint.find(codePoint);
    if (known != m_faceOfCodePoint.end()) {
        return known->second;
    }
    if (!m_sortedAsked) {
        m_sortedAsked = true;
        ++m_fontconfigQueries;
        FcResult result = FcResultNoMatch;
        // FcTrue trims the list of faces that add no characters to those before them. If the sort
        // fails the list stays empty and every character gets nullptr.
        m_sorted.reset(FcFontSort(m_config.get(), m_pattern.get(), FcTrue, nullptr, &result));
        const int count = m_sorted ? m_sorted->nfont : 0;
        m_entryFaces.resize(static_cast<size_t>(count));
        m_entryTried.resize(static_cast<size_t>(count), false);
    }
    FT_Face found = nullptr;
    const int count = static_cast<int>(m_entryFaces.size());
    for (int i = 0; i < count && !found; ++i) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(m_sorted->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, codePoint)) {
            continue;
        }
        const FT_Face face = OpenEntry(i);
        // The character set is fontconfig's record; the opened face has the last word, index 0
        // meaning it has no such glyph. The search then goes on to the next entry.
        if (face && FT_Get_Char_Index(face, codePoint) != 0) {
            found = face;
        }
    }
    m_faceOfCodePoint.emplace(codePoint, found);
    return found;
}

FT_Face FallbackFaces::OpenEntry(int index)
{
    const size_t slot = static_cast<size_t>(index);
    if (m_entryTried[slot]) {
        return m_entryFaces[slot].get();
    }
    // Set before any step that can fail, so a file that won't open is not tried again for each new
    // character.
    m_entryTried[slot] = true;
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(m_sorted->fonts[index], FC_FILE, 0, &file) != FcResultMatch) {
        return nullptr;
    }
    FcPatternGetInteger(m_sorted->fonts[index], FC_INDEX, 0, &faceIndex);
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, reinterpret_cast<const char*>(file), faceIndex, &face) != 0) {
        return nullptr;
    }
    // From here the handle closes the face on every early return.
    FaceHandle handle(face);
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(m_pixelSize)) != 0) {
            return nullptr;
        }
    } else {
        // A face of bitmap strikes only (colour emoji): the strike nearest the size, which
        // drawing scales.
        if (face->num_fixed_sizes <= 0) {
            return nullptr;
        }
        int best = 0;
        int bestDistance = INT_MAX;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            const int distance = std::abs(face->available_sizes[i].height - m_pixelSize);
            // On a tie the earlier strike wins: for 16 pixels, heights 12 and 20 are both 4 away
            // and the first listed is kept.
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        if (FT_Select_Size(face, best) != 0) {
            return nullptr;
        }
    }
    m_entryFaces[slot] = std::move(handle);
    return face;
}
