// Fonts: faces found through fontconfig, measured and drawn through cairo's FreeType backend.
#include "CTInternal.h"
#include <CoreFoundation/OrvexFilesRead.h>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <strings.h>
#include <unistd.h>

namespace
{
const char* const kUIFamily = "DejaVu Sans";
const char* const kUIFixedFamily = "DejaVu Sans Mono";

CFTypeID FontType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CTFont");
    return type;
}

// The stand-in's own fontconfig configuration: the system's font folders and caches, the generic
// families on DejaVu and DejaVu Sans for every unknown family. It replaces the system's
// configuration so that text looks the same on every machine (and because parsing the system's
// bitmap-font rejection rule leaks memory in fontconfig 2.14).
const char* const kConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <rejectfont>
      <glob>*.pcf</glob><glob>*.pcf.gz</glob><glob>*.bdf</glob><glob>*.bdf.gz</glob>
    </rejectfont>
  </selectfont>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)";

std::mutex& FontconfigMutex()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// fontconfig's configuration is shared; its calls are serialised here, the first one loading
// the configuration.
class FontconfigGuard
{
public:
    FontconfigGuard() : m_lock(FontconfigMutex())
    {
        static bool loaded = false;
        if (loaded)
            return;
        loaded = true;
        FcConfig* config = FcConfigCreate();
        if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfiguration),
                                           FcTrue) &&
            FcConfigBuildFonts(config))
            FcConfigSetCurrent(config);
        FcConfigDestroy(config); // the current configuration keeps its own reference
    }

private:
    std::lock_guard<std::mutex> m_lock;
};

std::string GetString(FcPattern* pattern, const char* object, int index = 0)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

int GetInteger(FcPattern* pattern, const char* object, int fallback)
{
    int value;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool HasFamily(FcPattern* pattern, const std::string& family)
{
    for (int i = 0;; ++i)
    {
        FcChar8* value = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, i, &value) != FcResultMatch)
            return false;
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0)
            return true;
    }
}

// The best face for the pattern (fontconfig's fallback when nothing matches); owned by the
// caller. Under the fontconfig lock.
FcPattern* Match(FcPattern* request)
{
    FcConfigSubstitute(nullptr, request, FcMatchPattern);
    FcDefaultSubstitute(request);
    FcResult result;
    return FcFontMatch(nullptr, request, &result);
}

// A face whose PostScript or full name is the name, or null. Under the fontconfig lock.
FcPattern* FindByName(const std::string& name)
{
    const char* objects[] = {FC_POSTSCRIPT_NAME, FC_FULLNAME};
    for (const char* object : objects)
    {
        FcPattern* request = FcPatternCreate();
        FcPatternAddString(request, object, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* set = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* found = FcFontList(nullptr, request, set);
        FcPattern* result = nullptr;
        if (found && found->nfont > 0)
        {
            // Complete the listed face (family, style, metrics) by matching its file.
            std::string file = GetString(found->fonts[0], FC_FILE);
            int index = GetInteger(found->fonts[0], FC_INDEX, 0);
            FcPattern* exact = FcPatternCreate();
            FcPatternAddString(exact, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
            FcPatternAddInteger(exact, FC_INDEX, index);
            FcObjectSet* all =
                FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT,
                                 FC_SPACING, FC_WIDTH, FC_FULLNAME, FC_POSTSCRIPT_NAME, nullptr);
            FcFontSet* full = FcFontList(nullptr, exact, all);
            if (full && full->nfont > 0)
            {
                result = full->fonts[0];
                FcPatternReference(result);
            }
            if (full)
                FcFontSetDestroy(full);
            FcObjectSetDestroy(all);
            FcPatternDestroy(exact);
        }
        if (found)
            FcFontSetDestroy(found);
        FcObjectSetDestroy(set);
        FcPatternDestroy(request);
        if (result)
            return result;
    }
    return nullptr;
}

FcPattern* MatchFamily(const std::string& family, int weight, int slant)
{
    FcPattern* request = FcPatternCreate();
    FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(request, FC_WEIGHT, weight);
    FcPatternAddInteger(request, FC_SLANT, slant);
    FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
    FcPattern* result = Match(request);
    FcPatternDestroy(request);
    return result;
}

CTFontRef MakeFont(FcPattern* face, CGFloat size)
{
    if (!face)
        return nullptr;
    OrvexCTFont* font = OrvexCTFont::Create(face, size);
    FontconfigGuard guard;
    FcPatternDestroy(face);
    return font;
}

CFStringRef CopyName(CTFontRef font, const char* object)
{
    const OrvexCTFont* f = OrvexCT::Font(font);
    if (!f)
        return nullptr;
    std::string name = f->Name(object);
    return CFStringCreateWithCString(nullptr, name.c_str(), kCFStringEncodingUTF8);
}
} // namespace

