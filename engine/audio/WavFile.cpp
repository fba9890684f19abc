/*
 * Reads and writes RIFF WAVE sound chunk by chunk. Load and LoadHeader share Read, which needs the
 * format chunk before the data chunk, because the sample size and channel count divide the data
 * into frames; it stops at the first data chunk. Numbers are assembled and written byte by byte,
 * lowest first, whatever the machine's own byte order. A failed read can leave the format fields
 * already changed.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "engine/audio/VorbisFile.h"

namespace eng {
namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::ofstream& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool WavFile::Load(const std::string& path, std::string* error) { return Read(path, true, error); }

bool WavFile::LoadHeader(const std::string& path, std::string* error) { return Read(path, false, error); }

bool WavFile::Read(const std::string& path, bool withSamples, std::string* error) {
    if (VorbisFile::IsVorbisPath(path)) return VorbisFile::Read(path, withSamples, *this, error);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path + ": cannot open");
    uint8_t riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(error, path + ": not a RIFF WAVE file");
    int bits = 0;
    bool haveFormat = false;
    uint8_t chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        const uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields used below reach byte 15, so a shorter chunk would be read past its end.
            // Longer ones are read whole and the extra bytes ignored.
            if (size < 16) return Fail(error, path + ": short format chunk");
            std::vector<uint8_t> fmt(size);
            if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) return Fail(error, path + ": truncated");
            if (U16(fmt.data()) != 1) return Fail(error, path + ": only PCM sound is read");
            channels = U16(fmt.data() + 2);
            sampleRate = static_cast<int>(U32(fmt.data() + 4));
            bits = U16(fmt.data() + 14);
            if ((bits != 16 && bits != 8) || channels < 1 || channels > 2 || sampleRate <= 0)
                return Fail(error, path + ": unsupported format");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, path + ": data before format");
            const size_t bytesPerSample = static_cast<size_t>(bits / 8);
            // This is the count the chunk header promises: 44100 bytes of 16-bit stereo give 44100
            // / (2 * 2) = 11025 frames. Loading the samples replaces it with the count that was
            // really read.
            frameCount = size / (bytesPerSample * static_cast<size_t>(channels));
            if (!withSamples) return true;
            std::vector<uint8_t> raw(size);
            in.read(reinterpret_cast<char*>(raw.data()), size);
            // A file cut short yields fewer bytes than the chunk claims; the part that arrived is
            // kept rather than refused.
            const size_t got = static_cast<size_t>(in.gcount());
            const size_t count = got / bytesPerSample;
            samples.resize(count);
            // 8-bit samples are unsigned with silence at 128, so 128 becomes 0, 0 becomes -32768
            // and 255 becomes 32512.
            for (size_t i = 0; i < count; ++i)
                samples[i] = bits == 16 ? static_cast<int16_t>(U16(&raw[i * 2]))
                                        : static_cast<int16_t>((static_cast<int>(raw[i]) - 128) << 8);
            frameCount = count / static_cast<size_t>(channels);
            return true;
        } else {
            // Chunks are padded to an even length and the pad byte is not in size: a 5-byte chunk
            // takes a skip of 6.
            in.seekg(size + (size & 1u), std::ios::cur);
        }
        // The format chunk was read without its pad byte, so the next chunk header would be
        // misaligned without this step.
        if (size & 1u && std::memcmp(chunk, "fmt ", 4) == 0) in.seekg(1, std::ios::cur);
    }
    return Fail(error, path + ": no sound data");
}

bool WavFile::Save(const std::string& path, std::string* error) const {
    if (channels < 1 || sampleRate <= 0) return Fail(error, path + ": no format");
    std::ofstream out(path, std::ios::binary);
    if (!out) return Fail(error, path + ": cannot write");
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 covers what follows this field before the samples: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data header.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out) || Fail(error, path + ": write failed");
}

}  // namespace eng
