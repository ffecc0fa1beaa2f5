#pragma once
// The sound card library, loaded when the fallback output first plays rather than linked: the
// player plays to the sound server, and loading it at every start cost about a millisecond
// before the window showed.

#include <alsa/asoundlib.h>

#include <string>

namespace cdaudio {

// One function a line: the formatter would fold the list into a staircase.
// clang-format off
#define RIZUR_ALSA_FUNCTIONS(X)                  \
    X(snd_strerror)                              \
    X(snd_lib_error_set_handler)                 \
    X(snd_pcm_open)                              \
    X(snd_pcm_close)                             \
    X(snd_pcm_hw_params_sizeof)                  \
    X(snd_pcm_hw_params_any)                     \
    X(snd_pcm_hw_params_set_rate_resample)       \
    X(snd_pcm_hw_params_set_access)              \
    X(snd_pcm_hw_params_set_format)              \
    X(snd_pcm_hw_params_set_channels)            \
    X(snd_pcm_hw_params_set_rate)                \
    X(snd_pcm_hw_params_set_buffer_time_near)    \
    X(snd_pcm_hw_params_set_periods_near)        \
    X(snd_pcm_hw_params)                         \
    X(snd_pcm_get_params)                        \
    X(snd_pcm_sw_params_sizeof)                  \
    X(snd_pcm_sw_params_current)                 \
    X(snd_pcm_sw_params_set_start_threshold)     \
    X(snd_pcm_sw_params_set_avail_min)           \
    X(snd_pcm_sw_params)                         \
    X(snd_pcm_nonblock)                          \
    X(snd_pcm_drop)                              \
    X(snd_pcm_prepare)                           \
    X(snd_pcm_recover)                           \
    X(snd_pcm_avail_update)                      \
    X(snd_pcm_writei)                            \
    X(snd_pcm_delay)                             \
    X(snd_pcm_poll_descriptors_count)            \
    X(snd_pcm_poll_descriptors)                  \
    X(snd_pcm_poll_descriptors_revents)
// clang-format on

struct AlsaLibrary {
#define RIZUR_ALSA_MEMBER(name) decltype(&::name) name;
    RIZUR_ALSA_FUNCTIONS(RIZUR_ALSA_MEMBER)
#undef RIZUR_ALSA_MEMBER
};

// The loaded library, or null with the reason in `problem` when it cannot be loaded.
// Thread-safe; the library stays loaded for the rest of the process.
const AlsaLibrary* loadAlsaLibrary(std::string& problem);

}  // namespace cdaudio
