/*
 * Tests the way recorded sound takes: stereo frames of interleaved floats go through CaptureRing,
 * which keeps their order and counts what it had no room for, and WavWriter puts such frames into
 * a file that WavFile::Read mixes down to one channel. The reader is also fed hand-made bytes to
 * pin down the error text it gives for each kind of damage.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "GameTest.h"
#include "platform/audio/CaptureRing.h"
#include "platform/audio/WavFile.h"

namespace {
class CaptureTest : public GameTest {};

TEST_F(CaptureTest, RingHandsFramesOnInOrderAndCountsWhatDidNotFit) {
    CaptureRing ring(4);
    const float first[] = {1, -1, 2, -2, 3, -3};
    ring.Push(first, 3);
    float out[8] = {};
    ASSERT_EQ(ring.Pop(out, 2), 2u);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{1, -1, 2, -2}));

    // Three frames in, one waiting: room for three more; the fourth is dropped.
    const float second[] = {4, -4, 5, -5, 6, -6, 7, -7};
    ring.Push(second, 4);
    EXPECT_EQ(ring.dropped(), 1u);
    // Eight frames are asked for and four come, since Pop hands over no more than is waiting. A
    // frame is two floats, so out has room for just the four frames the ring can hold.
    ASSERT_EQ(ring.Pop(out, 8), 4u);
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{3, -3, 4, -4, 5, -5, 6, -6}));
    EXPECT_EQ(ring.Pop(out, 8), 0u);
}

TEST_F(CaptureTest, WrittenStereoReadsBackMixedToOneChannel) {
    const std::string path = dataDir + "/capture.wav";
    WavWriter writer;
    ASSERT_TRUE(writer.Open(path, 48000));
    // Each pair averages to one sample: 0.5 and 0.5 give 0.5, 1.0 and 0.0 give 0.5, and the -2.0
    // pair comes back as -1.0.
    const float frames[] = {0.5f, 0.5f, 1.0f, 0.0f, -2.0f, -2.0f};  // the last is past full scale
    writer.Write(frames, 2);
    writer.Write(frames + 4, 1);
    EXPECT_EQ(writer.framesWritten(), 3u);
    ASSERT_TRUE(writer.Close());

    std::string error;
    std::optional<Sound> sound = WavFile::Read(path, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->sampleRate, 48000);
    ASSERT_EQ(sound->samples.size(), 3u);
    EXPECT_NEAR(sound->samples[0], 0.5f, 1e-3f);
    EXPECT_NEAR(sound->samples[1], 0.5f, 1e-3f);
    EXPECT_NEAR(sound->samples[2], -1.0f, 1e-3f);
}

TEST_F(CaptureTest, DamagedWaveFilesAreRefusedWithTheReason) {
    // The header comes to 44 bytes: 20 from kStart, 16 describing the format, then the data tag
    // and its size. Numbers go low byte first, as WAVE wants. The size inside kStart stays the
    // same whatever dataBytes says.
    auto header = [](uint16_t format, uint16_t channels, uint16_t bits, uint32_t dataBytes) {
        static const char kStart[] = "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00";
        std::string bytes(kStart, sizeof kStart - 1);
        auto put16 = [&](uint16_t v) { bytes += static_cast<char>(v & 0xff), bytes += static_cast<char>(v >> 8); };
        auto put32 = [&](uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
        put16(format), put16(channels), put32(22050), put32(22050 * channels * bits / 8),
            put16(channels * bits / 8), put16(bits);
        bytes += "data";
        put32(dataBytes);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "not a WAVE file"},
        {"text", "hello, this is not sound", "not a WAVE file"},
        {"float", header(3, 1, 32, 4) + std::string(4, '\0'), "not plain PCM"},
        {"8-bit", header(1, 1, 8, 4) + std::string(4, '\0'), "needs 16-bit PCM in one or two channels"},
        {"six channels", header(1, 6, 16, 12) + std::string(12, '\0'), "needs 16-bit PCM in one or two channels"},
        {"no samples", header(1, 1, 16, 0), "no sound data"},
    };
    for (const Case& c : cases) {
        const std::string path = dataDir + "/" + c.name + ".wav";
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before Read opens the file.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string error;
        EXPECT_FALSE(WavFile::Read(path, error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
    std::string error;
    EXPECT_FALSE(WavFile::Read(dataDir + "/missing.wav", error));
    EXPECT_EQ(error, "cannot open it");

    // A data size larger than the file (a writer that never came back to fix it) reads what is there.
    const std::string cut = dataDir + "/cut.wav";
    // The header promises 1000 bytes, or 500 samples; the 6 bytes that follow make 3.
    std::ofstream(cut, std::ios::binary) << header(1, 1, 16, 1000) + std::string(6, '\x10');
    std::optional<Sound> partial = WavFile::Read(cut, error);
    ASSERT_TRUE(partial) << error;
    EXPECT_EQ(partial->samples.size(), 3u);
}
}  // namespace
