/*
 * Decodes an .ogg file through stb_vorbis into the fields of a WavFile, so that code using the
 * result need not know which format was read. WavFile::Read sends a path here when IsVorbisPath
 * accepts it. Once the decoder is open, Read closes it before returning. Without the decoder
 * compiled in, Read only reports an error.
 */
#include "engine/audio/VorbisFile.h"

#include <cstdlib>

#include "engine/audio/WavFile.h"

#ifdef BALLPUSHER_VORBIS
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.c>
#endif

namespace eng {

bool VorbisFile::IsVorbisPath(const std::string& path) {
    // The size test keeps compare from starting before the string. Case counts, so ".OGG" is not
    // accepted.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
}

bool VorbisFile::Read(const std::string& path, bool withSamples, WavFile& out, std::string* error) {
#ifdef BALLPUSHER_VORBIS
    auto fail = [&](const char* why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &code, nullptr);
    if (!v) return fail("not an Ogg Vorbis file");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    out.sampleRate = static_cast<int>(info.sample_rate);
    out.channels = info.channels;
    out.frameCount = stb_vorbis_stream_length_in_samples(v);
    if (out.channels < 1 || out.channels > 2 || out.sampleRate <= 0) {
        stb_vorbis_close(v);
        return fail("unsupported format");
    }
    if (withSamples) {
        out.samples.resize(out.frameCount * static_cast<size_t>(out.channels));
        // The length passed counts shorts over all channels, but the result counts frames: 1000
        // stereo frames pass 2000 and return 1000.
        const int frames = stb_vorbis_get_samples_short_interleaved(v, out.channels, out.samples.data(),
                                                                    static_cast<int>(out.samples.size()));
        out.frameCount = static_cast<size_t>(frames);
        out.samples.resize(out.frameCount * static_cast<size_t>(out.channels));
    }
    stb_vorbis_close(v);
    return true;
#else
    (void)withSamples;
    (void)out;
    if (error) *error = path + ": this build reads no Ogg Vorbis";
    return false;
#endif
}

}  // namespace eng
