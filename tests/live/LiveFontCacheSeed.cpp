// Builds the font cache of the system's fonts once, at build time, into $XDG_CACHE_HOME: every
// live test process starts with a cache folder of its own, and copies this one into it instead
// of reading every font file again (a second or more of a loaded machine's time per test).

#include <CoreFoundation/CFString.h>
#include <CoreText/CTFont.h>

#include <cstdio>

int main()
{
    // A family the bundles do not bring: the system's fonts are looked through, and cached.
    CTFontRef font = CTFontCreateWithName(CFSTR("DejaVu Sans"), 12, nullptr);
    if (font == nullptr)
    {
        std::fprintf(stderr, "no system font found for the font cache\n");
        return 0; // the tests then scan the fonts themselves, as without a cache
    }
    CFRelease(font);
    return 0;
}
