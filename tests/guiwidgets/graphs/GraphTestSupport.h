#pragma once

#include "core/Core/C2DPoint.h"
#include "datamodel/Objects/CCaptureCurve.h"
#include "datamodel/Objects/CCaptureSurface.h"
#include "datamodel/Objects/CParamInfo.h"
#include "graphics/CDIBBitmap.h"
#include "math/IBinaryFunction.h"
#include "math/IFunction.h"
#include "tests/graphics/objects/RecordingDrawSurface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvex::DataModel::GUIWidgets::Tests
{

// A curve given by a lambda; not registered, not stored.
class CLambdaCurve : public Math::IFunction
{
public:
    explicit CLambdaCurve(std::function<float(float)> f) : f(std::move(f)) {}
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    const char* GetClassId() const override { return nullptr; }
    float Evaluate(float x) const override { return f(x); }
    // The clone is a new heap object that its receiver must delete. It copies the callable, but
    // variables captured by reference stay shared, so evaluation counters in a test also see calls
    // made on a clone.
    Math::IFunction* Clone() const override { return new CLambdaCurve(f); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float)> f;
};

// A curve object over the given axes showing the given curve.
struct CAxisCurve : public Objects::CCaptureCurve
{
    // The axes are described before the function is set, so the curve has its ranges by the time
    // it receives a value.
    CAxisCurve(const Objects::CParamInfo& x, const Objects::CParamInfo& y,
               std::function<float(float)> f)
    {
        GetInfo().SetXInfo(x);
        GetInfo().SetYInfo(y);
        SetValue(CLambdaCurve(std::move(f)));
    }
};

// A surface z = f(x, y) given by a lambda; not registered, not stored.
class CLambdaSurface : public Math::IBinaryFunction
{
public:
    explicit CLambdaSurface(std::function<float(float, float)> f) : f(std::move(f)) {}
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    const char* GetClassId() const override { return nullptr; }
    float Evaluate(float x, float y) const override { return f(x, y); }
    // As with the curve, the receiver owns the clone, and captures by reference remain shared with
    // the original.
    Math::IBinaryFunction* Clone() const override { return new CLambdaSurface(f); }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(float, float)> f;
};

// A surface object over the given axes showing the given surface.
struct CAxisSurface : public Objects::CCaptureSurface
{
    CAxisSurface(const Objects::CParamInfo& x, const Objects::CParamInfo& y,
                 const Objects::CParamInfo& z, std::function<float(float, float)> f)
    {
        GetInfo().SetXInfo(x);
        GetInfo().SetYInfo(y);
        GetInfo().SetZInfo(z);
        SetValue(CLambdaSurface(std::move(f)));
    }
};

// The draw surface that also keeps the points of every polyline and point set, and prints the
// float forms with their coordinates rounded to thousandths.
class CPointsRecordingSurface : public Graphics::Tests::CRecordingDrawSurface
{
public:
    // Polylines and point sets share this storage and a new call replaces the old contents, so it
    // shows the latest drawing while the call log keeps growing.
    std::vector<Core::C2DPoint> polyline;
    std::vector<Graphics::C2DFloatPoint> floatPolyline;

    void DrawPolyline(const Core::C2DPoint* points, int count) override
    {
        // The points are copied because the caller's array need not outlive the call.
        polyline.assign(points, points + count);
        calls.push_back("DrawPolyline(" + std::to_string(count) + ")");
    }
    void DrawPoints(const Core::C2DPoint* points, int count) override
    {
        polyline.assign(points, points + count);
        calls.push_back("DrawPoints(" + std::to_string(count) + ")");
    }
    void DrawPolyline(const Graphics::C2DFloatPoint* points, int count) override
    {
        floatPolyline.assign(points, points + count);
        calls.push_back("DrawPolylineF(" + std::to_string(count) + ")");
    }
    void DrawPoints(const Graphics::C2DFloatPoint* points, int count) override
    {
        floatPolyline.assign(points, points + count);
        calls.push_back("DrawPointsF(" + std::to_string(count) + ")");
    }
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override
    {
        calls.push_back("DrawLine(" + Point(from) + " " + Point(to) + ")");
    }
    void DrawLine(const Graphics::C2DFloatPoint& from, const Graphics::C2DFloatPoint& to) override
    {
        calls.push_back("DrawLineF(" + FloatPoint(from) + " " + FloatPoint(to) + ")");
    }
    void DrawPoint(const Graphics::C2DFloatPoint& point) override
    {
        calls.push_back("DrawPointF(" + FloatPoint(point) + ")");
    }

    void DrawText(const char* text, const Core::C2DRectangle&,
                  const Graphics::CTextFormat&) override
    {
        // A null text is logged as empty, since appending a null pointer to a string is undefined.
        // The rectangle and format are left out of the log.
        calls.push_back(std::string("DrawText(") + (text ? text : "") + ")");
    }
    void DrawTextAt(const char* text, const Core::C2DPoint&) override
    {
        calls.push_back(std::string("DrawTextAt(") + (text ? text : "") + ")");
    }

    // The calls whose text begins with the prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
        {
            // Comparing from position 0 accepts a match at the start only. The prefix
            // "DrawPolyline" also finds "DrawPolylineF(2)"; adding the bracket narrows it to the
            // integer form.
            if (call.compare(0, prefix.size(), prefix) == 0)
            {
                found.push_back(call);
            }
        }
        return found;
    }

    static std::string FloatPoint(const Graphics::C2DFloatPoint& p)
    {
        return Thousandths(p.x) + "," + Thousandths(p.y);
    }
    static std::string Thousandths(float v)
    {
        // The cast truncates toward zero, so half a unit is added away from zero first: -0.25
        // becomes -250.5 and then -250. The scaled value must fit in a long.
        const long rounded = static_cast<long>(v * 1000.0f + (v < 0 ? -0.5f : 0.5f));
        std::string text = std::to_string(rounded / 1000);
        // Dividing -250 by 1000 gives 0 and loses the sign, so it is put back here. A value that
        // rounds to zero prints as plain "0".
        if (rounded < 0 && rounded / 1000 == 0)
        {
            text = "-0";
        }
        const long fraction = (rounded < 0 ? -rounded : rounded) % 1000;
        if (fraction != 0)
        {
            std::string digits = std::to_string(fraction);
            // Leading zeros are restored before trailing ones are dropped: for 1.05 the fraction
            // 50 becomes "050" and then "05", giving "1.05" and not "1.5".
            digits = std::string(3 - digits.size(), '0') + digits;
            while (!digits.empty() && digits.back() == '0')
            {
                digits.pop_back();
            }
            text += "." + digits;
        }
        return text;
    }
};

