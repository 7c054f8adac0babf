#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>

// PDF pages of fixed-pitch text drawn with cairo. The PDF goes to a sink as cairo makes it.
class CairoPrintPages
{
public:
    // Takes the next piece of the PDF; false stops the output.
    using Sink = std::function<bool(const unsigned char* data, unsigned int length)>;

    CairoPrintPages() = default;
    CairoPrintPages(const CairoPrintPages&) = delete;
    CairoPrintPages& operator=(const CairoPrintPages&) = delete;

    // Pages of the size in points; the face is fontconfig's best fixed-pitch match for the
    // name, or "monospace" when that match is not fixed-pitch. False, with *detail, when no
    // surface or font can be made.
    bool Open(double width, double height, const std::string& faceName, double points, Sink sink,
              std::string* detail);

    double LineHeight() const { return m_lineHeight; }
    double CharacterWidth() const { return m_characterWidth; }

    // One row of UTF-8 text with its top-left corner at (x, y).
    void DrawText(double x, double y, const std::string& text);
    void ShowPage();
    // Ends the document; false, with *detail, when cairo or the sink failed on the way.
    bool Finish(std::string* detail);

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* context) const { cairo_destroy(context); }
    };

    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);

    Sink m_sink;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> m_surface;
    std::unique_ptr<cairo_t, ContextDeleter> m_context;
    double m_lineHeight = 0.0;
    double m_ascent = 0.0;
    double m_characterWidth = 0.0;
};
