// What a window hears of its labels, the notices its screen reader's text events come from:
// one notice per caption that changed, carrying what the label showed before, and none for a
// caption set to what it already was. A recording window stands in for the form.
#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlHost.h"
#include "platform/ui/controls/TLabel.h"
#include "platform/ui/paint/TFont.h"

namespace {

struct Notice {
    const TLabel* label;
    std::string before, now;
    bool operator==(const Notice&) const = default;
};

class RecordingHost final : public ControlHost {
public:
    TFont& Font() override { return font_; }
    void InvalidateRect(const QRect&) override {}
    void MoveFocus(bool) override {}
    QWidget* widget() override { return nullptr; }
    void captionChanged(const TLabel& label, const std::string& oldText) override {
        notices.push_back({&label, oldText, label.Caption()});
    }
    std::vector<Notice> notices;

private:
    TFont font_;
};

struct CaptionCase {
    const char* name;
    const char* track;  // the track label's caption at the tick, and the time label's below
    const char* time;
    bool trackNoticed, timeNoticed;
};

TEST(CaptionNotice, ATickNoticesEachChangedLabelOnceWithWhatItShowed) {
    const CaptionCase ticks[] = {
        // from track "01", time "00:01"
        {"a second on", "01", "00:02", false, true},
        {"the same place", "01", "00:02", false, false},
        {"the next track", "02", "00:00", true, true},
        {"the track alone", "03", "00:00", true, false},
    };
    RecordingHost host;
    TLabel track(nullptr), time(nullptr);
    track.SetParent(&host);
    time.SetParent(&host);
    track.SetCaption("01");
    time.SetCaption("00:01");
    for (const CaptionCase& tick : ticks) {
        const std::string trackBefore = track.Caption(), timeBefore = time.Caption();
        host.notices.clear();
        track.SetCaption(tick.track);
        time.SetCaption(tick.time);
        std::vector<Notice> expected;
        if (tick.trackNoticed) expected.push_back({&track, trackBefore, tick.track});
        if (tick.timeNoticed) expected.push_back({&time, timeBefore, tick.time});
        EXPECT_EQ(host.notices, expected) << tick.name;
    }
}

}  // namespace
