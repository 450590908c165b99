// Checking a WAV file's chunks and format fields against each other and against the file's size.
#include "kit/wav_layout.h"

#include <cstring>

#include "host/kit.h"

namespace host::kit::detail {

namespace {

uint16_t U16(const uint8_t* p) {
    // Low byte first whatever the machine's own order: 0x22 0x56 gives 0x5622, which is 22050.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    // Widened before shifting, since a top byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The coefficient pairs every MS ADPCM fmt chunk starts its table with.
constexpr int16_t kPresetCoefficients[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};

constexpr uint32_t kPcmFormatSize = 16;
// fmt fields up to and including the coefficient count.
constexpr uint32_t kAdpcmFormatHead = 22;

// A view into the caller's bytes, owning nothing. Null data means that the chunk or name was not
// found.
struct Span {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Relies on CheckWav having ensured 16 bytes of fmt and one or two channels.
int CheckPcm(const Span& fmt, const Span& data, WavLayout* out) {
    if (out->bits != 8 && out->bits != 16)
        return kErrorFormat;
    const uint16_t block_align = U16(fmt.data + 12);
    // 16-bit stereo needs 2 × 16 / 8 = 4 bytes a frame. The equality also rules out 0 before the
    // remainder and the division below.
    if (block_align != out->channels * out->bits / 8 || data.size % block_align != 0)
        return kErrorData;
    out->frames = data.size / block_align;
    return kOk;
}

int CheckMsAdpcm(const Span& fmt, const Span& data, WavLayout* out) {
    if (out->bits != 4 || fmt.size < kAdpcmFormatHead)
        return kErrorData;
    const uint32_t block_align = U16(fmt.data + 12);
    const uint32_t extension = U16(fmt.data + 16);
    const uint32_t samples_per_block = U16(fmt.data + 18);
    const uint32_t coefficients = U16(fmt.data + 20);
    // Seven is the number of preset pairs; a predictor is a single byte, so it cannot select
    // beyond 256 pairs.
    if (coefficients < 7 || coefficients > 256)
        return kErrorData;
    // Each pair takes 4 bytes, and the extension also covers the two 16-bit fields before the
    // table. Seven pairs need a fmt chunk of at least 22 + 28 = 50 bytes and an extension of at
    // least 4 + 28 = 32.
    if (fmt.size < kAdpcmFormatHead + 4 * coefficients || extension < 4 + 4 * coefficients)
        return kErrorData;
    for (int i = 0; i < 14; ++i) {
        if (static_cast<int16_t>(U16(fmt.data + kAdpcmFormatHead + 2 * i)) != kPresetCoefficients[i])
            return kErrorData;
    }
    // Each block: per channel a predictor, a delta and two whole samples, then 4-bit samples.
    const uint32_t header = 7u * out->channels;
    // Keeps the unsigned subtraction below from wrapping, and block_align from being 0 in the
    // divisions after it.
    if (block_align < header)
        return kErrorData;
    // Each byte after the header holds two samples, shared among the channels, and the header
    // itself gives two per channel. A mono block of 256 bytes holds up to (256 - 7) × 2 + 2 = 500.
    const uint32_t most_samples = (block_align - header) * 2 / out->channels + 2;
    if (samples_per_block < 2 || samples_per_block > most_samples)
        return kErrorData;
    if (data.size == 0 || data.size % block_align != 0)
        return kErrorData;
    // A block starts with one predictor byte per channel, an index into the coefficient table. The
    // data is whole blocks by now, so these reads stay inside it.
    for (uint32_t block = 0; block < data.size; block += block_align) {
        for (uint32_t channel = 0; channel < out->channels; ++channel) {
            if (data.data[block + channel] >= coefficients)
                return kErrorData;
        }
    }
    // With 500 samples per block of 256 bytes, 1024 bytes of data give 4 × 500 = 2000 frames.
    out->frames = data.size / block_align * samples_per_block;
    return kOk;
}

// The INAM entry of a LIST chunk's body when the list is of type INFO; an empty span otherwise.
Span FindName(const Span& list) {
    if (list.size < 4 || memcmp(list.data, "INFO", 4) != 0)
        return {};
    uint32_t position = 4;
    // position never exceeds list.size here, so the subtraction cannot wrap; fewer than 8 bytes
    // left cannot hold an entry header.
    while (list.size - position >= 8) {
        const uint8_t* id = list.data + position;
        const uint32_t length = U32(id + 4);
        const uint32_t body = position + 8;
        // Compared with the space left rather than added to body, as a huge length would wrap the
        // sum.
        if (length > list.size - body)
            return {};
        if (memcmp(id, "INAM", 4) == 0) {
            const uint8_t* text = list.data + body;
            const void* zero = memchr(text, 0, length);
            // An empty INAM still yields a non-null pointer, so CheckWav takes the name as found
            // and looks in no later LIST.
            return {text, zero ? static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - text) : length};
        }
        // Entries are padded to even sizes: a length of 5 with its body at 12 puts the next entry
        // at 18.
        position = body + length + (length & 1);
        // A missing pad byte after the last entry leaves position one past the end, where the
        // loop's subtraction would wrap.
        if (position > list.size)
            return {};
    }
    return {};
}

}  // namespace

// Walks the chunks once to find fmt, data and name, then checks the fields. *out is written only
// after every check has passed.
int CheckWav(const uint8_t* bytes, size_t size, WavLayout* out) {
    if (size > kMaxWavBytes)
        return kErrorTooLarge;
    if (!bytes || size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return kErrorFormat;
    const uint32_t riff_size = U32(bytes + 4);
    // The RIFF size counts from byte 8 and so includes the WAVE tag: at least 4, and at most 36 in
    // a file of 44 bytes.
    if (riff_size < 4 || riff_size > size - 8)
        return kErrorData;
    const uint32_t end = 8 + riff_size;

    Span fmt, data, name;
    bool have_fmt = false, have_data = false;
    uint32_t position = 12;
    // position can end one past end when the last chunk leaves out its pad byte; the comparison
    // then simply ends the loop.
    while (position < end) {
        if (end - position < 8)
            return kErrorData;
        const uint8_t* id = bytes + position;
        const uint32_t length = U32(bytes + position + 4);
        const uint32_t body = position + 8;
        if (length > end - body)
            return kErrorData;
        // Only the first fmt chunk counts. A repeated one is stepped over like an unknown chunk,
        // but a first one after the data is refused.
        if (memcmp(id, "fmt ", 4) == 0 && !have_fmt) {
            if (have_data)
                return kErrorData;
            fmt = {bytes + body, length};
            have_fmt = true;
        } else if (memcmp(id, "data", 4) == 0 && !have_data) {
            data = {bytes + body, length};
            have_data = true;
        } else if (memcmp(id, "LIST", 4) == 0 && !name.data) {
            name = FindName({bytes + body, length});
        }
        // Odd-sized chunks are followed by a pad byte, which the last chunk may leave out.
        position = body + length + (length & 1);
    }
    if (!have_fmt || !have_data || fmt.size < kPcmFormatSize)
        return kErrorFormat;

    WavLayout layout{};
    layout.format_tag = U16(fmt.data);
    layout.channels = U16(fmt.data + 2);
    layout.rate = U32(fmt.data + 4);
    layout.bits = U16(fmt.data + 14);
    layout.riff_end = end;
    layout.name = name.data;
    layout.name_size = name.size;
    if (layout.format_tag != kWavPcm && layout.format_tag != kWavMsAdpcm)
        return kErrorFormat;
    if (layout.channels != 1 && layout.channels != 2)
        return kErrorFormat;
    if (layout.rate == 0 || layout.rate > INT32_MAX)
        return kErrorData;

    const int result =
        layout.format_tag == kWavPcm ? CheckPcm(fmt, data, &layout) : CheckMsAdpcm(fmt, data, &layout);
    if (result != kOk)
        return result;
    // Limits the length after resampling, since a low rate makes a small file long: 1000 frames at
    // 1 Hz become 22050000.
    if (ResampledFrames(layout.frames, layout.rate) > kMaxSoundFrames)
        return kErrorTooLarge;
    *out = layout;
    return kOk;
}

uint64_t ResampledFrames(uint64_t frames, uint32_t rate) {
    // Multiplying before dividing keeps the precision, in 64 bits so that 32-bit frame counts fit:
    // 1000 frames at 8000 Hz give 2756.
    return rate == 0 ? 0 : frames * kOutputRate / rate;
}

}  // namespace host::kit::detail
