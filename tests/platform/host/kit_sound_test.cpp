// Sound kit sounds: PCM and MS ADPCM decoding, the mono mix, resampling, and refused or truncated files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/kit.h"
#include "tools/gamedata/wav_writer.h"

namespace host::kit {
namespace {

using gamedata::Bytes;
using gamedata::MsAdpcmBlockHeader;
using gamedata::RawWav;

// Loads from a heap copy of exactly the given bytes, so that a read past them is caught.
int LoadExactly(Sound& sound, const Bytes& file) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[file.size() ? file.size() : 1]);
    if (!file.empty())
        memcpy(copy.get(), file.data(), file.size());
    return sound.Load(copy.get(), file.size());
}

std::vector<int16_t> SamplesOf(const Sound& sound) {
    return std::vector<int16_t>(sound.Samples(), sound.Samples() + sound.Frames());
}

Bytes Pcm16(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples) {
    return gamedata::WriteRawWav(gamedata::PcmWav(rate, channels, 16, gamedata::Pcm16Data(samples)));
}

Bytes Pcm8(uint32_t rate, uint16_t channels, Bytes samples) {
    return gamedata::WriteRawWav(gamedata::PcmWav(rate, channels, 8, std::move(samples)));
}

// Two mono blocks of 9 bytes (6 samples each); the samples they decode to are worked out beside them.
Bytes MonoAdpcmBlocks() {
    const MsAdpcmBlockHeader first[] = {{0, 16, 1000, 500}};
    const MsAdpcmBlockHeader second[] = {{1, 20, 100, 50}};
    Bytes blocks = gamedata::MsAdpcmBlock(first, std::vector<uint8_t>{0x12, 0xF0});
    const Bytes more = gamedata::MsAdpcmBlock(second, std::vector<uint8_t>{0x10, 0x70});
    blocks.insert(blocks.end(), more.begin(), more.end());
    return blocks;
}

RawWav MonoAdpcm() {
    return gamedata::MsAdpcmWav(kOutputRate, 1, 9, 6, MonoAdpcmBlocks());
}

TEST(KitSound, DecodesPcm16AsItIs) {
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm16(kOutputRate, 1, {0, 1000, -1000, 32767, -32768})), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));
    EXPECT_EQ(sound.Volume(), kMaxVolume);
}

TEST(KitSound, WidensUnsignedPcm8) {
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm8(kOutputRate, 1, {0x80, 0xFF, 0x00, 0x81})), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{0, 32512, -32768, 256}));
}

TEST(KitSound, MixesStereoDownToTheFloorOfTheMean) {
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm16(kOutputRate, 2, {100, 300, -100, -301, 32767, 32767, -32768, -32768})),
              kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{200, -201, 32767, -32768}));

    ASSERT_EQ(LoadExactly(sound, Pcm8(kOutputRate, 2, {0x80, 0x82, 0x00, 0xFF})), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{256, -128}));
}

TEST(KitSound, DecodesMsAdpcmBlocks) {
    // Block 1, coefficients (256, 0), delta 16: 500, 1000, then nibbles 1, 2, -1, 0.
    // Block 2, coefficients (512, -256), delta 20 adapting to 17, 16, 38: 50, 100, then nibbles 1, 0, 7, 0.
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(MonoAdpcm())), kOk);
    EXPECT_EQ(SamplesOf(sound),
              (std::vector<int16_t>{500, 1000, 1016, 1048, 1032, 1032, 50, 100, 170, 240, 422, 604}));
}

TEST(KitSound, DecodesStereoMsAdpcmAndMixesItDown) {
    // One block of 15 bytes: two 7-byte headers and one byte holding a nibble per channel.
    const MsAdpcmBlockHeader channels[] = {{0, 16, 200, 100}, {0, 16, 400, 300}};
    const Bytes block = gamedata::MsAdpcmBlock(channels, std::vector<uint8_t>{0x1F});
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(gamedata::MsAdpcmWav(kOutputRate, 2, 15, 3, block))),
              kOk);
    // Left 100, 200, 216; right 300, 400, 384.
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{200, 300, 300}));
}

struct LengthCase {
    const char* name;
    uint32_t rate;
    uint32_t frames;
    uint32_t expected_frames;

    friend void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }
};

class KitResampledLength : public testing::TestWithParam<LengthCase> {};

