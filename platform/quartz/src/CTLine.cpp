// Single lines of text: glyphs of one font placed by their advances, drawn through cairo.
#include "CTInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
CFTypeID LineType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CTLine");
    return type;
}
} // namespace

struct OrvexCTLine : OrvexCFObject
{
    OrvexCTLine() : OrvexCFObject(LineType()) {}
    ~OrvexCTLine() override { CFRelease(font); }

    CTFontRef font = nullptr;
    bool hasColor = false;
    double color[4] = {0, 0, 0, 1};
    int underline = kCTUnderlineStyleNone;
    std::u16string text;
    std::vector<cairo_glyph_t> glyphs; // on the baseline, from x = 0
    std::vector<double> carets;        // x before each UTF-16 unit, and at the end
    double width = 0;
};

namespace
{
const OrvexCTLine* Line(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCTLine>(ref, LineType());
}

void Layout(OrvexCTLine* line, double kern)
{
    const OrvexCTFont* font = OrvexCT::Font(line->font);
    std::vector<CGGlyph> glyphs = font->GlyphsFor(line->text, nullptr);
    double x = 0;
    for (size_t i = 0; i < line->text.size(); ++i)
    {
        line->carets.push_back(x);
        CGGlyph g = glyphs[i];
        // Control characters (line breaks, tabs) take no room and draw nothing.
        if (g == 0xFFFF || line->text[i] < 0x20 || line->text[i] == 0x7F)
            continue;
        cairo_glyph_t glyph = {g, x, 0};
        line->glyphs.push_back(glyph);
        x += font->Advance(g) + kern;
    }
    line->carets.push_back(x);
    line->width = x;
}
} // namespace

