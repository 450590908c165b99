// Checking a WAV file's RIFF structure and format before any of it is decoded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host::kit::detail {

constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavMsAdpcm = 2;

// What the checked file holds.
struct WavLayout {
    uint16_t format_tag;  // kWavPcm or kWavMsAdpcm
    uint16_t channels;    // 1 or 2
    uint16_t bits;        // 8 or 16 for PCM, 4 for MS ADPCM
    uint32_t rate;        // samples per second, 1 to 2^31 - 1
    uint32_t riff_end;    // bytes from the start to the end of the RIFF chunk; what follows is not read
    uint32_t frames;      // sample frames in the data chunk
    // The sound's name: the first INAM entry of a LIST chunk of type INFO, up to its first zero byte; null
    // and 0 when there is none. Points into the checked bytes.
    const uint8_t* name;
    uint32_t name_size;
};

// Checks the whole file without reading outside it: the RIFF and WAVE tags, the RIFF size against the
// file, every chunk header and size against the RIFF chunk, one fmt chunk before the data chunk, the
// format's fields against each other and against the data size, and for MS ADPCM the coefficient table
// and every block's predictor. kOk with *out filled; kErrorFormat, kErrorData or kErrorTooLarge. A LIST
// INFO chunk only gives the name: an entry of it that runs past its chunk ends the search in that chunk
// and refuses nothing.
int CheckWav(const uint8_t* bytes, size_t size, WavLayout* out);

// The length of frames at rate once resampled to the output rate: frames × 22050 / rate, rounded down.
uint64_t ResampledFrames(uint64_t frames, uint32_t rate);

}  // namespace host::kit::detail
