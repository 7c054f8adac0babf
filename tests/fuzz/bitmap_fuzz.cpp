// The bitmap reader: a file is a picture whose every row can be read, or it is refused. A width
// that is no multiple of 16 raises the shipped pictures' fatal box, which the user may answer
// with No and go on.
#include "fuzz_input.h"
#include "platform/bitmap.h"

#include <string>

namespace
{

volatile unsigned g_sink;  // keeps the reads of every pixel

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDiagnostics(false);
    const std::string path = WriteFuzzFile("icon.bmp", data, size);
    BitmapRGBA bitmap;
    if (!bitmap.Load(path.c_str())) {
        return 0;
    }
    unsigned sum = 0;
    for (int row = 0; row < bitmap.m_height; ++row) {
        const Colour* line = bitmap.Line(row);
        for (int x = 0; x < bitmap.m_width; ++x) {
            sum += line[x].r;
        }
    }
    g_sink = sum;
    return 0;
}