OrvexCTFont::OrvexCTFont() : OrvexCFObject(FontType()) {}

OrvexCTFont::~OrvexCTFont()
{
    if (scaledFont)
        cairo_scaled_font_destroy(scaledFont);
    if (face)
        cairo_font_face_destroy(face);
}

bool OrvexCTFont::Equals(const OrvexCFObject& other) const
{
    const OrvexCTFont& o = static_cast<const OrvexCTFont&>(other);
    return file == o.file && index == o.index && size == o.size;
}

std::string OrvexCTFont::Name(const char* object) const
{
    if (strcmp(object, FC_FULLNAME) == 0)
        return fullName;
    if (strcmp(object, FC_POSTSCRIPT_NAME) == 0)
        return postScriptName;
    return family;
}

OrvexCTFont* OrvexCTFont::CopyAtSize(CGFloat newSize) const
{
    OrvexCTFont* font = new OrvexCTFont;
    font->file = file;
    font->index = index;
    font->family = family;
    font->fullName = fullName;
    font->postScriptName = postScriptName;
    font->traits = traits;
    font->size = newSize > 0 && std::isfinite(newSize) ? newSize : size;
    font->face = cairo_font_face_reference(face);
    return font->Finish() ? font : nullptr;
}

OrvexCTFont* OrvexCTFont::Create(FcPattern* matched, CGFloat size)
{
    std::string file, family, fullName, postScriptName;
    int index, weight, slant, spacing;
    {
        FontconfigGuard guard;
        file = GetString(matched, FC_FILE);
        family = GetString(matched, FC_FAMILY);
        fullName = GetString(matched, FC_FULLNAME);
        postScriptName = GetString(matched, FC_POSTSCRIPT_NAME);
        index = GetInteger(matched, FC_INDEX, 0);
        weight = GetInteger(matched, FC_WEIGHT, FC_WEIGHT_REGULAR);
        slant = GetInteger(matched, FC_SLANT, FC_SLANT_ROMAN);
        spacing = GetInteger(matched, FC_SPACING, FC_PROPORTIONAL);
    }
    if (file.empty())
        return nullptr;
    // The font file is read (FreeType maps it while the face lives, and may let it go): it goes
    // into the record of files read, which a host asks before it replaces a file.
    const int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        OrvexNoteFileRead(descriptor);
        close(descriptor);
    }
    OrvexCTFont* font = new OrvexCTFont;
    font->file = file;
    font->index = index;
    font->family = family;
    font->fullName = fullName;
    font->postScriptName = postScriptName;
    font->size = size > 0 && std::isfinite(size) ? size : 12.0f;
    font->traits = 0;
    if (slant != FC_SLANT_ROMAN)
        font->traits |= kCTFontItalicTrait;
    if (weight >= FC_WEIGHT_BOLD)
        font->traits |= kCTFontBoldTrait;
    if (spacing == FC_MONO)
        font->traits |= kCTFontMonoSpaceTrait;
    {
        FontconfigGuard guard;
        // cairo gets the file alone, so that fontconfig's rendering preferences (hinting,
        // antialiasing) do not override the context's.
        FcPattern* bare = FcPatternCreate();
        FcPatternAddString(bare, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
        FcPatternAddInteger(bare, FC_INDEX, index);
        font->face = cairo_ft_font_face_create_for_pattern(bare);
        FcPatternDestroy(bare);
    }
    return font->Finish() ? font : nullptr;
}

bool OrvexCTFont::Finish()
{
    OrvexCTFont* font = this;
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, font->size, font->size);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = OrvexCT::CreateFontOptions(true);
    font->scaledFont = cairo_scaled_font_create(font->face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font->scaledFont) != CAIRO_STATUS_SUCCESS)
    {
        font->Release();
        return false;
    }
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font->scaledFont, &extents);
    font->ascent = extents.ascent;
    font->descent = extents.descent;
    font->leading = std::max(0.0, extents.height - extents.ascent - extents.descent);
    if (FT_Face ft = cairo_ft_scaled_font_lock_face(font->scaledFont))
    {
        double upem = ft->units_per_EM ? ft->units_per_EM : 2048;
        font->unitsPerEm = ft->units_per_EM;
        font->underlinePosition = ft->underline_position * font->size / upem;
        font->underlineThickness = ft->underline_thickness * font->size / upem;
        cairo_ft_scaled_font_unlock_face(font->scaledFont);
    }
    if (font->underlineThickness <= 0)
        font->underlineThickness = font->size / 14;
    if (font->underlinePosition == 0)
        font->underlinePosition = -font->size / 10;
    return true;
}

