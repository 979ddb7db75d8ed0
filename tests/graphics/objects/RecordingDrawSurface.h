/*
 * Provides two recorders with which tests observe drawers without a screen. The recording surface
 * stands in for a real one and turns each drawing or state call into a line of text, while its
 * queries return fixed defaults and leave no line. The redraw recorder listens to a drawer's
 * redraw event and stores the announced rectangles in the same text form. Expected lists in the
 * tests depend on the exact text, so a change of format here breaks them.
 */
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Core/TArgCommand.h"
#include "core/Core/TArgEventProvider.h"
#include "graphics/IBitmap.h"
#include "graphics/IDrawSurface.h"
#include "graphics/IImage.h"

namespace Orvex::Graphics::Tests
{

// A draw surface that writes each call it receives as one line of text, in order, so that a
// test compares what a drawer asked for with the expected list. Images print under the name a
// test gives their native image ("?" when unnamed).
class CRecordingDrawSurface : public IDrawSurface
{
public:
    std::vector<std::string> calls;
    // Keyed by the native handle, not by the image object, so all objects sharing one native image
    // print the same name.
    std::map<CGImageRef, std::string> imageNames;

    // Call this before drawing: the name is looked up when a call is recorded, and lines already
    // written keep their "?". Naming the same native image again replaces its name.
    void Name(const IImage& image, const std::string& name)
    {
        imageNames[image.GetSystemHandle()] = name;
    }

    // There is no native context behind this surface, so a drawer that draws through the handle
    // directly cannot be observed with it.
    CGContextRef GetSystemHandle() const override { return nullptr; }
    void SetPenColor(const CColor& rgb) override { Add("SetPenColor" + Color(rgb)); }
    void SetPenStyle(int style) override { Add("SetPenStyle(" + std::to_string(style) + ")"); }
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override
    {
        Add("DrawLine(" + Point(from) + " " + Point(to) + ")");
    }
    // Only the number of points is kept; two polylines of equal length give the same text.
    void DrawPolyline(const Core::C2DPoint*, int count) override
    {
        Add("DrawPolyline(" + std::to_string(count) + ")");
    }
    void DrawPoint(const Core::C2DPoint& point) override { Add("DrawPoint(" + Point(point) + ")"); }
    void DrawPoints(const Core::C2DPoint*, int count) override
    {
        Add("DrawPoints(" + std::to_string(count) + ")");
    }
    void DrawRectangle(const Core::C2DRectangle& rect) override
    {
        Add("DrawRectangle" + Rect(rect));
    }
    // The floating-point overloads get the suffix F and drop their arguments, so a test can tell
    // which overload was chosen but not where it drew.
    void DrawLine(const C2DFloatPoint&, const C2DFloatPoint&) override { Add("DrawLineF"); }
    void DrawPolyline(const C2DFloatPoint*, int) override { Add("DrawPolylineF"); }
    void DrawPoint(const C2DFloatPoint&) override { Add("DrawPointF"); }
    void DrawPoints(const C2DFloatPoint*, int) override { Add("DrawPointsF"); }
    void SetFillColor(const CColor& rgb) override { Add("SetFillColor" + Color(rgb)); }
    void FillRectangle(const Core::C2DRectangle& rect) override
    {
        Add("FillRectangle" + Rect(rect));
    }
    // The order is source point, destination point, size: "DrawImage(img 5,0 15,20 5x5)" copies
    // 5x5 pixels from (5,0) in the image to (15,20) on the surface.
    void DrawImage(const IImage& image, const Core::C2DPoint& source,
                   const Core::C2DPoint& destination, const Core::C2DSize& size) override
    {
        Add("DrawImage(" + ImageName(image) + " " + Point(source) + " " + Point(destination) + " " +
            Size(size) + ")");
    }
    // The alpha comes last and prints as a number, since std::to_string promotes the unsigned char
    // to int: 255 gives "255", not a character.
    void DrawImageWithAlpha(const IImage& image, const Core::C2DPoint& source,
                            const Core::C2DPoint& destination, const Core::C2DSize& size,
                            unsigned char alpha) override
    {
        Add("DrawImageWithAlpha(" + ImageName(image) + " " + Point(source) + " " +
            Point(destination) + " " + Size(size) + " " + std::to_string(alpha) + ")");
    }
    // Stretched calls print two full rectangles, source first, because the two sizes may differ.
    void DrawImageStretched(const IImage& image, const Core::C2DRectangle& source,
                            const Core::C2DRectangle& destination) override
    {
        Add("DrawImageStretched(" + ImageName(image) + " " + Rect(source) + " " +
            Rect(destination) + ")");
    }
    // Bitmaps carry no name, so the size of the whole bitmap stands in its place, followed by the
    // size of the copied part.
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                    const Core::C2DPoint& destination, const Core::C2DSize& size) override
    {
        Add("DrawBitmap(" + Size(bitmap.GetSize()) + " " + Point(source) + " " +
            Point(destination) + " " + Size(size) + ")");
    }
    void DrawBitmapWithAlpha(const IBitmap& bitmap, const Core::C2DPoint& source,
                             const Core::C2DPoint& destination, const Core::C2DSize& size,
                             unsigned char alpha) override
    {
        Add("DrawBitmapWithAlpha(" + Size(bitmap.GetSize()) + " " + Point(source) + " " +
            Point(destination) + " " + Size(size) + " " + std::to_string(alpha) + ")");
    }
    void DrawBitmapStretched(const IBitmap& bitmap, const Core::C2DRectangle& source,
                             const Core::C2DRectangle& destination) override
    {
        Add("DrawBitmapStretched(" + Size(bitmap.GetSize()) + " " + Rect(source) + " " +
            Rect(destination) + ")");
    }
    // Layer calls record only that they happened, without image, position or alpha.
    void DrawLayer(const IImage&, const Core::C2DPoint&) override { Add("DrawLayer"); }
    void DrawLayerWithAlpha(const IImage&, const Core::C2DPoint&, unsigned char) override
    {
        Add("DrawLayerWithAlpha");
    }
    void DrawLayerInRect(const IImage&, const Core::C2DRectangle&) override
    {
        Add("DrawLayerInRect");
    }
    void DrawTextAt(const char*, const Core::C2DPoint&) override { Add("DrawTextAt"); }
    void DrawText(const char*, const Core::C2DRectangle&, const CTextFormat&) override
    {
        Add("DrawText");
    }
    void SetFont(const IFont&) override { Add("SetFont"); }
    void SetTransparentBackground(bool transparent) override
    {
        Add(std::string("SetTransparentBackground(") + (transparent ? "true" : "false") + ")");
    }
    // Queries are not recorded, so asking for text sizes, origin or clip does not disturb an
    // expected list. A drawer that lays itself out by these answers sees default values.
    Core::C2DSize GetTextExtent(const char*) const override { return Core::C2DSize(); }
    Core::C2DSize MeasureText(const char*, const CTextFormat&, int) const override
    {
        return Core::C2DSize();
    }
    // The offset is recorded but not applied: later calls print the coordinates as passed, and
    // GetOrigin does not change. Clipping and saved states have no effect on later lines either.
    void Translate(const Core::C2DPoint& offset) override
    {
        Add("Translate(" + Point(offset) + ")");
    }
    Core::C2DPoint GetOrigin() const override { return Core::C2DPoint(); }
    Core::C2DRectangle GetClipBounds() const override { return Core::C2DRectangle(); }
    void ClipToRect(const Core::C2DRectangle& rect) override { Add("ClipToRect" + Rect(rect)); }
    void SaveState() override { Add("SaveState"); }
    void RestoreState() override { Add("RestoreState"); }
    IBitmap* GetBitmap() override { return nullptr; }
    const IBitmap* GetBitmap() const override { return nullptr; }

