#pragma once

namespace Orvex::Audio::DSP::Algorithm
{

// A ring of floats whose size is a power of two, so that index i is data[i & mask] and indices
// wrap without a modulo. Used on one thread at a time; reads allocate nothing.
class CCircularAudioBuffer
{
public:
    // size is rounded up to a power of two (1 becomes 2, 3 becomes 4); 0 or less gives an empty
    // buffer. Every entry is 0.
    explicit CCircularAudioBuffer(int size);
    virtual ~CCircularAudioBuffer();

    CCircularAudioBuffer(const CCircularAudioBuffer&) = delete;
    CCircularAudioBuffer& operator=(const CCircularAudioBuffer&) = delete;

    // Grows to at least size (rounded up; entries not cleared); a buffer already that large is
    // kept with its contents. Answers true on failure, leaving the buffer as it was.
    bool Resize(int size);
    void Clear();

    int GetSize() const { return size; }
    int GetMask() const { return mask; }
    float* GetData() { return data; }
    const float* GetData() const { return data; }
    float& operator[](int index) { return data[index & mask]; }
    float operator[](int index) const { return data[index & mask]; }

    // The power of two at or above size: 2^(floor(log2 size) + 1) unless size already is one of
    // at least 2. 0 for sizes of 0 or less and for sizes beyond the int range's powers of two.
    static int RoundUpToPowerOfTwo(int size);

private:
    float* data;
    int size;
    int mask;
};

} // namespace Orvex::Audio::DSP::Algorithm
