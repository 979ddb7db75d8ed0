#include "core/Serialization/CXmlDataObject.h"

#include "core/Serialization/CXmlTextBudget.h"
#include "core/System/RegularFile.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace Orvex
{
namespace Serialization
{

namespace
{

// True when the whole file was read; tooLarge tells a file over limit bytes from one that could
// not be read.
bool ReadWholeFile(const char* path, std::string& content, std::size_t limit, bool& tooLarge)
{
    tooLarge = false;
    // Only regular files: a device or a pipe could be endless or never answer.
    const int fd = System::OpenRegularFileDescriptor(path);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0)
    {
        ::close(fd);
        return false;
    }
    if (status.st_size > 0 && static_cast<unsigned long long>(status.st_size) > limit)
    {
        ::close(fd);
        tooLarge = true;
        return false;
    }
    char chunk[65536];
    bool failed = false;
    while (!failed)
    {
        const ssize_t count = ::read(fd, chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            failed = count < 0;
            break;
        }
        if (content.size() + static_cast<std::size_t>(count) > limit)
        {
            failed = true;
            tooLarge = true;
        }
        else
            content.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return !failed;
}

// Bytes of stack below the caller's frame on the calling thread; 0 when unknown.
std::size_t StackLeftOnThisThread()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    void* base = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &base, &size) == 0;
    pthread_attr_destroy(&attributes);
    const char* low = static_cast<const char*>(base);
    const char* here = static_cast<const char*>(__builtin_frame_address(0));
    if (!known || here <= low || here > low + size)
        return 0;
    return static_cast<std::size_t>(here - low);
}

// The tree's deepest element, walked without recursion.
int DeepestElement(const TiXmlNode& document)
{
    int deepest = 0;
    int depth = 0;
    const TiXmlNode* node = document.FirstChild();
    while (node != nullptr)
    {
        if (node->Type() == TiXmlNode::TINYXML_ELEMENT && depth + 1 > deepest)
            deepest = depth + 1;
        if (node->FirstChild() != nullptr)
        {
            ++depth;
            node = node->FirstChild();
            continue;
        }
        while (node != nullptr && node->NextSibling() == nullptr)
        {
            node = node->Parent();
            --depth;
            if (node == &document)
                node = nullptr;
        }
        if (node != nullptr)
            node = node->NextSibling();
    }
    return deepest;
}

// White space as the reader sees it in a text.
bool IsReaderWhiteSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\n' || c == '\r';
}

// Line ends as the XML reader expects them: "\r\n" and "\r" become "\n". A CDATA section of
// white space only is how a text of white space only is written, and is left as it is.
void NormaliseLineEnds(std::string& text)
{
    static const char kOpen[] = "<![CDATA[";
    std::string::size_type out = 0;
    for (std::string::size_type in = 0; in < text.size(); ++in)
    {
        if (text[in] == '<' && text.compare(in, sizeof kOpen - 1, kOpen) == 0)
        {
            std::string::size_type end = in + sizeof kOpen - 1;
            while (end < text.size() && IsReaderWhiteSpace(text[end]))
                ++end;
            if (text.compare(end, 3, "]]>") == 0)
            {
                for (end += 3; in < end; ++in)
                    text[out++] = text[in];
                --in;
                continue;
            }
        }
        if (text[in] == '\r')
        {
            text[out++] = '\n';
            if (in + 1 < text.size() && text[in + 1] == '\n')
                ++in;
        }
        else
            text[out++] = text[in];
    }
    text.resize(out);
}

// A byte-order mark of UTF-16 or UTF-32, or the start of an XML text in one of them: the first
// four bytes hold a NUL and what a text may start with ('<', '?', white space), nothing else.
bool IsWideText(const char* text, std::size_t length, std::size_t beforeNul)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    if (length >= 2 &&
        ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF)))
        return true;
    if (length < 4 || beforeNul >= 4)
        return false;
    if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF)
        return true;
    bool character = false;
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (bytes[i] != 0 && std::strchr("<? \t\r\n", bytes[i]) == nullptr)
            return false;
        character = character || bytes[i] != 0;
    }
    return character;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A new file beside target, created exclusively with the permissions a plain create would give.
// Its name is short whatever the target's (one of 250 bytes is a valid name: its temporary must
// be one too), and hidden.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    static std::atomic<unsigned> counter(0);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        temporary = folder + "." + name.substr(0, 64) + ".tmp" +
                    std::to_string(static_cast<long>(::getpid())) + "-" +
                    std::to_string(counter++) + "-" + std::to_string(now.tv_nsec);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The system's reason for the error, as a phrase ("no space left on device").