std::vector<CGGlyph> OrvexCTFont::GlyphsFor(const std::u16string& text, bool* allFound) const
{
    std::vector<CGGlyph> glyphs;
    if (allFound)
        *allFound = true;
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaledFont);
    for (size_t i = 0; i < text.size(); ++i)
    {
        unsigned code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        CGGlyph g = ft ? static_cast<CGGlyph>(FT_Get_Char_Index(ft, code)) : 0;
        if (g == 0 && allFound)
            *allFound = false;
        glyphs.push_back(g);
        if (code >= 0x10000)
        {
            glyphs.push_back(0xFFFF); // the second half of a pair takes no glyph
            ++i;
        }
    }
    if (ft)
        cairo_ft_scaled_font_unlock_face(scaledFont);
    return glyphs;
}

double OrvexCTFont::Advance(CGGlyph glyph) const
{
    cairo_glyph_t g = {glyph, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaledFont, &g, 1, &extents);
    return extents.x_advance;
}

namespace OrvexCT
{
const OrvexCTFont* Font(CFTypeRef ref)
{
    return OrvexCFObject::As<OrvexCTFont>(ref, FontType());
}

cairo_font_options_t* CreateFontOptions(bool antialias)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Outlines are fitted to the pixel grid by the font's own hinting, which keeps small texts'
    // stems sharp; advances stay unhinted, so a text measures the same at any position.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    return options;
}

CTFontRef DefaultFont()
{
    static CTFontRef font = []
    {
        CTFontRef f = CTFontCreateWithName(CFSTR("DejaVu Sans"), 12, nullptr);
        if (f)
            const_cast<OrvexCTFont*>(Font(f))->MakeImmortal();
        return f;
    }();
    return font;
}
} // namespace OrvexCT

