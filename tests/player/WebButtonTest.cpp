// The credit button hands the maker's address to the desktop's web handler, once per click.
#include <QDesktopServices>
#include <QObject>
#include <QTest>
#include <QUrl>

#include "player/MakerAddress.h"
#include "tests/player/PlayerWindowFixture.h"

namespace {

// Stands in for the desktop's web handler, so the tests see which addresses the player would open
// without starting a browser. The fixture registers one recorder for http and https, then the
// tests click through the handler or a real key press and compare the recorded list. Qt calls the
// slot by its name, so it must stay a slot of a Q_OBJECT class.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

class WebButton : public PlayerWindowFixture {
protected:
    WebButton() {
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QDesktopServices::setUrlHandler("http", &recorder, "open");
    }
    // URL handlers belong to the whole process. This body runs before the recorder member is
    // destroyed, so Qt keeps no pointer to it.
    ~WebButton() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }
    UrlRecorder recorder;
};

TEST_F(WebButton, EachClickOpensTheMakersAddressWhateverTheLayoutStored) {
    buildWindow();
    EXPECT_NE(form->GoToWeb1->Url, kMakerWebAddress);  // the stored value is never used
    run(&TForm1::Button1Click);
    run(&TForm1::Button1Click);
    EXPECT_EQ(recorder.urls, QStringList({kMakerWebAddress, kMakerWebAddress}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(WebButton, EnterRightAfterStartOpensThePage) {
    buildWindow();
    form->Show();
    QWidget* window = form->widget();
    window->activateWindow();
    // The key goes to the focus widget, which can be null until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(recorder.urls, QStringList({kMakerWebAddress}));
}

TEST(GoToWeb, RefusesAddressesThatAreNotWebPages) {
    TGoToWeb link(nullptr);
    for (const char* url : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", ""}) {
        link.Url = url;
        EXPECT_FALSE(link.OpenUrl()) << url;
    }
}

}  // namespace

#include "WebButtonTest.moc"
