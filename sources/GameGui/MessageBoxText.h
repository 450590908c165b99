// The text of the two message boxes (MenuError and MenuConfirm), which share one window and layout.
#pragma once

class MenuBase;
class TextBox;

// The box's text as a child of the window frame: font "fonts/sorvel_7", centred both ways, a bottom
// margin of 8, not focusable, disabled.
void SetupMessageText(MenuBase* menu, TextBox* text_box);
// (W - 20) x H centred in the window frame of W x H; the text is wrapped again for that width.
void PlaceMessageText(MenuBase* menu, TextBox* text_box);