extern "C"
{
    CFTypeID CTFontGetTypeID(void)
    {
        return FontType();
    }

    CTFontRef CTFontCreateWithName(CFStringRef name, CGFloat size, const CGAffineTransform*)
    {
        if (!name || CFGetTypeID(name) != CFStringGetTypeID())
            return nullptr;
        const char* text = CFStringGetCStringPtr(name, kCFStringEncodingUTF8);
        std::string wanted = text ? text : "";
        FcPattern* face;
        {
            FontconfigGuard guard;
            face = wanted.empty() ? nullptr : FindByName(wanted);
            if (!face)
                face = MatchFamily(wanted, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
        }
        return MakeFont(face, size);
    }

    CTFontRef CTFontCreateUIFontForLanguage(CTFontUIFontType uiType, CGFloat size, CFStringRef)
    {
        CGFloat defaultSize = 13;
        bool bold = false;
        const char* family = kUIFamily;
        switch (uiType)
        {
        case kCTFontUIFontUser:
        case kCTFontUIFontViews:
        case kCTFontUIFontControlContent:
            defaultSize = 12;
            break;
        case kCTFontUIFontUserFixedPitch:
            defaultSize = 10;
            family = kUIFixedFamily;
            break;
        case kCTFontUIFontEmphasizedSystem:
        case kCTFontUIFontAlertHeader:
        case kCTFontUIFontEmphasizedSystemDetail:
            bold = true;
            break;
        case kCTFontUIFontSmallSystem:
        case kCTFontUIFontToolTip:
        case kCTFontUIFontPalette:
        case kCTFontUIFontSmallToolbar:
        case kCTFontUIFontUtilityWindowTitle:
            defaultSize = 11;
            break;
        case kCTFontUIFontSmallEmphasizedSystem:
            defaultSize = 11;
            bold = true;
            break;
        case kCTFontUIFontMiniSystem:
            defaultSize = 9;
            break;
        case kCTFontUIFontMiniEmphasizedSystem:
            defaultSize = 9;
            bold = true;
            break;
        case kCTFontUIFontLabel:
            defaultSize = 10;
            break;
        case kCTFontUIFontMenuItem:
        case kCTFontUIFontMenuTitle:
        case kCTFontUIFontMenuItemMark:
        case kCTFontUIFontMenuItemCmdKey:
            defaultSize = 14;
            break;
        default:
            break;
        }
        FcPattern* face;
        {
            FontconfigGuard guard;
            face = MatchFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR, FC_SLANT_ROMAN);
        }
        return MakeFont(face, size > 0 ? size : defaultSize);
    }

    CTFontRef CTFontCreateCopyWithSymbolicTraits(CTFontRef font, CGFloat size,
                                                 const CGAffineTransform*,
                                                 CTFontSymbolicTraits value,
                                                 CTFontSymbolicTraits mask)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (!f)
            return nullptr;
        CTFontSymbolicTraits wanted = (f->traits & ~mask) | (value & mask);
        bool bold = wanted & kCTFontBoldTrait, italic = wanted & kCTFontItalicTrait;
        std::string family = f->Name(FC_FAMILY);
        FcPattern* face;
        {
            FontconfigGuard guard;
            face = MatchFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                               italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            // Only a face of the same family with exactly these traits will do.
            if (face)
            {
                int weight = GetInteger(face, FC_WEIGHT, FC_WEIGHT_REGULAR);
                int slant = GetInteger(face, FC_SLANT, FC_SLANT_ROMAN);
                if (!HasFamily(face, family) || (weight >= FC_WEIGHT_BOLD) != bold ||
                    (slant != FC_SLANT_ROMAN) != italic)
                {
                    FcPatternDestroy(face);
                    face = nullptr;
                }
            }
        }
        return MakeFont(face, size > 0 ? size : f->size);
    }

    CTFontRef CTFontCreateCopyWithAttributes(CTFontRef font, CGFloat size, const CGAffineTransform*,
                                             const void*)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? f->CopyAtSize(size) : nullptr;
    }

    CGFloat CTFontGetSize(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? f->size : 0;
    }

    CTFontSymbolicTraits CTFontGetSymbolicTraits(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? f->traits : 0;
    }

    CFStringRef CTFontCopyFamilyName(CTFontRef font)
    {
        return CopyName(font, FC_FAMILY);
    }
    CFStringRef CTFontCopyFullName(CTFontRef font)
    {
        return CopyName(font, FC_FULLNAME);
    }
    CFStringRef CTFontCopyDisplayName(CTFontRef font)
    {
        return CopyName(font, FC_FULLNAME);
    }

    CFStringRef CTFontCopyPostScriptName(CTFontRef font)
    {
        return CopyName(font, FC_POSTSCRIPT_NAME);
    }

    CGFloat CTFontGetAscent(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? static_cast<CGFloat>(f->ascent) : 0;
    }

    CGFloat CTFontGetDescent(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? static_cast<CGFloat>(f->descent) : 0;
    }

    CGFloat CTFontGetLeading(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? static_cast<CGFloat>(f->leading) : 0;
    }

    CGFloat CTFontGetUnderlinePosition(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? static_cast<CGFloat>(f->underlinePosition) : 0;
    }

    CGFloat CTFontGetUnderlineThickness(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? static_cast<CGFloat>(f->underlineThickness) : 0;
    }

    CGFloat CTFontGetXHeight(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (!f)
            return 0;
        cairo_text_extents_t e;
        cairo_scaled_font_text_extents(f->scaledFont, "x", &e);
        return static_cast<CGFloat>(e.height);
    }

    CGFloat CTFontGetCapHeight(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (!f)
            return 0;
        cairo_text_extents_t e;
        cairo_scaled_font_text_extents(f->scaledFont, "H", &e);
        return static_cast<CGFloat>(e.height);
    }

    unsigned CTFontGetUnitsPerEm(CTFontRef font)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        return f ? f->unitsPerEm : 0;
    }

    bool CTFontGetGlyphsForCharacters(CTFontRef font, const UniChar* characters, CGGlyph* glyphs,
                                      CFIndex count)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (!f || !characters || !glyphs || count < 0)
            return false;
        std::u16string text(characters, characters + count);
        bool all = true;
        std::vector<CGGlyph> found = f->GlyphsFor(text, &all);
        for (size_t i = 0; i < found.size(); ++i)
            glyphs[i] = found[i] == 0xFFFF ? 0 : found[i];
        return all;
    }

    double CTFontGetAdvancesForGlyphs(CTFontRef font, int, const CGGlyph* glyphs, CGSize* advances,
                                      CFIndex count)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (!f || !glyphs || count < 0)
            return 0;
        double total = 0;
        for (CFIndex i = 0; i < count; ++i)
        {
            double a = f->Advance(glyphs[i]);
            total += a;
            if (advances)
                advances[i] = CGSizeMake(static_cast<CGFloat>(a), 0);
        }
        return total;
    }

    const char* OrvexCTFontGetFilePath(CTFontRef font, int* faceIndex)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (faceIndex)
            *faceIndex = f ? f->index : 0;
        return f ? f->file.c_str() : nullptr;
    }
}