std::string SystemReason(int error)
{
    char buffer[128];
    std::string reason = strerror_r(error, buffer, sizeof buffer);
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

// Why a file that ReadWholeFile could not read was not read; "" when the name names nothing at
// all (no file yet: nothing was refused).
std::string WhyUnreadable(const char* path)
{
    struct stat status;
    if (::stat(path, &status) != 0)
    {
        const int error = errno;
        struct stat link;
        if (error == ENOENT && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode))
            return "it is a link that leads to no file";
        return error == ENOENT ? "" : SystemReason(error);
    }
    if (S_ISDIR(status.st_mode))
        return "it is a folder, not a file";
    if (!S_ISREG(status.st_mode))
        return "it is no regular file (a device, FIFO or socket is never read)";
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SystemReason(errno);
    ::close(fd);
    return "it could not be read";
}

// A text as the printer writes it, appended to out: the library's references, and a reference
// for each space the reader would condense (those at either end, all but the last of each run
// inside). The library leaves spaces as they are, so they stand where they stood in the value.
void EncodeKeepingSpaces(const std::string& value, std::string& out)
{
    std::string encoded;
    TiXmlBase::EncodeString(value, &encoded);
    const std::size_t first = encoded.find_first_not_of(' ');
    const std::size_t last = encoded.find_last_not_of(' ');
    for (std::size_t i = 0; i < encoded.size(); ++i)
    {
        const bool condensed =
            encoded[i] == ' ' && (i < first || i > last || encoded[i + 1] == ' ');
        if (condensed)
            out += "&#x20;";
        else
            out += encoded[i];
    }
}

// The printer of every document written: the library's layout (indented, or as a stream without
// indentation and line breaks), except that each text is written so that the reader gives it back
// exactly. The reader condenses a text's white space (drops it at either end, makes each run one
// space) and drops a text of white space only, a setting it keeps for the whole process; it
// decodes character references after condensing, and the library writes every control character
// as one. So a space the reader would condense is written as a reference too, and a text of white
// space only as a CDATA section, which the reader keeps as it is. Documents written before read
// as they did: their texts hold no such references. Printed layouts are otherwise the
// library's own, byte for byte.
class CTextKeepingPrinter : public TiXmlVisitor
{
public:
    void SetStreamPrinting()
    {
        indent.clear();
        lineBreak.clear();
    }
    const char* CStr() const { return buffer.c_str(); }
    std::size_t Size() const { return buffer.size(); }

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override
    {
        DoIndent();
        buffer += "<";
        buffer += element.Value();
        for (const TiXmlAttribute* attribute = firstAttribute; attribute != nullptr;
             attribute = attribute->Next())
        {
            buffer += " ";
            attribute->Print(nullptr, 0, &buffer);
        }
        const TiXmlNode* first = element.FirstChild();
        if (first == nullptr)
        {
            buffer += " />";
            DoLineBreak();
        }
        else
        {
            buffer += ">";
            simpleTextPrint = first->ToText() != nullptr && element.LastChild() == first &&
                              !first->ToText()->CDATA() && !IsBlank(first->ValueTStr());
            if (!simpleTextPrint)
                DoLineBreak();
        }
        ++depth;
        return true;
    }
    bool VisitExit(const TiXmlElement& element) override
    {
        --depth;
        if (element.FirstChild() != nullptr)
        {
            if (simpleTextPrint)
                simpleTextPrint = false;
            else
                DoIndent();
            buffer += "</";
            buffer += element.Value();
            buffer += ">";
            DoLineBreak();
        }
        return true;
    }
    bool Visit(const TiXmlDeclaration& declaration) override
    {
        DoIndent();
        declaration.Print(nullptr, 0, &buffer);
        DoLineBreak();
        return true;
    }
    bool Visit(const TiXmlText& text) override
    {
        const std::string& value = text.ValueTStr();
        if (text.CDATA() || IsBlank(value))
            return Markup("<![CDATA[", value, "]]>");
        if (!simpleTextPrint)
            DoIndent();
        EncodeKeepingSpaces(value, buffer);
        if (!simpleTextPrint)
            DoLineBreak();
        return true;
    }
    bool Visit(const TiXmlComment& comment) override
    {
        return Markup("<!--", comment.ValueTStr(), "-->");
    }
    bool Visit(const TiXmlUnknown& unknown) override
    {
        return Markup("<", unknown.ValueTStr(), ">");
    }

private:
    // Markup on a line of its own, its value as it is.
    bool Markup(const char* open, const std::string& value, const char* close)
    {
        DoIndent();
        buffer += open;
        buffer += value;
        buffer += close;
        DoLineBreak();
        return true;
    }
    static bool IsBlank(const std::string& value)
    {
        return !value.empty() && std::all_of(value.begin(), value.end(), IsReaderWhiteSpace);
    }
    void DoIndent()
    {
        for (int i = 0; i < depth; ++i)
            buffer += indent;
    }
    void DoLineBreak() { buffer += lineBreak; }

