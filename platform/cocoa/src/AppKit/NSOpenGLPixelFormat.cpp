/*
 * Turns a zero-terminated attribute list into an EGL configuration, and owns the EGL display that
 * formats and contexts share. The initialiser collects depth, stencil and sample wishes into a
 * request, checks it against an optional sample limit and lets EGL choose; if nothing fits, the
 * result is nil. An accepted configuration stays with the format object, from which a context
 * fetches it later. The display is opened on first use, under a lock, and its outcome is kept for
 * the whole process.
 */
#include "../CocoaInternal.h"
#include "AppKitInternal.h"
#include "OpenGLRenderer.h"

#include <AppKit/NSOpenGLPixelFormat.h>

#include <EGL/eglext.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{

// A negative value means no limit, and 0 refuses multisampling altogether. It is atomic because it
// can be set while another thread creates a format.
std::atomic<int> maxSamples{-1};

struct FormatState
{
    EGLConfig config = nullptr;
    // The number asked for, not one read back from the chosen configuration.
    int samples = 0;
};

Ivar formatIvar = nullptr;

FormatState& Format(id self)
{
    return OrvexCocoa::StateOf<FormatState>(self, formatIvar);
}

// Attributes that are followed by a value in the list.
bool TakesValue(NSOpenGLPixelFormatAttribute attribute)
{
    switch (attribute)
    {
    case NSOpenGLPFAColorSize:
    case NSOpenGLPFAAlphaSize:
    case NSOpenGLPFADepthSize:
    case NSOpenGLPFAStencilSize:
    case NSOpenGLPFASampleBuffers:
    case NSOpenGLPFASamples:
        return true;
    // Everything else counts as a plain flag. An attribute with a value has to be listed above, or
    // its value would be read as the next attribute.
    default:
        return false;
    }
}

// Reads the list, then asks for a configuration. Flags and the colour and alpha sizes do not
// affect the request, since the configuration asks for 8 bits a channel in any case. A null list
// leaves the request at its defaults.
id InitWithAttributes(id self, SEL, const NSOpenGLPixelFormatAttribute* attributes)
{
    self = OrvexCocoa::SendSuper<id()>(NSOpenGLPixelFormat::classObject(), self, OBJC_SEL("init"));
    OrvexCocoa::CGLConfigRequest request;
    int sampleBuffers = 0;
    int samples = 0;
    // A list is read up to its terminating zero; an attribute that wants a value and finds the
    // terminator instead makes the list invalid.
    for (const NSOpenGLPixelFormatAttribute* a = attributes; a != nullptr && *a != 0; ++a)
    {
        const NSOpenGLPixelFormatAttribute attribute = *a;
        if (!TakesValue(attribute))
        {
            continue;
        }
        // A zero ends the list wherever it stands, so an explicit value of 0 also makes the result
        // nil.
        if (a[1] == 0)
        {
            objc_msgSend<void()>(self, OBJC_SEL("release"));
            return nil;
        }
        // Stepping onto the value here lets the loop's own step reach the next attribute: in
        // {depth size, 24, 0} the loop goes on at the 0. The cap precedes the cast, so a huge
        // value becomes 1024 and cannot overflow the int.
        const int value = static_cast<int>(std::min<NSOpenGLPixelFormatAttribute>(*++a, 1024));
        if (attribute == NSOpenGLPFADepthSize)
        {
            request.depth = value;
        }
        else if (attribute == NSOpenGLPFAStencilSize)
        {
            request.stencil = value;
        }
        else if (attribute == NSOpenGLPFASampleBuffers)
        {
            sampleBuffers = value;
        }
        else if (attribute == NSOpenGLPFASamples)
        {
            samples = value;
        }
    }
    // Worked out after the loop, so the two attributes may come in either order. One buffer with
    // no sample count gives 1; a count of 4 without a buffer gives 0.
    request.samples = sampleBuffers > 0 ? std::max(samples, 1) : 0;
    const int limit = maxSamples.load();
    EGLConfig config = nullptr;
    // A request above the limit is refused, not lowered: with a limit of 4, asking for 8 answers
    // nil.
    if ((limit >= 0 && request.samples > limit) || !OrvexCocoa::ChooseOpenGLConfig(request, config))
    {
        objc_msgSend<void()>(self, OBJC_SEL("release"));
        return nil;
    }
    Format(self).config = config;
    Format(self).samples = request.samples;
    return self;
}

