// Fonts: faces found through fontconfig, measured and drawn through cairo's FreeType backend.
#include "CTInternal.h"
#include <CoreFoundation/OrvexFilesRead.h>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <CoreText/CTFontManager.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <strings.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>

// Built with the address sanitizer, and so with its leak checker: GCC says so with
// __SANITIZE_ADDRESS__, clang (the fuzz targets' compiler) only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ORVEX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEX_LEAK_CHECKED 1
#endif
#endif
#if defined(ORVEX_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
const char* const kUIFamily = "DejaVu Sans";
const char* const kUIFixedFamily = "DejaVu Sans Mono";

CFTypeID FontType()
{
    static const CFTypeID type = OrvexCFObject::RegisterType("CTFont");
    return type;
}

// The stand-in's own fontconfig configuration, built for it alone and never made the process's
// current one, so that other fontconfig users in the host keep theirs. Folders of fonts the
// bundles register come first, so that their faces win over copies installed on the system; the
// cache is the stand-in's own, under the user's cache folder (a stale or unreadable system cache
// would hide faces that are there). The system's own rules are not read: text must look the same
// on every machine (and parsing the system's bitmap-font rejection rule leaks memory in
// fontconfig 2.14).
const char* const kSystemFolders = R"(
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
)";
const char* const kConfigurationRules = R"(
  <selectfont>
    <rejectfont>
      <glob>*.pcf</glob><glob>*.pcf.gz</glob><glob>*.bdf</glob><glob>*.bdf.gz</glob>
    </rejectfont>
  </selectfont>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias>
    <family>sans-serif</family>
    <prefer>
      <family>DejaVu Sans</family><family>Bitstream Vera Sans</family><family>Noto Sans</family>
      <family>Liberation Sans</family><family>Nimbus Sans</family><family>FreeSans</family>
      <family>Arial</family><family>Helvetica</family>
    </prefer>
  </alias>
  <alias>
    <family>serif</family>
    <prefer>
      <family>DejaVu Serif</family><family>Noto Serif</family><family>Liberation Serif</family>
      <family>Nimbus Roman</family><family>FreeSerif</family><family>Times New Roman</family>
    </prefer>
  </alias>
  <alias>
    <family>monospace</family>
    <prefer>
      <family>DejaVu Sans Mono</family><family>Noto Sans Mono</family>
      <family>Liberation Mono</family><family>Nimbus Mono PS</family><family>FreeMono</family>
    </prefer>
  </alias>
)";

// The generic families the configuration above defines; any other name that no face carries is
// an unknown face.
const char* const kGenericFamilies[] = {"sans-serif", "serif", "monospace"};

// Bound of the remembered family matches: names are normalised and only names of faces that are
// there reach the table, but a hostile skin must not grow it without end in any case.
const size_t kMaxRememberedMatches = 4096;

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

bool ReadFace(FcPattern* pattern, OrvexCTFace& face)
{
    face.file = GetString(pattern, FC_FILE);
    face.index = GetInteger(pattern, FC_INDEX, 0);
    face.family = GetString(pattern, FC_FAMILY);
    face.fullName = GetString(pattern, FC_FULLNAME);
    face.postScriptName = GetString(pattern, FC_POSTSCRIPT_NAME);
    face.weight = GetInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.slant = GetInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    face.spacing = GetInteger(pattern, FC_SPACING, FC_PROPORTIONAL);
    return !face.file.empty();
}

// Names as fontconfig compares them: families without blanks and case, other names without case.
std::string NameKey(const std::string& name, bool dropBlanks)
{
    std::string key;
    key.reserve(name.size());
    for (char c : name)
        if (!(dropBlanks && c == ' '))
            key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

std::string XmlText(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

// The user's cache folder for the stand-in's font cache: $XDG_CACHE_HOME, else ~/.cache; empty
// when neither is an absolute path (the fonts are then scanned without a cache). A process whose
// file size is limited writes no cache: the limit is for the files it was asked to write (and
// fontconfig reports a cache it could not write on the standard error stream).
std::string FontCacheFolder()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return std::string();
    const char* cache = getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache && cache[0] == '/')
        folder = cache;
    else if (const char* home = getenv("HOME"); home && home[0] == '/')
        folder = std::string(home) + "/.cache";
    return folder.empty() ? folder : folder + "/orvex-fontconfig";
}

// Printable ASCII: what every text face covers and what the labels of a skin are drawn with.
const FcChar32 kTextFirst = 0x20, kTextLast = 0x7E;

