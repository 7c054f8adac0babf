/*
 * Checks which installed face is chosen for a character the main font may lack, using whatever
 * fontconfig finds on the machine, so DejaVu Sans Mono and DejaVu Sans must be installed. A helper
 * builds the font pattern and hands it over with the library; the test then asks for a table of
 * characters in order.
 */
#include "platform/linux/fallback_faces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// The faces behind DejaVu Sans Mono at 16 pixels, matched as a font matches its own face.
std::unique_ptr<FallbackFaces> MonoFallbacks(FT_Library library)
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return std::make_unique<FallbackFaces>(library, config, pattern, 16);
}

}  // namespace

TEST(FallbackFaces, EachCharacterGoesToAFaceThatHasItAndFontconfigIsAskedOnce)
{
    FT_Library raw = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&raw), 0);
    // Declared before the faces so that it is destroyed after them: FreeType faces belong to their
    // library and must not be used once it is gone.
    const std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> library(raw);
    const std::unique_ptr<FallbackFaces> faces = MonoFallbacks(library.get());

    const struct {
        char32_t codePoint;
        const char* family;  // null: no installed face has it
    } rows[] = {
        {U'A', "DejaVu Sans Mono"},
        {0x1F600, "DejaVu Sans"},    // an emoticon the fixed-width face lacks
        {0x10FFFD, nullptr},         // private use
        {0x1F600, "DejaVu Sans"},    // asked again: the same answer
    };
    for (const auto& row : rows) {
        const FT_Face face = faces->FaceFor(row.codePoint);
        if (!row.family) {
            EXPECT_EQ(face, nullptr) << static_cast<unsigned>(row.codePoint);
            continue;
        }
        ASSERT_NE(face, nullptr) << static_cast<unsigned>(row.codePoint);
        EXPECT_EQ(std::string(face->family_name), row.family);
        EXPECT_NE(FT_Get_Char_Index(face, row.codePoint), 0u);
        EXPECT_EQ(faces->FaceFor(row.codePoint), face);
    }
    // Seven lookups have run by now, among them a miss and a repeated character, yet they must
    // have cost one query.
    EXPECT_EQ(faces->m_fontconfigQueries, 1);
}
