// The position display and the web page button.
#include "platform/mci/MciPosition.h"
#include "player/MakerAddress.h"
#include "player/PositionText.h"
#include "player/TForm1.h"

// Each field comes from a query of its own, all three before either label is written.
void TForm1::Timer1Timer(TObject*) {
    const std::uint8_t track = mci::tmsfTrack(MediaPlayer1->Position());
    const std::uint8_t minutes = mci::tmsfMinutes(MediaPlayer1->Position());
    const std::uint8_t seconds = mci::tmsfSeconds(MediaPlayer1->Position());
    Label10->SetCaption(trackCaption(track));
    Label11->SetCaption(timeCaption(track, minutes, seconds));
}

void TForm1::Button1Click(TObject*) {
    GoToWeb1->Url = kMakerWebAddress;
    GoToWeb1->OpenUrl();
}