NSInteger Samples(id self, SEL)
{
    return Format(self).samples;
}

// The configuration needs no release, as EGL configurations belong to the display. A context made
// from this format can therefore outlive it.
void Dealloc(id self, SEL _cmd)
{
    OrvexCocoa::FreeState<FormatState>(self, formatIvar);
    OrvexCocoa::SendSuper<void()>(NSOpenGLPixelFormat::classObject(), self, _cmd);
}

// Guards the two variables below, which OpenGLDisplay fills in on its first call.
std::mutex displayLock;
EGLDisplay display = EGL_NO_DISPLAY;
bool displayTried = false;

} // namespace

// Applies to formats initialised from now on; existing ones keep their configuration.
extern "C" void OrvexSetOpenGLMaxSamples(int samples)
{
    maxSamples = samples;
}

namespace OrvexCocoa
{

EGLDisplay OpenGLDisplay()
{
    std::lock_guard<std::mutex> lock(displayLock);
    if (!displayTried)
    {
        // Set before the attempt, so a failure is remembered too and later calls answer
        // EGL_NO_DISPLAY without trying again.
        displayTried = true;
        // An extension function has to be looked up at run time. Without it there is no candidate,
        // and no display. The surfaceless platform needs no window system, which is enough for
        // offscreen buffers.
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        EGLDisplay candidate = EGL_NO_DISPLAY;
        if (getPlatformDisplay != nullptr)
        {
            candidate =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        EGLint major = 0;
        EGLint minor = 0;
        // The display is published only once it is initialised, so callers can use what they get
        // without initialising it themselves.
        if (candidate != EGL_NO_DISPLAY && eglInitialize(candidate, &major, &minor) == EGL_TRUE)
        {
            display = candidate;
        }
    }
    return display;
}

// EGL keeps the bound API per thread and starts with OpenGL ES, so this has to precede creating a
// context on whichever thread does it.
void BindOpenGLAPI()
{
    eglBindAPI(EGL_OPENGL_API);
}

// The sizes are minimums, so EGL may return more than was asked. Depth is capped at 24 and stencil
// at 8, so a depth of 32 is requested as 24; the sample count is passed on uncapped and can make
// the choice fail.
bool ChooseOpenGLConfig(const CGLConfigRequest& request, EGLConfig& config)
{
    EGLDisplay egl = OpenGLDisplay();
    if (egl == EGL_NO_DISPLAY)
    {
        return false;
    }
    // The deepest depth buffer the renderer has stands for any deeper request, as the platform
    // picks the closest format.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 std::min(request.depth, 24),
                                 EGL_STENCIL_SIZE,
                                 std::min(request.stencil, 8),
                                 EGL_SAMPLE_BUFFERS,
                                 request.samples > 0 ? 1 : 0,
                                 EGL_SAMPLES,
                                 request.samples,
                                 EGL_NONE};
    EGLint count = 0;
    // EGL reports success even when nothing matches, so the count has to be checked as well.
    return eglChooseConfig(egl, attributes, &config, 1, &count) == EGL_TRUE && count > 0;
}

void BuildNSOpenGLPixelFormatClass()
{
    CClassBuilder builder("NSOpenGLPixelFormat", NSObject::classObject());
    formatIvar = builder.StateVariable("_orvexFormat");
    builder.Method("initWithAttributes:", &InitWithAttributes)
        .Method("orvexSamples", &Samples)
        .Method("dealloc", &Dealloc)
        .Register();
}

// For contexts: the configuration a format was accepted with.
EGLConfig PixelFormatConfig(id format)
{
    // A nil format yields a null configuration, which the context's initialiser answers with nil.
    return format != nil ? Format(format).config : nullptr;
}

} // namespace OrvexCocoa
