#include "core/Serialization/CXmlDataObject.h"

#include "core/Serialization/CXmlTextBudget.h"
#include "core/System/RegularFile.h"

#include <tinyxml.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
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

// True when the text is well-formed UTF-8: no cut or overlong sequence, no surrogate, nothing
// above U+10FFFF.
bool IsWellFormedUtf8(const unsigned char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = text[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        std::size_t more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
            return false;
        if (length - i - 1 < more)
            return false;
        if (text[i + 1] < low || text[i + 1] > high)
            return false;
        for (std::size_t k = 2; k <= more; ++k)
        {
            if (text[i + k] < 0x80 || text[i + k] > 0xBF)
                return false;
        }
        i += more + 1;
    }
    return true;
}

// The encoding the text's declaration names, in lower case ('' when it names none).
std::string DeclaredEncoding(const char* text, std::size_t length)
{
    if (length < 5 || std::strncmp(text, "<?xml", 5) != 0)
        return std::string();
    const std::string head(text, length < 256 ? length : 256);
    const std::string::size_type end = head.find("?>");
    std::string::size_type at = head.find("encoding", 5);
    if (at == std::string::npos || (end != std::string::npos && at > end))
        return std::string();
    at = head.find_first_of("\"'", at);
    if (at == std::string::npos)
        return std::string();
    const std::string::size_type close = head.find(head[at], at + 1);
    if (close == std::string::npos)
        return std::string();
    std::string name = head.substr(at + 1, close - at - 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// How the reader takes a document: as UTF-8, or byte by byte (its padding keeps it inside the
// buffer). A document that declares another encoding is read byte by byte, as is one that
// declares none and is not UTF-8 (a hand-edited preset in Latin-1, say): its bytes are kept as
// they are, as they always were. One that says it is UTF-8 (by its declaration or a byte-order
// mark) and is not is refused.
bool ChooseEncoding(const char* text, std::size_t length, TiXmlEncoding& encoding)
{
    const std::string declared = DeclaredEncoding(text, length);
    if (!declared.empty() && declared != "utf-8" && declared != "utf8")
    {
        encoding = TIXML_ENCODING_LEGACY;
        return true;
    }
    if (IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(text), length))
    {
        encoding = TIXML_DEFAULT_ENCODING;
        return true;
    }
    const bool marked = length >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
                        static_cast<unsigned char>(text[1]) == 0xBB &&
                        static_cast<unsigned char>(text[2]) == 0xBF;
    encoding = TIXML_ENCODING_LEGACY;
    return declared.empty() && !marked;
}

// Line ends as the XML reader expects them: "\r\n" and "\r" become "\n".
void NormaliseLineEnds(std::string& text)
{
    std::string::size_type out = 0;
    for (std::string::size_type in = 0; in < text.size(); ++in)
    {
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

} // namespace

CXmlDataObject::CXmlDataObject(const char* rootName, int mode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetRootElement(), mode)
{
}

CXmlDataObject::~CXmlDataObject() {}

bool CXmlDataObject::SaveFile(const char* path) const
{
    refusal.clear();
    if (path == nullptr || *path == '\0')
        return false;
    TiXmlPrinter printer;
    if (!GetDocument().Accept(&printer))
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
            return false;
        }
        NormaliseLineEnds(content);
        const std::size_t length = content.size();
        content.append(TextPadding, '\0');
        return LoadText(content.c_str(), length);
    }
    catch (const std::bad_alloc&)
    {
        return RefuseMemory();
    }
}

bool CXmlDataObject::SaveToString(char*& text) const
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    if (!GetDocument().Accept(&printer))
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
    GetDocument().Clear();
    GetDocument().ClearError();
    SetElement(nullptr);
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
    TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING;
    if (!ChooseEncoding(text, read, encoding))
        return false;
    // Read as the reader will read it, with the encoding it is given.
    CXmlTextBudget budget;
    if (!budget.Check(text, length, encoding == TIXML_ENCODING_LEGACY))
    {
        refusal =
            "it has more than " + std::to_string(budget.GetBound()) + " " + budget.GetExceeded();
        return false;
    }
    TiXmlDocument& document = GetDocument();
    document.Parse(text, nullptr, encoding);
    TiXmlElement* root = document.Error() ? nullptr : document.RootElement();
    if (root == nullptr)
    {
        document.Clear();
        return false;
    }
    SetElement(root);
    return true;
}

} // namespace Serialization
} // namespace Orvex
