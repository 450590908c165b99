// MenuRadialChat2: the second page of the chat radial menu.
#include "sources/GameGui/MenuRadial_Chat2.h"

MenuRadialChat2::MenuRadialChat2() = default;

MenuRadialChat2::~MenuRadialChat2() = default;
