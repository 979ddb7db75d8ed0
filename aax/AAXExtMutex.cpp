/*
 * Pairs a pthread mutex with the id of the thread that holds it, which Lock and Unlock compare
 * with the calling thread before they touch the mutex.
 */
#include "aax/AAXExtMutex.h"

AAXExtMutex::AAXExtMutex() : mutex(), created(false), owner(std::thread::id())
{
    created = pthread_mutex_init(&mutex, nullptr) == 0;
}

AAXExtMutex::~AAXExtMutex()
{
    if (created)
    {
        pthread_mutex_destroy(&mutex);
    }
}

bool AAXExtMutex::Lock()
{
    if (!created)
    {
        return false;
    }
    if (owner.load() == std::this_thread::get_id())
    {
        return false;
    }
    pthread_mutex_lock(&mutex);
    owner.store(std::this_thread::get_id());
    return true;
}

void AAXExtMutex::Unlock()
{
    if (!created || owner.load() != std::this_thread::get_id())
    {
        return;
    }
    // Cleared while the mutex is still held; clearing it afterwards could erase the id the next
    // holder has just stored.
    owner.store(std::thread::id());
    pthread_mutex_unlock(&mutex);
}
