#pragma once

#include "core/Core/C2DSize.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CColor.h"
#include "graphics/CTextFormat.h"

#include <cstddef>
#include <string>

namespace Orvex::Graphics
{

class IDrawSurface;
class IFont;

// The 2D graphics object that shows a text: it watches a text value (UTF-8), draws it with its
// font, colours and format, and can size itself to the text. The text source is borrowed and must
// outlive the drawer. Main thread.
class CTextDrawer : public C2DGraphicsBase
{
public:
    // Listens to the text and fits its size to it. Font: a clone of the default font; format:
    // single line, centred both ways; black on black, opaque; fitting both ways.
    explicit CTextDrawer(Core::TIConstValue<const char*>& text);
    ~CTextDrawer() override;

    CTextDrawer(const CTextDrawer&) = delete;
    CTextDrawer& operator=(const CTextDrawer&) = delete;

    // Draws the whole area (the region is ignored).
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    // Always true.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

    const IFont& GetFont() const;
    // Keeps a clone; redraws and refits.
    void SetFont(const IFont& font);
    CColor GetTextColor() const;
    // These three redraw on a change and do not refit.
    void SetTextColor(const CColor& color);
    void SetBackgroundColor(const CColor& color);
    void SetTransparent(bool transparent);
    CTextFormat GetTextFormat() const;
    // Stores the format without comparing, redraws and refits.
    void SetTextFormat(const CTextFormat& format);
    // When either flag changes, stores both and refits.
    void SetFitToText(bool fitWidth, bool fitHeight);
    void SetFitToText(bool fit);
    // Sets the fitted sides of the size to the measured text: the width unlimited when the width
    // is fitted, else limited to the current width.
    void FitSizeToText();
    // The size of the current text with the drawer's font and format, on the given surface or, for
    // null, on a temporary one.
    Core::C2DSize MeasureText(int maxWidth, IDrawSurface* surface) const;
    // At most this many characters of the text are measured and drawn (-1: all of it, as
    // given), the text cut after a whole character: a skin's widget is charged for the text
    // it may show when the skin opens, and a text set later (a model string, a preset's name)
    // may be far longer. Takes effect from the next measure or draw.
    void SetMaxCharacters(long long characters) { maxCharacters = characters; }
    long long GetMaxCharacters() const { return maxCharacters; }
    // The bytes of the first characters of the UTF-8 text (its whole length when it has no
    // more): a cut there leaves whole characters. counted, when given, takes how many
    // characters they are.
    static size_t CharactersPrefix(const char* utf8Text, long long characters,
                                   long long* counted = nullptr);

private:
    void OnTextChanged();
    // The text to measure and draw: the value itself, or its first characters kept in cut.
    const char* ShownText() const;

    Core::TIConstValue<const char*>& text;
    IFont* font;
    CTextFormat format;
    CColor textColor;
    CColor backgroundColor;
    bool transparent;
    bool fitWidth;
    bool fitHeight;
    long long maxCharacters = -1;
    mutable std::string cut;
    Core::TCommand<CTextDrawer> textChangedListener;
};

} // namespace Orvex::Graphics
