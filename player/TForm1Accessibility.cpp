// What a screen reader is told of the painted controls, top to bottom: the two display labels,
// each after the label beside it that says what it shows ("Track Number:", "Track Time:"),
// which labels it, and is named by it; then each picture with its caption under it as one push
// button named by the caption. The title, the credit line and the background stay out of its
// sight.
#include "player/TForm1.h"

void TForm1::Loaded() {
    TForm::Loaded();
    describeForScreenReaders();
}

void TForm1::describeForScreenReaders() {
    const std::pair<TLabel*, TLabel*> labels[] = {{Label10, Label8}, {Label11, Label9}};
    for (const auto& [value, title] : labels)
        if (value && title) describeLabel(*value, *title);
    const std::pair<TImage*, TLabel*> buttons[] = {
        {Image2, Label2}, {Image3, Label3}, {Image4, Label4}, {Image5, Label5}, {Image6, Label6}};
    for (const auto& [picture, caption] : buttons)
        if (picture && caption) describePictureButton(*picture, *caption);
}