    // The formatters are public and static so that tests and the redraw recorder can build the
    // same text without a surface.
    static std::string Point(const Core::C2DPoint& p)
    {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
    static std::string Size(const Core::C2DSize& s)
    {
        return std::to_string(s.width) + "x" + std::to_string(s.height);
    }
    // Prints position and extent, not two corners: (5,6,7,8) reaches to x=12 and y=14.
    static std::string Rect(const Core::C2DRectangle& r)
    {
        return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
               std::to_string(r.width) + "," + std::to_string(r.height) + ")";
    }
    // Prints red, green and blue in decimal, in that order.
    static std::string Color(const CColor& c)
    {
        return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
               ")";
    }

private:
    void Add(const std::string& call) { calls.push_back(call); }
    std::string ImageName(const IImage& image) const
    {
        // Uses find because operator[] would insert an empty name and is not available in a const
        // method.
        const auto found = imageNames.find(image.GetSystemHandle());
        return found != imageNames.end() ? found->second : "?";
    }
};

// Records every rectangle a redraw event announces, for the lifetime of the listener.
class CRedrawRecorder
{
public:
    explicit CRedrawRecorder(Core::TIArgEventProvider<const Core::C2DRectangle&>& provider)
        : provider(provider), listener(this, &CRedrawRecorder::Record)
    {
        // The provider receives the address of a member, so the recorder must stay where it is
        // until the destructor removes the listener.
        provider.AddListener(&listener);
    }
    // The provider is used once more here, so it must outlive the recorder. Tests get this by
    // declaring the recorder after the drawer.
    ~CRedrawRecorder() { provider.RemoveListener(&listener); }

    // A copied listener would still report to the original recorder, and the copy's destructor
    // would remove a listener that was never added.
    CRedrawRecorder(const CRedrawRecorder&) = delete;
    CRedrawRecorder& operator=(const CRedrawRecorder&) = delete;

    std::vector<std::string> rects;

private:
    // Runs for each announcement and keeps the order. Equal rectangles are not merged, so a test
    // notices a redraw requested twice.
    void Record(const Core::C2DRectangle& rect)
    {
        rects.push_back(CRecordingDrawSurface::Rect(rect));
    }

    // Held by reference and not owned.
    Core::TIArgEventProvider<const Core::C2DRectangle&>& provider;
    Core::TArgCommand<CRedrawRecorder, const Core::C2DRectangle&> listener;
};

} // namespace Orvex::Graphics::Tests
