#pragma once
// The sound server's client library, loaded when sound is first played rather than at
// start-up: it brings a dozen libraries with it (a sound file library and its codecs among
// them), which would cost every start of the player milliseconds before its window shows.

#include <pulse/pulseaudio.h>

#include <string>

namespace cdaudio {

// One function a line: the formatter would fold the list into a staircase.
// clang-format off
#define RIZUR_PULSE_FUNCTIONS(X)     \
    X(pa_threaded_mainloop_new)      \
    X(pa_threaded_mainloop_start)    \
    X(pa_threaded_mainloop_stop)     \
    X(pa_threaded_mainloop_free)     \
    X(pa_threaded_mainloop_lock)     \
    X(pa_threaded_mainloop_unlock)   \
    X(pa_threaded_mainloop_wait)     \
    X(pa_threaded_mainloop_signal)   \
    X(pa_threaded_mainloop_get_api)  \
    X(pa_context_new)                \
    X(pa_context_set_state_callback) \
    X(pa_context_connect)            \
    X(pa_context_get_state)          \
    X(pa_context_errno)              \
    X(pa_context_disconnect)         \
    X(pa_context_unref)              \
    X(pa_context_rttime_new)         \
    X(pa_strerror)                   \
    X(pa_rtclock_now)                \
    X(pa_stream_new)                 \
    X(pa_stream_set_state_callback)  \
    X(pa_stream_set_write_callback)  \
    X(pa_stream_connect_playback)    \
    X(pa_stream_get_state)           \
    X(pa_stream_disconnect)          \
    X(pa_stream_unref)               \
    X(pa_stream_flush)               \
    X(pa_stream_cork)                \
    X(pa_stream_write)               \
    X(pa_stream_begin_write)         \
    X(pa_stream_cancel_write)        \
    X(pa_stream_update_timing_info)  \
    X(pa_stream_get_latency)         \
    X(pa_stream_get_timing_info)     \
    X(pa_stream_writable_size)       \
    X(pa_operation_unref)            \
    X(pa_operation_get_state)        \
    X(pa_stream_get_index)           \
    X(pa_context_set_sink_input_volume) \
    X(pa_context_set_subscribe_callback) \
    X(pa_context_subscribe)          \
    X(pa_context_get_sink_input_info) \
    X(pa_cvolume_avg)
// clang-format on

struct PulseLibrary {
#define RIZUR_PULSE_MEMBER(name) decltype(&::name) name;
    RIZUR_PULSE_FUNCTIONS(RIZUR_PULSE_MEMBER)
#undef RIZUR_PULSE_MEMBER
};

// The loaded library, or null with the reason in `problem` when it cannot be loaded.
// Thread-safe; the library stays loaded for the rest of the process.
const PulseLibrary* loadPulseLibrary(std::string& problem);

}  // namespace cdaudio
