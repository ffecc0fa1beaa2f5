#pragma once
// The two interfaces that desktop media panels and media keys speak to: the application's
// (raise, quit, who it is) and its player's (transport, what plays). Both read the player's
// state from NowPlaying and send requests to PlayerControls; neither asks the device anything.

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "platform/desktop/NowPlaying.h"
#include "platform/desktop/PlayerControls.h"

namespace desktop {

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    MprisRootAdaptor(QObject* parent, PlayerControls& controls);

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const { return {}; }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    PlayerControls& controls_;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ hasDisc)
    Q_PROPERTY(bool CanGoPrevious READ hasDisc)
    Q_PROPERTY(bool CanPlay READ hasDisc)
    Q_PROPERTY(bool CanPause READ hasDisc)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    MprisPlayerAdaptor(QObject* parent, const NowPlaying& now, PlayerControls& controls);

    QString playbackStatus() const;
    double rate() const { return 1.0; }
    void setRate(double) {}  // the disc plays at its own speed only
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const { return now_.positionUs(); }
    bool hasDisc() const { return now_.facts().hasTracks(); }
    bool canSeek() const { return hasDisc(); }
    bool canControl() const { return true; }

    // The properties of this interface that `changes` touched, by name, with their values.
    QVariantMap changedProperties(unsigned changes) const;

    // Called with the changes that a call of the panel's made (the loudness) to announce them.
    std::function<void(unsigned changes)> changed;

public slots:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    const NowPlaying& now_;
    PlayerControls& controls_;
};

}  // namespace desktop