// A face that draws text: fontconfig says it covers printable ASCII and is no symbol font, and
// its own character map agrees, with letters that are letters (some dingbat faces map the
// Latin letters to their pictures and tell fontconfig they cover them).
bool IsTextFace(FT_Library library, FcPattern* pattern)
{
    FcBool symbol = FcFalse;
    if (FcPatternGetBool(pattern, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol)
        return false;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) != FcResultMatch || !charset)
        return false;
    for (FcChar32 c = kTextFirst; c <= kTextLast; ++c)
        if (!FcCharSetHasChar(charset, c))
            return false;
    OrvexCTFace face;
    FT_Face ft = nullptr;
    if (!library || !ReadFace(pattern, face) ||
        FT_New_Face(library, face.file.c_str(), face.index, &ft) != 0)
        return false;
    bool text = true;
    for (FcChar32 c = kTextFirst; c <= kTextLast && text; ++c)
        text = FT_Get_Char_Index(ft, c) != 0;
    if (text && FT_HAS_GLYPH_NAMES(ft))
        for (char letter : {'A', 'a', 'Z', 'z'})
        {
            char name[64] = "";
            FT_Get_Glyph_Name(ft, FT_Get_Char_Index(ft, static_cast<FT_ULong>(letter)), name,
                              sizeof name);
            char unicode[16];
            snprintf(unicode, sizeof unicode, "uni%04X", static_cast<unsigned>(letter));
            if (!(name[0] == letter && (name[1] == '\0' || name[1] == '.')) &&
                strcmp(name, unicode) != 0)
                text = false;
        }
    FT_Done_Face(ft);
    return text;
}

// Adds a font file to the configuration's application fonts. fontconfig keeps the values and
// character sets of such a face through offsets from the blocks that hold them, which the leak
// checker cannot follow: it is told that what is made here is not leaked (it lives, reachable,
// as long as the configuration).
void AddFontFile(FcConfig* config, const std::string& file)
{
    if (!config)
        return;
#if defined(ORVEX_LEAK_CHECKED)
    __lsan_disable();
#endif
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));
#if defined(ORVEX_LEAK_CHECKED)
    __lsan_enable();
#endif
}

FT_Library FreeTypeLibrary()
{
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

// One fontconfig configuration of the stand-in's own and what it has learnt of its faces: of
// the registered fonts alone, or of them and the system's. Built when first asked.
class CFaceIndex
{
public:
    explicit CFaceIndex(bool withSystem) : withSystem(withSystem) {}

    void SetRegistered(const std::vector<std::string>& paths)
    {
        registered = paths;
        Invalidate();
    }

    // Whether a face or a family of this configuration has the name (generic families aside).
    bool Knows(const std::string& name)
    {
        if (!Ready())
            return false;
        return byName.count(NameKey(name, false)) || families.count(NameKey(name, true));
    }

    // Under the lock: the face a name denotes. A PostScript or full name gives that face; a
    // family name (or a generic family) fontconfig's match in the family; any other name the
    // text face for unknown names. Each distinct name costs fontconfig at most one match.
    bool FaceForName(const std::string& name, OrvexCTFace& face)
    {
        if (!Ready())
            return false;
        if (!name.empty())
        {
            auto named = byName.find(NameKey(name, false));
            if (named != byName.end())
            {
                face = named->second;
                return true;
            }
            if (IsFamily(name))
                return MatchFamily(name, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, face);
        }
        if (!hasFallback)
            return false;
        face = fallback;
        return true;
    }

    // Under the lock: fontconfig's match for the family with the weight and slant, or for the
    // unknown-name face's family when the family is not there. Remembered.
    bool MatchFamily(const std::string& family, int weight, int slant, OrvexCTFace& face)
    {
        if (!Ready())
            return false;
        std::string wanted = family;
        if (!IsFamily(wanted))
        {
            if (!hasFallback)
                return false;
            wanted = fallback.family;
        }
        const std::string key =
            NameKey(wanted, true) + '\n' + std::to_string(weight) + '\n' + std::to_string(slant);
        auto known = matches.find(key);
        if (known != matches.end())
        {
            face = known->second;
            return true;
        }
        FcPattern* request = FcPatternCreate();
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.c_str()));
        FcPatternAddInteger(request, FC_WEIGHT, weight);
        FcPatternAddInteger(request, FC_SLANT, slant);
        FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
        Substitute(request);
        FcResult result;
        FcPattern* match = FcFontMatch(config, request, &result);
        FcPatternDestroy(request);
        bool found = match && ReadFace(match, face);
        if (match)
            FcPatternDestroy(match);
        if (!found)
            return false;
        if (matches.size() >= kMaxRememberedMatches)
            matches.clear();
        matches.emplace(key, face);
        return true;
    }