    int depth = 0;
    bool simpleTextPrint = false;
    std::string buffer;
    std::string indent = "    ";
    std::string lineBreak = "\n";
};

} // namespace

// One parse of a text the budget accepted, and what came of it.
struct CXmlDataObject::SParse
{
    TiXmlDocument* document = nullptr;
    const char* text = nullptr;
    TiXmlEncoding encoding = TIXML_ENCODING_UTF8;
    int maxNesting = CXmlTextBudget::MaxNesting;
    TiXmlElement* root = nullptr;
    bool tooDeep = false;
    bool outOfMemory = false;
    // The reader's own words for a failed parse, with its line ("" when it found no error).
    std::string error;
};

// Parses, and where the tree is deeper than the budget allows (the budget read the text in some
// other way than the reader) or the parse failed, destroys the tree again on the same thread.
void CXmlDataObject::Parse(SParse& parse)
{
    TiXmlDocument& document = *parse.document;
    try
    {
        document.Parse(parse.text, nullptr, parse.encoding);
    }
    catch (const std::bad_alloc&)
    {
        // Nodes the reader had made but not yet linked are lost with the exception.
        parse.outOfMemory = true;
    }
    parse.tooDeep = DeepestElement(document) > parse.maxNesting;
    parse.root =
        document.Error() || parse.outOfMemory || parse.tooDeep ? nullptr : document.RootElement();
    if (parse.root == nullptr)
    {
        if (document.Error())
        {
            std::string description = document.ErrorDesc();
            if (!description.empty() && description.back() == '.')
                description.pop_back();
            // The reader knows no line for an error at the end of the text.
            parse.error = document.ErrorRow() > 0
                              ? description + " at line " + std::to_string(document.ErrorRow())
                              : description + " at its end";
        }
        document.Clear();
        document.ClearError();
    }
}

bool CXmlDataObject::ParseOnThread(SParse& parse, std::size_t stackSize)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    stackSize = (stackSize + page - 1) / page * page;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, stackSize) == 0 &&
                   pthread_create(
                       &thread, &attributes,
                       [](void* argument) -> void*
                       {
                           Parse(*static_cast<SParse*>(argument));
                           return nullptr;
                       },
                       &parse) == 0;
    pthread_attr_destroy(&attributes);
    return started && pthread_join(thread, nullptr) == 0;
}

// Every text the budget lets through has room for its elements.
static_assert(CXmlDataObject::MaxElementStarts >= std::size_t(CXmlTextBudget::MaxNodes),
              "the element starts a text may have hold the nodes it may have");

std::size_t CXmlDataObject::WrittenTextLength(const char* text)
{
    const std::string value = text != nullptr ? text : "";
    if (!value.empty() && std::all_of(value.begin(), value.end(), IsReaderWhiteSpace))
    {
        return value.size() + std::strlen("<![CDATA[]]>");
    }
    std::string written;
    EncodeKeepingSpaces(value, written);
    return written.size();
}

std::size_t CXmlDataObject::CountElementStarts(const char* text, std::size_t length)
{
    // The reader starts an element only at a '<' followed by a letter, '_' or any byte from 127
    // up (which it takes for a letter of some alphabet); every other '<' starts markup without
    // children (a comment, a declaration, an unknown tag) or an end tag.
    std::size_t starts = 0;
    for (std::size_t i = 0; i + 1 < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[i + 1]);
        if (text[i] == '<' && (next >= 127 || next == '_' || (next >= 'A' && next <= 'Z') ||
                               (next >= 'a' && next <= 'z')))
            ++starts;
    }
    return starts;
}

