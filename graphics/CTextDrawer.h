#pragma once

#include "core/Core/C2DSize.h"
#include "core/Core/TCommand.h"
#include "core/Core/TIConstValue.h"
#include "graphics/C2DGraphicsBase.h"
#include "graphics/CColor.h"
#include "graphics/CTextFormat.h"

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

private:
    void OnTextChanged();

    Core::TIConstValue<const char*>& text;
    IFont* font;
    CTextFormat format;
    CColor textColor;
    CColor backgroundColor;
    bool transparent;
    bool fitWidth;
    bool fitHeight;
    Core::TCommand<CTextDrawer> textChangedListener;
};

} // namespace Orvex::Graphics
