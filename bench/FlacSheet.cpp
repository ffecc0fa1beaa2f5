// Writes a cue sheet of FLAC files for the start-up benchmark of many sound files:
//
//   bench-flac-sheet DIR FILES SECONDS
//       DIR/sheet.cue names FILES files (DIR/tNN.flac), each SECONDS long, one track each, of
//       CD-quality sound that changes from frame to frame (so each file is of a real size).

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench-flac-sheet DIR FILES SECONDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int files = std::atoi(argv[2]);
    const int seconds = std::atoi(argv[3]);
    if (files < 1 || seconds < 1) return 2;
    std::string sheet;
    std::vector<short> pcm(static_cast<std::size_t>(seconds) * 44100 * 2);
    for (int f = 0; f < files; ++f) {
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = static_cast<short>(8000 * std::sin(0.01 * static_cast<double>(i) + f) +
                                        static_cast<double>((i * 2654435761U) % 512));
        char name[32];
        std::snprintf(name, sizeof name, "t%02d.flac", f + 1);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE* out = sf_open((dir + "/" + name).c_str(), SFM_WRITE, &info);
        if (out == nullptr) return std::fprintf(stderr, "%s: %s\n", name, sf_strerror(nullptr)), 1;
        const auto frames = static_cast<sf_count_t>(pcm.size() / 2);
        const bool written = sf_writef_short(out, pcm.data(), frames) == frames;
        sf_close(out);
        if (!written) return std::fprintf(stderr, "%s: not written\n", name), 1;
        char track[96];
        std::snprintf(track, sizeof track,
                      "FILE \"%s\" WAVE\n  TRACK %02d AUDIO\n    INDEX 01 00:00:00\n", name, f + 1);
        sheet += track;
    }
    FILE* cue = std::fopen((dir + "/sheet.cue").c_str(), "w");
    if (cue == nullptr) return std::perror("sheet.cue"), 1;
    std::fputs(sheet.c_str(), cue);
    return std::fclose(cue) == 0 ? 0 : 1;
}