CXmlDataObject::CXmlDataObject(const char* rootName, int mode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetRootElement(), mode),
      nestingBackstop(CXmlTextBudget::MaxNesting)
{
}

CXmlDataObject::~CXmlDataObject() {}

bool CXmlDataObject::SaveFile(const char* path) const
{
    refusal.clear();
    if (path == nullptr || *path == '\0')
        return false;
    CTextKeepingPrinter printer;
    if (!GetDocument().Accept(&printer) || !IsReadable(printer.CStr(), printer.Size()))
        return false;

    // A link is followed only to a regular file, whose place the new file then takes: a device,
    // FIFO, socket or folder is never replaced, nor is a file made where a dangling link points.
    std::string target(path);
    struct stat existing;
    if (::lstat(path, &existing) == 0 && S_ISLNK(existing.st_mode))
    {
        char resolved[PATH_MAX];
        if (::realpath(path, resolved) == nullptr)
        {
            refusal = "it is a link that leads to no file";
            return false;
        }
        target = resolved;
    }
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
    {
        refusal = "it is no regular file (a device, FIFO, socket or folder is never replaced)";
        return false;
    }
    // A file that could not be opened for writing is not replaced either.
    if (exists && ::access(target.c_str(), W_OK) != 0)
    {
        refusal = SystemReason(errno);
        return false;
    }
    // The name itself, before any temporary is made for it.
    const std::size_t slash = target.rfind('/');
    if (target.size() - (slash == std::string::npos ? 0 : slash + 1) > NAME_MAX)
    {
        refusal = SystemReason(ENAMETOOLONG);
        return false;
    }

    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
    {
        refusal = SystemReason(errno);
        return false;
    }
    int error = 0;
    bool written = WriteAll(fd, printer.CStr(), printer.Size());
    if (written && exists)
        written = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (written)
        written = ::fsync(fd) == 0;
    error = written ? 0 : errno;
    if (::close(fd) != 0 && written)
    {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        written = false;
        error = errno;
    }
    if (!written)
    {
        ::unlink(temporary.c_str());
        refusal = SystemReason(error);
    }
    return written;
}

bool CXmlDataObject::IsSavedIn(const char* path) const
{
    CTextKeepingPrinter printer;
    if (path == nullptr || *path == '\0' || !GetDocument().Accept(&printer))
        return false;
    std::string content;
    bool tooLarge = false;
    return ReadWholeFile(path, content, printer.Size(), tooLarge) &&
           content.size() == printer.Size() &&
           std::memcmp(content.data(), printer.CStr(), content.size()) == 0;
}

bool CXmlDataObject::LoadFile(const char* path)
{
    Forget();
    try
    {
        std::string content;
        bool tooLarge = false;
        if (path == nullptr || !ReadWholeFile(path, content, MaxFileSize, tooLarge))
        {
            if (tooLarge)
                RefuseSize();
            else if (path != nullptr)
                refusal = WhyUnreadable(path);
            return false;
        }
        NormaliseLineEnds(content);
        const std::size_t length = content.size();
        content.append(TextPadding, '\0');
        if (LoadText(content.c_str(), length))
            return true;
        // A file is refused by name whatever kept it from loading. The reader takes a document
        // type declaration for markup it does not know, up to its first '>': one with an
        // internal subset (entities to expand) leaves it no element to find.
        if (refusal.empty() && parseError.empty() &&
            content.find("<!DOCTYPE") < strnlen(content.c_str(), length))
            refusal = "it has a document type declaration (<!DOCTYPE ...>), which is not read: "
                      "its entities are not expanded";
        else if (refusal.empty())
            refusal = parseError.empty() ? "it holds no XML element"
                                         : "it is no well-formed XML (" + parseError + ")";
        return false;
    }
    catch (const std::bad_alloc&)
    {
        return RefuseMemory();
    }
}

bool CXmlDataObject::SaveToString(char*& text) const
{
    refusal.clear();
    CTextKeepingPrinter printer;
    printer.SetStreamPrinting();
    if (!GetDocument().Accept(&printer) || !IsReadable(printer.CStr(), printer.Size()))
        return false;
    const std::size_t size = printer.Size();
    char* copy = new char[size + 1];
    std::memcpy(copy, printer.CStr(), size);
    copy[size] = '\0';
    text = copy;
    return true;
}

