// WAV writer: PCM and MS ADPCM sound files, a tone generator, and a raw mode for malformed files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tools/gamedata/bytes.h"

namespace gamedata {

inline constexpr uint16_t kWavPcm = 1;
inline constexpr uint16_t kWavMsAdpcm = 2;

// The seven coefficient pairs an MS ADPCM fmt chunk lists, in their fixed order.
inline constexpr std::array<int16_t, 14> kMsAdpcmCoefficients = {256, 0,   512, -256, 0,    0,   192,
                                                                 64,  240, 0,   460,  -208, 392, -232};

// One chunk, written as given: nothing is checked or derived but what is said below.
struct RawWavChunk {
    std::array<uint8_t, 4> id{};
    std::optional<uint32_t> size;  // the size field; data.size() when not set
    Bytes data;
    bool pad = true;  // a zero byte after odd-sized data
};

// A whole WAV file as written, valid or not.
struct RawWav {
    std::array<uint8_t, 4> riff = {'R', 'I', 'F', 'F'};
    // The RIFF size field; 4 plus every chunk's bytes (header, data, pad) when not set.
    std::optional<uint32_t> riff_size;
    std::array<uint8_t, 4> form = {'W', 'A', 'V', 'E'};
    std::vector<RawWavChunk> chunks;
};

// The file bytes: "RIFF", its size, "WAVE", then each chunk's id, size field, data and pad byte.
Bytes WriteRawWav(const RawWav& wav);

// A chunk with a four-character id (its first four bytes) holding data.
RawWavChunk WavChunk(std::string_view id, Bytes data);

// The LIST chunk of type INFO that names a sound: "INFO", then the INAM entry holding the name and a zero
// byte, padded to an even size.
RawWavChunk WavNameChunk(std::string_view name);

// The 16-byte PCM fmt chunk: block size and byte rate derived from channels and bits.
RawWavChunk PcmFormatChunk(uint32_t rate, uint16_t channels, uint16_t bits);
// The 50-byte MS ADPCM fmt chunk: 4 bits, the extension of 32 bytes with samples per block and the seven
// coefficient pairs; the byte rate is rate × block_align / samples_per_block.
RawWavChunk MsAdpcmFormatChunk(uint32_t rate, uint16_t channels, uint16_t block_align,
                               uint16_t samples_per_block);

// A PCM sound: fmt, then data holding the given bytes (8-bit samples unsigned, 16-bit little-endian,
// channels interleaved).
RawWav PcmWav(uint32_t rate, uint16_t channels, uint16_t bits, Bytes data);
// An MS ADPCM sound: fmt, fact (whole blocks × samples per block) and data holding the given blocks.
RawWav MsAdpcmWav(uint32_t rate, uint16_t channels, uint16_t block_align, uint16_t samples_per_block,
                  Bytes blocks);

// Little-endian bytes of 16-bit samples.
Bytes Pcm16Data(std::span<const int16_t> samples);

// One channel's part of an MS ADPCM block header.
struct MsAdpcmBlockHeader {
    uint8_t predictor;  // index into the coefficient table
    int16_t delta;
    int16_t sample1;  // the second sample of the block
    int16_t sample2;  // the first sample of the block
};

// An MS ADPCM block: the headers of one or two channels field by field (predictors, deltas, sample1s,
// sample2s), then the 4-bit sample bytes as given.
Bytes MsAdpcmBlock(std::span<const MsAdpcmBlockHeader> channels, std::span<const uint8_t> nibbles);

// A sine tone of frames mono samples, starting at phase 0.
std::vector<int16_t> Tone(uint32_t rate, uint32_t frames, double frequency, int16_t amplitude);
// A mono 16-bit PCM file of a tone.
Bytes ToneWav(uint32_t rate, uint32_t frames, double frequency = 440.0, int16_t amplitude = 8000);

}  // namespace gamedata
