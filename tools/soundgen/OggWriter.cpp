#include "tools/soundgen/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace Tools {
namespace {

// The encoder's state, torn down in reverse whatever way the writing ends.
class VorbisEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (blockReady) vorbis_block_clear(&block);
        if (dspReady) vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(const Core::Audio::SynthClip& clip, float quality, std::ofstream& out) {
        if (vorbis_encode_init_vbr(&info, clip.channels, clip.sampleRate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment, "TITLE", clip.name.c_str());
        vorbis_comment_add_tag(&comment, "ENCODER", "Vokarin soundgen");
        if (vorbis_analysis_init(&dsp, &info) != 0) return false;
        dspReady = true;
        if (vorbis_block_init(&dsp, &block) != 0) return false;
        blockReady = true;
        // A fixed serial keeps the build's output the same from one build to the next.
        if (ogg_stream_init(&stream, 0x564B524E) != 0) return false;
        streamReady = true;
        ogg_packet header, headerComment, headerCode;
        if (vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode) != 0) return false;
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // The headers stand on pages of their own, as decoders expect.
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) Write(page, out);
        return static_cast<bool>(out);
    }

    bool Feed(const Core::Audio::SynthClip& clip, std::ofstream& out) {
        constexpr size_t kFrames = 4096;
        const auto channels = static_cast<size_t>(clip.channels);
        const size_t frames = clip.samples.size() / channels;
        for (size_t at = 0; at < frames; at += kFrames) {
            const size_t n = std::min(kFrames, frames - at);
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < channels; ++c) buffer[c][i] = clip.samples[(at + i) * channels + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            if (!Drain(out)) return false;
        }
        vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
        return Drain(out);
    }

private:
    static void Write(const ogg_page& page, std::ofstream& out) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    bool Drain(std::ofstream& out) {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            if (vorbis_analysis(&block, nullptr) != 0 || vorbis_bitrate_addblock(&block) != 0) return false;
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) Write(page, out);
            }
        }
        return static_cast<bool>(out);
    }

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false, blockReady = false, streamReady = false;
};

}  // namespace

bool WriteOggVorbis(const std::filesystem::path& path, const Core::Audio::SynthClip& clip, float quality,
                    std::string* error) {
    if (clip.channels < 1 || clip.samples.empty()) {
        *error = clip.name + " has no samples";
        return false;
    }
    std::filesystem::path partial = path;
    partial += ".partial";
    bool ok = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        VorbisEncoder encoder;
        if (!out)
            *error = "cannot create " + partial.string();
        else if (!encoder.Start(clip, quality, out) || !encoder.Feed(clip, out))
            *error = "cannot encode " + clip.name + " as Ogg Vorbis into " + partial.string();
        else
            ok = true;
        out.close();
        if (ok && !out) {
            *error = "cannot write " + partial.string();
            ok = false;
        }
    }
    std::error_code fsError;
    if (ok) {
        std::filesystem::rename(partial, path, fsError);
        if (!fsError) return true;
        *error = "cannot rename " + partial.string() + ": " + fsError.message();
    }
    std::filesystem::remove(partial, fsError);
    return false;
}

}  // namespace Tools
