/*
 * Read loads the whole file, walks its chunks until the sound data and turns that into mono
 * floats. WavWriter works in a stream: Open puts down a header with a data size of zero, Write
 * appends samples and counts frames, and Close goes back to write the header again with the real
 * size. Write errors are remembered on the way and reported by Close.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
constexpr size_t kHeaderBytes = 44;
// Far beyond any voice line: a bigger file is not one of ours.
constexpr uint32_t kMostDataBytes = 64u << 20;

// Assembled byte by byte, so the result depends neither on the machine's byte order nor on
// alignment.
uint32_t Le32(const uint8_t* at) { return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24; }
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> Header(int sampleRate, uint32_t dataBytes) {
    std::vector<uint8_t> header(kHeaderBytes);
    std::memcpy(&header[0], "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the data.
    Put32(&header[4], 36 + dataBytes);
    std::memcpy(&header[8], "WAVEfmt ", 8);
    Put32(&header[16], 16);
    Put16(&header[20], 1);  // PCM
    Put16(&header[22], 2);
    Put32(&header[24], static_cast<uint32_t>(sampleRate));
    // Bytes a second: two channels of two bytes make 4 a frame, so 48000 Hz gives 192000.
    Put32(&header[28], static_cast<uint32_t>(sampleRate) * 4);
    Put16(&header[32], 4);
    Put16(&header[34], 16);
    std::memcpy(&header[36], "data", 4);
    Put32(&header[40], dataBytes);
    return header;
}
}  // namespace

std::optional<Sound> WavFile::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open it";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(&bytes[0], "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    uint32_t dataBytes = 0;
    // Each chunk is a four-letter name, a 32-bit size and a body. The condition keeps those 8
    // bytes inside the file before they are read.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = Le32(&bytes[at + 4]);
        const size_t body = at + 8;
        if (size > bytes.size() - body) {
            // Streamed writers leave the data size unset; take what the file holds.
            if (std::memcmp(&bytes[at], "data", 4) != 0) break;
        }
        // The size claimed, cut to what the file really holds, so the reads below stay within the
        // buffer.
        const uint32_t held = static_cast<uint32_t>(std::min<size_t>(size, bytes.size() - body));
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && held >= 16) {
            if (Le16(&bytes[body]) != 1) {
                error = "not plain PCM";
                return std::nullopt;
            }
            channels = Le16(&bytes[body + 2]);
            rate = static_cast<int>(Le32(&bytes[body + 4]));
            bits = Le16(&bytes[body + 14]);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataBytes = held;
            // The walk ends at the sound data, so a format chunk placed after it is not seen and
            // the file is refused below.
            break;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one of padding.
        at = body + held + (held & 1);
    }
    // Also catches a file without a format chunk, whose channels are still 0, and a rate too big
    // for an int, which has turned negative.
    if (channels < 1 || channels > 2 || bits != 16 || rate < 8000 || rate > 192000) {
        error = "needs 16-bit PCM in one or two channels";
        return std::nullopt;
    }
    if (!data || dataBytes == 0 || dataBytes > kMostDataBytes) {
        error = "no sound data";
        return std::nullopt;
    }
    Sound sound;
    sound.sampleRate = rate;
    // Rounds down, so an incomplete last frame is dropped.
    const size_t frames = dataBytes / (2 * channels);
    sound.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += static_cast<int16_t>(Le16(data + 2 * (i * channels + c))) / 32768.0f;
        // Averaging keeps the mix within -1..1: 0.5 on the left and 0 on the right give 0.25.
        sound.samples[i] = sum / channels;
    }
    return sound;
}

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate) {
    // Finishes any earlier capture first, so its header gets its sizes before the handle is
    // replaced.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    frames_ = 0;
    failed_ = false;
    std::vector<uint8_t> header = Header(sampleRate, 0);
    // A failure here does not make Open return false; it shows in the result of Close.
    failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
    rate_ = sampleRate;
    return true;
}

void WavWriter::Write(const float* stereo, size_t frames) {
    if (!file_ || frames == 0) return;
    std::vector<uint8_t> bytes(frames * 4);
    for (size_t i = 0; i < frames * 2; ++i) {
        const float clamped = std::clamp(stereo[i], -1.0f, 1.0f);
        // Full scale maps to 32767 on both sides, so -1 becomes -32767 and 0.5 becomes 16384. The
        // cast to unsigned keeps the bit pattern for Put16.
        Put16(&bytes[2 * i], static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    // Closing again repeats the last result, and a writer that was never opened reports success.
    if (!file_) return !failed_;
    // A WAVE file counts its data in 32 bits: a capture that long keeps the first 6 hours or so.
    const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(frames_ * 4, 0xFFFFFFFFu - 36));
    const std::vector<uint8_t> header = Header(rate_, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), file_) != header.size())
        failed_ = true;
    // Buffered bytes may reach the disk only now, so a full disk can first show up here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
