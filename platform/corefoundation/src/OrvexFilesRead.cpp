#include <CoreFoundation/OrvexFilesRead.h>

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

// A run reads a few hundred files at most; skins are limited far below this.
const size_t kMaxFiles = 65536;

struct CRecord
{
    std::mutex lock;
    // Sorted, for lookups; order keeps them as noted.
    std::vector<std::pair<dev_t, ino_t>> sorted;
    std::vector<OrvexFileIdentity> order;
    bool complete = true;
};

CRecord& Record()
{
    // Never destroyed: a thread may still read a file while the process exits.
    static CRecord* record = new CRecord;
    return *record;
}

} // namespace

extern "C" void OrvexNoteFileRead(int descriptor)
{
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    CRecord& record = Record();
    const std::pair<dev_t, ino_t> key(status.st_dev, status.st_ino);
    std::lock_guard<std::mutex> guard(record.lock);
    const auto at = std::lower_bound(record.sorted.begin(), record.sorted.end(), key);
    if (at != record.sorted.end() && *at == key)
        return;
    if (record.order.size() >= kMaxFiles)
    {
        record.complete = false;
        return;
    }
    try
    {
        record.sorted.insert(at, key);
        record.order.push_back({status.st_dev, status.st_ino});
    }
    catch (...)
    {
        // Out of memory: the file is read all the same, and the record says it missed one.
        record.sorted.erase(std::remove(record.sorted.begin(), record.sorted.end(), key),
                            record.sorted.end());
        record.complete = false;
    }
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
