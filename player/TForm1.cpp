/*
 * Connects names to the form's own members while it is constructed. The base class is built first,
 * then the component pointers are bound, then the click and timer handlers. Both steps hand their
 * pairs to the same bindings() object.
 */
#include "player/TForm1.h"

#include "player/MakerAddress.h"

// Starts null, and the constructor does not set it.
TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
    bindFields();
    bindHandlers();
}

void TForm1::bindFields() {
    // Taking the pointer by reference passes on the member itself, not a copy of its present
    // value; auto lets one lambda serve every component type.
    const auto bindField = [this](const char* name, auto*& field) {
        bindings().bindField(name, field);
    };
    bindField("Image1", Image1);
    bindField("Label1", Label1);
    bindField("Image2", Image2);
    bindField("Image3", Image3);
    bindField("Image4", Image4);
    bindField("Image5", Image5);
    bindField("Image6", Image6);
    bindField("Label2", Label2);
    bindField("Label3", Label3);
    bindField("Label4", Label4);
    bindField("Label5", Label5);
    bindField("Label6", Label6);
    bindField("Label7", Label7);
    bindField("Label8", Label8);
    bindField("Label9", Label9);
    bindField("Label10", Label10);
    bindField("Label11", Label11);
    bindField("MediaPlayer1", MediaPlayer1);
    bindField("Button1", Button1);
    bindField("Button2", Button2);
    bindField("GoToWeb1", GoToWeb1);
    bindField("Timer1", Timer1);
}

void TForm1::bindHandlers() {
    // Wraps a member function in a plain callable. It captures this, so it must not be called
    // after the form is gone.
    const auto bind = [this](const char* name, void (TForm1::*handler)(TObject*)) {
        bindings().bindHandler(name,
                               [this, handler](TObject* sender) { (this->*handler)(sender); });
    };
    bind("Image2Click", &TForm1::Image2Click);
    bind("Image3Click", &TForm1::Image3Click);
    bind("Image4Click", &TForm1::Image4Click);
    bind("Image5Click", &TForm1::Image5Click);
    bind("Image6Click", &TForm1::Image6Click);
    bind("Label2Click", &TForm1::Label2Click);
    bind("Label3Click", &TForm1::Label3Click);
    bind("Label4Click", &TForm1::Label4Click);
    bind("Label5Click", &TForm1::Label5Click);
    bind("Label6Click", &TForm1::Label6Click);
    bind("Label11Click", &TForm1::Label11Click);
    bind("Button1Click", &TForm1::Button1Click);
    bind("Button2Click", &TForm1::Button2Click);
    bind("Timer1Timer", &TForm1::Timer1Timer);
}
