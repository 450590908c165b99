// Writing WAV files chunk by chunk, and the PCM, MS ADPCM and tone sounds built on them.
#include "tools/gamedata/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gamedata {

// Builds WAV files in memory from a list of chunks. The format functions make fmt chunks, PcmWav
// and MsAdpcmWav put them in front of the sound data, and WriteRawWav turns the resulting RawWav
// into bytes. Size fields are worked out at that last step unless the caller has set them, so a
// RawWav can be changed freely before it is written. ToneWav runs the whole path, from samples
// through 16-bit data to the finished file.
Bytes WriteRawWav(const RawWav& wav) {
    // Counts the form type and the bytes really written, whatever chunk.size claims. A single
    // chunk of 3 data bytes with padding gives 4 + 8 + 3 + 1 = 16.
    uint32_t content = 4;
    for (const RawWavChunk& chunk : wav.chunks)
        content += static_cast<uint32_t>(8 + chunk.data.size() + (chunk.pad ? chunk.data.size() & 1 : 0));
    Bytes out;
    out.insert(out.end(), wav.riff.begin(), wav.riff.end());
    PutU32(out, wav.riff_size.value_or(content));
    out.insert(out.end(), wav.form.begin(), wav.form.end());
    for (const RawWavChunk& chunk : wav.chunks) {
        out.insert(out.end(), chunk.id.begin(), chunk.id.end());
        PutU32(out, chunk.size.value_or(static_cast<uint32_t>(chunk.data.size())));
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        // The pad byte counts towards the RIFF size but not towards the chunk's own size field.
        if (chunk.pad && chunk.data.size() % 2 == 1)
            PutU8(out, 0);
    }
    return out;
}

RawWavChunk WavChunk(std::string_view id, Bytes data) {
    RawWavChunk chunk;
    // A shorter id leaves zero bytes at the end, and characters after the fourth are dropped.
    for (size_t i = 0; i < chunk.id.size() && i < id.size(); ++i)
        chunk.id[i] = id[i];
    chunk.data = std::move(data);
    return chunk;
}

RawWavChunk WavNameChunk(std::string_view name) {
    Bytes list = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M'};
    PutU32(list, static_cast<uint32_t>(name.size() + 1));
    list.insert(list.end(), name.begin(), name.end());
    PutU8(list, 0);
    // The zero byte makes an even-length name odd. For "ab" the INAM size is 3 and one more zero
    // follows, which that size leaves out.
    if (name.size() % 2 == 0)
        PutU8(list, 0);
    return WavChunk("LIST", std::move(list));
}

namespace {

// The fields every fmt chunk starts with.
Bytes FormatHead(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byte_rate, uint16_t block_align,
                 uint16_t bits) {
    Bytes out;
    PutU16(out, tag);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, byte_rate);
    PutU16(out, block_align);
    PutU16(out, bits);
    return out;
}

}  // namespace

RawWavChunk PcmFormatChunk(uint32_t rate, uint16_t channels, uint16_t bits) {
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame, so a rate of 44100 has a byte rate
    // of 176400.
    const uint16_t block_align = static_cast<uint16_t>(channels * bits / 8);
    return WavChunk("fmt ", FormatHead(kWavPcm, channels, rate, rate * block_align, block_align, bits));
}

RawWavChunk MsAdpcmFormatChunk(uint32_t rate, uint16_t channels, uint16_t block_align,
                               uint16_t samples_per_block) {
    // The product is taken in 64 bits so that it cannot overflow. 22050 * 512 / 1012 rounds down
    // to 11155; zero samples per block gives 0 instead of a division by zero.
    const uint32_t byte_rate =
        samples_per_block ? static_cast<uint32_t>(uint64_t{rate} * block_align / samples_per_block) : 0;
    Bytes data = FormatHead(kWavMsAdpcm, channels, rate, byte_rate, block_align, 4);
    // The extension size: two 16-bit fields and seven pairs of 4 bytes, 4 + 28 = 32.
    PutU16(data, 4 + 4 * kMsAdpcmCoefficients.size() / 2);
    PutU16(data, samples_per_block);
    PutU16(data, kMsAdpcmCoefficients.size() / 2);
    for (int16_t coefficient : kMsAdpcmCoefficients)
        PutU16(data, static_cast<uint16_t>(coefficient));
    return WavChunk("fmt ", std::move(data));
}

RawWav PcmWav(uint32_t rate, uint16_t channels, uint16_t bits, Bytes data) {
    RawWav wav;
    wav.chunks.push_back(PcmFormatChunk(rate, channels, bits));
    wav.chunks.push_back(WavChunk("data", std::move(data)));
    return wav;
}

RawWav MsAdpcmWav(uint32_t rate, uint16_t channels, uint16_t block_align, uint16_t samples_per_block,
                  Bytes blocks) {
    Bytes fact;
    // Dividing first drops an incomplete last block: 1100 bytes in blocks of 512 with 1012 samples
    // count as 2 * 1012 = 2024. The size has to be read before blocks is moved into the data
    // chunk.
    PutU32(fact, block_align ? static_cast<uint32_t>(blocks.size() / block_align * samples_per_block) : 0);
    RawWav wav;
    wav.chunks.push_back(MsAdpcmFormatChunk(rate, channels, block_align, samples_per_block));
    wav.chunks.push_back(WavChunk("fact", std::move(fact)));
    wav.chunks.push_back(WavChunk("data", std::move(blocks)));
    return wav;
}

Bytes Pcm16Data(std::span<const int16_t> samples) {
    Bytes out;
    for (int16_t sample : samples)
        PutU16(out, static_cast<uint16_t>(sample));
    return out;
}

// One loop per field keeps the channels interleaved within it. The header takes 7 bytes per
// channel, so 14 for stereo.
Bytes MsAdpcmBlock(std::span<const MsAdpcmBlockHeader> channels, std::span<const uint8_t> nibbles) {
    Bytes out;
    for (const MsAdpcmBlockHeader& channel : channels)
        PutU8(out, channel.predictor);
    for (const MsAdpcmBlockHeader& channel : channels)
        PutU16(out, static_cast<uint16_t>(channel.delta));
    for (const MsAdpcmBlockHeader& channel : channels)
        PutU16(out, static_cast<uint16_t>(channel.sample1));
    for (const MsAdpcmBlockHeader& channel : channels)
        PutU16(out, static_cast<uint16_t>(channel.sample2));
    out.insert(out.end(), nibbles.begin(), nibbles.end());
    return out;
}

std::vector<int16_t> Tone(uint32_t rate, uint32_t frames, double frequency, int16_t amplitude) {
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        // The phase comes from i itself rather than a running sum, so rounding errors do not build
        // up over a long tone.
        const double phase = 2 * std::numbers::pi * frequency * i / rate;
        // Rounds to the nearest sample. Rate 8000, frequency 2000 and amplitude 1000 give 0, 1000,
        // 0, -1000.
        samples[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return samples;
}

Bytes ToneWav(uint32_t rate, uint32_t frames, double frequency, int16_t amplitude) {
    return WriteRawWav(PcmWav(rate, 1, 16, Pcm16Data(Tone(rate, frames, frequency, amplitude))));
}

}  // namespace gamedata
