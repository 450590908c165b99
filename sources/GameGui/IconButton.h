// IconButton: a button with an icon placed inside it by its own alignment.
#pragma once

#include "sources/GameGui/Button.h"

class IconButton : public Button {
public:
    // The icon, then the button picture with its tint, then the children; clears dirty.
    void Draw(lumora::Render2D* render) override;
    void Update() override { Button::Update(); }

    // Stores the icon (not owned; may be null) and its bounding-box size.
    void SetIcon(const lumora::Picture* new_icon);
    // Submits the icon at full alpha, untinted, without flushing: the button picture's draw flushes it. The
    // icon lies one depth step above the button picture, so it always shows on top of it.
    void DrawIcon(lumora::Render2D* render);

    const lumora::Picture* icon = nullptr;
    lumora::i16 icon_width = 0;
    lumora::i16 icon_height = 0;
    lumora::u16 icon_alignment = Alignment::kCentered;
};
