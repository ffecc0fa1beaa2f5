#pragma once
// Registers the framework's own classes: TForm (for the window's own properties), TControl's
// common properties, TImage, TLabel, TButton and TTimer.

namespace builder {

class ClassRegistry;

void registerStandardClasses(ClassRegistry& registry);

}  // namespace builder
