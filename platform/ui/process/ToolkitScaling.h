#pragma once
// The window lays itself out for the screen's density on its own (FormScaler): fonts follow
// the density, controls follow the measured text height, pictures keep their pixel size and
// the window keeps its stored position. The toolkit's automatic high-density scaling would
// instead enlarge everything, pictures and position included, and hide the real density from
// the layout. This turns it off; it must run before the toolkit's application object exists.

class ToolkitEnvironment;

void keepToolkitFromScaling(ToolkitEnvironment& environment);
