#pragma once
// The player window: its components, bound by name from the stored layout, and its handlers.

#include "platform/media/TMediaPlayer.h"
#include "platform/ui/controls/TButton.h"
#include "platform/ui/controls/TImage.h"
#include "platform/ui/controls/TLabel.h"
#include "platform/ui/controls/TTimer.h"
#include "platform/ui/form/TForm.h"
#include "platform/web/TGoToWeb.h"

class TForm1 : public TForm {
public:
    static constexpr const char* kLayoutFile = ":/layout/TForm1.layout";
    static constexpr const char* kPictureFolder = ":/resources";

    explicit TForm1(TComponent* owner);

    // Tells screen readers which painted controls belong together (TForm1Accessibility.cpp).
    void Loaded() override;

    // The layout's components, declared and bound in stored order: the layout tests take the
    // component names and their order from these bindings.
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TGoToWeb* GoToWeb1 = nullptr;
    TTimer* Timer1 = nullptr;

    void Image2Click(TObject* sender);
    void Image3Click(TObject* sender);
    void Image4Click(TObject* sender);
    void Image5Click(TObject* sender);
    void Image6Click(TObject* sender);
    void Label2Click(TObject* sender);
    void Label3Click(TObject* sender);
    void Label4Click(TObject* sender);
    void Label5Click(TObject* sender);
    void Label6Click(TObject* sender);
    void Label11Click(TObject* sender);
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Timer1Timer(TObject* sender);

private:
    void bindFields();
    void bindHandlers();
    void describeForScreenReaders();
};

extern TForm1* Form1;