TEST_P(KitResampledLength, IsTheExactRatioRoundedDown) {
    const LengthCase& c = GetParam();
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm8(c.rate, 1, Bytes(c.frames, 0x90))), kOk);
    EXPECT_EQ(sound.Frames(), c.expected_frames);
    EXPECT_EQ(sound.Samples() == nullptr, c.expected_frames == 0);
    for (uint32_t i = 0; i < sound.Frames(); ++i)
        ASSERT_EQ(sound.Samples()[i], 0x10 * 256) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitResampledLength,
    testing::Values(LengthCase{"half_rate_keeps_the_tail", 11025, 5512, 11024},
                    LengthCase{"same_rate", 22050, 7, 7}, LengthCase{"eight_kilohertz", 8000, 8000, 22050},
                    LengthCase{"double_rate", 44100, 5, 2}, LengthCase{"rounds_down", 48000, 1000, 459},
                    LengthCase{"one_frame_too_few", 44100, 1, 0}, LengthCase{"no_data", 11025, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(KitSound, InterpolatesLinearlyBetweenSourceSamples) {
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm16(11025, 1, {0, 100, -101})), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{0, 50, 100, 0, -101, -101}));

    ASSERT_EQ(LoadExactly(sound, Pcm16(44100, 1, {10, 20, 30, 40, 50})), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{10, 30}));
}

TEST(KitSound, VolumeIsClampedToItsRange) {
    Sound sound;
    for (auto [given, kept] : {std::pair{100, 64}, {-3, 0}, {40, 40}, {64, 64}}) {
        sound.SetVolume(given);
        EXPECT_EQ(sound.Volume(), kept) << given;
    }
}

// Sets a 16-bit field of the fmt chunk (offsets within its data).
RawWav WithFormatField(RawWav wav, size_t offset, uint16_t value) {
    wav.chunks[0].data.at(offset) = static_cast<uint8_t>(value);
    wav.chunks[0].data.at(offset + 1) = static_cast<uint8_t>(value >> 8);
    return wav;
}

RawWav MonoPcm16() {
    return gamedata::PcmWav(kOutputRate, 1, 16, gamedata::Pcm16Data(std::vector<int16_t>{1, 2}));
}

struct RefusedCase {
    std::string name;
    Bytes file;
    int expected;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RefusedCase> RefusedCases() {
    using gamedata::WavChunk;
    using gamedata::WriteRawWav;
    std::vector<RefusedCase> cases;
    auto add = [&](std::string name, const RawWav& wav, int expected) {
        cases.push_back({std::move(name), WriteRawWav(wav), expected});
    };

    RawWav wav = MonoPcm16();
    wav.riff = {'R', 'I', 'F', 'X'};
    add("not_riff", wav, kErrorFormat);
    wav = MonoPcm16();
    wav.form = {'A', 'V', 'I', ' '};
    add("not_wave", wav, kErrorFormat);
    cases.push_back({"shorter_than_the_riff_header", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0}, kErrorFormat});
    wav = MonoPcm16();
    wav.riff_size = 4 + 24 + 12 + 1;
    add("riff_size_past_the_end", wav, kErrorData);
    wav.riff_size = 3;
    add("riff_size_below_the_form", wav, kErrorData);
    wav = MonoPcm16();
    wav.chunks[1].size = 6;
    add("chunk_past_the_riff_end", wav, kErrorData);
    wav = MonoPcm16();
    wav.chunks[1].size = 0xFFFFFFFC;
    add("chunk_size_wrapping", wav, kErrorData);
    Bytes partial_header = WriteRawWav(MonoPcm16());
    partial_header.insert(partial_header.end(), {'L', 'I', 'S', 'T'});
    partial_header[4] += 4;
    cases.push_back({"partial_chunk_header", partial_header, kErrorData});
    wav = MonoPcm16();
    wav.chunks.erase(wav.chunks.begin());
    add("no_fmt_chunk", wav, kErrorFormat);
    wav = MonoPcm16();
    wav.chunks.pop_back();
    add("no_data_chunk", wav, kErrorFormat);
    wav = MonoPcm16();
    std::swap(wav.chunks[0], wav.chunks[1]);
    add("fmt_after_data", wav, kErrorData);
    wav = MonoPcm16();
    wav.chunks[0].data.resize(14);
    add("fmt_too_small", wav, kErrorFormat);
    add("ieee_float", WithFormatField(MonoPcm16(), 0, 3), kErrorFormat);
    add("ima_adpcm", WithFormatField(MonoPcm16(), 0, 0x11), kErrorFormat);
    add("extensible", WithFormatField(MonoPcm16(), 0, 0xFFFE), kErrorFormat);
    add("pcm_24_bits", gamedata::PcmWav(kOutputRate, 1, 24, Bytes(6, 0)), kErrorFormat);
    add("three_channels", gamedata::PcmWav(kOutputRate, 3, 16, Bytes(6, 0)), kErrorFormat);
    add("zero_rate", gamedata::PcmWav(0, 1, 16, Bytes(2, 0)), kErrorData);
    add("block_size_against_channels",
        WithFormatField(gamedata::PcmWav(kOutputRate, 2, 16, Bytes(8, 0)), 12, 2), kErrorData);
    add("partial_frame", gamedata::PcmWav(kOutputRate, 1, 16, Bytes(3, 0)), kErrorData);

