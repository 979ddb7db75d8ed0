// Colour spaces, colours and data providers.
#include "QuartzInternal.h"

#include <algorithm>

namespace
{
CFTypeID ColorSpaceType()
{
    // Registration waits for the first call, so static initialisers elsewhere can ask for the id
    // whatever order they run in.
    static const CFTypeID type = OrvexCFObject::RegisterType("CGColorSpace");
    return type;
}

CFTypeID ProviderType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGDataProvider");
    return type;
}

// Copies the components and answers a colour with one reference for the caller. The space must be
// a valid one and the array must hold its components plus alpha, as neither is checked here.
OrvexCGColor* NewColor(CGColorSpaceRef space, const CGFloat* components)
{
    OrvexCGColor* color = new OrvexCGColor;
    color->space = CGColorSpaceRetain(space);
    // The extra one is alpha, which comes last: 1 + 1 = 2 values for gray, 3 + 1 = 4 for RGB.
    size_t n = CGColorSpaceGetNumberOfComponents(space) + 1;
    color->components.assign(components, components + n);
    return color;
}

OrvexCGColor* ConstantColor(CGFloat gray, CGFloat alpha)
{
    CGFloat components[2] = {gray, alpha};
    OrvexCGColor* color = NewColor(OrvexQuartz::DeviceGray(), components);
    // These colours are shared by the whole process, so a caller's surplus release must not
    // destroy them.
    color->MakeImmortal();
    return color;
}
} // namespace

OrvexCGColorSpace::OrvexCGColorSpace(CGColorSpaceModel m)
    : OrvexCFObject(ColorSpaceType()), model(m)
{
}

OrvexCGColor::OrvexCGColor() : OrvexCFObject(OrvexQuartz::ColorType()) {}

OrvexCGColor::~OrvexCGColor()
{
    CGColorSpaceRelease(space);
}

// The cast is unchecked, so other must already be known to be a colour. Values are compared as
// stored, not clamped: alpha 1 and alpha 1.5 differ though both draw as 1. Gray 0.5 never equals
// RGB (0.5, 0.5, 0.5), as their lists have 2 and 4 values.
bool OrvexCGColor::Equals(const OrvexCFObject& other) const
{
    const OrvexCGColor& o = static_cast<const OrvexCGColor&>(other);
    return CFEqual(space, o.space) && components == o.components;
}

void OrvexCGColor::GetRGBA(double rgba[4]) const
{
    // The argument order matters for NaN: std::max answers its first argument when the comparison
    // fails, so NaN becomes 0.
    auto clamp = [](CGFloat v) { return std::min(1.0, std::max(0.0, static_cast<double>(v))); };
    // The number of values tells the model: two are gray and alpha, so {0.5, 1.2} becomes (0.5,
    // 0.5, 0.5, 1).
    if (components.size() == 2)
    {
        rgba[0] = rgba[1] = rgba[2] = clamp(components[0]);
        rgba[3] = clamp(components[1]);
    }
    else if (components.size() >= 4)
    {
        for (int i = 0; i < 4; ++i)
            rgba[i] = clamp(components[static_cast<size_t>(i)]);
    }
    else
    {
        // With any other count, such as a colour whose components were not filled in, the answer
        // is opaque black.
        rgba[0] = rgba[1] = rgba[2] = 0;
        rgba[3] = 1;
    }
}

OrvexCGDataProvider::OrvexCGDataProvider() : OrvexCFObject(ProviderType()) {}

OrvexCGDataProvider::~OrvexCGDataProvider()
{
    // The callback gets the pointer and info it was registered with, even when the data is null;
    // the size is then 0.
    if (release)
        release(info, data, size);
    // The bytes belong to this CFData, so it has to be held for as long as the provider lives.
    if (cfData)
        CFRelease(cfData);
}

namespace OrvexQuartz
{
CFTypeID ColorType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CGColor");
    return type;
}

OrvexCGColor* Color(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGColor>(ref, ColorType());
}

OrvexCGColorSpace* ColorSpace(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGColorSpace>(ref, ColorSpaceType());
}

OrvexCGDataProvider* Provider(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCGDataProvider>(ref, ProviderType());
}

CGColorSpaceRef DeviceRGB()
{
    // Each call answers the same object. It is held by a plain pointer and not destroyed at exit,
    // so static destructors can still use it.
    static OrvexCGColorSpace* space = []
    {
        OrvexCGColorSpace* s = new OrvexCGColorSpace(kCGColorSpaceModelRGB);
        s->MakeImmortal();
        return s;
    }();
    return space;
}

