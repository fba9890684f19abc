#pragma once
// Ogg Vorbis sound, decoded to the same 16-bit samples a WAV file gives: the browser
// build's sounds travel compressed. Only a build with the decoder (stb_vorbis, where
// BALLPUSHER_VORBIS is defined) reads them; elsewhere Read says there is none.
#include <string>

namespace eng {

class WavFile;

class VorbisFile {
public:
    // Fills `out` as WavFile::Load does (only the format and length when !withSamples).
    static bool Read(const std::string& path, bool withSamples, WavFile& out, std::string* error);
    static bool IsVorbisPath(const std::string& path);
};

}  // namespace eng
