/*
 * Pairs the class, property and event names with C++ types and member pointers in the one global
 * registry, for the media player and the web link.
 */
#include "player/ComponentClasses.h"

#include "platform/media/TMPDeviceTypes.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/ui/builder/ClassRegistry.h"
#include "platform/web/TGoToWeb.h"

void registerComponentClasses() {
    builder::ClassRegistry& registry = builder::ClassRegistry::global();
    // The compiler checks that each member exists, not that the string beside it matches, so
    // renaming a member leaves its string unchanged.
    registry.add<TMediaPlayer>("TMediaPlayer", builder::Kind::Control)
        .property("Left", &TMediaPlayer::Left)
        .property("Top", &TMediaPlayer::Top)
        .property("Width", &TMediaPlayer::Width)
        .property("Height", &TMediaPlayer::Height)
        .property("AutoOpen", &TMediaPlayer::AutoOpen)
        .property("AutoRewind", &TMediaPlayer::AutoRewind)
        .property("AutoEnable", &TMediaPlayer::AutoEnable)
        .property("DeviceType", &TMediaPlayer::DeviceType, storedDeviceTypeNames())
        .property("FileName", &TMediaPlayer::FileName)
        .property("Shareable", &TMediaPlayer::Shareable)
        .property("Visible", &TMediaPlayer::Visible)
        .property("TabOrder", &TMediaPlayer::TabOrder)
        .event("OnNotify", &TMediaPlayer::OnNotify);
    // No Kind is given, unlike the media player's Control: this class declares no position or
    // size.
    registry.add<TGoToWeb>("TGoToWeb")
        .property("Url", &TGoToWeb::Url)
        .property("EMail", &TGoToWeb::EMail);
}
