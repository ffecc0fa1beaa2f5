#include "platform/desktop/MprisService.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTimer>
#include <cstdlib>

#include "platform/desktop/MprisAdaptors.h"
#include "platform/desktop/PanelToDevice.h"
#include "platform/titles/DiscKey.h"
#include "player/ProductNames.h"

namespace desktop {
namespace {

constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";

// Only a bus that the session already has counts: the bus library would otherwise start one
// of its own for a bare X session, which outlives the player and serves nobody.
bool sessionHasBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' &&
           QFileInfo(QString::fromLocal8Bit(runtime) + QStringLiteral("/bus")).exists();
}

}  // namespace

std::unique_ptr<MprisService> MprisService::start(mci::DeviceId device,
                                                  std::unique_ptr<PlayerControls> controls,
                                                  titles::LookupSettings naming) {
    if (!sessionHasBus() || !QDBusConnection::sessionBus().isConnected()) return nullptr;
    std::unique_ptr<MprisService> service(
        new MprisService(device, std::move(controls), std::move(naming)));
    if (!service->registerOnBus()) return nullptr;
    return service;
}

MprisService::MprisService(mci::DeviceId device, std::unique_ptr<PlayerControls> controls,
                           titles::LookupSettings naming)
    : controls_(std::move(controls)),
      now_(device),
      titles_(std::move(naming)),
      root_(std::make_unique<QObject>()) {
    new MprisRootAdaptor(root_.get(), *controls_);
    player_ = new MprisPlayerAdaptor(root_.get(), now_, *controls_);
    player_->changed = [this](unsigned changes) { announce(changes); };
    now_.changed = [this](unsigned changes) { announce(changes); };
    // Read after the traffic that showed the disc, not inside it.
    now_.wantDiscFacts = [this] { QTimer::singleShot(0, root_.get(), [this] { readFacts(); }); };
    now_.discSerial = [this] {
        mci::setTrafficListener(nullptr);
        const std::optional<std::uint32_t> serial = readDiscSerial(now_.device());
        mci::setTrafficListener(&now_);
        return serial;
    };
}

MprisService::~MprisService() {
    volumeWatch_.reset();
    mci::setTrafficListener(nullptr);
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (!busName_.isEmpty()) bus.unregisterService(busName_);
}

bool MprisService::registerOnBus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), root_.get(),
                            QDBusConnection::ExportAdaptors))
        return false;
    // A second player on the same desktop takes a name of its own, as media panels expect.
    busName_ = QString::fromLatin1(kBusName);
    if (!bus.registerService(busName_)) {
        busName_ += QStringLiteral(".instance%1").arg(::getpid());
        if (!bus.registerService(busName_)) {
            bus.unregisterObject(QString::fromLatin1(kObjectPath));
            busName_.clear();
            return false;
        }
    }
    mci::setTrafficListener(&now_);
    if (now_.device() != 0) readFacts();
    volumeWatch_ = std::make_unique<QTimer>();
    QObject::connect(volumeWatch_.get(), &QTimer::timeout, [this] { followVolume(); });
    volumeWatch_->start(1000);
    return true;
}

// Asked once a second, outside the traffic: the sound server tells the stream's loudness as
// it changes, but nothing in the traffic shows that it did.
void MprisService::followVolume() {
    if (now_.device() == 0) return;
    mci::setTrafficListener(nullptr);
    const double volume = readVolume(now_.device());
    mci::setTrafficListener(&now_);
    if (volume == toldVolume_) return;
    const bool first = toldVolume_ < 0.0;
    toldVolume_ = volume;
    if (!first) announce(change::Volume);
}

void MprisService::readFacts() {
    const mci::DeviceId device = now_.device();
    if (device == 0) return;
    // These answers are the service's own and are stored below; they are not traffic to learn
    // from (a track count seen mid-read would ask for the read again).
    mci::setTrafficListener(nullptr);
    DiscFacts facts = readDiscFacts(device);
    const std::optional<std::uint32_t> mode = readMode(device);
    mci::setTrafficListener(&now_);
    now_.storeDiscFacts(std::move(facts), mode);
    lookUpTitles();
}

// Asked for every fresh read: the cache answers a disc seen before at once, and a look-up
// still running for a disc taken out is dropped. A disc that names itself is not looked up.
void MprisService::lookUpTitles() {
    const DiscFacts& facts = now_.facts();
    if (facts.hasOwnTitles()) {
        titles_.lookUp({}, 0, nullptr);  // drops one still running for the disc before
        return;
    }
    const std::string discId = facts.discId;
    // A device that gives no tables is looked up by its ID alone.
    std::vector<titles::DiscKey> keys = titles::discKeysFromText(facts.discLookup);
    if (keys.empty()) keys = titles::discKeysFromText(discId);
    titles_.lookUp(
        std::move(keys), static_cast<int>(facts.tracks.size()),
        [this, discId](const titles::DiscTitles& found) { now_.storeFoundTitles(discId, found); });
}

void MprisService::announce(unsigned changes) {
    if (changes & change::Volume) toldVolume_ = player_->volume();
    if (changes & change::Position) emit player_->Seeked(now_.positionUs());
    const QVariantMap changed = player_->changedProperties(changes);
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("PropertiesChanged"));
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList{};
    QDBusConnection::sessionBus().send(signal);
}

}  // namespace desktop
