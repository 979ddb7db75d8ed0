/*
 * Sets up a view on float memory, empty by default, and frees owned memory from data itself, not
 * from data + offset.
 */
#include "audio/dsp/CAudioStream.h"

namespace Orvex::Audio::DSP
{

CAudioStream::CAudioStream() : data(nullptr), offset(0), length(0), stride(1), ownsData(false) {}

CAudioStream::CAudioStream(float* data, int length, int stride, int offset, bool ownsData)
    : data(data), offset(offset), length(length), stride(stride), ownsData(ownsData)
{
}

CAudioStream::~CAudioStream()
{
    if (ownsData)
    {
        delete[] data;
    }
}

} // namespace Orvex::Audio::DSP
