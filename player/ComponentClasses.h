#pragma once

// Makes the window's non-framework component classes known to the layout reader: the media
// player and the web link, beside the framework's own.
void registerComponentClasses();