private:
    void Invalidate()
    {
        if (config)
            FcConfigDestroy(config);
        config = nullptr;
        byName.clear();
        families.clear();
        matches.clear();
        hasFallback = false;
        built = false;
    }

    bool Ready()
    {
        if (!built)
            Build();
        return config != nullptr;
    }

    // The configuration, with the registered folders as its first font folders when
    // listFolders is set, with the cache when withCache is.
    std::string Configuration(bool listFolders, bool withCache) const
    {
        std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM "
                           "\"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
        for (const std::string& path : registered)
        {
            struct stat info;
            if (listFolders && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                text += "  <dir>" + XmlText(path) + "</dir>\n";
        }
        if (withSystem)
            text += kSystemFolders;
        text += kConfigurationRules;
        const std::string cache = withCache ? FontCacheFolder() : std::string();
        if (!cache.empty())
            text += "  <cachedir>" + XmlText(cache) + "</cachedir>\n";
        return text + "</fontconfig>\n";
    }

    // Whether the address space holds what fontconfig may take to read its configuration and
    // font lists (their caches are mapped whole), with room to spare. It does not check every
    // allocation of its configuration's reader (one that fails is written through): without
    // the room no configuration is read, and the failure is told as a failed allocation tells
    // it (the new handler hears of it). The room is mapped and given back, never touched.
    static bool HasRoomToLoad()
    {
        const size_t kRoomBytes = size_t(32) << 20;
        void* room =
            mmap(nullptr, kRoomBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (room != MAP_FAILED)
        {
            munmap(room, kRoomBytes);
            return true;
        }
        try
        {
            if (const std::new_handler handler = std::get_new_handler())
                handler();
        }
        catch (const std::bad_alloc&)
        {
        }
        return false;
    }

    static FcConfig* Load(const std::string& text)
    {
        if (!HasRoomToLoad())
            return nullptr;
        FcConfig* loaded = FcConfigCreate();
        if (loaded &&
            FcConfigParseAndLoadFromMemory(loaded, reinterpret_cast<const FcChar8*>(text.c_str()),
                                           FcTrue) &&
            FcConfigBuildFonts(loaded))
            return loaded;
        if (loaded)
            FcConfigDestroy(loaded);
        return nullptr;
    }

    void Build()
    {
        built = true;
        if (!withSystem)
        {
            // The registered fonts alone: each file scanned by itself, with no cache to read or
            // write (a folder holds a few files).
            config = Load(Configuration(false, false));
            for (const std::string& path : registered)
                for (const std::string& file : FontFiles(path))
                    AddFontFile(config, file);
        }
        else
        {
            config = Load(Configuration(true, true));
            // A folder whose path the configuration's reader refuses (not UTF-8) is added as
            // the application's own fonts instead, which names still find first; such a cache
            // folder is left out (the fonts are then scanned at each start).
            const bool listed = config != nullptr;
            if (!listed)
                config = Load(Configuration(false, true));
            if (!config)
                config = Load(Configuration(false, false));
            for (const std::string& path : registered)
            {
                struct stat info;
                const FcChar8* name = reinterpret_cast<const FcChar8*>(path.c_str());
                if (!config || stat(path.c_str(), &info) != 0)
                    continue;
                if (S_ISREG(info.st_mode))
                    AddFontFile(config, path);
                else if (!listed && S_ISDIR(info.st_mode))
                    FcConfigAppFontAddDir(config, name);
            }
        }
        if (!config)
            return;
        Index();
        FindFallback();
    }

    // The file, or the files of the folder in the order of their names.
    static std::vector<std::string> FontFiles(const std::string& path)
    {
        std::vector<std::string> files;
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            return files;
        if (S_ISREG(info.st_mode))
            files.push_back(path);
        else if (DIR* folder = S_ISDIR(info.st_mode) ? opendir(path.c_str()) : nullptr)
        {
            while (dirent* entry = readdir(folder))
            {
                const std::string file = path + "/" + entry->d_name;
                if (entry->d_name[0] != '.' && stat(file.c_str(), &info) == 0 &&
                    S_ISREG(info.st_mode))
                    files.push_back(file);
            }
            closedir(folder);
            std::sort(files.begin(), files.end());
        }
        return files;
    }

    void Substitute(FcPattern* request)
    {
        FcConfigSubstitute(config, request, FcMatchPattern);
        FcDefaultSubstitute(request);
        // Equal faces are told apart by the order of their folders, registered ones first, not
        // by their version: a newer copy on the system must not change how text looks.
        FcPatternDel(request, FC_FONTVERSION);
    }

    // Every face's names, registered files first, then in the configuration's order: a
    // registered face is the one a name finds.
    void Index()
    {
        for (FcSetName set : {FcSetApplication, FcSetSystem})
        {
            FcFontSet* fonts = FcConfigGetFonts(config, set);
            for (int i = 0; fonts && i < fonts->nfont; ++i)
            {
                // Without a cache fontconfig read every file of its folders to list it: each
                // one goes into the record of files read, which a host asks before it replaces
                // a file.
                FcChar8* file = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    OrvexNoteFileReadAt(reinterpret_cast<const char*>(file));
                OrvexCTFace face;
                if (!ReadFace(fonts->fonts[i], face))
                    continue;
                for (int n = 0;; ++n)
                {
                    std::string family = GetString(fonts->fonts[i], FC_FAMILY, n);
                    if (family.empty())
                        break;
                    families.insert(NameKey(family, true));
                }
                for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME})
                    for (int n = 0;; ++n)
                    {
                        std::string name = GetString(fonts->fonts[i], object, n);
                        if (name.empty())
                            break;
                        byName.emplace(NameKey(name, false), face);
                    }
            }
        }
    }

    bool IsFamily(const std::string& name) const
    {
        const std::string key = NameKey(name, true);
        if (families.count(key))
            return true;
        for (const char* generic : kGenericFamilies)
            if (key == NameKey(generic, true))
                return true;
        return false;
    }

    // The face for names no face carries: fontconfig's own order for the default family, the
    // first text face in it (a face that lacks the Latin letters or draws symbols for them
    // would turn every label into pictures).
    void FindFallback()
    {
        FcPattern* request = FcPatternCreate();
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        FcPatternAddInteger(request, FC_WEIGHT, FC_WEIGHT_REGULAR);
        FcPatternAddInteger(request, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(request, FC_WIDTH, FC_WIDTH_NORMAL);
        Substitute(request);
        FcResult result;
        FcFontSet* sorted = FcFontSort(config, request, FcFalse, nullptr, &result);
        FcPatternDestroy(request);
        for (int i = 0; sorted && i < sorted->nfont && !hasFallback; ++i)
            if (IsTextFace(FreeTypeLibrary(), sorted->fonts[i]))
                hasFallback = ReadFace(sorted->fonts[i], fallback);
        if (sorted)
            FcFontSetDestroy(sorted);
    }

    const bool withSystem;
    std::vector<std::string> registered;
    bool built = false;
    FcConfig* config = nullptr;
    std::unordered_map<std::string, OrvexCTFace> byName;
    std::unordered_set<std::string> families;
    std::unordered_map<std::string, OrvexCTFace> matches;
    OrvexCTFace fallback;
    bool hasFallback = false;
};