bool CXmlDataObject::LoadFromString(const char* text, int length)
{
    Forget();
    if (text == nullptr || length < 0)
        return false;
    if (static_cast<std::size_t>(length) > MaxFileSize)
        return RefuseSize();
    try
    {
        // The reader needs a terminated text; it stops at an embedded NUL as a stream would.
        std::string copy(text, static_cast<std::size_t>(length));
        copy.append(TextPadding, '\0');
        return LoadText(copy.c_str(), static_cast<std::size_t>(length));
    }
    catch (const std::bad_alloc&)
    {
        return RefuseMemory();
    }
}

const char* CXmlDataObject::GetRefusal() const
{
    return refusal.c_str();
}

void CXmlDataObject::Forget()
{
    refusal.clear();
    parseError.clear();
    GetDocument().Clear();
    GetDocument().ClearError();
    SetElement(nullptr);
}

bool CXmlDataObject::IsReadable(const char* text, std::size_t size) const
{
    // What a load would refuse is not written: the same bounds, read the same way.
    bool legacy = false;
    CXmlTextBudget budget;
    if (size > MaxFileSize)
        refusal = "it would have more than " + std::to_string(MaxFileSize) + " bytes";
    else if (!CXmlTextBudget::ChooseEncoding(text, size, legacy))
        refusal = "it would not be UTF-8";
    else if (!budget.Check(text, size, legacy))
        refusal = "it would have more than " + std::to_string(budget.GetBound()) + " " +
                  budget.GetExceeded();
    else if (CountElementStarts(text, size) > MaxElementStarts)
        refusal = "it would have more than " + std::to_string(MaxElementStarts) +
                  " places where an element starts";
    else
        return true;
    return false;
}

bool CXmlDataObject::RefuseSize()
{
    refusal = "it has more than " + std::to_string(MaxFileSize) + " bytes";
    return false;
}

bool CXmlDataObject::RefuseMemory()
{
    // Nodes the reader had made but not yet linked are lost with the exception.
    Forget();
    refusal = "it needs more memory than could be had";
    return false;
}

bool CXmlDataObject::LoadText(const char* text, std::size_t length)
{
    // The reader sees the text up to its first NUL.
    const std::size_t read = strnlen(text, length);
    // The system writes UTF-8; a text of two or four bytes a character would be read as far as
    // its first NUL, an empty document. Said, not left for the reader to stop at.
    if (IsWideText(text, length, read))
    {
        refusal = "it is UTF-16 or UTF-32 text, and only UTF-8 or one byte a character is read";
        return false;
    }
    bool legacy = false;
    if (!CXmlTextBudget::ChooseEncoding(text, read, legacy))
    {
        refusal = "it says it is UTF-8 and is not";
        return false;
    }
    // Read as the reader will read it, with the encoding it is given.
    CXmlTextBudget budget;
    if (!budget.Check(text, read, legacy))
    {
        refusal =
            "it has more than " + std::to_string(budget.GetBound()) + " " + budget.GetExceeded();
        return false;
    }

    SParse parse;
    parse.document = &GetDocument();
    parse.text = text;
    parse.encoding = legacy ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8;
    parse.maxNesting = nestingBackstop;
    // The backstop that holds whatever the budget thinks: the reader recurses once per element
    // as it parses and once per element as the tree goes, so it never goes deeper than the text
    // has element starts. A text with more than this thread's stack holds levels is parsed (and,
    // if it went too deep, destroyed) on a thread whose stack holds them all; one with more
    // starts than any document the system writes is refused, so that stack stays modest.
    const std::size_t levels = CountElementStarts(text, read);
    if (levels > MaxElementStarts)
    {
        refusal = "it has more than " + std::to_string(MaxElementStarts) +
                  " '<' that may start an element";
        return false;
    }
    const std::size_t needed = levels * ReaderStackPerLevel + StackBesideReader;
    if (needed <= StackLeftOnThisThread())
        Parse(parse);
    else if (!ParseOnThread(parse, needed))
    {
        refusal =
            "it needs a deeper stack for its " + std::to_string(levels) + " '<' than could be had";
        return false;
    }
    if (parse.outOfMemory)
        return RefuseMemory();
    if (parse.tooDeep)
    {
        refusal = "it has more than " + std::to_string(nestingBackstop) + " nested elements";
        return false;
    }
    if (parse.root == nullptr)
    {
        parseError = parse.error;
        return false;
    }
    SetElement(parse.root);
    return true;
}

} // namespace Serialization
} // namespace Orvex
