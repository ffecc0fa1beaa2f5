/*
 * Answers the desktop's D-Bus calls and property reads for the player. Transport calls go through
 * runMediaRequest with the current state, which picks the window's control to run. Seeking and
 * loudness go to the device through helpers instead, while the property reads draw mostly on the
 * shared NowPlaying object. The service that owns the adaptors asks changedProperties for the
 * values to announce after a change.
 */
#include "platform/desktop/MprisAdaptors.h"

#include <QDBusObjectPath>
#include <algorithm>
#include <limits>

#include "platform/desktop/MediaRequests.h"
#include "platform/desktop/PanelToDevice.h"
#include "player/ProductNames.h"

namespace desktop {
namespace {

// The path that the MPRIS specification reserves for "no track", so a panel does not take it for a
// real one.
constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// Track 3 becomes "/org/rizur_player/track/3". metadata() hands this path out and SetPosition()
// compares against it, so both must build it here.
QString trackId(int track) {
    return QStringLiteral("/org/rizur_player/track/%1").arg(track);
}

}  // namespace

// Both adaptors keep references, so what they refer to must outlive them. MprisService declares
// its QObject parent after the controls and NowPlaying, so the adaptors are destroyed first.
MprisRootAdaptor::MprisRootAdaptor(QObject* parent, PlayerControls& controls)
    : QDBusAbstractAdaptor(parent), controls_(controls) {}

QString MprisRootAdaptor::identity() const {
    return QString::fromUtf8(kProductTitle);
}

QString MprisRootAdaptor::desktopEntry() const {
    return QString::fromUtf8(kProgramName);
}

void MprisRootAdaptor::Raise() {
    controls_.raise();
}

void MprisRootAdaptor::Quit() {
    controls_.quit();
}

MprisPlayerAdaptor::MprisPlayerAdaptor(QObject* parent, const NowPlaying& now,
                                       PlayerControls& controls)
    : QDBusAbstractAdaptor(parent), now_(now), controls_(controls) {}

QString MprisPlayerAdaptor::playbackStatus() const {
    switch (now_.state()) {
        case PlayState::Playing:
            return QStringLiteral("Playing");
        case PlayState::Paused:
            return QStringLiteral("Paused");
        // MPRIS has only three playback states, so an empty drive reads as Stopped; the panel
        // learns of the missing disc from the Can... properties.
        case PlayState::NoDisc:
        case PlayState::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    const DiscFacts& disc = now_.facts();
    const TrackFacts* track = disc.track(now_.track());
    // track() gives null for track 0 or no facts, so the map then holds the track ID alone.
    if (track == nullptr)
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    QVariantMap out{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(trackId(now_.track())))},
        {QStringLiteral("xesam:trackNumber"), now_.track()},
        {QStringLiteral("mpris:length"), qlonglong{track->lengthUs}},
    };
    // Unknown values are left out rather than sent blank, so a panel sees no key at all for them.
    if (!track->title.empty())
        out.insert(QStringLiteral("xesam:title"), QString::fromStdString(track->title));
    // A track without a performer of its own is the disc's performer's.
    const std::string& performer = track->performer.empty() ? disc.performer : track->performer;
    if (!performer.empty())
        out.insert(QStringLiteral("xesam:artist"), QStringList{QString::fromStdString(performer)});
    if (!disc.title.empty())
        out.insert(QStringLiteral("xesam:album"), QString::fromStdString(disc.title));
    if (!disc.performer.empty())
        out.insert(QStringLiteral("xesam:albumArtist"),
                   QStringList{QString::fromStdString(disc.performer)});
    if (disc.discNumber > 0) out.insert(QStringLiteral("xesam:discNumber"), disc.discNumber);
    if (!disc.artUrl.empty())
        out.insert(QStringLiteral("mpris:artUrl"), QString::fromStdString(disc.artUrl));
    return out;
}