// The faces the stand-in finds: registered fonts by themselves first, so that a name they carry
// never makes fontconfig scan the system's fonts (nor depends on them), then every face. Every
// use is under the lock (fontconfig objects are not to be shared between threads unguarded).
class CFontCatalog
{
public:
    static CFontCatalog& Get()
    {
        static CFontCatalog* catalog = new CFontCatalog; // outlives every font, never destroyed
        return *catalog;
    }

    std::mutex& Lock() { return lock; }

    // Under the lock: a registered file or folder of fonts; the configurations are built anew,
    // with it listed before the system's folders. False when the path is not there.
    bool Register(const std::string& path)
    {
        struct stat info;
        if (path.empty() || stat(path.c_str(), &info) != 0 ||
            !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            return false;
        for (const std::string& known : registered)
            if (known == path)
                return true;
        registered.push_back(path);
        own.SetRegistered(registered);
        all.SetRegistered(registered);
        return true;
    }

    // Under the lock: see CFaceIndex::FaceForName.
    bool FaceForName(const std::string& name, OrvexCTFace& face)
    {
        if (!registered.empty() && !name.empty() && own.Knows(name))
            return own.FaceForName(name, face);
        return all.FaceForName(name, face);
    }

    // Under the lock: see CFaceIndex::MatchFamily; a registered family answers when it has a
    // face of the weight and slant.
    bool MatchFamily(const std::string& family, int weight, int slant, OrvexCTFace& face)
    {
        if (!registered.empty() && own.Knows(family) &&
            own.MatchFamily(family, weight, slant, face) &&
            NameKey(face.family, true) == NameKey(family, true) &&
            (face.weight >= FC_WEIGHT_BOLD) == (weight >= FC_WEIGHT_BOLD) &&
            (face.slant != FC_SLANT_ROMAN) == (slant != FC_SLANT_ROMAN))
            return true;
        return all.MatchFamily(family, weight, slant, face);
    }

private:
    CFontCatalog() = default;

    std::mutex lock;
    std::vector<std::string> registered;
    CFaceIndex own{false};
    CFaceIndex all{true};
};

CTFontRef MakeFont(bool found, const OrvexCTFace& face, CGFloat size)
{
    return found ? OrvexCTFont::Create(face, size) : nullptr;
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

OrvexCTFont* OrvexCTFont::Create(const OrvexCTFace& found, CGFloat size)
{
    if (found.file.empty())
        return nullptr;
    // The font file is read (FreeType maps it while the face lives, and may let it go): it goes
    // into the record of files read, which a host asks before it replaces a file.
    const int descriptor = open(found.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        OrvexNoteFileRead(descriptor);
        close(descriptor);
    }
    OrvexCTFont* font = new OrvexCTFont;
    font->file = found.file;
    font->index = found.index;
    font->family = found.family;
    font->fullName = found.fullName;
    font->postScriptName = found.postScriptName;
    font->size = size > 0 && std::isfinite(size) ? size : 12.0f;
    font->traits = 0;
    if (found.slant != FC_SLANT_ROMAN)
        font->traits |= kCTFontItalicTrait;
    if (found.weight >= FC_WEIGHT_BOLD)
        font->traits |= kCTFontBoldTrait;
    if (found.spacing == FC_MONO)
        font->traits |= kCTFontMonoSpaceTrait;
    {
        std::lock_guard<std::mutex> guard(CFontCatalog::Get().Lock());
        // cairo gets the file alone, so that fontconfig's rendering preferences (hinting,
        // antialiasing) do not override the context's.
        FcPattern* bare = FcPatternCreate();
        FcPatternAddString(bare, FC_FILE, reinterpret_cast<const FcChar8*>(found.file.c_str()));
        FcPatternAddInteger(bare, FC_INDEX, found.index);
        font->face = cairo_ft_font_face_create_for_pattern(bare);
        FcPatternDestroy(bare);
    }
    return font->Finish() ? font : nullptr;
}

bool OrvexCTFont::Finish()
{
    OrvexCTFont* font = this;
    // FreeType makes no face larger than this many pixels, and cairo, asked for one, fails
    // leaving what it had made allocated: refused before it is asked.
    constexpr CGFloat largestPixels = 65535;
    if (!(font->size <= largestPixels))
    {
        font->Release();
        return false;
    }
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
        OrvexCTFace face;
        bool found;
        {
            CFontCatalog& catalog = CFontCatalog::Get();
            std::lock_guard<std::mutex> guard(catalog.Lock());
            found = catalog.FaceForName(wanted, face);
        }
        return MakeFont(found, face, size);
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
        OrvexCTFace face;
        bool found;
        {
            CFontCatalog& catalog = CFontCatalog::Get();
            std::lock_guard<std::mutex> guard(catalog.Lock());
            found = catalog.MatchFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                                        FC_SLANT_ROMAN, face);
        }
        return MakeFont(found, face, size > 0 ? size : defaultSize);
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
        OrvexCTFace face;
        bool found;
        {
            CFontCatalog& catalog = CFontCatalog::Get();
            std::lock_guard<std::mutex> guard(catalog.Lock());
            found = catalog.MatchFamily(family, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
                                        italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN, face);
        }
        // Only a face of the same family with exactly these traits will do.
        if (found &&
            (NameKey(face.family, true) != NameKey(family, true) ||
             (face.weight >= FC_WEIGHT_BOLD) != bold || (face.slant != FC_SLANT_ROMAN) != italic))
            found = false;
        return MakeFont(found, face, size > 0 ? size : f->size);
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

    bool CTFontManagerRegisterFontsForURL(CFURLRef fontURL, CTFontManagerScope scope,
                                          CFErrorRef* error)
    {
        if (error)
            *error = nullptr;
        UInt8 path[4096];
        if (!fontURL || CFGetTypeID(fontURL) != CFURLGetTypeID() ||
            scope != kCTFontManagerScopeProcess ||
            !CFURLGetFileSystemRepresentation(fontURL, true, path, sizeof path))
            return false;
        CFontCatalog& catalog = CFontCatalog::Get();
        std::lock_guard<std::mutex> guard(catalog.Lock());
        return catalog.Register(reinterpret_cast<const char*>(path));
    }

    const char* OrvexCTFontGetFilePath(CTFontRef font, int* faceIndex)
    {
        const OrvexCTFont* f = OrvexCT::Font(font);
        if (faceIndex)
            *faceIndex = f ? f->index : 0;
        return f ? f->file.c_str() : nullptr;
    }
}
