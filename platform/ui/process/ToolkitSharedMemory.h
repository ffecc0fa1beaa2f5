#pragma once
// The window changes a few small texts once a second while it plays. Sent to the X server
// through shared memory, every such update ends with a completion event that wakes the
// toolkit's event thread and then the GUI thread a second time; sent through the connection,
// the few kilobytes of a label cost neither. The first paint of the whole window (about
// 400 KB) takes a little longer this way. This chooses the connection; it must run before
// the toolkit's application object exists. A setting the user made by hand is kept.

class ToolkitEnvironment;

void keepToolkitOffSharedMemory(ToolkitEnvironment& environment);