CGColorSpaceRef DeviceGray()
{
    static OrvexCGColorSpace* space = []
    {
        OrvexCGColorSpace* s = new OrvexCGColorSpace(kCGColorSpaceModelMonochrome);
        s->MakeImmortal();
        return s;
    }();
    return space;
}
} // namespace OrvexQuartz

extern "C"
{
    const CFStringRef kCGColorSpaceGenericGray = CFSTR("kCGColorSpaceGenericGray");
    const CFStringRef kCGColorSpaceGenericRGB = CFSTR("kCGColorSpaceGenericRGB");
    const CFStringRef kCGColorSpaceSRGB = CFSTR("kCGColorSpaceSRGB");
    const CFStringRef kCGColorWhite = CFSTR("kCGColorWhite");
    const CFStringRef kCGColorBlack = CFSTR("kCGColorBlack");
    const CFStringRef kCGColorClear = CFSTR("kCGColorClear");

    CFTypeID CGColorSpaceGetTypeID(void)
    {
        return ColorSpaceType();
    }

    // The two device spaces are shared constants; the create functions hand out references that
    // the caller releases as usual (releasing a constant does nothing).
    CGColorSpaceRef CGColorSpaceCreateDeviceGray(void)
    {
        return OrvexQuartz::DeviceGray();
    }
    CGColorSpaceRef CGColorSpaceCreateDeviceRGB(void)
    {
        return OrvexQuartz::DeviceRGB();
    }

    CGColorSpaceRef CGColorSpaceCreateWithName(CFStringRef name)
    {
        // Names are compared by content, so a caller's own string with the same text works as well
        // as the constant.
        if (CFEqual(name, kCGColorSpaceGenericGray))
            return OrvexQuartz::DeviceGray();
        // Both names lead to the one device RGB space: no conversion happens between them, and
        // colours made in either can compare equal.
        if (CFEqual(name, kCGColorSpaceGenericRGB) || CFEqual(name, kCGColorSpaceSRGB))
            return OrvexQuartz::DeviceRGB();
        return nullptr;
    }

    CGColorSpaceRef CGColorSpaceRetain(CGColorSpaceRef space)
    {
        return static_cast<CGColorSpaceRef>(const_cast<void*>(CFRetain(space)));
    }

    void CGColorSpaceRelease(CGColorSpaceRef space)
    {
        CFRelease(space);
    }

    size_t CGColorSpaceGetNumberOfComponents(CGColorSpaceRef space)
    {
        OrvexCGColorSpace* s = OrvexQuartz::ColorSpace(space);
        if (!s)
            return 0;
        // Alpha is not counted. Every model other than monochrome counts as 3, so a model with
        // another number of components needs a change here and in GetRGBA.
        return s->model == kCGColorSpaceModelMonochrome ? 1 : 3;
    }

    CGColorSpaceModel CGColorSpaceGetModel(CGColorSpaceRef space)
    {
        OrvexCGColorSpace* s = OrvexQuartz::ColorSpace(space);
        return s ? s->model : kCGColorSpaceModelUnknown;
    }

    CFTypeID CGColorGetTypeID(void)
    {
        return OrvexQuartz::ColorType();
    }

    // The array must hold one value more than the space has components, 4 for RGB; its length
    // cannot be checked, and a shorter one is read past its end.
    CGColorRef CGColorCreate(CGColorSpaceRef space, const CGFloat* components)
    {
        if (!OrvexQuartz::ColorSpace(space) || !components)
            return nullptr;
        return NewColor(space, components);
    }

    // Values outside 0 to 1 are stored as given; they are clamped only when GetRGBA reads them.
    CGColorRef CGColorCreateGenericRGB(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha)
    {
        CGFloat components[4] = {red, green, blue, alpha};
        return NewColor(OrvexQuartz::DeviceRGB(), components);
    }

    CGColorRef CGColorCreateGenericGray(CGFloat gray, CGFloat alpha)
    {
        CGFloat components[2] = {gray, alpha};
        return NewColor(OrvexQuartz::DeviceGray(), components);
    }

    CGColorRef CGColorCreateCopy(CGColorRef color)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        // Makes a separate object rather than another reference. The stored list already has the
        // length NewColor reads, as it was made for the same space.
        return c ? NewColor(c->space, c->components.data()) : nullptr;
    }

    CGColorRef CGColorCreateCopyWithAlpha(CGColorRef color, CGFloat alpha)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        if (!c)
            return nullptr;
        OrvexCGColor* copy = NewColor(c->space, c->components.data());
        // Alpha is last in both gray and RGB, so no case is needed. Changing it is fine because
        // nobody else holds the copy yet.
        copy->components.back() = alpha;
        return copy;
    }

    CGColorRef CGColorGetConstantColor(CFStringRef name)
    {
        // All three are made on the first call, whichever name is asked for. The caller gets no
        // reference of its own and need not release the answer.
        static OrvexCGColor* white = ConstantColor(1, 1);
        static OrvexCGColor* black = ConstantColor(0, 1);
        static OrvexCGColor* clear = ConstantColor(0, 0);
        if (CFEqual(name, kCGColorWhite))
            return white;
        if (CFEqual(name, kCGColorBlack))
            return black;
        if (CFEqual(name, kCGColorClear))
            return clear;
        return nullptr;
    }

    CGColorRef CGColorRetain(CGColorRef color)
    {
        return static_cast<CGColorRef>(const_cast<void*>(CFRetain(color)));
    }

    void CGColorRelease(CGColorRef color)
    {
        CFRelease(color);
    }

    bool CGColorEqualToColor(CGColorRef color1, CGColorRef color2)
    {
        return CFEqual(color1, color2);
    }

    size_t CGColorGetNumberOfComponents(CGColorRef color)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        return c ? c->components.size() : 0;
    }

    // Points into the colour itself, so it is valid only while the colour lives. The last value is
    // alpha.
    const CGFloat* CGColorGetComponents(CGColorRef color)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        return c ? c->components.data() : nullptr;
    }

    CGFloat CGColorGetAlpha(CGColorRef color)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        return c ? c->components.back() : 0;
    }

    // The space is not retained for the caller; retain it to keep it longer than the colour.
    CGColorSpaceRef CGColorGetColorSpace(CGColorRef color)
    {
        OrvexCGColor* c = OrvexQuartz::Color(color);
        return c ? c->space : nullptr;
    }

    CFTypeID CGDataProviderGetTypeID(void)
    {
        return ProviderType();
    }

    // The bytes are not copied: they must stay valid and in place until releaseData is called,
    // when the last reference goes.
    CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, size_t size,
                                                   CGDataProviderReleaseDataCallback releaseData)
    {
        OrvexCGDataProvider* p = new OrvexCGDataProvider;
        p->info = info;
        p->data = data;
        // A null pointer with a size would send readers into invalid memory, so the size becomes
        // 0.
        p->size = data ? size : 0;
        p->release = releaseData;
        return p;
    }

    CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data)
    {
        if (!data)
            return nullptr;
        OrvexCGDataProvider* p = new OrvexCGDataProvider;
        // Holding the CFData keeps the byte pointer taken below valid; the destructor gives this
        // reference back.
        p->cfData = static_cast<CFDataRef>(CFRetain(data));
        p->data = CFDataGetBytePtr(data);
        p->size = static_cast<size_t>(CFDataGetLength(data));
        return p;
    }

    CGDataProviderRef CGDataProviderRetain(CGDataProviderRef provider)
    {
        return static_cast<CGDataProviderRef>(const_cast<void*>(CFRetain(provider)));
    }

    void CGDataProviderRelease(CGDataProviderRef provider)
    {
        CFRelease(provider);
    }

    // The result has its own copy of the bytes and may outlive the provider.
    CFDataRef CGDataProviderCopyData(CGDataProviderRef provider)
    {
        OrvexCGDataProvider* p = OrvexQuartz::Provider(provider);
        if (!p)
            return nullptr;
        return CFDataCreate(nullptr, static_cast<const UInt8*>(p->data),
                            static_cast<CFIndex>(p->size));
    }

    const void* OrvexCGDataProviderGetBytes(CGDataProviderRef provider, size_t* size)
    {
        OrvexCGDataProvider* p = OrvexQuartz::Provider(provider);
        // The size is written on failure too, as 0, so a caller can loop over it without testing
        // the pointer first.
        if (size)
            *size = p ? p->size : 0;
        return p ? p->data : nullptr;
    }
}
