#include <CoreFoundation/OrvexFilesRead.h>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace
{

// A run reads a few hundred files; past this the record says that it is incomplete.
const size_t kMaxFiles = 65536;

struct CRecord
{
    std::mutex lock;
    // For lookups; order keeps them as noted.
    std::set<std::pair<dev_t, ino_t>> known;
    std::vector<OrvexFileIdentity> order;
    bool complete = true;
};

CRecord& Record()
{
    // Never destroyed: a thread may still read a file while the process exits.
    static CRecord* record = new CRecord;
    return *record;
}

// Keeps the file once, by device and inode.
void Note(const struct stat& status)
{
    CRecord& record = Record();
    const std::pair<dev_t, ino_t> key(status.st_dev, status.st_ino);
    std::lock_guard<std::mutex> guard(record.lock);
    if (record.known.count(key) != 0)
        return;
    if (record.order.size() >= kMaxFiles)
    {
        record.complete = false;
        return;
    }
    try
    {
        record.order.push_back({status.st_dev, status.st_ino});
        record.known.insert(key);
    }
    catch (...)
    {
        // Out of memory: the file is read all the same, and the record says it missed one.
        if (record.order.size() > record.known.size())
            record.order.pop_back();
        record.complete = false;
    }
}

} // namespace

extern "C" void OrvexNoteFileRead(int descriptor)
{
    struct stat status;
    if (descriptor >= 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        Note(status);
}

extern "C" void OrvexNoteFileReadAt(const char* path)
{
    struct stat status;
    if (path != nullptr && stat(path, &status) == 0 && S_ISREG(status.st_mode))
        Note(status);
}

extern "C" size_t OrvexCopyFilesRead(OrvexFileIdentity* identities, size_t capacity, bool* complete)
{
    CRecord& record = Record();
    std::lock_guard<std::mutex> guard(record.lock);
    const size_t count = std::min(capacity, record.order.size());
    if (identities != nullptr)
        std::copy(record.order.begin(), record.order.begin() + long(count), identities);
    if (complete != nullptr)
        *complete = record.complete;
    return record.order.size();
}