// A 32-bit bitmap to draw into, read back as 0xRRGGBB per pixel.
class CPixelCanvas
{
public:
    CPixelCanvas(int width, int height) : bitmap(Core::C2DSize(width, height), 32)
    {
        surface = bitmap.CreateDrawSurface();
    }
    // The canvas owns the surface, which is deleted while the bitmap it draws on still exists, as
    // members go after this body. Copying is disabled because two canvases would delete the same
    // surface.
    ~CPixelCanvas() { delete surface; }
    CPixelCanvas(const CPixelCanvas&) = delete;
    CPixelCanvas& operator=(const CPixelCanvas&) = delete;

    Graphics::IDrawSurface& Surface() { return *surface; }
    // Rows are taken as width times four bytes with no padding, which holds for 32-bit pixels. The
    // mask drops the top byte, so comparisons see the colour alone. Coordinates are not checked
    // and must lie inside the bitmap.
    uint32_t At(int x, int y) const
    {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(bitmap.GetData()) +
                              static_cast<size_t>(y) * static_cast<size_t>(bitmap.GetSize().width);
        return row[x] & 0xFFFFFFu;
    }

private:
    Graphics::CDIBBitmap bitmap;
    Graphics::IDrawSurface* surface;
};

} // namespace Orvex::DataModel::GUIWidgets::Tests
