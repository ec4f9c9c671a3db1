// The widget gallery: a scene showing every engine widget, opened by `tessarind --gallery` instead of the
// game.
#pragma once

// Makes the gallery scene the one the director runs.
void openGallery();
