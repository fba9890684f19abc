#pragma once
// 16-bit PCM sound in a RIFF WAVE file (8-bit files are widened when read); an .ogg
// path is read by VorbisFile into the same form.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class WavFile {
public:
    int sampleRate = 0;  // frames per second
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved

    bool Load(const std::string& path, std::string* error = nullptr);
    // Only the format, without the samples: for lengths at scene load.
    bool LoadHeader(const std::string& path, std::string* error = nullptr);
    bool Save(const std::string& path, std::string* error = nullptr) const;

    float lengthSeconds() const {
        return sampleRate > 0 && channels > 0
                   ? static_cast<float>(samples.size() / static_cast<size_t>(channels)) / static_cast<float>(sampleRate)
                   : 0.0f;
    }
    // Set by LoadHeader (and Load): the frame count the file holds.
    size_t frameCount = 0;

private:
    bool Read(const std::string& path, bool withSamples, std::string* error);
};

}  // namespace eng
