/*
 * Draws a text that it reads from an outside value source at each draw and measurement, and fits
 * its own size to that text. Changes of the text, font or format first request a redraw and then
 * measure again, while colour changes only redraw. Drawing and measuring both take the text from
 * ShownText, so a character limit affects them alike. The drawer owns its clone of the font but
 * not the text source, which must outlive it because the destructor still removes a listener
 * there.
 */
#include "graphics/CTextDrawer.h"

#include "core/Core/IEventProvider.h"
#include "core/Core/Utf8.h"
#include "graphics/DefaultFont.h"
#include "graphics/DrawSurfaceFactory.h"
#include "graphics/IDrawSurface.h"
#include "graphics/IFont.h"

namespace Orvex::Graphics
{

CTextDrawer::CTextDrawer(Core::TIConstValue<const char*>& textSource)
    : text(textSource), font(GetDefaultFont().Clone()),
      format(CTextFormat::kSingleLine, Core::Align::kVCenter, Core::Align::kHCenter),
      textColor(0, 0, 0), backgroundColor(0, 0, 0), transparent(false), fitWidth(true),
      fitHeight(true), textChangedListener(this, &CTextDrawer::OnTextChanged)
{
    text.GetValueChangedEventProvider().AddListener(&textChangedListener);
    FitSizeToText();
}

CTextDrawer::~CTextDrawer()
{
    text.GetValueChangedEventProvider().RemoveListener(&textChangedListener);
    delete font;
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    // The region is ignored: the text is aligned within the full area, so a partial repaint must
    // lay it out in the same rectangle to put it in the same place.
    const Core::C2DRectangle area = GetArea();
    // Colours, font and background mode set below would otherwise stay in force for whatever is
    // drawn next on this surface.
    surface.SaveState();
    surface.SetPenColor(textColor);
    surface.SetTransparentBackground(transparent);
    surface.SetFont(*font);
    if (!transparent)
    {
        surface.SetFillColor(backgroundColor);
        surface.FillRectangle(area);
    }
    surface.DrawText(ShownText(), area, format);
    surface.RestoreState();
}

bool CTextDrawer::HitTest(const Core::C2DPoint&) const
{
    return true;
}

bool CTextDrawer::IsTransparent() const
{
    return transparent;
}

const IFont& CTextDrawer::GetFont() const
{
    return *font;
}

void CTextDrawer::SetFont(const IFont& newFont)
{
    // Cloned first: the font given may be this drawer's own.
    IFont* clone = newFont.Clone();
    delete font;
    font = clone;
    // Requested explicitly, because a new font can change the look of the text without changing
    // its measured size.
    RequestRedraw();
    FitSizeToText();
}

CColor CTextDrawer::GetTextColor() const
{
    return textColor;
}

void CTextDrawer::SetTextColor(const CColor& color)
{
    if (color == textColor)
        return;
    textColor = color;
    RequestRedraw();
}

void CTextDrawer::SetBackgroundColor(const CColor& color)
{
    if (color == backgroundColor)
        return;
    backgroundColor = color;
    RequestRedraw();
}

void CTextDrawer::SetTransparent(bool value)
{
    if (value == transparent)
        return;
    transparent = value;
    RequestRedraw();
}

CTextFormat CTextDrawer::GetTextFormat() const
{
    return format;
}

void CTextDrawer::SetTextFormat(const CTextFormat& value)
{
    format = value;
    RequestRedraw();
    FitSizeToText();
}

void CTextDrawer::SetFitToText(bool width, bool height)
{
    if (width == fitWidth && height == fitHeight)
        return;
    fitWidth = width;
    fitHeight = height;
    FitSizeToText();
}

void CTextDrawer::SetFitToText(bool fit)
{
    SetFitToText(fit, fit);
}

// A side that is not fitted keeps its present value. With only the height fitted, a size of (120,
// 20) and a measured (90, 32) give (120, 32). The present width is passed as the limit only when
// the width is fixed; a fitted width passes 0.
void CTextDrawer::FitSizeToText()
{
    if (!fitWidth && !fitHeight)
        return;
    const Core::C2DPoint current = GetSize();
    const Core::C2DSize measured = MeasureText(fitWidth ? 0 : current.x, nullptr);
    Core::C2DPoint size(measured.width, measured.height);
    if (!fitHeight)
        size.y = current.y;
    if (!fitWidth)
        size.x = current.x;
    SetSize(size);
}

Core::C2DSize CTextDrawer::MeasureText(int maxWidth, IDrawSurface* surface) const
{
    return MeasureTextWithFont(ShownText(), format, maxWidth, font, surface);
}

// Returns the byte length of the first characters, so a cut never splits a sequence. In "aé€",
// with 1, 2 and 3 bytes, asking for 2 characters gives 3 bytes. A negative number is never reached
// by the count and so takes the whole text; null counts as empty.
size_t CTextDrawer::CharactersPrefix(const char* utf8Text, long long characters, long long* counted)
{
    long long seen = 0;
    size_t bytes = 0;
    // Characters as every reader of text counts them: a well-formed sequence, or one byte
    // that is none (drawn as U+FFFD).
    const std::string_view text(utf8Text != nullptr ? utf8Text : "");
    for (; bytes < text.size() && seen != characters; ++seen)
        bytes += Core::DecodeUtf8(text, bytes).length;
    if (counted != nullptr)
        *counted = seen;
    return bytes;
}

// The pointer is either the source's own or that of the drawer's cut buffer, which the next
// shortened call overwrites, so callers use it at once and don't keep it.
const char* CTextDrawer::ShownText() const
{
    const char* value = text.GetValue();
    if (maxCharacters < 0 || value == nullptr)
        return value;
    const size_t kept = CharactersPrefix(value, maxCharacters);
    // The limit reaches the end of the text, so the source's string can be used without a copy.
    if (value[kept] == '\0')
        return value;
    cut.assign(value, kept);
    return cut.c_str();
}

void CTextDrawer::OnTextChanged()
{
    RequestRedraw();
    FitSizeToText();
}

} // namespace Orvex::Graphics
