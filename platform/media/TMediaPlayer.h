#pragma once
// The media-device component: opens one device through the command interface and offers the
// transport operations on it (play, pause, stop, track steps and status queries).
//
// It holds no copy of the device's state: every operation asks the device afresh. Most answers,
// errors included, raise nothing and are only kept as the last error (Error()); only a missing
// device ("No MCI device open") and a rejected open request raise EMCIDeviceError. Commands
// that ask for a completion notice name the component's own receiver, which lives as long as
// the component. Everything runs on the GUI thread.
//
// The queries each operation sends are part of its behaviour: a device (and the tests, in
// tests/media/MediaTrackStepTest.cpp, MediaTransportTest.cpp and MediaOpenCloseTest.cpp) sees
// each one. So Next and Previous ask for Position() again where its value is already at hand,
// and Pause, on a disc that is not playing, asks for the mode a second time: that is the
// sequence the device receives, on purpose.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/mci/MciParams.h"
#include "platform/mci/MciTypes.h"
#include "platform/media/EMCIDeviceError.h"
#include "platform/media/TMPDeviceTypes.h"
#include "platform/ui/base/TComponent.h"

class MediaNotifyReceiver;

// What Mode() reports.
enum TMPModes : std::uint32_t {
    mpNotReady = 0,
    mpStopped = 1,
    mpPlaying = 2,
    mpRecording = 3,
    mpSeeking = 4,
    mpPaused = 5,
    mpOpen = 6,
};

class TMediaPlayer : public TComponent {
public:
    explicit TMediaPlayer(TComponent* owner = nullptr);
    ~TMediaPlayer() override;

    // Stored properties. The component is never shown; the geometry is only kept.
    bool AutoOpen = false;
    TMPDeviceTypes DeviceType = TMPDeviceTypes::dtAutoSelect;
    bool Shareable = false;
    std::string FileName;  // when set, names the drive or disc image to open
    bool AutoRewind = true;
    bool AutoEnable = true;
    bool Visible = true;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int TabOrder = 0;

    // Called after each completion notice; NotifyValue() then tells how the command ended.
    TNotifyEvent OnNotify;

    void Loaded() override;

    void Open();
    void Close();
    void Play();
    void Pause();
    void Resume();
    void Stop();
    mci::ErrorCode Rewind();
    void Next();
    void Previous();
    void Back();

    std::uint32_t Mode();
    std::uint32_t Position();
    std::uint32_t Length();
    std::uint32_t Tracks();
    std::uint32_t TimeFormat();
    std::uint32_t TrackPosition(std::uint32_t track);

    // The answer of the most recent command that keeps it; 0 is success.
    mci::ErrorCode Error() const { return error_; }

    // One-shot start and end points for the next Play only.
    void SetStartPos(std::uint32_t position);
    void SetEndPos(std::uint32_t position);

    mci::DeviceId DeviceID() const { return deviceId_; }
    bool IsOpen() const { return open_; }
    bool HasVideo() const { return hasVideo_; }
    std::optional<mci::NotifyCode> NotifyValue() const { return notifyValue_; }

private:
    struct StatusAnswer {
        mci::ErrorCode code = 0;
        std::uint32_t value = 0;  // 0 when the device rejected the query
    };

    void checkOpen() const;
    mci::ErrorCode send(mci::Command command, mci::Flags flags, mci::ParamBlock& params);
    mci::Callback callback() const;
    StatusAnswer status(mci::StatusItem item, mci::Flags extra = 0, std::uint32_t track = 0);
    std::uint32_t storedStatus(mci::StatusItem item);
    void sendOpenRequest();
    void queryCapabilities();
    void seek(mci::Flags flags, std::uint32_t to = 0);
    void playOrSeek(std::uint32_t target, std::uint32_t modeBefore);
    std::uint32_t nextTarget();
    std::uint32_t previousTarget(std::uint32_t position, std::uint32_t trackStart);
    void onNotice(mci::DeviceId device, mci::NotifyCode code, mci::ErrorCode cause);

    std::unique_ptr<MediaNotifyReceiver> receiver_;
    bool open_ = false;
    mci::DeviceId deviceId_ = 0;
    mci::ErrorCode error_ = 0;
    bool hasVideo_ = false;
    std::optional<std::uint32_t> startPos_;
    std::optional<std::uint32_t> endPos_;
    std::optional<mci::NotifyCode> notifyValue_;
};
