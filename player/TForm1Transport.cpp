// The transport handlers: each a short sequence of media-player operations.
#include "player/TForm1.h"

void TForm1::Image2Click(TObject*) {
    MediaPlayer1->Play();
    Timer1->SetEnabled(true);
}

void TForm1::Image3Click(TObject*) {
    MediaPlayer1->Pause();
}

void TForm1::Image4Click(TObject*) {
    MediaPlayer1->Stop();
    MediaPlayer1->Rewind();
}

void TForm1::Image5Click(TObject*) {
    MediaPlayer1->Previous();
}

void TForm1::Image6Click(TObject*) {
    MediaPlayer1->Next();
}

void TForm1::Label2Click(TObject* sender) {
    Image2Click(sender);
}
void TForm1::Label3Click(TObject* sender) {
    Image3Click(sender);
}
void TForm1::Label4Click(TObject* sender) {
    Image4Click(sender);
}
// The PREV caption does what its icon does: a user who clicks the word expects that.
void TForm1::Label5Click(TObject* sender) {
    Image5Click(sender);
}
void TForm1::Label6Click(TObject* sender) {
    Image6Click(sender);
}

// The track-time display takes clicks but does nothing with them.
void TForm1::Label11Click(TObject*) {}

void TForm1::Button2Click(TObject*) {
    MediaPlayer1->Stop();
    MediaPlayer1->Rewind();
    MediaPlayer1->Close();
    Form1->Close();
}
