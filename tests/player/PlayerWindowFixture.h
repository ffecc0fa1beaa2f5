#pragma once
// The real player window, built from its compiled-in layout, over a recording fake "CDAudio"
// device holding a five-track disc. Handler failures are collected instead of shown.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/mci/MciPosition.h"
#include "platform/ui/base/HandlerDispatch.h"
#include "platform/ui/builder/FormLoader.h"
#include "platform/ui/failure/FailureReports.h"
#include "player/ComponentClasses.h"
#include "player/TForm1.h"
#include "tests/media/RecordingMci.h"

inline std::uint32_t tmsf(std::uint8_t track, std::uint8_t minutes, std::uint8_t seconds,
                          std::uint8_t frames = 0) {
    return mci::packTmsf({track, minutes, seconds, frames});
}

class PlayerWindowFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kLength = 0x00052A05;  // end of disc, track 5 at 42:05

    PlayerWindowFixture() {
        registerComponentClasses();
        fake.disc = fakemci::FakeDisc::withTracks(5, kLength);
        setHandlerFailureReporter([this](std::exception_ptr e) {
            failures.push_back(formatHandlerFailure(describeException(e).message));
        });
    }

    ~PlayerWindowFixture() override {
        destroyWindow();
        setHandlerFailureReporter({});
    }

    // Builds the window as start-up does; the device is opened by the loaded hooks.
    void buildWindow() {
        form = std::make_unique<TForm1>(nullptr);
        Form1 = form.get();
        form->setCloseListener([this] { ++closes; });
        loadForm(*form, TForm1::kLayoutFile, TForm1::kPictureFolder);
        fake.clearLog();
    }

    void destroyWindow() {
        form.reset();
        Form1 = nullptr;
    }

    // Runs a handler the way an event does, through the dispatcher.
    void run(void (TForm1::*handler)(TObject*)) {
        dispatchEvent([this, handler](TObject* sender) { (form.get()->*handler)(sender); },
                      form.get());
    }

    fakemci::RecordingMci fake;
    std::unique_ptr<TForm1> form;
    std::vector<std::string> failures;
    int closes = 0;
};