    add("adpcm_bits_not_4", WithFormatField(MonoAdpcm(), 14, 8), kErrorData);
    add("adpcm_six_coefficients", WithFormatField(MonoAdpcm(), 20, 6), kErrorData);
    add("adpcm_coefficients_past_the_chunk", WithFormatField(MonoAdpcm(), 20, 8), kErrorData);
    add("adpcm_extension_too_small", WithFormatField(MonoAdpcm(), 16, 30), kErrorData);
    add("adpcm_wrong_preset", WithFormatField(MonoAdpcm(), 22 + 4 * 3, 193), kErrorData);
    add("adpcm_block_below_its_header", WithFormatField(MonoAdpcm(), 12, 6), kErrorData);
    add("adpcm_more_samples_than_the_block_holds", WithFormatField(MonoAdpcm(), 18, 7), kErrorData);
    add("adpcm_one_sample_per_block", WithFormatField(MonoAdpcm(), 18, 1), kErrorData);
    wav = MonoAdpcm();
    wav.chunks[2].data.pop_back();
    add("adpcm_partial_block", wav, kErrorData);
    wav = MonoAdpcm();
    wav.chunks[2].data[9] = 7;
    add("adpcm_predictor_outside_the_table", wav, kErrorData);
    wav = MonoAdpcm();
    wav.chunks[2].data.clear();
    add("adpcm_no_blocks", wav, kErrorData);

    add("over_one_mebibyte", gamedata::PcmWav(kOutputRate, 1, 8, Bytes(kMaxWavBytes - 43, 0x80)),
        kErrorTooLarge);
    add("over_five_minutes_resampled", gamedata::PcmWav(1, 1, 8, Bytes(301, 0x80)), kErrorTooLarge);
    return cases;
}

class KitRefusedWav : public testing::TestWithParam<RefusedCase> {};

TEST_P(KitRefusedWav, FailsAndLeavesTheSoundEmpty) {
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, Pcm16(kOutputRate, 1, {5, 6, 7})), kOk);
    EXPECT_EQ(LoadExactly(sound, GetParam().file), GetParam().expected);
    EXPECT_EQ(sound.Frames(), 0u);
    EXPECT_EQ(sound.Samples(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitRefusedWav, testing::ValuesIn(RefusedCases()),
                         [](const auto& info) { return info.param.name; });

TEST(KitSound, RefusesNoBytes) {
    Sound sound;
    EXPECT_EQ(sound.Load(nullptr, 100), kErrorFormat);
    EXPECT_EQ(sound.Load("", 0), kErrorFormat);
}

TEST(KitSound, TheLargestFilesStillLoad) {
    Sound sound;
    const Bytes largest =
        gamedata::WriteRawWav(gamedata::PcmWav(kOutputRate, 1, 8, Bytes(kMaxWavBytes - 44, 0x80)));
    ASSERT_EQ(largest.size(), kMaxWavBytes);
    EXPECT_EQ(LoadExactly(sound, largest), kOk);
    EXPECT_EQ(LoadExactly(sound, gamedata::WriteRawWav(gamedata::PcmWav(1, 1, 8, Bytes(300, 0x80)))), kOk);
    EXPECT_EQ(sound.Frames(), kMaxSoundFrames);
}

TEST(KitSound, ReadsOnlyTheRiffChunkAndSkipsOtherChunks) {
    RawWav wav = MonoPcm16();
    wav.chunks.insert(wav.chunks.begin() + 1, gamedata::WavChunk("LIST", Bytes{1, 2, 3}));
    wav.chunks.push_back(gamedata::WavChunk("data", gamedata::Pcm16Data(std::vector<int16_t>{9})));
    Bytes file = gamedata::WriteRawWav(wav);
    file.insert(file.end(), {'j', 'u', 'n', 'k', 0xFF});
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, file), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{1, 2}));
}

TEST(KitSound, TheLastChunkMayLeaveOutItsPadByte) {
    RawWav wav = gamedata::PcmWav(kOutputRate, 1, 8, Bytes{0x81, 0x82, 0x83});
    wav.chunks[1].pad = false;
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(wav)), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{256, 512, 768}));
}

// A LIST chunk of the given type holding the entries' bytes as they are.
gamedata::RawWavChunk List(const char* type, Bytes entries) {
    Bytes data(type, type + 4);
    data.insert(data.end(), entries.begin(), entries.end());
    return gamedata::WavChunk("LIST", std::move(data));
}

