// WAV writer: byte layouts of PCM and MS ADPCM files, block headers, the raw mode and the tone.
#include "tools/gamedata/wav_writer.h"

#include <gtest/gtest.h>

#include "tests/tools/gamedata/test_bytes.h"

namespace gamedata {
namespace {

using test::Put;

TEST(WavWriter, WritesPcmFileByteForByte) {
    const std::vector<int16_t> samples = {1, -2};
    Bytes expected;
    Put(expected, {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E'});
    Put(expected, {'f', 'm', 't', ' ', 16, 0, 0, 0});
    Put(expected, {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x22, 0x56, 0, 0, 2, 0, 16, 0});
    Put(expected, {'d', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 0xFE, 0xFF});

    EXPECT_EQ(WriteRawWav(PcmWav(11025, 1, 16, Pcm16Data(samples))), expected);
}

TEST(WavWriter, PadsOddChunksUnlessToldNotTo) {
    RawWav wav = PcmWav(8000, 2, 8, Bytes{0x80, 0x81, 0x82});
    Bytes expected;
    Put(expected, {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E'});
    Put(expected, {'f', 'm', 't', ' ', 16, 0, 0, 0});
    Put(expected, {1, 0, 2, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 8, 0});
    Put(expected, {'d', 'a', 't', 'a', 3, 0, 0, 0, 0x80, 0x81, 0x82, 0});
    EXPECT_EQ(WriteRawWav(wav), expected);

    wav.chunks[1].pad = false;
    expected.pop_back();
    expected[4] = 39;
    EXPECT_EQ(WriteRawWav(wav), expected);
}

TEST(WavWriter, NamesASoundInAnInfoList) {
    // The name and its zero byte: an odd size, padded inside the list; an even one needs no pad.
    Bytes expected;
    Put(expected, {'L', 'I', 'S', 'T', 18, 0, 0, 0, 'I', 'N', 'F', 'O'});
    Put(expected, {'I', 'N', 'A', 'M', 5, 0, 0, 0, 'w', 'i', 'n', 'd', 0, 0});
    RawWav wav;
    wav.chunks.push_back(WavNameChunk("wind"));
    Bytes file = WriteRawWav(wav);
    EXPECT_EQ(Bytes(file.begin() + 12, file.end()), expected);

    expected = {};
    Put(expected, {'L', 'I', 'S', 'T', 16, 0, 0, 0, 'I', 'N', 'F', 'O'});
    Put(expected, {'I', 'N', 'A', 'M', 4, 0, 0, 0, 'o', 'w', 'l', 0});
    wav.chunks = {WavNameChunk("owl")};
    file = WriteRawWav(wav);
    EXPECT_EQ(Bytes(file.begin() + 12, file.end()), expected);
}

TEST(WavWriter, RawModeWritesFieldsAsGiven) {
    RawWav wav;
    wav.riff = {'R', 'I', 'F', 'X'};
    wav.riff_size = 0x01020304;
    wav.form = {'A', 'V', 'I', ' '};
    wav.chunks.push_back(WavChunk("data", Bytes{7}));
    wav.chunks.back().size = 0xFFFFFFFF;
    Bytes expected;
    Put(expected, {'R', 'I', 'F', 'X', 4, 3, 2, 1, 'A', 'V', 'I', ' '});
    Put(expected, {'d', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 7, 0});
    EXPECT_EQ(WriteRawWav(wav), expected);
}

TEST(WavWriter, WritesMsAdpcmHeaderFactAndBlocks) {
    const Bytes blocks(2 * 256, 0);
    const Bytes file = WriteRawWav(MsAdpcmWav(22050, 1, 256, 500, blocks));

    Bytes expected;
    Put(expected, {'R', 'I', 'F', 'F', 0x52, 0x02, 0, 0, 'W', 'A', 'V', 'E'});
    Put(expected, {'f', 'm', 't', ' ', 50, 0, 0, 0});
    Put(expected, {2, 0, 1, 0, 0x22, 0x56, 0, 0, 0x19, 0x2C, 0, 0, 0, 1, 4, 0});
    Put(expected, {32, 0, 0xF4, 0x01, 7, 0});
    Put(expected, {0,    1, 0,    0, 0, 2, 0,    0xFF, 0,    0,    0,    0,    0xC0, 0,
                   0x40, 0, 0xF0, 0, 0, 0, 0xCC, 0x01, 0x30, 0xFF, 0x88, 0x01, 0x18, 0xFF});
    Put(expected, {'f', 'a', 'c', 't', 4, 0, 0, 0, 0xE8, 0x03, 0, 0});
    Put(expected, {'d', 'a', 't', 'a', 0, 2, 0, 0});
    expected.insert(expected.end(), blocks.begin(), blocks.end());
    EXPECT_EQ(file, expected);
}

TEST(WavWriter, WritesStereoBlockHeadersFieldByField) {
    const MsAdpcmBlockHeader channels[] = {{1, 16, 100, -1}, {2, 20, 200, -2}};
    const uint8_t nibbles[] = {0x1F, 0x70};
    EXPECT_EQ(MsAdpcmBlock(channels, nibbles),
              (Bytes{1, 2, 16, 0, 20, 0, 100, 0, 200, 0, 0xFF, 0xFF, 0xFE, 0xFF, 0x1F, 0x70}));
}

TEST(WavWriter, ToneStartsAtZeroAndPeaksAtItsAmplitude) {
    EXPECT_EQ(Tone(8000, 5, 2000, 1000), (std::vector<int16_t>{0, 1000, 0, -1000, 0}));

    const Bytes file = ToneWav(22050, 100);
    ASSERT_EQ(file.size(), 44u + 200u);
    EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 8), (Bytes{236, 0, 0, 0}));
    EXPECT_EQ(Bytes(file.begin() + 40, file.begin() + 44), (Bytes{200, 0, 0, 0}));
}

}  // namespace
}  // namespace gamedata