// A change of Position alone gives an empty map: it is told by the Seeked signal, and the caller
// sends no PropertiesChanged for an empty map.
QVariantMap MprisPlayerAdaptor::changedProperties(unsigned changes) const {
    QVariantMap out;
    if (changes & change::State) out.insert(QStringLiteral("PlaybackStatus"), playbackStatus());
    if (changes & change::Volume) out.insert(QStringLiteral("Volume"), volume());
    // All five hang on hasDisc(), which turns when a disc comes or goes; that shows as a change of
    // state or track. The names must match the Q_PROPERTY names in the header.
    if (changes & (change::State | change::Track)) {
        for (const char* name : {"CanGoNext", "CanGoPrevious", "CanPlay", "CanPause", "CanSeek"})
            out.insert(QString::fromLatin1(name), hasDisc());
    }
    if (changes & change::Track) out.insert(QStringLiteral("Metadata"), metadata());
    return out;
}

void MprisPlayerAdaptor::Play() {
    runMediaRequest(MediaRequest::Play, now_.state(), controls_);
}

void MprisPlayerAdaptor::Pause() {
    runMediaRequest(MediaRequest::Pause, now_.state(), controls_);
}

void MprisPlayerAdaptor::PlayPause() {
    runMediaRequest(MediaRequest::PlayPause, now_.state(), controls_);
}

void MprisPlayerAdaptor::Stop() {
    runMediaRequest(MediaRequest::Stop, now_.state(), controls_);
}

void MprisPlayerAdaptor::Next() {
    runMediaRequest(MediaRequest::Next, now_.state(), controls_);
}

void MprisPlayerAdaptor::Previous() {
    runMediaRequest(MediaRequest::Previous, now_.state(), controls_);
}

double MprisPlayerAdaptor::volume() const {
    // With no device open the loudness reads as full, and no device is asked.
    return now_.device() == 0 ? 1.0 : readVolume(now_.device());
}

// A loudness the sound system cannot give (ALSA's default device plays at full) is refused,
// and the panel is told the loudness stays at 1.
void MprisPlayerAdaptor::setVolume(double volume) {
    if (now_.device() != 0) writeVolume(now_.device(), volume);
    // Told even when nothing was written, so that a panel's slider goes back to the real value.
    if (changed) changed(change::Volume);
}

// Past the track's end is as NEXT; before its start, its start. The sum saturates: an offset
// near the type's limits is still a long way forward or back, never a wrap to the other side.
void MprisPlayerAdaptor::Seek(qlonglong offset) {
    const TrackFacts* track = now_.facts().track(now_.track());
    if (track == nullptr) return;
    qlonglong to = 0;
    // A sum can overflow only in the direction of the offset, so the offset's sign picks the
    // limit.
    if (__builtin_add_overflow(qlonglong(now_.positionUs()), offset, &to))
        to = offset > 0 ? std::numeric_limits<qlonglong>::max()
                        : std::numeric_limits<qlonglong>::min();
    // In a track of 240 s at 200 s, an offset of +50 s gives 250 s and runs next(); -300 s gives
    // -100 s, which is raised to 0 below.
    if (to >= track->lengthUs) {
        controls_.next();
        return;
    }
    seekInTrack(now_.device(), now_.track(), std::max<qlonglong>(to, 0),
                now_.state() == PlayState::Playing);
}

// Only within the track that plays: another track's ID, or a place outside the track, is
// ignored.
void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& id, qlonglong position) {
    const TrackFacts* track = now_.facts().track(now_.track());
    // The ID guards against a late request: if the panel still shows track 3 when track 4 has
    // begun, the paths differ and track 4 is left alone.
    if (track == nullptr || id.path() != trackId(now_.track())) return;
    // Both ends count as inside: in a track of 240 s, 0 and 240 s are accepted.
    if (position < 0 || position > track->lengthUs) return;
    seekInTrack(now_.device(), now_.track(), position, now_.state() == PlayState::Playing);
}
// The interface has this call, but it does nothing, in step with the empty list of URI schemes
// from the root adaptor.
void MprisPlayerAdaptor::OpenUri(const QString&) {}

}  // namespace desktop
