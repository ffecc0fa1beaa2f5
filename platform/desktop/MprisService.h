#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.rizur_player, so the desktop's media
// keys, sound menu and lock screen can see and drive it. Without a session bus there is
// nothing: the player runs as it would anyway, and says nothing about it.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

#include "platform/desktop/NowPlaying.h"
#include "platform/desktop/PlayerControls.h"
#include "platform/titles/TitleLookup.h"

namespace desktop {

class MprisPlayerAdaptor;

class MprisService {
public:
    // Null when there is no session bus to be on. `device` is the player's open device (0 for
    // none); the service follows whatever device the player opens later.
    // Titles that a disc does not carry are looked up as `naming` says.
    static std::unique_ptr<MprisService> start(mci::DeviceId device,
                                               std::unique_ptr<PlayerControls> controls,
                                               titles::LookupSettings naming);
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    const NowPlaying& nowPlaying() const { return now_; }
    const QString& busName() const { return busName_; }

private:
    MprisService(mci::DeviceId device, std::unique_ptr<PlayerControls> controls,
                 titles::LookupSettings naming);
    bool registerOnBus();
    void readFacts();
    void lookUpTitles();
    void announce(unsigned changes);
    void followVolume();

    std::unique_ptr<PlayerControls> controls_;
    NowPlaying now_;
    titles::TitleLookup titles_;
    std::unique_ptr<QObject> root_;         // the object at /org/mpris/MediaPlayer2
    MprisPlayerAdaptor* player_ = nullptr;  // owned by root_
    QString busName_;
    // The loudness last told to the panel, to tell a change made elsewhere (the desktop's
    // mixer), which no command of ours shows.
    double toldVolume_ = -1.0;
    std::unique_ptr<QTimer> volumeWatch_;
};

}  // namespace desktop