extern "C"
{
    const CFStringRef kCTFontAttributeName = CFSTR("NSFont");
    const CFStringRef kCTForegroundColorAttributeName = CFSTR("CTForegroundColor");
    const CFStringRef kCTForegroundColorFromContextAttributeName =
        CFSTR("CTForegroundColorFromContext");
    const CFStringRef kCTUnderlineStyleAttributeName = CFSTR("NSUnderline");
    const CFStringRef kCTKernAttributeName = CFSTR("NSKern");

    CFTypeID CTLineGetTypeID(void)
    {
        return LineType();
    }

    CTLineRef CTLineCreateWithAttributedString(CFAttributedStringRef attrString)
    {
        CFStringRef string = CFAttributedStringGetString(attrString);
        if (!string)
            return nullptr;
        OrvexCTLine* line = new OrvexCTLine;
        CFIndex length = CFStringGetLength(string);
        line->text.resize(static_cast<size_t>(length));
        std::vector<UniChar> units(static_cast<size_t>(length));
        CFStringGetCharacters(string, CFRangeMake(0, length), units.data());
        line->text.assign(units.begin(), units.end());
        CFDictionaryRef attributes =
            length > 0 ? CFAttributedStringGetAttributes(attrString, 0, nullptr) : nullptr;
        CFTypeRef font =
            attributes ? CFDictionaryGetValue(attributes, kCTFontAttributeName) : nullptr;
        line->font =
            static_cast<CTFontRef>(CFRetain(OrvexCT::Font(font) ? font : OrvexCT::DefaultFont()));
        if (!line->font)
        {
            line->Release();
            return nullptr;
        }
        double kern = 0;
        if (attributes)
        {
            CFTypeRef color = CFDictionaryGetValue(attributes, kCTForegroundColorAttributeName);
            CFTypeRef fromContext =
                CFDictionaryGetValue(attributes, kCTForegroundColorFromContextAttributeName);
            bool useContext = fromContext && CFGetTypeID(fromContext) == CFBooleanGetTypeID() &&
                              CFBooleanGetValue(static_cast<CFBooleanRef>(fromContext));
            if (OrvexCGColor* c = OrvexQuartz::Color(color))
                if (!useContext)
                {
                    c->GetRGBA(line->color);
                    line->hasColor = true;
                }
            CFTypeRef underline = CFDictionaryGetValue(attributes, kCTUnderlineStyleAttributeName);
            if (underline && CFGetTypeID(underline) == CFNumberGetTypeID())
                CFNumberGetValue(static_cast<CFNumberRef>(underline), kCFNumberIntType,
                                 &line->underline);
            CFTypeRef kernValue = CFDictionaryGetValue(attributes, kCTKernAttributeName);
            if (kernValue && CFGetTypeID(kernValue) == CFNumberGetTypeID())
                CFNumberGetValue(static_cast<CFNumberRef>(kernValue), kCFNumberDoubleType, &kern);
            if (!std::isfinite(kern))
                kern = 0;
        }
        Layout(line, kern);
        return line;
    }

    void CTLineDraw(CTLineRef lineRef, CGContextRef context)
    {
        const OrvexCTLine* line = Line(lineRef);
        OrvexCGContext* ctx = OrvexQuartz::Context(context);
        if (!line || !ctx || !ctx->Cairo() || ctx->textMode == kCGTextInvisible ||
            (line->glyphs.empty() && (line->underline & 0xFF) == 0))
            return;
        const OrvexCTFont* font = OrvexCT::Font(line->font);
        // Glyph space (y down, as cairo's glyphs are) -> text space (y up) -> user space
        // through the text matrix, whose translation is the text position -> device.
        CGAffineTransform flip = {1, 0, 0, -1, 0, 0};
        CGAffineTransform toUser = OrvexQuartz::Multiply(flip, ctx->textMatrix);
        CGAffineTransform toDevice = OrvexQuartz::Multiply(toUser, ctx->state.ctm);
        if (!OrvexQuartz::IsInvertible(toDevice))
            return;
        cairo_t* cr = ctx->Cairo();
        ctx->BeginDraw();
        cairo_save(cr);
        cairo_matrix_t m = ctx->DeviceMatrix(toDevice);
        // Upright text starts on a whole pixel, so that its hinted outlines meet the pixel grid
        // as the hinting intended instead of being smeared across two rows.
        if (m.xy == 0 && m.yx == 0)
        {
            m.x0 = std::round(m.x0);
            m.y0 = std::round(m.y0);
        }
        cairo_set_matrix(cr, &m);
        cairo_set_font_face(cr, font->face);
        cairo_set_font_size(cr, font->size);
        cairo_font_options_t* options =
            OrvexCT::CreateFontOptions(ctx->Antialias() != CAIRO_ANTIALIAS_NONE);
        std::vector<cairo_glyph_t> shown = line->glyphs;
        if (m.xy == 0 && m.yx == 0 && shown.size() > 1)
        {
            // Each glyph lands on a whole pixel, so exact advances would leave gaps a pixel
            // wider or narrower between letters ("By pass"): drawn, the letters follow their
            // advances at the size shown, fitted to whole pixels as their hinted outlines are.
            // The line keeps its exact width for measuring.
            cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
            cairo_set_font_options(cr, options);
            cairo_scaled_font_t* drawn = cairo_get_scaled_font(cr);
            double x = shown[0].x;
            for (size_t i = 1; i <= shown.size(); ++i)
            {
                cairo_text_extents_t extents;
                cairo_scaled_font_glyph_extents(drawn, &line->glyphs[i - 1], 1, &extents);
                // Kerning and characters that draw nothing stay as laid out.
                const double next = i < shown.size() ? line->glyphs[i].x : line->width;
                const double extra =
                    next - line->glyphs[i - 1].x - font->Advance(line->glyphs[i - 1].index);
                x += extents.x_advance + extra;
                if (i < shown.size())
                    shown[i].x = x;
            }
            // As wide as measured: a label fitted to its text shows all of it, and a caret
            // placed by the measured widths stays on the text (fitted advances a fraction of a
            // pixel short each left it behind, by pixels over a long line). The fitted advances
            // shrink or grow evenly, each glyph on a whole pixel.
            const double start = shown[0].x;
            const double fitted = x - start;
            const double exact = line->width - line->glyphs[0].x;
            if (fitted != exact && fitted > 0 && exact > 0 && m.xx > 0)
            {
                for (size_t i = 1; i < shown.size(); ++i)
                {
                    const double at = start + (shown[i].x - start) * exact / fitted;
                    shown[i].x = std::round(at * m.xx) / m.xx;
                }
            }
        }
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        const double* rgba = line->hasColor ? line->color : ctx->state.fill;
        cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3] * ctx->state.alpha);
        cairo_set_operator(cr, ctx->Operator());
        cairo_set_antialias(cr, ctx->Antialias());
        // Only the glyphs that may touch the clip are drawn: a glyph's ink lies within two font
        // sizes of its origin on the baseline.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        const double margin = 2 * font->size;
        if (y0 - margin > 0 || y1 + margin < 0)
            shown.clear();
        shown.erase(std::remove_if(shown.begin(), shown.end(),
                                   [&](const cairo_glyph_t& glyph)
                                   { return glyph.x < x0 - margin || glyph.x > x1 + margin; }),
                    shown.end());
        // Glyphs beyond kMaxBitmapGlyphPixels on the device are filled as outlines: cairo keeps
        // a bitmap of every glyph it shows, and a skin's texts at a thousand pixels would fill
        // gigabytes with them. Outlines are what the bitmaps are made from; at such sizes the
        // two differ by no more than their edges' antialiasing.
        const double deviceSize = font->size * std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
        if (!shown.empty() && deviceSize > OrvexCT::kMaxBitmapGlyphPixels)
        {
            cairo_new_path(cr);
            cairo_glyph_path(cr, shown.data(), static_cast<int>(shown.size()));
            cairo_fill(cr);
        }
        else if (!shown.empty())
            cairo_show_glyphs(cr, shown.data(), static_cast<int>(shown.size()));
        if ((line->underline & 0xFF) != 0 && line->width > 0)
        {
            double thickness = font->underlineThickness;
            if ((line->underline & 0xFF) == kCTUnderlineStyleThick)
                thickness *= 2;
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, -font->underlinePosition - thickness / 2, line->width,
                            thickness);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        ctx->EndDraw();
    }

    double CTLineGetTypographicBounds(CTLineRef lineRef, CGFloat* ascent, CGFloat* descent,
                                      CGFloat* leading)
    {
        const OrvexCTLine* line = Line(lineRef);
        const OrvexCTFont* font = line ? OrvexCT::Font(line->font) : nullptr;
        bool empty = !line || line->text.empty();
        if (ascent)
            *ascent = empty ? 0 : static_cast<CGFloat>(font->ascent);
        if (descent)
            *descent = empty ? 0 : static_cast<CGFloat>(font->descent);
        if (leading)
            *leading = empty ? 0 : static_cast<CGFloat>(font->leading);
        return line ? line->width : 0;
    }

    CGRect CTLineGetImageBounds(CTLineRef lineRef, CGContextRef context)
    {
        const OrvexCTLine* line = Line(lineRef);
        if (!line || line->glyphs.empty())
            return CGRectNull;
        const OrvexCTFont* font = OrvexCT::Font(line->font);
        cairo_text_extents_t e;
        cairo_scaled_font_glyph_extents(font->scaledFont, line->glyphs.data(),
                                        static_cast<int>(line->glyphs.size()), &e);
        if (e.width <= 0 || e.height <= 0)
            return CGRectNull;
        // cairo measures downward; text space grows upward.
        CGRect box = CGRectMake(static_cast<CGFloat>(e.x_bearing),
                                static_cast<CGFloat>(-(e.y_bearing + e.height)),
                                static_cast<CGFloat>(e.width), static_cast<CGFloat>(e.height));
        return CGRectApplyAffineTransform(box, CGContextGetTextMatrix(context));
    }

    CFIndex CTLineGetGlyphCount(CTLineRef lineRef)
    {
        const OrvexCTLine* line = Line(lineRef);
        return line ? static_cast<CFIndex>(line->glyphs.size()) : 0;
    }

    CFRange CTLineGetStringRange(CTLineRef lineRef)
    {
        const OrvexCTLine* line = Line(lineRef);
        return CFRangeMake(0, line ? static_cast<CFIndex>(line->text.size()) : 0);
    }

    double CTLineGetTrailingWhitespaceWidth(CTLineRef lineRef)
    {
        const OrvexCTLine* line = Line(lineRef);
        if (!line)
            return 0;
        size_t end = line->text.size();
        size_t start = end;
        while (start > 0 && (line->text[start - 1] == ' ' || line->text[start - 1] == '\t'))
            --start;
        return line->carets[end] - line->carets[start];
    }

    CGFloat CTLineGetOffsetForStringIndex(CTLineRef lineRef, CFIndex charIndex,
                                          CGFloat* secondaryOffset)
    {
        const OrvexCTLine* line = Line(lineRef);
        CGFloat offset = 0;
        if (line)
        {
            size_t i = static_cast<size_t>(std::max<CFIndex>(
                0, std::min<CFIndex>(charIndex, static_cast<CFIndex>(line->text.size()))));
            offset = static_cast<CGFloat>(line->carets[i]);
        }
        if (secondaryOffset)
            *secondaryOffset = offset;
        return offset;
    }

    CFIndex CTLineGetStringIndexForPosition(CTLineRef lineRef, CGPoint position)
    {
        const OrvexCTLine* line = Line(lineRef);
        if (!line)
            return kCFNotFound;
        size_t best = 0;
        for (size_t i = 1; i < line->carets.size(); ++i)
            if (std::fabs(line->carets[i] - position.x) <
                std::fabs(line->carets[best] - position.x))
                best = i;
        return static_cast<CFIndex>(best);
    }
}