// A list entry: id, size field (the text's length unless given), the text's bytes and a pad byte when odd.
Bytes Entry(const char* id, const std::string& text, std::optional<uint32_t> size = std::nullopt) {
    Bytes out(id, id + 4);
    gamedata::PutU32(out, size.value_or(static_cast<uint32_t>(text.size())));
    out.insert(out.end(), text.begin(), text.end());
    if (text.size() % 2)
        out.push_back(0);
    return out;
}

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct NameCase {
    const char* name;
    std::vector<gamedata::RawWavChunk> lists;  // put before the fmt chunk, in order
    std::string expected;

    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class KitSoundName : public testing::TestWithParam<NameCase> {};

TEST_P(KitSoundName, ComesFromTheInfoListAndNeverRefusesTheFile) {
    RawWav wav = MonoPcm16();
    wav.chunks.insert(wav.chunks.begin(), GetParam().lists.begin(), GetParam().lists.end());
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(wav)), kOk);
    EXPECT_EQ(SamplesOf(sound), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(std::string(sound.Name()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitSoundName,
    testing::Values(
        NameCase{"written_by_the_pack_tools", {gamedata::WavNameChunk("shop_bell")}, "shop_bell"},
        NameCase{"none", {}, ""},
        NameCase{"another_list_type", {List("adtl", Entry("INAM", std::string("wind\0", 5)))}, ""},
        NameCase{"after_other_entries",
                 {List("INFO", Joined(Entry("ICMT", "gusts"), Entry("INAM", std::string("owl\0", 4))))},
                 "owl"},
        NameCase{"without_its_zero_byte", {List("INFO", Entry("INAM", "owl"))}, "owl"},
        NameCase{"up_to_the_first_zero", {List("INFO", Entry("INAM", std::string("ab\0cd", 5)))}, "ab"},
        NameCase{"odd_bytes_shown_as_question_marks",
                 {List("INFO", Entry("INAM", std::string("a b\x01\xC3\x7F", 6)))},
                 "a?b???"},
        NameCase{"cut_to_its_longest", {gamedata::WavNameChunk(std::string(70, 'x'))}, std::string(63, 'x')},
        NameCase{"an_entry_past_its_list", {List("INFO", Entry("INAM", "wind", 100))}, ""},
        NameCase{"an_earlier_entry_past_its_list",
                 {List("INFO", Joined(Entry("ICMT", "gust", 0xFFFFFFF0), Entry("INAM", "owl")))},
                 ""},
        NameCase{"a_later_list_when_the_first_has_none",
                 {List("INFO", Entry("ICMT", "gust")), gamedata::WavNameChunk("owl"),
                  gamedata::WavNameChunk("wind")},
                 "owl"},
        NameCase{"a_list_too_short_for_its_type", {gamedata::WavChunk("LIST", Bytes{'I', 'N'})}, ""}),
    [](const auto& info) { return info.param.name; });

TEST(KitSound, ReloadingTakesTheNewFilesName) {
    RawWav named = MonoPcm16();
    named.chunks.push_back(gamedata::WavNameChunk("wind"));
    Sound sound;
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(named)), kOk);
    ASSERT_STREQ(sound.Name(), "wind");
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(MonoPcm16())), kOk);
    EXPECT_STREQ(sound.Name(), "");
    ASSERT_EQ(LoadExactly(sound, gamedata::WriteRawWav(named)), kOk);
    RawWav broken = named;
    broken.chunks[1].data.pop_back();  // a partial frame
    EXPECT_EQ(LoadExactly(sound, gamedata::WriteRawWav(broken)), kErrorData);
    EXPECT_STREQ(sound.Name(), "");
}

// Every cut of a valid file fails: as it is, and with the RIFF size rewritten to match the cut.
void ExpectEveryCutRefused(const Bytes& file) {
    for (size_t length = 0; length < file.size(); ++length) {
        Bytes cut(file.begin(), file.begin() + length);
        Sound sound;
        EXPECT_NE(LoadExactly(sound, cut), kOk) << "cut at " << length;
        if (length < 8)
            continue;
        const uint32_t riff_size = static_cast<uint32_t>(length - 8);
        for (int i = 0; i < 4; ++i)
            cut[4 + i] = static_cast<uint8_t>(riff_size >> (8 * i));
        EXPECT_NE(LoadExactly(sound, cut), kOk) << "cut at " << length << " with a matching RIFF size";
        EXPECT_EQ(sound.Frames(), 0u);
    }
}

TEST(KitSound, TruncatedPcmNeverLoads) {
    ExpectEveryCutRefused(Pcm16(11025, 2, {1, 2, 3, 4, 5, 6}));
}

TEST(KitSound, TruncatedMsAdpcmNeverLoads) {
    ExpectEveryCutRefused(gamedata::WriteRawWav(MonoAdpcm()));
}

}  // namespace
}  // namespace host::kit
