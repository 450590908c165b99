// MenuRadialChat1: the first page of the chat radial menu.
#include "sources/GameGui/MenuRadial_Chat1.h"

MenuRadialChat1::MenuRadialChat1() = default;

MenuRadialChat1::~MenuRadialChat1() = default;
